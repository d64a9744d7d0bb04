/*
 * Drives the estimate program's main window end to end with Qt Test. It covers start-up over the
 * working database in a temporary home folder, recovery of unsaved work after a crash or a logout,
 * and every quit and close path. It also covers the update command, Save, Save As, New and Open of
 * estimate documents, and the window's layout, hints and keys. Most tests build a TempHome and a
 * MessageAnswerer first, then ProgramObjects, and call start(), so every message box and file
 * dialog is answered and recorded for comparison. Tests that need a loaded estimate without a
 * start use Workbench instead, and every test sets the shared globals such as CurrentFileName,
 * DataChanged and InsertMode before it acts.
 */
#include "FileDialogAnswerer.h"
#include "app/LineItemScreen.h"
#include "app/MainWindow.h"
#include "tests/app/ProgramObjects.h"
#include "app/StatusBar.h"
#include "app/TotalBar.h"
#include "app/WorkItemList.h"
#include "components/Container.h"
#include "components/CurrencyEdit.h"
#include "components/DBNavigator.h"
#include "components/DataGrid.h"
#include "components/EffectLabel.h"
#include "components/SpeedButton.h"
#include "core/DataModule.h"
#include "core/Environment.h"
#include "core/EstimateColumns.h"
#include "core/EstimateRecord.h"
#include "core/HomeFolder.h"
#include "core/ProgramState.h"
#include "core/ScreenEntryPoints.h"
#include "core/SessionRecord.h"
#include "core/WaitWindow.h"
#include "core/WorkDatabase.h"
#include "platform/ini/IniFile.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TextEntry.h"
#include "tests/support/WhileModalShown.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace vek;

namespace {

// The text the start-up's failure message begins with; the tests compare only its start, because
// the message goes on with the cause, such as a full disk.
const QString DatabaseFailure = QStringLiteral(
    " 데이타베이스가 정상적으로 작동하지 않습니다.\n\n 종료 후 다시 실행해 보시기 바랍니다.  확인 !!! ");
// Expected text of the confirmation that every quit and close asks first, leading space included;
// the comparisons are exact, so a change of spacing breaks them.
const QString QuitQuestion = QStringLiteral(" 작업을 종료하겠습니까 ??");
// Asked by New and Open when the estimate has changes, and answered Yes, No or Cancel through the
// queued choice.
const QString SaveQuestion = QStringLiteral(" 변경된 내용을 저장하시겠습니까?");
// Asked at start-up when the previous session left unsaved rows in the working database and a
// record saying so.
const QString RecoverQuestion = QStringLiteral(" 저장하지 않은 작업 내용이 있습니다. 복구하시겠습니까?");

// Points the program's web address at base by writing it under WebAddress/Base in the ini file of
// the current home folder, so the update command talks to the local test server; the tests call it
// after their TempHome exists and before the program starts.
void ConfigureMakerAddress(const QUrl &base)
{
    IniFile ini(QDir(HomeFolder()).filePath(QStringLiteral("VekFree.ini")));
    ini.writeString(QStringLiteral("WebAddress"), QStringLiteral("Base"), base.toString());
    QVERIFY(ini.save());
}


// The main window over a working database that holds an estimate, as start-up leaves it:
// the work items open, an untitled document without changes; every message box and file
// dialog answered here.
struct Workbench {
    // Declared first, so the database and its home folder exist before the window is built and,
    // since members are destroyed in reverse order, outlive it.
    TempDatabase db;
    // Both answerers are declared before the window, so they are in place before it is built and
    // stay in place until it is gone.
    MessageAnswerer messages;
    FileDialogAnswerer dialogs;
    Tmainf window;

    // Each work item a in 1..workItems becomes two rows: an A-level row ordered by ODRF a with a
    // numbered name, and one S-level line item under it; Workbench(0) leaves the list empty.
    explicit Workbench(int workItems = 2)
    {
        for (int a = 1; a <= workItems; ++a) {
            // The work item row: TAG and ABFS both 'A', ordered by its own number.
            db.insertRow({{"ACODE", a}, {"NOADD", QStringLiteral("공종 %1").arg(a)}, {"UNIT", "식"}, {"INO", 1},
                          {"TAG", "A"}, {"ABFS", "A"}, {"ODRF", a}});
            // Its one line item, ABFS 'S' and TAG 'N', with INO 7.5 and PCST11 65000, so the
            // estimate has amounts to total and to save.
            db.insertRow({{"ACODE", a}, {"NAME", "레미콘"}, {"INO", 7.5}, {"PCST11", 65000}, {"TAG", "N"},
                          {"ABFS", "S"}, {"ODRF", 1}});
        }
        // The globals are set after OpenList, so nothing an earlier test or the list opening left
        // in them leaks into the test that uses this bench.
        openWorkItems();
        CurrentFileName = UntitledFileName;
        DataChanged = false;
    }
    void openWorkItems() { window.WorkItems->OpenList(); }
    // Counts every row of NDTAIL, work items and line items alike; saved documents are checked
    // against 448 bytes per row plus one more record for the header.
    int rows() { return db.scalar(QStringLiteral("select count(*) from NDTAIL")).toInt(); }
    // The folder the file dialogs are expected to open in: the home's work folder with a trailing
    // slash, exactly as compared.
    QString workFolder() const { return db.home().workFolder() + u'/'; }
    // Reads the work folder the program stored under 작업폴더/wPath in the home's ini file, or an
    // empty string when nothing was stored.
    QString storedWorkFolder() const
    {
        return IniFile(db.home().filePath(QStringLiteral("VekFree.ini")))
            .readString(QStringLiteral("작업폴더"), QStringLiteral("wPath"), QString());
    }
};

// A document of the given work items (ACODE, ODRF) and one line item under each, laid out
// record by record.
QByteArray DocumentOf(const QString &project, const QList<std::pair<int, int>> &workItems)
{
    // The records of all work items, in the order given, before the header is put in front.
    QByteArray rows;
    for (const auto &[code, order] : workItems) {
        // Each work item record carries PCST12 and CSTTAL of 1000 times its code, so codes 7, 8
        // and 9 add up to 7000 + 8000 + 9000 = 24000 in the opened totals.
        rows += TEstimateRecord::FromRow(EstimateRowValues(
            {{"ACODE", code}, {"NOADD", QStringLiteral("열린 공종 %1").arg(code)}, {"TAG", "A"}, {"ABFS", "A"},
             {"ODRF", order}, {"PCST12", 1000 * code}, {"CSTTAL", 1000 * code}}));
        // The line item record under it has a name and no amounts.
        rows += TEstimateRecord::FromRow(
            EstimateRowValues({{"ACODE", code}, {"NAME", "철근"}, {"TAG", "N"}, {"ABFS", "S"}, {"ODRF", 1}}));
    }
    // The header states the record count as the byte length over 448; for one work item that is 2
    // records, and the document is the header followed by 2 * 448 bytes.
    return TEstimateRecord::Header(project, int(rows.size() / 448)) + rows;
}

// The filter both Save As and Open dialogs must offer, compared exactly; it lists the three
// spellings of the suffix.
const QString DocumentFilter = QStringLiteral("내역서파일 (*.Vek *.vek *.VEK)");

} // namespace

// Each private slot is one test or, ending in _data, the table of rows for the test of the same
// name; Qt Test runs the table first and the test once per row.
class TestMainWindow : public QObject {
    Q_OBJECT

