#include "export/ExcelRun.h"

#include "core/Dataset.h"
#include "core/Environment.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/SystemError.h"
#include "core/WaitWindow.h"
#include "platform/spreadsheet/SpreadsheetError.h"
#include "platform/spreadsheet/XlsxFile.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStorageInfo>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vek {
namespace {

const QString CannotStartMessage = QStringLiteral("Excel 프로그램을 실행할 수 없습니다.");
const QString SendingMessage = QStringLiteral("자료를 엑셀파일로 전송 중입니다. 잠시만...");
const QString FailedMessage = QStringLiteral("엑셀 전송 중 오류가 발생했습니다.");
const QString SavedMessage = QStringLiteral("엑셀파일로 저장했습니다.");
const QColor Navy(0, 0, 128);
constexpr double TopMarginPoints = 60;
constexpr double BottomMarginPoints = 47;
constexpr int DesktopQueryMs = 5000;

ExcelApplicationFactory &Factory()
{
    static ExcelApplicationFactory factory;
    return factory;
}

std::unique_ptr<ExcelApplication> NewApplication()
{
    std::unique_ptr<ExcelApplication> app = Factory() ? Factory()() : std::make_unique<ExcelApplication>();
    if (!app)
        throw SpreadsheetError(QStringLiteral("no spreadsheet application"));
    return app;
}

// Why a workbook could not be saved in folder: in the user's words where the system said
// why (a full disk), else as the spreadsheet layer words it.
QString SaveFailureText(const SpreadsheetError &error, const QString &folder)
{
    if (error.systemError() == 0)
        return QString::fromUtf8(error.what());
    return QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(folder), SystemErrorText(error.systemError()));
}

// Why a folder cannot be made or written, from the error number of the call that failed:
// mkdir finds a file where the folder goes, or the system's reason in the user's words.
QString WhyFolderFails(int error)
{
    if (error == EEXIST)
        return QStringLiteral("같은 이름의 파일이 있어 폴더를 만들 수 없습니다");
    return SystemErrorText(error);
}

// A work folder that cannot take the workbook: the error whose text says which, and why.
FolderError UnusableWorkFolder(const QString &folder, int error)
{
    return FolderError(QStringLiteral("엑셀파일을 저장할 작업 폴더를 쓸 수 없습니다.\n%1\n%2")
                           .arg(QDir::toNativeSeparators(folder), WhyFolderFails(error))
                           .toStdString());
}

// The work folder, where the workbook will be saved: made when missing, tried with a file
// and looked at for free space, so that a run never fills a workbook it cannot keep.
// Throws FolderError.
QString WritableWorkFolder()
{
    const QString folder = GetWorkFolder(QStringLiteral("VekFree.ini"));
    // A mkpath that fails without an error of its own found a file where the folder goes.
    errno = 0;
    if (!QDir().mkpath(folder))
        throw UnusableWorkFolder(folder, errno != 0 ? errno : EEXIST);
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".~probe-") + QUuid::createUuid().toString(QUuid::Id128)));
    const int file = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file < 0)
        throw UnusableWorkFolder(folder, errno);
    ::close(file);
    ::unlink(probe.constData());
    if (QStorageInfo(folder).bytesAvailable() == 0)
        throw UnusableWorkFolder(folder, ENOSPC);
    return folder;
}

