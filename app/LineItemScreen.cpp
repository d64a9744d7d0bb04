/*
 * The modal line-item screen: a title band with the item number and name, a toolbar, a grid on
 * dMf->TSlst and a footer of sums, all driving the LineItemList member List. Buttons and grid keys
 * call List through RunGuarded, and the footer sums are refreshed only when such a call succeeds.
 * Enter moves down or right by direction_, and a move runs in three states: NoMove, Marking (rows
 * are marked), then CutWaiting (rows are cut and wait for the paste). FormShow opens the list,
 * FormClose rescues a move and finishes the list unless the close already did, and SlstFm and
 * SlstFmHook point to the live screen until then.
 */
#include "app/LineItemScreen.h"

#include "app/HintHandler.h"
#include "app/ListControls.h"
#include "app/MainWindow.h"
#include "app/ScreenOpening.h"
#include "app/TotalBar.h"
#include "components/ShellGlyphs.h"
#include "components/ArrowButton.h"
#include "components/Container.h"
#include "components/DBNavigator.h"
#include "components/ImeGrid.h"
#include "components/ShadowLabel.h"
#include "components/SpeedButton.h"
#include "components/WindowDrag.h"
#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/DocumentError.h"
#include "core/Environment.h"
#include "core/MessageBoxes.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SiblingLibraries.h"
#include "core/WaitWindow.h"
#include "export/LineItemSheet.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QVBoxLayout>

namespace vek {

// The live screen, set by the constructor. The destructor and FormClose clear it only while it
// still points to their own screen, so an older screen's teardown cannot wipe a newer screen's
// pointer.
TSlstFm *SlstFm = nullptr;

namespace {

const QColor TitleColour(0x42, 0x95, 0xAA);
const QColor BarColour(0xEC, 0xE9, 0xD8);
const QColor GridColour(0xFE, 0xFF, 0xF4);
const QColor Navy(0, 0, 0x80);
const QString ScreenFont = QStringLiteral("굴림");
const QString IniFileName = QStringLiteral("VekFree.ini");

// Fixed heights of the title band and the tool bar; the grid takes the rest of the height (stretch
// 1 in the constructor's layout).
constexpr int TitleHeight = 28;
constexpr int ToolHeight = 30;
// Distances from the right edge.
constexpr int CloseOffset = 53;
// PlaceRightAnchored subtracts each offset from the screen width: at the default width 1095 the
// close button goes to x 1042 and the help button to x 1013.
constexpr int HelpOffset = 82;
constexpr int DirectionOffset = 89;
constexpr int NavigatorOffset = 171;
constexpr int FooterEndOffset = 54;

// The columns that take text, and the quantity and unit prices, which take numbers.
bool IsTextColumn(int column)
{
    return column == TSlstFm::ColName || column == TSlstFm::ColSpec || column == TSlstFm::ColUnit
           || column == TSlstFm::ColRemark;
}

// The three unit-price columns; CellTakesKeys shuts them on rows whose TAG is "D", while quantity
// stays open there.
bool IsPriceColumn(int column)
{
    return column == TSlstFm::ColMaterialPrice || column == TSlstFm::ColLabourPrice
           || column == TSlstFm::ColExpensePrice;
}

// Where Enter goes from a number column with direction Right.
int NextNumberColumn(int column)
{
    // Quantity goes to the material price, then the labour price, then the expense price. Any
    // other column, the expense price among them, goes on to the remark.
    switch (column) {
    case TSlstFm::ColQuantity: return TSlstFm::ColMaterialPrice;
    case TSlstFm::ColMaterialPrice: return TSlstFm::ColLabourPrice;
    case TSlstFm::ColLabourPrice: return TSlstFm::ColExpensePrice;
    default: return TSlstFm::ColRemark;
    }
}

QFont Bold(int size)
{
    QFont font(ScreenFont, size);
    font.setBold(true);
    return font;
}

// Title text drawn in bold yellow with a one-pixel shadow, over the band's own colour.
TSdLabel *MakeTitleLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &place)
{
    auto *label = new TSdLabel(parent);
    label->setObjectName(name);
    label->SetCaption(caption);
    label->setFont(Bold(10));
    label->SetFontColor(Qt::yellow);
    label->SetShadowColor(QColor(0x20, 0x40, 0x50));
    label->SetShadowDepth(1);
    label->SetTransparent(true);
    label->setGeometry(place);
    return label;
}

} // namespace

