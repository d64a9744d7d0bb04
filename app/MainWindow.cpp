/*
 * Builds the main window of the estimate program and runs its document and session life cycle.
 * FormCreate makes the title, the top bar, the file band, the tool band, the list place and the
 * status bar once, and resizeEvent keeps the buttons that are placed by hand at fixed distances
 * from the right edge. The first showEvent places the window and prepares the working database;
 * OpenWorkDatabase then connects, offers back rows a former session left unsaved, and starts the
 * session record that follows DataChanged. New, Open, Save and Save As go through
 * AskToSaveChanges, SaveChangesFirst and WriteDocument. Every close passes closeEvent, where
 * ending_, closed_ and closeQueued_ decide whether it asks, is retried from the event loop, or
 * goes on to FormClose, which disconnects and ends the session record.
 */
#include "app/MainWindow.h"

#include "components/Cp949ByteValidator.h"
#include "app/FileDialogs.h"
#include "app/HintHandler.h"
#include "app/Program.h"
#include "app/ProgramUpdate.h"
#include "app/StatusBar.h"
#include "app/TerminationSignals.h"
#include "app/TotalBar.h"
#include "app/WorkItemList.h"
#include "components/DBNavigator.h"
#include "components/Container.h"
#include "components/EffectLabel.h"
#include "components/ShellGlyphs.h"
#include "components/SpeedButton.h"
#include "core/Cp949Text.h"
#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/Environment.h"
#include "core/EstimateDocument.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SessionRecord.h"
#include "core/SiblingLibraries.h"
#include "core/SqlRoutines.h"
#include "core/WaitWindow.h"
#include "core/WorkDatabase.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <qdrawutil.h>

