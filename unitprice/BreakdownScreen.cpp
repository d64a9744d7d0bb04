/*
 * A frameless screen for one unit-price breakdown, built on three stacked pages: page 0 edits the
 * breakdown in GrdDetail, page 1 shows it read-only in GrdDeaB, and page 2 holds the cost sheet.
 * Both grids show the data module's Tdtail. Every change goes through List, a BreakdownList opened
 * on the first show for the key of TSlst's current row (page 0) or of qDList's (page 1). The
 * grid's keys, the buttons and the double click call List and then refresh the footer boxes from
 * List.Footer. Only sClose0 applies the breakdown to the items. Every close passes through done
 * and FormClose, which cancel a move, take back unapplied edits and close the list.
 */
#include "unitprice/BreakdownScreen.h"

#include "components/ArrowButton.h"
#include "components/Container.h"
#include "components/ControlHint.h"
#include "components/CurrencyEdit.h"
#include "components/DBNavigator.h"
#include "components/DataGrid.h"
#include "components/EffectLabel.h"
#include "components/ImeGrid.h"
#include "components/ImeGridStringGrid.h"
#include "components/ScreenParts.h"
#include "components/ShellGlyphs.h"
#include "components/SpeedButton.h"
#include "components/ToolButton.h"
#include "components/WindowDrag.h"
#include "core/DataModule.h"
#include "core/Environment.h"
#include "core/MessageBoxes.h"
#include "core/SiblingLibraries.h"
#include "core/TextUtils.h"
#include "unitprice/BreakdownOverview.h"
#include "unitprice/CostSheetPage.h"
#include "unitprice/RateDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vek {

namespace {

const QColor StripColour(0x00, 0x6B, 0x9F);
const QColor TitleColour(0xFF, 0xFF, 0x80);
const QColor BarColour(0xEC, 0xE9, 0xD8);
const QColor Navy(0, 0, 0x80);
const QString ScreenFont = QStringLiteral("굴림");
const QString IniFileName = QStringLiteral("VekFree.ini");
// The TAG of a rate row. Such rows take no typing, no F11 and no cell editor here, and a double
// click on one opens the rate dialog.
const QString RateTag = QStringLiteral("R");
const QString FooterFormat = QStringLiteral(",0.;-,0.");

// The heights of the strip, the tool bar and the footer; the footer boxes are 18 high at y 3,
// centred in the 24-pixel footer.
constexpr int StripHeight = 21;
constexpr int ToolHeight = 30;
constexpr int FooterHeight = 24;
// Distances from the right edge.
constexpr int ExitOffset = 26;
constexpr int CloseOffset = 53;
constexpr int DirectionOffset = 113;
constexpr int EditNavigatorOffset = 198;
constexpr int ViewNavigatorOffset = 140;
constexpr int EditEndOffset = 42;
constexpr int ViewEndOffset = 44;

// The four free-text columns: Enter on them follows the chosen direction, and only they accept a
// special character through F11.
bool IsTextColumn(int column)
{
    return column == TSudetaif::ColName || column == TSudetaif::ColSpec || column == TSudetaif::ColUnit
           || column == TSudetaif::ColRemark;
}

// Where Enter goes from an input column with direction Right; -1 for the columns that
// only pass Enter on to the next column.
int NextInputColumn(int column)
{
    // Enter walks quantity, material price, labour price, expense price, then remark, skipping the
    // amount columns that lie between the prices.
    switch (column) {
    case TSudetaif::ColQuantity: return TSudetaif::ColMaterialPrice;
    case TSudetaif::ColMaterialPrice: return TSudetaif::ColLabourPrice;
    case TSudetaif::ColLabourPrice: return TSudetaif::ColExpensePrice;
    case TSudetaif::ColExpensePrice: return TSudetaif::ColRemark;
    default: return -1;
    }
}

// The grid columns of both pages: page 0's widths and NAME title, or page 1's.
QList<DatasetColumn> BreakdownColumns(bool view)
{
    // Each column keeps both widths and the page picks one; between the pages, NAME's title
    // differs only in its blanks.
    struct Spec {
        const char *field;
        QString title;
        int editWidth;
        int viewWidth;
    };
    const Spec specs[] = {
        {"rOdr", QStringLiteral("No"), 30, 30},
        {"NAME", view ? QStringLiteral("명               칭") : QStringLiteral("명             칭"), 175, 170},
        {"STAN", QStringLiteral("규        격"), 120, 120},
        {"UNIT", QStringLiteral("단위"), 30, 35},
        {"INO", QStringLiteral("수량"), 49, 50},
        {"PCST11", QStringLiteral("자재단가"), 70, 70},
        {"PCST22", QStringLiteral("자재금액"), 75, 75},
        {"LCST11", QStringLiteral("노무단가"), 70, 70},
        {"LCST22", QStringLiteral("노무금액"), 75, 75},
        {"SCST11", QStringLiteral("경비단가"), 70, 70},
        {"SCST22", QStringLiteral("경비금액"), 75, 75},
        {"TCST32", QStringLiteral("계"), 75, 75},
        {"ETC", QStringLiteral("비        고"), 90, 88},
    };
    QList<DatasetColumn> columns;
    for (const Spec &spec : specs) {
        DatasetColumn column;
        column.field = QLatin1String(spec.field);
        column.title = spec.title;
        column.width = view ? spec.viewWidth : spec.editWidth;
        column.titleAlignment = Qt::AlignCenter;
        columns.append(column);
    }
    // The list is indexed by the TSudetaif column constants, so the order of specs must match
    // them.
    columns[TSudetaif::ColNo].alignment = view ? Qt::AlignRight : Qt::AlignHCenter;
    columns[TSudetaif::ColMaterial].alignment = Qt::AlignRight;
    // Only the edit page colours the quantity column.
    if (!view)
        columns[TSudetaif::ColQuantity].color = Qt::white;
    return columns;
}

// A read-only, frameless total box in the strip's colours, 18 high so that it sits at y 3 in the
// 24-pixel footer.
TCurrencyEdit *MakeFooterBox(QWidget *parent, const QString &name)
{
    auto *box = new TCurrencyEdit(parent);
    box->setObjectName(name);
    box->SetDisplayFormat(FooterFormat);
    box->SetReadOnly(true);
    box->setFrame(false);
    QFont bold(ScreenFont, 9);
    bold.setBold(true);
    box->setFont(bold);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base, StripColour);
    colours.setColor(QPalette::Text, Qt::white);
    box->setPalette(colours);
    box->setFixedHeight(FooterHeight - 6);
    return box;
}