// Sets both global pointers before building, so they are in place for the parts built here. The
// title band, tool bar and grid are made first and only then stacked top to bottom.
TSlstFm::TSlstFm(QWidget *parent) : ModalListScreen(parent)
{
    SlstFm = this;
    SlstFmHook = this;
    setObjectName(QStringLiteral("SlstFm"));
    setFont(QFont(ScreenFont, 9));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MakeTitleBand();
    MakeToolBar();
    MakeGrid();
    // The four 85-wide boxes match the width of the material, labour, expense and total amount
    // columns; PlaceFooterBoxes later moves them under those columns.
    FootPnl = new TTotalBar(QStringLiteral(" 합     계 ≫≫"), 200, {85, 85, 85, 85}, this);
    FootPnl->setObjectName(QStringLiteral("FootPnl"));
    MakePopupMenu();
    layout->addWidget(TopPnl);
    layout->addWidget(ToolPnl);
    layout->addWidget(GrdSlst, 1);
    layout->addWidget(FootPnl);
    resize(1095, 661);
}

// Clears each global only if it still names this screen, as FormClose does; a screen closed
// through FormClose has nothing left to clear here.
TSlstFm::~TSlstFm()
{
    if (SlstFm == this)
        SlstFm = nullptr;
    if (SlstFmHook == this)
        SlstFmHook = nullptr;
}

void TSlstFm::MakeTitleBand()
{
    TopPnl = MakeBand(this, QStringLiteral("TopPnl"), TitleColour, TitleHeight);
    LsNoTitle = MakeTitleLabel(TopPnl, QStringLiteral("LsNoTitle"), QStringLiteral("공종No"), QRect(10, 6, 52, 18));
    LsNo = MakeTitleLabel(TopPnl, QStringLiteral("LsNo"), QString(), QRect(64, 6, 110, 18));
    LjNameTitle = MakeTitleLabel(TopPnl, QStringLiteral("LjNameTitle"), QStringLiteral("공종명"), QRect(190, 6, 52, 18));
    LjName = MakeTitleLabel(TopPnl, QStringLiteral("LjName"), QString(), QRect(244, 6, 560, 18));

    HelpBtn = new TRxSpeedButton(TopPnl);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->SetGlyph(ShellGlyphImage(ShellGlyph::Help));
    HelpBtn->SetFlat(true);
    HelpBtn->SetTransparent(true);
    HelpBtn->setGeometry(0, 2, 25, 24);
    SetControlHint(HelpBtn, QStringLiteral("도움말|도움말 내용을 보여줍니다."));
    connect(HelpBtn, &TRxSpeedButton::Click, this, &TSlstFm::HelpBtnClick);

    sClose = new TRxSpeedButton(TopPnl);
    sClose->setObjectName(QStringLiteral("sClose"));
    sClose->SetGlyph(ShellGlyphImage(ShellGlyph::Quit));
    sClose->SetCaption(QStringLiteral("닫기"));
    sClose->SetLayout(TRxSpeedButton::blGlyphLeft);
    sClose->SetTransparent(true);
    SetTextColour(sClose, Qt::white);
    sClose->setGeometry(0, 2, 50, 24);
    SetControlHint(sClose, QStringLiteral("닫기|현재활성되어 있는 화면을 종료합니다."));
    connect(sClose, &TRxSpeedButton::Click, this, &TSlstFm::sCloseClick);
    new WindowDrag(TopPnl);
}

// A null click makes a button with no handler; every button made here passes one.
TRxSpeedButton *TSlstFm::MakeToolButton(const QString &name, const QString &caption, const QString &hint,
                                        void (TSlstFm::*click)())
{
    TRxSpeedButton *button = vek::MakeToolButton(ToolPnl, name, caption, hint);
    if (click)
        connect(button, &TRxSpeedButton::Click, this, click);
    return button;
}