namespace vek {

// Set by the constructor; FormClose clears it, and the destructor clears it when it still points
// at that window.
Tmainf *mainf = nullptr;

namespace {

const QColor TitleColour(0x1C, 0x49, 0xB3);
const QColor BarColour(0xEC, 0xE9, 0xD8);
const QColor GaugeColour(0x00, 0x6B, 0x9F);
const QString ScreenFont = QStringLiteral("굴림");
constexpr int FrameWidth = 2;
constexpr int TitleHeight = 24;
constexpr int BarHeight = 30;
constexpr int BandHeight = 28;
// The bar buttons' offsets are 26 apart, so these 25-pixel buttons stand one pixel from each
// other.
constexpr int BarButtonWidth = 25;

// The top bar's five buttons, left to right, and their distances from the right edge.
constexpr int BarButtonOffsets[] = {192, 166, 140, 114, 88};
// Read by FormResize through AnchorRight. In a 1110-pixel window QuitBtn starts at x 1049, and
// with its width of 54 it ends 7 pixels short of the right edge.
constexpr int QuitBtnOffset = 61;
constexpr int NavigatorOffset = 112;
constexpr int EndMarkOffset = 52;
constexpr int MinButnOffset = 48;
constexpr int BtnExitOffset = 29;

// ShowDatabaseFailure puts this ahead of the error's own message.
const QString DatabaseFailure = QStringLiteral(
    " 데이타베이스가 정상적으로 작동하지 않습니다.\n\n 종료 후 다시 실행해 보시기 바랍니다.  확인 !!! ");

// GetWorkFolder and SaveWorkFolder are both given this name, so the folder that WriteDocument
// saves is the one the next dialog reads.
const QString IniFileName = QStringLiteral("VekFree.ini");
const QString QuitQuestion = QStringLiteral(" 작업을 종료하겠습니까 ??");

// A dialog for estimate documents, starting in the work folder. File names are
// case-sensitive here: the filter lists the suffix as the system writes it and as other
// copies may have it.
FileDialogRequest DocumentDialog(FileDialogRequest::Kind kind, const QString &title, const QString &fileName)
{
    // Open passes an empty file name, while Save As passes CurrentFileName so that the dialog
    // proposes it.
    return {kind, title, GetWorkFolder(IniFileName), fileName, QStringLiteral("내역서파일 (*.Vek *.vek *.VEK)"),
            QStringLiteral("Vek")};
}

void SetOverrideCursor(Qt::CursorShape shape)
{
    // Qt stacks override cursors, so each call here is matched by one restoreOverrideCursor
    // (OpenWorkDatabase, FormClose).
    QApplication::setOverrideCursor(QCursor(shape));
}

} // namespace

TRxSpeedButton *MakeToolBandButton(QWidget *band, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new TRxSpeedButton(band);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetFlat(true);
    button->SetTransparent(true);
    // Two letters 44 pixels, each further letter 10 more; a glyph alone 26.
    button->setFixedSize(caption.isEmpty() ? 26 : 24 + 5 * Cp949Width(caption), 24);
    SetControlHint(button, hint);
    return button;
}

QRect MainWindowPlacement(QSize screen)
{
    // Example: a 1280 x 1024 screen gives (85, 20, 1110, 957); a 1024 x 768 screen takes the else
    // branch and gives (1, 1, 1022, 740).
    if (screen.width() > 1024)
        return QRect((screen.width() - 1110) / 2, 20, 1110, screen.height() - 67);
    return QRect(1, 1, screen.width() - 2, screen.height() - 28);
}

Tmainf::Tmainf(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // The global points at the window from its construction on.
    mainf = this;
    FormCreate();
}

Tmainf::~Tmainf()
{
    // The shut-down never ran, so the session's change callback still captures this; it is dropped
    // so that a later change of DataChanged calls nothing on a destroyed window.
    if (sessionRunning_)
        DataChanged.OnChange = {};
    if (mainf == this)
        mainf = nullptr;
    // The links capture this; they are reset to empty functions so that other code can no longer
    // reach the window through them.
    MainWindowLinks() = MainWindowLink();
}

void Tmainf::FormCreate()
{
    setObjectName(QStringLiteral("mainf"));
    setWindowTitle(ApplicationTitle);
    setFont(QFont(ScreenFont, 9));
    hints_ = new THintHandler(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(FrameWidth, FrameWidth, FrameWidth, FrameWidth);
    layout->setSpacing(0);
    MakeTitle();
    MakeTopBar();
    MakeFileBand();
    MakeToolBand();
    ListPlace = new QWidget(this);
    ListPlace->setObjectName(QStringLiteral("ListPlace"));
    auto *listLayout = new QVBoxLayout(ListPlace);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(WorkItems);
    MakeStatusBar();
    // The rows are added top to bottom, and only the list place stretches, so the bars keep their
    // fixed heights.
    layout->addWidget(TopTitle);
    layout->addWidget(TopBar);
    layout->addWidget(FileBand);
    layout->addWidget(ToPnl0);
    layout->addWidget(ListPlace, 1);
    layout->addWidget(Msgbar);
    MakePopupMenu();

    connect(hints_, &THintHandler::hintChanged, this,
            [this](const QString &hint) { Msgbar->SetPanelText(HintPanel, u' ' + hint); });
    connect(Msgbar, &TStatusBar::clicked, this, &Tmainf::MsgbarClick);
    // Alt+F4 closes the window as the window manager's close does, also where no window
    // manager takes the key.
    auto *closeKey = new QAction(this);
    closeKey->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    closeKey->setShortcutContext(Qt::WindowShortcut);
    connect(closeKey, &QAction::triggered, this, &QWidget::close);
    addAction(closeKey);
    // Code outside the window reaches it through these callbacks, which all capture this.
    MainWindowLink &link = MainWindowLinks();
    link.SetInputMode = [this](const QString &mode) { SetInputMode(mode); };
    link.MsgbarClick = [this] { MsgbarClick(); };
    link.Totals = [this] { return WorkItems->TotalBar->Sums(); };
    link.Geometry = [this] { return geometry(); };
    link.ProjectName = [this] { return dGongSa->text(); };
    link.SetStatusText = [this](int panel, const QString &text) { Msgbar->SetPanelText(panel, text); };
    // This is a first size only: 1110 x 957, as for a 1280 x 1024 screen. FormShow sets the real
    // placement from the screen in use.
    resize(MainWindowPlacement(QSize(1280, 1024)).size());
}

void Tmainf::MakeTitle()
{
    TopTitle = new QLabel(QStringLiteral("       카브로소프트 공사견적관리 [공개용]"), this);
    TopTitle->setObjectName(QStringLiteral("TopTitle"));
    TopTitle->setFixedHeight(TitleHeight);
    TopTitle->setAutoFillBackground(true);
    QPalette colours = TopTitle->palette();
    colours.setColor(QPalette::Window, TitleColour);
    colours.setColor(QPalette::WindowText, Qt::white);
    TopTitle->setPalette(colours);
    QFont bold(ScreenFont, 10);
    bold.setBold(true);
    TopTitle->setFont(bold);
    // Pressing, moving and releasing the mouse on the title drag the window (eventFilter).
    TopTitle->installEventFilter(this);

    const auto makeButton = [this](const QString &caption, void (Tmainf::*click)()) {
        auto *button = new TRxSpeedButton(TopTitle);
        button->SetCaption(caption);
        button->SetFlat(true);
        button->SetTransparent(true);
        // Only y stays as given; FormResize sets x from the right edge, and a caption of one
        // letter fits the 19 x 18 size.
        button->setGeometry(0, 3, 19, 18);
        QPalette white = button->palette();
        white.setColor(QPalette::ButtonText, Qt::white);
        white.setColor(QPalette::WindowText, Qt::white);
        button->setPalette(white);
        connect(button, &TRxSpeedButton::Click, this, click);
        return button;
    };
    MinButn = makeButton(QStringLiteral("－"), &Tmainf::MinButnClick);
    BtnExit = makeButton(QStringLiteral("ｘ"), &Tmainf::BtnExitClick);
}

TRxSpeedButton *Tmainf::MakeBarButton(const QString &name, ShellGlyph glyph, const QString &hint,
                                      void (Tmainf::*click)())
{
    auto *button = new TRxSpeedButton(TopBar);
    button->setObjectName(name);
    button->SetGlyph(ShellGlyphImage(glyph));
    button->SetFlat(true);
    button->SetGrayedInactive(false);
    // TopBar has no layout, so these buttons keep the given y and size, and FormResize gives them
    // their x.
    button->setGeometry(0, 3, BarButtonWidth, 24);
    SetControlHint(button, hint);
    connect(button, &TRxSpeedButton::Click, this, click);
    return button;
}

TdxContainer *Tmainf::MakeBar(const QString &name, int height)
{
    auto *bar = new TdxContainer(this);
    bar->setObjectName(name);
    bar->SetColor(BarColour);
    bar->SetBoundLines(TdxContainer::blBottom);
    bar->setFixedHeight(height);
    return bar;
}

void Tmainf::MakeTopBar()
{
    TopBar = MakeBar(QStringLiteral("TopBar"), BarHeight);

    // Grey, its light copy down-right and a dark blue one up.
    mLabel = new TLabelE(TopBar);
    mLabel->setObjectName(QStringLiteral("mLabel"));
    mLabel->SetCaption(QStringLiteral("견적관리시스템 [내역서작업]"));
    mLabel->setFont(QFont(QStringLiteral("바탕"), 14));
    mLabel->SetFontColor(QColor(0x80, 0x80, 0x80));
    mLabel->SetDirectionHighlight(TLabelE::edDownRight);
    mLabel->SetDirectionShadow(TLabelE::edUp);
    mLabel->SetColourShadow(QColor(0x00, 0x40, 0x80));
    mLabel->SetTransparent(true);
    mLabel->setGeometry(12, 4, 330, 24);

    HelpBtn = MakeBarButton(QStringLiteral("HelpBtn"), ShellGlyph::Help,
                            QStringLiteral("도움말|도움말을 봅니다. (F1)"), &Tmainf::HelpBtnClick);
    ExeUpDate = MakeBarButton(QStringLiteral("ExeUpDate"), ShellGlyph::Update,
                              QStringLiteral("업데이트|실행 파일을 최신 파일로 패치합니다."), &Tmainf::ExeUpDateClick);
    dDTZIP = MakeBarButton(QStringLiteral("dDTZIP"), ShellGlyph::Download,
                           QStringLiteral("다운로드|자료실을 엽니다."), &Tmainf::dDTZIPClick);
    KvrBtn = MakeBarButton(QStringLiteral("KvrBtn"), ShellGlyph::HomePage,
                           QStringLiteral("홈페이지|카브로소프트 홈페이지로 갑니다."), &Tmainf::KvrBtnClick);
    Hinfo = MakeBarButton(QStringLiteral("Hinfo"), ShellGlyph::About,
                          QStringLiteral("프로그램 정보|프로그램 정보를 봅니다."), &Tmainf::HinfoClick);
    QuitBtn = MakeBarButton(QStringLiteral("QuitBtn"), ShellGlyph::Quit, QStringLiteral("프로그램을 종료합니다."),
                            &Tmainf::QuitBtnClick);
    // QuitBtn carries the caption beside its glyph, so it is widened to 54. This is what
    // QuitBtnOffset 61 allows for.
    QuitBtn->SetCaption(QStringLiteral("종료"));
    // Raised; drawn flat only while a screen opened from here runs.
    QuitBtn->SetFlat(false);
    QuitBtn->SetLayout(TRxSpeedButton::blGlyphLeft);
    QuitBtn->setFixedWidth(54);
}

void Tmainf::MakeFileBand()
{
    FileBand = MakeBar(QStringLiteral("FileBand"), BandHeight);
    auto *layout = new QHBoxLayout(FileBand);
    layout->setContentsMargins(8, 3, 8, 4);
    layout->setSpacing(2);

    filName = new QLabel(FileBand);
    filName->setObjectName(QStringLiteral("filName"));
    filName->setFrameShape(QFrame::Panel);
    filName->setFrameShadow(QFrame::Sunken);
    filName->setMinimumWidth(200);
    dGongSa = new QLineEdit(FileBand);
    dGongSa->setObjectName(QStringLiteral("dGongSa"));
    // Input is held to the project name's CP949 byte count, so a name the document cannot keep in
    // full cannot be typed.
    Cp949ByteValidator::Guard(dGongSa, ProjectNameBytes);
    dGongSa->setFixedWidth(360);
    SetControlHint(dGongSa, QStringLiteral("공사명을 입력하는 곳으로 최대 한글15자(영문 30자)까지 입력이 가능합니다."));
    // The header of the document carries the name: typing it is a change to save. Names
    // set by the program (New, Open) are none.
    connect(dGongSa, &QLineEdit::textEdited, this, [this] {
        DataChanged = true;
        RecordSession();
    });

    layout->addWidget(new QLabel(QStringLiteral("파일명: "), FileBand));
    layout->addWidget(filName, 1);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("공사명: "), FileBand));
    layout->addWidget(dGongSa);
}

