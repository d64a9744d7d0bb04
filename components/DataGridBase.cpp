/*
 * Shows a dataset in a table whose current cell and the dataset's current row follow each other: a
 * move in the grid goes to the model through currentChanged, and a dataset move comes back through
 * followDataset, with following_ keeping the two from calling each other again. Keys and
 * input-method events go first to the cell delegate; keys its hooks leave come back to
 * gridKeyDown. Rows can be selected by bookmark, kept in selected_ in the order they were
 * selected, with anchor_ and selecting_ tracking a Shift range. Row height, column widths and
 * group visibility are laid again on font changes, model resets and group changes.
 */
#include "components/DataGridBase.h"

#include "components/DrawingRoutines.h"
#include "core/DatabaseError.h"
#include "core/MessageBoxes.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QWheelEvent>

namespace vek {

// The indicator column: the vertical header, drawn by the grid.
class IndicatorHeader : public QHeaderView {
public:
    // The header is given the grid as its Qt parent and keeps a reference to it for painting and
    // for moving the current row.
    explicit IndicatorHeader(DataGridBase &grid) : QHeaderView(Qt::Vertical, &grid), grid_(grid)
    {
        // Fixed sections take the default size that applyRowsHeight sets. Clicks don't select
        // sections; a press is handled by mousePressEvent below instead.
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
    }
    QSize sizeHint() const override { return {DataGridBase::IndicatorWidth, QHeaderView::sizeHint().height()}; }

protected:
    // The base press handling is replaced entirely. The move goes to the model, and the grid's
    // current cell follows through currentRowChanged and followDataset.
    void mousePressEvent(QMouseEvent *event) override
    {
        // A click on the indicator moves to its row.
        const int row = logicalIndexAt(event->position().toPoint());
        // logicalIndexAt gives -1 below the last row, so a click there does nothing.
        if (row >= 0)
            grid_.datasetModel().setCurrentRow(row);
    }

    // Draws the button-coloured cell with dark lines on its bottom and right edges, then lets the
    // grid draw its mark. save and restore keep the pen and brush that paintIndicator sets from
    // reaching later sections.
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().color(QPalette::Dark));
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        grid_.paintIndicator(*painter, rect, section);
        painter->restore();
    }

private:
    DataGridBase &grid_;
};

DataGridBase::DataGridBase(QWidget *parent) : QTableView(parent), delegate_(*this, *this)
{
    // The vertical header has to be replaced before applyRowsHeight sizes its sections.
    setVerticalHeader(new IndicatorHeader(*this));
    setItemDelegate(&delegate_);
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A typed key, an edit key or a click on the current cell asks for an editor. Every request
    // passes through the edit override and mayEditCell.
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked);
    setTabKeyNavigation(false);
    // Input-method events reach the grid even while no editor is open, so composition can start in
    // a closed cell.
    setAttribute(Qt::WA_InputMethodEnabled);
    horizontalHeader()->setHighlightSections(false);
    // With a minimum of 1, a small height given to SetRowsHeight is not raised to the header's own
    // minimum.
    verticalHeader()->setMinimumSectionSize(1);
    applyRowsHeight(RowsHeight());
    // A dataset move places the cursor, a reset lays out the widths, and a group change shows and
    // hides columns.
    connect(&model_, &DatasetModel::currentRowChanged, this, &DataGridBase::followDataset);
    connect(&model_, &QAbstractItemModel::modelReset, this, &DataGridBase::applyColumnWidths);
    connect(&model_, &DatasetModel::columnGroupsChanged, this, &DataGridBase::applyColumnGroups);
}

void DataGridBase::setTitleHeader(QHeaderView *header)
{
    setHorizontalHeader(header);
    // The new header lays out its sections at a reset; the widths and groups come after.
    disconnect(&model_, &QAbstractItemModel::modelReset, this, &DataGridBase::applyColumnWidths);
    connect(&model_, &QAbstractItemModel::modelReset, this, &DataGridBase::applyColumnWidths);
    applyRowsHeight(RowsHeight());
}

void DataGridBase::setDataset(Dataset *dataset)
{
    model_.setDataset(dataset);
}

void DataGridBase::setColumns(const QList<DatasetColumn> &columns)
{
    model_.setColumns(columns);
}

