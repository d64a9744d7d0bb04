/*
 * Tests the work-item list on the main window. They cover the grid's keys, move mode under F9,
 * deletion and its cascade to lower rows, and how the item dialog is set up for adding, editing,
 * the sum menu and the bulk adjustment. They also cover drill-down to lower screens and
 * recalculated totals. Each test builds an Estimate: a temporary database, a main window over it,
 * a MessageAnswerer, and ScreenStandIns that record each screen opening with its setup and run the
 * test's work callback in the screen's place. Tests insert NDTAIL rows, call open, drive keys or
 * buttons, and compare the shown rows, the recorded openings and messages, the global DataChanged
 * and InsertMode flags, and row counts in the table.
 */
#include "app/BulkAdjustment.h"
#include "app/MainWindow.h"
#include "app/ItemRows.h"
#include "app/ScreenOpening.h"
#include "app/StatusBar.h"
#include "app/TotalBar.h"
#include "app/WorkItemList.h"
#include "components/CurrencyEdit.h"
#include "components/DataGrid.h"
#include "components/EffectLabel.h"
#include "components/SpeedButton.h"
#include "core/DataModule.h"
#include "core/Environment.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SqlRoutines.h"
#include "tests/app/ScreenStandIns.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace vek;

namespace {

// Titles and questions as the list shows them, with the leading spaces that pad them. The tests
// compare them exactly.
const QString AddTitle = QString(25, u' ') + QStringLiteral("내  역  서  공  종  명  등  록");
const QString EditTitle = QString(25, u' ') + QStringLiteral("내  역  서  공  종  명  수  정");
const QString DeleteQuestion = QStringLiteral(" 자료를 정말 삭제하겠습니까?");
const QString QuitQuestion = QStringLiteral(" 작업을 종료하겠습니까 ??");
const QString NoProjectName = QStringLiteral("공사명이 입력되지 않았습니다.");

// A working database with the main window over it (not shown: no start-up runs), its
// project named, the document unchanged and in append mode, and stand-ins on the screens.
class Estimate {
public:
    // The fixture's state is program-wide, so each test starts from fresh globals and a fixed
    // window rectangle.
    Estimate()
    {
        // This rectangle is what the dialog and screen placements are compared against
        // (ItemRowDialogPlacement, CostStatementPlacement, and the fixed drill-down rectangles).
        window.setGeometry(85, 20, 1110, 957);
        window.dGongSa->setText(QStringLiteral("강남 오피스텔 신축공사"));
        // These flags are globals shared by every test. Clearing them stops one test's add, insert
        // or edit mode from leaking into the next.
        DataChanged = false;
        InsertMode = false;
        InputKind = 0;
    }

    TWorkItemList &list() { return *window.WorkItems; }
    Dataset &items() { return db.module().TAlst; }

    // A work item with ACODE = code, amounts 100, 10, 1 and 111 times the code.
    void add(const QString &name, int code, int odrf, const QVariantHash &more = {})
    {
        // For code 3 this gives PCST12 300, LCST12 30, SCST12 3 and CSTTAL 333. Entries in more
        // then replace any of these, or add columns such as SUB or TAG.
        QVariantHash row{{"ABFS", "A"}, {"TAG", "A"}, {"ACODE", code}, {"ODRF", odrf}, {"NOADD", name},
                         {"UNIT", QStringLiteral("식")}, {"INO", 1}, {"PCST12", 100 * code}, {"LCST12", 10 * code},
                         {"SCST12", code}, {"CSTTAL", 111 * code}};
        for (auto it = more.begin(); it != more.end(); ++it)
            row[it.key()] = it.value();
        db.insertRow(row);
    }
    // Work items r1.. with the ODRFs given.
    void addNumbered(const QList<int> &odrfs)
    {
        // Names are r1, r2 and so on, with ACODE i+1, so {1,2,4,7,8} gives r3 with ACODE 3 and
        // ODRF 4.
        for (int i = 0; i < odrfs.size(); ++i)
            add(QStringLiteral("r%1").arg(i + 1), i + 1, odrfs.at(i));
    }
    // Totals are refreshed after opening, and DataChanged is cleared last, so any change a test
    // sees comes from its own step.
    void open()
    {
        list().OpenList();
        list().RefreshTotals();
        DataChanged = false;
    }
    // Moves the dataset's cursor, which makes the found row the list's current row. QFAIL returns
    // from this helper only; the failure is recorded and the caller goes on.
    void goTo(const QString &name)
    {
        for (items().first(); !items().eof(); items().next())
            if (items().asString("NOADD").trimmed() == name)
                return;
        QFAIL(qPrintable("no work item " + name));
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the grid, so they reach the list's key handling as a user's would.
        QTest::keyClick(list().GrdAlst, key, modifiers);
    }
    // The rows as the list shows them: "name:No", the No column as shown.
    QStringList shown()
    {
        QStringList rows;
        Dataset &ds = items();
        for (int i = 0; i < ds.recordCount(); ++i)
            rows.append(ds.valueOf(i, ds.fieldIndex("NOADD")).toString().trimmed() + u':'
                        + ds.valueOf(i, ds.fieldIndex("RTG")).toString());
        return rows;
    }
    QString current() { return items().asString("NOADD").trimmed(); }
    // Runs a changing statement on the working database and commits it.
    void execute(const QString &sql, const QVariantList &params)
    {
        // The commit is checked, so a failed write fails the test rather than leaving the list
        // reading old data.
        db.module().SQLConect.execute(sql, params);
        QVERIFY(db.module().SQLConect.commit());
    }
    // The condition is pasted into the statement as text.
    int count(const QString &where) { return db.scalar("select count(*) from NDTAIL where " + where).toInt(); }
    // Reads the total bar's material figure, which the tests use as a check on which rows are
    // counted.
    double material() { return list().TotalBar->LPCST11->Value(); }

