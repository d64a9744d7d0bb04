/*
 * Shows a small fixed-size dialog that runs the one job named by the settings it reads at each
 * show: backing the listed files up into the archive, or restoring the archive into the work
 * folder. StartBtnClick picks BackUp or Restore by JobSettings.Job. While a job runs, working_
 * blocks a second click and blocks closing, and anything the job throws ends as a warning. BackUp
 * adds each listed item on its own, and when a file is held it puts the archive back through an
 * ArchiveSavepoint. Restore hands the work to RestoreArchive and turns its outcome into one
 * message. RunBackupDialog makes an application object when the host has none.
 */
#include "archiver/BackupDialog.h"

#include "archiver/ArchiveSavepoint.h"
#include "archiver/AtomicRestore.h"
#include "archiver/ShadowedLabel.h"
#include "archiver/ZipWaitWindow.h"
#include "components/FontSubstitutes.h"
#include "components/SpeedButton.h"
#include "core/Environment.h"
#include "core/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QShowEvent>

#include <cstdio>
#include <memory>

static void InitBackupResources()
{
    // Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this free function,
    // which Glyph calls before every load.
    Q_INIT_RESOURCE(kavrozip);
}

namespace vek {
namespace {

// The window background that the constructor puts into the dialog's palette.
const QColor DialogColour(217, 215, 204);

// The job, read anew at every show and kept while the library is loaded.
BackupSettings JobSettings;

// The wait window stands while the engine works, and goes also when the work throws.
class WaitMessage {
public:
    explicit WaitMessage(const QString &text) { detail::TSprSfm::MessageVisible(1, text); }
    ~WaitMessage() { detail::TSprSfm::MessageVisible(2, QString()); }
    WaitMessage(const WaitMessage &) = delete;
    WaitMessage &operator=(const WaitMessage &) = delete;
};

// A failure only the dialog knows of.
void Tell(const QString &text)
{
    PresentMessage({MessageKind::Warning, QStringLiteral(" 확인!!"), text});
}

// Added to restore failures after which nothing was replaced.
const QString Unchanged = QStringLiteral("\n\n 현재의 작업자료는 그대로입니다.");

// What the engine said went wrong in the last operation of zip, in the dialog's words; empty
// when it reported no failure of its own.
QString EngineCause(const TZipMaster &zip)
{
    // Only the low byte of the full code picks the text, so codes that differ only above it read
    // alike; an unknown low byte is shown as its number.
    switch (zip.FullErrCode() & 0xFF) {
    case ZipErrNone: return QString();
    case ZipErrNoMatch: return QStringLiteral("해당하는 파일이 없습니다.");
    case ZipErrRead: return QStringLiteral("파일을 읽을 수 없습니다.");
    case ZipErrArchive: return QStringLiteral("백업파일을 쓸 수 없습니다.");
    case ZipErrFormat: return QStringLiteral("백업파일이 손상되었습니다.");
    case ZipErrCrc: return QStringLiteral("백업자료가 손상되었습니다.");
    case ZipErrPassword: return QStringLiteral("암호가 맞지 않습니다.");
    case ZipErrWrite: return QStringLiteral("복구할 폴더에 쓸 수 없거나 빈 공간이 모자랍니다.");
    default: return QStringLiteral("오류 번호 ") + QString::number(zip.FullErrCode() & 0xFF);
    }
}

// The failure of the last operation of zip, in the dialog's words; empty when there was none.
QString FailureOf(const TZipMaster &zip)
{
    // A nonzero full code means the engine reported the failure itself; otherwise any ErrCode is
    // shown only as its number.
    if (zip.FullErrCode() != 0)
        return EngineCause(zip);
    return zip.ErrCode() != 0 ? QStringLiteral("오류 번호 ") + QString::number(zip.ErrCode()) : QString();
}

// A directory read that failed, not one that only warned.
bool DirectoryUnreadable(const TZipMaster &zip)
{
    // DirMoved and TrailingBytes are warnings: the directory was still read, so the archive counts
    // as readable.
    return zip.ErrCode() != 0 && zip.ErrCode() != ZipMsg::DirMoved && zip.ErrCode() != ZipMsg::TrailingBytes;
}

// job is the noun put into the sentence, such as the backup or restore word the callers pass.
void TellHeldFile(const QString &file, const QString &job)
{
    Tell(QStringLiteral(" 다른 프로그램이 이 파일을 사용하고 있습니다.\n\n ") + file
         + QStringLiteral("\n\n 그 프로그램을 먼저 종료한 후 다시 ") + job + QStringLiteral("하시기 바랍니다."));
}

// Restored stays silent. cause is used only for ExtractFailed. RollbackFailed leaves out
// Unchanged, because the old data is not all back, and its detail names the folder that holds it.
void TellRestoreResult(const RestoreResult &result, const QString &cause)
{
    switch (result.outcome) {
    case RestoreOutcome::Restored: break;
    case RestoreOutcome::FolderUnusable:
        Tell(QStringLiteral(" 복구할 폴더를 만들거나 쓸 수 없습니다.\n\n ") + result.detail
             + QStringLiteral("\n\n 아무것도 복구하지 않았습니다."));
        break;
    case RestoreOutcome::FileHeld: TellHeldFile(result.detail, QStringLiteral("복구")); break;
    case RestoreOutcome::NothingToRestore:
        Tell(QStringLiteral(" 백업파일을 읽을 수 없거나 복구할 자료가 없습니다.\n\n ") + result.detail + Unchanged);
        break;
    case RestoreOutcome::ExtractFailed:
        Tell(QStringLiteral(" 백업자료를 풀지 못해 복구하지 않았습니다.")
             + (cause.isEmpty() ? QString() : QStringLiteral("\n\n ") + cause) + Unchanged);
        break;
    case RestoreOutcome::EntryMissing:
        Tell(QStringLiteral(" 백업자료의 ") + result.detail + QStringLiteral(" 파일을 풀지 못해 복구하지 않았습니다.")
             + Unchanged);
        break;
    case RestoreOutcome::SwapFailed:
        Tell(QStringLiteral(" 파일을 바꾸지 못해 복구하지 않았습니다.\n\n ") + result.detail + Unchanged);
        break;
    case RestoreOutcome::RollbackFailed:
        Tell(QStringLiteral(" 파일을 바꾸지 못했고, 원래의 작업자료를 모두 되돌리지 못했습니다.\n 원래의 작업자료는 다음 "
                            "폴더에 있습니다.\n\n ")
             + result.detail);
        break;
    }
}

// Loads from the compiled-in resource prefix; a name that is not there gives a null image.
QImage Glyph(const QString &name)
{
    InitBackupResources();
    return QImage(QStringLiteral(":/kavrozip/") + name);
}

// The button is owned by parent, and its glyph sits to the left of the caption with a 3-pixel gap.
TRxSpeedButton *MakeButton(QWidget *parent, const QString &name, const QRect &place, const QString &caption,
                           const QString &glyph)
{
    auto *button = new TRxSpeedButton(parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->SetGlyph(Glyph(glyph));
    button->SetLayout(TRxSpeedButton::blGlyphLeft);
    button->SetSpacing(3);
    button->SetStyle(TRxSpeedButton::bsWin31);
    button->SetCaption(caption);
    return button;
}

} // namespace

// A '\r' in text becomes a line break, so callers write the breaks of the question as '\r'.
bool AskConfirmation(const QString &text)
{
    QApplication::beep();
    QString question = text;
    question.replace(u'\r', u'\n');
    // What the question asks replaces data, so Enter answers No.
    return ConfirmReplacement(question);
}

namespace detail {

// CustomizeWindowHint with only title, system menu and close hints leaves no minimize or maximize
// button; the fixed-size hint and setFixedSize keep the 321x128 layout.
Tmainf::Tmainf(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("mainf"));
    setFixedSize(321, 128);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, DialogColour);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A sunken panel over the whole client area frames the dialog.
    Bevel1->setGeometry(rect());

