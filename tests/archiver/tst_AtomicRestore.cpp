#include "archiver/AtomicRestore.h"
#include "archiver/ZipMaster.h"
#include "tests/archiver/FolderSnapshot.h"
#include "tests/archiver/RealEngine.h"
#include "tests/archiver/TestEngines.h"
#include "tests/archiver/ZipBuilder.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace vek;

namespace {

// While set, the unlink and fsync calls of the test program, in order, with their paths.
std::vector<std::string> *Recorded = nullptr;

} // namespace

// Stand in for the C library's, for Qt's calls too, and do what it does.
extern "C" int unlink(const char *path)
{
    if (Recorded)
        Recorded->push_back(std::string("unlink ") + path);
    return int(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

extern "C" int fsync(int fd)
{
    if (Recorded) {
        char path[4096];
        const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        Recorded->push_back("fsync " + std::string(path, size_t(std::max<ssize_t>(length, 0))));
    }
    return int(::syscall(SYS_fsync, fd));
}

namespace {

using Snapshot = FolderSnapshot;

// The work folder: two database files and one that no archive holds; the archive holds
// new a.gdb and b.gdb and a c.gdb the folder does not have yet.
struct Restore {
    Restore()
    {
        real.Put("work/a.gdb", "old a");
        real.Put("work/b.gdb", "old b");
        real.Put("work/other.txt", "kept");
        real.Put("new.zip", ZipBuilder().Add("a.gdb", "new a").Add("sub\\b.gdb", "new b").Add("c.gdb", "new c").Build());
        real.zip.SetZipFileName(real.Path("new.zip"));
        before = TakeSnapshot(folder());
    }
    QString folder() const { return real.Path("work"); }

    RealEngine real;
    MessageAnswerer answers;
    Snapshot before;
};

// Runs the restore in a child process that is killed after swapsDone swaps, checking
// before and after every swap that each target is whole, old or new.
void KillRestore(Restore &restore, int swapsDone)
{
    const QDir work(restore.folder());
    const auto whole = [&] {
        for (const char *name : {"a.gdb", "b.gdb"}) {
            const QByteArray bytes = ReadTestFile(work.filePath(name));
            if (bytes != "old " + QByteArray(name).left(1) && bytes != "new " + QByteArray(name).left(1))
                return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    if (child == 0) {
        int swaps = 0;
        const auto swap = [&](const QString &a, const QString &b) {
            if (swaps++ == swapsDone || !whole())
                ::_exit(whole() ? 0 : 1);
            const bool swapped = SwapFiles(a, b);
            if (!whole())
                ::_exit(1);
            return swapped;
        };
        RestoreArchive(restore.real.zip, restore.folder(), swap);
        ::_exit(whole() ? 0 : 1);
    }
    int status = -1;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a file was not whole at some moment");
}

// The work folders of restores in folder.
QStringList WorkFolders(const QString &folder)
{
    return QDir(folder).entryList({".KavroZip-*"}, QDir::Dirs | QDir::Hidden);
}

const Snapshot Restored{{"a.gdb", "new a"}, {"b.gdb", "new b"}, {"c.gdb", "new c"}, {"other.txt", "kept"}};

} // namespace

class TestAtomicRestore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFile::exists(QDir(RealEngineFolder()).filePath("libUNZDLL.so")), "no engine"); }

    void everyFileIsReplacedOrAdded()
    {
        Restore restore;
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder());
        QCOMPARE(int(result.outcome), int(RestoreOutcome::Restored));
        QCOMPARE(TakeSnapshot(restore.folder()), Restored);
        QCOMPARE(restore.answers.requests().size(), 0);
    }

    // Once the files are swapped, the journal goes for good before the old files in the
    // work folder do: a restore killed while its work folder is removed is whole, and the
    // next restore, finding no journal, does not take the new files for ones to undo.
    void theJournalGoesBeforeTheOldFiles()
    {
        Restore restore;
        std::vector<std::string> calls;
        Recorded = &calls;
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder());
        Recorded = nullptr;
        QCOMPARE(int(result.outcome), int(RestoreOutcome::Restored));
        const auto journal = std::find_if(calls.begin(), calls.end(), [](const std::string &call) {
            return call.rfind("unlink ", 0) == 0 && call.size() > 8 && call.compare(call.size() - 8, 8, "/journal") == 0;
        });
        QVERIFY(journal != calls.end());
        const std::string work = journal->substr(7, journal->size() - 15);
        const auto oldFile = std::find_if(calls.begin(), calls.end(), [&work](const std::string &call) {
            return call.rfind("unlink " + work + "/new/", 0) == 0;
        });
        QVERIFY(oldFile != calls.end());
        QVERIFY2(journal < oldFile && std::find(journal, oldFile, "fsync " + work) != oldFile,
                 "an old file goes before the journal's removal is synced");
        QCOMPARE(TakeSnapshot(restore.folder()), Restored);
    }

    // Whichever swap fails, every old file is back and no new one stays: swap 1 is a.gdb's,
    // 2 b.gdb's, 3 brings the new c.gdb in.
    void aFailedSwapLeavesTheOldFiles_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("named");
        for (const auto &[swap, name] : {std::pair{1, "a.gdb"}, {2, "b.gdb"}, {3, "c.gdb"}})
            QTest::addRow("swap %d", swap) << swap << QString::fromLatin1(name);
    }
    void aFailedSwapLeavesTheOldFiles()
    {
        QFETCH(int, failing);
        QFETCH(QString, named);
        Restore restore;
        int swaps = 0;
        const auto swap = [&](const QString &a, const QString &b) { return ++swaps != failing && SwapFiles(a, b); };
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder(), swap);
        QCOMPARE(int(result.outcome), int(RestoreOutcome::SwapFailed));
        QCOMPARE(result.detail, QDir(restore.folder()).filePath(named));
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
        QCOMPARE(WorkFolders(restore.folder()), QStringList());
    }

    // When an old file cannot be put back either, nothing is deleted: the old files stay
    // in the folder the result names.
    void aFailedRollBackKeepsTheOldFiles()
    {
        Restore restore;
        int swaps = 0;
        // Swap 2, b.gdb's, fails; swap 3, the first of the roll-back, would put the old
        // a.gdb back, and fails too.
        const auto swap = [&](const QString &a, const QString &b) {
            ++swaps;
            return swaps != 2 && swaps != 3 && SwapFiles(a, b);
        };
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder(), swap);
        QCOMPARE(int(result.outcome), int(RestoreOutcome::RollbackFailed));
        QVERIFY(result.detail.startsWith(restore.folder() + QStringLiteral("/.KavroZip-")));
        QCOMPARE(ReadTestFile(QDir(result.detail).filePath("a.gdb")), QByteArray("old a"));
        QCOMPARE(ReadTestFile(QDir(restore.folder()).filePath("b.gdb")), QByteArray("old b"));
        QVERIFY(!QFile::exists(QDir(restore.folder()).filePath("c.gdb")));
    }

    // At every moment of the swap each file is whole, old or new; a restore killed at any
    // of them is undone by the next one, which leaves no work folder behind.
    void aKilledRestoreIsUndoneByTheNext_data()
    {
        QTest::addColumn<int>("swapsDone");
        QTest::newRow("before the first swap") << 0;
        QTest::newRow("after swapping a.gdb") << 1;
        QTest::newRow("after swapping b.gdb") << 2;
    }
    void aKilledRestoreIsUndoneByTheNext()
    {
        QFETCH(int, swapsDone);
        Restore restore;
        KillRestore(restore, swapsDone);
        QCOMPARE(WorkFolders(restore.folder()).size(), 1);

        RecoverKilledRestores(restore.folder());
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
        QCOMPARE(WorkFolders(restore.folder()), QStringList());
        QCOMPARE(int(RestoreArchive(restore.real.zip, restore.folder()).outcome), int(RestoreOutcome::Restored));
        QCOMPARE(TakeSnapshot(restore.folder()), Restored);
    }

    // A file swapped in before the kill that a program holds, or that changed since, is in
    // use: nothing is undone and the work folder stays.
    void aKilledRestoreInUseIsLeftAlone_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("changed since") << false;
        QTest::newRow("held") << true;
    }
    void aKilledRestoreInUseIsLeftAlone()
    {
        QFETCH(bool, held);
        Restore restore;
        KillRestore(restore, 1);
        const QString a = QDir(restore.folder()).filePath("a.gdb");
        const int lock = ::open(QFile::encodeName(a).constData(), O_RDONLY);
        if (held)
            QCOMPARE(::flock(lock, LOCK_EX), 0);
        else
            QVERIFY(WriteTestFile(a, "new a, worked on"));
        const Snapshot inUse = TakeSnapshot(restore.folder());
        RecoverKilledRestores(restore.folder());
        ::close(lock);
        QCOMPARE(TakeSnapshot(restore.folder()), inUse);
        QCOMPARE(WorkFolders(restore.folder()).size(), 1);
    }

    // A restore of the older kind, killed between moving a file aside and moving the new
    // one in, left the folder without it: the next restore puts it back first.
    void aFileMovedAsideComesBack()
    {
        Restore restore;
        restore.real.Put("work/.KavroZip-a1B2c3/old/a.gdb", "old a");
        restore.real.Put("work/.KavroZip-a1B2c3/new/a.gdb", "new a");
        QVERIFY(QFile::remove(restore.real.Path("work/a.gdb")));
        RecoverKilledRestores(restore.folder());
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
        QCOMPARE(WorkFolders(restore.folder()), QStringList());
    }

    // The work folder of a restore at work is left alone.
    void aRunningRestoreIsLeftAlone()
    {
        Restore restore;
        restore.real.Put("work/.KavroZip-a1B2c3/new/a.gdb", "new a");
        const int lock = ::open(QFile::encodeName(restore.real.Path("work/.KavroZip-a1B2c3")).constData(),
                                O_RDONLY | O_DIRECTORY);
        QCOMPARE(::flock(lock, LOCK_EX), 0);
        RecoverKilledRestores(restore.folder());
        ::close(lock);
        QCOMPARE(WorkFolders(restore.folder()), QStringList{".KavroZip-a1B2c3"});
    }

    // A file another open holds locked is not replaced, nor is anything else.
    void aLockedFileStopsTheRestore()
    {
        Restore restore;
        const QString held = QDir(restore.folder()).filePath("b.gdb");
        const int descriptor = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(descriptor >= 0);
        QCOMPARE(::flock(descriptor, LOCK_EX | LOCK_NB), 0);
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder());
        ::close(descriptor);
        QCOMPARE(int(result.outcome), int(RestoreOutcome::FileHeld));
        QCOMPARE(result.detail, held);
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
    }

    // A folder with the name of an archive's file is never moved away.
    void aFolderInTheWayStopsTheRestore()
    {
        Restore restore;
        restore.real.Put("work/c.gdb/inside.txt", "mine");
        const Snapshot before = TakeSnapshot(restore.folder());
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder());
        QCOMPARE(int(result.outcome), int(RestoreOutcome::SwapFailed));
        QCOMPARE(result.detail, QDir(restore.folder()).filePath("c.gdb"));
        QCOMPARE(TakeSnapshot(restore.folder()), before);
        QCOMPARE(ReadTestFile(restore.real.Path("work/c.gdb/inside.txt")), QByteArray("mine"));
    }

    void aMissingFolderIsCreated()
    {
        Restore restore;
        const QString folder = restore.real.Path("새 폴더/작업");
        QCOMPARE(int(RestoreArchive(restore.real.zip, folder).outcome), int(RestoreOutcome::Restored));
        QCOMPARE(TakeSnapshot(folder), Snapshot({{"a.gdb", "new a"}, {"b.gdb", "new b"}, {"c.gdb", "new c"}}));
    }

    void aFolderThatCannotBeMadeIsTold()
    {
        Restore restore;
        const QString folder = restore.real.Path("work/other.txt/sub");
        const RestoreResult result = RestoreArchive(restore.real.zip, folder);
        QCOMPARE(int(result.outcome), int(RestoreOutcome::FolderUnusable));
        QCOMPARE(result.detail, folder);
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
    }

    void anEmptyArchiveRestoresNothing()
    {
        Restore restore;
        restore.real.Put("empty.zip", ZipBuilder().Build());
        restore.real.zip.SetZipFileName(restore.real.Path("empty.zip"));
        const RestoreResult result = RestoreArchive(restore.real.zip, restore.folder());
        QCOMPARE(int(result.outcome), int(RestoreOutcome::NothingToRestore));
        QCOMPARE(TakeSnapshot(restore.folder()), restore.before);
    }

    // An engine that reports success without writing a file replaces nothing.
    void anEntryNotWrittenStopsTheRestore()
    {
        StandInComponent standIn(ZipBuilder().Add("a.gdb", "new a").Add("b.gdb", "new b").Build());
        QVERIFY(standIn.engine.IsLoaded());
        standIn.engine->count = 2;
        const QString folder = standIn.home.filePath("work");
        QDir().mkpath(folder);
        WriteTestFile(QDir(folder).filePath("a.gdb"), "old a");
        const RestoreResult result = RestoreArchive(standIn.zip, folder);
        QCOMPARE(int(result.outcome), int(RestoreOutcome::EntryMissing));
        QCOMPARE(result.detail, QStringLiteral("a.gdb"));
        QCOMPARE(TakeSnapshot(folder), Snapshot({{"a.gdb", "old a"}}));
        QVERIFY(QString::fromStdString(standIn.engine->extractDir.value_or("")).contains("/work/.KavroZip-"));
    }
};

VEK_TEST(TestAtomicRestore)
#include "tst_AtomicRestore.moc"
