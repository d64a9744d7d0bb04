/*
 * Adapts one archive file on disk to libzip's source callback, so libzip can read the archive and
 * later replace it. libzip calls Serve with a command, and Serve dispatches to the members below.
 * Reads go through a descriptor opened on the archive itself. Writes go into a separate locked
 * file made beside it. On commit, that file is mended, given the old mode, synced, renamed over
 * the archive, and the folder is synced. Rollback or destruction unlinks it instead. The object
 * lives on the heap from Create until libzip sends ZIP_SOURCE_FREE.
 */
#include "platform/zipengine/ArchiveFile.h"

#include "platform/zipengine/WriterFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace vek {
namespace {

namespace fs = std::filesystem;

// Syncs the folder that holds path, so that a rename or unlink there lasts past a crash. A bare
// name such as "a.zip" has an empty parent and means the current folder.
bool SyncFolderOf(const std::string &path)
{
    const std::string folder = fs::path(path).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The mode of the new archive: the old one's, or what a new file gets.
mode_t NewArchiveMode(const std::string &path)
{
    // Keeps all permission bits, the special ones included.
    struct stat status;
    if (::stat(path.c_str(), &status) == 0)
        return status.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 a new archive gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

ArchiveFile::ArchiveFile(std::string path, Mend mend) : path_(std::move(path)), mend_(std::move(mend))
{
    zip_error_init(&error_);
}

ArchiveFile::~ArchiveFile()
{
    if (reading_ >= 0)
        ::close(reading_);
    DropWritten();
    zip_error_fini(&error_);
}

// When zip_source_function_create fails, libzip never owns file, so it is deleted here. Otherwise
// libzip frees it through ZIP_SOURCE_FREE.
zip_source_t *ArchiveFile::Create(const std::string &path, Mend mend, zip_error_t *error)
{
    auto *file = new ArchiveFile(path, std::move(mend));
    zip_source_t *source = zip_source_function_create(&ArchiveFile::Serve, file, error);
    if (!source)
        delete file;
    return source;
}

zip_int64_t ArchiveFile::Fail(int libzipError, int systemError)
{
    // Keeps the cause for ZIP_SOURCE_ERROR and returns -1, libzip's failure value.
    zip_error_set(&error_, libzipError, systemError);
    return -1;
}

zip_int64_t ArchiveFile::Serve(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto &file = *static_cast<ArchiveFile *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        file.reading_ = ::open(file.path_.c_str(), O_RDONLY | O_CLOEXEC);
        return file.reading_ < 0 ? file.Fail(ZIP_ER_OPEN, errno) : 0;
    case ZIP_SOURCE_READ: {
        // A short count, or 0 at the end of the file, goes back to libzip as it is.
        const ssize_t count = ::read(file.reading_, data, length);
        return count < 0 ? file.Fail(ZIP_ER_READ, errno) : count;
    }
    case ZIP_SOURCE_CLOSE:
        ::close(file.reading_);
        file.reading_ = -1;
        return 0;
    case ZIP_SOURCE_SEEK: return file.Seek(file.reading_, data, length);
    case ZIP_SOURCE_TELL: return ::lseek(file.reading_, 0, SEEK_CUR);
    case ZIP_SOURCE_STAT: return file.Stat(data, length);
    case ZIP_SOURCE_BEGIN_WRITE: return file.BeginWrite();
    case ZIP_SOURCE_WRITE: {
        const ssize_t count = ::write(file.writing_, data, length);
        return count < 0 ? file.Fail(ZIP_ER_WRITE, errno) : count;
    }
    case ZIP_SOURCE_SEEK_WRITE: return file.Seek(file.writing_, data, length);
    case ZIP_SOURCE_TELL_WRITE: return ::lseek(file.writing_, 0, SEEK_CUR);
    case ZIP_SOURCE_COMMIT_WRITE: return file.CommitWrite();
    case ZIP_SOURCE_ROLLBACK_WRITE: file.DropWritten(); return 0;
    // A file that is already gone counts as removed.
    case ZIP_SOURCE_REMOVE:
        if (::unlink(file.path_.c_str()) != 0 && errno != ENOENT)
            return file.Fail(ZIP_ER_REMOVE, errno);
        SyncFolderOf(file.path_);
        return 0;
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&file.error_, data, length);
    // Deletes this object, so no member may be used after this case.
    case ZIP_SOURCE_FREE: delete &file; return 0;
    case ZIP_SOURCE_SUPPORTS:
        // This list tells libzip that the source can write as well as read. The -1 ends the list.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_SEEK,
                                              ZIP_SOURCE_TELL, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE,
                                              ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                                              ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_REMOVE, -1);
    default: return file.Fail(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t ArchiveFile::Stat(void *data, zip_uint64_t length)
{
    // ZIP_SOURCE_GET_ARGS returns null and sets error_ when length is too small for a zip_stat_t.
    auto *stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
    if (!stat)
        return -1;
    struct stat status;
    // libzip takes a missing file (a read error of ENOENT) for a new archive.
    if (::stat(path_.c_str(), &status) != 0)
        return Fail(ZIP_ER_READ, errno);
    zip_stat_init(stat);
    stat->size = zip_uint64_t(status.st_size);
    stat->mtime = status.st_mtime;
    // Only the size and the modification time are reported as valid.
    stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
    return sizeof(zip_stat_t);
}

zip_int64_t ArchiveFile::Seek(int fd, void *data, zip_uint64_t length)
{
    // Serves both the read and the write descriptor, with offset and whence as libzip passes them.
    auto *seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error_);
    if (!seek)
        return -1;
    return ::lseek(fd, seek->offset, seek->whence) < 0 ? Fail(ZIP_ER_SEEK, errno) : 0;
}

zip_int64_t ArchiveFile::BeginWrite()
{
    std::string name = WriterFileTemplate(path_);
    // mkostemp rewrites the template in name in place, so the final name is kept only once it
    // succeeds.
    writing_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (writing_ < 0)
        return Fail(ZIP_ER_TMPOPEN, errno);
    writingPath_ = name;
    ::flock(writing_, LOCK_EX);
    return 0;
}

zip_int64_t ArchiveFile::CommitWrite()
{
    std::string failure;
    // libzip gets EIO as the cause, and mend's failure text stays here.
    if (mend_ && !mend_(writing_, failure))
        return Fail(ZIP_ER_WRITE, EIO);
    // The data reaches the disk before the rename, so the archive's name never points at unwritten
    // bytes.
    if (::fchmod(writing_, NewArchiveMode(path_)) != 0 || ::fsync(writing_) != 0)
        return Fail(ZIP_ER_WRITE, errno);
    // When the rename fails, writing_ and writingPath_ stay set, so a rollback or the destructor
    // still removes the written file.
    if (::rename(writingPath_.c_str(), path_.c_str()) != 0)
        return Fail(ZIP_ER_RENAME, errno);
    // The written file now is the archive, so DropWritten must no longer unlink this name.
    writingPath_.clear();
    const bool synced = SyncFolderOf(path_);
    ::close(writing_);
    writing_ = -1;
    // A failed folder sync is reported even though the rename has already happened.
    return synced ? 0 : Fail(ZIP_ER_WRITE, errno);
}

void ArchiveFile::DropWritten()
{
    if (writing_ < 0)
        return;
    // The name is empty once CommitWrite has renamed the file, so only the descriptor is closed
    // then.
    if (!writingPath_.empty())
        ::unlink(writingPath_.c_str());
    ::close(writing_);
    writing_ = -1;
    writingPath_.clear();
}

} // namespace vek
