/*
 * Gives a data grid a title row of push buttons and column-group titles, and frozen left columns.
 * TRxDBGrid installs a TitleHeader, which paints titles with sort markers and group arrow boxes;
 * it turns presses into OnTitleBtnClick calls or expand and collapse toggles. While FixedCols() is
 * above zero, a second QTableView lies over the left columns. It shares the grid's model,
 * selection model and delegate, and scroll, resize and model-reset signals keep it in step. Cell
 * colours, glyphs and row marks come from the On… callbacks at paint time, and key and
 * current-cell handling keeps the current cell right of the frozen columns.
 */
#include "components/DataGrid.h"

#include "components/DrawingRoutines.h"
#include "components/ResourceBitmaps.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <qdrawutil.h>

namespace vek {

// Names of the resource bitmaps for each glyph. None gives an empty string, which paintCell takes
// as no glyph.
QString FieldGlyphName(FieldGlyph glyph)
{
    switch (glyph) {
    case FieldGlyph::Blob:
        return QStringLiteral("DBG_BLOB");
    case FieldGlyph::Memo:
        return QStringLiteral("DBG_MEMO");
    case FieldGlyph::Picture:
        return QStringLiteral("DBG_PICT");
    case FieldGlyph::Ole:
        return QStringLiteral("DBG_OLE");
    case FieldGlyph::Data:
        return QStringLiteral("DBG_DATA");
    case FieldGlyph::None:
        break;
    }
    return QString();
}

// The title row: push buttons with sort markers while the grid's TitleButtons are on, and
// the titles of column groups: an expanded group's title spans its columns above their
// own titles, and an expandable group's title carries an arrow box that expands (pointing
// right) or collapses (pointing left) it.
class TitleHeader : public QHeaderView {
public:
    // Section clicks are turned off so the base header never acts on a press itself; the press and
    // release handlers below do the button tracking.
    explicit TitleHeader(TRxDBGrid &grid) : QHeaderView(Qt::Horizontal, &grid), grid_(grid)
    {
        setHighlightSections(false);
        setSectionsClickable(false);
    }

    // A title draws pressed only while it is being tracked and the pointer is still over it; -1
    // otherwise.
    int pressed() const { return tracking_ && down_ ? column_ : -1; }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int section) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // A quick second press is a press of the button all the same.
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }

private:
    bool onDivider(const QPoint &at) const;
    // While columns may be resized, a right press or release on a title acts as the left
    // one: it presses the title's button or takes a divider for resizing.
    bool forwardAsLeft(QMouseEvent *event);
    // Draws the title cell of column into cell: background, lines, edge, caption and sort
    // marker, and the arrow box when arrow is set.
    void paintTitleCell(QPainter *painter, const QRect &cell, int column, bool arrow) const;
    // The title cell of the group headed by head: over its columns in the upper half while
    // it is expanded, the head's own section while it is collapsed.
    QRect groupTitleRect(int head) const;
    // The arrow box of a group's title cell: at its right edge (the left for right-to-left
    // text), as wide as a scroll bar.
    QRect arrowBoxIn(const QRect &title) const;
    // The expandable group whose arrow box holds at, or -1.
    int arrowBoxAt(const QPoint &at) const;

    TRxDBGrid &grid_;
    int column_ = -1;
    bool tracking_ = false;
    bool down_ = false;
};

// A point is on a divider when it lies within the grip margin of either edge of its section. For
// example, with margin 4 and a section spanning 100 to 180, x 103 and x 176 are on a divider and x
// 104 is not.
bool TitleHeader::onDivider(const QPoint &at) const
{
    const int section = logicalIndexAt(at);
    if (section < 0)
        return false;
    const int margin = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int left = sectionViewportPosition(section);
    const int right = left + sectionSize(section);
    return at.x() - left < margin || right - at.x() <= margin;
}

