/*
 * Shows the construction cost statement as a text grid under a toolbar, and hands the grid's cells
 * to statement_, which loads, resets, recalculates and builds the statement through Cells,
 * SetCells, Row and SetRow. Each toolbar command first posts the open cell editor, so the
 * statement reads what was just typed. Typing is filtered per column: amounts take only digits,
 * summary rows take no amount, and text columns stop at their field's CP949 byte capacity. Closing
 * only goes ahead once the shown sheet recomputes and builds.
 */
#include "unitprice/CostSheetPage.h"

#include "components/Container.h"
#include "components/ControlHint.h"
#include "components/ImeGridStringGrid.h"
#include "components/ShellGlyphs.h"
#include "components/SpeedButton.h"
#include "core/Cp949Text.h"
#include "core/EstimateColumns.h"
#include "core/ScreenEntryPoints.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace vek {
namespace {

const QColor BarColour(0xEC, 0xE9, 0xD8);
const QColor FixedColour(0xD9, 0xD7, 0xCC);
const QColor Navy(0, 0, 0x80);
const QString ScreenFont = QStringLiteral("굴림");

constexpr int ToolHeight = 30;
// sClose2 is placed by hand this many pixels left of the toolbar's right edge on every resize.
constexpr int CloseOffset = 53;
constexpr int GridWidth = 665;
constexpr int RowHeight = 20;
// The grid's column widths: the formula column is a hairline until formulas are shown.
constexpr std::array<int, CostSheet::ColCount> ColumnWidths = {30, 150, 120, 210, 223, 1};
// Widths for the three columns starting at BasisCol, applied by SetTextColumnWidths: RemarksShown
// repeats the load-time widths, while FormulasShown narrows the basis column, shrinks the next one
// to a hairline and opens the formula column.
constexpr std::array<int, 3> RemarksShown = {210, 223, 1};
constexpr std::array<int, 3> FormulasShown = {190, 1, 240};

// What a text column's field holds, in CP949 bytes: the basis and the remark are kept
// without the blank they show behind.
int ColumnCapacity(int col)
{
    // Columns other than the name, basis and remark are all held to NOADD's capacity.
    switch (col) {
    case CostSheet::NameCol: return TextCapacity(QStringLiteral("NAME"));
    case CostSheet::BasisCol: return TextCapacity(QStringLiteral("STAN"));
    case CostSheet::RemarkCol: return TextCapacity(QStringLiteral("ETC"));
    default: return TextCapacity(QStringLiteral("NOADD"));
    }
}

// With no totals hook connected, the statement gets empty sums.
RollupSums MainWindowTotals()
{
    const MainWindowLink &link = MainWindowLinks();
    return link.Totals ? link.Totals() : RollupSums();
}

} // namespace

std::function<void(const CostSheetCells &cells)> &CostSheetExport()
{
    // Empty until an exporter assigns it; slExl2Click checks it before calling.
    static std::function<void(const CostSheetCells &)> exporter;
    return exporter;
}

// A null totals callback falls back to the main window's totals. The toolbar and grid are built
// only in the body, after statement_ exists.
TCostSheetPage::TCostSheetPage(QWidget *parent, TCostStatement::MainTotals totals)
    : QWidget(parent), statement_(*this, totals ? std::move(totals) : TCostStatement::MainTotals(MainWindowTotals))
{
    setObjectName(QStringLiteral("Shet2"));
    setFont(QFont(ScreenFont, 9));
    MakeToolBar();
    MakeGrid();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolPnl);
    layout->addWidget(dGrid, 1);
}