void Tmainf::MakeToolBand()
{
    ToPnl0 = MakeBar(QStringLiteral("ToPnl0"), BarHeight);
    auto *layout = new QHBoxLayout(ToPnl0);
    layout->setContentsMargins(8, 2, 8, 3);
    layout->setSpacing(0);
    // The list is made here because the tool band takes its tag label and buttons. Its list widget
    // later moves into ListPlace's layout.
    WorkItems = new TWorkItemList(this);
    OpnBtn0 = MakeToolBandButton(ToPnl0, QStringLiteral("OpnBtn0"), QStringLiteral("열기"),
                                 QStringLiteral("열기|저장된 내역서 파일을 엽니다."));
    NewBtn0 = MakeToolBandButton(ToPnl0, QStringLiteral("NewBtn0"), QStringLiteral("신규"),
                                 QStringLiteral("신규|새 내역서를 작성합니다."));
    SavBtn0 = MakeToolBandButton(ToPnl0, QStringLiteral("SavBtn0"), QStringLiteral("저장"),
                                 QStringLiteral("저장|작업내용을 저장합니다. (Alt+S)"));
    SavAs0 = MakeToolBandButton(ToPnl0, QStringLiteral("SavAs0"), QStringLiteral("따로저장"),
                                QStringLiteral("따로저장|작업내용을 다른 이름으로 저장합니다."));
    connect(OpnBtn0, &TRxSpeedButton::Click, this, &Tmainf::OpnBtn0Click);
    connect(NewBtn0, &TRxSpeedButton::Click, this, &Tmainf::NewBtn0Click);
    connect(SavBtn0, &TRxSpeedButton::Click, this, &Tmainf::SavBtn0Click);
    connect(SavAs0, &TRxSpeedButton::Click, this, &Tmainf::SavAs0Click);
    // The list's own buttons come before and after the four document buttons (ToolBandButtons).
    for (TRxSpeedButton *button : ToolBandButtons())
        layout->addWidget(button);
    layout->addSpacing(12);
    layout->addWidget(WorkItems->TagLabel);
    layout->addStretch(1);
    // The navigator keeps its distance from the right edge (FormResize).
    WorkItems->DBNav0->setGeometry(0, 3, 100, 24);
}