    LZipFile = new QLabel(this);
    LZipFile->setObjectName(QStringLiteral("LZipFile"));
    // Only placed here; LoadSettings sizes the label to the archive path each time.
    LZipFile->move(16, 54);
    QPalette blue = LZipFile->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    LZipFile->setPalette(blue);

    BevelUnder = new QFrame(this);
    BevelUnder->setObjectName(QStringLiteral("BevelUnder"));
    BevelUnder->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    BevelUnder->setGeometry(16, 73, 104, 2);

    StartBtn = MakeButton(this, QStringLiteral("StartBtn"), QRect(68, 86, 65, 25), QStringLiteral("시작"),
                          QStringLiteral("Start.png"));
    ExitBtn = MakeButton(this, QStringLiteral("ExitBtn"), QRect(196, 86, 65, 25), QStringLiteral("취소"),
                         QStringLiteral("Exit.png"));

    RxLabel1 = new TRxLabel(this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->SetAutoSize(false);
    RxLabel1->setGeometry(16, 25, 248, 15);
    QFont bold(QStringLiteral("굴림"), 9);
    bold.setBold(true);
    RxLabel1->setFont(bold);
    RxLabel1->SetShadowColor(QColor(223, 249, 255));
    RxLabel1->SetCaption(QStringLiteral("작업내용을 확인하시기 바랍니다 !!"));

    ZipMaster.SetAddCompLevel(9);
    ZipMaster.SetAddOptions(AddOpts());
    ZipMaster.SetExtrOptions(ExtrOverWrite);
    ZipMaster.SetUnattended(false);
    ZipMaster.SetSFXPath(QStringLiteral("ZipSFX.bin"));
    ZipMaster.SetSFXOverWriteMode(OvrConfirm);
    ZipMaster.SetSFXCaption(QStringLiteral("Self-extracting Archive"));
    ZipMaster.SetKeepFreeOnDisk1(0);
    // The dialog tells each failed job once, in its own words.
    ZipMaster.SetMessageBoxes(false);
    // Files with these already-packed suffixes are stored rather than compressed again.
    ZipMaster.SetAddStoreSuffixes(AddStoreExts(assGIF | assPNG | assZ | assZIP | assZOO | assARC | assLZH | assARJ
                                               | assTAZ | assTGZ | assLHA));

    connect(StartBtn, &TRxSpeedButton::Click, this, &Tmainf::StartBtnClick);
    connect(ExitBtn, &TRxSpeedButton::Click, this, &Tmainf::ExitBtnClick);
}

Tmainf::~Tmainf() = default;

// The settings last loaded; they hold their defaults until the first show.
const BackupSettings &Tmainf::Settings()
{
    return JobSettings;
}

void Tmainf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only shows started by the program (show or exec) reload settings, so a show sent by the
    // window system, such as after un-minimizing, leaves them alone.
    if (!event->spontaneous())
        FormShow();
}

void Tmainf::FormShow()
{
    const QSize screen = ScreenSize();
    const QSize outer = frameGeometry().size();
    // Centres on the screen, 30 pixels higher: a 1920x1080 screen and a 327x156 frame give x =
    // (1920-327)/2 = 796 and y = (1080-156)/2 - 30 = 432.
    move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2 - 30);
    LoadSettings();
}

