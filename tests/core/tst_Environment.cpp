/*
 * Checks the environment helpers against a throwaway home folder: page arithmetic for a
 * spreadsheet list, integers and the work folder kept in an INI file, lock-folder setup for a
 * local database server, a registry written as an INI file, web addresses and downloads served by
 * a local HTTP server, an event-pumping delay, screen bounds and printer detection. Each slot that
 * touches files builds its own TempHome, so slots share no files. The lock and printer slots
 * change process environment variables, which stay visible to the slots that run after them.
 */
#include "core/Environment.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vek;

class TestEnvironment : public QObject {
    Q_OBJECT
private slots:
    // Pages of 28 lines hold 26 entries each, and an empty list still ends on one page's last row.
    // For example, 55 entries need three pages, so the last row is 84. With 83 entries, three
    // pages hold 78, so a fourth page ends on 112.
    void excelLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRow");
        QTest::newRow("empty list") << 0 << 28;
        QTest::newRow("first page full") << 26 << 28;
        QTest::newRow("one on the second page") << 27 << 56;
        QTest::newRow("second page full") << 54 << 56;
        QTest::newRow("one on the third page") << 55 << 84;
        QTest::newRow("two on the fourth page") << 83 << 112;
    }
    void excelLastRow()
    {
        QFETCH(int, rows);
        QFETCH(int, lastRow);
        QCOMPARE(ExcelLastRow(rows), lastRow);
    }

    // The first read falls back to the given default because no INI exists yet. The writes then
    // create the file in the home folder, and a later read returns the stored value rather than
    // the default.
    void iniIntegersLiveInTheHomeFolder()
    {
        TempHome home;
        QCOMPARE(ReadIniInteger(QStringLiteral("VekFree.ini"), QStringLiteral("FormTopLft"), QStringLiteral("조정Top"), 220), 220);
        QVERIFY(WriteIniInteger(QStringLiteral("VekFree.ini"), QStringLiteral("FormTopLft"), QStringLiteral("조정Top"), 314));
        QVERIFY(WriteIniInteger(QStringLiteral("VekFree.ini"), QStringLiteral("FormTopLft"), QStringLiteral("조정Lft"), 780));
        QCOMPARE(ReadIniInteger(QStringLiteral("VekFree.ini"), QStringLiteral("FormTopLft"), QStringLiteral("조정Top"), 220), 314);
        // Keys come out in the order they were first written, with non-ASCII names unescaped and
        // plain newline line ends.
        QCOMPARE(ReadTestFile(home.filePath(QStringLiteral("VekFree.ini"))), QByteArray("[FormTopLft]\n조정Top=314\n조정Lft=780\n"));
    }

    // With no stored value, GetWorkFolder returns the home's default work folder with a trailing
    // slash, creates it on disk and records it in the INI.
    void freshHomeGetsWorkFolderStoredAndCreated()
    {
        TempHome home;
        // The desktop's documents folder holds it, where a file manager shows it.
        const QString expected = home.workFolder() + u'/';
        QVERIFY(expected.endsWith(QStringLiteral("/문서/공사견적/")));
        QCOMPARE(GetWorkFolder(QStringLiteral("VekFree.ini")), expected);
        QVERIFY(QFileInfo(expected).isDir());
        // The stored path keeps its trailing slash and is the whole content of a fresh INI.
        QCOMPARE(ReadTestFile(home.filePath(QStringLiteral("VekFree.ini"))), "[작업폴더]\nwPath=" + expected.toUtf8() + "\n");
    }

    // A stored folder that does not exist yet is created and returned exactly as stored, trailing
    // slash included.
    void storedWorkFolderIsCreatedWhenMissing()
    {
        TempHome home;
        const QString stored = home.path() + QStringLiteral("/견적/2026/");
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("VekFree.ini")), "[작업폴더]\nwPath=" + stored.toUtf8() + "\n"));
        QCOMPARE(GetWorkFolder(QStringLiteral("VekFree.ini")), stored);
        QVERIFY(QFileInfo(stored).isDir());
    }

    // Three stored values that cannot serve as a folder: a path whose parent is a regular file, a
    // backslash-separated drive path and a relative path.
    void unusableWorkFolderGivesTheDefaultUnstored_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("below a file") << "blocker/Work/";
        QTest::newRow("Windows path") << "C:\\견적\\Work\\";
        QTest::newRow("relative path") << "Work/";
    }
    // Each unusable value yields the default folder. The INI stays byte-for-byte as written, and
    // the unusable folder is not created.
    void unusableWorkFolderGivesTheDefaultUnstored()
    {
        QFETCH(QString, stored);
        TempHome home;
        // The blocker file is made in every row, so the "blocker/Work/" case has a file where a
        // parent folder would have to be.
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("blocker")), "a file, not a folder"));
        // Only the blocker case is made absolute under the home, so the other two reach
        // GetWorkFolder as typed.
        const QString path = stored.startsWith(QStringLiteral("blocker")) ? home.filePath(stored) : stored;
        const QByteArray ini = "[작업폴더]\nwPath=" + path.toUtf8() + "\n";
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("VekFree.ini")), ini));
        QCOMPARE(GetWorkFolder(QStringLiteral("VekFree.ini")), home.workFolder() + u'/');
        QCOMPARE(ReadTestFile(home.filePath(QStringLiteral("VekFree.ini"))), ini);
        QVERIFY(!QFileInfo(path).isDir());
    }

    // SaveWorkFolder takes a document's file path, creates the folder holding it (a space in the
    // name is kept) and stores that folder with a trailing slash. It does this without changing
    // the process's working directory.
    void savingTheWorkFolderKeepsTheCurrentFolder()
    {
        TempHome home;
        const QString current = QDir::currentPath();
        SaveWorkFolder(home.filePath(QStringLiteral("문서/현장 A/견적.Vek")), QStringLiteral("VekFree.ini"));
        const QString folder = home.path() + QStringLiteral("/문서/현장 A/");
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QDir::currentPath(), current);
        QCOMPARE(GetWorkFolder(QStringLiteral("VekFree.ini")), folder);
    }

    // When the document's folder cannot be created because a file sits in its place,
    // SaveWorkFolder throws FolderError and writes no INI at all.
    void savingAWorkFolderThatCannotBeCreatedFails()
    {
        TempHome home;
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("blocker")), "a file, not a folder"));
        QVERIFY_THROWS_EXCEPTION(FolderError, SaveWorkFolder(home.filePath(QStringLiteral("blocker/a.Vek")), QStringLiteral("VekFree.ini")));
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("VekFree.ini"))));
    }

    // With FIREBIRD_LOCK unset, SetupLocalServer points it at a "firebird" folder under
    // XDG_RUNTIME_DIR and creates that folder without group or other read and write permission. A
    // preset FIREBIRD_LOCK is kept and only created.
    void localServerSetupPreparesOnlyTheLockFolder()
    {
        TempHome home;
        QTemporaryDir runtime;
        const QByteArray previous = qgetenv("FIREBIRD_LOCK");
        const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("FIREBIRD_LOCK");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SetupLocalServer();
        // XDG_RUNTIME_DIR is put back before any check can end the slot early, so later slots
        // never see the temporary runtime folder.
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
        const QString chosen = qEnvironmentVariable("FIREBIRD_LOCK");
        QCOMPARE(chosen, runtime.path() + QStringLiteral("/firebird"));
        QVERIFY(QFileInfo(chosen).isDir());
        QCOMPARE(QFileInfo(chosen).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFile::Permissions());

        const QString preset = home.filePath(QStringLiteral("lock"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(preset));
        SetupLocalServer();
        QCOMPARE(qEnvironmentVariable("FIREBIRD_LOCK"), preset);
        QVERIFY(QFileInfo(preset).isDir());
        // The home holds nothing but the lock folder, which shows the setup writes no other file
        // there.
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("lock")});
        qputenv("FIREBIRD_LOCK", previous);
    }

    // Registry writes land in registry.ini in the home. The key's leading backslash is dropped
    // from the section name, and the inner backslashes are kept.
    void registryLivesInTheHomeFolder()
    {
        TempHome home;
        QVERIFY(LocalMachineRegistry().writeString(QStringLiteral("\\SOFTWARE\\KavroSft\\ZipList"), QStringLiteral("exefile"), QStringLiteral("VekWFree")));
        QCOMPARE(ReadTestFile(home.filePath(QStringLiteral("registry.ini"))), QByteArray("[SOFTWARE\\KavroSft\\ZipList]\nexefile=VekWFree\n"));
    }

    // Without a [WebAddress] Base entry a built-in base is used. A Base in the INI replaces it,
    // and the relative path is appended right after the base's trailing slash.
    void makerAddressesAreConfigurable()
    {
        TempHome home;
        QCOMPARE(MakerWebAddress(QStringLiteral("DTZIP/VekFreeUp.zip")), QStringLiteral("https://www.kavrosft.example/VekFree/DTZIP/VekFreeUp.zip"));
        QVERIFY(WriteTestFile(home.filePath(QStringLiteral("VekFree.ini")), "[WebAddress]\nBase=http://127.0.0.1:8080/\n"));
        QCOMPARE(MakerWebAddress(QStringLiteral("Help/")), QStringLiteral("http://127.0.0.1:8080/Help/"));
    }

    // Only the path given a response exists on the server. For any other path the URL is reported
    // unreachable, the download fails, and no target file is left behind.
    void reachesAndDownloadsOverTheWeb()
    {
        TempHome home;
        LocalHttpServer server;
        server.setResponse(QStringLiteral("/DTZIP/VekFreeUp.zip"), {200, "archive", {}, -1, true});
        const QString target = home.filePath(QStringLiteral("VekFreeUp.zip"));
        QVERIFY(IsUrlReachable(server.url(QStringLiteral("/DTZIP/VekFreeUp.zip")).toString()));
        QVERIFY(!IsUrlReachable(server.url(QStringLiteral("/DTZIP/none.zip")).toString()));
        QVERIFY(!DownloadUrlToFile(server.url(QStringLiteral("/DTZIP/none.zip")).toString(), target));
        QVERIFY(!QFile::exists(target));
        QVERIFY(DownloadUrlToFile(server.url(QStringLiteral("/DTZIP/VekFreeUp.zip")).toString(), target));
        QCOMPARE(ReadTestFile(target), QByteArray("archive"));
    }

    // A 20 ms single-shot timer must fire while DelayMs waits 150 ms, which shows the delay keeps
    // processing events instead of blocking the thread.
    void delayKeepsTimersRunning()
    {
        bool fired = false;
        QTimer::singleShot(20, this, [&fired] { fired = true; });
        QElapsedTimer clock;
        clock.start();
        DelayMs(150);
        // Strictly more than 150 ms must pass, so the delay never returns early.
        QVERIFY(clock.elapsed() > 150);
        QVERIFY(fired);
    }

    // Coordinates count from 0 on the primary screen, so width - 1 and height - 1 are inside while
    // width and height are not.
    void screenTests()
    {
        const QSize size = QGuiApplication::primaryScreen()->size();
        QVERIFY(IsInsideScreenX(size.width() - 1));
        QVERIFY(!IsInsideScreenX(size.width()));
        QVERIFY(IsInsideScreenY(size.height() - 1));
        QVERIFY(!IsInsideScreenY(size.height()));
    }

    // HasDefaultPrinter answers false when the print system cannot be reached. CUPS_SERVER is not
    // restored afterwards.
    void noPrintSystemMeansNoDefaultPrinter()
    {
        // Point the print system at a port where nothing listens.
        qputenv("CUPS_SERVER", LocalHttpServer::refusedUrl().authority().toUtf8());
        QVERIFY(!HasDefaultPrinter());
    }
};

VEK_TEST(TestEnvironment)
#include "tst_Environment.moc"