QList<TRxSpeedButton *> Tmainf::ToolBandButtons() const
{
    return WorkItems->ButtonsBeforeDocuments() + QList<TRxSpeedButton *>{OpnBtn0, NewBtn0, SavBtn0, SavAs0}
           + WorkItems->ButtonsAfterDocuments();
}

void Tmainf::MakePopupMenu()
{
    PopupMenu = new QMenu(this);
    const auto addItem = [this](const QString &caption, const QKeySequence &key, auto command) {
        // The item is parented to the menu, and its command runs with this window as its context
        // object.
        QAction *item = PopupMenu->addAction(caption, this, command);
        item->setShortcut(key);
        item->setShortcutContext(Qt::WindowShortcut);
        // The window holds the item too, so that its key works while the menu is closed.
        addAction(item);
    };
    addItem(QStringLiteral("작업내용저장"), QKeySequence(Qt::ALT | Qt::Key_S), [this] { SavBtn0Click(); });
    addItem(QStringLiteral("VEK 계 산 기"), QKeySequence(Qt::ALT | Qt::Key_C), [] { ShowCalculator(); });
    addItem(QStringLiteral("자료추가삽입"), QKeySequence(Qt::Key_Insert), [this] { MsgbarClick(); });
    addItem(QStringLiteral("도 움 말 보기"), QKeySequence(Qt::Key_F1), [this] { HelpBtnClick(); });
    // With the custom policy a right click emits customContextMenuRequested; the point comes in
    // window coordinates and is mapped to the screen for popup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(mapToGlobal(at)); });
}

void Tmainf::SetInputMode(const QString &mode)
{
    // Only the exact mode "삽입" means insert; any other mode, such as "추가", means append.
    InsertMode = mode == QStringLiteral("삽입");
    Msgbar->SetPanelText(ModePanel, u'[' + mode + u']');
}

void Tmainf::MsgbarClick()
{
    const QString insert = QStringLiteral("[삽입]");
    // Any text other than "[삽입]" becomes "[삽입]", so an unexpected panel text turns into insert
    // first. InsertMode is then read back from the panel, so the two agree.
    Msgbar->SetPanelText(ModePanel, Msgbar->PanelText(ModePanel) != insert ? insert : QStringLiteral("[추가]"));
    InsertMode = Msgbar->PanelText(ModePanel) == insert;
}