QLabel *MakeFooterLabel(QWidget *parent, const QString &name, const QString &caption)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont bold(ScreenFont, 9);
    bold.setBold(true);
    label->setFont(bold);
    SetTextColour(label, Qt::white);
    return label;
}

// A page's footer, disabled, in the strip's colour: its caption, the four total boxes and
// the end mark; FootPnl<page>, FootLbl<page> and EdLbl<page>.
struct Footer {
    TdxContainer *panel;
    QList<TCurrencyEdit *> boxes;
    QLabel *end;
};

Footer MakeFooter(QWidget *page, const QString &number, const QString &caption, const QStringList &boxNames)
{
    // The band is disabled, so its boxes and labels take no focus and no clicks.
    Footer footer{MakeBand(page, QStringLiteral("FootPnl") + number, StripColour, FooterHeight), {}, nullptr};
    footer.panel->setEnabled(false);
    MakeFooterLabel(footer.panel, QStringLiteral("FootLbl") + number, caption)->setGeometry(8, 3, 120, 18);
    for (const QString &name : boxNames)
        footer.boxes.append(MakeFooterBox(footer.panel, name));
    // The end mark starts at x 0. PlaceRightAnchored moves it to the right edge, and
    // PlaceBoxesUnder keeps the boxes to its left.
    footer.end = MakeFooterLabel(footer.panel, QStringLiteral("EdLbl") + number, QStringLiteral("≪≫"));
    footer.end->setGeometry(0, 3, 30, 18);
    return footer;
}

// A page of tool bar, grid and footer, top to bottom.
void StackPage(QWidget *page, QWidget *tools, QWidget *grid, QWidget *footer)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    // Only the grid stretches, taking the height that the fixed bars leave.
    layout->addWidget(grid, 1);
    layout->addWidget(footer);
}

// Each box stands under the column whose amounts it sums, but ends left of the end mark
// "≪≫": where the grid is wider than the page (page 1 at the overview's width) the last
// boxes move left, each clear of the next, so that no digit is painted over.
void PlaceBoxesUnder(DataGridBase *grid, QWidget *footer, const QList<TCurrencyEdit *> &boxes, const QWidget *endMark)
{
    // The left edge of the grid's viewport in the footer's coordinates: the grid's origin mapped
    // into the page, minus the footer's x, plus the viewport's offset inside the grid.
    const int origin = grid->mapTo(footer->parentWidget(), QPoint()).x() - footer->x() + grid->viewport()->x();
    // The boxes in the order material, labour, expense, total, as the callers pass them.
    const int columns[] = {TSudetaif::ColMaterial, TSudetaif::ColLabour, TSudetaif::ColExpense, TSudetaif::ColTotal};
    int right = endMark->x() - 1;
    // The loop runs from the last box leftward, and each box's right edge is limited by the box to
    // its right. With the end mark at 900 and a total column 75 wide starting at 850, the total
    // box is 73 wide at min(850, 899 - 73) = 826, and the expense box must then end by 825.
    for (int i = int(boxes.size()) - 1; i >= 0; --i) {
        const int width = grid->columnWidth(columns[i]) - 2;
        const int left = std::min(origin + grid->columnViewportPosition(columns[i]), right - width);
        boxes[i]->setGeometry(left, 3, width, FooterHeight - 6);
        right = left - 1;
    }
}

} // namespace

// Builds the strip title from the current row of items: NAME and STAN passed through PadRightChar
// at 35 and 21, and the unit in brackets. The screen passes TSlst's row and the overview passes
// qDList's.
QString BreakdownTitle(const Dataset &items)
{
    return QStringLiteral("대가명: ") + PadRightChar(QLatin1Char(' '), items.asString("NAME"), 35)
           + QStringLiteral("규격: ") + PadRightChar(QLatin1Char(' '), items.asString("STAN"), 21) + QStringLiteral("[")
           + items.asString("UNIT") + QStringLiteral("]");
}

// The view page's Excel hook, empty until other code assigns it; when called it is given the
// footer sums.
std::function<void(const RollupSums &footer)> &BreakdownSheetExport()
{
    static std::function<void(const RollupSums &)> exporter;
    return exporter;
}