void Tmainf::LoadSettings()
{
    LoadBackupSettings(JobSettings);
    // The three blanks make the underline run a little past the path.
    LZipFile->setText(JobSettings.ArchivePath() + QStringLiteral("   "));
    const QFontMetrics metrics(LZipFile->font());
    // The label takes the exact width of its text, and the next line gives the underline the same
    // x and width.
    LZipFile->resize(metrics.horizontalAdvance(LZipFile->text()), metrics.height());
    BevelUnder->setGeometry(LZipFile->x(), BevelUnder->y(), LZipFile->width(), BevelUnder->height());
    // Any Job value other than 0 shows the restore caption, but StartBtnClick runs a job only for
    // 0 or 1.
    const bool backUp = JobSettings.Job == 0;
    StartBtn->SetCaption(backUp ? QStringLiteral("압축") : QStringLiteral("복구"));
    setWindowTitle(backUp ? QStringLiteral(" >> 작업내용을 백업합니다.") : QStringLiteral(" >> 백업내용을 복구합니다."));
}

void Tmainf::StartBtnClick()
{
    // A second click while the job runs is no second job.
    if (working_)
        return;
    // While set, reject also refuses, so Escape and the close button do nothing until the job
    // ends.
    working_ = true;
    try {
        if (JobSettings.Job == 0)
            BackUp();
        else if (JobSettings.Job == 1)
            Restore();
    } catch (const std::exception &error) {
        // The exception text is read as UTF-8.
        Tell(QStringLiteral(" 작업 중 오류가 생겼습니다.\n\n ") + QString::fromUtf8(error.what()));
    } catch (...) {
        Tell(QStringLiteral(" 작업 중 오류가 생겼습니다."));
    }
    // Cleared before close(), because a dialog's close goes through reject, which refuses while
    // working_ is set.
    working_ = false;
    // The dialog closes after every job, whether or not it failed.
    close();
}

void Tmainf::reject()
{
    if (!working_)
        QDialog::reject();
}

void Tmainf::ExitBtnClick()
{
    close();
}

