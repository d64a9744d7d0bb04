/*
 * Wraps a libzip archive handle. For reading, Open opens the archive as it is. For writing, it
 * first removes writers' leftovers, then opens the archive through an ArchiveFile source given a
 * mending step that clears the UTF-8 flag of names kept as CP949. Close commits the changes, and
 * any handle not closed is discarded along with them. Entry names and comments are decoded by
 * whether the entry was flagged UTF-8 and whether its host was Unix.
 */
#include "platform/zipengine/ZipArchive.h"

#include "platform/zipengine/ArchiveFile.h"
#include "platform/zipengine/CentralDirectory.h"
#include "platform/zipengine/EngineText.h"
#include "platform/zipengine/WriterFiles.h"
#include "platform/zipengine/EntryPath.h"
#include "platform/zipengine/ZipEngine.h"

#include <cstring>

namespace vek {

std::string LibzipErrorText(zip_error_t *error)
{
    return zip_error_strerror(error);
}

std::string LibzipErrorText(int code)
{
    // Builds a zip_error_t from a bare code so that libzip gives its text for that code.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

ZipArchive::~ZipArchive()
{
    // Discarding drops every change, so an archive that was not closed successfully stays as it
    // was on disk.
    if (archive_)
        zip_discard(archive_);
}

namespace {

// Clears the UTF-8 flag of the entries named one of names, in their central and local
// headers, so that their CP949 bytes read as CP949.
bool ClearUtf8Flags(int fd, const std::set<std::string> &names, std::string &failure)
{
    std::vector<CentralEntry> entries;
    uint64_t centralStart = 0;
    if (!ReadCentralDirectory(fd, entries, centralStart, failure))
        return false;
    for (const CentralEntry &entry : entries) {
        // Only entries that are flagged UTF-8 and named in names are touched, matched by the name
        // as read from the central directory.
        if (!(entry.flags & Utf8NameFlag) || names.count(entry.name) == 0)
            continue;
        LocalHeader local;
        // The local header must name the same entry before its flags are overwritten.
        if (!ReadLocalHeader(fd, entry.localOffset, local, failure) || local.name != entry.name) {
            failure = "the new archive does not read back";
            return false;
        }
        // The flag lives in both the central and the local header, so both are rewritten.
        if (!WriteHeaderFlags(fd, entry.headerAt, true, entry.flags & ~Utf8NameFlag)
            || !WriteHeaderFlags(fd, entry.localOffset, false, local.flags & ~Utf8NameFlag)) {
            failure = std::strerror(errno);
            return false;
        }
    }
    return true;
}

} // namespace

bool ZipArchive::Open(const std::string &path, int flags, std::string &error, int &code)
{
    zip_error_t failure;
    zip_error_init(&failure);
    if (flags & ZIP_RDONLY) {
        int openError = ZIP_ER_OK;
        archive_ = zip_open(path.c_str(), flags, &openError);
        // The bare code from zip_open is put into failure, so both paths report through it.
        zip_error_set(&failure, openError, 0);
    } else {
        // Writing starts by removing files that no writer holds any more.
        RemoveWriterLeftovers(path);
        // The lambda reads cp949Names_ only when called, so names added by KeepCp949Name after
        // Open are included.
        const auto mend = [this](int fd, std::string &cause) { return ClearUtf8Flags(fd, cp949Names_, cause); };
        if (zip_source_t *source = ArchiveFile::Create(path, mend, &failure)) {
            archive_ = zip_open_from_source(source, flags, &failure);
            // When opening fails, the source has not been taken and is freed here.
            if (!archive_)
                zip_source_free(source);
        }
    }
    const int libzipError = zip_error_code_zip(&failure);
    zip_error_fini(&failure);
    if (archive_)
        return true;
    error = path + ": " + LibzipErrorText(libzipError);
    // Errors meaning the file is no readable single-disk zip map to ZipErrFormat; every other
    // error maps to ZipErrArchive.
    const bool damaged = libzipError == ZIP_ER_NOZIP || libzipError == ZIP_ER_INCONS || libzipError == ZIP_ER_MULTIDISK;
    code = damaged ? ZipErrFormat : ZipErrArchive;
    return false;
}

bool ZipArchive::Close(std::string &error)
{
    if (zip_close(archive_) == 0) {
        // The handle is nulled only on success; after a failure it stays and the destructor
        // discards it.
        archive_ = nullptr;
        return true;
    }
    error = LibzipErrorText(zip_get_error(archive_));
    return false;
}

bool ZipArchive::Utf8Flagged(zip_uint64_t index) const
{
    // A strict reading turns every name without the UTF-8 flag into CP437 text; a name
    // that stays as it is was flagged (or is plain ASCII, where the flag changes nothing).
    const char *raw = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
    const char *strict = zip_get_name(archive_, index, ZIP_FL_ENC_STRICT);
    return raw && strict && std::strcmp(raw, strict) == 0;
}

bool ZipArchive::FromUnixHost(zip_uint64_t index) const
{
    zip_uint8_t host = 0;
    zip_uint32_t attributes = 0;
    // A failed query counts as a host other than Unix.
    return zip_file_get_external_attributes(archive_, index, 0, &host, &attributes) == 0 && host == ZIP_OPSYS_UNIX;
}

std::string ZipArchive::EntryName(zip_uint64_t index) const
{
    const char *raw = zip_get_name(archive_, index, ZIP_FL_ENC_RAW);
    // An entry without a name gives an empty string.
    return raw ? WithSlashes(FromArchiveText(raw, Utf8Flagged(index), FromUnixHost(index))) : std::string();
}

std::string ZipArchive::EntryComment(zip_uint64_t index) const
{
    zip_uint32_t length = 0;
    const char *raw = zip_file_get_comment(archive_, index, &length, ZIP_FL_ENC_RAW);
    // A missing or empty comment gives an empty string.
    if (!raw || length == 0)
        return std::string();
    return FromArchiveText(std::string_view(raw, length), Utf8Flagged(index), FromUnixHost(index));
}

} // namespace vek