void TSlstFm::MakeToolBar()
{
    ToolPnl = MakeBand(this, QStringLiteral("ToolPnl"), BarColour, ToolHeight);
    ToolPnl->SetBoundLines(TdxContainer::blBottom);
    AppDt0 = MakeToolButton(QStringLiteral("AppDt0"), QStringLiteral("추가"),
                            QStringLiteral("자료추가|기초자료를 호출하지 않고 타이프로 직접자료를 추가합니다.  F2키와 동일..."),
                            &TSlstFm::AppDt0Click);
    DelDt0 = MakeToolButton(QStringLiteral("DelDt0"), QStringLiteral("삭제"),
                            QStringLiteral("자료삭제|현재선택한 자료를 삭제합니다."), &TSlstFm::DelDt0Click);
    sF8Btn = MakeToolButton(QStringLiteral("sF8Btn"), QStringLiteral("비율"),
                            QStringLiteral("비율산|비율산 내용을  입력합니다. F8키와 동일..."), &TSlstFm::sF8BtnClick);
    SlCalc = MakeToolButton(QStringLiteral("SlCalc"), QString(), QStringLiteral("금액정렬|내역서 금액을 재계산합니다."),
                            &TSlstFm::SlCalcClick);
    rSCost = MakeToolButton(
        QStringLiteral("rSCost"), QStringLiteral("증감"),
        QStringLiteral("금액조정|전제 또는 지정된 자료의 금액을  임의의 비율값을 적용하여 일괄조정합니다."),
        &TSlstFm::rSCostClick);
    SmBtn0 = MakeToolButton(
        QStringLiteral("SmBtn0"), QStringLiteral("합계"),
        QStringLiteral("집계메뉴|집계메뉴 소계, 계, 합계메뉴를 호출하는 버튼이며 단축키 F10과 같습니다."),
        &TSlstFm::SmBtn0Click);
    slExcl = MakeToolButton(QStringLiteral("slExcl"), QString(),
                            QStringLiteral("엑셀전송|현재내역서 내용을 액셀프로그램으로 자료를 전송합니다."),
                            &TSlstFm::slExclClick);
    CpyPst = MakeToolButton(QStringLiteral("CpyPst"), QString(),
                            QStringLiteral("자료이동|자료이동 모드에서 설정한 자료를 이동합니다."), &TSlstFm::CpyPstClick);
    // Shown only outside normal mode (SetToolbarMode with a mode other than 0), i.e. while a move
    // is under way.
    CpyPst->hide();
    SlCalc->SetGlyph(ShellGlyphImage(ShellGlyph::Recalc));
    slExcl->SetGlyph(ShellGlyphImage(ShellGlyph::Excel));
    CpyPst->SetGlyph(ShellGlyphImage(ShellGlyph::Move));
    // Shown by MoveKey when marking starts and hidden again by EndMoveLook.
    TagLabel = new QLabel(QStringLiteral("자료이동"), ToolPnl);
    TagLabel->setObjectName(QStringLiteral("TagLabel"));
    QFont italic(ScreenFont, 10);
    italic.setItalic(true);
    italic.setBold(true);
    TagLabel->setFont(italic);
    SetTextColour(TagLabel, Qt::red);
    TagLabel->hide();

    auto *row = new QHBoxLayout(ToolPnl);
    row->setContentsMargins(6, 2, 0, 2);
    row->setSpacing(0);
    for (QWidget *control : {static_cast<QWidget *>(AppDt0), static_cast<QWidget *>(DelDt0),
                             static_cast<QWidget *>(sF8Btn), static_cast<QWidget *>(SlCalc),
                             static_cast<QWidget *>(rSCost), static_cast<QWidget *>(SmBtn0),
                             static_cast<QWidget *>(slExcl), static_cast<QWidget *>(CpyPst)})
        row->addWidget(control);
    row->addSpacing(10);
    row->addWidget(TagLabel);
    row->addStretch(1);

    // The navigator and the direction panel are not in the row layout: PlaceRightAnchored keeps
    // them at fixed distances from the right edge.
    DBNav0 = new TDBNavigator(ToolPnl);
    DBNav0->setObjectName(QStringLiteral("DBNav0"));
    DBNav0->setGeometry(0, 4, 80, 22);
    DBNav0->setDataset(&dMf->TSlst);

    // Clicking either the panel or its arrow flips the Enter direction between Down and Right.
    DrPnl = MakeDirectionPanel(ToolPnl, BarColour, 85, ArrowBtn);
    connect(DrPnl, &TdxContainer::Click, this, &TSlstFm::ArrowBtnClick);
    connect(ArrowBtn, &TArrowButton::Click, this, &TSlstFm::ArrowBtnClick);
}