    static void Press(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
    {
        // The global position is derived from the widget's current place, so the drag arithmetic
        // holds wherever the window sits.
        const QPointF global = target->mapToGlobal(QPointF(local));
        // The changing button is always Left; buttons gives the buttons held, so a release passes
        // NoButton as a real release reports it.
        QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
        // Sent straight to the widget, bypassing the event queue, so the window has moved before
        // the next line checks its position.
        QCoreApplication::sendEvent(target, &event);
    }

private slots:
    // Up to 1024 wide the window takes the screen less one pixel each side and 28 pixels of
    // height, so 1024 x 768 gives 1022 x 740 at (1, 1). Wider screens get a 1110-wide window
    // centred across, 20 down and 67 shorter: 1280 gives x = (1280 - 1110) / 2 = 85 and height
    // 1024 - 67 = 957, and 1025 gives -42.5, cut to -42.
    void placesItselfByTheScreenWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("placement");
        QTest::newRow("1024 wide: near-full screen") << QSize(1024, 768) << QRect(1, 1, 1022, 740);
        QTest::newRow("1025 wide: centred at 1110") << QSize(1025, 768) << QRect(-42, 20, 1110, 701);
        QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QRect(85, 20, 1110, 957);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRect(405, 20, 1110, 1013);
        QTest::newRow("800 x 600") << QSize(800, 600) << QRect(1, 1, 798, 572);
    }
    void placesItselfByTheScreenWidth()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, placement);
        // Compared on the screen size alone; no window or real screen is involved.
        QCOMPARE(MainWindowPlacement(screen), placement);
    }

    // The first start lays down VEKTMP.GDB under Temp in the home folder. The inner program
    // commits a PNOMU row and closes, and the second start must still find that row, so a later
    // start keeps the working database instead of replacing it.
    void firstStartMakesTheWorkingDatabaseAndALaterStartKeepsIt()
    {
        TempHome home;
        MessageAnswerer answers;
        const QString work = home.filePath(QStringLiteral("Temp/VEKTMP.GDB"));
        QVERIFY(!QFileInfo::exists(work));
        {
            ProgramObjects program;
            program.start();
            QVERIFY(program.window->DatabaseReady());
            QVERIFY(QFileInfo::exists(work));
            // LCODE 7 marks the row the second start looks for.
            program.module->SQLConect.execute(QStringLiteral("insert into PNOMU (PSTAN, LCODE) values (?, ?)"),
                                              {QStringLiteral("보통인부"), 7});
            QVERIFY(program.module->SQLConect.commit());
            // Closing asks the quit question, which the answerer's default answer accepts, so the
            // first program ends here.
            program.window->close();
        }
        ProgramObjects program;
        program.start();
        QVERIFY(program.window->DatabaseReady());
        QCOMPARE(program.count(QStringLiteral("select count(*) from PNOMU where LCODE=7")), 1);
        // That close's question is the only text recorded: the second start offered no recovery.
        QCOMPARE(answers.texts(), QStringList{QuitQuestion});
    }

    // A session that ends by closing leaves two NDTAIL rows, and the globals are then dirtied by
    // hand. The next start must empty NDTAIL, reset the document state and the file name box, and
    // put the focus on the project name.
    void startUpEmptiesTheEstimateAndResetsTheDocument()
    {
        TempHome home;
        MessageAnswerer answers;
        {
            ProgramObjects program;
            program.start();
            // One work item row and one line item row, committed so that they survive the close.
            for (const char *level : {"A", "S"})
                program.module->SQLConect.execute(
                    QStringLiteral("insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE) "
                                   "values (1, 0, 0, ?, 'N', 1, 'F')"),
                    {QString::fromLatin1(level)});
            QVERIFY(program.module->SQLConect.commit());
            QCOMPARE(program.count(QStringLiteral("select count(*) from NDTAIL")), 2);
            program.window->close();
        }
        // Set after the first program is gone, to show that the second start resets them rather
        // than inheriting them.
        DataChanged = true;
        InsertMode = true;
        InputKind = 2;
        CurrentFileName = QStringLiteral("/tmp/old.Vek");

        ProgramObjects program;
        // Set before start(), padding and all, to show that the start clears the box.
        program.window->filName->setText(QStringLiteral(" /tmp/old.Vek  "));
        program.start();
        QVERIFY(program.window->DatabaseReady());
        QCOMPARE(program.count(QStringLiteral("select count(*) from NDTAIL")), 0);
        QVERIFY(!DataChanged);
        QVERIFY(!InsertMode);
        QCOMPARE(InputKind, 0);
        // The expected value of UntitledFileName, spelled out.
        QCOMPARE(CurrentFileName, QStringLiteral("이름없음.Vek"));
        QCOMPARE(program.window->filName->text(), QString());
        QVERIFY(program.module->TAlst.isActive());
        QVERIFY(program.module->TAlst.isEmpty());
        QCOMPARE(program.window->focusWidget(), program.window->dGongSa);
        // The mode panel shows append mode; the insert-mode text is its counterpart, as the
        // input-mode test's table pairs them.
        QCOMPARE(program.window->Msgbar->PanelText(Tmainf::ModePanel), QStringLiteral("[추가]"));
        // The first program ended by its question: nothing is offered back.
        QCOMPARE(answers.texts(), QStringList{QuitQuestion});
    }

    // A working database the engine cannot attach is kept under a dated name, a fresh one
    // takes its place, and one box says so and where the old file is.
    void aDamagedWorkingDatabaseIsSetAsideAndTheProgramGoesOn()
    {
        TempHome home;
        MessageAnswerer answers;
        // Temp must exist so that the damaged file can be written where start-up looks for the
        // working database.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Temp")));
        const QByteArray damaged("this is no database file");
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("Temp/VEKTMP.GDB")), damaged));

        ProgramObjects program;
        program.start();
        QVERIFY(program.window->DatabaseReady());
        QVERIFY(program.module->TAlst.isActive());
        // The set-aside copy matches VEKTMP-*.GDB in Temp; exactly one must exist, and it holds
        // the damaged bytes unchanged.
        const QStringList kept = QDir(home.filePath(QStringLiteral("Temp"))).entryList({QStringLiteral("VEKTMP-*.GDB")});
        QCOMPARE(kept.size(), 1);
        const QString aside = home.filePath(QStringLiteral("Temp/") + kept.first());
        QCOMPARE(ReadTestFile(aside), damaged);
        QCOMPARE(answers.texts().size(), 1);
        // The one box must mention the damage and also give the set-aside path; the whole text is
        // printed if the check fails.
        QVERIFY2(answers.texts().first().contains(QStringLiteral("손상")) && answers.texts().first().contains(aside),
                 qPrintable(answers.texts().first()));
        program.window->close();
    }

    // A damaged working database on a full disk: the start-up's message says the disk is
    // full, the file stays, and the window stays open without data.
    void aDamagedWorkingDatabaseOnAFullDiskIsReported()
    {
        // Where no small file system can be made, the test is skipped with the reason.
        SmallFileSystem disk(1024);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        TempHome home(disk.path());
        MessageAnswerer answers;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Temp")));
        const QByteArray damaged("this is no database file");
        // WorkDatabasePath() follows the home just made, so the damaged file sits where start-up
        // will look for it.
        QVERIFY(WriteTestFile(WorkDatabasePath(), damaged));
        // Filled after the damaged file is written, so there is no room left either to set it
        // aside or to copy a fresh database.
        disk.fill();

        ProgramObjects program;
        program.start();
        // Without room the start reports the failure and leaves the window without a database.
        QVERIFY(!program.window->DatabaseReady());
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts().first().startsWith(DatabaseFailure)
                     && answers.texts().first().contains(QStringLiteral("디스크에 남은 공간이 없습니다")),
                 qPrintable(answers.texts().first()));
        // The damaged file is left in place, byte for byte.
        QCOMPARE(ReadTestFile(WorkDatabasePath()), damaged);
        program.window->close();
    }

    // A start with nothing to recover gives back what an empty working database grew to.
    void aGrownEmptyWorkingDatabaseIsRenewedAtStart()
    {
        TempHome home;
        MessageAnswerer answers;
        // PrepareWorkDatabase lays a working database down before any program runs; the resize
        // then makes it ten times the template's size.
        PrepareWorkDatabase();
        QVERIFY(QFile::resize(WorkDatabasePath(), 10 * QFile(TemplateDatabasePath()).size()));
        ProgramObjects program;
        program.start();
        QVERIFY(program.window->DatabaseReady());
        // The start replaced it by a copy of the template, back to the template's exact size, and
        // asked nothing, since there was nothing to recover.
        QCOMPARE(QFile(WorkDatabasePath()).size(), QFile(TemplateDatabasePath()).size());
        QCOMPARE(answers.texts(), QStringList());
        program.window->close();
    }

    // Both ways of quitting, each answered Yes and No.
    void quittingAsksFirst_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("answer");
        QTest::newRow("quit button, yes") << false << true;
        QTest::newRow("quit button, no") << false << false;
        QTest::newRow("Esc in the list, yes") << true << true;
        QTest::newRow("Esc in the list, no") << true << false;
    }
    void quittingAsksFirst()
    {
        QFETCH(bool, byEscape);
        QFETCH(bool, answer);
        TempHome home;
        // Every question in this test gets the row's answer.
        MessageAnswerer answers(answer);
        ProgramObjects program;
        program.start();
        QVERIFY(program.window->DatabaseReady());
        if (byEscape) {
            // Esc in the focused work item grid must raise the same question as the quit button.
            TRxDBGrid *list = program.window->WorkItems->GrdAlst;
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Escape);
        } else {
            program.window->QuitBtn->DoClick();
        }
        // The same text as QuitQuestion, written out.
        QCOMPARE(answers.texts(), QStringList{QStringLiteral(" 작업을 종료하겠습니까 ??")});
        // A confirmation box, not an information box.
        QCOMPARE(answers.requests().first().kind, MessageKind::Confirmation);
        // Yes hides the window and closes the database; No leaves both as they were.
        QCOMPARE(program.window->isVisible(), !answer);
        QCOMPARE(program.window->DatabaseReady(), !answer);
    }

    void escWhileTypingTheProjectNameAsksNothing()
    {
        TempHome home;
        MessageAnswerer answers;
        ProgramObjects program;
        program.start();
        program.window->dGongSa->setFocus();
        program.window->dGongSa->insert(QStringLiteral("신축공사"));
        // Esc in the project name box raises no quit question and leaves the typed text.
        QTest::keyClick(program.window->dGongSa, Qt::Key_Escape);
        QVERIFY(answers.texts().isEmpty());
        QVERIFY(program.window->isVisible());
        QCOMPARE(program.window->dGongSa->text(), QStringLiteral("신축공사"));
    }

    // The title bar's "ｘ", Alt+F4, the window manager's close and a program's close all take
    // the quit path: the question, a changed document saved first; the window stays on No,
    // on a cancelled Save As and on a failed save.
    void everyCloseTakesTheQuitPath_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("document"); // empty: untitled; "/": a folder that is a file
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        // Four ways of closing, each answered Yes and No, with a named document whose save
        // succeeds.
        for (const char *how : {"ｘ", "Alt+F4", "window manager", "close()"}) {
            QTest::addRow("%s, yes: saved and closed", how) << how << "공사.Vek" << true << true;
            QTest::addRow("%s, no: stays", how) << how << "공사.Vek" << false << false;
        }
        // Untitled, answered Yes: the save goes through Save As, and with no answer queued the
        // dialog is cancelled, so the window stays.
        QTest::newRow("ｘ, untitled, Save As cancelled: stays") << "ｘ" << "" << true << false;
        // Yes, but the named path lies under a plain file, so the save fails and the window stays.
        QTest::newRow("window manager, the save fails: stays") << "window manager" << "/" << true << false;
    }
    void everyCloseTakesTheQuitPath()
    {
        QFETCH(QString, how);
        QFETCH(QString, document);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        TempHome home;
        MessageAnswerer answers(answer);
        FileDialogAnswerer dialogs;
        ProgramObjects program;
        program.start();
        Tmainf &window = *program.window;
        // Waits until the window is active, so that the key and the native close reach it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A committed work item row and refreshed totals make the list non-empty, so a save writes
        // something; from an empty list nothing would be saved.
        program.module->SQLConect.execute(
            "insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE) values (1, 0, 0, 'A', 'A', 1, 'F')");
        QVERIFY(program.module->SQLConect.commit());
        window.WorkItems->RefreshTotals();
        // For the untitled row the path is the home folder itself, never a file, which matches
        // closed being false there.
        QString path = home.filePath(document);
        // plain is written as a file, so no path under it can be created and the save must fail.
        if (document == "/") {
            QVERIFY(WriteTestFile(home.filePath("plain"), "a file, not a folder"));
            path = home.filePath("plain/공사.Vek");
        }
        // An untitled document keeps UntitledFileName; a named one points at the path to be
        // written.
        CurrentFileName = document.isEmpty() ? UntitledFileName : path;
        DataChanged = true;

        // BtnExit is the title bar's close button.
        if (how == "ｘ") {
            window.BtnExit->DoClick();
        } else if (how == "Alt+F4") {
            QTest::keyClick(window.WorkItems->GrdAlst, Qt::Key_F4, Qt::AltModifier);
        } else if (how == "window manager") {
            // Closes the native window, as the window manager does.
            window.windowHandle()->close();
        } else {
            // A plain QWidget::close from code.
            window.close();
        }

        // value(0) yields an empty string instead of failing the lookup when nothing was asked.
        QCOMPARE(answers.texts().value(0), QuitQuestion);
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(window.DatabaseReady(), !closed);
        // The document exists as a file only when the window closed after saving it.
        QCOMPARE(QFileInfo(path).isFile(), closed);
        QCOMPARE(bool(DataChanged), !closed);
        // mainf points at the window only while the window stays open; a completed close leaves it
        // null.
        QCOMPARE(mainf, closed ? nullptr : &window);
        if (closed) {
            QVERIFY(SprSfm.isNull());
            QVERIFY(!program.module->TAlst.isActive());
        }
    }

    // Two starts over one home folder: the first ends as given, with a work item written and
    // the document changed or not; the second offers the rows back only after an end
    // nobody was asked about that left changes, and takes them on yes.
    void theNextStartOffersBackWhatWasNotSaved_data()
    {
        QTest::addColumn<QString>("end"); // "kill": no end steps at all; "logout": Terminate; "quit"
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("kept");
        QTest::newRow("killed with changes, yes: the rows back") << "kill" << true << true << true << true;
        QTest::newRow("killed with changes, no: the rows deleted") << "kill" << true << false << true << false;
        QTest::newRow("logout with changes, yes: the rows back") << "logout" << true << true << true << true;
        QTest::newRow("killed, everything saved: nothing asked") << "kill" << false << true << false << false;
        // A quit with changes saves the named document first, so the next start has nothing to
        // offer back, although the row was committed.
        QTest::newRow("a clean quit: nothing asked") << "quit" << true << true << false << false;
    }
    void theNextStartOffersBackWhatWasNotSaved()
    {
        QFETCH(QString, end);
        QFETCH(bool, changed);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, kept);
        TempHome home;
        // A named path, so a quit can save without a dialog and the next start can restore the
        // name with the rows.
        const QString document = home.filePath(QStringLiteral("작업 중인 공사.Vek"));
        {
            MessageAnswerer answers;
            FileDialogAnswerer dialogs;
            ProgramObjects first;
            first.start();
            QVERIFY(first.window->DatabaseReady());
            CurrentFileName = document;
            // Typed as keys, so the project name is part of the work the next start brings back.
            QTest::keyClicks(first.window->dGongSa, QStringLiteral("new school"));
            first.module->SQLConect.execute(
                "insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE, NOADD) "
                "values (1, 0, 0, 'A', 'A', 1, 'F', '가설공사')");
            // The row waits uncommitted at a logout: the end commits it.
            if (end != "logout")
                QVERIFY(first.module->SQLConect.commit());
            // Set after the typing, so the row's value decides the changed state, whatever the
            // typing set.
            DataChanged = changed;
            if (end == "logout")
                first.window->Terminate();
            else if (end == "quit")
                first.window->QuitBtnClick();
            // "kill": the objects go without any end step, as in a crash.
            QCOMPARE(first.window->isVisible(), end == "kill");
        }
        // Reset between the two programs, so the second start's values come only from what it
        // recovers.
        DataChanged = false;
        CurrentFileName = UntitledFileName;

        MessageAnswerer answers(answer);
        ProgramObjects second;
        second.start();
        QVERIFY(second.window->DatabaseReady());
        QCOMPARE(answers.texts(), asked ? QStringList{RecoverQuestion} : QStringList());
        QCOMPARE(second.count(QStringLiteral("select count(*) from NDTAIL")), kept ? 1 : 0);
        QCOMPARE(bool(DataChanged), kept);
        QCOMPARE(CurrentFileName, kept ? document : UntitledFileName);
        // The file name box shows the name with one space before it and two after.
        QCOMPARE(second.window->filName->text(), kept ? u' ' + document + QStringLiteral("  ") : QString());
        QCOMPARE(second.window->dGongSa->text(), kept ? QStringLiteral("new school") : QString());
        // The restored row is the one work item in the reopened list.
        QCOMPARE(second.module->TAlst.recordCount(), kept ? 1 : 0);
    }

    // A logout while the start asks whether to recover: the question closes unanswered,
    // no box follows, and the rows and the record stay for the start after.
    void aTerminationDuringTheRecoveryQuestionKeepsTheWork()
    {
        TempHome home;
        {
            MessageAnswerer answers;
            ProgramObjects first;
            first.start();
            first.module->SQLConect.execute("insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE, NOADD) "
                                            "values (1, 0, 0, 'A', 'A', 1, 'F', '가설공사')");
            QVERIFY(first.module->SQLConect.commit());
            DataChanged = true;
            // Killed: the objects go without any end step.
        }
        DataChanged = false;

        // The question box closed by the logout reads as No.
        struct LoggedOutOnTheQuestion : MessageAnswerer {
            // Set after the second program is built and before start(), so the recovery question
            // finds it.
            Tmainf *window = nullptr;
            // Records the request like the base answerer and answers yes to anything else; on the
            // recovery question it terminates the program from inside the box and answers as a
            // closed box would.
            bool present(const MessageRequest &request) override
            {
                MessageAnswerer::present(request);
                if (request.text != RecoverQuestion)
                    return true;
                window->Terminate();
                // false reads as No, as for a box closed by the logout.
                return false;
            }
        } answers;
        ProgramObjects second;
        answers.window = second.window.get();
        second.start();
        // QTRY_VERIFY keeps the event loop running until the window is hidden.
        QTRY_VERIFY(!second.window->isVisible());
        QCOMPARE(answers.texts(), QStringList{RecoverQuestion});
        QVERIFY(!second.module->SQLConect.isOpen());
        // The session record still says there are unsaved changes, so the start after will ask
        // again; a missing record would read as a default SessionState.
        QVERIFY(SessionRecord().read().value_or(SessionState()).unsavedChanges);
        // Reconnected by hand only to count the rows, then disconnected again.
        second.module->Connect(WorkDatabasePath());
        QCOMPARE(second.count(QStringLiteral("select count(*) from NDTAIL")), 1);
        second.module->Disconnect();
    }

    // A logout, a shutdown or a closed terminal ends the program without a box and without
    // a question, whatever is on screen: the line-item screen finishes its list while the
    // database is there; the Save As of a close under way closes unanswered. The work stays
    // in the working database with the session's record.
    void aTerminationEndsWhatIsOnScreenFirst_data()
    {
        QTest::addColumn<bool>("duringSaveAs");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("the line-item screen open") << false << QStringList();
        // In the Save As row the quit question is asked first and answered yes, and the untitled
        // document's Save As is what is open when the logout comes.
        QTest::newRow("the close's Save As open") << true << QStringList{QuitQuestion};
    }
    void aTerminationEndsWhatIsOnScreenFirst()
    {
        QFETCH(bool, duringSaveAs);
        QFETCH(QStringList, asked);
        TempHome home;
        MessageAnswerer answers;
        // Installed so that DrillDown opens the line-item screen.
        InstallLineItemScreen();
        ProgramObjects program;
        program.start();
        Tmainf &window = *program.window;
        // A work item with SUB 0 and one line item under it, so the line-item screen has a list
        // and the estimate has a total.
        program.module->SQLConect.execute("insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE, NOADD, SUB) "
                                          "values (1, 0, 0, 'A', 'A', 1, 'F', '가설공사', 0)");
        program.module->SQLConect.execute("insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE, NAME, INO, "
                                          "PCST11) values (1, 0, 0, 'S', 'N', 1, 'F', '레미콘', 2, 1000)");
        QVERIFY(program.module->SQLConect.commit());
        window.WorkItems->RefreshTotals();
        DataChanged = true;
        bool shown = false;
        // On the first modal dialog shown, records whether it is visible and of the expected kind,
        // then terminates the program from within it.
        WhenModalShown<QDialog>([&](QDialog *onTop) {
            shown = onTop->isVisible() && (qobject_cast<QFileDialog *>(onTop) != nullptr) == duringSaveAs;
            window.Terminate();
        });
        // With the document changed, BtnExit leads through the quit question to the Save As of the
        // untitled document.
        if (duringSaveAs)
            window.BtnExit->DoClick();
        else
            window.WorkItems->DrillDown();
        QVERIFY(shown);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(answers.texts(), asked);
        QVERIFY(!program.module->SQLConect.isOpen());
        // No modal widget is left over once the termination has run.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY(SessionRecord().read().value_or(SessionState()).unsavedChanges);
        program.module->Connect(WorkDatabasePath());
        // Both rows stay in the working database for the next start.
        QCOMPARE(program.count(QStringLiteral("select count(*) from NDTAIL")), 2);
        program.module->Disconnect();
    }

    // Closing the window while start() waits leaves it hidden, unconnected and without any
    // message.
    void closedWhileItWaitsItConnectsNothing()
    {
        TempHome home;
        MessageAnswerer answers;
        ProgramObjects program;
        // Queued before start(), so it fires 300 ms into the start's wait.
        QTimer::singleShot(300, program.window.get(), &QWidget::close);
        program.start();
        QVERIFY(!program.window->isVisible());
        QVERIFY(!program.module->SQLConect.isOpen());
        QVERIFY(answers.texts().isEmpty());
    }

    void minimisesAndComesBackWhenAsked()
    {
        TempHome home;
        MessageAnswerer answers;
        ProgramObjects program;
        program.start();
        // The window's own minimise button; RestoreOrRaise must bring it back visible.
        program.window->MinButn->DoClick();
        QVERIFY(program.window->isMinimized());
        program.window->RestoreOrRaise();
        QVERIFY(!program.window->isMinimized());
        QVERIFY(program.window->isVisible());
    }

    // The update saves a changed document before the program closes for the patch: a Save
    // As cancelled keeps the program running with its changes.
    void theUpdateCommandFetchesTheArchiveAndLeavesTheHandOver_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing to save: the program closes") << false;
        QTest::newRow("changed, its Save As cancelled: the program stays") << true;
    }
    void theUpdateCommandFetchesTheArchiveAndLeavesTheHandOver()
    {
        QFETCH(bool, changed);
        TempHome home;
        MessageAnswerer answers;
        FileDialogAnswerer dialogs;
        LocalHttpServer server;
        // The explicit length takes the first ten bytes of the literal, and the repeat makes a
        // 3000-byte body the download must reproduce exactly.
        const QByteArray archive = QByteArray("PK\x03\x04 update", 10).repeated(300);
        // The base page answers as well as the archive under DTZIP/.
        server.setResponse(QStringLiteral("/VekFree/"), {200, "home page", {}, -1, true});
        server.setResponse(QStringLiteral("/VekFree/DTZIP/VekFreeUp.zip"), {200, archive, {}, -1, true});
        ConfigureMakerAddress(server.url(QStringLiteral("/VekFree/")));
        ProgramObjects program;
        program.start();
        QVERIFY(program.window->DatabaseReady());
        if (changed) {
            program.module->SQLConect.execute(
                "insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE) values (1, 0, 0, 'A', 'A', 1, 'F')");
            QVERIFY(program.module->SQLConect.commit());
            program.window->WorkItems->RefreshTotals();
            DataChanged = true;
        }

        // With the default answer the question is accepted and the archive is fetched into the
        // home folder.
        program.window->ExeUpDate->DoClick();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("실행 파일을 카브로 서브에 있는 최신 파일로 패치합니다.")});
        QCOMPARE(ReadTestFile(home.filePath(QStringLiteral("VekFreeUp.zip"))), archive);
        // Only a changed document asks for a Save As, which is cancelled with no answer queued, so
        // the program stays open, connected and changed.
        QCOMPARE(dialogs.requests().size(), changed ? 1 : 0);
        QCOMPARE(program.window->isVisible(), changed);
        QCOMPARE(program.module->SQLConect.isOpen(), changed);
        QCOMPARE(bool(DataChanged), changed);
        QVERIFY(SprSfm.isNull());
        // The hand-over is a value in the registry naming the ini file, which the tests read from
        // registry.ini in the home folder.
        const IniFile registry(home.filePath(QStringLiteral("registry.ini")));
        QCOMPARE(registry.readString(QStringLiteral("SOFTWARE\\KavroSft\\ZipList"), QStringLiteral("fInifile"), {}),
                 QStringLiteral("VekFree.ini"));
    }

    // Declining stops at the question; without a connection a second message follows. Either way
    // the program stays and no hand-over is written.
    void theUpdateCommandStopsWhereItMust_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QStringList>("messages");
        const QString question = QStringLiteral("실행 파일을 카브로 서브에 있는 최신 파일로 패치합니다.");
        QTest::newRow("declined") << false << true << QStringList{question};
        QTest::newRow("no connection")
            << true << false << QStringList{question, QStringLiteral("인터넷에 연결되지 않았습니다.")};
    }
    void theUpdateCommandStopsWhereItMust()
    {
        QFETCH(bool, answer);
        QFETCH(bool, reachable);
        QFETCH(QStringList, messages);
        TempHome home;
        MessageAnswerer answers(answer);
        LocalHttpServer server;
        server.setResponse(QStringLiteral("/VekFree/"), {200, "home page", {}, -1, true});
        // For the unreachable row the address points at a port that refuses connections, resolved
        // to the same path.
        ConfigureMakerAddress(reachable ? server.url(QStringLiteral("/VekFree/"))
                                        : LocalHttpServer::refusedUrl().resolved(QUrl(QStringLiteral("/VekFree/"))));
        ProgramObjects program;
        program.start();
        // The click handler is called directly rather than through the button.
        program.window->ExeUpDateClick();
        QCOMPARE(answers.texts(), messages);
        QVERIFY(program.window->isVisible());
        QVERIFY(program.window->DatabaseReady());
        // The server got no request at all in either row.
        QVERIFY(server.requests().isEmpty());
        // No registry file means no hand-over was left.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("registry.ini"))));
    }

    // Each of these buttons loads a library beside the program; none is present here, so each
    // names its file in an information box.
    void aMissingSiblingLibraryIsNamed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QTest::newRow("about") << "Hinfo" << "Infopane.dll 파일에 문제가 있거나 Dll 파일을 찾을 수 없습니다";
        QTest::newRow("download") << "dDTZIP" << "Newsleaf.dll 파일에 문제가 있거나 Dll 파일을 찾을 수 없습니다";
        QTest::newRow("help") << "HelpBtn" << "Newsleaf.dll 파일에 문제가 있거나 Dll 파일을 찾을 수 없습니다";
    }
    void aMissingSiblingLibraryIsNamed()
    {
        QFETCH(QString, button);
        QFETCH(QString, message);
        MessageAnswerer answers;
        // A bare window, without a start, is enough for these buttons.
        Tmainf window;
        window.findChild<TRxSpeedButton *>(button)->DoClick();
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.requests().first().kind, MessageKind::Information);
    }

    // Distances from the window's right edge to each control's left side: at 1110 wide BtnExit
    // must sit at x = 1110 - 29 = 1081, and at 900 wide at 871.
    void theRightHandControlsKeepTheirDistanceFromTheRightEdge_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("offset");
        QTest::newRow("ｘ") << "BtnExit" << 29;
        QTest::newRow("－") << "MinButn" << 48;
        QTest::newRow("quit") << "QuitBtn" << 61;
        QTest::newRow("help") << "HelpBtn" << 192;
        QTest::newRow("update") << "ExeUpDate" << 166;
        QTest::newRow("download") << "dDTZIP" << 140;
        QTest::newRow("home page") << "KvrBtn" << 114;
        QTest::newRow("about") << "Hinfo" << 88;
        QTest::newRow("record navigator") << "DBNav0" << 112;
        QTest::newRow("total bar's end mark") << "EndMark" << 52;
    }
    void theRightHandControlsKeepTheirDistanceFromTheRightEdge()
    {
        QFETCH(QString, control);
        QFETCH(int, offset);
        Tmainf window;
        const std::map<QString, QWidget *> controls = {
            {"BtnExit", window.BtnExit}, {"MinButn", window.MinButn}, {"QuitBtn", window.QuitBtn},
            {"HelpBtn", window.HelpBtn}, {"ExeUpDate", window.ExeUpDate}, {"dDTZIP", window.dDTZIP},
            {"KvrBtn", window.KvrBtn},   {"Hinfo", window.Hinfo},     {"DBNav0", window.WorkItems->DBNav0},
            {"EndMark", window.WorkItems->TotalBar->EndMark}};
        QWidget *widget = controls.at(control);
        // Two widths, so a control placed at a fixed x cannot pass both.
        for (int width : {1110, 900}) {
            window.resize(width, 600);
            // The resize event is sent by hand, since the window is never shown.
            QResizeEvent resized(QSize(width, 600), QSize());
            QCoreApplication::sendEvent(&window, &resized);
            QCOMPARE(widget->mapTo(&window, QPoint(0, 0)).x(), width - offset);
        }
    }

    // The popup menu's keys work wherever the focus is, each through its one item: Ins
    // switches the mode once (the grid inserts nothing), F1 asks for the help page once,
    // Alt+C for the calculator; a click on the status bar switches the mode too.
    void thePopupMenusKeysWorkWhereverTheFocusIs()
    {
        TempHome home;
        MessageAnswerer answers;
        ProgramObjects program;
        program.start();
        Tmainf &window = *program.window;
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList items;
        // Each item as its text and shortcut, in menu order.
        for (const QAction *item : window.PopupMenu->actions())
            items.append(item->text() + u' ' + item->shortcut().toString());
        QCOMPARE(items, (QStringList{"작업내용저장 Alt+S", "VEK 계 산 기 Alt+C", "자료추가삽입 Ins", "도 움 말 보기 F1"}));
        // One work item, so the grid has a row where Ins could insert; the count afterwards shows
        // that it did not.
        program.module->SQLConect.execute(
            "insert into NDTAIL (ACODE, BCODE, SCODE, ABFS, TAG, ODRF, MVE) values (1, 0, 0, 'A', 'A', 1, 'F')");
        QVERIFY(program.module->SQLConect.commit());
        window.WorkItems->RefreshTotals();

        const auto mode = [&window] { return window.Msgbar->PanelText(Tmainf::ModePanel); };
        // The work item grid and the project name box, so each key is shown to work from either
        // place.
        QWidget *const places[] = {window.WorkItems->GrdAlst, window.dGongSa};
        for (QWidget *focus : places) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Insert);
            QCOMPARE(mode(), QStringLiteral("[삽입]"));
            QVERIFY(InsertMode);
            QTest::keyClick(focus, Qt::Key_Insert);
            QCOMPARE(mode(), QStringLiteral("[추가]"));
            QVERIFY(!InsertMode);
        }
        QCOMPARE(program.count("select count(*) from NDTAIL"), 1);
        // A click on the status bar switches from append back to insert.
        QTest::mouseClick(window.Msgbar, Qt::LeftButton);
        QCOMPARE(mode(), QStringLiteral("[삽입]"));

        // F1 and Alt+C each reach a missing library and name it, in that order.
        QTest::keyClick(window.WorkItems->GrdAlst, Qt::Key_F1);
        QTest::keyClick(window.dGongSa, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(answers.texts(), (QStringList{"Newsleaf.dll 파일에 문제가 있거나 Dll 파일을 찾을 수 없습니다",
                                              "VekCalc.dll 파일에 문제가 있거나 Dll 파일을 찾을 수 없습니다"}));

        // F2 without a project name sends the user to the project-name box.
        window.WorkItems->GrdAlst->setFocus();
        // F2 in the grid, with no project name typed, must send the user to the project name box.
        QTest::keyClick(window.WorkItems->GrdAlst, Qt::Key_F2);
        QCOMPARE(answers.texts().last(), QStringLiteral("공사명이 입력되지 않았습니다."));
        QCOMPARE(QApplication::focusWidget(), window.dGongSa);
    }

    void setInputModeSetsTheModeAndItsPanel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("insert");
        QTest::newRow("insert") << "삽입" << true;
        QTest::newRow("append") << "추가" << false;
    }
    void setInputModeSetsTheModeAndItsPanel()
    {
        QFETCH(QString, mode);
        QFETCH(bool, insert);
        Tmainf window;
        // Starts from the opposite mode, so the call has to change it.
        InsertMode = !insert;
        // The screens of the breakdown side reach it through the link.
        MainWindowLinks().SetInputMode(mode);
        QCOMPARE(InsertMode, insert);
        QCOMPARE(window.Msgbar->PanelText(Tmainf::ModePanel), u'[' + mode + u']');
        // The status bar click, through the same link, toggles back.
        MainWindowLinks().MsgbarClick();
        QCOMPARE(InsertMode, !insert);
    }

    // The cost statement reads the main totals through the link while the window lives.
    void theMainTotalsAreReachableWhileTheWindowLives()
    {
        {
            Tmainf window;
            // Material 1234.9, labour -5.5, expense 7 and total 1236.4; the totals read back cut
            // toward zero as 1234, -5, 7 and 1236, and the display shows thousands separators.
            window.WorkItems->TotalBar->ShowSums({Currency::fromDouble(1234.9), Currency::fromDouble(-5.5),
                                                  Currency::fromDouble(7), Currency::fromDouble(1236.4)});
            const RollupSums totals = MainWindowLinks().Totals();
            QCOMPARE(totals.material, Currency::fromDouble(1234));
            QCOMPARE(totals.labour, Currency::fromDouble(-5));
            QCOMPARE(totals.expense, Currency::fromDouble(7));
            QCOMPARE(totals.total, Currency::fromDouble(1236));
            QCOMPARE(window.WorkItems->TotalBar->LPCST11->DisplayText(), QStringLiteral("1,234"));
            // The link also reports the window's geometry.
            QCOMPARE(MainWindowLinks().Geometry(), window.geometry());
        }
        // Once the window is gone the links are empty, so callers must test them before use.
        QVERIFY(!MainWindowLinks().Totals);
        QVERIFY(!MainWindowLinks().SetInputMode);
    }

    // Flat buttons left to right in the band's order, each with a short and a long hint;
    // the recalculation button hidden; the move label after them.
    void theToolBandHoldsTheCommandsInOrder()
    {
        Tmainf window;
        QStringList shortHints;
        int left = -1;
        // Each button lives in ToPnl0, is flat, has a long hint, and sits later in the band's
        // layout than the one before.
        for (TRxSpeedButton *button : window.ToolBandButtons()) {
            shortHints.append(button->toolTip());
            QCOMPARE(button->parentWidget(), window.ToPnl0);
            QVERIFY(button->Flat());
            QVERIFY(!button->statusTip().isEmpty());
            const int place = window.ToPnl0->layout()->indexOf(button);
            QVERIFY(place > left);
            left = place;
        }
        QCOMPARE(shortHints, (QStringList{"공종등록", "공종수정", "공종삭제", "열기", "신규", "저장", "따로저장",
                                          "집계메뉴", "금액조정", "대가목록", "원가계산서", "엑셀전송", "금액정렬"}));
        // The hidden recalculation button still carries its long hint.
        QCOMPARE(window.WorkItems->CalcBtn0->statusTip(), QStringLiteral("내역서 금액을 재계산합니다."));
        QVERIFY(!window.WorkItems->CalcBtn0->isVisibleTo(&window));
        QCOMPARE(window.WorkItems->TagLabel->parentWidget(), window.ToPnl0);
        // The move label comes after the last button in the layout and is hidden.
        QVERIFY(window.ToPnl0->layout()->indexOf(window.WorkItems->TagLabel) > left);
        QVERIFY(!window.WorkItems->TagLabel->isVisibleTo(&window));
        // The quit button is not flat, unlike the band's buttons.
        QVERIFY(!window.QuitBtn->Flat());
    }

    void hintsGoToTheStatusBar()
    {
        Tmainf window;
        // The positions do not matter to the hint; only the enter itself does.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(window.QuitBtn, &enter);
        // The hint panel shows the button's tooltip with one leading space.
        QCOMPARE(window.Msgbar->PanelText(Tmainf::HintPanel), QStringLiteral(" 프로그램을 종료합니다."));
        QCOMPARE(window.QuitBtn->toolTip(), QStringLiteral("프로그램을 종료합니다."));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(window.QuitBtn, &leave);
        // Leaving sets the panel to a single space, not to an empty text.
        QCOMPARE(window.Msgbar->PanelText(Tmainf::HintPanel), QStringLiteral(" "));
        // The project name box gives its own hint the same way.
        QCoreApplication::sendEvent(window.dGongSa, &enter);
        QCOMPARE(window.Msgbar->PanelText(Tmainf::HintPanel),
                 QStringLiteral(" 공사명을 입력하는 곳으로 최대 한글15자(영문 30자)까지 입력이 가능합니다."));
    }

    void theLayoutCarriesTheSystemsTexts()
    {
        Tmainf window;
        QCOMPARE(window.TopTitle->text(), QStringLiteral("       카브로소프트 공사견적관리 [공개용]"));
        QCOMPARE(window.TopTitle->palette().color(QPalette::Window), QColor(0x1C, 0x49, 0xB3));
        QCOMPARE(window.MinButn->Caption(), QStringLiteral("－"));
        QCOMPARE(window.BtnExit->Caption(), QStringLiteral("ｘ"));
        // Three status bar panels, the middle one with fixed text.
        QCOMPARE(window.Msgbar->PanelCount(), 3);
        QCOMPARE(window.Msgbar->PanelText(1), QStringLiteral("카브로소프트"));
        // The system label: grey on the bar, its white copy down-right, a dark blue one up.
        QCOMPARE(window.mLabel->Caption(), QStringLiteral("견적관리시스템 [내역서작업]"));
        QCOMPARE(window.mLabel->EffectStyle(), TLabelE::esCustom);
        QList<QPoint> offsets;
        QList<QColor> colours;
        for (const TextLayer &layer : window.mLabel->Layers()) {
            offsets.append(layer.offset);
            colours.append(layer.brush.color());
        }
        // The layers pair up as dark blue at (1, 0), white at (2, 2) and grey at (1, 1), in the
        // order Layers() lists them.
        QCOMPARE(offsets, (QList<QPoint>{{1, 0}, {2, 2}, {1, 1}}));
        QCOMPARE(colours, (QList<QColor>{QColor(0x00, 0x40, 0x80), Qt::white, QColor(0x80, 0x80, 0x80)}));
        // The window has no system frame, so it draws its own title bar and buttons.
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.font().family(), QStringLiteral("굴림"));
        // The tooltip font and palette are application-wide values, checked after the window is
        // built.
        QCOMPARE(QToolTip::font().family(), QStringLiteral("바탕"));
        QCOMPARE(QToolTip::font().pointSize(), 9);
        QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFE, 0xFE, 0xF5));
    }

    // The box takes what the document keeps: 30 CP949 bytes of characters CP949 has. What
    // goes beyond, typed, composed or pasted, is refused with a beep, and what the box shows
    // comes back whole from the saved document.
    void theProjectNameTakesWhatTheDocumentKeeps_data()
    {
        QTest::addColumn<TextEntry>("way");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("beeps");
        const QString korean15 = QString(15, QChar(u'가'));
        const QString latin30 = QString(30, u'a');
        // Hangul syllables take two CP949 bytes and Latin letters one, so 15 Korean letters or 30
        // Latin letters fill the 30 bytes exactly.
        QTest::newRow("15 Korean letters, the 16th refused") << TextEntry::InputMethod << korean15 + u'나' << korean15 << 1;
        QTest::newRow("30 Latin letters, the 31st refused") << TextEntry::Keys << latin30 + u'b' << latin30 << 1;
        // 29 Latin bytes leave one: the Korean letter's two do not fit, and the b after it still
        // does.
        QTest::newRow("one byte left, a Korean letter refused")
            << TextEntry::InputMethod << QString(29, u'a') + QStringLiteral("가b") << QString(29, u'a') + u'b' << 1;
        // Each refused character beeps once, so two characters give two beeps and the rest is
        // kept.
        QTest::newRow("an en dash and a bullet refused as typed")
            << TextEntry::Keys << QStringLiteral("D10–D13•A") << QStringLiteral("D10D13A") << 2;
        QTest::newRow("an emoji refused from the input method")
            << TextEntry::InputMethod << QStringLiteral("학교😀") << QStringLiteral("학교") << 1;
        // A paste is taken whole or not at all: one refused character or one byte too many drops
        // all of it, with one beep.
        QTest::newRow("a paste with an en dash refused whole")
            << TextEntry::Paste << QStringLiteral("D10–D13") << QString() << 1;
        // 15 Korean letters and one a make 31 bytes, one past the limit.
        QTest::newRow("a paste past 30 bytes refused whole") << TextEntry::Paste << korean15 + u'a' << QString() << 1;
        QTest::newRow("a paste that fits") << TextEntry::Paste << QStringLiteral("○○초등학교 증축공사") << QStringLiteral("○○초등학교 증축공사") << 0;
    }
    void theProjectNameTakesWhatTheDocumentKeeps()
    {
        QFETCH(TextEntry, way);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(int, beeps);
        Workbench bench;
        QLineEdit *box = bench.window.dGongSa;
        // EnterText delivers the text as keys, as input method commits or as a paste, by the row's
        // way.
        EnterText(box, way, typed);
        QCOMPARE(box->text(), kept);
        QCOMPARE(bench.messages.beeps(), beeps);

        const QString path = bench.db.home().filePath(QStringLiteral("공사명.Vek"));
        CurrentFileName = path;
        // Saved to a named path, so no dialog is asked.
        QCOMPARE(bench.window.SavBtn0Click(), Tmainf::SaveResult::Saved);
        box->clear();
        // Opening the saved document again must restore the same text, so nothing the box took is
        // lost in the file.
        bench.dialogs.queueAnswer(path);
        bench.window.OpnBtn0Click();
        QCOMPARE(box->text(), kept);
    }

    void dragsByTheTitleAndByEmptyPlaces_data()
    {
        QTest::addColumn<bool>("byTitle");
        QTest::newRow("title label") << true;
        QTest::newRow("empty place of the window") << false;
    }
    void dragsByTheTitleAndByEmptyPlaces()
    {
        QFETCH(bool, byTitle);
        Tmainf window;
        window.move(100, 100);
        // The same drag is tried on the title label and on the window itself.
        QWidget *target = byTitle ? static_cast<QWidget *>(window.TopTitle) : static_cast<QWidget *>(&window);
        // y = 1 keeps the press at the top edge of either target.
        const QPoint at(300, 1);
        Press(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Press(target, QEvent::MouseMove, at + QPoint(30, 20), Qt::LeftButton);
        Press(target, QEvent::MouseButtonRelease, at + QPoint(30, 20), Qt::NoButton);
        // Moved by the drag distance: (100, 100) plus (30, 20).
        QCOMPARE(window.pos(), QPoint(130, 120));
    }

    void theToolBandCarriesTheDocumentCommandsBelowTheFileBand()
    {
        Tmainf window;
        window.resize(1110, 700);
        QResizeEvent resized(QSize(1110, 700), QSize());
        QCoreApplication::sendEvent(&window, &resized);
        // Activated so the children get their places without the window being shown.
        window.ToPnl0->layout()->activate();
        const auto top = [&window](QWidget *widget) { return widget->mapTo(&window, QPoint(0, 0)).y(); };
        // The tool band sits below the file band, and the list's place below the tool band.
        QVERIFY(top(window.ToPnl0) >= top(window.FileBand) + window.FileBand->height());
        QVERIFY(top(window.ListPlace) >= top(window.ToPnl0) + window.ToPnl0->height());
        int left = 0;
        const QStringList captions = {"열기", "신규", "저장", "따로저장"};
        const QList<TRxSpeedButton *> buttons = {window.OpnBtn0, window.NewBtn0, window.SavBtn0, window.SavAs0};
        for (int i = 0; i < buttons.size(); ++i) {
            QCOMPARE(buttons[i]->parentWidget(), window.ToPnl0);
            QCOMPARE(buttons[i]->Caption(), captions[i]);
            QVERIFY(buttons[i]->isVisibleTo(&window));
            QVERIFY(buttons[i]->x() > left); // in this order, after the room of the list's own buttons
            left = buttons[i]->x();
        }
    }

    void anUntitledSaveGoesThroughSaveAs_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("Alt+S, a name chosen") << true << false;
        QTest::newRow("the button, a name chosen") << false << false;
        QTest::newRow("Alt+S, cancelled") << true << true;
    }
    void anUntitledSaveGoesThroughSaveAs()
    {
        QFETCH(bool, byKey);
        QFETCH(bool, cancel);
        Workbench bench;
        // A folder under the home, made first, so a chosen name can be written and a cancel can be
        // shown to leave the folder empty.
        const QString path = bench.db.home().filePath(QStringLiteral("견적/새 공사.Vek"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (!cancel)
            bench.dialogs.queueAnswer(path);
        // The project name becomes the name in the saved file's header.
        bench.window.dGongSa->setText(QStringLiteral("○○초등학교 증축공사"));
        DataChanged = true;

        if (byKey) {
            // The one Alt+S: the popup menu's first item.
            const QList<QAction *> keys = bench.window.actions();
            const auto save = std::find_if(keys.begin(), keys.end(), [](const QAction *item) {
                return item->shortcut() == QKeySequence(Qt::ALT | Qt::Key_S);
            });
            QVERIFY(save != keys.end());
            QCOMPARE(bench.window.PopupMenu->actions().first(), *save);
            QCOMPARE((*save)->text(), QStringLiteral("작업내용저장"));
            // There is no separate QShortcut, so Alt+S works only through the action.
            QVERIFY(bench.window.findChildren<QShortcut *>().isEmpty());
            (*save)->trigger();
        } else {
            bench.window.SavBtn0->DoClick();
        }

        // One dialog either way, proposing the untitled name in the work folder.
        QCOMPARE(bench.dialogs.requests().size(), 1);
        const FileDialogRequest &asked = bench.dialogs.requests().first();
        QCOMPARE(asked.kind, FileDialogRequest::Kind::Save);
        QCOMPARE(asked.title, QStringLiteral("다른 이름으로 저장"));
        QCOMPARE(asked.fileName, QStringLiteral("이름없음.Vek"));
        QCOMPARE(asked.folder, bench.workFolder());
        QCOMPARE(asked.filter, DocumentFilter);
        QCOMPARE(asked.defaultSuffix, QStringLiteral("Vek"));
        QVERIFY(SprSfm.isNull());
        // A Save As raises no message box, whether a name is chosen or not.
        QCOMPARE(bench.messages.texts(), QStringList());
        if (cancel) {
            QVERIFY(DataChanged);
            QCOMPARE(CurrentFileName, UntitledFileName);
            QCOMPARE(bench.window.filName->text(), QString());
            // The cancelled Save As wrote nothing into the folder.
            QVERIFY(QDir(QFileInfo(path).path()).isEmpty());
            return;
        }
        QVERIFY(!DataChanged);
        QCOMPARE(CurrentFileName, path);
        // The file name box shows the chosen path with one space before and two after.
        QCOMPARE(bench.window.filName->text(), u' ' + path + QStringLiteral("  "));
        // The chosen file's folder becomes the stored work folder, with a trailing slash.
        QCOMPARE(bench.storedWorkFolder(), QFileInfo(path).path() + u'/');
        const QByteArray saved = ReadTestFile(path);
        // One 448-byte record per row, plus one for the header.
        QCOMPARE(saved.size(), 448 * (bench.rows() + 1));
        QCOMPARE(TEstimateRecord::HeaderName(saved.constData()), QStringLiteral("○○초등학교 증축공사"));
    }

    void aNamedDocumentIsSavedWithoutADialog()
    {
        Workbench bench;
        const QString path = bench.db.home().filePath(QStringLiteral("공사.Vek"));
        // The old content must be replaced, not appended to; the size check below would fail
        // otherwise.
        QVERIFY(WriteTestFile(path, "an older version"));
        CurrentFileName = path;
        DataChanged = true;
        QCOMPARE(bench.window.SavBtn0Click(), Tmainf::SaveResult::Saved);
        QVERIFY(bench.dialogs.requests().isEmpty());
        QVERIFY(!DataChanged);
        QCOMPARE(ReadTestFile(path).size(), 448 * (bench.rows() + 1));
        // Even without a dialog, the stored work folder follows the saved file's folder.
        QCOMPARE(bench.storedWorkFolder(), bench.db.home().path() + u'/');
    }

    void nothingIsSavedFromAnEmptyWorkItemList()
    {
        // With no work items, Save and Save As both return NothingToSave at once: no dialog, no
        // message, and the document stays changed.
        Workbench bench(0);
        DataChanged = true;
        QCOMPARE(bench.window.SavBtn0Click(), Tmainf::SaveResult::NothingToSave);
        QCOMPARE(bench.window.SavAs0Click(), Tmainf::SaveResult::NothingToSave);
        QVERIFY(bench.dialogs.requests().isEmpty());
        QVERIFY(bench.messages.texts().isEmpty());
        QVERIFY(DataChanged);
    }

    void aFailedSaveKeepsTheDocumentAndItsChanges_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::newRow("Save As into a folder that is a plain file") << true;
        // 1e300 in the line items' CSTTAL cannot be held in the document's fixed-point fields, so
        // the save to the old path fails.
        QTest::newRow("Save of a number beyond the fixed-point range") << false;
    }
    void aFailedSaveKeepsTheDocumentAndItsChanges()
    {
        QFETCH(bool, saveAs);
        Workbench bench;
        const QString old = bench.db.home().filePath(QStringLiteral("old.Vek"));
        const QByteArray oldBytes("the document as it was");
        QVERIFY(WriteTestFile(old, oldBytes));
        // plain is a file, so plain/new.Vek cannot be created.
        QVERIFY(WriteTestFile(bench.db.home().filePath(QStringLiteral("plain")), "a file"));
        CurrentFileName = old;
        bench.window.filName->setText(u' ' + old + QStringLiteral("  "));
        DataChanged = true;
        GetWorkFolder(QStringLiteral("VekFree.ini"));
        // The listing, hidden files included, is taken after GetWorkFolder, so only files left
        // behind by the failed save would differ at the end.
        const QStringList files = QDir(bench.db.home().path()).entryList(QDir::Files | QDir::Hidden);
        QString target = old;
        Tmainf::SaveResult result;
        if (saveAs) {
            target = bench.db.home().filePath(QStringLiteral("plain/new.Vek"));
            bench.dialogs.queueAnswer(target);
            result = bench.window.SavAs0Click();
        } else {
            bench.db.module().SQLConect.execute(QStringLiteral("update NDTAIL set CSTTAL=? where ABFS='S'"), {1e300});
            QVERIFY(bench.db.module().SQLConect.commit());
            result = bench.window.SavBtn0Click();
        }
        QCOMPARE(result, Tmainf::SaveResult::Failed);
        QCOMPARE(bench.messages.texts().size(), 1);
        // The message names the target on a line of its own: the old path for Save, the new one
        // for Save As.
        QVERIFY2(bench.messages.texts().first().startsWith(QStringLiteral(" 파일을 저장할 수 없습니다.\n") + target + u'\n'),
                 qPrintable(bench.messages.texts().first()));
        QVERIFY(SprSfm.isNull());
        QVERIFY(DataChanged);
        QCOMPARE(CurrentFileName, old);
        QCOMPARE(bench.window.filName->text(), u' ' + old + QStringLiteral("  "));
        // The old document keeps its bytes and the folder gains no file.
        QCOMPARE(ReadTestFile(old), oldBytes);
        QCOMPARE(QDir(bench.db.home().path()).entryList(QDir::Files | QDir::Hidden), files);
    }

    void newAndOpenStopWhenTheChangesAreNotSaved_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("New") << false;
        QTest::newRow("Open") << true;
    }
    void newAndOpenStopWhenTheChangesAreNotSaved()
    {
        QFETCH(bool, open);
        Workbench bench;
        bench.window.dGongSa->setText(QStringLiteral("고칠 공사"));
        DataChanged = true;
        const int rows = bench.rows();
        // The default answer chooses saving, and the untitled document then needs a Save As.
        if (open)
            bench.window.OpnBtn0->DoClick();
        else
            bench.window.NewBtn0->DoClick();
        // Saving was chosen: only the Save As of the changed untitled document was asked,
        // and cancelled.
        QCOMPARE(bench.dialogs.requests().size(), 1);
        QCOMPARE(bench.dialogs.requests().first().kind, FileDialogRequest::Kind::Save);
        QCOMPARE(bench.rows(), rows);
        QVERIFY(DataChanged);
        QCOMPARE(bench.window.dGongSa->text(), QStringLiteral("고칠 공사"));
        QCOMPARE(CurrentFileName, UntitledFileName);
    }

    void newSavesAChangedDocumentAndStartsAnEmptyOne()
    {
        Workbench bench;
        const QString path = bench.db.home().filePath(QStringLiteral("지난 공사.Vek"));
        CurrentFileName = path;
        bench.window.filName->setText(u' ' + path + QStringLiteral("  "));
        bench.window.dGongSa->setText(QStringLiteral("지난 공사"));
        DataChanged = true;
        const int rows = bench.rows();
        // Totals put in by hand, so clearing them shows that New reset the total bar.
        bench.window.WorkItems->TotalBar->ShowSums({Currency::fromDouble(10), Currency::fromDouble(20),
                                                     Currency::fromDouble(30), Currency::fromDouble(60)});

        // With a named path, the accepted save question saves without a dialog before the estimate
        // is emptied.
        bench.window.NewBtn0Click();
        const RollupSums cleared = bench.window.WorkItems->TotalBar->Sums();
        for (Currency box : {cleared.material, cleared.labour, cleared.expense, cleared.total})
            QCOMPARE(box, Currency());
        // The file holds the estimate as it was before New: all rows plus the header.
        QCOMPARE(ReadTestFile(path).size(), 448 * (rows + 1));
        QCOMPARE(bench.rows(), 0);
        QVERIFY(bench.db.module().TAlst.isActive());
        QVERIFY(bench.db.module().TAlst.isEmpty());
        QCOMPARE(CurrentFileName, UntitledFileName);
        QCOMPARE(bench.window.filName->text(), QString());
        QCOMPARE(bench.window.dGongSa->text(), QString());
        QVERIFY(!DataChanged);
        QVERIFY(bench.dialogs.requests().isEmpty());
        QCOMPARE(bench.messages.texts(), QStringList{SaveQuestion});
    }

    // New and Open ask before they replace a changed estimate: Yes saves it first, No goes
    // on and leaves the file as it was, Cancel stops; an unchanged estimate asks nothing.
    void newAndOpenAskBeforeTheyReplaceAChangedEstimate_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("choice"); // MessageChoice
        for (const bool open : {false, true}) {
            const char *command = open ? "Open" : "New";
            QTest::addRow("%s, yes: saved, then replaced", command) << open << true << int(MessageChoice::Yes);
            QTest::addRow("%s, no: replaced, the file as it was", command) << open << true << int(MessageChoice::No);
            QTest::addRow("%s, cancel: nothing happens", command) << open << true << int(MessageChoice::Cancel);
            // In the unchanged rows Cancel is only the queued choice, and it is never asked for.
            QTest::addRow("%s, unchanged: no question", command) << open << false << int(MessageChoice::Cancel);
        }
    }
    void newAndOpenAskBeforeTheyReplaceAChangedEstimate()
    {
        QFETCH(bool, open);
        QFETCH(bool, changed);
        QFETCH(int, choice);
        Workbench bench;
        const QString named = bench.db.home().filePath(QStringLiteral("고친 공사.Vek"));
        const QByteArray before("the document as the user last saved it");
        QVERIFY(WriteTestFile(named, before));
        CurrentFileName = named;
        bench.window.dGongSa->setText(QStringLiteral("고친 공사"));
        DataChanged = changed;
        const int rows = bench.rows();
        const QString other = bench.db.home().filePath(QStringLiteral("다른 공사.Vek"));
        // The other document has one work item and one line item: two rows after Open.
        QVERIFY(WriteTestFile(other, DocumentOf(QStringLiteral("다른 공사"), {{7, 1}})));
        // Queued for Open; New asks no dialog, so it stays unused there.
        bench.dialogs.queueAnswer(other);
        bench.messages.queueChoice(MessageChoice(choice));

        if (open)
            bench.window.OpnBtn0->DoClick();
        else
            bench.window.NewBtn0->DoClick();

        // The expectations follow from the row: asked only when changed, going on unless
        // cancelled, and saved only on Yes.
        const bool asked = changed;
        const bool goesOn = !changed || MessageChoice(choice) != MessageChoice::Cancel;
        const bool saved = changed && MessageChoice(choice) == MessageChoice::Yes;
        QCOMPARE(bench.messages.texts(), asked ? QStringList{SaveQuestion} : QStringList());
        if (asked)
            QCOMPARE(bench.messages.requests().first().kind, MessageKind::YesNoCancel);
        const QByteArray file = ReadTestFile(named);
        QCOMPARE(file == before, !saved);
        if (saved)
            QCOMPARE(file.size(), 448 * (rows + 1));
        // Only an Open that goes on asks for a file.
        QCOMPARE(bench.dialogs.requests().size(), open && goesOn ? 1 : 0);
        if (!goesOn) {
            QCOMPARE(bench.rows(), rows);
            QCOMPARE(CurrentFileName, named);
            QVERIFY(DataChanged);
            return;
        }
        // Open loads the other document's two rows; New leaves the estimate empty.
        QCOMPARE(bench.rows(), open ? 2 : 0);
        QCOMPARE(CurrentFileName, open ? other : UntitledFileName);
        QCOMPARE(bench.window.dGongSa->text(), open ? QStringLiteral("다른 공사") : QString());
        QVERIFY(!DataChanged);
    }

    void openReplacesTheEstimateByTheChosenDocument()
    {
        Workbench bench;
        const QString path = bench.db.home().filePath(QStringLiteral("열 공사.vek"));
        // Work items 7, 8 and 9 ordered 2, 3 and 1, each with one line item: six rows, with 9
        // first by order.
        QVERIFY(WriteTestFile(path, DocumentOf(QStringLiteral("열린 공사"), {{7, 2}, {8, 3}, {9, 1}})));
        bench.dialogs.queueAnswer(path);

        bench.window.OpnBtn0->DoClick();
        QCOMPARE(bench.dialogs.requests().size(), 1);
        const FileDialogRequest &asked = bench.dialogs.requests().first();
        QCOMPARE(asked.kind, FileDialogRequest::Kind::Open);
        QCOMPARE(asked.title, QStringLiteral("파일명을 확인하세요."));
        // Open proposes no name.
        QCOMPARE(asked.fileName, QString());
        QCOMPARE(asked.folder, bench.workFolder());
        QCOMPARE(asked.filter, DocumentFilter);
        QCOMPARE(bench.messages.texts(), QStringList());

        QCOMPARE(bench.rows(), 6);
        QCOMPARE(CurrentFileName, path);
        QCOMPARE(bench.window.filName->text(), u' ' + path + QStringLiteral("  "));
        QCOMPARE(bench.window.dGongSa->text(), QStringLiteral("열린 공사"));
        Dataset &items = bench.db.module().TAlst;
        QCOMPARE(items.recordCount(), 3);
        // The dataset stands on its first record after the open.
        QCOMPARE(items.recNo(), 0);
        QCOMPARE(items.asInteger("ACODE"), 9); // the first in order
        // The totals of the opened estimate, in the total bar before the list is shown.
        QCOMPARE(bench.window.WorkItems->TotalBar->LPCST11->Value(), 24000.0);
        QCOMPARE(bench.window.WorkItems->TotalBar->LCSTTAL->Value(), 24000.0);
        QVERIFY(!DataChanged);
        QVERIFY(SprSfm.isNull());
    }

    void aRefusedDocumentChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<qint64>("size"); // the file's size when larger than its start (sparse)
        const QByteArray document = DocumentOf(QStringLiteral("짧은 공사"), {{1, 1}});
        // The header still counts two records, but only one follows.
        QTest::newRow("a record short") << document.chopped(448) << qint64(0);
        // The header is whole, but the file is resized to 448 * 5000000000 bytes, sparse on disk,
        // and must be refused all the same.
        QTest::newRow("larger than any memory") << document << qint64(448) * 5000000000;
    }
    // The file is refused, the wait window goes and the estimate stays as it was.
    void aRefusedDocumentChangesNothing()
    {
        QFETCH(QByteArray, start);
        QFETCH(qint64, size);
        Workbench bench;
        const QString path = bench.db.home().filePath(QStringLiteral("short.Vek"));
        QVERIFY(WriteTestFile(path, start));
        // Only the sparse row resizes the file.
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        const QString named = bench.db.home().filePath(QStringLiteral("지금.Vek"));
        CurrentFileName = named;
        bench.window.filName->setText(u' ' + named + QStringLiteral("  "));
        bench.window.dGongSa->setText(QStringLiteral("지금 공사"));
        const int rows = bench.rows();
        bench.dialogs.queueAnswer(path);

        bench.window.OpnBtn0Click();
        QCOMPARE(bench.messages.texts(), QStringList{QStringLiteral(" 내역서파일이 아니거나 손상된 파일입니다.\n") + path});
        QCOMPARE(bench.rows(), rows);
        QCOMPARE(CurrentFileName, named);
        QCOMPARE(bench.window.filName->text(), u' ' + named + QStringLiteral("  "));
        QCOMPARE(bench.window.dGongSa->text(), QStringLiteral("지금 공사"));
        // DataChanged stays false, as the Workbench left it.
        QVERIFY(!DataChanged);
        QVERIFY(SprSfm.isNull());
    }

    void quittingSavesAChangedDocumentFirst_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("document"); // empty: untitled; "/": a folder that is a file
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged: closes without writing") << false << "공사.Vek" << true << true << false;
        QTest::newRow("changed, named: written, then closed") << true << "공사.Vek" << true << true << true;
        // Untitled, answered Yes: Save As is asked and cancelled, so the program stays.
        QTest::newRow("changed, untitled, Save As cancelled: stays open") << true << "" << true << false << false;
        QTest::newRow("changed, the save fails: stays open") << true << "/" << true << false << false;
        // No to the quit question: nothing is saved and the program stays.
        QTest::newRow("answered no") << true << "공사.Vek" << false << false << false;
    }
    void quittingSavesAChangedDocumentFirst()
    {
        QFETCH(bool, changed);
        QFETCH(QString, document);
        QFETCH(bool, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        Workbench bench;
        bench.messages.queueAnswer(answer);
        QString path = bench.db.home().filePath(document);
        if (document == "/") {
            QVERIFY(WriteTestFile(bench.db.home().filePath("plain"), "a file, not a folder"));
            path = bench.db.home().filePath("plain/공사.Vek");
        }
        CurrentFileName = document.isEmpty() ? UntitledFileName : path;
        DataChanged = changed;
        const int rows = bench.rows();

        bench.window.QuitBtn->DoClick();

        // The quit question always comes first, whatever follows.
        QCOMPARE(bench.messages.texts().first(), QStringLiteral(" 작업을 종료하겠습니까 ??"));
        QCOMPARE(bench.window.DatabaseReady(), !closed);
        // Written means the file exists and holds the full estimate.
        QCOMPARE(QFileInfo(path).isFile() && ReadTestFile(path).size() == 448 * (rows + 1), written);
        // Only an untitled document answered Yes reaches the Save As dialog.
        QCOMPARE(bench.dialogs.requests().size(), document.isEmpty() && answer ? 1 : 0);
        // A program that stays keeps the changed state it had.
        if (!closed)
            QCOMPARE(DataChanged, changed);
    }

    void typingTheProjectNameIsAChange_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<bool>("changed");
        QTest::newRow("keys") << 0 << true;
        QTest::newRow("input method") << 1 << true;
        // Text set by the program itself must not count as a change.
        QTest::newRow("set by the program") << 2 << false;
    }
    void typingTheProjectNameIsAChange()
    {
        QFETCH(int, how);
        QFETCH(bool, changed);
        Tmainf window;
        DataChanged = false;
        if (how == 0) {
            QTest::keyClicks(window.dGongSa, QStringLiteral("abc"));
        } else if (how == 1) {
            // An input method commit with no preedit, as a finished composition sends it.
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("공사"));
            QCoreApplication::sendEvent(window.dGongSa, &commit);
        } else {
            window.dGongSa->setText(QStringLiteral("공사"));
        }
        // Only the user's typing, by keys or by input method, marks the document changed.
        QCOMPARE(DataChanged, changed);
    }
};

VEK_TEST(TestMainWindow)
#include "tst_MainWindow.moc"