TSudetaif::TSudetaif(QWidget *parent, int page) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), page_(page)
{
    setObjectName(QStringLiteral("Sudetaif"));
    setFont(QFont(ScreenFont, 9));
    // MakeStrip and the pages are built before MakePopupMenu, which needs GrdDetail.
    MakeStrip();
    nPage = new QStackedWidget(this);
    nPage->setObjectName(QStringLiteral("nPage"));
    MakeEditPage();
    MakeViewPage();
    Shet2 = new TCostSheetPage(nPage);
    Shet2->setObjectName(QStringLiteral("Shet2"));
    Shet2->OnClose = [this] { accept(); };
    // The pages are added in page order, so each page's index is its page number and page_ selects
    // it.
    nPage->addWidget(Shet0);
    nPage->addWidget(Shet1);
    nPage->addWidget(Shet2);
    nPage->setCurrentIndex(page_);
    MakePopupMenu();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TopPnl);
    layout->addWidget(nPage, 1);
    // The global Sudetaif points at the newest screen; the destructor and FormClose clear it only
    // while it still points here.
    Sudetaif = this;
    // The program's main window, the root of the screens that opened this one: when it
    // closes (the shut-down), this screen closes first, while the database is still there.
    for (root_ = parent; root_ && root_->parentWidget(); root_ = root_->parentWidget()) {
    }
    if (root_)
        root_->installEventFilter(this);
}

TSudetaif::~TSudetaif()
{
    if (root_)
        root_->removeEventFilter(this);
    if (Sudetaif == this)
        Sudetaif = nullptr;
}

bool TSudetaif::eventFilter(QObject *watched, QEvent *event)
{
    // A close of the main window first ends this screen with done, so FormClose takes back the
    // edits while the database is still there. The base class's result is returned, so the main
    // window's close goes on.
    if (watched == root_ && event->type() == QEvent::Close && isVisible())
        done(QDialog::Rejected);
    return QDialog::eventFilter(watched, event);
}

void TSudetaif::MakeStrip()
{
    TopPnl = MakeBand(this, QStringLiteral("TopPnl"), StripColour, StripHeight);
    auto *icon = new QLabel(TopPnl);
    icon->setPixmap(QApplication::windowIcon().pixmap(16, 16));
    TopLabel = new QLabel(TopPnl);
    TopLabel->setObjectName(QStringLiteral("TopLabel"));
    QFont bold(ScreenFont, 9);
    bold.setBold(true);
    TopLabel->setFont(bold);
    SetTextColour(TopLabel, TitleColour);
    auto *row = new QHBoxLayout(TopPnl);
    // The right margin leaves room for mExit0, which the layout does not place; PlaceRightAnchored
    // positions it.
    row->setContentsMargins(3, 0, ExitOffset + 4, 0);
    row->setSpacing(6);
    row->addWidget(icon);
    row->addWidget(TopLabel, 1);
    // TpLabelMouseDown: the strip moves the caption-less window.
    new WindowDrag(TopPnl);

    mExit0 = new TdxToolButton(TopPnl);
    mExit0->setObjectName(QStringLiteral("mExit0"));
    mExit0->SetToolType(TdxToolType::ttClose);
    // A click takes no focus: a cell still being edited is dropped, not written.
    mExit0->setFocusPolicy(Qt::NoFocus);
    SetControlHint(mExit0, QStringLiteral("닫기|현재활성되어 있는 화면을 종료합니다."));
    connect(mExit0, &TdxToolButton::Click, this, &TSudetaif::mExit0Click);
}

// Makes a tool button and wires its click to one of this screen's slots.
TRxSpeedButton *TSudetaif::MakeButton(QWidget *bar, const QString &name, const QString &caption, const QString &hint,
                                      void (TSudetaif::*click)())
{
    TRxSpeedButton *button = MakeToolButton(bar, name, caption, hint);
    connect(button, &TRxSpeedButton::Click, this, click);
    return button;
}