void TSlstFm::MakeGrid()
{
    GrdSlst = new THDBGrid(this);
    GrdSlst->setObjectName(QStringLiteral("GrdSlst"));
    QPalette colours = GrdSlst->palette();
    colours.setColor(QPalette::Base, GridColour);
    GrdSlst->setPalette(colours);
    GrdSlst->setDataset(&dMf->TSlst);
    // Every column gets a centred title; alignment and colour are set afterwards only on the
    // columns that need them.
    const auto column = [](const char *field, const QString &title, int width) {
        DatasetColumn c;
        c.field = QLatin1String(field);
        c.title = title;
        c.width = width;
        c.titleAlignment = Qt::AlignCenter;
        return c;
    };
    DatasetColumn mark = column("rTg", QStringLiteral("◎"), 20);
    mark.alignment = Qt::AlignHCenter;
    DatasetColumn quantity = column("INO", QStringLiteral("수량"), 49);
    quantity.color = Qt::white;
    DatasetColumn material = column("PCST22", QStringLiteral("자재금액"), 85);
    material.alignment = Qt::AlignRight;
    // Thirteen columns: the mark, text fields, quantity, then each unit price followed by its
    // amount, the total and the remark.
    GrdSlst->setColumns({mark, column("NAME", QStringLiteral("명             칭"), 175),
                         column("STAN", QStringLiteral("규        격"), 120), column("UNIT", QStringLiteral("단위"), 30),
                         quantity, column("PCST11", QStringLiteral("자재단가"), 75), material,
                         column("LCST11", QStringLiteral("노무단가"), 75), column("LCST22", QStringLiteral("노무금액"), 85),
                         column("SCST11", QStringLiteral("경비단가"), 75), column("SCST22", QStringLiteral("경비금액"), 85),
                         column("TCST32", QStringLiteral("계"), 85), column("ETC", QStringLiteral("비        고"), 93)});
    GrdSlst->SetRowsHeight(18);
    GrdSlst->SetMultiSelect(true);
    GrdSlst->SetConfirmDelete(true);
    // With grid deletes off, Delete reaches DelDt0Click, which asks before removing anything.
    GrdSlst->SetGridDeletes(false);
    SetControlHint(GrdSlst, QStringLiteral("자료추가F2 /지급설정F3 /비율산F8 /이동F9 /집계F10 /특수문자 F11 /Alt+Z 복사"));
    GrdSlst->OnKeyDown = [this](int &key, Qt::KeyboardModifiers shift) { GrdSlstKeyDown(key, shift); };
    GrdSlst->OnKeyPress = [this](QChar &key) { GrdSlstKeyPress(key); };
    // Finds the grid column shown for the field and lets the editor open only if CellTakesKeys
    // allows that column. When no column matches, allow stays as it came in.
    GrdSlst->OnShowEditor = [this](const QString &field, bool &allow) {
        for (int c = 0; c < GrdSlst->datasetModel().columnCount(); ++c)
            if (GrdSlst->fieldAt(c) == field)
                allow = allow && CellTakesKeys(c);
    };
    connect(GrdSlst, &QAbstractItemView::doubleClicked, this, &TSlstFm::GrdSlstDblClick);
    // The footer boxes follow any column resize so that they stay under their amounts.
    connect(GrdSlst->horizontalHeader(), &QHeaderView::sectionResized, this, &TSlstFm::PlaceFooterBoxes);
}

void TSlstFm::MakePopupMenu()
{
    // The help entry is hidden, so F1 is served by the separate shortcut below; the Insert entry
    // is visible and opens InsertModeClick.
    PopupMenu = new QMenu(this);
    QAction *help = PopupMenu->addAction(QStringLiteral("도움말(Help)"));
    help->setShortcut(QKeySequence(Qt::Key_F1));
    help->setVisible(false);
    QAction *insert = PopupMenu->addAction(QStringLiteral("자료추가삽입"));
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    // The grid takes Insert itself (GrdSlstKeyDown); the entry's key only labels it.
    insert->setShortcutContext(Qt::WidgetShortcut);
    connect(help, &QAction::triggered, this, &TSlstFm::HelpBtnClick);
    connect(insert, &QAction::triggered, this, &TSlstFm::InsertModeClick);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TSlstFm::HelpBtnClick);
    setContextMenuPolicy(Qt::CustomContextMenu);
    GrdSlst->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each handler maps the click point from the widget that reported it; for the grid that is its
    // viewport, because the grid's context-menu points are in viewport coordinates.
    const auto popUp = [this](QWidget *from) {
        return [this, from](const QPoint &at) { PopupMenu->popup(from->mapToGlobal(at)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popUp(this));
    connect(GrdSlst, &QWidget::customContextMenuRequested, this, popUp(GrdSlst->viewport()));
}

void TSlstFm::PlaceRightAnchored()
{
    const int w = width();
    sClose->move(w - CloseOffset, sClose->y());
    HelpBtn->move(w - HelpOffset, HelpBtn->y());
    DrPnl->move(w - DirectionOffset, DrPnl->y());
    DBNav0->move(w - NavigatorOffset, DBNav0->y());
    FootPnl->EndMark->move(w - FooterEndOffset, FootPnl->EndMark->y());
}

// Box x positions are taken relative to the screen: the grid's x, plus its viewport offset, plus
// each column's position in the viewport, so they track horizontal scrolling as well as widths.
void TSlstFm::PlaceFooterBoxes()
{
    // Each box stands under the grid column whose amounts it sums.
    const int origin = GrdSlst->x() + GrdSlst->viewport()->x();
    QList<std::pair<int, int>> places;
    for (int column : {ColMaterial, ColLabour, ColExpense, ColTotal})
        places.append({origin + GrdSlst->columnViewportPosition(column), GrdSlst->columnWidth(column)});
    FootPnl->PlaceBoxes(places);
}

// Activating the layout first gives the grid and bands their new geometry before the
// right-anchored controls and footer boxes are placed from it.
void TSlstFm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (QLayout *rows = layout())
        rows->activate();
    PlaceRightAnchored();
    PlaceFooterBoxes();
}