void Tmainf::MakeStatusBar()
{
    // Panel 0 is ModePanel and starts as "[추가]", which agrees with OpenWorkDatabase setting
    // InsertMode false. Panel 2 is HintPanel.
    Msgbar = new TStatusBar({{45, Qt::AlignHCenter, QStringLiteral("[추가]")},
                             {80, Qt::AlignLeft, QStringLiteral("카브로소프트")},
                             {0, Qt::AlignLeft, QString()}},
                            this);
    Msgbar->setObjectName(QStringLiteral("Msgbar"));
    // The toolkit's status bar height: the list screens end right above it.
    Msgbar->setFixedHeight(19);
}

void Tmainf::AnchorRight(QWidget *control, int offset)
{
    // Subtracting the parent's left edge turns a window x into the parent's own x. With a
    // 1110-pixel window and a parent 2 pixels in, as the bars are inside the frame margin,
    // NavigatorOffset puts the navigator at 1110 - 112 - 2 = 996.
    const int parentLeft = control->parentWidget()->mapTo(this, QPoint(0, 0)).x();
    // Only x changes; the control keeps the y its maker gave it.
    control->move(width() - offset - parentLeft, control->y());
}

void Tmainf::FormResize()
{
    AnchorRight(BtnExit, BtnExitOffset);
    AnchorRight(MinButn, MinButnOffset);
    AnchorRight(QuitBtn, QuitBtnOffset);
    TRxSpeedButton *const barButtons[] = {HelpBtn, ExeUpDate, dDTZIP, KvrBtn, Hinfo};
    // Offsets 192 to 88 go with HelpBtn to Hinfo. In a 1110-pixel window Hinfo ends at 1047, just
    // left of QuitBtn at 1049.
    for (int i = 0; i < 5; ++i)
        AnchorRight(barButtons[i], BarButtonOffsets[i]);
    AnchorRight(WorkItems->DBNav0, NavigatorOffset);
    AnchorRight(WorkItems->TotalBar->EndMark, EndMarkOffset);
}

void Tmainf::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bars have their new width only once the layout has run.
    if (QLayout *rows = layout())
        rows->activate();
    FormResize();
}

void Tmainf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events come again, for example on a restore after minimising, but start-up runs only
    // once.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void Tmainf::FormShow()
{
    setGeometry(MainWindowPlacement(ScreenSize()));
    try {
        PrepareWorkDatabase();
    } catch (const DatabaseError &error) {
        // The connection is not attempted, so DatabaseReady stays false and the document commands
        // return at once.
        ShowDatabaseFailure(error);
        return;
    }
    // 20 ms is the wait OpenWorkDatabase sleeps first.
    OpenWorkDatabase(20);
}

void Tmainf::ShowDatabaseFailure(const DatabaseError &error)
{
    ShowInfoMsg(DatabaseFailure + QStringLiteral("\n\n") + error.message());
}

void Tmainf::OpenWorkDatabase(int ms)
{
    // msleep blocks the GUI thread for the whole wait.
    QThread::msleep(ms);
    InputKind = 0;
    SetOverrideCursor(Qt::WaitCursor);
    ShowWaitMessage(QColor(0, 0, 0x80), QStringLiteral("카브로소프트 견적관리 프로그램을 준비중입니다. 잠시만..."));
    DelayMs(1500);
    HideWaitWindow();
    QApplication::restoreOverrideCursor();
    // Closed while it waited: the shut-down has run, there is nothing to connect for.
    if (closed_)
        return;
    try {
        // The engine's lock folder must be set before the first attachment.
        SetupLocalServer();
        // A non-empty result names the damaged file that was put aside; the message at the end
        // reports it.
        const QString setAside = AttachWorkDatabase(dMf->SQLConect);
        // This may show a question, so the window can be closed while it is on screen.
        const bool recovered = RecoverLastSession();
        // Ended while it asked (a logout closed the question): the shut-down has run, and
        // the rows and the session's record stay for the next start.
        if (closed_)
            return;
        if (!recovered) {
            // Without a recovery the estimate starts from a renewed database with NDTAIL empty, as
            // an untitled, unchanged document.
            RenewEmptyWorkDatabase(dMf->SQLConect);
            RunTempSql(true, QStringLiteral("DELETE from NDTAIL"));
            CommitWork();
            DataChanged = false;
            CurrentFileName = UntitledFileName;
            filName->clear();
        }
        InsertMode = false;
        // The list opens once its rows are settled. Totals are refreshed only for recovered rows,
        // since new rows have none to sum.
        WorkItems->OpenList();
        if (recovered) {
            WorkItems->RefreshTotals();
            dMf->TAlst.first();
        }
        dGongSa->setFocus();
        // The session record starts last, so its first write holds the final file name, the
        // project name and the changed flag.
        StartSession();
        if (!setAside.isEmpty())
            ShowInfoMsg(QStringLiteral(" 작업용 데이타베이스가 손상되어 새 데이타베이스로 시작합니다.\n\n"
                                       " 손상된 파일은 다음 이름으로 보관했습니다:\n %1").arg(setAside));
    } catch (const DatabaseError &error) {
        // Disconnecting makes DatabaseReady false, so the commands and the close question treat
        // the window as holding no work.
        dMf->Disconnect();
        ShowDatabaseFailure(error);
    }
}