    TempDatabase db;
    // Unqueued questions are answered no, as the Esc and Del rows of theGridsKeys show by keeping
    // every row.
    MessageAnswerer answers{false};
    Tmainf window;
    ScreenStandIns screens{window, [this] { return window.QuitBtn; }};
};

} // namespace

class TestWorkItemList : public QObject {
    Q_OBJECT

private slots:
    // The fixture's rows show their ODRF as No (1, 2, 4, 5, 7). Each data row names the current
    // row, whether F9 marks it first, the project name, the key, and what must follow.
    void theGridsKeys_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("moving");
        QTest::addColumn<QString>("project");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("rowsAfter");
        const QString name = QStringLiteral("강남 오피스텔");
        const QStringList rows{"r1:1", "r2:2", "sub:4", "left:5", "rate:7"};
        const QStringList none;
        const int plain = Qt::NoModifier;
        // Without a project name, or with blanks only, F2 stops at the message and opens nothing.
        QTest::newRow("F2 without a project name") << "r1" << false << "" << int(Qt::Key_F2) << plain
                                                   << QStringList{NoProjectName} << none << rows;
        QTest::newRow("F2 with only blanks as project name") << "r1" << false << "   " << int(Qt::Key_F2) << plain
                                                             << QStringList{NoProjectName} << none << rows;
        QTest::newRow("F2") << "r1" << false << name << int(Qt::Key_F2) << plain << none << QStringList{"ItemDialog"}
                            << rows;
        QTest::newRow("F3") << "r1" << false << name << int(Qt::Key_F3) << plain << none << QStringList{"ItemDialog"}
                            << rows;
        // Subtotal, left-out and rate rows open nothing under F3 or Enter. On a work item, Enter
        // opens line items when SUB is 0 and middle groups when SUB is 1.
        QTest::newRow("F3 on a subtotal row") << "sub" << false << name << int(Qt::Key_F3) << plain << none << none
                                              << rows;
        QTest::newRow("Enter: line items") << "r1" << false << name << int(Qt::Key_Return) << plain << none
                                           << QStringList{"LineItemScreen"} << rows;
        QTest::newRow("Enter: middle groups") << "r2" << false << name << int(Qt::Key_Enter) << plain << none
                                              << QStringList{"MiddleGroupScreen"} << rows;
        QTest::newRow("Enter on a subtotal row") << "sub" << false << name << int(Qt::Key_Return) << plain << none
                                                 << none << rows;
        QTest::newRow("Enter on a left-out row") << "left" << false << name << int(Qt::Key_Return) << plain << none
                                                 << none << rows;
        QTest::newRow("Enter on a rate row") << "rate" << false << name << int(Qt::Key_Return) << plain << none << none
                                             << rows;
        // The quit question is answered no, so the window stays and its database stays ready.
        QTest::newRow("Esc asks to quit") << "r1" << false << name << int(Qt::Key_Escape) << plain
                                          << QStringList{QuitQuestion} << none << rows;
        QTest::newRow("Del, answered no") << "r1" << false << name << int(Qt::Key_Delete) << plain
                                          << QStringList{DeleteQuestion} << none << rows;
        QTest::newRow("F10") << "r1" << false << name << int(Qt::Key_F10) << plain << none << QStringList{"ItemDialog"}
                             << rows;
        QTest::newRow("Ins in the grid inserts nothing")
            << "r1" << false << name << int(Qt::Key_Insert) << plain << none << none << rows;
        const QStringList renumbered{"r1:1", "r2:2", "sub:3", "left:4", "rate:5"};
        // Alt+R renumbers every row 1 to n whichever row is current, and Shift does not change
        // that.
        QTest::newRow("Alt+R") << "left" << false << name << int(Qt::Key_R) << int(Qt::AltModifier) << none << none
                               << renumbered;
        QTest::newRow("Alt+Shift+R") << "left" << false << name << int(Qt::Key_R)
                                     << int(Qt::AltModifier | Qt::ShiftModifier) << none << none << renumbered;
        // In move mode the marked row shows ☞ in its No column. Esc, Del, F2 and F3 then do
        // nothing, while F10 still opens the dialog.
        const QStringList marked{"r1:☞", "r2:2", "sub:4", "left:5", "rate:7"};
        QTest::newRow("Esc in move mode") << "r1" << true << name << int(Qt::Key_Escape) << plain << none << none
                                          << marked;
        QTest::newRow("Del in move mode") << "r1" << true << name << int(Qt::Key_Delete) << plain << none << none
                                          << marked;
        QTest::newRow("F2 in move mode") << "r1" << true << name << int(Qt::Key_F2) << plain << none << none << marked;
        QTest::newRow("F3 in move mode") << "r1" << true << name << int(Qt::Key_F3) << plain << none << none << marked;
        QTest::newRow("F10 in move mode") << "r1" << true << name << int(Qt::Key_F10) << plain << none
                                          << QStringList{"ItemDialog"} << marked;
    }
    void theGridsKeys()
    {
        QFETCH(QString, row);
        QFETCH(bool, moving);
        QFETCH(QString, project);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, rowsAfter);
        Estimate e;
        e.add("r1", 1, 1);
        // SUB 1 makes r2 a work item with middle groups, so Enter on it opens MiddleGroupScreen.
        e.add("r2", 2, 2, {{"SUB", 1}});
        e.add("sub", 3, 4, {{"TAG", "T"}, {"ICD1", 3}});
        e.add("left", 4, 5, {{"TAG", "E"}});
        e.add("rate", 5, 7, {{"TAG", "R"}});
        e.open();
        // Set after open, so the data row's project name is in force only for the key under test.
        e.window.dGongSa->setText(project);
        e.goTo(row);
        // F9 marks the current row and starts move mode before the key under test.
        if (moving)
            e.key(Qt::Key_F9);

        e.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(e.answers.texts(), messages);
        QCOMPARE(e.screens.names(), opened);
        QCOMPARE(e.shown(), rowsAfter);
        // No key in these rows starts or ends move mode, or moves the current row.
        QCOMPARE(e.list().MoveMode(), moving);
        QVERIFY(e.window.DatabaseReady());
        QCOMPARE(e.current(), row);
    }

    void aMoveIsOneRowBeforeItsTarget_data()
    {
        // Rows for a move done as one step. The dropped row takes the target's number, every row
        // from the target on gains one, and a gap stays at the moved row's old number. For
        // example, r5 onto r2 gives r5:2, r2:3 to r4:5, then r6:7 and r7:8.
        QTest::addColumn<QStringList>("steps"); // a row name goes to that row; else a key
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("changed");
        QTest::newRow("row 5 onto row 2") << QStringList{"r5", "F9", "r2", "Enter"}
                                          << QStringList{"r1:1", "r5:2", "r2:3", "r3:4", "r4:5", "r6:7", "r7:8"} << "r5"
                                          << true;
        QTest::newRow("row 2 onto row 5: it moves down, before row 5")
            << QStringList{"r2", "F9", "r5", "Enter"}
            << QStringList{"r1:1", "r3:3", "r4:4", "r2:5", "r5:6", "r6:7", "r7:8"} << "r2" << true;
        // A second F9 on another row unmarks without moving anything, so nothing is changed and
        // the current row is where F9 was pressed.
        QTest::newRow("F9 twice: marks cleared, order kept")
            << QStringList{"r3", "F9", "r6", "F9"}
            << QStringList{"r1:1", "r2:2", "r3:3", "r4:4", "r5:5", "r6:6", "r7:7"} << "r6" << false;
        // After a move, Alt+R closes the gap: the rows read 1 to 7 with r6 still current.
        QTest::newRow("a move, then Alt+R: 1..n, the same row current")
            << QStringList{"r5", "F9", "r2", "Enter", "r6", "Alt+R"}
            << QStringList{"r1:1", "r5:2", "r2:3", "r3:4", "r4:5", "r6:6", "r7:7"} << "r6" << true;
    }
    void aMoveIsOneRowBeforeItsTarget()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        QFETCH(QString, current);
        QFETCH(bool, changed);
        Estimate e;
        e.addNumbered({1, 2, 3, 4, 5, 6, 7});
        e.open();
        for (const QString &step : steps) {
            if (step == "F9")
                e.key(Qt::Key_F9);
            else if (step == "Enter")
                e.key(Qt::Key_Return);
            else if (step == "Alt+R")
                e.key(Qt::Key_R, Qt::AltModifier);
            else
                e.goTo(step);
        }
        QCOMPARE(e.shown(), rows);
        QCOMPARE(e.current(), current);
        QCOMPARE(DataChanged, changed);
        QVERIFY(!e.list().MoveMode());
        // The MVE mark is held in the table, and every case must leave it cleared.
        QCOMPARE(e.count("ABFS='A' and MVE='T'"), 0);
        QVERIFY(e.screens.openings.isEmpty());
    }

    // While a row is marked the tool band is off and "자료이동" shows; the drop ends both.
    void moveModeDisablesTheToolBand()
    {
        Estimate e;
        e.addNumbered({1, 2, 3});
        e.open();
        e.goTo("r3");
        e.key(Qt::Key_F9);
        QVERIFY(e.list().MoveMode());
        // Only while a row is marked does the tag label show "자료이동". It is hidden again once the
        // row is dropped.
        QVERIFY(e.list().TagLabel->isVisibleTo(&e.window));
        QCOMPARE(e.list().TagLabel->Caption(), QStringLiteral("자료이동"));
        for (TRxSpeedButton *button : e.window.ToolBandButtons())
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        // The mark is written to the table at once, on the marked row only.
        QCOMPARE(e.count("ABFS='A' and MVE='T' and NOADD='r3'"), 1);

        e.goTo("r1");
        e.key(Qt::Key_Return);
        QVERIFY(!e.list().MoveMode());
        QVERIFY(!e.list().TagLabel->isVisibleTo(&e.window));
        for (TRxSpeedButton *button : e.window.ToolBandButtons())
            QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
        // r3 dropped on r1 takes number 1, and r1 and r2 follow as 2 and 3.
        QCOMPARE(e.shown(), (QStringList{"r3:1", "r1:2", "r2:3"}));
    }

    void F9OnAnEmptyListDoesNothing()
    {
        Estimate e;
        e.open();
        // With no rows, F9 marks nothing, and the keys after it produce no message and no opening,
        // F10 included.
        e.key(Qt::Key_F9);
        QVERIFY(!e.list().MoveMode());
        QVERIFY(!e.list().TagLabel->isVisibleTo(&e.window));
        QVERIFY(e.list().AppBtn0->isEnabled());
        e.key(Qt::Key_Return);
        e.key(Qt::Key_Delete);
        e.key(Qt::Key_F3);
        e.key(Qt::Key_F10);
        QVERIFY(e.answers.texts().isEmpty());
        QVERIFY(e.screens.openings.isEmpty());
    }

    void deletes_data()
    {
        // Material per row is 100 × its code, so r1 to r5 total 1,500. Deleting r3 leaves 1,200,
        // deleting r5 leaves 1,000, and in the gap case deleting r4 leaves 1,100.
        QTest::addColumn<QList<int>>("odrfs");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<double>("material");
        QTest::addColumn<bool>("cascade");
        const QList<int> five{1, 2, 3, 4, 5};
        const QStringList withoutThird{"r1:1", "r2:2", "r4:3", "r5:4"};
        // Only a work item (TAG A) takes its lower rows with it. Subtotal, rate and left-out rows
        // are deleted alone.
        QTest::newRow("row 3 of 5 with its groups, line items and breakdowns")
            << five << "r3" << "A" << true << withoutThird << "r4" << 1200.0 << true;
        QTest::newRow("a subtotal row alone") << five << "r3" << "T" << true << withoutThird << "r4" << 1200.0 << false;
        QTest::newRow("a rate row alone") << five << "r3" << "R" << true << withoutThird << "r4" << 1200.0 << false;
        QTest::newRow("a left-out row alone") << five << "r3" << "E" << true << withoutThird << "r4" << 1200.0 << false;
        // After deleting the last row, the row before it becomes current. Otherwise the row after
        // the deleted one does.
        QTest::newRow("the last row: the new last is current")
            << five << "r5" << "A" << true << QStringList{"r1:1", "r2:2", "r3:3", "r4:4"} << "r4" << 1000.0 << true;
        // ODRFs 1, 2, 4, 7, 8: deleting r4 renumbers what remains to 1 to 4, so r3 shows 3 and r5
        // shows 4, and r5 is current.
        QTest::newRow("a row after a gap is no last row")
            << QList<int>{1, 2, 4, 7, 8} << "r4" << "A" << true << QStringList{"r1:1", "r2:2", "r3:3", "r5:4"} << "r5"
            << 1100.0 << true;
        // A no keeps every row, the total and DataChanged as they were.
        QTest::newRow("answered no") << five << "r3" << "A" << false
                                     << QStringList{"r1:1", "r2:2", "r3:3", "r4:4", "r5:5"} << "r3" << 1500.0 << false;
    }
    void deletes()
    {
        QFETCH(QList<int>, odrfs);
        QFETCH(QString, deleted);
        QFETCH(QString, tag);
        QFETCH(bool, answer);
        QFETCH(QStringList, rows);
        QFETCH(QString, current);
        QFETCH(double, material);
        QFETCH(bool, cascade);
        Estimate e;
        e.addNumbered(odrfs);
        // addNumbered gave row rN the code N, so "r3" gives 3.
        const int code = deleted.mid(1).toInt();
        e.execute("update NDTAIL set TAG=? where ACODE=? and ABFS='A'", {tag, code});
        // Below the row: a middle group with a small group, line items at each level, two
        // unit-price items, one of whose keys a line item of work item 9 uses too.
        const QVariantHash k1{{"ICD1", 1}, {"ICD2", 1}, {"ICD3", 1}};
        const QVariantHash k2{{"ICD1", 2}, {"ICD2", 2}, {"ICD3", 2}};
        // Every lower row gets ODRF 1. The fixed keys are merged over more, so more only adds
        // columns.
        const auto row = [](int a, int b, int s, const char *abfs, const char *tag, QVariantHash more = {}) {
            more.insert({{"ACODE", a}, {"BCODE", b}, {"SCODE", s}, {"ABFS", abfs}, {"TAG", tag}, {"ODRF", 1}});
            return more;
        };
        // Five rows under the deleted code (a middle group, a small group, and three line items),
        // which is the count of 5 kept when nothing cascades.
        e.db.insertRow(row(code, 1, 0, "B", "B", {{"SUB", 1}}));
        e.db.insertRow(row(code, 1, 1, "F", "F"));
        e.db.insertRow(row(code, 0, 0, "S", "D", k1));
        e.db.insertRow(row(code, 1, 1, "S", "D", k2));
        e.db.insertRow(row(code, 1, 1, "S", "M"));
        // Work item 9's line item shares key set k2. The unit-price item with k2 must survive the
        // cascade, while the one with only k1 goes.
        e.db.insertRow(row(9, 0, 0, "S", "D", k2));
        e.db.insertRow(row(0, 0, 0, "X", "N", k1));
        e.db.insertRow(row(0, 0, 0, "X", "N", k2));
        // A statement row outside the work items, which no deletion may touch.
        e.db.insertRow(row(0, 0, 0, "W", "E"));
        e.open();
        e.goTo(deleted);
        // Queued for the delete question, which is the only message the test expects.
        e.answers.queueAnswer(answer);

        e.key(Qt::Key_Delete);

        QCOMPARE(e.answers.texts(), QStringList{DeleteQuestion});
        QCOMPARE(e.shown(), rows);
        QCOMPARE(e.current(), current);
        QCOMPARE(e.material(), material);
        QCOMPARE(DataChanged, answer);
        QCOMPARE(e.count(QStringLiteral("ABFS<>'A' and ACODE=%1").arg(code)), cascade ? 0 : 5);
        QCOMPARE(e.count("ABFS='X' and ICD1=1"), cascade ? 0 : 1);
        QCOMPARE(e.count("ABFS='X' and ICD1=2"), 1);
        QCOMPARE(e.count("ABFS='W'"), 1);
        QCOMPARE(e.count("ACODE=9"), 1);
    }

    // The work callback stands in for the dialog: it adds a row and marks the document changed, as
    // the dialog would.
    void addingOpensTheItemDialogForANewWorkItem()
    {
        Estimate e;
        e.open();
        // Turns insert mode on, which the add button on an empty list must turn off again.
        e.window.MsgbarClick();
        QVERIFY(InsertMode);
        // The dialog adds the row and marks the document changed.
        e.screens.work = [&e] {
            e.add("새 공종", 1, 1);
            DataChanged = true;
        };

        e.list().AppBtn0->DoClick();

        QCOMPARE(e.screens.names(), QStringList{"ItemDialog"});
        const Opening &opening = e.screens.openings.first();
        // Kind 1 is the add opening, as against 2 when editing. The mode panel reads "[추가]".
        QCOMPARE(opening.inputKind, 1);
        QCOMPARE(opening.modePanel, QStringLiteral("[추가]"));
        QVERIFY(!InsertMode);
        const ItemDialogSetup &setup = e.screens.dialogs.first();
        QCOMPARE(setup.page, 0);
        QCOMPARE(setup.title, AddTitle);
        QCOMPARE(setup.geometry, ItemRowDialogPlacement(ScreenSize(), QRect(85, 20, 1110, 957)));
        // The dialog is 390 × 270 and centred in the main window's height: (957 − 270) / 2 = 343.
        // The window's top of 20 is not added.
        QCOMPARE(setup.geometry.size(), QSize(390, 270));
        QCOMPARE(setup.geometry.top(), (957 - 270) / 2);
        QCOMPARE(setup.owner, &e.window);
        // After the dialog: the new row listed, its amounts in the total bar.
        QCOMPARE(e.shown(), QStringList{"새 공종:1"});
        QCOMPARE(e.material(), 100.0);
        // The list and total bar are refreshed after the dialog closes: material 100 and total 111
        // for the new code-1 row.
        QCOMPARE(e.list().TotalBar->LCSTTAL->Value(), 111.0);
    }

    // With rows, adding leaves the insert mode as it is: the new row goes before the
    // current one.
    void addingToAListKeepsTheInsertMode()
    {
        Estimate e;
        e.addNumbered({1});
        e.open();
        // With a row present, insert mode survives F2, and the dialog opens as "[삽입]".
        e.window.MsgbarClick();
        e.key(Qt::Key_F2);
        QCOMPARE(e.screens.openings.first().modePanel, QStringLiteral("[삽입]"));
        QVERIFY(InsertMode);
    }

    // The dialog fills its boxes from the list's current row: the row edited.
    void editingFillsTheDialogFromTheRow_data()
    {
        QTest::addColumn<QVariantHash>("row");
        QTest::addColumn<bool>("lowerRows");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("ticked");
        // The total box is the sum of the unit amounts, 1000 + 500 + 0.5 = 1500.5, not CSTTAL. A
        // lump row's total is CSTTAL ÷ quantity: 10000 ÷ 2 = 5000, 10000 ÷ 3 = 3333.3333, and with
        // a quantity of 0 the 7000 is left undivided.
        QTest::addColumn<QList<double>>("boxes"); // quantity, material, labour, expense, total
        const QVariantHash priced{{"INO", 2}, {"PCST11", 1000}, {"LCST11", 500}, {"SCST11", 0.5}, {"CSTTAL", 3001}};
        QTest::newRow("work item without lower rows")
            << priced << false << 0 << true << false << QList<double>{2, 1000, 500, 0.5, 1500.5};
        QVariantHash withGroups = priced;
        withGroups.insert("SUB", 1);
        // A work item flagged SUB with a middle group under it loads locked, with its sub-level
        // box ticked.
        QTest::newRow("work item with middle groups: sub-level box locked")
            << withGroups << true << 0 << false << true << QList<double>{2, 1000, 500, 0.5, 1500.5};
        QTest::newRow("lump row: the total per unit, which the dialog multiplies again")
            << QVariantHash{{"INO", 2}, {"CSTTAL", 10000}} << false << 0 << true << false
            << QList<double>{2, 0, 0, 0, 5000};
        QTest::newRow("lump row of quantity 3") << QVariantHash{{"INO", 3}, {"CSTTAL", 10000}} << false << 0 << true
                                                << false << QList<double>{3, 0, 0, 0, 3333.3333};
        QTest::newRow("lump row without quantity") << QVariantHash{{"INO", 0}, {"CSTTAL", 7000}} << false << 0 << true
                                                   << false << QList<double>{0, 0, 0, 0, 7000};
        QVariantHash leftOut = priced;
        leftOut.insert("TAG", "E");
        // Left-out rows load as kind 2 and rate rows as kind 1. All other rows load as kind 0.
        QTest::newRow("left-out row") << leftOut << false << 2 << true << false
                                      << QList<double>{2, 1000, 500, 0.5, 1500.5};
        QVariantHash rate = priced;
        rate.insert("TAG", "R");
        QTest::newRow("rate row") << rate << false << 1 << true << false << QList<double>{2, 1000, 500, 0.5, 1500.5};
    }
    void editingFillsTheDialogFromTheRow()
    {
        QFETCH(QVariantHash, row);
        QFETCH(bool, lowerRows);
        QFETCH(int, kind);
        QFETCH(bool, enabled);
        QFETCH(bool, ticked);
        QFETCH(QList<double>, boxes);
        Estimate e;
        e.addNumbered({1});
        row.insert("ETC", QStringLiteral("비고 칸"));
        // The name keeps its leading space in the table. goTo trims, so the lookup omits it while
        // the loaded name keeps it.
        e.add(QStringLiteral(" 2. 토공사"), 2, 2, row);
        if (lowerRows)
            e.db.insertRow({{"ACODE", 2}, {"BCODE", 1}, {"ABFS", "B"}, {"TAG", "B"}, {"ODRF", 1}});
        e.open();
        e.goTo("2. 토공사");
        ItemRowFields loaded;
        // Captures what the dialog would load for the row the list has current.
        e.screens.work = [&loaded] { loaded = LoadItemRow(OpenListLevel()); };

        // F3 edits, so the opening's input kind is 2 and the title is the edit title.
        e.key(Qt::Key_F3);

        QCOMPARE(e.screens.names(), QStringList{"ItemDialog"});
        QCOMPARE(e.screens.openings.first().inputKind, 2);
        const ItemDialogSetup &setup = e.screens.dialogs.first();
        QCOMPARE(setup.page, 0);
        QCOMPARE(setup.title, EditTitle);
        QCOMPARE(setup.geometry, ItemRowDialogPlacement(ScreenSize(), QRect(85, 20, 1110, 957)));
        QCOMPARE(int(loaded.kind), kind);
        QCOMPARE(!loaded.locked, enabled);
        QCOMPARE(loaded.sub, ticked);
        QCOMPARE(loaded.name, QStringLiteral(" 2. 토공사"));
        QCOMPARE(loaded.remark, QStringLiteral("비고 칸"));
        QCOMPARE((QList<double>{loaded.quantity, loaded.material, loaded.labour, loaded.expense, loaded.total}), boxes);
        // Unchanged: no recalculation, the row as it was.
        QVERIFY(!DataChanged);
        QCOMPARE(e.shown(), (QStringList{"r1:1", "2. 토공사:2"}));
    }

    void theSumMenuRefreshesOnlyWhenItAddedARow_data()
    {
        QTest::addColumn<bool>("adds");
        QTest::newRow("a 합계 row added") << true;
        QTest::newRow("closed without a row") << false;
    }
    void theSumMenuRefreshesOnlyWhenItAddedARow()
    {
        QFETCH(bool, adds);
        Estimate e;
        e.addNumbered({1, 2});
        e.open();
        // The sum menu opens where these ini entries say: left 500 and top 300 give QRect(500,
        // 300, 118, 140).
        QVERIFY(WriteIniInteger("VekFree.ini", "FormTopLft", "합계Top", 300));
        QVERIFY(WriteIniInteger("VekFree.ini", "FormTopLft", "합계Lft", 500));
        // A stale amount the refresh would put right.
        e.execute("update NDTAIL set PCST12=5000 where ACODE=1", {});
        e.screens.work = [&e, adds] {
            if (!adds)
                return;
            e.add(QStringLiteral("합계"), 3, 3, {{"TAG", "T"}, {"ICD1", 3}});
            // The new row is written behind the dataset's back, so it is refreshed for the list to
            // see it.
            e.items().refresh();
        };

        e.key(Qt::Key_F10);

        QCOMPARE(e.screens.openings.first().inputKind, 1);
        const ItemDialogSetup &setup = e.screens.dialogs.first();
        QCOMPARE(setup.page, 2);
        QCOMPARE(setup.geometry, QRect(500, 300, 118, 140));
        QCOMPARE(setup.title, QString(8, u' ') + QStringLiteral("집계메뉴"));
        // With the added row the bar reads 5000 + 200 = 5200: the subtotal row's own 300 is not
        // counted in.
        QCOMPARE(e.material(), adds ? 5200.0 : 300.0);
        if (adds)
            QCOMPARE(e.shown().last(), QStringLiteral("합계:3"));
    }

    // The bulk adjustment of the whole estimate is followed by the recalculation cascade
    // when it changed anything.
    void theBulkAdjustmentIsFollowedByTheCascade_data()
    {
        QTest::addColumn<bool>("changes");
        QTest::newRow("adjusted") << true;
        QTest::newRow("closed unchanged") << false;
    }
    void theBulkAdjustmentIsFollowedByTheCascade()
    {
        QFETCH(bool, changes);
        Estimate e;
        e.add("w1", 1, 1, {{"INO", 2}});
        e.db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 1}, {"INO", 1}, {"PCST11", 700},
                        {"PCST12", 700}, {"CSTTAL", 700}});
        e.open();
        e.screens.work = [&e, changes] {
            if (!changes)
                return;
            // Raises the line item from 700 to 770. The cascade should carry that up to the work
            // item of quantity 2.
            e.execute("update NDTAIL set PCST11=770, PCST12=770, CSTTAL=770 where ABFS='S'", {});
            DataChanged = true;
        };

        e.list().rSCost->DoClick();

        QCOMPARE(e.screens.openings.first().inputKind, 2);
        const ItemDialogSetup &setup = e.screens.dialogs.first();
        QCOMPARE(setup.page, 1);
        // The bulk adjustment opens page 1 at a fixed rectangle, with its percentage starting at
        // 0.
        QCOMPARE(setup.geometry, QRect(780, 220, 195, 180));
        QCOMPARE(setup.title, QString(11, u' ') + QStringLiteral("금 액 일 괄 조 정"));
        QCOMPARE(setup.percentage, 0.0);
        // 770 × quantity 2 = 1,540 after the cascade. Unchanged, the bar keeps the 100 the work
        // item was stored with, and its PCST11 stays 0.
        QCOMPARE(e.material(), changes ? 1540.0 : 100.0);
        QCOMPARE(e.db.scalar("select PCST11 from NDTAIL where ABFS='A'").toDouble(), changes ? 770.0 : 0.0);
    }

    // 증감, 노무비, 10 % over an estimate with typed work items: a lump 가설공사 1식
    // 10,000,000 and 토공사 2 x 1,000,000 / 2,000,000 / 300,000, beside a work item over
    // a line item. The line item's labour rises; the typed work items have no rows for the
    // cascade to roll up and keep what was typed, and the total bar adds them in.
    void theCascadeKeepsTypedWorkItems()
    {
        Estimate e;
        e.add("가설공사", 1, 1, {{"PCST12", 0}, {"LCST12", 0}, {"SCST12", 0}, {"CSTTAL", 10000000}});
        e.add("토공사", 2, 2,
              {{"INO", 2}, {"PCST11", 1000000}, {"PCST12", 2000000}, {"LCST11", 2000000}, {"LCST12", 4000000},
               {"SCST11", 300000}, {"SCST12", 600000}, {"CSTTAL", 6600000}});
        e.add("철근공사", 3, 3);
        e.db.insertRow({{"ACODE", 3}, {"ABFS", "S"}, {"TAG", "L"}, {"ODRF", 1}, {"INO", 1}, {"LCST11", 1000},
                        {"LCST12", 1000}, {"CSTTAL", 1000}});
        e.open();
        // The dialog's work becomes a 10 % rise in labour over the whole estimate.
        e.screens.work = [] { AdjustWholeEstimate(BulkTarget::Labour, Currency::fromDouble(10)); };

        e.list().rSCost->DoClick();

        const auto figures = [&e](const QString &name) {
            QList<double> values;
            for (const char *column : {"PCST11", "PCST12", "LCST11", "LCST12", "SCST11", "SCST12", "CSTTAL"})
                values.append(e.db.scalar(QStringLiteral("select %1 from NDTAIL where NOADD=?").arg(column), {name}).toDouble());
            return values;
        };
        QCOMPARE(figures("가설공사"), (QList<double>{0, 0, 0, 0, 0, 0, 10000000}));
        QCOMPARE(figures("토공사"), (QList<double>{1000000, 2000000, 2000000, 4000000, 300000, 600000, 6600000}));
        QCOMPARE(figures("철근공사"), (QList<double>{0, 0, 1100, 1100, 0, 0, 1100}));
        // The line item's labour of 1000 rises to 1100, replacing 철근공사's stored 300/30/3/333. The
        // bar then adds material 0 + 2,000,000 + 0, labour 4,000,000 + 1,100, expense 600,000, and
        // total 10,000,000 + 6,600,000 + 1,100 = 16,601,100.
        const TTotalBar &bar = *e.list().TotalBar;
        QCOMPARE((QList<double>{bar.LPCST11->Value(), bar.LLCST11->Value(), bar.LSCST11->Value(), bar.LCSTTAL->Value()}),
                 (QList<double>{2000000, 4001100, 600000, 16601100}));
    }

    void drillDownOpensTheWorkItemsScreen_data()
    {
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("screen");
        QTest::newRow("middle groups") << 1 << "MiddleGroupScreen";
        QTest::newRow("line items") << 0 << "LineItemScreen";
    }
    void drillDownOpensTheWorkItemsScreen()
    {
        QFETCH(int, sub);
        QFETCH(QString, screen);
        Estimate e;
        e.addNumbered({1, 2});
        // SUB picks the screen: 1 opens middle groups and 0 opens line items.
        e.add(QStringLiteral("철근콘크리트공사"), 3, 3, {{"SUB", sub}});
        e.open();
        e.window.MsgbarClick();
        e.goTo(QStringLiteral("철근콘크리트공사"));
        // The screen's work changes the row's material to 9000. The list's refresh afterwards must
        // show it: 100 + 200 + 9000 = 9300.
        e.screens.work = [&e] {
            e.execute("update NDTAIL set PCST12=9000 where ACODE=3 and ABFS='A'", {});
            DataChanged = true;
        };

        // A double-click drills down the same way Enter does.
        e.list().GrdAlst->doubleClicked(e.list().GrdAlst->currentIndex());

        QCOMPARE(e.screens.names(), QStringList{screen});
        const Opening &opening = e.screens.openings.first();
        // The quit button is made flat while the screen is open, and must be raised again
        // afterwards.
        QVERIFY(opening.closeFlat);
        QCOMPARE(opening.modePanel, QStringLiteral("[추가]"));
        const ListScreenSetup &setup = e.screens.lists.first();
        QCOMPARE(setup.geometry, QRect(88, 145, 1105, 830));
        QCOMPARE(setup.LsNo, QStringLiteral("03"));
        QCOMPARE(setup.LjName, QStringLiteral(" 철근콘크리트공사"));
        QVERIFY(!e.window.QuitBtn->Flat());
        QCOMPARE(e.material(), 9300.0);
    }

    void theCostStatementAndTheOverviewOpenWhereTheyMay_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("unitPriceItem");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("messages");
        const QString noItems = QStringLiteral("표를 작성할 대가내용이 없습니다.");
        // The empty estimate opens nothing and shows one message. Going by the other rows, the
        // message comes from the overview's button, and the cost statement's button stays silent.
        QTest::newRow("empty estimate") << false << false << QStringList() << QStringList{noItems};
        QTest::newRow("work items without unit-price items")
            << true << false << QStringList{"CostStatement"} << QStringList{noItems};
        QTest::newRow("with a unit-price item")
            << true << true << QStringList{"CostStatement", "BreakdownOverview"} << QStringList();
    }
    void theCostStatementAndTheOverviewOpenWhereTheyMay()
    {
        QFETCH(bool, rows);
        QFETCH(bool, unitPriceItem);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, messages);
        Estimate e;
        if (rows)
            e.addNumbered({1});
        if (unitPriceItem)
            e.db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "D"}, {"ODRF", 1}});
        e.open();

        e.list().CostBtn0->DoClick();
        e.list().TreBtn0->DoClick();

        QCOMPARE(e.screens.names(), opened);
        QCOMPARE(e.answers.texts(), messages);
        for (const Opening &opening : e.screens.openings)
            QVERIFY(opening.closeFlat);
        QVERIFY(!e.window.QuitBtn->Flat());
        const QRect main(85, 20, 1110, 957);
        // Titled setups are recorded in the same order as the openings, so index i matches
        // opened[i].
        for (int i = 0; i < opened.size(); ++i) {
            const TitledScreenSetup &setup = e.screens.titled.at(i);
            if (opened.at(i) == "CostStatement") {
                QCOMPARE(setup.title, QStringLiteral("공사원가계산서"));
                QCOMPARE(setup.geometry, CostStatementPlacement(ScreenSize(), main));
            } else {
                QCOMPARE(setup.title, QStringLiteral("일위대가일람표"));
                QCOMPARE(setup.geometry, QRect(233, 145, 960, 830));
            }
        }
    }

    void theExportGetsTheProjectName()
    {
        Estimate e;
        e.open();
        // The export receives the project name from dGongSa as a parameter.
        e.list().ExcelBtn0->DoClick();
        QCOMPARE(e.screens.names(), QStringList{"WholeEstimateExport"});
        QCOMPARE(e.screens.exports.first().projectName, QStringLiteral("강남 오피스텔 신축공사"));
    }

    // The hidden button recalculates the whole estimate and shows its totals.
    void theRecalculationButtonRunsTheCascade()
    {
        Estimate e;
        e.add("w1", 1, 1, {{"INO", 3}});
        // Labour 250 on a line item under a work item of quantity 3 gives 750 in the bar once
        // CalcBtn0 runs.
        e.db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 1}, {"INO", 1}, {"LCST11", 250},
                        {"LCST12", 250}, {"CSTTAL", 250}});
        e.open();
        // The button is hidden, yet DoClick still runs it.
        QVERIFY(!e.list().CalcBtn0->isVisibleTo(&e.window));
        QCOMPARE(e.list().CalcBtn0->toolTip(), QStringLiteral("금액정렬"));
        e.list().CalcBtn0->DoClick();
        QCOMPARE(e.list().TotalBar->LLCST11->Value(), 750.0);
        QCOMPARE(e.list().TotalBar->LCSTTAL->Value(), 750.0);
        QCOMPARE(e.shown(), QStringList{"w1:1"});
    }

    // A total past the fixed-point range: the list says so in the grids' words, naming the
    // list, and its totals stay.
    void aRecalculationPastTheRangeNamesTheList()
    {
        Estimate e;
        e.add("w1", 1, 1, {{"INO", 1}});
        // 1e15 is above the range the message quotes, so the recalculation stops with that
        // message.
        e.db.insertRow({{"ACODE", 1}, {"ABFS", "S"}, {"TAG", "N"}, {"ODRF", 1}, {"INO", 1}, {"LCST11", 1e15},
                        {"LCST12", 1e15}, {"CSTTAL", 1e15}});
        e.open();
        const double total = e.list().TotalBar->LCSTTAL->Value();
        e.list().CalcBtn0->DoClick();
        QCOMPARE(e.answers.texts(),
                 QStringList{QStringLiteral("공종 목록을 다시 계산할 수 없습니다.\n"
                                            "처리할 수 있는 수의 범위(±922,337,203,685,477)를 넘습니다: 1,000,000,000,000,000")});
        // The failed recalculation leaves the total bar with the figures it had before.
        QCOMPARE(e.list().TotalBar->LCSTTAL->Value(), total);
    }
};

VEK_TEST(TestWorkItemList)
#include "tst_WorkItemList.moc"