bool TitleHeader::forwardAsLeft(QMouseEvent *event)
{
    // Only right presses are forwarded, and only while column 0 resizes interactively; the
    // constructor sets every section to Interactive, so column 0 stands for all of them.
    if (event->button() != Qt::RightButton || count() == 0 || sectionResizeMode(0) != QHeaderView::Interactive)
        return false;
    // Double clicks arrive here through mouseDoubleClickEvent and count as presses.
    const bool press = event->type() != QEvent::MouseButtonRelease;
    QMouseEvent left(event->type(), event->position(), event->scenePosition(), event->globalPosition(), Qt::LeftButton,
                     press ? Qt::LeftButton : Qt::NoButton, event->modifiers());
    if (press)
        mousePressEvent(&left);
    else
        mouseReleaseEvent(&left);
    // Hands back whether the left-button handling accepted the event.
    event->setAccepted(left.isAccepted());
    return true;
}

QRect TitleHeader::groupTitleRect(int head) const
{
    // A collapsed group's title is its head's own section, full height.
    const DatasetColumn &group = grid_.datasetModel().column(head);
    if (!group.expanded)
        return QRect(sectionViewportPosition(head), 0, sectionSize(head), height());
    int left = INT_MAX;
    int right = INT_MIN;
    // An expanded group spans its visible member columns head+1 to head+groupSize, stopping at the
    // last column.
    for (int column = head + 1; column <= head + group.groupSize && column < count(); ++column) {
        if (isSectionHidden(column))
            continue;
        left = std::min(left, sectionViewportPosition(column));
        right = std::max(right, sectionViewportPosition(column) + sectionSize(column));
    }
    // When no member column is visible, left stays above right and the title is empty.
    return left > right ? QRect() : QRect(left, 0, right - left, height() / 2);
}

QRect TitleHeader::arrowBoxIn(const QRect &title) const
{
    const QRect face = title.adjusted(0, 0, -1, -1);
    // The width is capped at the title's face, so the box never grows wider than the title.
    const int width = std::min(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this), face.width());
    return layoutDirection() == Qt::RightToLeft ? QRect(face.left(), face.top(), width, face.height())
                                                 : QRect(face.right() + 1 - width, face.top(), width, face.height());
}

int TitleHeader::arrowBoxAt(const QPoint &at) const
{
    const DatasetModel &columns = grid_.datasetModel();
    // Scans from column 0 and returns the first expandable group head whose box holds the point.
    for (int head = 0; head < count(); ++head)
        if (columns.column(head).headsGroup() && columns.column(head).expandable
            && arrowBoxIn(groupTitleRect(head)).contains(at))
            return head;
    return -1;
}

void TitleHeader::mousePressEvent(QMouseEvent *event)
{
    if (forwardAsLeft(event))
        return;
    const QPoint at = event->position().toPoint();
    // A left press on an arrow box toggles that group and starts no button tracking.
    if (const int head = arrowBoxAt(at); head >= 0 && event->button() == Qt::LeftButton) {
        grid_.datasetModel().setExpanded(head, !grid_.datasetModel().column(head).expanded);
        return;
    }
    const int section = logicalIndexAt(at);
    // A press at a divider is left to the base class so that column resizing still works.
    // OnCheckButton may veto a title button by clearing enabled.
    if (grid_.titleButtons_ && event->button() == Qt::LeftButton && section >= 0 && !onDivider(at)) {
        bool enabled = true;
        if (grid_.OnCheckButton)
            grid_.OnCheckButton(section, grid_.fieldAt(section), enabled);
        if (enabled) {
            column_ = section;
            tracking_ = down_ = true;
            viewport()->update();
            return;
        }
    }
    // Anything else, such as resizing, goes to QHeaderView.
    QHeaderView::mousePressEvent(event);
}

void TitleHeader::mouseMoveEvent(QMouseEvent *event)
{
    if (!tracking_) {
        QHeaderView::mouseMoveEvent(event);
        return;
    }
    // The button shows down only while the pointer is over the same section and inside the header.
    const bool down = logicalIndexAt(event->position().toPoint()) == column_ && rect().contains(event->position().toPoint());
    if (down != down_) {
        down_ = down;
        viewport()->update();
    }
}

void TitleHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (forwardAsLeft(event))
        return;
    if (!tracking_) {
        QHeaderView::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    // It is a click only if the release lands on the column that was pressed.
    const bool click = rect().contains(at) && logicalIndexAt(at) == column_;
    const int column = column_;
    // Tracking is cleared and the header repainted before OnTitleBtnClick runs, so the handler
    // sees no pressed title.
    tracking_ = down_ = false;
    column_ = -1;
    viewport()->update();
    if (click && grid_.OnTitleBtnClick)
        grid_.OnTitleBtnClick(column, grid_.fieldAt(column));
}

void TitleHeader::paintSection(QPainter *painter, const QRect &rect, int section) const
{
    const DatasetModel &columns = grid_.datasetModel();
    // With no buttons, no frozen columns and no groups, the stock header painting is enough.
    if (!grid_.titleButtons_ && grid_.fixedCols_ == 0 && !columns.hasGroups()) {
        QHeaderView::paintSection(painter, rect, section);
        return;
    }
    const int head = columns.groupHeadOf(section);
    // A column outside any group, or a group's head, gets a single cell; only an expandable head
    // gets the arrow box.
    if (head < 0 || head == section) {
        paintTitleCell(painter, rect, section, head == section && columns.column(head).expandable);
        return;
    }
    // A column of an expanded group: the group's title across all its columns above, drawn
    // whole and cut to this column, and the column's own title below.
    painter->save();
    // Clipping to this section's upper half while painting the whole group rectangle makes the
    // spanning title look continuous across sections painted one at a time.
    painter->setClipRect(rect.adjusted(0, 0, 0, -rect.height() / 2));
    paintTitleCell(painter, groupTitleRect(head), head, columns.column(head).expandable);
    painter->restore();
    paintTitleCell(painter, rect.adjusted(0, rect.height() / 2, 0, 0), section, false);
}

void TitleHeader::paintTitleCell(QPainter *painter, const QRect &cell, int column, bool arrow) const
{
    const bool down = pressed() == column;
    QFont font = this->font();
    QColor background = palette().color(QPalette::Button);
    TSortMarker marker = smNone;
    // The callback may change the font, background and sort marker, and sees whether the title is
    // pressed.
    if (grid_.OnGetBtnParams)
        grid_.OnGetBtnParams(grid_.fieldAt(column), font, background, marker, down);
    painter->save();
    painter->fillRect(cell, background);
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    const QRect face = cell.adjusted(0, 0, -1, -1);
    // The shaded edge shows only when the title is pressed, titles act as buttons, or grid lines
    // are shown.
    const bool edged = down || grid_.titleButtons_ || grid_.showGrid();
    if (edged)
        qDrawShadePanel(painter, face, palette(), down, 1);
    // The last frozen column gets a black right line marking the frozen edge.
    if (column == grid_.fixedCols_ - 1) {
        painter->setPen(Qt::black);
        painter->drawLine(cell.topRight(), cell.bottomRight());
    }
    QRect caption = edged ? face.adjusted(1, 1, -1, -1) : face;
    int markerRight = face.right();
    if (arrow) {
        const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
        const QRect box = arrowBoxIn(cell);
        // Collapsed, the arrow points on into the group; expanded, back out of it.
        const bool pointsRight = !grid_.datasetModel().column(column).expanded;
        // In right-to-left layout the arrow's direction is flipped.
        PaintArrowBox(*painter, box, pointsRight != rightToLeft);
        // The caption gives way to the box on whichever side the box sits; the marker moves left
        // only in left-to-right layout.
        if (rightToLeft) {
            caption.setLeft(box.right() + 1);
        } else {
            caption.setRight(box.left() - 1);
            markerRight = box.left() - 1;
        }
    }
    const QImage markerImage =
        marker == smNone ? QImage() : ResourceBitmap(marker == smDown ? QStringLiteral("DBG_SMDOWN") : QStringLiteral("DBG_SMUP"));
    // The marker reserves its width plus 6 pixels; without a marker it reserves nothing.
    const int markerRoom = markerImage.isNull() ? 0 : markerImage.width() + 6;
    // The caption is drawn on its background inside the edge, not over it.
    caption.adjust(0, 0, -markerRoom, 0);
    // A pressed caption shifts 1 pixel down and right, like a sunken button.
    if (down)
        caption.translate(1, 1);
    painter->setFont(font);
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->setBrush(background);
    const QString title = model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const auto alignment = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>();
    // Right alignment wins over centring, and anything else draws left-aligned.
    const CellHAlign along = alignment & Qt::AlignRight     ? CellHAlign::Right
                             : alignment & Qt::AlignHCenter ? CellHAlign::Center
                                                            : CellHAlign::Left;
    PaintCellText(*painter, caption, 2, along, CellVAlign::Center, false, false,
                  FitTextWidth(title, QFontMetrics(font), caption.width() - 4));
    // For example, with markerRight 99, an 8-pixel marker and the title up, x = 99 − 8 − 2 − 1 =
    // 88; the marker is dropped if x would not lie right of the face's left edge.
    const int x = markerRight - markerImage.width() - 2 - (down ? 0 : 1);
    if (!markerImage.isNull() && x > face.left())
        DrawKeyedBitmap(*painter, x, face.top() + (face.height() - markerImage.height()) / 2, markerImage,
                        TransparentColor::given(MarkerKey));
    painter->restore();
}

