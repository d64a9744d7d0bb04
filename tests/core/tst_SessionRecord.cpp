/*
 * Checks that SessionRecord keeps a session state in Session.ini under a temporary home, gives it
 * back through a separate instance, and leaves no file after clear. The rows carry leading and
 * trailing blanks, quotes, '=' and ';' in names, and an empty project name, all of which must come
 * back unchanged.
 */
#include "core/SessionRecord.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestRegistry.h"

#include <QFileInfo>
#include <QTest>

using namespace vek;

class TestSessionRecord : public QObject {
    Q_OBJECT

private slots:
    void keepsTheStateUntilCleared_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("untitled, changed") << "이름없음.Vek" << "○○초등학교 증축공사" << true;
        QTest::newRow("blanks and quotes kept") << "/home/kim/문서/ 공사 \"가\".Vek" << "  공사 " << false;
        QTest::newRow("empty project name") << "/tmp/a=b;c.Vek" << "" << true;
    }
    void keepsTheStateUntilCleared()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, projectName);
        QFETCH(bool, unsaved);
        TempHome home;
        const SessionRecord record;
        QCOMPARE(record.path(), home.filePath("Session.ini"));
        // Before the first write there is no file, so read gives no value.
        QVERIFY(!record.read().has_value());
        QVERIFY(record.write({fileName, projectName, unsaved}));
        // A new SessionRecord reads the file itself, so the values cannot come from anything held
        // by record.
        const std::optional<SessionState> read = SessionRecord().read();
        QVERIFY(read.has_value());
        QCOMPARE(read->fileName, fileName);
        QCOMPARE(read->projectName, projectName);
        QCOMPARE(read->unsavedChanges, unsaved);
        record.clear();
        QVERIFY(!QFileInfo::exists(record.path()));
        QVERIFY(!record.read().has_value());
    }
};

VEK_TEST(TestSessionRecord)
#include "tst_SessionRecord.moc"
