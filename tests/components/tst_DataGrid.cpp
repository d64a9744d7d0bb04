/*
 * Tests TRxDBGrid over a dataset of five work items in a fresh temporary database. init builds the
 * grid with row number, name and total columns, shows it, focuses it, and puts the current cell at
 * row 0, column 1; cleanup tears it all down after each test. Tests drive keys, mouse and wheel
 * events, then check the multi-row selection, the dataset's record number, the rows left in
 * NDTAIL, and pixels grabbed from the header, indicator and viewport. Callbacks such as
 * OnGetBtnParams, OnGetCellParams and OnStatusDisk are set per test to observe or steer painting
 * and clicks.
 */
#include "components/DataGrid.h"
#include "tests/components/WorkItemGrid.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vek;

// The work-item grid over five rows of a fresh working database.
class TestDataGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<TRxDBGrid> grid;
    Dataset *list = nullptr;

    // Counts the same rows the grid shows, so a deletion can be checked in the table and in the
    // model alike.
    int rowsInTable() { return db->scalar("select count(*) from NDTAIL where ABFS='A'").toInt(); }

    // A vertical wheel event at the viewport centre. Qt counts one notch as 120, and a negative
    // delta scrolls down.
    void wheel(int delta)
    {
        const QPoint at = grid->viewport()->rect().center();
        QWheelEvent event(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &event);
    }

    // The centre of a column's title in header viewport coordinates, which is where the mouse
    // helpers aim.
    QPoint titleCentre(int column)
    {
        QHeaderView *header = grid->horizontalHeader();
        return {header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2};
    }