bool Tmainf::RecoverLastSession()
{
    const std::optional<SessionState> last = SessionRecord().read();
    // There is nothing to offer when no record was read, or when the record says the work was
    // saved.
    if (!last || !last->unsavedChanges)
        return false;
    QSqlQuery rows = dMf->SQLConect.select(QStringLiteral("select count(*) from NDTAIL"));
    // A record that claims unsaved work over an empty NDTAIL has nothing to give back.
    if (!rows.next() || rows.value(0).toInt() == 0)
        return false;
    if (!ConfirmYesNo(QStringLiteral(" 저장하지 않은 작업 내용이 있습니다. 복구하시겠습니까?")))
        return false;
    // An empty recorded name stands for an untitled document.
    CurrentFileName = last->fileName.isEmpty() ? UntitledFileName : last->fileName;
    if (CurrentFileName == UntitledFileName)
        filName->clear();
    else
        ShowFileName(CurrentFileName);
    dGongSa->setText(last->projectName);
    // The recovered rows count as unsaved. The session is not running yet, so StartSession writes
    // this state.
    DataChanged = true;
    return true;
}

void Tmainf::StartSession()
{
    sessionRunning_ = true;
    // From here on, every change of DataChanged rewrites the record. The explicit call writes the
    // start state without waiting for a change.
    DataChanged.OnChange = [this](bool) { RecordSession(); };
    RecordSession();
}

void Tmainf::RecordSession()
{
    // Outside a running session nothing is written, so a failed start-up or an ended session
    // leaves the file as it was.
    if (sessionRunning_)
        SessionRecord().write({CurrentFileName, dGongSa->text(), DataChanged});
}

void Tmainf::EndSession()
{
    if (!sessionRunning_)
        return;
    // The callback is dropped first, so no later change of DataChanged writes the record again.
    DataChanged.OnChange = {};
    // An end nobody was asked about keeps the record: the next start offers the work back.
    if (ending_ == Ending::Terminated)
        RecordSession();
    else
        SessionRecord().clear();
    sessionRunning_ = false;
}

bool Tmainf::DatabaseReady() const
{
    return dMf && dMf->SQLConect.isOpen();
}

void Tmainf::ShowFileName(const QString &path)
{
    filName->setText(u' ' + path + QStringLiteral("  "));
}

bool Tmainf::SaveChangesFirst()
{
    if (!DataChanged)
        return true;
    const SaveResult result = SavBtn0Click();
    // Cancelled and Failed give false, so the caller stops; NothingToSave counts as done because
    // the list is empty.
    return result == SaveResult::Saved || result == SaveResult::NothingToSave;
}

bool Tmainf::AskToSaveChanges()
{
    if (!DataChanged)
        return true;
    switch (ChooseMessage(
        {MessageKind::YesNoCancel, QStringLiteral("Confirm"), QStringLiteral(" 변경된 내용을 저장하시겠습니까?")})) {
    case MessageChoice::Yes: return SaveChangesFirst();
    case MessageChoice::No: return true;
    case MessageChoice::Cancel: break;
    }
    // Cancel, or closing the box, keeps the document and stops the caller.
    return false;
}

void Tmainf::NewBtn0Click()
{
    if (!DatabaseReady() || !AskToSaveChanges())
        return;
    try {
        WorkTransaction command(dMf->SQLConect);
        RunTempSql(true, QStringLiteral("DELETE from NDTAIL"));
        // When the commit fails, the name, project and flag stay as they were.
        if (!command.commit())
            return;
        WorkItems->OpenList();
        WorkItems->ClearTotals();
    } catch (const DatabaseError &error) {
        ShowInfoMsg(error.message());
        return;
    }
    // The document state is reset only after its rows are gone. The explicit RecordSession writes
    // the new name and project even when DataChanged was already false.
    CurrentFileName = UntitledFileName;
    filName->clear();
    dGongSa->clear();
    dGongSa->setFocus();
    DataChanged = false;
    RecordSession();
}