void TCostSheetPage::MakeToolBar()
{
    ToolPnl = new TdxContainer(this);
    ToolPnl->setObjectName(QStringLiteral("ToolPnl2"));
    ToolPnl->SetColor(BarColour);
    ToolPnl->SetBoundLines(TdxContainer::blBottom);
    ToolPnl->setFixedHeight(ToolHeight);
    const auto button = [this](const QString &name, const QString &caption, const QImage &glyph, const QString &hint,
                               void (TCostSheetPage::*click)()) {
        auto *made = new TRxSpeedButton(ToolPnl);
        made->setObjectName(name);
        made->SetCaption(caption);
        made->SetGlyph(glyph);
        made->SetFlat(true);
        made->SetTransparent(true);
        QPalette colours = made->palette();
        colours.setColor(QPalette::ButtonText, Navy);
        colours.setColor(QPalette::WindowText, Navy);
        made->setPalette(colours);
        // A glyph-only button is 30 wide; "초기화", three Hangul syllables of two CP949 bytes each,
        // gives 24 + 5 * 6 = 54.
        made->setFixedSize(caption.isEmpty() ? 30 : 24 + 5 * Cp949Width(caption), 26);
        SetControlHint(made, hint);
        connect(made, &TRxSpeedButton::Click, this, click);
        return made;
    };
    slExl2 = button(QStringLiteral("slExl2"), QString(), ShellGlyphImage(ShellGlyph::Excel),
                    QStringLiteral("엑셀전송|현재내역서 내용을 액셀프로그램으로 자료를 전송합니다."),
                    &TCostSheetPage::slExl2Click);
    WgaPak = button(QStringLiteral("WgaPak"), QStringLiteral("초기화"), QImage(),
                    QStringLiteral("초기화|원가계산서를 처음 양식과 현재 금액으로 다시 작성합니다."),
                    &TCostSheetPage::WgaPakClick);
    wlCalc = button(QStringLiteral("wlCalc"), QString(), ShellGlyphImage(ShellGlyph::Recalc),
                    QStringLiteral("재계산|원가계산서 금액을 재계산합니다."), &TCostSheetPage::wlCalcClick);
    WgCal = button(QStringLiteral("WgCal"), QStringLiteral("수식입력"), QImage(),
                   QStringLiteral("수식입력|원가계산서의 구성비에 해당하는 수식을 입력할 수 있습니다."),
                   &TCostSheetPage::WgCalClick);
    sClose2 = button(QStringLiteral("sClose2"), QString(), ShellGlyphImage(ShellGlyph::Quit),
                     QStringLiteral("닫기|원가계산서를 저장하고 화면을 닫습니다."), &TCostSheetPage::sClose2Click);

    // sClose2 stays out of this row; resizeEvent positions it.
    auto *row = new QHBoxLayout(ToolPnl);
    row->setContentsMargins(6, 2, 0, 2);
    row->setSpacing(0);
    for (QWidget *control : {slExl2, WgaPak, wlCalc, WgCal})
        row->addWidget(control);
    row->addStretch(1);
}

void TCostSheetPage::MakeGrid()
{
    // Row 0 is the fixed header, so the data rows run from 1 to Rows.
    dGrid = new THStringGrid(CostSheet::ColCount, CostSheet::Rows + 1, this);
    dGrid->setObjectName(QStringLiteral("dGrid"));
    dGrid->SetFixed(1, 1);
    dGrid->SetFixedColor(FixedColour);
    dGrid->SetDefaultRowHeight(RowHeight);
    dGrid->setMinimumWidth(GridWidth);
    dGrid->SetDefaultDrawing(false);
    SetControlHint(dGrid, QStringLiteral("원가계산서 내용입력 그리드."));
    for (int row = 0; row <= CostSheet::Rows; ++row) {
        for (int col = 0; col < CostSheet::ColCount; ++col)
            dGrid->SetCells(col, row, QString());
        // A summary row's name and amount take no typing: no editor opens there.
        if (IsCostSheetSummaryRow(row)) {
            for (int col : {CostSheet::NameCol, CostSheet::AmountCol}) {
                QTableWidgetItem *cell = dGrid->item(row, col);
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            }
        }
    }
    // The cursor starts on the first data row, off the fixed column and row.
    dGrid->setCurrentCell(1, CostSheet::NameCol);
    // Default drawing is off, so every cell is painted by dGridDrawCell.
    dGrid->OnDrawCell = [this](QPainter &canvas, int col, int row, const QRect &rect, bool selected, bool fixed) {
        dGridDrawCell(canvas, col, row, rect, selected, fixed);
    };
    dGrid->OnKeyPress = [this](QChar &key) { dGridKeyPress(key); };
}

void TCostSheetPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    sClose2->move(width() - CloseOffset, 2);
}

QString TCostSheetPage::Cells(int col, int row) const
{
    return dGrid->Cells(col, row);
}

void TCostSheetPage::SetCells(int col, int row, const QString &text)
{
    dGrid->SetCells(col, row, text);
}

int TCostSheetPage::Row() const
{
    // A cursor on the header row, or no cursor at all (-1), counts as row 1.
    return std::max(dGrid->currentRow(), 1);
}

void TCostSheetPage::SetRow(int row)
{
    // The current column is kept, but never the fixed column 0.
    dGrid->setCurrentCell(row, std::max(dGrid->currentColumn(), 1));
}

void TCostSheetPage::SetTextColumnWidths(const std::array<int, 3> &widths)
{
    for (int i = 0; i < 3; ++i)
        dGrid->setColumnWidth(CostSheet::BasisCol + i, widths[size_t(i)]);
}

