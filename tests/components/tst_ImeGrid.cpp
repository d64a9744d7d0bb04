/*
 * Tests grid editing under an input method: composition typed into a closed cell, what enters a
 * cell and what is refused, pick and lookup lists, and the string grid. Each test starts from
 * init, which opens a fresh temporary database with three work items, puts a THDBGrid over them
 * with the rTg, NAME and UNIT columns, shows and focuses it, and makes row 1, column 1 (NAME)
 * current. Preedit and Commit stand in for an input method by sending events straight to the grid.
 * Results are read back through the delegate's open editor, the dataset and the database. The
 * string grid tests build their own THStringGrid instead.
 */
#include "components/ImeGrid.h"
#include "components/ImeGridInplaceEdit.h"
#include "components/ImeGridPopupListBox.h"
#include "components/ImeGridStringGrid.h"
#include "components/InputComposition.h"
#include "tests/components/WorkItemGrid.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace vek;

namespace {

// A preedit-only event with no attributes and no commit string, as an input method sends while a
// syllable is still composing; an empty text means the composition was taken back.
void Preedit(QWidget *target, const QString &text)
{
    QInputMethodEvent event(text, {});
    QApplication::sendEvent(target, &event);
}

// A default event with only the commit string set, so the preedit is empty: the syllable is
// finished and the composition ends.
void Commit(QWidget *target, const QString &text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(target, &event);
}

} // namespace

// The IME grids: Korean composition typed into a closed cell, the one rule for every text
// that enters a cell, the editor's lists and the string grid.
class TestImeGrid : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;
    // Rebuilt in each init; cleanup resets it before db, so the grid never outlives the dataset it
    // shows.
    std::unique_ptr<THDBGrid> grid;
    // Returned by OpenWorkItems from db and not owned here; cleared in cleanup along with db.
    Dataset *list = nullptr;

    // Reads the dataset's own field, not the grid's model, so it shows what an edit actually
    // wrote.
    QString nameAt(int row) { return list->valueOf(row, list->fieldIndex("NAME")).toString(); }
    // The delegate's open editor, or null when none is open; the tests treat null as "closed".
    QWidget *editor() { return grid->cellDelegate().editor(); }

    // A lookup column over the work items' ACODE that shows and picks the names of middle
    // groups, numbered from BCODE 7, and its editor opened on the first row.
    THDBGridInplaceEdit *openLookup(const QStringList &names)
    {
        // Each name becomes an NDTAIL row with ABFS 'B' and BCODE 7 + i, so {"중공종7", "중공종8",
        // "중공종9"} gets keys 7, 8 and 9; reopening TBlst ordered by BCODE puts list row i on key 7
        // + i.
        Dataset &groups = db->module().TBlst;
        for (int i = 0; i < names.size(); ++i)
            db->insertRow({{"ABFS", "B"}, {"TAG", "N"}, {"BCODE", 7 + i}, {"NAME", names.at(i)}});
        groups.setCommandText("select * from NDTAIL where ABFS='B' order by BCODE");
        groups.open();
        DatasetColumn lookup = Column("ACODE");
        lookup.keyField = "ACODE";
        lookup.lookupDataset = &groups;
        lookup.lookupKeyField = "BCODE";
        lookup.lookupResultField = "NAME";
        grid->setColumns({Column("NAME"), lookup});
        // Row 0 of the lookup column, whose ACODE is then edited.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // Returns null if the grid refuses the editor; callers QVERIFY the result.
        if (!grid->openCellEditor(grid->currentIndex()))
            return nullptr;
        // Also null if the open editor is not a THDBGridInplaceEdit.
        return qobject_cast<THDBGridInplaceEdit *>(editor());
    }

    // Enter moves on to the next column, as the screens have it.
    void enterMovesRight()
    {
        // OnKeyPress gets the typed character by reference; clearing it keeps the grid from
        // handling Enter itself, so the only move is one column right, e.g. from (1, 1) to (1, 2).
        grid->OnKeyPress = [this](QChar &key) {
            if (key == QLatin1Char('\r')) {
                grid->SetSelectedIndex(grid->SelectedIndex() + 1);
                key = QChar();
            }
        };
    }