void Tmainf::OpnBtn0Click()
{
    if (!DatabaseReady() || !AskToSaveChanges())
        return;
    const QString path = PresentFileDialog(
        DocumentDialog(FileDialogRequest::Kind::Open, QStringLiteral("파일명을 확인하세요."), QString()));
    // An empty path means the dialog was cancelled: the old document stays.
    if (path.isEmpty())
        return;
    ShowWaitGauge(30, GaugeColour, Qt::white, QStringLiteral("자료를 준비중입니다. 잠시만..."));
    WaitWindowHider hider;
    try {
        // The read reports progress to the wait gauge and returns the project name shown in
        // dGongSa.
        const QString project = ReadEstimateDocument(path, SetWaitGauge);
        HideWaitWindow();
        // Only a document that was read takes the place of the old one.
        CurrentFileName = path;
        ShowFileName(path);
        dGongSa->setText(project);
        WorkItems->OpenList();
        WorkItems->RefreshTotals();
        dMf->TAlst.first();
        // DataChanged is cleared before RecordSession, so the record holds the new name with no
        // unsaved changes.
        DataChanged = false;
        RecordSession();
    } catch (const std::exception &error) {
        HideWaitWindow();
        ShowInfoMsg(QString::fromStdString(error.what()));
    }
}

Tmainf::SaveResult Tmainf::SavBtn0Click()
{
    // NothingToSave is returned when there is no data module or the work-item list is empty.
    if (!dMf || dMf->TAlst.isEmpty())
        return SaveResult::NothingToSave;
    CommitWork();
    // An untitled document needs a name, so Save As asks for one and writes under it.
    if (CurrentFileName == UntitledFileName)
        return SavAs0Click();
    return WriteDocument(CurrentFileName);
}

Tmainf::SaveResult Tmainf::SavAs0Click()
{
    if (!dMf || dMf->TAlst.isEmpty())
        return SaveResult::NothingToSave;
    // For an untitled document the proposed name is UntitledFileName itself.
    const QString path = PresentFileDialog(
        DocumentDialog(FileDialogRequest::Kind::Save, QStringLiteral("다른 이름으로 저장"), CurrentFileName));
    if (path.isEmpty())
        return SaveResult::Cancelled;
    // Work is committed only once a path was chosen; a cancelled dialog returns before this.
    CommitWork();
    const SaveResult result = WriteDocument(path);
    // A document that could not be written keeps its old name.
    if (result == SaveResult::Saved) {
        CurrentFileName = path;
        ShowFileName(path);
        RecordSession();
    }
    return result;
}

Tmainf::SaveResult Tmainf::WriteDocument(const QString &path)
{
    ShowWaitGauge(30, GaugeColour, Qt::white, QStringLiteral("자료를 저장합니다. 잠시만..."));
    WaitWindowHider hider;
    try {
        WriteEstimateDocument(path, dGongSa->text(), SetWaitGauge);
    } catch (const DocumentError &error) {
        HideWaitWindow();
        ShowInfoMsg(error.message());
        return SaveResult::Failed;
    }
    // Only a written document changes the saved work folder.
    SaveWorkFolder(path, IniFileName);
    DelayMs(150);
    // Through the session's callback, clearing the flag records that nothing is left unsaved.
    DataChanged = false;
    return SaveResult::Saved;
}

void Tmainf::MinButnClick()
{
    showMinimized();
}

void Tmainf::BtnExitClick()
{
    close();
}

void Tmainf::QuitBtnClick()
{
    // Quit is the window's close: its question, a changed document saved first, and the
    // window stays when the answer is No or the save was cancelled or failed.
    close();
}

void Tmainf::Terminate()
{
    // This is set before close, so closeEvent skips the question, FormClose commits a finished
    // transaction, and EndSession keeps the record.
    ending_ = Ending::Terminated;
    // A close under way (its question or its Save As on screen) takes no second one: its
    // boxes close, and the window closes once that close has unwound.
    CloseScreensOnTop();
    close();
    // The close was put off by screens on top, so it is retried from the event loop.
    if (!closed_)
        CloseLater();
}

void Tmainf::CloseLater()
{
    // One pending retry at a time. Each retry goes through closeEvent again, which queues another
    // while screens remain.
    if (closeQueued_)
        return;
    closeQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        closeQueued_ = false;
        close();
    });
}

void Tmainf::HelpBtnClick()
{
    ShowNoticePage(QStringLiteral("vekfree01.htm"));
}

void Tmainf::HinfoClick()
{
    ShowAboutBox(QStringLiteral("변경: 2018년01월12일 "), QStringLiteral("Project: 공사견적관리 [공개용] Ver 2.5"));
}

void Tmainf::KvrBtnClick()
{
    // What the desktop's URL opener (QDesktopServices) runs, started so that the browser
    // does not inherit the signals this program keeps blocked.
    StartDetachedProgram(QStringLiteral("xdg-open"), {MakerHomePage()});
}

void Tmainf::dDTZIPClick()
{
    // The note stands 55 below the window's top and 565 left of its right edge. For a window at x
    // 85 and 1110 wide, that is x 630.
    ShowLeafNote(y() + 55, x() + width() - 565, 580, 560, MakerDownloadPage());
}

