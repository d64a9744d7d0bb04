/*
 * Wraps file descriptors and keeps extraction inside one folder. TargetFolder::Open holds a
 * descriptor of the root. Descend walks from it one name at a time with openat and O_NOFOLLOW,
 * creating missing folders, and returns the descriptor that an ExtractedFile then uses as its
 * folder. ExtractedFile::Create opens a fresh temporary file there, Write fills it, and Commit
 * dates it, syncs it and renames it over the entry's name. If Commit does not succeed, the
 * destructor removes the temporary file.
 */
#include "platform/zipengine/TargetFolder.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace vek {

UniqueFd::~UniqueFd()
{
    if (fd_ >= 0)
        ::close(fd_);
}

UniqueFd &UniqueFd::operator=(UniqueFd &&other) noexcept
{
    if (this != &other) {
        // Closes the descriptor already held before taking over other's, so moving into a held
        // UniqueFd, as Descend does at each step, leaks nothing.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

bool TargetFolder::Open(const std::string &folder, std::string &error)
{
    root_ = UniqueFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root_)
        error = folder + ": " + std::strerror(errno);
    return bool(root_);
}

uint64_t TargetFolder::FreeBytes() const
{
    struct statvfs status;
    if (::fstatvfs(root_.get(), &status) != 0)
        return UINT64_MAX; // unknown: the writing will tell
    // f_bavail counts the blocks free to unprivileged users; multiplied by the fragment size, 1000
    // blocks of 4096 bytes give 4096000 bytes.
    return uint64_t(status.f_bavail) * status.f_frsize;
}

UniqueFd TargetFolder::Descend(const std::vector<std::string> &folders, std::string &error, bool &linked) const
{
    linked = false;
    // A duplicate, so that replacing current at each step closes the intermediate folders but
    // never root_; with no folders the duplicate of the root itself is returned.
    UniqueFd current(::dup(root_.get()));
    for (const std::string &name : folders) {
        // An existing entry of the name is accepted here; whether it is a real folder is settled
        // by the openat below.
        if (::mkdirat(current.get(), name.c_str(), 0777) != 0 && errno != EEXIST) {
            error = name + ": " + std::strerror(errno);
            return UniqueFd();
        }
        // O_NOFOLLOW makes openat fail on a symbolic link; the fstatat without following then
        // tells that case apart from other failures for the caller.
        UniqueFd next(::openat(current.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            struct stat status;
            linked = ::fstatat(current.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
            error = name + (linked ? ": a symbolic link stands in the place of this folder" : ": " + std::string(std::strerror(errno)));
            return UniqueFd();
        }
        current = std::move(next);
    }
    return current;
}

ExtractedFile::~ExtractedFile()
{
    if (!temporary_.empty()) {
        // Closed before unlinking; temporary_ is non-empty only between a successful Create and a
        // successful Commit.
        file_ = UniqueFd();
        ::unlinkat(folder_, temporary_.c_str(), 0);
    }
}

bool ExtractedFile::Create(std::string &error)
{
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".vekzip-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
            + std::to_string(random());
        // O_EXCL never opens an existing file and O_NOFOLLOW never a link, so only EEXIST, a name
        // already taken, earns another try with the next counter value.
        file_ = UniqueFd(::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file_) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = name_ + ": " + std::strerror(errno);
    return false;
}

bool ExtractedFile::Write(const char *data, size_t size, std::string &error)
{
    while (size > 0) {
        const ssize_t count = ::write(file_.get(), data, size);
        if (count < 0 && errno == EINTR)
            continue;
        // A write that returns 0 leaves errno unset, so it is reported as ENOSPC.
        if (count <= 0) {
            error = name_ + ": " + std::strerror(count < 0 ? errno : ENOSPC);
            return false;
        }
        data += count;
        size -= size_t(count);
    }
    return true;
}

bool ExtractedFile::Commit(time_t modified, std::string &error)
{
    const struct timespec times[2] = {{modified, 0}, {modified, 0}};
    // fsync comes before the rename so the data is on disk before the name shows it; Release keeps
    // the destructor from closing the descriptor a second time.
    if (::futimens(file_.get(), times) != 0 || ::fsync(file_.get()) != 0
        || ::close(file_.Release()) != 0) {
        error = name_ + ": " + std::strerror(errno);
        return false;
    }
    // On failure temporary_ stays set, so the destructor removes the temporary file.
    if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
        error = name_ + ": " + std::strerror(errno);
        return false;
    }
    temporary_.clear();
    return true;
}

} // namespace vek
