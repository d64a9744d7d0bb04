/*
 * Checks three settings helpers: CopyUntilDelimiter, which copies text from a 1-based start up to
 * the next delimiter; SplitFileList, which breaks a ';' list into items; and LoadBackupSettings,
 * whose defaults must hold when the registry names no ini file.
 */
#include "archiver/BackupSettings.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using namespace vek;

class TestBackupSettings : public QObject {
    Q_OBJECT
private slots:
    // Starts are 1-based and counted in QChars. In "a.gdb;b.gdb", position 6 is the ';', so the
    // copy is empty, and position 7 is 'b', which gives "b.gdb". In the Korean rows each syllable
    // is one QChar, so 'g' is the 6th character and '백' the 10th.
    void copyUntilDelimiter_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("copied");
        QTest::newRow("first item") << 1 << "a.gdb;b.gdb" << "a.gdb";
        QTest::newRow("second item") << 7 << "a.gdb;b.gdb" << "b.gdb";
        QTest::newRow("on the delimiter") << 6 << "a.gdb;b.gdb" << "";
        QTest::newRow("inside an item") << 3 << "a.gdb;b.gdb" << "gdb";
        QTest::newRow("no delimiter") << 1 << "*.gdb" << "*.gdb";
        QTest::newRow("last character") << 5 << "*.gdb" << "b";
        QTest::newRow("just past the end") << 6 << "*.gdb" << "";
        QTest::newRow("far past the end") << 40 << "a;b" << "";
        QTest::newRow("empty text") << 1 << "" << "";
        QTest::newRow("start below 1 counts as 1") << 0 << "a;b" << "a";
        QTest::newRow("Korean names") << 6 << "견적자료.gdb;백업.gdb" << "gdb";
        QTest::newRow("Korean second item") << 10 << "견적자료.gdb;백업.gdb" << "백업.gdb";
    }
    void copyUntilDelimiter()
    {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, copied);
        QCOMPARE(CopyUntilDelimiter(start, u';', text), copied);
    }

    // Without an ini file named in the registry the defaults hold, and no file is opened
    // for the empty name (which has Qt warn on the host's stderr).
    void noIniFileNamed()
    {
        TempHome home;
        // The "." pattern matches any message text, so any warning at all fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        BackupSettings settings;
        LoadBackupSettings(settings);
        QCOMPARE(settings.IniFileName, QString());
        QCOMPARE(settings.ZipName, QStringLiteral("BakUp.Zip"));
        QCOMPARE(settings.ZipFiles, QStringLiteral("*.gdb"));
        // The default zip folder is expected under the temporary home's Temp folder, with a
        // trailing slash.
        QCOMPARE(settings.ZipsDir, home.path() + QStringLiteral("/Temp/"));
    }

    // The items in order; empty ones (doubled, leading, trailing separators) left out.
    void splitFileList_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("doubled, leading and trailing") << ";;a.gdb;;b.gdb;" << QStringList{"a.gdb", "b.gdb"};
        QTest::newRow("one item") << "*.gdb" << QStringList{"*.gdb"};
        QTest::newRow("two items") << "VEKTMP.GDB;X.GDB" << QStringList{"VEKTMP.GDB", "X.GDB"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("separators only") << ";;;" << QStringList{};
        // Blanks around an item are trimmed, so an item made only of blanks counts as empty and is
        // dropped.
        QTest::newRow("blanks around items") << " a.gdb ; ;b.gdb " << QStringList{"a.gdb", "b.gdb"};
        // The '>', '<' and '|' marks are not interpreted when splitting; they stay inside the item
        // they belong to.
        QTest::newRow("item syntax kept") << ">sub/*.gdb<암호;|x.gdb" << QStringList{">sub/*.gdb<암호", "|x.gdb"};
        QTest::newRow("Korean names") << "견적.gdb;백업 자료.gdb" << QStringList{"견적.gdb", "백업 자료.gdb"};
    }
    void splitFileList()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QCOMPARE(SplitFileList(list), items);
    }
};

VEK_TEST(TestBackupSettings)
#include "tst_BackupSettings.moc"
