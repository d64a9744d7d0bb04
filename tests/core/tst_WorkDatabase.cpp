#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/EstimateColumns.h"
#include "core/HomeFolder.h"
#include "core/WorkDatabase.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempHome.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace vek;

class TestWorkDatabase : public QObject {
    Q_OBJECT

    // The message of the DatabaseError that call throws; empty when it throws none.
    template <typename Call> static QString failureOf(Call call)
    {
        try {
            call();
        } catch (const DatabaseError &error) {
            return error.message();
        }
        return QString();
    }

    // The files in the home folder's Temp.
    static QStringList TempFiles() { return QDir(HomeFolder() + "/Temp").entryList(QDir::Files | QDir::Hidden); }

    // A working database the engine cannot attach, as damage leaves it.
    static QByteArray Damaged(const QString &kind)
    {
        if (kind == "truncated")
            return ReadTestFile(TemplateDatabasePath()).left(64 * 1024);
        if (kind == "empty")
            return QByteArray();
        return QByteArray(64 * 1024, 'x');
    }

    // The working database made several times the template's size, as years of use leave it.
    static void Grow()
    {
        QVERIFY(QFile::resize(WorkDatabasePath(), 10 * QFile(TemplateDatabasePath()).size()));
    }

private slots:
    void initTestCase() { PrepareFirebirdLock(); }