void TSudetaif::MakeEditPage()
{
    Shet0 = new QWidget(nPage);
    Shet0->setObjectName(QStringLiteral("Shet0"));
    ToolPnl0 = MakeBand(Shet0, QStringLiteral("ToolPnl0"), BarColour, ToolHeight);
    ToolPnl0->SetBoundLines(TdxContainer::blBottom);
    AppDt0 = MakeButton(ToolPnl0, QStringLiteral("AppDt0"), QStringLiteral("추가"),
                            QStringLiteral("자료추가|기초자료를 호출하지 않고 타이프로 직접자료를 추가합니다.  F2키와 동일..."),
                            &TSudetaif::AppDt0Click);
    DelDt0 = MakeButton(ToolPnl0, QStringLiteral("DelDt0"), QStringLiteral("삭제"),
                            QStringLiteral("자료삭제|현재선택한 자료를 삭제합니다."), &TSudetaif::DelDt0Click);
    sF8Btn = MakeButton(ToolPnl0, QStringLiteral("sF8Btn"), QStringLiteral("비율"),
                            QStringLiteral("비율산|비율산 내용을  입력합니다. F8키와 동일..."), &TSudetaif::sF8BtnClick);
    dlCalc = MakeButton(ToolPnl0, QStringLiteral("dlCalc"), QString(),
                            QStringLiteral("금액정렬|일위대가 금액을 재계산합니다."), &TSudetaif::dlCalcClick);
    dlCalc->SetGlyph(ShellGlyphImage(ShellGlyph::Recalc));
    rSCost = MakeButton(
        ToolPnl0, QStringLiteral("rSCost"), QStringLiteral("증감"),
        QStringLiteral("금액조정|전제 또는 지정된 자료의 금액을  임의의 비율값을 적용하여 일괄조정합니다."),
        &TSudetaif::rSCostClick);
    CpyPst = MakeButton(ToolPnl0, QStringLiteral("CpyPst"), QString(),
                            QStringLiteral("자료이동|자료이동 모드에서 설정한 자료를 이동합니다."), &TSudetaif::CpyPstClick);
    CpyPst->SetGlyph(ShellGlyphImage(ShellGlyph::Move));
    // CpyPst is shown only during a move, by SetToolbarMode.
    CpyPst->hide();
    // Larger here, on its effect colours.
    TagLabel = MakeMoveLabel(ToolPnl0);
    QFont italic = TagLabel->font();
    italic.setPixelSize(16);
    italic.setBold(true);
    TagLabel->setFont(italic);
    TagLabel->SetColourScheme(TLabelE::csCustom);
    TagLabel->SetEffectStyle(TLabelE::esRaised);
    TagLabel->SetFontColor(Qt::red);
    TagLabel->SetColourHighlight(QColor(0x5B, 0xA4, 0xE6));
    TagLabel->SetColourShadow(QColor(0x5B, 0xA4, 0xE6));
    TagLabel->setFixedSize(90, 24);

    // Only the left-hand buttons and TagLabel are laid out. DBNav0, DrPnl and sClose0 are moved to
    // the right edge by PlaceRightAnchored.
    auto *row = new QHBoxLayout(ToolPnl0);
    row->setContentsMargins(6, 2, 0, 2);
    row->setSpacing(0);
    for (QWidget *control : std::initializer_list<QWidget *>{AppDt0, DelDt0, sF8Btn, dlCalc, rSCost, CpyPst})
        row->addWidget(control);
    row->addSpacing(10);
    row->addWidget(TagLabel);
    row->addStretch(1);

    DBNav0 = new TDBNavigator(ToolPnl0);
    DBNav0->setObjectName(QStringLiteral("DBNav0"));
    DBNav0->setGeometry(0, 4, 80, 22);
    // The navigator is bound to Tdtail at once; the grid is bound only in FormShow.
    DBNav0->setDataset(&dMf->Tdtail);

    // Between the navigator and sClose0: the caption's blanks leave room for the arrow.
    DrPnl = MakeDirectionPanel(ToolPnl0, BarColour, 60, ArrowBtn);
    // A click on the panel or on its arrow swaps the Enter direction.
    connect(DrPnl, &TdxContainer::Click, this, &TSudetaif::ArrowBtnClick);
    connect(ArrowBtn, &TArrowButton::Click, this, &TSudetaif::ArrowBtnClick);

    sClose0 = MakeButton(ToolPnl0, QStringLiteral("sClose0"), QString(),
                             QStringLiteral("닫기|일위대가 금액을 내역에 적용하고 화면을 닫습니다."), &TSudetaif::sClose0Click);
    sClose0->SetGlyph(ShellGlyphImage(ShellGlyph::Quit));
    sClose0->move(0, 2);

    GrdDetail = new THDBGrid(Shet0);
    GrdDetail->setObjectName(QStringLiteral("GrdDetail"));
    GrdDetail->setColumns(BreakdownColumns(false));
    GrdDetail->SetRowsHeight(18);
    // Several rows can be selected for the bulk adjustment in rSCostClick. Grid deletes are off,
    // and Delete is taken by GrdDetailKeyDown, which asks for confirmation first.
    GrdDetail->SetMultiSelect(true);
    GrdDetail->SetGridDeletes(false);
    SetControlHint(GrdDetail, QStringLiteral("자료추가F2 /지급설정F3 /비율산F8 /이동F9 /특수문자 F11 /Alt+Z 복사"));
    GrdDetail->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { GrdDetailKeyDown(key, shift); };
    GrdDetail->OnKeyPress = [this](QChar &key) { GrdDetailKeyPress(key); };
    // When the grid asks to start a row on an empty breakdown, StartFirstRow inserts and posts
    // one.
    GrdDetail->OnStartRow = [this] { StartFirstRow(); };
    // Rate rows change only through the rate-row dialog; the computed columns take nothing.
    GrdDetail->OnShowEditor = [this](const QString &field, bool &allow) {
        const bool input = field == "NAME" || field == "STAN" || field == "UNIT" || field == "ETC" || field == "INO"
                           || field == "PCST11" || field == "LCST11" || field == "SCST11";
        // No editor opens on an empty breakdown or during a move either, and a refusal made
        // earlier stands.
        allow = allow && input && !List.isEmpty() && List.rows().asString("TAG") != RateTag
                && List.moveState() == BreakdownList::NoMove;
    };
    connect(GrdDetail, &QAbstractItemView::doubleClicked, this, &TSudetaif::GrdDetailDblClick);
    // A column resize moves the footer boxes back under their columns.
    connect(GrdDetail->horizontalHeader(), &QHeaderView::sectionResized, this, &TSudetaif::PlaceFooterBoxes);

    // The boxes come back in the order named: material, labour, expense, total.
    const Footer footer = MakeFooter(Shet0, QStringLiteral("0"), QStringLiteral("   계  ≫"),
                                     {"LCSTPTm", "LCSTPLm", "LCSTPCm", "LCSTTOT"});
    FootPnl0 = footer.panel;
    LCSTPTm = footer.boxes[0];
    LCSTPLm = footer.boxes[1];
    LCSTPCm = footer.boxes[2];
    LCSTTOT = footer.boxes[3];
    EdLbl0 = footer.end;
    StackPage(Shet0, ToolPnl0, GrdDetail, FootPnl0);
}