void Tmainf::BackUp()
{
    // For example "*.gdb; data.fdb;" gives two items; blank items are dropped.
    const QStringList items = SplitFileList(JobSettings.ZipFiles);
    if (items.isEmpty()) {
        Tell(QStringLiteral(" 백업할 파일이 지정되지 않았습니다. (ZipFiles)"));
        return;
    }
    // A restore killed in this folder may have left new files in place of old ones.
    RecoverKilledRestores(JobSettings.ZipsDir);
    const QString archive = JobSettings.ArchivePath();
    // The result is not checked: a folder that cannot be made shows up at the savepoint or at
    // AddFiles.
    QDir().mkpath(QFileInfo(archive).absolutePath());
    ZipMaster.SetZipFileName(archive);
    // Relies on setting the file name in the line above having read the archive's directory, so
    // ErrCode refers to that read.
    const bool damaged = QFileInfo::exists(archive) && DirectoryUnreadable(ZipMaster);
    if (damaged
        && !AskConfirmation(QStringLiteral(" 기존 백업파일이 손상되어 읽을 수 없습니다.\r\r ") + archive
                            + QStringLiteral("\r\r 새 백업파일로 바꾸시겠습니까?")))
        return;
    // Keeps the archive as it was so that a stop for a held file can put it back; for a damaged
    // archive, StartAnew must also succeed before anything is added.
    ArchiveSavepoint before(archive);
    if (!before.IsValid() || (damaged && !before.StartAnew())) {
        Tell(QStringLiteral(" 백업파일을 쓸 수 없습니다.\n\n ") + archive + QStringLiteral("\n\n 아무것도 백업하지 않았습니다."));
        return;
    }
    // Set again so the component reads the archive as StartAnew left it.
    if (damaged)
        ZipMaster.SetZipFileName(archive);
    QStringList failures;
    {
        const WaitMessage wait(QStringLiteral("백업자료를 압축합니다. 잠시만..."));
        // Each item gets its own AddFiles call, so a failing item does not stop the others and
        // each failure is reported under its item.
        ZipMaster.FSpecArgs().clear();
        // Items without a folder are the files of the folder the job restores to.
        ZipMaster.SetRootDir(JobSettings.ZipsDir);
        for (const QString &item : items) {
            ZipMaster.SetFSpecArgs({item});
            ZipMaster.AddFiles();
            // A held file stops the loop at once, and the items after it are not added.
            if (ZipMaster.FullErrCode() == ZipErrHeld)
                break;
            const QString failure = FailureOf(ZipMaster);
            if (!failure.isEmpty())
                failures << item + QStringLiteral(": ") + failure;
        }
    }
    // Checked after the wait window has gone, so the messages appear without it.
    if (ZipMaster.FullErrCode() == ZipErrHeld) {
        // A copy of a database in use is no backup: the archive goes back to what it was.
        QString held = ZipMaster.Message();
        // Removes the engine's fixed suffix so only the file name is left; sizeof minus 1 leaves
        // out the array's terminating zero.
        if (held.endsWith(QLatin1String(ZipHeldCause)))
            held.chop(qsizetype(sizeof ZipHeldCause - 1));
        // When the old archive cannot be put back, the user is told where the kept copy is, and is
        // still told which file was held.
        if (!before.Restore())
            Tell(QStringLiteral(" 백업을 멈췄으나 이전 백업파일을 되돌리지 못했습니다. 이전 백업파일은 다음 파일에 있습니다.\n\n ")
                 + before.KeptPath());
        TellHeldFile(held, QStringLiteral("백업"));
        return;
    }
    // Items that failed are listed together; the archive keeps what was added.
    if (!failures.isEmpty())
        Tell(QStringLiteral(" 백업하지 못한 항목이 있습니다.\n\n ") + failures.join(QStringLiteral("\n ")));
}

void Tmainf::Restore()
{
    const QString archive = JobSettings.ArchivePath();
    // isFile turns away a missing path as well as a folder.
    if (!QFileInfo(archive).isFile()) {
        Tell(QStringLiteral(" 복구할 백업파일이 없습니다.\n\n ") + archive);
        return;
    }
    if (!AskConfirmation(
            QStringLiteral(" 현재의 작업자료가 복구자료에 의해 대체됩니다.\r\r 하시고자 하는 작업이 맞습니까??")))
        return;
    RestoreResult result;
    {
        const WaitMessage wait(QStringLiteral("압축된 백업자료를 풉니다. 잠시만..."));
        // Setting the name reads the directory, which RestoreArchive needs; it is done inside the
        // wait, so the wait window covers that read.
        ZipMaster.SetZipFileName(archive);
        result = RestoreArchive(ZipMaster, JobSettings.ZipsDir);
    }
    // FailureOf reads what the engine reported in the last operation of the restore.
    TellRestoreResult(result, FailureOf(ZipMaster));
}

} // namespace detail

namespace {

// A plain host has no application object; one is made for the call, which needs a
// display to show on.
bool CanShowWindows()
{
    // Any one of these variables counts; without a display, building a QApplication would abort
    // the host.
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

void RunBackupDialog()
{
    // Static because QApplication keeps using argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "KavroZip";
    static char *argv[] = {name, nullptr};
    std::unique_ptr<QApplication> own;
    if (!QCoreApplication::instance()) {
        if (!CanShowWindows()) {
            std::fputs("KavroZip: no display to show the backup dialog on\n", stderr);
            return;
        }
        own = std::make_unique<QApplication>(argc, argv);
    } else if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fputs("KavroZip: the host's application shows no windows\n", stderr);
        return;
    }
    InstallFontSubstitutes();
    // Declared after own, so the dialog is destroyed before the application object it needs.
    const auto mainf = std::make_unique<detail::Tmainf>();
    mainf->exec();
}

} // namespace vek