void TCostSheetPage::LoadCostSheet()
{
    // Reloading restores the load-time widths, so the formula column goes back to a hairline.
    for (int col = 0; col < CostSheet::ColCount; ++col)
        dGrid->setColumnWidth(col, ColumnWidths[size_t(col)]);
    statement_.LoadCostSheet();
}

void TCostSheetPage::WgaPakClick()
{
    // Posting first puts the editor's pending text into its cell before the statement reads the
    // grid.
    dGrid->PostEditor();
    statement_.ResetCostSheet();
}

void TCostSheetPage::wlCalcClick()
{
    dGrid->PostEditor();
    statement_.TakeMainTotals();
}

void TCostSheetPage::WgCalClick()
{
    dGrid->PostEditor();
    // The button's flat look doubles as the toggle state: flat means formulas are hidden. Hiding
    // them recalculates from the current row.
    if (WgCal->Flat()) {
        WgCal->SetFlat(false);
        WgCal->SetCaption(QStringLiteral("수식감춤"));
        SetTextColumnWidths(FormulasShown);
    } else {
        WgCal->SetFlat(true);
        WgCal->SetCaption(QStringLiteral("수식입력"));
        SetTextColumnWidths(RemarksShown);
        statement_.RecalcCostSheet(Row());
    }
}

bool TCostSheetPage::ComputeShown()
{
    dGrid->PostEditor();
    return statement_.RecalcCostSheet(Row());
}

void TCostSheetPage::sClose2Click()
{
    // The page stays open if recalculation or building fails, or if nothing is connected to
    // OnClose.
    if (ComputeShown() && statement_.BuildCostSheet(1) && OnClose)
        OnClose();
}

void TCostSheetPage::slExl2Click()
{
    if (ComputeShown() && CostSheetExport())
        CostSheetExport()(*this);
}

void TCostSheetPage::dGridDrawCell(QPainter &canvas, int col, int row, const QRect &rect, bool selected,
                                   bool fixed) const
{
    const QPalette &colours = dGrid->palette();
    const bool highlighted = selected && !fixed;
    // Fixed cells take the fixed colour; only selected non-fixed cells are highlighted.
    canvas.fillRect(rect, fixed ? dGrid->FixedColor() : highlighted ? colours.highlight().color() : colours.base().color());
    canvas.setPen(highlighted ? colours.highlightedText().color() : colours.text().color());
    // Columns up to the name are centred, the amount is right-aligned, and the rest are
    // left-aligned.
    const Qt::Alignment alignment = col <= CostSheet::NameCol    ? Qt::AlignHCenter
                                    : col == CostSheet::AmountCol ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
    canvas.drawText(rect.adjusted(2, 5, -2, 0), alignment | Qt::AlignTop | Qt::TextSingleLine, dGrid->Cells(col, row));
}

bool TCostSheetPage::FitsColumn(int col, QChar key) const
{
    const auto *editor = qobject_cast<const QLineEdit *>(dGrid->cellDelegate().editor());
    // Control characters such as backspace always pass, as does any key with no line editor open.
    if (!editor || key < QLatin1Char(' '))
        return true;
    QString text = editor->text();
    // A selection is replaced by the key, so it is removed before measuring.
    if (editor->hasSelectedText())
        text.remove(editor->selectionStart(), editor->selectedText().size());
    text += key;
    const bool trimmed = col == CostSheet::BasisCol || col == CostSheet::RemarkCol;
    // The basis and the remark are measured without their leading blanks, as they are stored.
    return Cp949Width(trimmed ? TrimLeftText(text) : text) <= ColumnCapacity(col);
}

void TCostSheetPage::dGridKeyPress(QChar &key)
{
    const int col = dGrid->currentColumn();
    const int row = dGrid->currentRow();
    // Enter is swallowed. Only the amount and formula columns recalculate; a failed recalculation
    // or the last row leaves the cursor in place.
    if (key == QLatin1Char('\r')) {
        key = QChar();
        dGrid->PostEditor();
        const bool computed = (col != CostSheet::AmountCol && col != CostSheet::FormulaCol)
                              || statement_.RecalcCostSheet(row);
        // An error leaves its row current.
        if (computed && row < CostSheet::Rows)
            SetRow(row + 1);
        return;
    }
    // Summary rows refuse every key here, even digits.
    if (col == CostSheet::AmountCol) {
        // Whole amounts typed without separators.
        const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
        if (IsCostSheetSummaryRow(row) || !(digit || key == QLatin1Char('\b')))
            key = QChar();
        return;
    }
    // An over-long text is refused with a beep, and the key is dropped.
    if (!FitsColumn(col, key)) {
        QApplication::beep();
        key = QChar();
    }
}

} // namespace vek