void TSudetaif::MakeViewPage()
{
    Shet1 = new QWidget(nPage);
    Shet1->setObjectName(QStringLiteral("Shet1"));
    ToolPnl1 = MakeBand(Shet1, QStringLiteral("ToolPnl1"), BarColour, ToolHeight);
    ToolPnl1->SetBoundLines(TdxContainer::blBottom);
    slExl1 = MakeButton(ToolPnl1, QStringLiteral("slExl1"), QString(),
                            QStringLiteral("엑셀전송|현재내역서 내용을 액셀프로그램으로 자료를 전송합니다."),
                            &TSudetaif::slExl1Click);
    slExl1->SetGlyph(ShellGlyphImage(ShellGlyph::Excel));
    slExl1->move(6, 2);
    // sClose1 closes without applying, just like mExit0, since the view page has nothing to apply.
    sClose1 = MakeButton(ToolPnl1, QStringLiteral("sClose1"), QString(),
                             QStringLiteral("닫기|현재활성되어 있는 화면을 종료합니다."), &TSudetaif::mExit0Click);
    sClose1->SetGlyph(ShellGlyphImage(ShellGlyph::Quit));
    sClose1->move(0, 2);
    DBNav1 = new TDBNavigator(ToolPnl1);
    DBNav1->setObjectName(QStringLiteral("DBNav1"));
    DBNav1->setGeometry(0, 4, 80, 22);
    DBNav1->setDataset(&dMf->Tdtail);

    GrdDeaB = new TRxDBGrid(Shet1);
    GrdDeaB->setObjectName(QStringLiteral("GrdDeaB"));
    GrdDeaB->setColumns(BreakdownColumns(true));
    GrdDeaB->SetReadOnly(true);
    GrdDeaB->SetRowSelect(true);
    GrdDeaB->SetRowsHeight(18);
    connect(GrdDeaB->horizontalHeader(), &QHeaderView::sectionResized, this, &TSudetaif::PlaceFooterBoxes);

    const Footer footer = MakeFooter(Shet1, QStringLiteral("1"), QStringLiteral("  계  ≫"),
                                     {"LPCST11", "LLCST11", "LSCST11", "LCSTTAL"});
    FootPnl1 = footer.panel;
    LPCST11 = footer.boxes[0];
    LLCST11 = footer.boxes[1];
    LSCST11 = footer.boxes[2];
    LCSTTAL = footer.boxes[3];
    EdLbl1 = footer.end;
    StackPage(Shet1, ToolPnl1, GrdDeaB, FootPnl1);
}

void TSudetaif::MakePopupMenu()
{
    PopupMenu = new QMenu(this);
    QAction *insert = PopupMenu->addAction(QStringLiteral("자료추가삽입"));
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    // The grid takes Insert itself (GrdDetailKeyDown); the entry's key only labels it.
    insert->setShortcutContext(Qt::WidgetShortcut);
    QAction *help = PopupMenu->addAction(QStringLiteral("도움말(Help)"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    // The Help entry is hidden; F1 reaches Help1Click through the shortcut on the dialog.
    help->setVisible(false);
    connect(insert, &QAction::triggered, this, &TSudetaif::InStBtnClick);
    connect(help, &QAction::triggered, this, &TSudetaif::Help1Click);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TSudetaif::Help1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(mapToGlobal(at)); });
    // In a scroll area such as the grid, the request gives a point in viewport coordinates, so it
    // is mapped from the viewport.
    GrdDetail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GrdDetail, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu->popup(GrdDetail->viewport()->mapToGlobal(at)); });
}

void TSudetaif::PlaceRightAnchored()
{
    // Anchors the controls that sit outside the layouts to the right edge; at width 961, sClose0
    // goes to x 908 and DBNav0 to 763.
    const int w = width();
    mExit0->move(w - ExitOffset, (StripHeight - TdxToolButton::Size) / 2);
    sClose0->move(w - CloseOffset, sClose0->y());
    sClose1->move(w - CloseOffset, sClose1->y());
    DrPnl->move(w - DirectionOffset, DrPnl->y());
    DBNav0->move(w - EditNavigatorOffset, DBNav0->y());
    DBNav1->move(w - ViewNavigatorOffset, DBNav1->y());
    EdLbl0->move(w - EditEndOffset, EdLbl0->y());
    EdLbl1->move(w - ViewEndOffset, EdLbl1->y());
}

void TSudetaif::PlaceFooterBoxes()
{
    PlaceBoxesUnder(GrdDetail, FootPnl0, {LCSTPTm, LCSTPLm, LCSTPCm, LCSTTOT}, EdLbl0);
    PlaceBoxesUnder(GrdDeaB, FootPnl1, {LPCST11, LLCST11, LSCST11, LCSTTAL}, EdLbl1);
}

void TSudetaif::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The layout is settled first, so the grids and footers already have their new geometry when
    // the boxes are placed from it.
    if (QLayout *rows = layout())
        rows->activate();
    PlaceRightAnchored();
    PlaceFooterBoxes();
}

void TSudetaif::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show loads the screen.
    if (shown_)
        return;
    shown_ = true;
    StripCaption(*this);
    FormShow();
}

