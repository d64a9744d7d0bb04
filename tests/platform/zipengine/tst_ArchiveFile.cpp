#include "platform/zipengine/ZipArchive.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace vek;

namespace {

// The fsync and rename calls of the test program, in order, with the paths they touched.
std::vector<std::string> FileSystemCalls;

std::string PathOf(int fd)
{
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return length > 0 ? std::string(path, size_t(length)) : std::string("?");
}

} // namespace

// Stand in for the C library's, for libzip's calls too, and do what it does.
extern "C" int fsync(int fd)
{
    FileSystemCalls.push_back("fsync " + PathOf(fd));
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to)
{
    FileSystemCalls.push_back(std::string("rename ") + from + " " + to);
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

// How an archive written through libzip replaces the one before.
class TestArchiveFile : public QObject {
    Q_OBJECT

    // Writes an archive of one entry at path; false when it cannot.
    static bool WriteArchive(const std::string &path)
    {
        ZipArchive archive;
        std::string failure;
        int code = 0;
        if (!archive.Open(path, ZIP_CREATE, failure, code))
            return false;
        static const char data[] = "data";
        zip_source_t *source = zip_source_buffer(archive.get(), data, sizeof data - 1, 0);
        return zip_file_add(archive.get(), "a.txt", source, ZIP_FL_OVERWRITE) >= 0 && archive.Close(failure);
    }

private slots:
    // The new archive is synced before it replaces the old, the folder after, so that a
    // crash leaves one of them whole.
    void theNewArchiveIsSyncedAroundTheRename()
    {
        QTemporaryDir folder;
        const std::string path = folder.filePath("BakUp.Zip").toStdString();
        QVERIFY(WriteArchive(path));
        FileSystemCalls.clear();
        QVERIFY(WriteArchive(path));
        const auto rename = std::find_if(FileSystemCalls.begin(), FileSystemCalls.end(),
                                         [](const std::string &call) { return call.rfind("rename ", 0) == 0; });
        QVERIFY(rename != FileSystemCalls.end());
        const std::string written = rename->substr(7, rename->find(' ', 7) - 7);
        QCOMPARE(QString::fromStdString(rename->substr(rename->find(' ', 7) + 1)), QString::fromStdString(path));
        QVERIFY2(std::find(FileSystemCalls.begin(), rename, "fsync " + written) != rename,
                 "the new archive is not synced before the rename");
        QVERIFY2(std::find(rename, FileSystemCalls.end(), "fsync " + folder.path().toStdString())
                     != FileSystemCalls.end(),
                 "the folder is not synced after the rename");
    }

    // A writer killed while writing leaves its new file; the next one removes it, unless a
    // writer still holds it.
    void leftoversOfKilledWritersGo()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        for (const char *name : {"BakUp.Zip.kz-Ab12Cd", "BakUp.Zip.kz-held00", "BakUp.Zip.keep", "other.kz-Ab12Cd"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const int held = ::open(QFile::encodeName(dir.filePath("BakUp.Zip.kz-held00")).constData(), O_RDONLY);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        QVERIFY(WriteArchive(dir.filePath("BakUp.Zip").toStdString()));
        ::close(held);
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name),
                 QStringList({"BakUp.Zip", "BakUp.Zip.keep", "BakUp.Zip.kz-held00", "other.kz-Ab12Cd"}));
    }
};

VEK_TEST(TestArchiveFile)
#include "tst_ArchiveFile.moc"