void DataGridBase::SetSelectedIndex(int column)
{
    // With no current row (-1), row 0 is used. On an empty model nothing is set.
    const int row = std::max(model_.currentRow(), 0);
    if (column >= 0 && column < model_.columnCount() && row < model_.rowCount())
        setCurrentIndex(model_.index(row, column));
}

QString DataGridBase::fieldAt(int column) const
{
    return column >= 0 && column < model_.columnCount() ? model_.column(column).field : QString();
}

int DataGridBase::RowsHeight() const
{
    // Once a height has been set, the header's section size is the height, so later font changes
    // keep it.
    if (rowsHeightSet_)
        return verticalHeader()->defaultSectionSize();
    // For example, a font 13 pixels high gives 13 + 3 + 1 = 17.
    return fontMetrics().height() + 3 + RowLineWidth;
}

void DataGridBase::SetRowsHeight(int height)
{
    rowsHeightSet_ = true;
    applyRowsHeight(height);
}

void DataGridBase::applyRowsHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    // With rows of 17 the title row is 19, or 38 while any group is expanded.
    horizontalHeader()->setFixedHeight((height + 2) * (model_.anyGroupExpanded() ? 2 : 1));
    updateGeometries(); // the rows start below the title row as it is now
}

void DataGridBase::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyRowsHeight(RowsHeight());
}

void DataGridBase::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // With tab navigation off, Tab in an editor closes it with NoHint, so the view opens no editor
    // in the next cell. Focus then moves to the next or previous control.
    const bool leaves = !tabKeyNavigation()
                        && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem);
    QTableView::closeEditor(editor, leaves ? QAbstractItemDelegate::NoHint : hint);
    if (leaves)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void DataGridBase::applyColumnWidths()
{
    // The widths come from the model's column descriptions after every reset; the groups are
    // applied after them.
    for (int column = 0; column < model_.columnCount(); ++column)
        setColumnWidth(column, model_.column(column).width);
    applyColumnGroups();
}

void DataGridBase::applyColumnGroups()
{
    for (int column = 0; column < model_.columnCount(); ++column)
        setColumnHidden(column, !model_.columnShown(column));
    applyRowsHeight(RowsHeight());
    // If the current column has just been hidden, the cursor goes to its group's head, or to the
    // column after the head when the head is expanded. For example, a hidden column 6 in a group
    // headed by 4 moves to 5 if 4 is expanded, else to 4.
    if (currentIndex().isValid() && isColumnHidden(currentIndex().column())) {
        const int head = model_.groupHeadOf(currentIndex().column());
        SetSelectedIndex(model_.column(head).expanded ? head + 1 : head);
    }
}

bool DataGridBase::mayEditCell(const QModelIndex &index) const
{
    // The fixed rules are checked first, so OnShowEditor is asked only about cells that could be
    // edited. Without a handler, allow stays true.
    if (!index.isValid() || readOnly_ || editTriggers() == NoEditTriggers
        || !(model_.flags(index) & Qt::ItemIsEditable))
        return false;
    bool allow = true;
    if (OnShowEditor)
        OnShowEditor(fieldAt(index.column()), allow);
    return allow;
}

bool DataGridBase::cellTakesCharacter(const QModelIndex &index, QChar character) const
{
    return model_.takesCharacter(index, character);
}

QWidget *DataGridBase::createCellEditor(QWidget *parent, const QModelIndex &)
{
    // A frameless line edit, so the editor fits inside the cell.
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

bool DataGridBase::openCellEditor(const QModelIndex &index)
{
    // AllEditTriggers passes the table view's trigger check whatever triggers are set; mayEditCell
    // still decides through the override.
    return edit(index, AllEditTriggers, nullptr);
}

bool DataGridBase::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only a real trigger is checked; a call with NoEditTriggers goes on to the table view
    // unchecked.
    if (trigger != NoEditTriggers && !mayEditCell(index))
        return false;
    return QTableView::edit(index, trigger, event);
}

void DataGridBase::keyPressEvent(QKeyEvent *event)
{
    // The table view's own key handling is reached only from gridKeyDown, after the delegate's
    // hooks.
    delegate_.gridKey(event);
}

void DataGridBase::inputMethodEvent(QInputMethodEvent *event)
{
    delegate_.gridInputMethod(event);
}

