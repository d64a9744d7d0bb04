/*
 * Tests Cp949ByteValidator, which accepts a text only if every character can be encoded in CP949
 * and the encoded length fits its byte limit; one byte per Latin letter and two per Korean letter,
 * as the data rows show. fixup shortens a text that breaks these rules. The grid test gives each
 * of three grid types text through keys, an input method and paste, counts the beeps for refused
 * characters, commits with Return, and reads back what the grid cell or database kept.
 */
#include "components/Cp949ByteValidator.h"
#include "components/DataGrid.h"
#include "components/ImeGrid.h"
#include "components/ImeGridStringGrid.h"
#include "tests/components/WorkItemGrid.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/TextEntry.h"

#include <QTest>

#include <memory>

using namespace vek;

class TestCp949ByteValidator : public QObject {
    Q_OBJECT

private slots:
    void countsCp949Bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("4 Korean letters: 8 bytes") << QStringLiteral("공사견적") << true;
        QTest::newRow("5 Korean letters: 10 bytes") << QStringLiteral("공사견적서") << false;
        QTest::newRow("8 Latin letters") << QStringLiteral("abcdefgh") << true;
        QTest::newRow("9 Latin letters") << QStringLiteral("abcdefghi") << false;
        QTest::newRow("mixed, 8 bytes") << QStringLiteral("a공사b견") << true;
        QTest::newRow("mixed, 9 bytes") << QStringLiteral("a공사b견c") << false;
        QTest::newRow("symbols CP949 has") << QStringLiteral("○※㎡·") << true;
        QTest::newRow("an en dash CP949 lacks") << QStringLiteral("D10–D13") << false;
        QTest::newRow("a bullet CP949 lacks") << QStringLiteral("•A") << false;
        QTest::newRow("an emoji") << QStringLiteral("a😀") << false;
        QTest::newRow("a letter CP949 lacks") << QStringLiteral("é") << false;
    }
    void countsCp949Bytes()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        // The limit is 8 bytes: "a공사b견" is 1 + 2 + 2 + 1 + 2 = 8 and passes, while a trailing "c"
        // makes 9.
        const Cp949ByteValidator validator(8);
        int pos = 0;
        QCOMPARE(validator.validate(text, pos), acceptable ? QValidator::Acceptable : QValidator::Invalid);
    }

    // A text set by the program that does not fit loses what CP949 lacks and its end.
    void fixupMakesATextFit()
    {
        const Cp949ByteValidator validator(8);
        // The en dash and bullet are dropped, leaving "D10D13A가나" (7 + 4 = 11 bytes). Adding 가
        // would make 9, so the text ends at "D10D13A".
        QString text = QStringLiteral("D10–D13•A가나");
        validator.fixup(text);
        QCOMPARE(text, QStringLiteral("D10D13A"));
        // Without the emoji, "a공사견적" is 9 bytes. Cutting 적 leaves 1 + 6 = 7.
        text = QStringLiteral("a😀공사견적");
        validator.fixup(text);
        QCOMPARE(text, QStringLiteral("a공사견"));
    }

    // The cells of every grid refuse, with a beep, what CP949 lacks however it comes:
    // what the cell shows is what a document keeps.
    void gridCellsRefuseWhatCp949Lacks_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<TextEntry>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("beeps");
        // Keys refuse the dash and the bullet one at a time, with two beeps. A paste containing a
        // dash is refused whole, so the cell keeps "old".
        for (const char *grid : {"THDBGrid", "TRxDBGrid", "THStringGrid"}) {
            QTest::addRow("%s, keys", grid) << grid << TextEntry::Keys << "D10–D13•A" << "D10D13A" << 2;
            QTest::addRow("%s, input method", grid) << grid << TextEntry::InputMethod << "철근😀공" << "철근공" << 1;
            QTest::addRow("%s, paste", grid) << grid << TextEntry::Paste << "D10–D13" << "old" << 1;
            QTest::addRow("%s, a paste that fits", grid) << grid << TextEntry::Paste << "각재 ○" << "각재 ○" << 0;
        }
    }
    void gridCellsRefuseWhatCp949Lacks()
    {
        QFETCH(QString, grid);
        QFETCH(TextEntry, way);
        QFETCH(QString, entered);
        QFETCH(QString, kept);
        QFETCH(int, beeps);
        TempDatabase db;
        MessageAnswerer answers;
        std::unique_ptr<QAbstractItemView> view;
        std::function<QString()> cell;
        std::function<QWidget *()> editor;
        // The string grid is read from its own cell. The data grids are read back from the NDTAIL
        // table, so the test sees what was stored, not just what was shown.
        if (grid == "THStringGrid") {
            auto *sheet = new THStringGrid(3, 3);
            sheet->SetCells(1, 1, "old");
            sheet->setCurrentCell(1, 1);
            cell = [sheet] { return sheet->Cells(1, 1); };
            editor = [sheet] { return sheet->cellDelegate().editor(); };
            // The unique_ptr owns the grid, and the lambdas above hold raw pointers into it that
            // stay valid while view lives.
            view.reset(sheet);
        } else {
            Dataset &list = OpenWorkItems(db, {"old"});
            DataGridBase *rows = grid == "THDBGrid" ? static_cast<DataGridBase *>(new THDBGrid) : new TRxDBGrid;
            rows->setDataset(&list);
            rows->setColumns({Column("NAME", QString(), 175)});
            rows->setCurrentIndex(rows->model()->index(0, 0));
            cell = [&db] { return db.scalar("select NAME from NDTAIL where ACODE=1").toString(); };
            editor = [rows] { return rows->cellDelegate().editor(); };
            view.reset(rows);
        }
        view->show();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        view->setFocus();
        // The editor opens on the cell's text, selected, as a first key opens it.
        QTest::keyClick(view.get(), Qt::Key_F2);
        QVERIFY(editor());
        // Backspace clears the selected text before typing; a paste replaces the selection itself,
        // which is why the "fits" row keeps exactly "각재 ○".
        if (way != TextEntry::Paste)
            QTest::keyClick(view.get(), Qt::Key_Backspace);
        EnterText(view.get(), way, entered);
        QCOMPARE(answers.beeps(), beeps);
        QTest::keyClick(view.get(), Qt::Key_Return);
        // QTRY_COMPARE lets events run until the commit reaches the cell or the table.
        QTRY_COMPARE(cell(), kept);
    }
};

VEK_TEST(TestCp949ByteValidator)
#include "tst_Cp949ByteValidator.moc"