    // A damaged working database is kept under a dated name in Temp and a fresh one from the
    // template attaches in its place.
    void aDamagedWorkingDatabaseIsSetAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("empty") << "empty";
    }
    void aDamagedWorkingDatabaseIsSetAsideAndReplaced()
    {
        QFETCH(QString, kind);
        TempHome home;
        QVERIFY(QDir(home.path()).mkpath("Temp"));
        QVERIFY(WriteTestFile(WorkDatabasePath(), Damaged(kind)));
        TdMf module;
        const QString aside = AttachWorkDatabase(module.SQLConect);
        QVERIFY(module.SQLConect.isOpen());
        QVERIFY2(QFileInfo(aside).fileName().startsWith("VEKTMP-") && QFileInfo(aside).absolutePath() == home.filePath("Temp"),
                 qPrintable(aside));
        QCOMPARE(ReadTestFile(aside), Damaged(kind));
        QCOMPARE(TempFiles().size(), 2);
        QCOMPARE(QFile(WorkDatabasePath()).size(), QFile(TemplateDatabasePath()).size());

        // A sound working database attaches as it is.
        module.SQLConect.close();
        QCOMPARE(AttachWorkDatabase(module.SQLConect), QString());
        QCOMPARE(TempFiles().size(), 2);
    }

    // A damaged working database on a full disk: the message says the disk is full and the
    // file stays where it was, to be replaced once there is room.
    void aDamagedWorkingDatabaseOnAFullDiskStays()
    {
        SmallFileSystem disk(1024);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        TempHome home(disk.path());
        QVERIFY(QDir(home.path()).mkpath("Temp"));
        QVERIFY(WriteTestFile(WorkDatabasePath(), Damaged("garbage")));
        disk.fill();
        TdMf module;
        const QString message = failureOf([&] { AttachWorkDatabase(module.SQLConect); });
        QVERIFY2(message.contains("디스크에 남은 공간이 없습니다"), qPrintable(message));
        QCOMPARE(TempFiles(), QStringList{"VEKTMP.GDB"});
        QCOMPARE(ReadTestFile(WorkDatabasePath()), Damaged("garbage"));
    }

    // Only an empty working database that grew far past the template is renewed.
    void aGrownEmptyWorkingDatabaseIsRenewed_data()
    {
        QTest::addColumn<bool>("grown");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<bool>("renewed");
        QTest::newRow("grown and empty") << true << false << true;
        QTest::newRow("grown with rows") << true << true << false;
        QTest::newRow("as made") << false << false << false;
    }
    void aGrownEmptyWorkingDatabaseIsRenewed()
    {
        QFETCH(bool, grown);
        QFETCH(bool, rows);
        QFETCH(bool, renewed);
        TempHome home;
        PrepareWorkDatabase();
        if (grown)
            Grow();
        const qint64 size = QFile(WorkDatabasePath()).size();
        TdMf module;
        AttachWorkDatabase(module.SQLConect);
        if (rows) {
            InsertEstimateRow(module.SQLConect, EstimateRowValues({{"ACODE", 1}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 1}}));
            QVERIFY(module.SQLConect.commit());
        }
        QCOMPARE(RenewEmptyWorkDatabase(module.SQLConect), renewed);
        QVERIFY(module.SQLConect.isOpen());
        QCOMPARE(QFile(WorkDatabasePath()).size(), renewed ? QFile(TemplateDatabasePath()).size() : size);
        QCOMPARE(TempFiles(), QStringList{"VEKTMP.GDB"});
    }

    // Renewing is housekeeping: where the fresh copy finds no room, the grown working
    // database stays attached and the start goes on.
    void aGrownWorkingDatabaseStaysWhenNoFreshCopyFits()
    {
        SmallFileSystem disk(2048);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        TempHome home(disk.path());
        PrepareWorkDatabase();
        Grow();
        const qint64 size = QFile(WorkDatabasePath()).size();
        TdMf module;
        AttachWorkDatabase(module.SQLConect);
        disk.fill();
        bool renewed = true;
        QCOMPARE(failureOf([&] { renewed = RenewEmptyWorkDatabase(module.SQLConect); }), QString());
        QVERIFY(!renewed);
        QVERIFY(module.SQLConect.isOpen());
        QCOMPARE(QFile(WorkDatabasePath()).size(), size);
        QCOMPARE(TempFiles(), QStringList{"VEKTMP.GDB"});
    }

    void firstStartCopiesTheTemplate()
    {
        TempHome home;
        QCOMPARE(WorkDatabasePath(), home.path() + "/Temp/VEKTMP.GDB");
        QVERIFY(!QFile::exists(WorkDatabasePath()));
        PrepareWorkDatabase();
        QVERIFY(QFile::exists(WorkDatabasePath()));
        QCOMPARE(QFile(WorkDatabasePath()).size(), QFile(TemplateDatabasePath()).size());
        TdMf module;
        module.Connect(WorkDatabasePath());
        module.TAlst.open();
        QVERIFY(module.TAlst.isEmpty());
    }

    void anExistingWorkingDatabaseIsNeverOverwritten()
    {
        TempHome home;
        PrepareWorkDatabase();
        {
            TdMf module;
            module.Connect(WorkDatabasePath());
            module.SQLConect.execute("insert into DGADEL (ICD1,ICD2,ICD3) values (?,?,?)", {1, 2, 3});
            QVERIFY(module.SQLConect.commit());
        }
        PrepareWorkDatabase();
        TdMf module;
        module.Connect(WorkDatabasePath());
        module.qDgdel.open();
        QCOMPARE(module.qDgdel.recordCount(), 1);
    }

    // A disk too small for the template: the message says so, and no part copy stands as
    // the working database.
    void aCopyThatCannotBeMadeIsReportedAndLeavesNoFile()
    {
        SmallFileSystem disk(512);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        TempHome home(disk.path());
        const QString message = failureOf(PrepareWorkDatabase);
        QVERIFY2(message.contains(WorkDatabasePath()) && message.contains("디스크에 남은 공간이 없습니다"),
                 qPrintable(message));
        QCOMPARE(QDir(home.filePath("Temp")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void aDamagedOrMissingFileIsNamedInTheMessage()
    {
        TempHome home;
        const QString damaged = home.filePath("damaged.gdb");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(64 * 1024, 'x'));
        file.close();
        TdMf module;
        QString message = failureOf([&] { module.Connect(damaged); });
        QVERIFY2(message.contains(damaged), qPrintable(message));
        QVERIFY(!module.SQLConect.isOpen());

        const QString missing = home.filePath("missing.gdb");
        message = failureOf([&] { module.Connect(missing); });
        QVERIFY2(message.contains(missing), qPrintable(message));
    }

    void aDatabaseHeldByAnotherProcessIsReported()
    {
        const QString isql = QStandardPaths::findExecutable("isql-fb");
        QVERIFY2(!isql.isEmpty(), "isql-fb is installed by scripts/setup");
        TempHome home;
        PrepareWorkDatabase();
        QProcess holder;
        holder.setProcessChannelMode(QProcess::MergedChannels);
        // Line-buffered, so that its answer shows when it has attached.
        holder.start("stdbuf", {"-oL", isql, "-user", "sysdba", "-password", "quillbark", WorkDatabasePath()});
        QVERIFY(holder.waitForStarted());
        holder.write("select count(*) from DGADEL;\n");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += holder.readAll()).contains("COUNT") || holder.state() != QProcess::Running,
                                 20000);
        QCOMPARE(holder.state(), QProcess::Running);

        // Held by another program, the file is neither moved nor replaced.
        TdMf module;
        const QString message = failureOf([&] { AttachWorkDatabase(module.SQLConect); });
        QCOMPARE(TempFiles(), QStringList{"VEKTMP.GDB"});
        holder.write("quit;\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(20000));
        QVERIFY2(message.contains("다른 프로그램") && message.contains(WorkDatabasePath()), qPrintable(message));

        // Once the other process lets go, the database opens.
        module.Connect(WorkDatabasePath());
        QVERIFY(module.SQLConect.isOpen());
    }
};

VEK_TEST(TestWorkDatabase)
#include "tst_WorkDatabase.moc"