QVariant DataGridBase::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // The delegate answers first; an invalid answer falls back to the table view.
    const QVariant answer = delegate_.gridInputMethodQuery(query);
    return answer.isValid() ? answer : QTableView::inputMethodQuery(query);
}

void DataGridBase::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (RowSelect()) {
        // The grid highlights the current row itself: the rows it leaves and enters are
        // drawn again whole, not only their current cells.
        for (const QModelIndex &index : {previous, current})
            if (index.isValid())
                viewport()->update(QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
    }
    // The input method is given the new cell's position, and the indicator column is repainted for
    // the moved arrow.
    delegate_.updateInputMethod();
    verticalHeader()->viewport()->update();
    if (current.isValid())
        column_ = current.column();
    // The move is not sent to the dataset when it came from followDataset, when there is no cell,
    // or when only the column changed.
    if (following_ || !current.isValid() || current.row() == model_.currentRow())
        return;
    // If the dataset refuses the move, the cursor is put back on the dataset's row. following_ is
    // false here, so followDataset acts.
    if (!model_.setCurrentRow(current.row()))
        followDataset(model_.currentRow());
}

void DataGridBase::followDataset(int row)
{
    verticalHeader()->viewport()->update();
    if (following_)
        return;
    // While following_ is set, the currentChanged calls caused by closing the editor and moving
    // the dataset send nothing back.
    if (delegate_.editor() && currentIndex().isValid() && currentIndex().row() != row) {
        // The dataset moved under an open editor: its text goes to the row it was opened
        // on, and the dataset goes back to where it was moved.
        QScopedValueRollback<bool> following(following_, true);
        postEditor();
        model_.setCurrentRow(row);
    }
    // On an empty dataset or a row of -1, the cursor stays where it is.
    if (row < 0 || row >= model_.rowCount())
        return;
    // After a reset of the rows the grid has no current cell: the cursor stays in its column.
    const int column = currentIndex().isValid()                               ? currentIndex().column()
                       : column_ >= firstDataColumn() && column_ < model_.columnCount() ? column_
                                                                                 : firstDataColumn();
    if (currentIndex().row() == row && currentIndex().column() == column)
        return;
    // following_ keeps the currentChanged from this call from setting the dataset's row again.
    QScopedValueRollback<bool> following(following_, true);
    setCurrentIndex(model_.index(row, column));
}

void DataGridBase::paintIndicator(QPainter &painter, const QRect &cell, int row) const
{
    // Rows other than the current one keep only the background that paintSection drew.
    if (row != model_.currentRow())
        return;
    // The toolkit's current-row arrow: a small black triangle pointing right.
    const QPoint centre = cell.center();
    // The triangle is 4 pixels wide and 8 high, centred on the cell.
    const QPoint arrow[3] = {{centre.x() - 2, centre.y() - 4}, {centre.x() + 2, centre.y()}, {centre.x() - 2, centre.y() + 4}};
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(arrow, 3);
}

} // namespace vek

namespace vek {

void DataGridBase::SetMultiSelect(bool multiSelect)
{
    multiSelect_ = multiSelect;
    // Turning MultiSelect off drops any selection.
    if (!multiSelect)
        ClearSelectedRows();
}

void DataGridBase::SetRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? SelectRows : SelectItems);
    viewport()->update();
}

void DataGridBase::SetAlwaysShowSelection(bool always)
{
    alwaysShowSelection_ = always;
    viewport()->update();
}

bool DataGridBase::RowSelected(int row) const
{
    // Rows are matched by their bookmark's row value, not by position.
    const Dataset *ds = dataset();
    if (!ds || selected_.isEmpty())
        return false;
    const quint64 id = ds->bookmarkOf(row).row;
    return id != 0 && std::any_of(selected_.begin(), selected_.end(), [id](const Bookmark &b) { return b.row == id; });
}