void TSudetaif::FormShow()
{
    switch (page_) {
    case 0:
        // Page 0 takes its title from TSlst; on page 1 the screen that opens it sets the title.
        TopLabel->setText(BreakdownTitle(dMf->TSlst));
        // The Enter direction saved in the ini file, or Down when none is saved.
        SetEnterDirection(ReadIniInteger(IniFileName, QStringLiteral("작업환경"), QStringLiteral("ArrowTag"), Down));
        GrdDetail->setDataset(&dMf->Tdtail);
        // Opens List on the current item's key and then shows its footer; the cursor starts in the
        // quantity column.
        OpenOrPostBreakdown(0);
        CalcTotals();
        GrdDetail->SetSelectedIndex(ColQuantity);
        GrdDetail->setFocus();
        break;
    case 1:
        GrdDeaB->setDataset(&dMf->Tdtail);
        OpenOrPostBreakdown(0);
        CalcTotals();
        GrdDeaB->setFocus();
        break;
    default:
        // The cost sheet page loads its own data, and List stays closed.
        Shet2->LoadCostSheet();
        Shet2->dGrid->setFocus();
        break;
    }
    // The boxes are placed once the grids have their datasets and columns.
    PlaceFooterBoxes();
}

void TSudetaif::SetEnterDirection(int direction)
{
    // Any value other than Right becomes Down, so any stored integer gives a valid direction.
    direction_ = direction == Right ? Right : Down;
    ShowDirection(DrPnl, ArrowBtn, direction_);
}

void TSudetaif::ArrowBtnClick()
{
    SetEnterDirection(direction_ == Down ? Right : Down);
}

void TSudetaif::OpenOrPostBreakdown(int mode)
{
    if (mode == 0) {
        // Page 0's key comes from TSlst's current row and page 1's from the overview's qDList;
        // page 1 opens read-only. A failed open is left to RunGuarded, and the grid then stays
        // empty.
        const Dataset &item = page_ == 0 ? dMf->TSlst : dMf->qDList;
        RunGuarded([this, &item] { List.Open(BreakdownKey::Of(item), page_ == 1); });
        return;
    }
    // The cell being typed is posted first, so that ApplyToItems counts it.
    GrdDetail->postEditor();
    bool applied = false;
    // A thrown error or a refused commit keeps the screen open with its edits. Only success shows
    // the footer and accepts; FormClose's TakeBackEdits then does nothing.
    if (!RunGuarded([this, &applied] { applied = List.ApplyToItems(); }) || !applied)
        return;
    ShowFooter();
    accept();
}

void TSudetaif::ShowFooter()
{
    const RollupSums &footer = List.Footer();
    // Page 1 fills its own four boxes and page 0 fills its four; the sums are shown as doubles.
    const bool view = page_ == 1;
    (view ? LPCST11 : LCSTPTm)->SetValue(footer.material.toDouble());
    (view ? LLCST11 : LCSTPLm)->SetValue(footer.labour.toDouble());
    (view ? LSCST11 : LCSTPCm)->SetValue(footer.expense.toDouble());
    (view ? LCSTTAL : LCSTTOT)->SetValue(footer.total.toDouble());
}

void TSudetaif::CalcTotals()
{
    GrdDetail->postEditor();
    // The footer changes only when the calculation succeeded.
    if (RunGuarded([this] { List.CalcTotals(); }))
        ShowFooter();
}

void TSudetaif::SetToolbarMode(int mode)
{
    // Mode 0 is the normal bar. Any other mode is the move bar: sClose0 and the direction panel
    // are hidden so nothing can be applied during a move, CpyPst is shown, and the other commands
    // are disabled.
    const bool normal = mode == 0;
    sClose0->setVisible(normal);
    DrPnl->setVisible(normal);
    CpyPst->setVisible(!normal);
    for (QWidget *control : std::initializer_list<QWidget *>{AppDt0, DelDt0, sF8Btn, dlCalc, rSCost, DBNav0})
        control->setEnabled(normal);
}

void TSudetaif::mExit0Click()
{
    reject();
}

void TSudetaif::sClose0Click()
{
    OpenOrPostBreakdown(1);
}

void TSudetaif::dlCalcClick()
{
    CalcTotals();
    GrdDetail->setFocus();
}

void TSudetaif::AppDt0Click()
{
    // A new row is filled across, so from here on Enter goes right.
    SetEnterDirection(Right);
    GrdDetail->postEditor();
    RunGuarded([this] { List.AddRow(); });
    GrdDetail->SetSelectedIndex(ColNo);
    // The Enter of the navigation moves the cursor on to the name.
    MoveToColumn(ColName);
    GrdDetail->setFocus();
}

void TSudetaif::StartFirstRow()
{
    // Only an empty breakdown outside a move gets a first row. The row is posted at once, blank,
    // and the estimate is marked changed.
    if (!List.isEmpty() || List.moveState() != BreakdownList::NoMove)
        return;
    Dataset &rows = List.rows();
    if (!RunGuarded([&rows] {
            rows.insert();
            rows.post();
        }))
        return;
    DataChanged = true;
    GrdDetail->SetSelectedIndex(ColName);
}

void TSudetaif::DelDt0Click()
{
    GrdDetail->postEditor();
    // The footer is shown again after the delete, because the list recalculates it as part of the
    // delete.
    if (!List.isEmpty() && ConfirmYesNo(QStringLiteral(" 정말로 삭제하시겠습니까??"))
        && RunGuarded([this] { List.DeleteRow(); }))
        ShowFooter();
    GrdDetail->setFocus();
}

void TSudetaif::sF8BtnClick()
{
    OpenRateDialog(1);
}