TRxDBGrid::TRxDBGrid(QWidget *parent) : DataGridBase(parent)
{
    setTitleHeader(new TitleHeader(*this));
    // Every section resizes interactively, which forwardAsLeft checks through column 0.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto topLeft = [this] {
        if (OnTopLeftChanged)
            OnTopLeftChanged();
    };
    // OnTopLeftChanged fires on either scroll bar's change.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, topLeft);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, topLeft);
    // The frozen overlay is rebuilt whenever columns or their groups change.
    connect(&datasetModel(), &QAbstractItemModel::modelReset, this, &TRxDBGrid::updateFrozen);
    connect(&datasetModel(), &DatasetModel::columnGroupsChanged, this, &TRxDBGrid::updateFrozen);
    // Resizing a frozen column in the main header resizes it in the overlay too, and the overlay
    // is then re-laid out.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (frozen_ && column < FixedCols()) {
            frozen_->setColumnWidth(column, width);
            updateGeometries();
        }
    });
}

int TRxDBGrid::frozenWidth() const
{
    int width = 0;
    for (int column = 0; column < FixedCols(); ++column)
        width += columnWidth(column);
    return width;
}

void TRxDBGrid::updateFrozen()
{
    const int frozen = FixedCols();
    // With nothing frozen, the overlay is deleted and horizontal scrolling goes back to per item.
    if (frozen == 0) {
        delete frozen_;
        frozen_ = nullptr;
        setHorizontalScrollMode(ScrollPerItem);
        return;
    }
    // The overlay shares the model, selection model and delegate, so its cells select and paint as
    // the grid's do. It takes no focus, edits nothing and shows no scroll bars, so all interaction
    // stays with the grid.
    if (!frozen_) {
        frozen_ = new QTableView(this);
        frozen_->setModel(&datasetModel());
        frozen_->setSelectionModel(selectionModel());
        frozen_->setItemDelegate(&cellDelegate());
        frozen_->setHorizontalHeader(new TitleHeader(*this));
        frozen_->verticalHeader()->hide();
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(NoEditTriggers);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setStyleSheet(QStringLiteral("QTableView { border-right: 1px solid black; }"));
        // The frozen rows scroll with the grid's.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
        frozen_->show();
        // Per-pixel horizontal scrolling lets scrollTo move back by exactly the pixels hidden
        // under the overlay.
        setHorizontalScrollMode(ScrollPerPixel);
    }
    // Row height and header height are copied so the overlay's rows and titles line up with the
    // grid's.
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    for (int column = 0; column < datasetModel().columnCount(); ++column) {
        // Only frozen columns that the model shows stay visible in the overlay.
        frozen_->setColumnHidden(column, column >= frozen || !datasetModel().columnShown(column));
        if (column < frozen)
            frozen_->setColumnWidth(column, columnWidth(column));
    }
    updateGeometries();
}