// Starts with DataChanged set and Enter moving down, opens the list (mode 0), recalculates it,
// which also fills the footer, and places the boxes.
void TSlstFm::FormShow()
{
    DataChanged = true;
    SetEnterDirection(Down);
    OpenOrFinishList(0);
    RecalcList();
    PlaceFooterBoxes();
}

void TSlstFm::SetEnterDirection(int direction)
{
    direction_ = direction;
    ShowDirection(DrPnl, ArrowBtn, direction);
}

void TSlstFm::ArrowBtnClick()
{
    SetEnterDirection(direction_ == Down ? Right : Down);
}

// Mode 0 opens the list. Modes 1 and 2 finish it first and stop if that fails. Mode 1 then marks
// the screen finished, so FormClose does not finish it a second time, and closes the dialog. Mode
// 2 saves through the main window and keeps the screen open.
void TSlstFm::OpenOrFinishList(int mode)
{
    if (mode == 0) {
        RunGuarded([this] { List.Open(); });
        return;
    }
    if (!RunGuarded([this] { List.Finish(); }))
        return;
    if (mode == 1) {
        finished_ = true;
        accept();
    }
    else
        SaveFromList();
}

void TSlstFm::SaveFromList()
{
    if (mainf)
        mainf->SavBtn0Click();
}

// The sums are shown only when the recalculation succeeds; focus returns to the grid either way.
void TSlstFm::RecalcList()
{
    if (RunGuarded([this] { List.RecalcList(); }))
        FootPnl->ShowSums(List.Footer());
    GrdSlst->setFocus();
}

// Mode 0 is the normal toolbar. Any other mode hides the close button and direction panel,
// disables the other buttons and the navigator, and shows only the move button.
void TSlstFm::SetToolbarMode(int mode)
{
    const bool normal = mode == 0;
    sClose->setVisible(normal);
    for (TRxSpeedButton *button : {AppDt0, DelDt0, sF8Btn, SlCalc, rSCost, SmBtn0, slExcl})
        button->setEnabled(normal);
    DBNav0->setEnabled(normal);
    DrPnl->setVisible(normal);
    CpyPst->setVisible(!normal);
}

// Sets the direction to Right so Enter walks along the new row. A pending cell edit is posted
// before the row is added, and the name cell is then selected.
void TSlstFm::AppDt0Click()
{
    SetEnterDirection(Right);
    if (List.isEmpty() && mainf)
        mainf->SetInputMode(QStringLiteral("추가"));
    GrdSlst->postEditor();
    RunGuarded([this] { List.AddRow(); });
    GrdSlst->SetSelectedIndex(ColName);
    GrdSlst->setFocus();
}

// The footer is refreshed only when the user confirms and the deletion succeeds.
void TSlstFm::DelDt0Click()
{
    if (List.isEmpty())
        return;
    if (ConfirmYesNo(QStringLiteral(" 정말로 삭제하시겠습니까??")) && RunGuarded([this] { List.DeleteRow(); }))
        FootPnl->ShowSums(List.Footer());
    GrdSlst->setFocus();
}

// Opens the rate dialog in input kind 1; it does nothing on an empty list or during a move.
void TSlstFm::sF8BtnClick()
{
    GrdSlst->postEditor();
    if (List.isEmpty() || List.moveState() != LineItemList::NoMove)
        return;
    OpenRateDialog(1);
}

// Input kind 1 comes from F8 or the rate button, kind 2 from a double click on an "R" row. The
// list is recalculated only if the dialog left DataChanged set.
void TSlstFm::OpenRateDialog(int inputKind)
{
    OpenScreen(EntryPoints().RateDialog, RateDialogSetup{this, CurrentRatePlace(), inputKind});
    if (DataChanged)
        RecalcList();
    GrdSlst->setFocus();
}