void TSudetaif::OpenRateDialog(int inputKind)
{
    GrdDetail->postEditor();
    // inputKind is 1 from the button or F8, and 2 from a double click on a rate row. The totals
    // are recalculated only when the dialog returns true.
    if (!List.isEmpty() && ShowRateDialog(this, List.place(), inputKind))
        CalcTotals();
    GrdDetail->setFocus();
}

void TSudetaif::rSCostClick()
{
    GrdDetail->postEditor();
    if (List.isEmpty())
        return;
    // A single selected row is no choice: the adjustment then covers every row.
    if (GrdDetail->SelectedCount() < 2)
        GrdDetail->ClearSelectedRows();
    // The global InputKind is set to 1 before the item dialog opens. DataChanged may already be
    // set from earlier edits, so the totals may be recalculated even when the dialog changed
    // nothing.
    InputKind = 1;
    OpenScreen(EntryPoints().ItemDialog, BulkAdjustmentDialogSetup(this));
    if (DataChanged)
        CalcTotals();
    GrdDetail->setFocus();
}

void TSudetaif::EndMoveLook()
{
    // Restores the normal look after a paste or a cancel: the normal bar, the move label hidden,
    // cell selection with multi-select off, and the cursor in the quantity column.
    CpyPst->SetFlat(true);
    TagLabel->hide();
    SetToolbarMode(0);
    GrdDetail->SetRowSelect(false);
    GrdDetail->SetMultiSelect(false);
    GrdDetail->SetSelectedIndex(ColQuantity);
}

void TSudetaif::CpyPstClick()
{
    if (List.moveState() == BreakdownList::Marking) {
        // The look changes only when the state has moved on; a cut that leaves state 1 keeps the
        // marking bar.
        if (RunGuarded([this] { List.Cut(); }) && List.moveState() == BreakdownList::CutWaiting) {
            SetToolbarMode(1);
            CpyPst->SetFlat(false);
        }
    } else if (List.moveState() == BreakdownList::CutWaiting) {
        // After a paste the list is in state 0, so the normal look returns and the totals are
        // recalculated.
        if (RunGuarded([this] { List.Paste(); }) && List.moveState() == BreakdownList::NoMove) {
            EndMoveLook();
            CalcTotals();
        }
    }
    GrdDetail->setFocus();
}

void TSudetaif::MoveKey()
{
    if (List.moveState() == BreakdownList::NoMove) {
        // Nothing happens when List refuses to start a move.
        if (!List.StartMove())
            return;
        // The main window is told of the mode only when it has linked its setter.
        if (MainWindowLinks().SetInputMode)
            MainWindowLinks().SetInputMode(QStringLiteral("추가"));
        CpyPst->SetFlat(true);
        TagLabel->show();
        SetToolbarMode(1);
        GrdDetail->postEditor();
        GrdDetail->SetMultiSelect(false);
        // Marking works on whole rows, one at a time.
        GrdDetail->SetRowSelect(true);
        return;
    }
    // Cancelled: marks cleared, or cut rows back at their places.
    if (RunGuarded([this] { List.CancelMove(); }))
        EndMoveLook();
}

void TSudetaif::InStBtnClick()
{
    if (MainWindowLinks().MsgbarClick)
        MainWindowLinks().MsgbarClick();
}

void TSudetaif::Help1Click()
{
    // Page 1 has no help page.
    if (page_ == 0)
        ShowNoticePage(QStringLiteral("vekfree06.htm"));
    else if (page_ == 2)
        ShowNoticePage(QStringLiteral("vekfree05.htm"));
}

void TSudetaif::slExl1Click()
{
    // Exports only when a hook is set and the breakdown has rows.
    if (BreakdownSheetExport() && !List.isEmpty())
        BreakdownSheetExport()(List.Footer());
    GrdDeaB->setFocus();
}

void TSudetaif::MoveToColumn(int column)
{
    // Clamped at the remark column, so moving right from the last column stays there.
    GrdDetail->SetSelectedIndex(std::min(column, int(ColRemark)));
}

void TSudetaif::MoveDown()
{
    DatasetModel &model = GrdDetail->datasetModel();
    // Stops at the last row; no row is appended.
    if (model.currentRow() + 1 < model.rowCount())
        model.setCurrentRow(model.currentRow() + 1);
}

void TSudetaif::GrdDetailKeyPress(QChar &key)
{
    // Empty breakdowns and rate rows take no typed character at all.
    if (List.isEmpty() || List.rows().asString("TAG") == RateTag) {
        key = QChar();
        return;
    }
    if (key != QLatin1Char('\r'))
        return;
    key = QChar();
    const int column = GrdDetail->SelectedIndex();
    // For example, Enter in the quantity column with direction Right recalculates and goes to the
    // material price. In the name column with direction Down, it posts and goes one row down.
    const int next = NextInputColumn(column);
    if (next < 0) {
        // Text columns go down with direction Down; the computed columns always go right.
        GrdDetail->postEditor();
        if (IsTextColumn(column) && direction_ == Down)
            MoveDown();
        else
            MoveToColumn(column + 1);
        return;
    }
    // After a number is entered, the totals are recalculated (which posts the cell) and the
    // estimate is marked changed.
    CalcTotals();
    DataChanged = true;
    if (direction_ == Down)
        MoveDown();
    else
        MoveToColumn(next);
}

void TSudetaif::ToggleSupplied()
{
    GrdDetail->postEditor();
    // A false result from ToggleSupplied (another kind of row) is not reported; the footer is
    // shown whenever no error was thrown.
    if (RunGuarded([this] { List.ToggleSupplied(); }))
        ShowFooter();
}