void TRxDBGrid::updateGeometries()
{
    DataGridBase::updateGeometries();
    if (!frozen_)
        return;
    // The overlay sits right of the row header inside the frame and covers the header plus the
    // viewport. It is 1 pixel wider than the frozen columns to make room for its border line.
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth() + 1,
                         viewport()->height() + horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TRxDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    DataGridBase::scrollTo(index, hint);
    if (!frozen_ || index.column() < FixedCols())
        return;
    // A cell right of the frozen columns is scrolled out from under them.
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void TRxDBGrid::SetTitleButtons(bool titleButtons)
{
    titleButtons_ = titleButtons;
    horizontalHeader()->viewport()->update();
    if (frozen_)
        frozen_->horizontalHeader()->viewport()->update();
}

void TRxDBGrid::SetShowGlyphs(bool showGlyphs)
{
    showGlyphs_ = showGlyphs;
    viewport()->update();
}

void TRxDBGrid::SetDefaultDrawing(bool defaultDrawing)
{
    defaultDrawing_ = defaultDrawing;
    viewport()->update();
}

int TRxDBGrid::FixedCols() const
{
    // At least one column always stays out of the frozen area: with fixedCols_ 5 and 3 columns, 2
    // are frozen, and with no columns, 0.
    return std::clamp(fixedCols_, 0, std::max(0, datasetModel().columnCount() - 1));
}

void TRxDBGrid::SetFixedCols(int fixedCols)
{
    // The raw count is stored and clamped on each read, so it applies again when columns are added
    // later.
    fixedCols_ = std::max(0, fixedCols);
    updateFrozen();
    // A current cell that now falls among the frozen columns moves to the first scrollable one.
    if (currentIndex().isValid() && currentIndex().column() < FixedCols())
        SetSelectedIndex(FixedCols());
    horizontalHeader()->viewport()->update();
}

void TRxDBGrid::SetRowsHeight(int height)
{
    DataGridBase::SetRowsHeight(height);
    // updateFrozen copies the new row height to the overlay.
    updateFrozen();
}

int TRxDBGrid::PressedTitle() const
{
    // The cast relies on the constructor having installed a TitleHeader.
    return static_cast<const TitleHeader *>(horizontalHeader())->pressed();
}

QWidget *TRxDBGrid::createCellEditor(QWidget *parent, const QModelIndex &index)
{
    // The cast relies on the base editor being a QLineEdit.
    auto *editor = static_cast<QLineEdit *>(DataGridBase::createCellEditor(parent, index));
    connect(editor, &QLineEdit::textEdited, this, [this] {
        if (OnEditChange)
            OnEditChange();
    });
    return editor;
}

void TRxDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Frozen columns are no tab stops: the current cell stays right of them.
    if (current.isValid() && current.column() < FixedCols() && !RowSelect()) {
        // The move is queued, so it happens after the base class has finished handling this
        // change.
        QMetaObject::invokeMethod(this, [this] { SetSelectedIndex(FixedCols()); }, Qt::QueuedConnection);
    }
    DataGridBase::currentChanged(current, previous);
}