// The hider takes the wait message down when the function returns, after the recalculation.
void TSlstFm::SlCalcClick()
{
    ShowWaitMessage(Navy, QStringLiteral("자료를 재계산 중입니다. 잠시만..."));
    WaitWindowHider hider;
    RecalcList();
}

// With at most one row selected, the selection is cleared so that the adjustment dialog works on
// the whole list.
void TSlstFm::rSCostClick()
{
    if (List.isEmpty())
        return;
    GrdSlst->postEditor();
    // A single selected row is where the cursor stands, not a choice: the whole list.
    if (GrdSlst->SelectedRows().size() <= 1)
        GrdSlst->ClearSelectedRows();
    InputKind = 1;
    OpenScreen(EntryPoints().ItemDialog, BulkAdjustmentDialogSetup(this));
    if (DataChanged)
        RecalcList();
}

// Recalculates only when the sum menu changed the row count, that is, when it inserted a subtotal
// row.
void TSlstFm::SmBtn0Click()
{
    if (List.isEmpty())
        return;
    GrdSlst->postEditor();
    const int rowsBefore = List.rows().recordCount();
    InputKind = 1;
    OpenScreen(EntryPoints().ItemDialog, SumMenuDialogSetup(this));
    if (List.rows().recordCount() != rowsBefore)
        RecalcList();
}

Dataset &TSlstFm::ShownRows()
{
    return List.rows();
}

QList<Bookmark> TSlstFm::SelectedRows() const
{
    return GrdSlst->SelectedRows();
}

// Puts the screen back in its normal look: the move button flat, the tag hidden, the toolbar in
// mode 0 and the quantity cell selected.
void TSlstFm::EndMoveLook()
{
    CpyPst->SetFlat(true);
    TagLabel->hide();
    SetToolbarMode(0);
    GrdSlst->SetRowSelect(false);
    GrdSlst->SetMultiSelect(false);
    GrdSlst->SetSelectedIndex(ColQuantity);
}

void TSlstFm::slExclClick()
{
    GrdSlst->postEditor();
    ExportLineItemList(dMf->TSlst, LsNo->Caption(), LjName->Caption());
    GrdSlst->setFocus();
}

// Two steps on one button. While marking, a successful cut that reaches CutWaiting keeps the move
// toolbar and raises the button. While cut rows wait, a successful paste that returns to NoMove
// ends the move look, refreshes the sums and sets DataChanged.
void TSlstFm::CpyPstClick()
{
    if (List.moveState() == LineItemList::Marking) {
        if (RunGuarded([this] { List.Cut(); }) && List.moveState() == LineItemList::CutWaiting) {
            SetToolbarMode(1);
            CpyPst->SetFlat(false);
        }
    } else if (List.moveState() == LineItemList::CutWaiting) {
        if (RunGuarded([this] { List.Paste(); }) && List.moveState() == LineItemList::NoMove) {
            EndMoveLook();
            FootPnl->ShowSums(List.Footer());
            DataChanged = true;
        }
    }
    GrdSlst->setFocus();
}

// F9 cycles through the move. From NoMove it starts marking with whole-row selection if List
// allows it. While marking it ends the move without moving anything. While cut rows wait it only
// beeps.
void TSlstFm::MoveKey()
{
    switch (List.moveState()) {
    case LineItemList::NoMove:
        if (!List.StartMove())
            return;
        if (mainf)
            mainf->SetInputMode(QStringLiteral("추가"));
        CpyPst->SetFlat(true);
        TagLabel->show();
        SetToolbarMode(1);
        GrdSlst->postEditor();
        GrdSlst->SetMultiSelect(false);
        GrdSlst->SetRowSelect(true);
        break;
    case LineItemList::Marking:
        RunGuarded([this] { List.EndMoveWithoutMoving(); });
        EndMoveLook();
        break;
    case LineItemList::CutWaiting:
        // The cut rows wait in the move file only: the move ends with the paste.
        MessageBeep();
        break;
    }
}

void TSlstFm::sCloseClick()
{
    if (ConfirmYesNo(QStringLiteral(" 현재의 작업을 끝마치겠습니까 ?")))
        OpenOrFinishList(1);
}

void TSlstFm::HelpBtnClick()
{
    ShowNoticePage(QStringLiteral("vekfree02.htm"));
}

void TSlstFm::InsertModeClick()
{
    if (mainf)
        mainf->MsgbarClick();
}

