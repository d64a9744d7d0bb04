#include "components/Cp949ByteValidator.h"
#include "components/DataGrid.h"
#include "components/ImeGrid.h"
#include "components/ImeGridStringGrid.h"
#include "tests/components/WorkItemGrid.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace vek;

class TestCp949ByteValidator : public QObject {
    Q_OBJECT

    // What a keyboard layout, an input method or the clipboard brings into the focused
    // grid, one character at a time but for a paste.
    static void Enter(QWidget *grid, const QString &way, const QString &text)
    {
        if (way == "paste") {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
            return;
        }
        for (int i = 0; i < text.size(); ++i) {
            const QString character = text.mid(i, text.at(i).isHighSurrogate() ? 2 : 1);
            i += character.size() - 1;
            if (way == "keys") {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
                QCoreApplication::sendEvent(grid, &key);
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(character);
                QCoreApplication::sendEvent(grid, &commit);
            }
        }
    }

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
        const Cp949ByteValidator validator(8);
        int pos = 0;
        QCOMPARE(validator.validate(text, pos), acceptable ? QValidator::Acceptable : QValidator::Invalid);
    }

    // A text set by the program that does not fit loses what CP949 lacks and its end.
    void fixupMakesATextFit()
    {
        const Cp949ByteValidator validator(8);
        QString text = QStringLiteral("D10–D13•A가나");
        validator.fixup(text);
        QCOMPARE(text, QStringLiteral("D10D13A"));
        text = QStringLiteral("a😀공사견적");
        validator.fixup(text);
        QCOMPARE(text, QStringLiteral("a공사견"));
    }

    // The cells of every grid refuse, with a beep, what CP949 lacks however it comes:
    // what the cell shows is what a document keeps.
    void gridCellsRefuseWhatCp949Lacks_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("beeps");
        for (const char *grid : {"THDBGrid", "TRxDBGrid", "THStringGrid"}) {
            QTest::addRow("%s, keys", grid) << grid << "keys" << "D10–D13•A" << "D10D13A" << 2;
            QTest::addRow("%s, input method", grid) << grid << "input method" << "철근😀공" << "철근공" << 1;
            QTest::addRow("%s, paste", grid) << grid << "paste" << "D10–D13" << "old" << 1;
            QTest::addRow("%s, a paste that fits", grid) << grid << "paste" << "각재 ○" << "각재 ○" << 0;
        }
    }
    void gridCellsRefuseWhatCp949Lacks()
    {
        QFETCH(QString, grid);
        QFETCH(QString, way);
        QFETCH(QString, entered);
        QFETCH(QString, kept);
        QFETCH(int, beeps);
        TempDatabase db;
        MessageAnswerer answers;
        std::unique_ptr<QAbstractItemView> view;
        std::function<QString()> cell;
        std::function<QWidget *()> editor;
        if (grid == "THStringGrid") {
            auto *sheet = new THStringGrid(3, 3);
            sheet->SetCells(1, 1, "old");
            sheet->setCurrentCell(1, 1);
            cell = [sheet] { return sheet->Cells(1, 1); };
            editor = [sheet] { return sheet->cellDelegate().editor(); };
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
        if (way != "paste")
            QTest::keyClick(view.get(), Qt::Key_Backspace);
        Enter(view.get(), way, entered);
        QCOMPARE(answers.beeps(), beeps);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTRY_COMPARE(cell(), kept);
    }
};

VEK_TEST(TestCp949ByteValidator)
#include "tst_Cp949ByteValidator.moc"