void Tmainf::ExeUpDateClick()
{
    if (!ConfirmYesNo(QStringLiteral("실행 파일을 카브로 서브에 있는 최신 파일로 패치합니다.")))
        return;
    if (!IsUrlReachable(MakerHomePage())) {
        ShowInfoMsg(QStringLiteral("인터넷에 연결되지 않았습니다."));
        return;
    }
    // The download comes before the save question. A cancelled or failed save stops the update
    // with the window open.
    if (!DownloadUpdate() || !SaveChangesFirst())
        return;
    ShrinkAndClose();
    // The window is closed first, then the updater is started.
    StartUpdater();
}

void Tmainf::ShrinkAndClose()
{
    ShowWaitMessage(Qt::black, QStringLiteral("파일 패치를 위해 프로그램을 잠시 종료합니다...."));
    // A window cannot become narrower than its smallest size: stop there.
    for (int previous = width() + 1; width() > 0 && width() < previous;) {
        previous = width();
        resize(width() - 3, height() - 3);
        QCoreApplication::processEvents();
    }
    HideWaitWindow();
    // The user already confirmed the update and saved, so closeEvent does not ask again.
    ending_ = Ending::Confirmed;
    close();
}

void Tmainf::RestoreOrRaise()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

bool Tmainf::ScreensOnTop() const
{
    const QWidget *top = QApplication::activeModalWidget();
    // Running list screens count as well as any modal widget that is not this window.
    return RunningScreenCount() > 0 || (top && top != this);
}

void Tmainf::CloseScreensOnTop()
{
    while (QWidget *top = QApplication::activeModalWidget()) {
        if (top == this)
            return;
        // The widget is asked through its own close first. One that refuses is rejected, or
        // hidden, so that the next pass reaches the widget under it.
        top->close();
        if (!top->isVisible())
            continue;
        if (auto *dialog = qobject_cast<QDialog *>(top))
            dialog->reject();
        else
            top->hide();
    }
}

void Tmainf::closeEvent(QCloseEvent *event)
{
    // After FormClose has run, any further close goes straight through.
    if (closed_) {
        QWidget::closeEvent(event);
        return;
    }
    if (ScreensOnTop()) {
        // The screens close first, while the database is there; the window closes once
        // they and their openers are done with it.
        CloseScreensOnTop();
        // ending_ stays as it is, so the retry asks, or does not ask, in the same way.
        event->ignore();
        CloseLater();
        return;
    }
    // Every close asks as Quit does, but for an end nobody can be asked about and a
    // window without a database, which holds no work.
    if (ending_ == Ending::Asked && DatabaseReady() && !(ConfirmYesNo(QuitQuestion) && SaveChangesFirst())) {
        event->ignore();
        return;
    }
    // This is set before FormClose, so a close that comes in during the shut-down passes straight
    // through.
    closed_ = true;
    FormClose();
    QWidget::closeEvent(event);
}

void Tmainf::FormClose()
{
    SetOverrideCursor(Qt::BusyCursor);
    ShowWaitGauge(30, GaugeColour, Qt::white, QStringLiteral("프로그램을 종료하고 있습니다. 잠시만..."));
    SetWaitGauge(60);
    if (dMf) {
        // What the last command wrote stays in the working database for the next start.
        if (ending_ == Ending::Terminated && dMf->SQLConect.inTransaction() && dMf->SQLConect.commandDepth() == 0)
            dMf->SQLConect.commit();
        dMf->TAlst.close();
        SetWaitGauge(80);
        // The gauge steps 60, 80 and 100 follow the list's close and the disconnect.
        dMf->Disconnect();
    }
    DelayMs(100);
    SetWaitGauge(100);
    QApplication::restoreOverrideCursor();
    QThread::msleep(70);
    HideWaitWindow();
    // The session ends after the disconnect; for a Terminated end its record still holds the
    // unsaved flag.
    EndSession();
    mainf = nullptr;
}

bool Tmainf::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TopTitle) {
        switch (event->type()) {
        // The title's mouse events are consumed, so the label itself does nothing with them.
        case QEvent::MouseButtonPress: BeginDrag(static_cast<QMouseEvent *>(event)); return true;
        case QEvent::MouseMove: DragTo(static_cast<QMouseEvent *>(event)); return true;
        case QEvent::MouseButtonRelease: dragging_ = false; return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tmainf::mousePressEvent(QMouseEvent *event)
{
    BeginDrag(event);
}

void Tmainf::mouseMoveEvent(QMouseEvent *event)
{
    DragTo(event);
}

void Tmainf::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
}

void Tmainf::BeginDrag(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The window manager moves the window as by its caption; where there is none to ask,
    // the window follows the mouse itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // The offset from the window's corner keeps that point under the cursor while DragTo moves the
    // window.
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void Tmainf::DragTo(QMouseEvent *event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
}

void Tmainf::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A raised Windows-style panel two pixels wide, drawn inside the FrameWidth margin that the
    // layout leaves free.
    qDrawWinPanel(&painter, rect(), palette(), false);
}

} // namespace vek
