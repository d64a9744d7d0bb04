/*
 * Checks that HomeFolder returns the per-user data folder of KavroSft/VekWFree under XDG_DATA_HOME
 * whatever organization and application names the process carries, that a set VEK_HOME is returned
 * instead, and that the returned folder exists as a directory once it returns. The application
 * names are process-wide, so init saves them and cleanup puts them back after every row.
 */
#include "core/HomeFolder.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vek;

// The home folder is the same for the program and for its backup library inside any host.
class TestHomeFolder : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        organization_ = QCoreApplication::organizationName();
        application_ = QCoreApplication::applicationName();
    }
    void cleanup()
    {
        QCoreApplication::setOrganizationName(organization_);
        QCoreApplication::setApplicationName(application_);
    }

    // Whatever the running application is called, the folder is where the program named
    // KavroSft/VekWFree has kept its data.
    void perUserFolderWhateverTheApplication_data()
    {
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("application");
        QTest::newRow("the program") << "KavroSft" << "VekWFree";
        QTest::newRow("a host without organization") << "" << "BackupHost";
        QTest::newRow("another maker's host") << "Other" << "tst_core";
    }
    void perUserFolderWhateverTheApplication()
    {
        QFETCH(QString, organization);
        QFETCH(QString, application);
        QTemporaryDir data;
        // VEK_HOME gets an empty value so that it does not decide the folder and the XDG_DATA_HOME
        // route is the one under test.
        ScopedEnvironment home("VEK_HOME", QByteArray());
        ScopedEnvironment xdg("XDG_DATA_HOME", QFile::encodeName(data.path()));

        // The expected folder is asked of Qt under the program's own names first; the row's names
        // are set only after, so they cannot change it.
        QCoreApplication::setOrganizationName(QStringLiteral("KavroSft"));
        QCoreApplication::setApplicationName(QStringLiteral("VekWFree"));
        const QString programFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCoreApplication::setOrganizationName(organization);
        QCoreApplication::setApplicationName(application);

        // For the row "a host without organization" the names are "" and BackupHost, yet the
        // folder must still end in KavroSft/VekWFree.
        const QString folder = HomeFolder();
        QCOMPARE(folder, data.filePath(QStringLiteral("KavroSft/VekWFree")));
        QCOMPARE(folder, programFolder);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void vekHomeComesFirst()
    {
        QTemporaryDir data;
        // A two-level, non-ASCII path that does not exist yet, so the check below needs HomeFolder
        // to have made both levels.
        const QString wanted = data.filePath(QStringLiteral("홈/폴더"));
        ScopedEnvironment home("VEK_HOME", QFile::encodeName(wanted));
        QCOMPARE(HomeFolder(), wanted);
        QVERIFY(QFileInfo(wanted).isDir());
    }

private:
    QString organization_;
    QString application_;
};

VEK_TEST(TestHomeFolder)
#include "tst_HomeFolder.moc"