void DataGridBase::SetRowSelected(int row, bool selected)
{
    const Dataset *ds = dataset();
    // The early return keeps each bookmark in selected_ once and skips repaints that change
    // nothing.
    if (!ds || row < 0 || row >= ds->recordCount() || RowSelected(row) == selected)
        return;
    const Bookmark mark = ds->bookmarkOf(row);
    if (selected)
        selected_.append(mark);
    else
        selected_.removeIf([&mark](const Bookmark &b) { return b.row == mark.row; });
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void DataGridBase::ClearSelectedRows()
{
    // selecting_ is reset even on an empty selection, so the next Shift move takes a new anchor.
    selecting_ = false;
    if (selected_.isEmpty())
        return;
    selected_.clear();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void DataGridBase::clearSelectionOnMove()
{
    // Only a MultiSelect grid with ClearSelection clears its selection on these moves.
    if (multiSelect_ && clearSelection_)
        ClearSelectedRows();
}

int DataGridBase::anchorRow() const
{
    const Dataset *ds = dataset();
    // A linear search for the anchor's record; -1 when there is no dataset or the record is not
    // found.
    for (int row = 0; ds && row < ds->recordCount(); ++row)
        if (ds->bookmarkOf(row).row == anchor_.row)
            return row;
    return -1;
}

void DataGridBase::postEditor()
{
    if (QWidget *editor = delegate_.editor()) {
        // The text is written before the editor closes. NoHint moves no cursor.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGridBase::moveRow(int direction, bool extend)
{
    Dataset *ds = dataset();
    if (!ds || !ds->isActive())
        return;
    // The open editor is written before the row changes.
    postEditor();
    const int row = model_.currentRow();
    const int target = row + direction;
    // A move past either end is ignored: Down on the last row never appends.
    if (target < 0 || target >= ds->recordCount())
        return;
    bool addAfter = false;
    if (multiSelect_ && extend) {
        // The first extended move takes the current row as anchor and selects it.
        if (!selecting_) {
            anchor_ = ds->bookmarkOf(row);
            SetRowSelected(row, true);
            selecting_ = true;
            addAfter = true;
        } else {
            // Moving back toward the anchor deselects the row left.
            const int anchor = anchorRow();
            // For example, with the anchor at 5 and the current row at 7: Up deselects 7 and moves
            // to 6, while Down selects 8. On the anchor row, side is 0 and the row moved to is
            // always added.
            const int side = row < anchor ? -1 : row > anchor ? 1 : 0;
            addAfter = side != -direction;
            if (!addAfter)
                SetRowSelected(row, false);
        }
    } else {
        clearSelectionOnMove();
    }
    // The row moved to is selected only if the dataset actually moved.
    if (model_.setCurrentRow(target) && addAfter)
        SetRowSelected(target, true);
}

void DataGridBase::DeleteRecords()
{
    Dataset *ds = dataset();
    if (!gridDeletes_ || readOnly_ || editTriggers() == NoEditTriggers || !ds || !ds->isActive() || ds->isEmpty()
        || ds->state() != DatasetState::Browse)
        return;
    // With fewer than 2 selected rows, only the current record is in question.
    const QString question = SelectedCount() < 2 ? QStringLiteral("Delete record?") : QStringLiteral("Delete all selected records?");
    if (confirmDelete_ && !ConfirmYesNo(question))
        return;
    // The bookmarks are copied first, because ClearSelectedRows empties selected_.
    const QList<Bookmark> rows = selected_;
    ClearSelectedRows();
    ds->disableControls();
    try {
        if (rows.isEmpty()) {
            ds->deleteRecord();
        } else {
            // Bookmarks that can no longer be found are skipped. A DatabaseError stops the rest of
            // the deletes, shows its message, and the controls are enabled again.
            for (const Bookmark &row : rows)
                if (ds->gotoBookmark(row))
                    ds->deleteRecord();
        }
    } catch (const DatabaseError &error) {
        ShowErrorMsg(error.message());
    }
    ds->enableControls();
}

void DataGridBase::gridKeyDown(QKeyEvent *event)
{
    // Dropping KeypadModifier makes keypad arrows and Delete behave like the main keys.
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = shift & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Delete:
        // Only Ctrl+Delete deletes here; plain Delete goes to the table view.
        if (ctrl) {
            DeleteRecords();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ctrl+Up/Down only clear the selection and Alt+Up/Down pass on untouched. Plain and Shift
        // moves go through moveRow, with Shift extending the selection.
        if (ctrl) {
            clearSelectionOnMove();
        } else if (!(shift & Qt::AltModifier)) {
            moveRow(event->key() == Qt::Key_Down ? 1 : -1, shift & Qt::ShiftModifier);
            event->accept();
            return;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
        clearSelectionOnMove();
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl || model_.columnCount() == 1)
            clearSelectionOnMove();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (RowSelect())
            clearSelectionOnMove();
        break;
    case Qt::Key_Insert:
        if (mayEditCell(currentIndex()))
            clearSelectionOnMove();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const int column = currentIndex().column();
        const bool back = event->key() == Qt::Key_Backtab || (shift & Qt::ShiftModifier);
        // Tab clears the selection only when it will leave the grid. For example, with 5 columns,
        // Tab from column 4 or Shift+Tab from the first data column clears it.
        if (!(shift & Qt::AltModifier) && (back ? column <= firstDataColumn() : column >= model_.columnCount() - 1))
            clearSelectionOnMove();
        break;
    }
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DataGridBase::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only left clicks on a cell in a MultiSelect grid are handled here.
    if (!multiSelect_ || event->button() != Qt::LeftButton || !index.isValid()) {
        QTableView::mousePressEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+click moves the dataset and toggles that row without the base handler. The cursor
        // follows through followDataset, and a refused move toggles nothing.
        if (model_.setCurrentRow(index.row()))
            SetRowSelected(index.row(), !RowSelected(index.row()));
        event->accept();
        return;
    }
    // A plain click clears the selection and lets the view move the cursor. With ClearSelection,
    // the row now current becomes the only selected one.
    ClearSelectedRows();
    QTableView::mousePressEvent(event);
    if (clearSelection_)
        SetRowSelected(model_.currentRow(), true);
}

void DataGridBase::wheelEvent(QWheelEvent *event)
{
    event->accept();
    // Deltas add up until a full step: two events of 60 make one step up, and -240 makes two steps
    // down. Positive y scrolls up.
    wheelDelta_ += event->angleDelta().y();
    while (std::abs(wheelDelta_) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool down = wheelDelta_ < 0;
        wheelDelta_ += down ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        bool handled = false;
        // Each step is offered to its hook first; a handled step skips the grid's own move.
        const auto &hook = down ? OnMouseWheelDown : OnMouseWheelUp;
        if (hook)
            hook(event->modifiers(), event->position().toPoint(), handled);
        if (handled)
            continue;
        setFocus(Qt::MouseFocusReason);
        postEditor();
        // One row per step, clamped to the rows there are.
        const int row = model_.currentRow() + (down ? 1 : -1);
        if (row >= 0 && row < model_.rowCount())
            model_.setCurrentRow(row);
    }
}

bool DataGridBase::highlighted(const QModelIndex &index) const
{
    const bool current = RowSelect() ? index.row() == currentIndex().row() : index == currentIndex();
    // The current cell or row is highlighted only while the grid has focus, is editing, or has
    // AlwaysShowSelection. Selected rows are always highlighted.
    return (current && (hasFocus() || state() == EditingState || alwaysShowSelection_)) || RowSelected(index.row());
}

void DataGridBase::cellStyle(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    option.state.setFlag(QStyle::State_Selected, highlighted(index));
}

bool DataGridBase::paintCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Returning false leaves cells with a decoration to the caller.
    if (option.features.testFlag(QStyleOptionViewItem::HasDecoration))
        return false;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    painter.save();
    painter.setBrush(selected ? option.palette.highlight() : option.backgroundBrush);
    painter.setPen(option.palette.color(text));
    QFont font = option.font;
    // A mark cell (one symbol: ☞, ●, ○, ▶) is drawn unsmoothed, as the toolkit's bitmap
    // fonts drew it: smoothed at this size the thin outline of ☞ fades to a grey smudge.
    if (option.text.size() == 1 && option.text.at(0).isSymbol())
        font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    CellHAlign align = CellHAlign::Left;
    // A right alignment wins over a centred one; anything else is drawn at the left.
    if (option.displayAlignment.testFlag(Qt::AlignRight))
        align = CellHAlign::Right;
    else if (option.displayAlignment.testFlag(Qt::AlignHCenter))
        align = CellHAlign::Center;
    PaintCellText(painter, option.rect, 2, align, CellVAlign::Center, false, false, option.text);
    if (option.state.testFlag(QStyle::State_HasFocus))
        DrawFocusRect(painter, option.rect);
    painter.restore();
    return true;
}

} // namespace vek