void TRxDBGrid::gridKeyDown(QKeyEvent *event)
{
    const int frozen = FixedCols();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int column = currentIndex().column();
    switch (event->key()) {
    case Qt::Key_Left:
        // Left from the first scrollable column, or Ctrl+Left from anywhere, stops at the first
        // scrollable column instead of entering the frozen ones.
        if (frozen > 0 && (ctrl || column <= frozen) && !RowSelect()) {
            SetSelectedIndex(frozen);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Home:
        // Home without Ctrl goes to the first scrollable column, not to column 0.
        if (!ctrl && frozen > 0 && datasetModel().columnCount() > 1 && !RowSelect()) {
            SetSelectedIndex(frozen);
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    DataGridBase::gridKeyDown(event);
}

void TRxDBGrid::cellStyle(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool highlight = highlighted(index);
    // The style's selection state is cleared, and the highlight is shown through the colours
    // chosen here instead.
    option.state.setFlag(QStyle::State_Selected, false);
    QColor background = highlight ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Base);
    QColor fontColor = highlight ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    const QString field = fieldAt(index.column());
    // OnGetCellParams takes precedence; OnGetCellProps is asked only when it is unset.
    if (OnGetCellParams)
        OnGetCellParams(field, option.font, fontColor, background, highlight);
    else if (OnGetCellProps)
        OnGetCellProps(field, option.font, fontColor, background);
    option.backgroundBrush = background;
    option.palette.setColor(QPalette::Text, fontColor);
    // The focus frame goes only on the current cell, in cell-select mode, with focus and default
    // drawing.
    if (highlight && hasFocus() && defaultDrawing_ && !RowSelect() && index == currentIndex())
        option.state |= QStyle::State_HasFocus;
    else
        option.state.setFlag(QStyle::State_HasFocus, false);
}

bool TRxDBGrid::paintCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString glyph = showGlyphs_ ? FieldGlyphName(datasetModel().glyphOf(index.column())) : QString();
    // Without default drawing only the background is painted, and the cell still counts as
    // painted.
    if (!defaultDrawing_) {
        painter.fillRect(option.rect, option.backgroundBrush);
        return true;
    }
    if (glyph.isEmpty())
        return DataGridBase::paintCell(painter, option, index);
    painter.fillRect(option.rect, option.backgroundBrush);
    const QImage image = ResourceBitmap(glyph);
    // The glyph is drawn centred in the cell in place of its text.
    DrawKeyedBitmap(painter, option.rect.left() + (option.rect.width() - image.width()) / 2,
                    option.rect.top() + (option.rect.height() - image.height()) / 2, image, TransparentColor::given(GlyphKey));
    return true;
}

void TRxDBGrid::paintIndicator(QPainter &painter, const QRect &cell, int row) const
{
    const bool browsing = dataset() && dataset()->state() == DatasetState::Browse;
    // The arrow and dot marks show only on selected rows while the dataset is browsing; otherwise
    // the base indicator is drawn.
    if (!RowSelected(row) || !browsing) {
        DataGridBase::paintIndicator(painter, cell, row);
        return;
    }
    // The current row gets an arrow, and other selected rows get a dot.
    const QImage mark = ResourceBitmap(row == datasetModel().currentRow() ? QStringLiteral("DBG_MSARROW") : QStringLiteral("DBG_MSDOT"));
    // 1 pixel in from the cell's right edge while the grid shows its lines, else 2.
    const int inset = showGrid() ? 1 : 2;
    DrawKeyedBitmap(painter, cell.left() + cell.width() - inset - mark.width(),
                    cell.top() + (cell.height() - mark.height()) / 2, mark, TransparentColor::given(MarkKey));
}

void TRxDBGrid::paintEvent(QPaintEvent *event)
{
    DataGridBase::paintEvent(event);
    // Row-select mode: a focus rectangle around the current row while the grid has the focus.
    const QModelIndex current = currentIndex();
    if (!RowSelect() || !hasFocus() || !defaultDrawing_ || !current.isValid())
        return;
    const int last = datasetModel().columnCount() - 1;
    // The focus rectangle spans from the first column's cell to the last column's cell in the
    // current row.
    const QRect row = visualRect(current.siblingAtColumn(0)).united(visualRect(current.siblingAtColumn(last)));
    QPainter painter(viewport());
    DrawFocusRect(painter, row);
}

} // namespace vek