// Empty lists and no-drill tags take no keys. Text columns and quantity always take them, and unit
// prices do except on "D" rows. Amounts, totals and the mark column never do: for example, PCST11
// on a "D" row is refused.
bool TSlstFm::CellTakesKeys(int column) const
{
    if (List.isEmpty())
        return false;
    const QString tag = List.rows().asString("TAG");
    if (IsNoDrillTag(tag))
        return false;
    if (IsTextColumn(column) || column == ColQuantity)
        return true;
    return tag != QLatin1String("D") && IsPriceColumn(column);
}

void TSlstFm::MoveDown()
{
    DatasetModel &model = GrdSlst->datasetModel();
    model.setCurrentRow(model.currentRow() + 1);
}

// Right moves one column on; Down moves to the next row in the same column.
void TSlstFm::EnterAfterText(int column)
{
    GrdSlst->postEditor();
    if (direction_ == Right)
        GrdSlst->SetSelectedIndex(column + 1);
    else
        MoveDown();
}

// An amount or price change posts the cell, recalculates the list and marks the data changed
// before the cursor moves.
void TSlstFm::EnterAfterAmount(int column, bool down)
{
    GrdSlst->postEditor();
    RecalcList();
    DataChanged = true;
    if (down)
        MoveDown();
    else
        GrdSlst->SetSelectedIndex(NextNumberColumn(column));
}

// Swallows every key on an empty list or a no-drill row. Keys in a closed cell are swallowed too,
// and Enter there moves right, except on "D" rows. Keys other than Enter in an open cell pass to
// the editor.
void TSlstFm::GrdSlstKeyPress(QChar &key)
{
    const int column = GrdSlst->SelectedIndex();
    const bool enter = key == QLatin1Char('\r');
    if (List.isEmpty() || IsNoDrillTag(List.rows().asString("TAG"))) {
        key = QChar();
        return;
    }
    const bool unitPrice = List.rows().asString("TAG") == QLatin1String("D");
    if (!CellTakesKeys(column)) {
        // The read-only columns pass Enter on to the right; a unit-price item's prices
        // take nothing.
        key = QChar();
        if (enter && !unitPrice)
            GrdSlst->SetSelectedIndex(column + 1);
        return;
    }
    if (!enter)
        return;
    key = QChar();
    if (IsTextColumn(column))
        EnterAfterText(column);
    else
        EnterAfterAmount(column, unitPrice || direction_ == Down);
}

void TSlstFm::ToggleSupplied()
{
    GrdSlst->postEditor();
    if (RunGuarded([this] { List.ToggleSupplied(); }))
        FootPnl->ShowSums(List.Footer());
}

void TSlstFm::CopyRow()
{
    GrdSlst->postEditor();
    RunGuarded([this] { List.CopyRow(); });
    GrdSlst->setFocus();
}

// Adds a special character only to a text cell that currently takes keys.
void TSlstFm::InsertSpecialChar()
{
    const int column = GrdSlst->SelectedIndex();
    if (!IsTextColumn(column) || !CellTakesKeys(column))
        return;
    AppendSpecialChar(GrdSlst, List, column);
}

// take sets key to 0 so the grid does not also handle the key, then runs the action. Keys not
// caught by the first switch are tried again as Alt combinations.
void TSlstFm::GrdSlstKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool moving = List.moveState() != LineItemList::NoMove;
    const bool editing = GrdSlst->cellDelegate().editor() != nullptr;
    const bool empty = List.isEmpty();
    const auto take = [&key](const std::function<void()> &action) {
        key = 0;
        action();
    };
    // F3, F11 and Alt+Z work on the current row: a beep on an empty list or in move mode.
    const auto onRow = [&take, this, empty, moving](void (TSlstFm::*action)()) {
        take([this, empty, moving, action] {
            if (empty || moving)
                MessageBeep();
            else
                (this->*action)();
        });
    };
    switch (key) {
    case Qt::Key_Escape:
        // While an editor is open, Esc is left to the editor; during a move it is swallowed
        // without closing.
        if (!editing)
            take([this, moving] {
                if (!moving)
                    sCloseClick();
            });
        return;
    case Qt::Key_Down:
        // The grid appends no row: Down on the last row goes nowhere.
        if (!empty && List.rows().recNo() == List.rows().recordCount() - 1)
            key = 0;
        return;
    case Qt::Key_Insert:
        take([this] { InsertModeClick(); });
        return;
    case Qt::Key_Delete:
        // Also Ctrl+Delete: the grid deletes no row by itself.
        if (!editing)
            take([this] { DelDt0Click(); });
        return;
    case Qt::Key_F2:
        take([this, moving] {
            if (!moving)
                AppDt0Click();
        });
        return;
    case Qt::Key_F3:
        onRow(&TSlstFm::ToggleSupplied);
        return;
    case Qt::Key_F8:
        take([this] { sF8BtnClick(); });
        return;
    case Qt::Key_F9:
        take([this] { MoveKey(); });
        return;
    case Qt::Key_F10:
        take([this] { SmBtn0Click(); });
        return;
    case Qt::Key_F11:
        onRow(&TSlstFm::InsertSpecialChar);
        return;
    default:
        break;
    }
    if (!(shift & Qt::AltModifier))
        return;
    switch (key) {
    case Qt::Key_R:
        take([this] {
            GrdSlst->postEditor();
            RunGuarded([this] { List.RenumberOrder(); });
            GrdSlst->setFocus();
        });
        return;
    case Qt::Key_S:
        // Alt+S saves through mode 2; it beeps instead while cut rows are waiting.
        take([this] {
            // A saved document would lack the rows that wait in the move file.
            if (List.moveState() == LineItemList::CutWaiting)
                MessageBeep();
            else
                OpenOrFinishList(2);
        });
        return;
    case Qt::Key_Z:
        onRow(&TSlstFm::CopyRow);
        return;
    default:
        return;
    }
}