void TSudetaif::CopyRow()
{
    GrdDetail->postEditor();
    RunGuarded([this] { List.CopyRow(); });
    GrdDetail->setFocus();
}

void TSudetaif::InsertSpecialChar()
{
    const int column = GrdDetail->SelectedIndex();
    // Beeps outside the text columns and on rate rows.
    if (!IsTextColumn(column) || List.rows().asString("TAG") == RateTag) {
        MessageBeep();
        return;
    }
    AppendSpecialChar(GrdDetail, List, column);
}

void TSudetaif::GrdDetailKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // The states are read once, when the key arrives, and onRows works from those copies.
    const bool moving = List.moveState() != BreakdownList::NoMove;
    const bool editing = GrdDetail->cellDelegate().editor() != nullptr;
    const bool empty = List.isEmpty();
    const auto take = [&key](const std::function<void()> &action) {
        // Setting key to 0 keeps the grid from handling the key as well.
        key = 0;
        action();
    };
    // The commands that need rows and no move beep otherwise.
    const auto onRows = [empty, moving](const std::function<void()> &action) {
        return [empty, moving, action] {
            if (empty || moving)
                MessageBeep();
            else
                action();
        };
    };
    switch (key) {
    case Qt::Key_Down:
        // The grid appends no row: Down on the last row goes nowhere.
        if (!empty && List.rows().recNo() == List.rows().recordCount() - 1)
            key = 0;
        return;
    case Qt::Key_Insert:
        take([this] { InStBtnClick(); });
        return;
    case Qt::Key_Delete:
        // Delete inside an open cell editor stays with the editor, and during a move it does
        // nothing.
        if (!editing && !moving)
            take([this] { DelDt0Click(); });
        return;
    case Qt::Key_F2:
        // F2 is swallowed during a move instead of being passed on.
        take([this, moving] {
            if (!moving)
                AppDt0Click();
        });
        return;
    case Qt::Key_F3:
        take(onRows([this] { ToggleSupplied(); }));
        return;
    case Qt::Key_F8:
        take([this, moving] {
            if (!moving)
                sF8BtnClick();
        });
        return;
    case Qt::Key_F9:
        take([this] { MoveKey(); });
        return;
    case Qt::Key_F11:
        take(onRows([this] { InsertSpecialChar(); }));
        return;
    default:
        break;
    }
    // The Alt commands are checked only for keys that the first switch left alone.
    if (!(shift & Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_C:
        take([] { ShowCalculator(); });
        return;
    case Qt::Key_R:
        take([this] {
            GrdDetail->postEditor();
            // Alt+R renumbers ODRF 1..n in the rows' order.
            RunGuarded([this] { List.RenumberOrder(); });
            GrdDetail->setFocus();
        });
        return;
    case Qt::Key_Z:
        take(onRows([this] { CopyRow(); }));
        return;
    default:
        return;
    }
}

void TSudetaif::GrdDetailDblClick()
{
    GrdDetail->postEditor();
    if (List.isEmpty())
        return;
    // While marking, a double click marks or unmarks the row; outside a move it opens a rate row's
    // dialog; while cut rows wait, it does nothing.
    if (List.moveState() == BreakdownList::Marking)
        RunGuarded([this] { List.ToggleMark(); });
    else if (List.moveState() == BreakdownList::NoMove && List.rows().asString("TAG") == RateTag)
        OpenRateDialog(2);
}

Dataset &TSudetaif::ShownRows()
{
    // Gives the rows, and the grid's selected bookmarks, to code that holds this screen.
    return List.rows();
}

QList<Bookmark> TSudetaif::SelectedRows() const
{
    return GrdDetail->SelectedRows();
}

void TSudetaif::keyPressEvent(QKeyEvent *event)
{
    // The screen closes only by its close buttons.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void TSudetaif::done(int result)
{
    // closed_ lets FormClose run only once however often done is reached, as when the main
    // window's close and a button both end the screen.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TSudetaif::FormClose()
{
    // The cost sheet page has no breakdown to close.
    if (page_ == 2)
        return;
    // An edit in progress is dropped; rows of a move go back to the breakdown.
    if (QWidget *editor = GrdDetail->cellDelegate().editor())
        GrdDetail->cellDelegate().closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    // The move is cancelled before the edits are taken back, so the rows of a cut are back in
    // place first.
    RunGuarded([this] { List.CancelMove(); });
    // Only sClose0 keeps what was done to the breakdown.
    RunGuarded([this] { List.TakeBackEdits(); });
    // The list is closed last, after its rows are put back.
    List.Close();
    if (Sudetaif == this)
        Sudetaif = nullptr;
}

void ConnectBreakdownScreens()
{
    // Each entry point runs its screen modally on the stack: page 0 for the breakdown, page 2 for
    // the cost statement, and the overview, which opens page 1 itself.
    EntryPoints().BreakdownScreen = [](const PlacedScreenSetup &setup) {
        TSudetaif screen(setup.owner, 0);
        screen.setGeometry(setup.geometry);
        screen.exec();
    };
    EntryPoints().CostStatement = [](const TitledScreenSetup &setup) {
        TSudetaif screen(setup.owner, 2);
        screen.setGeometry(setup.geometry);
        screen.TopLabel->setText(setup.title);
        screen.exec();
    };
    EntryPoints().BreakdownOverview = [](const TitledScreenSetup &setup) {
        TTreVewf screen(setup.owner);
        screen.setGeometry(setup.geometry);
        screen.TopLabel->setText(setup.title);
        screen.exec();
    };
}

} // namespace vek
