/*
 * Names the temporary files that writers keep beside an archive, and removes the ones left behind,
 * telling them apart from files in use by whether an exclusive lock can be taken.
 */
#include "platform/zipengine/WriterFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace vek {
namespace {

const std::string WriterMark = ".kz-";
constexpr size_t RandomLength = 6; // the XXXXXX of mkstemp

} // namespace

std::string WriterFileTemplate(const std::string &archive)
{
    return archive + WriterMark + std::string(RandomLength, 'X');
}

void RemoveWriterLeftovers(const std::string &archive)
{
    namespace fs = std::filesystem;
    const fs::path path(archive);
    const std::string prefix = path.filename().string() + WriterMark;
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Only names of the exact form count: for archive b.zip, that is b.zip.kz- followed by six
        // characters.
        if (name.size() != prefix.size() + RandomLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // O_NOFOLLOW leaves a symbolic link with such a name untouched; the lock taken below is
        // released when fd is closed.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A writer at work holds its file locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

} // namespace vek