private slots:
    void init()
    {
        db = std::make_unique<TempDatabase>();
        list = &OpenWorkItems(*db, {"공종1", "공종2", "공종3", "공종4", "공종5"});
        grid = std::make_unique<TRxDBGrid>();
        grid->setDataset(list);
        grid->setColumns({Column("rTg", "No", 30), Column("NAME", "공             종            명", 200),
                          Column("CSTTAL", "계", 110)});
        grid->resize(420, 220);
        grid->show();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
    }

    void cleanup()
    {
        // The grid goes first, while the database its dataset was opened on still exists.
        grid.reset();
        list = nullptr;
        db.reset();
    }

    void shiftExtendsTheSelectionFromItsAnchor()
    {
        grid->SetMultiSelect(true);
        // Three Shift+Down presses from row 0 select rows 0 to 3 and move to record 3. Shift+Up
        // then shrinks the selection back from the far end.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedCount(), 4);
        QCOMPARE(list->recNo(), 3);
        QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedCount(), 3);
        QCOMPARE(list->recNo(), 2);
        QVERIFY(grid->RowSelected(0) && grid->RowSelected(2) && !grid->RowSelected(3));
        QCOMPARE(grid->currentIndex().row(), 2);
        // A plain arrow key drops the whole selection.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QCOMPARE(grid->SelectedCount(), 0);
    }

    void shiftAboveTheAnchorSelectsUpward()
    {
        grid->SetMultiSelect(true);
        // Starting from row 3, two Shift+Up presses select rows 1 to 3. Shift+Down then shrinks
        // the selection from its top, leaving 2 and 3.
        list->setRecNo(3);
        QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(grid.get(), Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedCount(), 3);
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedCount(), 2);
        QVERIFY(!grid->RowSelected(1) && grid->RowSelected(2) && grid->RowSelected(3));
    }

    void ctrlClickTogglesARow()
    {
        grid->SetMultiSelect(true);
        const QPoint third = grid->visualRect(grid->model()->index(2, 1)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, third);
        QVERIFY(grid->RowSelected(2));
        QCOMPARE(list->recNo(), 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, third);
        QVERIFY(!grid->RowSelected(2));
    }

    void ctrlDeleteAsksAndDeletes_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("left");
        // "current row" selects nothing, so Ctrl+Delete asks about and deletes the current record
        // only.
        QTest::newRow("current row") << 0 << true << "Delete record?" << 4;
        QTest::newRow("one selected row") << 1 << true << "Delete record?" << 4;
        QTest::newRow("three selected rows") << 3 << true << "Delete all selected records?" << 2;
        QTest::newRow("three, answered No") << 3 << false << "Delete all selected records?" << 5;
    }

    void ctrlDeleteAsksAndDeletes()
    {
        QFETCH(int, selected);
        QFETCH(bool, yes);
        QFETCH(QString, question);
        QFETCH(int, left);
        grid->SetMultiSelect(true);
        grid->SetGridDeletes(true);
        // For 3, two Shift+Down presses from row 0 select rows 0 to 2. For 1 the loop does
        // nothing, and row 0 is selected directly below.
        for (int i = 1; i < selected; ++i)
            QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        if (selected == 1)
            grid->SetRowSelected(0, true);
        MessageAnswerer answerer(yes);
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(answerer.texts(), QStringList({question}));
        QCOMPARE(rowsInTable(), left);
        QCOMPARE(grid->model()->rowCount(), left);
    }

    void gridKeysNeverBypassTheScreensCommands()
    {
        grid->SetMultiSelect(true);
        QList<int> seen;
        // Without SetGridDeletes, Ctrl+Delete reaches OnKeyDown but asks nothing and deletes
        // nothing. Down on the last record must not append a new one.
        grid->OnKeyDown = [&seen](int &key, Qt::KeyboardModifiers) { seen.append(key); };
        MessageAnswerer answerer(true);
        QTest::keyClick(grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        list->last();
        QTest::keyClick(grid.get(), Qt::Key_Down);
        // QTest::keyClick with a modifier also sends the Control key itself, which is not under
        // test.
        seen.removeAll(Qt::Key_Control);
        QCOMPARE(seen, QList<int>({Qt::Key_Delete, Qt::Key_Down}));
        QVERIFY(answerer.texts().isEmpty());
        QCOMPARE(rowsInTable(), 5);
        QCOMPARE(list->state(), DatasetState::Browse);
        QCOMPARE(list->recordCount(), 5);
    }

    void oneWheelNotchMovesOneRow()
    {
        // -120 is one notch, one row (to 1); -240 moves two rows (to 3); +120 moves back to 2. The
        // two -60 half notches add up: the first moves nothing, the second moves to 3.
        wheel(-120);
        QCOMPARE(list->recNo(), 1);
        wheel(-240);
        QCOMPARE(list->recNo(), 3);
        wheel(120);
        QCOMPARE(list->recNo(), 2);
        wheel(-60);
        QCOMPARE(list->recNo(), 2);
        wheel(-60);
        QCOMPARE(list->recNo(), 3);
        QCOMPARE(grid->currentIndex().row(), 3);
        int handled = 0;
        // Setting done to true consumes the notch, so the record stays at 3.
        grid->OnMouseWheelDown = [&handled](Qt::KeyboardModifiers, const QPoint &, bool &done) {
            ++handled;
            done = true;
        };
        wheel(-120);
        QCOMPARE(handled, 1);
        QCOMPARE(list->recNo(), 3);
    }

    void titleButtonsClickOnlyWhereReleased()
    {
        grid->SetTitleButtons(true);
        QList<int> clicks;
        grid->OnTitleBtnClick = [&clicks](int column, const QString &field) {
            clicks.append(column);
            QCOMPARE(field, QString(column == 1 ? "NAME" : "CSTTAL"));
        };
        QWidget *titles = grid->horizontalHeader()->viewport();
        // A title is drawn pressed while the button is held over it. Releasing over another title
        // clicks neither.
        QTest::mousePress(titles, Qt::LeftButton, {}, titleCentre(1));
        QCOMPARE(grid->PressedTitle(), 1);
        QTest::mouseMove(titles, titleCentre(2));
        QCOMPARE(grid->PressedTitle(), -1); // drawn up while the cursor is away
        QTest::mouseRelease(titles, Qt::LeftButton, {}, titleCentre(2));
        QVERIFY(clicks.isEmpty());
        QTest::mouseClick(titles, Qt::LeftButton, {}, titleCentre(1));
        QCOMPARE(clicks, QList<int>({1}));
        // OnCheckButton disables column 2's button, so a click there reports nothing.
        grid->OnCheckButton = [](int column, const QString &, bool &enabled) { enabled = column != 2; };
        QTest::mouseClick(titles, Qt::LeftButton, {}, titleCentre(2));
        QCOMPARE(clicks, QList<int>({1}));
    }

    void aSortMarkerKeepsItsRoomBesideALongCaption()
    {
        grid->SetTitleButtons(true);
        grid->OnGetBtnParams = [](const QString &field, QFont &, QColor &background, TSortMarker &marker, bool) {
            background = Qt::white;
            if (field == "NAME")
                marker = smDown;
        };
        // At 60 pixels the spaced-out NAME caption is far wider than its title, so it would run
        // into the marker if given the room.
        grid->setColumnWidth(1, 60);
        const QImage titles = grid->horizontalHeader()->viewport()->grab().toImage();
        QHeaderView *header = grid->horizontalHeader();
        // The last pixel of column 1's title. With column 0 at 30 pixels and no scroll, right = 30
        // + 60 - 1 = 89 and markerLeft = 89 - 13 = 76.
        const int right = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
        // The marker: mid grey, 9 x 5, 3 pixels left of the raised face's right edge,
        // vertically centred.
        const int markerLeft = right - 1 - 3 - 9;
        const int markerTop = (header->height() - 1 - 5) / 2;
        // The sampled pixel is the middle of the 9-pixel marker, one row below its top.
        QCOMPARE(titles.pixelColor(markerLeft + 4, markerTop + 1), QColor(0x80, 0x80, 0x80));
        // Nothing of the caption in the gap of 6 pixels before it.
        for (int x = markerLeft - 5; x < markerLeft; ++x)
            for (int y = 2; y < header->height() - 2; ++y)
                QCOMPARE(titles.pixelColor(x, y), QColor(Qt::white));
    }

    void drawnTitlesShowTheirRaisedEdge_data()
    {
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("raised");
        // The raised edge appears when title buttons or grid lines are on; with neither, the red
        // background runs all the way to the title's edge.
        QTest::newRow("buttons and lines") << true << true << true;
        QTest::newRow("buttons") << true << false << true;
        QTest::newRow("lines") << false << true << true;
        QTest::newRow("neither") << false << false << false;
    }

    void drawnTitlesShowTheirRaisedEdge()
    {
        QFETCH(bool, buttons);
        QFETCH(bool, lines);
        QFETCH(bool, raised);
        grid->SetTitleButtons(buttons);
        grid->setShowGrid(lines);
        grid->SetFixedCols(1); // the grid draws its titles even without title buttons
        grid->OnGetBtnParams = [](const QString &, QFont &, QColor &background, TSortMarker &, bool) {
            background = Qt::red;
        };
        const QImage titles = grid->horizontalHeader()->viewport()->grab().toImage();
        const int left = grid->horizontalHeader()->sectionViewportPosition(2);
        const QColor light = grid->palette().color(QPalette::Light);
        // One pixel on column 2's top edge and one on its left edge, halfway down.
        QCOMPARE(titles.pixelColor(left + 5, 0), raised ? light : QColor(Qt::red));
        QCOMPARE(titles.pixelColor(left, titles.height() / 2), raised ? light : QColor(Qt::red));
    }

    void aMemoFieldShowsItsGlyphAndOpensNoEditor()
    {
        DatasetColumn memo = Column("NOADD");
        memo.glyph = FieldGlyph::Memo;
        grid->setColumns({memo, Column("NAME")});
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Neither a key nor an input-method commit may open an editor on the memo column. Its
        // display data is empty, and only the glyph is drawn.
        QTest::keyClick(grid.get(), Qt::Key_A);
        QInputMethodEvent commit;
        commit.setCommitString("한");
        QApplication::sendEvent(grid.get(), &commit);
        QVERIFY(!grid->cellDelegate().editor());
        QVERIFY(!grid->mayEditCell(grid->currentIndex()));
        QCOMPARE(grid->model()->data(grid->currentIndex(), Qt::DisplayRole), QVariant());
    }

    void frozenColumnsKeepTheCursorRightOfThem()
    {
        grid->SetFixedCols(1);
        grid->setCurrentIndex(grid->model()->index(0, 2));
        // With one frozen column, Home and Left stop at column 1. A current index set in column 0
        // is moved back to column 1, once events have run.
        QTest::keyClick(grid.get(), Qt::Key_Home);
        QCOMPARE(grid->currentIndex().column(), 1);
        QTest::keyClick(grid.get(), Qt::Key_Left);
        QCOMPARE(grid->currentIndex().column(), 1);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTRY_COMPARE(grid->currentIndex().column(), 1);
        // With three columns, any count above two is clamped to 2.
        grid->SetFixedCols(9); // one column always scrolls
        QCOMPARE(grid->FixedCols(), 2);
    }

    void frozenColumnsStayInPlaceWhileTheRestScrolls()
    {
        grid->setColumns({Column("rTg", "No", 30), Column("NAME", "명칭", 300), Column("UNIT", "단위", 200),
                          Column("CSTTAL", "계", 300)});
        grid->SetFixedCols(1);
        // The frozen column is a child QTableView laid over the grid, showing only column 0 and
        // sitting right of the row indicator.
        auto *frozen = grid->findChild<QTableView *>();
        QVERIFY(frozen && frozen->isVisible());
        QVERIFY(!frozen->isColumnHidden(0) && frozen->isColumnHidden(1));
        QCOMPARE(frozen->x(), grid->verticalHeader()->width() + grid->frameWidth());
        // The last frozen column's title ends in a black line.
        const QImage titles = frozen->horizontalHeader()->viewport()->grab().toImage();
        // The frozen title's last pixel column is black from top to bottom.
        for (int y = 0; y < titles.height(); ++y)
            QCOMPARE(titles.pixelColor(frozen->horizontalHeader()->sectionSize(0) - 1, y), QColor(Qt::black));
        grid->setCurrentIndex(grid->model()->index(0, 3));
        QVERIFY(grid->horizontalScrollBar()->value() > 0);
        QCOMPARE(frozen->visualRect(frozen->model()->index(0, 0)).left(), 0);
        // A cell right of the frozen column is scrolled out from under it.
        QTest::keyClick(grid.get(), Qt::Key_Home);
        QCOMPARE(grid->currentIndex().column(), 1);
        // 30 is the frozen column's width; column 1 must be scrolled into view clear of it.
        QVERIFY(grid->visualRect(grid->currentIndex()).left() >= 30);
        // A click in the frozen column moves to its row.
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(frozen->model()->index(2, 0)).center());
        QCOMPARE(list->recNo(), 2);
        grid->SetFixedCols(0);
        QVERIFY(!grid->findChild<QTableView *>());
    }

    void keysThatClearTheSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("cleared");
        // A selection of rows 1 and 2 is made first. Tab clears it only when it leaves the last
        // column; Tab within the row and Right keep it.
        QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << 1 << true;
        QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 0 << 1 << true;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 1 << true;
        QTest::newRow("Tab past the last column") << int(Qt::Key_Tab) << 0 << 2 << true;
        QTest::newRow("Tab inside the row") << int(Qt::Key_Tab) << 0 << 1 << false;
        QTest::newRow("Right in cell mode") << int(Qt::Key_Right) << 0 << 1 << false;
    }

    void keysThatClearTheSelection()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, column);
        QFETCH(bool, cleared);
        grid->SetMultiSelect(true);
        // With tab key navigation on, Tab moves between cells instead of moving the focus away.
        grid->setTabKeyNavigation(true);
        grid->setCurrentIndex(grid->model()->index(1, column));
        QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(grid->SelectedCount(), 2);
        QTest::keyClick(grid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(grid->SelectedCount(), cleared ? 0 : 2);
    }

    void theSelectionShowsWithoutFocusOnlyWhenAskedTo()
    {
        QLineEdit elsewhere;
        elsewhere.show();
        // Another window takes the focus. Until SetAlwaysShowSelection is on, the current cell is
        // styled with the plain Base colour.
        elsewhere.activateWindow();
        QTRY_VERIFY(!grid->hasFocus());
        QStyleOptionViewItem option;
        option.palette = grid->palette();
        grid->cellStyle(option, grid->currentIndex());
        QCOMPARE(option.backgroundBrush.color(), grid->palette().color(QPalette::Base));
        grid->SetAlwaysShowSelection(true);
        grid->cellStyle(option, grid->currentIndex());
        QCOMPARE(option.backgroundBrush.color(), grid->palette().color(QPalette::Highlight));
    }

    void editChangeAndTopLeftChangeAreReported()
    {
        int edits = 0;
        int scrolls = 0;
        grid->OnEditChange = [&edits] { ++edits; };
        grid->OnTopLeftChanged = [&scrolls] { ++scrolls; };
        // A first key opens the editor and counts as an edit; "bc" adds two more, making 3.
        QTest::keyClick(grid.get(), Qt::Key_A);
        QWidget *editor = grid->cellDelegate().editor();
        QVERIFY(editor);
        QTest::keyClicks(editor, "bc");
        QCOMPARE(edits, 3);
        grid->SetRowsHeight(60);
        // The title row follows the set row height plus 2, so 60 gives 62.
        QCOMPARE(grid->horizontalHeader()->height(), 62);
        grid->scrollToBottom();
        QVERIFY(scrolls > 0);
    }

    void cellParamsSeeTheSelectedRowsHighlighted()
    {
        grid->SetMultiSelect(true);
        grid->SetRowSelected(3, true);
        QSet<QString> highlighted;
        // Row 3 is selected, so the call for its CSTTAL cell passes highlight as true. The
        // background set here still wins over the highlight colour.
        grid->OnGetCellParams = [&](const QString &field, QFont &, QColor &, QColor &background, bool highlight) {
            if (highlight)
                highlighted.insert(field);
            background = QColor(0xf9, 0xed, 0xfa);
        };
        QStyleOptionViewItem option;
        option.palette = grid->palette();
        const QModelIndex cell = grid->model()->index(3, 2);
        grid->cellStyle(option, cell);
        QCOMPARE(option.backgroundBrush.color(), QColor(0xf9, 0xed, 0xfa));
        QCOMPARE(highlighted, QSet<QString>({"CSTTAL"}));
    }

    // The toolkit's row height, the font's height with 3 and the row line, until set;
    // the title row is 2 pixels taller.
    void rowsTakeTheToolkitsHeightAndTitlesTwoMore_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("set");
        QTest::newRow("the grid's font") << 0 << 0;
        QTest::newRow("a larger font") << 24 << 0;
        QTest::newRow("set") << 0 << 20;
    }
    void rowsTakeTheToolkitsHeightAndTitlesTwoMore()
    {
        QFETCH(int, pixelSize);
        QFETCH(int, set);
        if (pixelSize > 0) {
            QFont font = grid->font();
            font.setPixelSize(pixelSize);
            grid->setFont(font);
        }
        if (set > 0)
            grid->SetRowsHeight(set);
        // For example, a font 16 pixels high gives rows of 20 and a title row of 22 until
        // SetRowsHeight replaces the 20.
        const int rows = set > 0 ? set : grid->fontMetrics().height() + 4;
        QCOMPARE(grid->RowsHeight(), rows);
        QCOMPARE(grid->rowHeight(0), rows);
        QCOMPARE(grid->horizontalHeader()->height(), rows + 2);
    }

    void aRightPressOnATitleActsAsALeftPress()
    {
        grid->SetTitleButtons(true);
        QList<int> clicks;
        grid->OnTitleBtnClick = [&clicks](int column, const QString &) { clicks.append(column); };
        QWidget *titles = grid->horizontalHeader()->viewport();
        // A right press marks the title pressed and clicks on release, like a left press.
        QTest::mousePress(titles, Qt::RightButton, {}, titleCentre(1));
        QCOMPARE(grid->PressedTitle(), 1);
        QTest::mouseRelease(titles, Qt::RightButton, {}, titleCentre(1));
        QCOMPARE(clicks, QList<int>({1}));
        // Not while the columns may not be resized.
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        QTest::mouseClick(titles, Qt::RightButton, {}, titleCentre(2));
        QCOMPARE(clicks, QList<int>({1}));
    }

    // Tab leaves the grid for the next control, from the grid and from an open editor.
    void tabLeavesTheGrid()
    {
        QWidget window;
        auto *inside = new TRxDBGrid(&window);
        inside->setDataset(list);
        inside->setColumns({Column("NAME"), Column("CSTTAL")});
        auto *next = new QLineEdit(&window);
        // next is created after the grid and placed below it, so it follows the grid in the
        // window's focus chain.
        next->move(0, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        inside->setFocus();
        inside->setCurrentIndex(inside->model()->index(1, 0));
        QTest::keyClick(inside, Qt::Key_Tab);
        QVERIFY(next->hasFocus());
        QCOMPARE(inside->currentIndex().column(), 0);

        inside->setFocus();
        QVERIFY(inside->openCellEditor(inside->currentIndex()));
        auto *editor = qobject_cast<QLineEdit *>(inside->cellDelegate().editor());
        QVERIFY(editor);
        editor->setText(QStringLiteral("탭으로 떠남"));
        // The edit is committed only when marked modified; Tab must still write it to record 1 on
        // its way out.
        editor->setModified(true);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTRY_VERIFY(next->hasFocus());
        QVERIFY(!inside->cellDelegate().editor());
        QCOMPARE(inside->currentIndex().column(), 0);
        QCOMPARE(list->valueOf(1, list->fieldIndex("NAME")).toString(), QStringLiteral("탭으로 떠남"));
    }

    // Row-select mode: a focus rectangle around the current row while the grid has the focus.
    void rowSelectDrawsAFocusRectangleAroundTheRow()
    {
        grid->SetRowSelect(true);
        grid->SetAlwaysShowSelection(true);
        grid->setCurrentIndex(grid->model()->index(2, 1));
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        const QImage focused = grid->viewport()->grab().toImage();
        grid->clearFocus();
        QTRY_VERIFY(!grid->hasFocus());
        const QImage unfocused = grid->viewport()->grab().toImage();
        // Row 2 from column 0 through column 2. Every pixel that differs between the focused and
        // unfocused images must lie inside it.
        const QRect row = grid->visualRect(grid->model()->index(2, 0)).united(grid->visualRect(grid->model()->index(2, 2)));
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x)
                if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                    QVERIFY2(row.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++changed;
                }
        QVERIFY(changed >= row.width()); // at least along the row's edges
    }

    // The marks stand 1 pixel in from the indicator's right edge with the grid's lines,
    // 2 without, and only while the dataset browses.
    void selectionMarksStandInFromTheRight()
    {
        grid->SetMultiSelect(true);
        grid->SetRowSelected(2, true);
        // Finds the rightmost black pixel in row 2's indicator section, which is where the
        // selection mark ends; -1 means no mark.
        const auto rightmostBlack = [this] {
            const QImage indicator = grid->verticalHeader()->viewport()->grab().toImage();
            const int top = grid->verticalHeader()->sectionViewportPosition(2);
            int right = -1;
            for (int y = top; y < top + grid->verticalHeader()->sectionSize(2); ++y)
                for (int x = 0; x < indicator.width(); ++x)
                    if (indicator.pixelColor(x, y) == QColor(Qt::black))
                        right = std::max(right, x);
            return right;
        };
        const int withLines = rightmostBlack();
        grid->setShowGrid(false);
        const int withoutLines = rightmostBlack();
        QVERIFY(withLines > 0);
        QCOMPARE(withLines - withoutLines, 1);
        list->setRecNo(0);
        // While the dataset edits, no selection marks are drawn. cancel returns it to browsing for
        // the next test.
        list->edit();
        QCOMPARE(rightmostBlack(), -1);
        list->cancel();
    }

    // A column group: "금 액" heads the material and labour amounts. Collapsed it stands
    // alone with an arrow box pointing right; its arrow box expands it, and then its title
    // spans both columns above their own titles, its arrow pointing left.
    void columnGroupsExpandAndCollapseByTheirArrowBox_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void columnGroupsExpandAndCollapseByTheirArrowBox()
    {
        QFETCH(bool, rightToLeft);
        DatasetColumn group = Column("CSTTAL", "금 액", 110);
        // CSTTAL heads a group of the next two columns, PCST12 and LCST12. Collapsed, it shows
        // alone and hides them.
        group.groupSize = 2;
        grid->setColumns({Column("rTg", "No", 30), Column("NAME", "공종명", 120), group, Column("PCST12", "재료비", 90),
                          Column("LCST12", "노무비", 90)});
        grid->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        grid->resize(520, 220);
        QHeaderView *header = grid->horizontalHeader();
        const int single = header->height();
        QVERIFY(!grid->isColumnHidden(2));
        QVERIFY(grid->isColumnHidden(3) && grid->isColumnHidden(4));

        // The arrow box is one scroll-bar extent wide, at the title's right end left to right and
        // its left end right to left.
        const int boxWidth = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // The black pixels of the arrow in the box at the title's edge: which way it points.
        const auto arrowPointsRight = [&](const QRect &title) {
            const QImage image = header->viewport()->grab().toImage();
            const QRect face = title.adjusted(0, 0, -1, -1);
            const QRect box = rightToLeft ? QRect(face.left(), face.top(), boxWidth, face.height())
                                          : QRect(face.right() + 1 - boxWidth, face.top(), boxWidth, face.height());
            int leftmost = INT_MAX, rightmost = INT_MIN, topAtLeft = 0, topAtRight = 0;
            for (int x = box.left(); x <= box.right(); ++x)
                for (int y = box.top(); y <= box.bottom(); ++y)
                    if (image.pixelColor(x, y) == QColor(Qt::black)) {
                        if (x < leftmost) { leftmost = x; topAtLeft = 0; }
                        if (x > rightmost) { rightmost = x; topAtRight = 0; }
                        topAtLeft += x == leftmost;
                        topAtRight += x == rightmost;
                    }
            if (leftmost > rightmost)
                return -1; // no arrow
            return topAtLeft > topAtRight ? 1 : 0; // the wide base stands opposite the tip
        };
        const auto sectionRect = [&](int column) {
            return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        };
        QCOMPARE(arrowPointsRight(sectionRect(2)), rightToLeft ? 0 : 1);

        // A click on the box expands the group.
        const QRect collapsed = sectionRect(2);
        // Clicks 3 pixels inside the title's edge, within the arrow box.
        const QPoint box(rightToLeft ? collapsed.left() + 3 : collapsed.right() - 3, collapsed.center().y());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        QVERIFY(grid->datasetModel().column(2).expanded);
        QVERIFY(grid->isColumnHidden(2));
        QVERIFY(!grid->isColumnHidden(3) && !grid->isColumnHidden(4));
        QCOMPARE(header->height(), 2 * single);
        QCOMPARE(grid->viewport()->y(), header->y() + header->height()); // the rows start below it
        const QRect first = sectionRect(3);
        const QRect second = sectionRect(4);
        // The upper half of the two member columns, where the group title spans both.
        const QRect span = first.united(second).adjusted(0, 0, 0, -header->height() / 2);
        QCOMPARE(arrowPointsRight(span), rightToLeft ? 1 : 0);
        // Drawn over its whole width: no line between the two columns in the upper half,
        // their own line in the lower half.
        const QImage image = header->viewport()->grab().toImage();
        // The last pixel column of whichever member comes first on screen: the second one in
        // right-to-left layout.
        const int between = rightToLeft ? second.right() : first.right();
        const QColor dark = header->palette().color(QPalette::Dark);
        QVERIFY(image.pixel(between, header->height() / 4) != dark.rgb());
        QCOMPARE(image.pixel(between, header->height() * 3 / 4), dark.rgb());

        // The box at the spanning title collapses it again.
        const QRect upper = span;
        // The same spot in the spanning title collapses the group back to one column and a single
        // title row.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(rightToLeft ? upper.left() + 3 : upper.right() - 3, upper.center().y()));
        QVERIFY(!grid->datasetModel().column(2).expanded);
        QVERIFY(!grid->isColumnHidden(2) && grid->isColumnHidden(3));
        QCOMPARE(header->height(), single);
    }

    void selectedRowsShowTheirMarksInTheIndicator()
    {
        grid->SetMultiSelect(true);
        grid->SetRowSelected(2, true);
        grid->SetRowSelected(0, true);
        const QImage indicator = grid->verticalHeader()->viewport()->grab().toImage();
        auto blackIn = [&](int row) {
            const int top = grid->verticalHeader()->sectionViewportPosition(row);
            int count = 0;
            for (int y = top; y < top + grid->verticalHeader()->sectionSize(row); ++y)
                for (int x = 0; x < indicator.width(); ++x)
                    count += indicator.pixelColor(x, y) == QColor(Qt::black);
            return count;
        };
        // Row 2 shows only its dot. Row 0 is also current, so its arrow adds more black, and row 1
        // shows none.
        QVERIFY(blackIn(2) >= 9);            // the dot
        QVERIFY(blackIn(0) > blackIn(2));    // the arrow of the current row
        QCOMPARE(blackIn(1), 0);
    }

    // The move mark ☞ of a marked row is drawn black, not as a faint grey outline.
    void theMoveMarkIsDrawnBlack()
    {
        // The update marks the row that the model shows as row 1, as the next check confirms.
        db->module().SQLConect.execute("update NDTAIL set MVE='T' where ABFS='A' and ODRF=2");
        QVERIFY(db->module().SQLConect.commit());
        list->refresh();
        QCOMPARE(grid->model()->index(1, 0).data().toString(), QStringLiteral("☞"));
        // Moving the current cell to row 4 keeps row 1 free of highlight, so only the mark's own
        // pixels are counted.
        grid->setCurrentIndex(grid->model()->index(4, 2));
        QCoreApplication::processEvents();
        const QRect cell = grid->visualRect(grid->model()->index(1, 0));
        const QImage shown = grid->viewport()->grab().toImage().copy(cell);
        int black = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                black += qGray(shown.pixel(x, y)) < 64;
        QVERIFY2(black >= 15, qPrintable(QString::number(black)));
    }

    // A text wider than its column is clipped at the column's edge, never shortened to
    // "...": a narrow column shows the first pixels of what a wide one shows.
    void textWiderThanItsColumnIsClippedNotShortened()
    {
        // Moving the current cell off row 0 keeps the measured cell free of highlight at both
        // widths.
        grid->setCurrentIndex(grid->model()->index(4, 2));
        const auto cellPixels = [&](int width) {
            grid->setColumnWidth(1, width);
            QCoreApplication::processEvents();
            const QRect cell = grid->visualRect(grid->model()->index(0, 1));
            return grid->viewport()->grab().toImage().copy(cell.left(), cell.top(), 18, cell.height());
        };
        QVERIFY(QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("공종1")) > 20);
        // The first 18 pixels match only if the text is clipped. An elided "..." at 20 pixels
        // would draw something different there.
        QCOMPARE(cellPixels(20), cellPixels(200));
    }
};

VEK_TEST(TestDataGrid)
#include "tst_DataGrid.moc"