// In Marking a double click toggles the row's mark, and in CutWaiting it does nothing. Otherwise
// an "R" row opens the rate dialog (kind 2), a "D" row opens the breakdown screen, and other rows
// do nothing.
void TSlstFm::GrdSlstDblClick()
{
    GrdSlst->postEditor();
    if (List.isEmpty())
        return;
    switch (List.moveState()) {
    case LineItemList::Marking:
        RunGuarded([this] { List.ToggleMark(); });
        return;
    case LineItemList::CutWaiting:
        return;
    case LineItemList::NoMove:
        break;
    }
    const QString tag = List.rows().asString("TAG");
    if (tag == QLatin1String("R")) {
        OpenRateDialog(2);
        return;
    }
    if (tag != QLatin1String("D"))
        return;
    {
        // Keeps the close button flat only while the breakdown screen is open; the scope ends
        // before the rows are refreshed.
        FlatWhileOpen flat(sClose);
        OpenScreen(EntryPoints().BreakdownScreen, PlacedScreenSetup{this, BreakdownScreenPlacement(geometry())});
    }
    // The breakdown's close wrote new prices into the unit-price items.
    RunGuarded([this] { List.rows().refresh(); });
    if (DataChanged)
        RecalcList();
}

// Esc closes only outside a move; during a move it is handled by GrdSlstKeyDown.
bool TSlstFm::EscCloses() const
{
    // Esc asks as the close button does.
    return List.moveState() == LineItemList::NoMove;
}

void TSlstFm::FormClose()
{
    GrdSlst->postEditor();
    // A close by other ways than the close button: rows of a move go back to the list,
    // and the list is finished as the close button finishes it.
    RunGuarded([this] {
        // Rescue comes first, so that rows of a move are back in the list before the list is
        // finished.
        List.RescueMove();
        if (!finished_)
            List.Finish();
    });
    // Saves the current Enter direction as an integer under 작업환경/ArrowTag in the ini file.
    WriteIniInteger(IniFileName, QStringLiteral("작업환경"), QStringLiteral("ArrowTag"), direction_);
    // Closing the list yields the final sums, which the footer shows.
    RunGuarded([this] { FootPnl->ShowSums(List.CloseList()); });
    if (SlstFm == this)
        SlstFm = nullptr;
    if (SlstFmHook == this)
        SlstFmHook = nullptr;
}

// Registers the screen so that other screens can open it through EntryPoints with a
// ListScreenSetup.
void InstallLineItemScreen()
{
    EntryPoints().LineItemScreen = [](const ListScreenSetup &setup) {
        ShowLineItemScreen(setup.owner, setup.geometry, setup.LsNo, setup.LjName);
    };
}

// The screen lives on the stack, and exec blocks until it closes. The title captions and the main
// window's input mode are set before it is shown.
void ShowLineItemScreen(QWidget *owner, const QRect &place, const QString &lsNo, const QString &ljName)
{
    TSlstFm screen(owner);
    screen.setGeometry(place);
    screen.LsNo->SetCaption(lsNo);
    screen.LjName->SetCaption(ljName);
    if (mainf)
        mainf->SetInputMode(QStringLiteral("추가"));
    screen.exec();
}

} // namespace vek