private slots:
    void init()
    {
        db = std::make_unique<TempDatabase>();
        list = &OpenWorkItems(*db, {"가설공사", "토공사", "철근공사"});
        grid = std::make_unique<THDBGrid>();
        grid->setDataset(list);
        DatasetColumn unit = Column("UNIT");
        unit.pickList = {"M", "M2", "M3", "EA", "식"};
        // Column 0 rTg, column 1 NAME at width 175, column 2 UNIT with a five-item pick list; the
        // tests address cells by these column numbers.
        grid->setColumns({Column("rTg"), Column("NAME", QString(), 175), unit});
        grid->resize(400, 200);
        grid->show();
        // Input-method and key events reach the grid only once its window is active.
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        // Row 1 holds 토공사; most tests type into this NAME cell.
        grid->setCurrentIndex(grid->model()->index(1, 1));
    }

    void cleanup()
    {
        // Grid first, then the pointer, then the database, the reverse of init.
        grid.reset();
        list = nullptr;
        db.reset();
    }

    void compositionInAClosedCellGoesOnInlineInTheEditor()
    {
        QCOMPARE(list->recNo(), 1);
        // The first jamo opens the editor even though no key was typed.
        Preedit(grid.get(), "ㅎ");
        QVERIFY(editor());
        auto *edit = qobject_cast<QLineEdit *>(editor());
        QCOMPARE(edit->text(), QString()); // the composition replaces the cell's text
        Preedit(grid.get(), "하");
        Commit(grid.get(), "한");
        QCOMPARE(edit->text(), QString("한"));
        Preedit(grid.get(), "ㄱ");
        Commit(grid.get(), "국");
        QCOMPARE(edit->text(), QString("한국"));
        // The grid keeps the focus (an input method drops its syllable when the focus moves),
        // also when the editor is clicked; the editor answers the input method through it.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        // A click on the editor must not take the focus from the grid.
        QCOMPARE(QApplication::focusWidget(), grid.get());
        QCOMPARE(grid->inputMethodQuery(Qt::ImSurroundingText).toString(), QString("한국"));
        // The grid reports the editor's caret rectangle moved into grid coordinates, so the input
        // method's window sits at the caret in the editor.
        QCOMPARE(grid->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft(),
                 edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().topLeft() + edit->mapTo(grid.get(), QPoint()));
        // Plain Enter without the screen's hook closes and posts the editor and stays on row 1.
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QCOMPARE(nameAt(1), QString("한국"));
        QCOMPARE(list->recNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        // ACODE 2 is the row shown as row 1; the text must reach the database, not just the
        // dataset.
        QCOMPARE(db->scalar("select NAME from NDTAIL where ABFS='A' and ACODE=2").toString(), QString("한국"));
    }

    void aComposingSyllableGoesIntoItsCellBeforeAnythingMoves_data()
    {
        QTest::addColumn<QString>("move");
        // Enter and the focus change stay on row 1, the dataset's own first() goes to 0, the other
        // moves reach row 2.
        QTest::addColumn<int>("row"); // the current row afterwards
        QTest::newRow("click on another row") << "click" << 2;
        QTest::newRow("wheel") << "wheel" << 2;
        QTest::newRow("Down") << "Down" << 2;
        QTest::newRow("Enter") << "Enter" << 1;
        QTest::newRow("the screen moves the dataset") << "first" << 0;
        QTest::newRow("the focus leaves the grid") << "focus" << 1;
    }
    void aComposingSyllableGoesIntoItsCellBeforeAnythingMoves()
    {
        // No input method runs here: what the composition shows is committed all the same.
        QFETCH(QString, move);
        QFETCH(int, row);
        Commit(grid.get(), "한");
        Preedit(grid.get(), "국");
        // The grid shows "국" as still composing; an empty Shown() at the end checks that nothing
        // is left composing.
        QCOMPARE(InputComposition::Shown(grid.get()), QString("국"));
        if (move == u"click") {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
        } else if (move == u"wheel") {
            const QPointF at = grid->viewport()->rect().center();
            // One step downwards on the wheel, which the data expects to take the current row from
            // 1 to 2.
            QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), {}, {0, -QWheelEvent::DefaultDeltasPerStep},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &wheel);
        } else if (move == u"Down" || move == u"Enter") {
            QTest::keyClick(grid.get(), move == u"Down" ? Qt::Key_Down : Qt::Key_Return);
        } else if (move == u"first") {
            // The dataset moves by itself, not through the grid.
            list->first();
        } else {
            // A second window takes activation, so the grid loses the focus while composing.
            QLineEdit elsewhere;
            elsewhere.show();
            elsewhere.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        }
        // QTRY because some of these moves close the editor only after queued events.
        QTRY_VERIFY(!editor());
        // Both the committed 한 and the still-composing 국 are in row 1.
        QCOMPARE(nameAt(1), QString("한국"));
        QCOMPARE(list->recNo(), row);
        QCOMPARE(InputComposition::Shown(), QString());
        QCOMPARE(db->scalar("select NAME from NDTAIL where ABFS='A' and ACODE=2").toString(), QString("한국"));
    }

    // A word, a move, the next word: the next word goes whole into the cell the move reached,
    // in place of its text. The grid keeps the focus when the editor closed by the move is
    // gone (an input method composes only in the focus widget).
    void typingGoesOnInTheCellAMoveReaches_data()
    {
        QTest::addColumn<int>("key"); // 0: a click on the cell
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // With enterMovesRight, Enter from (1, 1) goes to (1, 2); Down and Up change only the row.
        QTest::newRow("the screen's Enter") << int(Qt::Key_Return) << 1 << 2;
        QTest::newRow("Down") << int(Qt::Key_Down) << 2 << 1;
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 1;
        QTest::newRow("a click") << 0 << 2 << 2;
    }
    void typingGoesOnInTheCellAMoveReaches()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, column);
        // "old" in the target cell shows whether the next word replaces its text or is appended to
        // it.
        QVERIFY(grid->model()->setData(grid->model()->index(row, column), "old"));
        grid->setCurrentIndex(grid->model()->index(1, 1));
        enterMovesRight();
        Commit(grid.get(), "가");
        Preedit(grid.get(), "나");
        // Key 0 clicks the target cell instead.
        if (key)
            QTest::keyClick(grid.get(), Qt::Key(key));
        else
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
        QTRY_VERIFY(!editor());
        // The closed editor is deleted later; flushing that first makes the focus check see the
        // grid, not a widget about to go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor is gone
        QCOMPARE(QApplication::focusWidget(), grid.get());
        QCOMPARE(grid->currentIndex(), grid->model()->index(row, column));

        Preedit(grid.get(), "다");
        Commit(grid.get(), "다");
        Preedit(grid.get(), "라");
        // 라 is still composing when postEditor runs, and must be written with 다.
        grid->postEditor();
        // The first word, with its composing 나, stayed in row 1.
        QCOMPARE(nameAt(1), QString("가나"));
        QCOMPARE(grid->model()->index(row, column).data().toString(), QString("다라"));
    }

    void aCompositionTakenBackWholeLeavesTheCellAsItWas()
    {
        int posts = 0;
        // Counts posts; taking a composition back must cause none.
        list->beforePost = [&posts](Dataset &) { ++posts; };
        Preedit(grid.get(), "ㅎ");
        auto *edit = qobject_cast<QLineEdit *>(editor());
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString());
        Preedit(grid.get(), QString()); // Backspace took the only jamo back
        // Taking back the only jamo restores the cell's own text, selected and unmodified, so
        // nothing counts as edited.
        QCOMPARE(edit->text(), QString("토공사"));
        QCOMPARE(edit->selectedText(), QString("토공사"));
        QVERIFY(!edit->isModified());
        QTest::keyClick(grid.get(), Qt::Key_Down);
        QVERIFY(!editor());
        // Down closed the editor without posting.
        QCOMPARE(posts, 0);
        QCOMPARE(nameAt(1), QString("토공사"));
    }

    void movingTheDatasetUnderAnOpenEditorKeepsItsTextInItsRow()
    {
        // Unlike a composition, a typed letter hands the focus to the editor.
        QTest::keyClick(grid.get(), Qt::Key_A); // opens the editor, which takes the focus
        QVERIFY(editor());
        QTest::keyClicks(editor(), "bc");
        // A click in the row header of row 2 closes the editor, writing "abc" into row 1, and
        // moves to row 2.
        QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(3, grid->verticalHeader()->sectionViewportPosition(2) + 3));
        QVERIFY(!editor());
        QCOMPARE(nameAt(1), QString("abc"));
        QCOMPARE(list->recNo(), 2);
        QCOMPARE(grid->currentIndex().row(), 2);
        QTest::keyClick(grid.get(), Qt::Key_X);
        QTest::keyClicks(editor(), "yz");
        // The open editor on row 2 writes "xyz" there before the grid follows the dataset to row
        // 0.
        list->first(); // a screen moves the dataset itself
        QCOMPARE(nameAt(2), QString("xyz"));
        QCOMPARE(list->recNo(), 0);
        QCOMPARE(grid->currentIndex().row(), 0);
    }

    void anEditorLeftUntouchedWritesNothing()
    {
        int posts = 0;
        list->beforePost = [&posts](Dataset &) { ++posts; };
        QVERIFY(grid->openCellEditor(grid->currentIndex()));
        // Opened without typing, Down moves to row 2 with no post; after typing x, Up posts
        // exactly once.
        QTest::keyClick(editor(), Qt::Key_Down);
        QVERIFY(!editor());
        QCOMPARE(list->recNo(), 2);
        QCOMPARE(posts, 0);
        QTest::keyClick(grid.get(), Qt::Key_X);
        QTest::keyClick(editor(), Qt::Key_Up);
        QCOMPARE(posts, 1);
        QCOMPARE(nameAt(2), QString("x"));
    }

    void aCellThatMayNotBeEditedTakesNoComposition_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("refusal"); // 0 none, 1 grid read-only, 2 OnShowEditor, 3 OnKeyPress
        QTest::newRow("calculated column") << 0 << 0;
        QTest::newRow("read-only grid") << 1 << 1;
        QTest::newRow("OnShowEditor refuses") << 1 << 2;
        QTest::newRow("typing guard drops the letter") << 1 << 3;
    }

    void aCellThatMayNotBeEditedTakesNoComposition()
    {
        QFETCH(int, column);
        QFETCH(int, refusal);
        grid->setCurrentIndex(grid->model()->index(1, column));
        grid->SetReadOnly(refusal == 1);
        if (refusal == 2)
            grid->OnShowEditor = [](const QString &field, bool &allow) { allow = field != "NAME"; };
        if (refusal == 3)
            grid->OnKeyPress = [](QChar &key) {
                // Drops every Hangul character, so each syllable committed below is dropped too.
                if (key.script() == QChar::Script_Hangul)
                    key = QChar();
            };
        Preedit(grid.get(), "ㅎ");
        Preedit(grid.get(), "하");
        Commit(grid.get(), "한");
        // Whatever the refusal, no editor opens and row and text stay as they were.
        QVERIFY(!editor());
        QCOMPARE(nameAt(1), QString("토공사"));
        QCOMPARE(list->recNo(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
    }

    void aNumberCellTakesNoCompositionAndRefusesLettersAsTyped()
    {
        // NAME is text; INO and ODRF take numbers.
        grid->setColumns({Column("NAME"), Column("INO"), Column("ODRF")});
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // The grid turns the input method on or off for each current column.
        QVERIFY(grid->inputMethodQuery(Qt::ImEnabled).toBool());
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QVERIFY(!grid->inputMethodQuery(Qt::ImEnabled).toBool());
        // A commit and the letter g into a number cell open no editor.
        Commit(grid.get(), "한"); // an input method that composes all the same
        QTest::keyClicks(grid.get(), "g");
        QVERIFY(!editor());
        // x and the comma are refused, leaving "12.5e1", which posts as 12.5 × 10¹ = 125.
        QTest::keyClicks(grid.get(), "1x,2.5e1");
        QVERIFY(editor());
        QVERIFY(!grid->inputMethodQuery(Qt::ImEnabled).toBool());
        Commit(grid.get(), "국");
        QCOMPARE(qobject_cast<QLineEdit *>(editor())->text(), QString("12.5e1"));
        QTest::keyClick(grid.get(), Qt::Key_Return); // Tab would leave the grid
        QTRY_VERIFY(!editor());
        QTest::keyClick(grid.get(), Qt::Key_Right);
        QCOMPARE(grid->currentIndex().column(), 2);
        QCOMPARE(list->valueOf(1, list->fieldIndex("INO")).toDouble(), 125.0);
        QTest::keyClicks(grid.get(), "3.e4");
        // In ODRF the dot and the e are refused as well, leaving "34".
        QCOMPARE(qobject_cast<QLineEdit *>(editor())->text(), QString("34"));
    }

    void aTypedKeyNeverSearchesForARow()
    {
        grid->setCurrentIndex(grid->model()->index(0, 0)); // the number column reads 1, 2, 3
        // Typing 3 in a column whose row 2 reads 3 does not jump there.
        QTest::keyClicks(grid.get(), "3");
        Commit(grid.get(), "철");
        QCOMPARE(grid->currentIndex().row(), 0);
        QCOMPARE(list->recNo(), 0);
    }

    void keysTypedInTheEditorReachTheGridsHooksFirst()
    {
        QList<int> seen;
        // OnKeyDown sees the key code first; zeroing Return leaves Enter to the screen, so the
        // editor stays open.
        grid->OnKeyDown = [&seen](int &key, Qt::KeyboardModifiers) {
            seen.append(key);
            if (key == Qt::Key_Return)
                key = 0; // the screen moves the cell itself
        };
        QTest::keyClick(grid.get(), Qt::Key_A);
        QVERIFY(editor());
        QTest::keyClick(editor(), Qt::Key_F3);
        QTest::keyClick(editor(), Qt::Key_Return);
        QCOMPARE(seen, QList<int>({Qt::Key_A, Qt::Key_F3, Qt::Key_Return}));
        QVERIFY(editor()); // Enter was the screen's
        QCOMPARE(qobject_cast<QLineEdit *>(editor())->text(), QString("a"));
    }

    void theScreensEnterMovesOnAndKeepsTheText()
    {
        // Enter runs the hook, which moves to column 2 on the same row and posts the text.
        enterMovesRight();
        Preedit(grid.get(), "ㄷ");
        Commit(grid.get(), "돌");
        QTest::keyClick(grid.get(), Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QCOMPARE(nameAt(1), QString("돌"));
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 2));
        QCOMPARE(list->recNo(), 1);
    }

    // The screens read their lists again after most commands: the cursor stays in the
    // column it was in, on the row the dataset goes to.
    void aRefreshKeepsTheCurrentColumn()
    {
        grid->setCurrentIndex(grid->model()->index(1, 2));
        // A refresh keeps the cursor on (1, 2).
        list->refresh();
        QCOMPARE(grid->currentIndex(), grid->model()->index(1, 2));
        list->disableControls();
        list->first();
        // With controls back on, the grid follows the dataset to row 0 and keeps column 2.
        list->enableControls();
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 2));
    }

    void aCommitIntoAnOpenEditorPassesTheTypingGuard()
    {
        // The guard drops 국; the first commit opens the editor, the second must pass the guard on
        // its way into it.
        grid->OnKeyPress = [](QChar &key) {
            if (key == QChar(u'국'))
                key = QChar();
        };
        Commit(grid.get(), "한");
        Commit(grid.get(), "국");
        QCOMPARE(qobject_cast<QLineEdit *>(editor())->text(), QString("한"));
    }

    void aPickListNearTheBottomOfTheScreenOpensAbove()
    {
        const QRect screen = grid->screen()->geometry();
        // About 110 pixels from the screen's bottom, too little room for the list below the cell.
        grid->move(screen.left() + 10, screen.bottom() - 110);
        // QTRY because the window system may place the window later.
        QTRY_VERIFY(grid->geometry().top() > screen.bottom() - 120);
        // Row 2's UNIT cell, which has the pick list.
        grid->setCurrentIndex(grid->model()->index(2, 2));
        QVERIFY(grid->openCellEditor(grid->currentIndex()));
        auto *edit = qobject_cast<THDBGridInplaceEdit *>(editor());
        QVERIFY(edit);
        QCOMPARE(edit->editStyle(), THDBGridInplaceEdit::esPickList);
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(edit->listVisible());
        const QRect listArea = edit->activeList()->geometry();
        // The whole list lies above the editor's top edge in screen coordinates, and is as wide as
        // the editor.
        QVERIFY(listArea.bottom() < edit->mapToGlobal(QPoint(0, 0)).y() + 1);
        QCOMPARE(listArea.width(), edit->width());
    }

    void escapeClosesThePickListLeavingTheTextAndEnterTakesTheItem()
    {
        grid->setCurrentIndex(grid->model()->index(0, 2));
        QVERIFY(grid->openCellEditor(grid->currentIndex()));
        auto *edit = qobject_cast<THDBGridInplaceEdit *>(editor());
        edit->setText("식");
        // Space drops the pick list down.
        QTest::keyClick(edit, Qt::Key_Space);
        QVERIFY(edit->listVisible());
        QCOMPARE(edit->activeList()->count(), 5);
        QCOMPARE(edit->activeList()->visualItemRect(edit->activeList()->item(1)).height(), THPopupListBox::ItemHeight);
        QTest::keyClick(edit, Qt::Key_Down); // goes to the list
        QVERIFY(edit->activeList()->currentItem());
        // Esc after Down into the list closes only the list and keeps "식" in the editor.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!edit->listVisible());
        QCOMPARE(edit->text(), QString("식"));
        QVERIFY(editor()); // Esc closed the list, not the editor
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        // The list searches "m3" without regard to case and lands on M3.
        QTest::keyClicks(edit, "m3");
        QCOMPARE(edit->activeList()->currentItem()->text(), QString("M3"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->listVisible());
        QCOMPARE(edit->text(), QString("M3"));
        // The first Enter took the item and closed the list; this one posts it.
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QCOMPARE(list->valueOf(0, list->fieldIndex("UNIT")).toString(), QString("M3"));
    }

    void aLookupListShowsTwentyRowsAndWritesTheKey()
    {
        THDBGridInplaceEdit *edit = openLookup({"중공종7", "중공종8", "중공종9"});
        QVERIFY(edit);
        QCOMPARE(edit->editStyle(), THDBGridInplaceEdit::esDataList);
        // The list is sized for LookupRows rows even though only three exist.
        edit->DropDown();
        THPopupListBox *box = edit->activeList();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->height(), box->heightForRows(THDBGridInplaceEdit::LookupRows));
        QCOMPARE(box->currentRow(), -1); // key 1 names no row
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Down);
        // Two Downs go from no row to row 0, then row 1, key 8.
        QTest::keyClick(edit, Qt::Key_Return); // closes the list, taking its row
        QCOMPARE(edit->text(), QString("중공종8"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!editor());
        // The key 8 is written to ACODE, and the cell shows its name.
        QCOMPARE(list->valueOf(0, list->fieldIndex("ACODE")).toInt(), 8);
        QCOMPARE(grid->model()->data(grid->model()->index(0, 1), Qt::DisplayRole).toString(), QString("중공종8"));
    }

    // Two lookup rows with the same name: the one chosen is the key written.
    void aLookupListWritesTheChosenRowsKeyItself()
    {
        // Both names get keys 7 and 8.
        THDBGridInplaceEdit *edit = openLookup({"토공", "토공"});
        QVERIFY(edit);
        edit->DropDown();
        QTest::keyClick(edit, Qt::Key_Down);
        QTest::keyClick(edit, Qt::Key_Down);
        // Two Downs reach row 1, the second 토공, whose key is 8.
        QCOMPARE(edit->activeList()->currentRow(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return);
        QTRY_VERIFY(!editor());
        QCOMPARE(list->valueOf(0, list->fieldIndex("ACODE")).toInt(), 8);
        // The key reaches the database, read back for the work item whose ODRF is 1.
        QCOMPARE(db->scalar("select ACODE from NDTAIL where ABFS='A' and ODRF=1").toInt(), 8);
    }

    void ctrlEnterInAnEllipsisCellRunsTheEditButton()
    {
        DatasetColumn name = Column("NAME");
        name.buttonStyle = DatasetColumn::cbsEllipsis;
        grid->setColumns({name});
        int clicks = 0;
        grid->OnEditButtonClick = [&clicks] { ++clicks; };
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QVERIFY(grid->openCellEditor(grid->currentIndex()));
        auto *edit = qobject_cast<THDBGridInplaceEdit *>(editor());
        QCOMPARE(edit->editStyle(), THDBGridInplaceEdit::esEllipsis);
        // Ctrl+Enter runs OnEditButtonClick, as does a click on the button; a click on the text
        // does not.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicks, 1);
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->buttonRect().center());
        QCOMPARE(clicks, 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
        QCOMPARE(clicks, 2);
    }

    void pickListTypeAhead_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("row");
        // Forty keys at 0, 10, … 390 ms, all inside the two-second window.
        QList<int> quick(40);
        for (int i = 0; i < 40; ++i)
            quick[i] = i * 10;
        QTest::newRow("one key") << "나" << QList<int>{0} << "나" << 2;
        QTest::newRow("keys within two seconds build on") << "가나" << QList<int>{0, 1500} << "가나" << 1;
        QTest::newRow("exactly two seconds still builds on") << "가나" << QList<int>{0, 2000} << "가나" << 1;
        // 2001 ms after 가, 나 starts a new search and finds 나무, row 2.
        QTest::newRow("a pause resets the search") << "가나" << QList<int>{0, 2001} << "나" << 2;
        // "AB" matches "abc", row 3.
        QTest::newRow("letters match either case") << "AB" << QList<int>{0, 10} << "AB" << 3;
        // The search keeps its first 32 characters; no item starts with them, and the current row
        // expected is abc, row 3.
        QTest::newRow("at most 32 characters") << QString(40, 'a') << quick << QString(32, 'a') << 3;
    }

    void pickListTypeAhead()
    {
        QFETCH(QString, keys);
        QFETCH(QList<int>, times);
        QFETCH(QString, search);
        QFETCH(int, row);
        THPopupListBox box(nullptr);
        box.addItems({"가설", "가나다", "나무", "abc", "abd"});
        qint64 now = 0;
        // An injected clock, so the key times come from the data; they are offset from 10000 ms.
        box.Clock = [&now] { return now; };
        for (int i = 0; i < keys.size(); ++i) {
            now = 10000 + times.at(i);
            box.TypeAhead(keys.at(i));
        }
        QCOMPARE(box.searchText(), search);
        QCOMPARE(box.currentRow(), row);
    }

    void backspaceAndEscapeClearTheSearch()
    {
        THPopupListBox box(nullptr);
        box.addItems({"가설", "나무"});
        box.TypeAhead(u'나');
        // Backspace and Esc each empty the search.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.searchText(), QString());
        box.TypeAhead(u'가');
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(box.searchText(), QString());
    }

    void theStringGridDrawsCellsThroughItsHandler()
    {
        THStringGrid sheet(3, 3);
        sheet.SetFixedColor(QColor(0xd9, 0xd7, 0xcc));
        // SetCells takes the column first, then the row.
        sheet.SetCells(1, 1, "합계");
        using Cells = QSet<QPair<int, int>>;
        Cells fixed;
        // The handler sees every cell with its fixed flag; it records the fixed ones and paints
        // (2, 2) red.
        sheet.OnDrawCell = [&fixed](QPainter &canvas, int col, int row, const QRect &rect, bool, bool isFixed) {
            if (isFixed)
                fixed.insert({col, row});
            if (col == 2 && row == 2)
                canvas.fillRect(rect, Qt::red);
        };
        sheet.resize(400, 200);
        const QImage shown = sheet.grab().toImage();
        // Row 0 and column 0 are fixed: all of row 0 plus column 0's rows 1 and 2.
        const Cells expected = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}};
        QCOMPARE(fixed, expected);
        // visualRect is in viewport coordinates; grab covers the whole widget, hence the viewport
        // offset.
        const QRect redCell = sheet.visualRect(sheet.model()->index(2, 2)).translated(sheet.viewport()->pos());
        QCOMPARE(shown.pixelColor(redCell.center()), QColor(Qt::red));
        const QRect fixedCell = sheet.visualRect(sheet.model()->index(0, 1)).translated(sheet.viewport()->pos());
        // The fixed cell at row 0, column 1 is painted in SetFixedColor's colour.
        QCOMPARE(shown.pixelColor(fixedCell.center()), QColor(0xd9, 0xd7, 0xcc));
    }

    void theStringGridHandsOverTheWholeComposition()
    {
        THStringGrid sheet(6, 5);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        sheet.setFocus();
        // setCurrentCell takes the row first, Cells the column first: row 2, column 3 is read back
        // as Cells(3, 2).
        sheet.setCurrentCell(2, 3);
        // A preedit of several syllables opens the editor; the commit replaces it whole.
        Preedit(&sheet, "한국ㅇ");
        QVERIFY(sheet.cellDelegate().editor());
        Commit(&sheet, "한국어");
        QCOMPARE(qobject_cast<QLineEdit *>(sheet.cellDelegate().editor())->text(), QString("한국어"));
        QTest::keyClick(&sheet, Qt::Key_Return);
        QTRY_COMPARE(sheet.Cells(3, 2), QString("한국어"));
        sheet.setCurrentCell(0, 3); // a fixed row
        // Row 0 is fixed; a commit there opens no editor and writes nothing.
        Commit(&sheet, "가");
        QVERIFY(!sheet.cellDelegate().editor());
        QCOMPARE(sheet.Cells(3, 0), QString());
    }

    // In the string grid too, the next word goes whole into the cell a move reached, in
    // place of its text; Tab opens the next cell's editor with its text selected.
    void theStringGridTypesOnInTheCellAMoveReaches_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        // The screen's Enter from (1, 1) posts and goes down to (2, 1); Tab goes right to (1, 2);
        // Down goes to (2, 1).
        QTest::newRow("the screen's Enter") << int(Qt::Key_Return) << 2 << 1;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 1 << 2;
        QTest::newRow("Down") << int(Qt::Key_Down) << 2 << 1;
    }
    void theStringGridTypesOnInTheCellAMoveReaches()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, col);
        THStringGrid sheet(4, 4);
        sheet.SetCells(col, row, "old");
        // On '\r' the hook drops the key, posts the editor and moves down one row itself.
        sheet.OnKeyPress = [&sheet](QChar &typed) {
            if (typed == QLatin1Char('\r')) {
                typed = QChar();
                sheet.PostEditor();
                sheet.setCurrentCell(sheet.currentRow() + 1, sheet.currentColumn());
            }
        };
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        sheet.setFocus();
        sheet.setCurrentCell(1, 1);
        Commit(&sheet, "가");
        Preedit(&sheet, "나");
        // Every move must first write 가 and the composing 나 into (1, 1).
        QTest::keyClick(&sheet, Qt::Key(key));
        QTRY_COMPARE(sheet.Cells(1, 1), QString("가나"));
        // The closed editor is deleted later; flushing that first makes the focus check see the
        // sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor is gone
        QCOMPARE(QApplication::focusWidget(), &sheet);
        QCOMPARE(sheet.currentIndex(), sheet.model()->index(row, col));

        Preedit(&sheet, "다");
        Commit(&sheet, "다");
        Preedit(&sheet, "라");
        // The composing 라 is posted along with 다, replacing "old".
        sheet.PostEditor();
        QCOMPARE(sheet.Cells(col, row), QString("다라"));
    }

    // A screen's command reads the cells after PostEditor: what was typed, the syllable
    // still composing included, is in its cell and the editor is closed; an editor
    // opened without typing leaves its cell as it was.
    void theStringGridPostsItsEditorForTheScreen()
    {
        THStringGrid sheet(3, 3);
        sheet.SetCells(1, 1, "old");
        sheet.SetCells(2, 1, "kept");
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        sheet.setFocus();
        sheet.setCurrentCell(1, 1);
        // Typed digits open the editor; the composing 가 joins them when PostEditor writes the
        // cell.
        QTest::keyClicks(&sheet, "12");
        Preedit(&sheet, "가");
        sheet.PostEditor();
        QVERIFY(!sheet.cellDelegate().editor());
        QCOMPARE(sheet.Cells(1, 1), QString("12가"));

        sheet.setCurrentCell(1, 2);
        // F2 opens the editor without typing; posting it leaves "kept" unchanged.
        QTest::keyClick(&sheet, Qt::Key_F2);
        QVERIFY(sheet.cellDelegate().editor());
        sheet.PostEditor();
        QVERIFY(!sheet.cellDelegate().editor());
        QCOMPARE(sheet.Cells(2, 1), QString("kept"));
        sheet.PostEditor(); // nothing open: nothing happens
        QCOMPARE(sheet.Cells(1, 1), QString("12가"));
    }
};

VEK_TEST(TestImeGrid)
#include "tst_ImeGrid.moc"
