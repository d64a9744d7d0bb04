#pragma once

#include <zip.h>

#include <functional>
#include <string>

namespace vek {

// The archive's file as libzip reads and writes it. It is read where it lies; libzip's
// writing goes into a new file beside it (a writer's file, WriterFiles.h),
// which replaces the archive only when libzip commits: mend may then change the written
// bytes, and the new file is synced before the rename and the folder after it, so that a
// crash at any moment leaves the old archive or the new one, whole.
class ArchiveFile {
public:
    // Changes the new archive open at fd before it replaces the old; false with the cause.
    using Mend = std::function<bool(int fd, std::string &failure)>;

    // A libzip source for the archive at path, which libzip frees; nullptr with error set.
    static zip_source_t *Create(const std::string &path, Mend mend, zip_error_t *error);

private:
    ArchiveFile(std::string path, Mend mend);
    ~ArchiveFile();
    static zip_int64_t Serve(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t Fail(int libzipError, int systemError = 0);
    zip_int64_t Stat(void *data, zip_uint64_t length);
    zip_int64_t Seek(int fd, void *data, zip_uint64_t length);
    zip_int64_t BeginWrite();
    zip_int64_t CommitWrite();
    void DropWritten();

    std::string path_;
    Mend mend_;
    zip_error_t error_;
    int reading_ = -1;
    int writing_ = -1;
    std::string writingPath_;
};

} // namespace vek