// The document's name without its folder and its ".Vek".
QString BareDocumentName(const QString &documentName)
{
    QString name = QFileInfo(documentName).fileName();
    if (name.endsWith(QStringLiteral(".Vek"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QStringList SaveWorkbooks(const ExcelApplication &app, const QString &folder, const QString &documentName)
{
    QStringList saved;
    for (int index = 1; index <= app.workbookCount(); ++index) {
        const RecordedWorkbook &book = app.workbook(index);
        saved.append(SaveNewXlsx(book, folder, BareDocumentName(documentName) + u' ' + book.sheet(1).name()));
    }
    return saved;
}

// The first of name, "name (2)", "name (3)", ... that no sheet of book but sheet holds,
// each cut to the longest name a sheet may have.
QString FreeSheetName(const RecordedWorkbook &book, const RecordedSheet &sheet, const QString &name)
{
    for (int copy = 1;; ++copy) {
        const QString suffix = copy == 1 ? QString() : QStringLiteral(" (%1)").arg(copy);
        QString candidate = name.left(MaxSheetNameLength - suffix.size());
        if (!candidate.isEmpty() && candidate.back().isHighSurrogate())
            candidate.chop(1);
        candidate += suffix;
        if (!book.nameTaken(candidate, &sheet))
            return candidate;
    }
}

// VEK_NO_OPEN=1 (tests and callers without a user) keeps the end of a successful run
// quiet: the saved file is neither opened nor announced, so nothing waits for an answer.
// A failure is still reported, with the files kept.
bool QuietRun()
{
    return qEnvironmentVariable("VEK_NO_OPEN") == QLatin1String("1");
}

// Whether the desktop has a program for the file's type, as xdg-mime names it. The launcher
// starts also when it has none and reports success all the same. Without an answer (no
// xdg-mime) opening the file has to tell.
bool DesktopHasProgramFor(const QString &path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (!query.waitForFinished(DesktopQueryMs) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// Opens the file with the desktop's spreadsheet program; false when there is none or
// nothing opened it.
bool OpenWorkbook(const QString &path)
{
    return DesktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

ExcelApplicationFactory SetExcelApplicationFactory(ExcelApplicationFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

void FitOnePageWide(ExcelPageSetup setup)
{
    setup.setFitToPagesWide(1);
    setup.setFitToPagesTall(0);
}

ExcelRun::ExcelRun(std::unique_ptr<ExcelApplication> app) : app_(std::move(app)) {}

QString ExcelRun::Execute(Dataset &list, const Start &start, const Body &body, const QString &documentName)
{
    if (list.isEmpty())
        return QString();
    return Run(&list, start, body, documentName);
}

QString ExcelRun::Execute(const Start &start, const Body &body, const QString &documentName)
{
    return Run(nullptr, start, body, documentName);
}

QString ExcelRun::Run(Dataset *list, const Start &start, const Body &body, const QString &documentName)
{
    std::unique_ptr<ExcelApplication> app;
    QString folder;
    try {
        app = NewApplication();
        app->WorkBooks().add();
        if (start)
            start(*app);
    } catch (const std::exception &) {
        ShowInfoMsg(CannotStartMessage);
        return QString();
    }
    try {
        folder = WritableWorkFolder();
    } catch (const FolderError &error) {
        ShowInfoMsg(QString::fromStdString(error.what()));
        return QString();
    }

    ExcelRun run(std::move(app));
    ShowWaitMessage(Navy, SendingMessage);
    const Bookmark place = list ? list->bookmark() : Bookmark();
    if (list)
        list->disableControls();
    QStringList failures;
    const auto attempt = [&failures](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &error) {
            failures.append(QString::fromUtf8(error.what()));
        }
    };
    attempt([&] {
        if (list)
            list->first();
        body(run);
    });
    // Sheet 1 is where the saved workbook opens, also after a failure part-way.
    attempt([&] { run.app().WorkBooks(1).WorkSheets(1).Select(); });

    if (list) {
        list->gotoBookmark(place);
        list->enableControls();
    }
    QStringList saved;
    if (run.app().isVisible()) {
        try {
            saved = SaveWorkbooks(run.app(), folder, documentName);
        } catch (const SpreadsheetError &error) {
            failures.append(SaveFailureText(error, folder));
        } catch (const std::exception &error) {
            failures.append(QString::fromUtf8(error.what()));
        }
    }
    HideWaitWindow();
    QStringList unopened;
    for (const QString &path : saved)
        if (QuietRun() || !OpenWorkbook(path))
            unopened.append(QDir::toNativeSeparators(path));
    if (!failures.isEmpty())
        ShowInfoMsg((QStringList{FailedMessage} + failures + unopened).join(u'\n'));
    else if (!unopened.isEmpty() && !QuietRun())
        ShowInfoMsg((QStringList{SavedMessage} + unopened).join(u'\n'));
    return saved.value(0);
}

void ExcelRun::SetUpPage(int k)
{
    app_->WorkBooks(1).WorkSheets(k).PageSetup().setPaperSize(xlPaperA4);
    app_->WorkBooks(1).WorkSheets(k).PageSetup().setOrientation(xlLandscape);
    app_->WorkBooks(1).WorkSheets(k).PageSetup().setTopMargin(TopMarginPoints);
    app_->WorkBooks(1).WorkSheets(k).PageSetup().setBottomMargin(BottomMarginPoints);
    FitOnePageWide(app_->WorkBooks(1).WorkSheets(k).PageSetup());
}

void ExcelRun::OpenSheet(int k, const QString &name)
{
    if (k >= 3)
        app_->Sheets().Add(app_->ActiveSheet());
    SetUpPage(k);
    const RecordedWorkbook &book = app_->workbook(1);
    app_->WorkBooks(1).WorkSheets(k).setName(FreeSheetName(book, book.sheet(k), name));
    app_->WorkBooks(1).WorkSheets(k).Select();
}

} // namespace vek
