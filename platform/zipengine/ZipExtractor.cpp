/*
 * Extracts, tests or reads into memory the entries of one archive for an UnzipCommand, reporting
 * through EngineCallback. Run opens the archive with libzip, separately rereads its central and
 * local headers from the file, and has Select turn the command's patterns into jobs. Each job goes
 * to Extract, Test or ReadIntoMemory, which share Supported, OpenData and Copy. OpenData stores
 * the password bytes that opened an entry in openedWith_, and Copy needs them later to check an
 * AE-2 authentication code, so OpenData must run before Copy for the same job. Fail reports each
 * skipped entry as a message plus a ZipActionSkipped callback.
 */
#include "platform/zipengine/ZipExtractor.h"

#include "platform/zipengine/CentralDirectory.h"
#include "platform/zipengine/EngineText.h"
#include "platform/zipengine/EntryPath.h"
#include "platform/zipengine/WinZipAes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace vek {
namespace {

// The read size for each zip_fread and the step for progress reports: Copy reports progress
// roughly once per 64 KiB.
constexpr size_t BlockSize = 64 * 1024;
// Where an entry's local header and data lie in the file.
struct Span {
    // The offset of the entry's local header.
    uint64_t start;
    // One past the entry's last data byte.
    uint64_t end;
};

// Checks that every central header has a local header of the same name and sizes, and that
// no two entries and no entry and the central directory share bytes; false with the cause.
bool HeadersAgree(int fd, const std::vector<CentralEntry> &entries, uint64_t centralStart, std::string &failure)
{
    std::vector<Span> spans;
    for (const CentralEntry &entry : entries) {
        LocalHeader local;
        if (!ReadLocalHeader(fd, entry.localOffset, local, failure))
            return false;
        // With a data descriptor, the local header may leave both sizes zero because the real
        // sizes follow the data, so only the names can be compared then.
        const bool sizesFollow = (local.flags & DataDescriptorFlag) && local.size == 0 && local.compressedSize == 0;
        if (local.name != entry.name
            || (!sizesFollow && (local.size != entry.size || local.compressedSize != entry.compressedSize))) {
            failure = "the local and the central header of an entry disagree on its name or sizes";
            return false;
        }
        // The first test keeps the subtraction from wrapping. For example, with the central
        // directory at 1000 and 300 compressed bytes, data starting at 750 fails because 750 >
        // 700, and data starting at 700 passes.
        if (entry.compressedSize > centralStart || local.dataAt > centralStart - entry.compressedSize) {
            failure = "an entry runs into the central directory";
            return false;
        }
        // Using the central size here, not the local one, because the local sizes may be zero.
        spans.push_back({entry.localOffset, local.dataAt + entry.compressedSize});
    }
    // After sorting by start, any overlap shows up between neighbours. Spans [0,100) and [90,200)
    // fail because 90 < 100, while [0,100) and [100,200) pass.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end) {
            failure = "two entries share the same bytes";
            return false;
        }
    return true;
}

// Eight zero-padded lowercase hex digits, so 0x1a gives "0000001a"; used for the CRCs in messages.
std::string Hex(uint32_t value)
{
    std::ostringstream text;
    text << std::hex << std::setw(8) << std::setfill('0') << value;
    return text.str();
}

// Only entries made on a Unix host count, with the file type taken from st_mode in the upper 16
// bits of the external attributes. False also when libzip cannot give the attributes.
bool IsSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t host = 0;
    zip_uint32_t attributes = 0;
    return zip_file_get_external_attributes(archive, index, 0, &host, &attributes) == 0 && host == ZIP_OPSYS_UNIX
        && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

} // namespace

ZipExtractor::ZipExtractor(const UnzipCommand &command, EngineCallback &callback)
    : command_(command), head_(command.Head), callback_(callback)
{
    // A non-empty command password is the first one tried on every encrypted entry.
    if (head_.Password && *head_.Password)
        passwords_.emplace_back(head_.Password);
}

int32_t ZipExtractor::Run()
{
    // A missing path is treated as empty. This case returns before the ZipActionEndOfBatch report
    // below.
    const std::string path = head_.ArchivePath ? head_.ArchivePath : "";
    if (path.empty()) {
        callback_.Message(ZipErrCommand, "No archive named.");
        return 0;
    }
    std::string failure;
    int code = 0;
    int32_t done = 0;
    if (!archive_.Open(path, ZIP_RDONLY, failure, code)) {
        callback_.Message(ZipEngineError(code), failure);
    } else if (!ReadHeaders(path, failure)) {
        callback_.Message(ZipErrFormat, path + ": " + failure);
    } else if (command_.IntoMemory == -1) {
        done = ReadIntoMemory(Select());
    } else {
        const std::string folder = head_.ExtractDir ? head_.ExtractDir : "";
        // Test mode writes nothing, so it needs neither the folder nor the free-space check.
        if (!head_.Test && (folder.empty() || folder.front() != '/')) {
            callback_.Message(ZipErrCommand, "No absolute folder to extract into.");
        } else if (!head_.Test && !target_.Open(folder, failure)) {
            callback_.Message(ZipErrWrite, failure);
        } else {
            const std::vector<Job> jobs = Select();
            uint64_t total = 0;
            for (const Job &job : jobs)
                total += job.stat.size;
            callback_.Progress(ZipActionTotalFiles, {}, int64_t(jobs.size()));
            callback_.Progress(ZipActionTotalSize, {}, int64_t(total));
            // A single up-front check against the sum of the uncompressed sizes. When it fails,
            // the loop gets an empty list and nothing is extracted.
            const uint64_t free = head_.Test ? UINT64_MAX : target_.FreeBytes();
            if (total > free)
                callback_.Message(ZipErrWrite, folder + ": not enough free space: the entries hold " + std::to_string(total)
                                                   + " bytes, " + std::to_string(free) + " are free");
            for (const Job &job : total > free ? std::vector<Job>() : jobs) {
                // Cancellation is checked before each entry as well as inside Copy.
                const Outcome outcome = callback_.Cancelled() ? Outcome::Stopped : head_.Test ? Test(job) : Extract(job);
                if (outcome == Outcome::Stopped)
                    break;
                // Skipped entries do not count, so the return value is the number of entries
                // extracted or tested.
                done += outcome == Outcome::Done;
            }
        }
    }
    callback_.Progress(ZipActionEndOfBatch, {}, 0);
    return done;
}

std::vector<ZipExtractor::Job> ZipExtractor::Select()
{
    std::vector<std::string> specs;
    // Empty or null patterns are dropped. With none left, every entry is wanted.
    for (int32_t i = 0; i < head_.ItemCount && command_.Items; ++i)
        if (command_.Items[i].FileSpec && *command_.Items[i].FileSpec)
            specs.emplace_back(command_.Items[i].FileSpec);
    std::vector<bool> matched(specs.size(), false);
    std::vector<Job> jobs;
    for (zip_int64_t i = 0; i < archive_.Count(); ++i) {
        Job job{zip_uint64_t(i), archive_.EntryName(zip_uint64_t(i)), {}, true};
        // Entries beyond what the central directory read holds are taken to store a CRC.
        job.crcStored = size_t(i) >= central_.size() || !StoresNoCrc(central_[size_t(i)]);
        bool wanted = specs.empty();
        for (size_t s = 0; s < specs.size(); ++s)
            if (SpecMatchesEntry(specs[s], job.name))
                wanted = matched[s] = true;
        if (!wanted)
            continue;
        if (zip_stat_index(archive_.get(), job.index, 0, &job.stat) != 0) {
            // An entry libzip cannot stat is reported and left out of the jobs.
            Fail(job, ZipErrFormat, UnzipSkipDataError, LibzipErrorText(zip_get_error(archive_.get())));
            continue;
        }
        jobs.push_back(std::move(job));
    }
    for (size_t s = 0; s < specs.size(); ++s)
        if (!matched[s])
            callback_.Message(ZipErrNoMatch, "No entry matches " + specs[s]);
    return jobs;
}

void ZipExtractor::Fail(const Job &job, ZipEngineError error, UnzipSkipType type, const std::string &cause)
{
    callback_.Message(error, job.name + ": " + cause);
    callback_.Send(ZipActionSkipped, error, type, job.name);
}

bool ZipExtractor::ReadHeaders(const std::string &path, std::string &failure)
{
    // A plain descriptor of its own, separate from libzip's, used only for the header checks and
    // closed when this function returns.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    uint64_t centralStart = 0;
    if (!file) {
        failure = std::strerror(errno);
        return false;
    }
    return ReadCentralDirectory(file.get(), central_, centralStart, failure)
        && HeadersAgree(file.get(), central_, centralStart, failure);
}

bool ZipExtractor::AuthenticationHolds(const Job &job) const
{
    const UniqueFd file(::open(head_.ArchivePath, O_RDONLY | O_CLOEXEC));
    // The archive is reopened for each check. False when it cannot be opened or the index lies
    // outside the central directory read.
    return file && job.index < central_.size() && AesCodeHolds(file.get(), central_[job.index], openedWith_);
}

bool ZipExtractor::Supported(const Job &job)
{
    // A method libzip's stat leaves unset counts as supported. When both are missing, the
    // compression is the cause reported.
    const bool compression = !(job.stat.valid & ZIP_STAT_COMP_METHOD)
        || zip_compression_method_supported(zip_int32_t(job.stat.comp_method), 0);
    const bool encryption = !(job.stat.valid & ZIP_STAT_ENCRYPTION_METHOD)
        || zip_encryption_method_supported(job.stat.encryption_method, 0);
    if (!compression || !encryption)
        Fail(job, ZipErrUnsupported, UnzipSkipUnsupported,
             !compression ? "compressed by a method this engine lacks" : "encrypted by a method this engine lacks");
    return compression && encryption;
}

ZipExtractor::Outcome ZipExtractor::Extract(const Job &job)
{
    // Symbolic links are refused before anything is created on disk.
    if (IsSymbolicLink(archive_.get(), job.index)) {
        Fail(job, ZipErrLink, UnzipSkipSymbolicLink, "a symbolic link, which is never created");
        return Outcome::Skipped;
    }
    const bool folderEntry = IsFolderEntry(job.name);
    // Without FolderNames, folder entries are dropped silently, with no skip report.
    if (folderEntry && !head_.FolderNames)
        return Outcome::Skipped;
    const auto parts = TargetParts(job.name, head_.FolderNames != 0);
    if (!parts) {
        Fail(job, ZipErrUnsafeName, UnzipSkipUnsafeName, "the name leads out of the folder extracted into");
        return Outcome::Skipped;
    }
    std::string failure;
    bool linked = false;
    // A folder entry keeps all its parts as folders, while a file drops its last part. For
    // example, parts a, b and c.txt descend into a and b and create c.txt.
    const std::vector<std::string> folders(parts->begin(), parts->end() - (folderEntry ? 0 : 1));
    const UniqueFd folder = target_.Descend(folders, failure, linked);
    if (!folder) {
        // Descend's linked flag tells a linked folder in the path apart from other failures.
        if (linked)
            Fail(job, ZipErrLink, UnzipSkipLinkedFolder, failure);
        else
            Fail(job, ZipErrWrite, UnzipSkipWriteError, failure);
        return Outcome::Skipped;
    }
    // A folder entry ends here once Descend has reached its folders, counted as skipped.
    // MayReplace runs before OpenData, so nobody is asked for a password for a file that will not
    // be written.
    if (folderEntry || !Supported(job) || !MayReplace(job, folder.get(), parts->back()))
        return Outcome::Skipped;
    zip_file_t *data = OpenData(job);
    if (!data)
        return callback_.Cancelled() ? Outcome::Stopped : Outcome::Skipped;
    ExtractedFile file(folder.get(), parts->back());
    if (!file.Create(failure)) {
        zip_fclose(data);
        Fail(job, ZipErrWrite, UnzipSkipWriteError, failure);
        return Outcome::Skipped;
    }
    callback_.Progress(ZipActionNewFile, job.name, int64_t(job.stat.size));
    uint32_t found = 0;
    const Read read = Copy(job, data, [&](const char *bytes, size_t size, std::string &cause) {
        return file.Write(bytes, size, cause);
    }, found, failure);
    zip_fclose(data);
    switch (read) {
    case Read::Stopped: return Outcome::Stopped;
    case Read::DataError: Fail(job, ZipErrFormat, UnzipSkipDataError, failure); return Outcome::Skipped;
    case Read::WriteError: Fail(job, ZipErrWrite, UnzipSkipWriteError, failure); return Outcome::Skipped;
    case Read::CrcMismatch:
        // A CRC mismatch still commits the file, but only if the caller asks to keep it.
        if (!KeepDamaged(job, found))
            return Outcome::Skipped;
        break;
    case Read::Whole: break;
    }
    // The file is finished only after the whole copy, and it gets the entry's time.
    if (!file.Commit(job.stat.mtime, failure)) {
        Fail(job, ZipErrWrite, UnzipSkipWriteError, failure);
        return Outcome::Skipped;
    }
    if (head_.Verbose)
        callback_.Message(ZipErrNone, "Extracted " + job.name);
    return Outcome::Done;
}

bool ZipExtractor::KeepDamaged(const Job &job, uint32_t found)
{
    const std::string cause = "its data does not match its CRC (found " + Hex(found) + ", expected " + Hex(job.stat.crc) + ")";
    const EngineCallback::Answer answer = callback_.Send(ZipActionCrcError, int32_t(found), int32_t(job.stat.crc), job.name);
    // Only 1 keeps the data. Both 0 and 2 ("the engine decides") drop it.
    if (answer.value1 == 1) {
        callback_.Message(ZipErrCrc, job.name + ": " + cause + "; kept as asked");
        return true;
    }
    Fail(job, ZipErrCrc, UnzipSkipCrcError, cause);
    return false;
}

ZipExtractor::Outcome ZipExtractor::Test(const Job &job)
{
    if (IsFolderEntry(job.name) || !Supported(job))
        return Outcome::Skipped;
    zip_file_t *data = OpenData(job);
    if (!data)
        return callback_.Cancelled() ? Outcome::Stopped : Outcome::Skipped;
    callback_.Progress(ZipActionNewFile, job.name, int64_t(job.stat.size));
    uint32_t found = 0;
    std::string failure;
    // A writer that discards the bytes: testing only reads, counts and checks the CRC.
    const Read read = Copy(job, data, [](const char *, size_t, std::string &) { return true; }, found, failure);
    zip_fclose(data);
    switch (read) {
    case Read::Stopped: return Outcome::Stopped;
    case Read::CrcMismatch:
        Fail(job, ZipErrCrc, UnzipSkipCrcError,
             "its data does not match its CRC (found " + Hex(found) + ", expected " + Hex(job.stat.crc) + ")");
        return Outcome::Skipped;
    case Read::DataError:
    // The discarding writer never fails, so a WriteError cannot arise here and is reported like a
    // data error.
    case Read::WriteError: Fail(job, ZipErrFormat, UnzipSkipDataError, failure); return Outcome::Skipped;
    case Read::Whole: break;
    }
    if (head_.Verbose)
        callback_.Message(ZipErrNone, "Tested " + job.name);
    return Outcome::Done;
}

int32_t ZipExtractor::ReadIntoMemory(const std::vector<Job> &jobs)
{
    if (jobs.empty())
        return 0;
    // Memory mode takes only the first selected entry.
    const Job &job = jobs.front();
    // A negative BufferSize counts as 0. The entry's size must equal it exactly, and a null Buffer
    // is accepted only for an empty entry.
    const auto capacity = size_t(std::max(command_.BufferSize, 0));
    if (job.stat.size != capacity || (capacity > 0 && !command_.Buffer)) {
        Fail(job, ZipErrMemory, UnzipSkipWriteError,
             "it holds " + std::to_string(job.stat.size) + " bytes, the memory given " + std::to_string(capacity));
        return 0;
    }
    if (!Supported(job))
        return 0;
    zip_file_t *data = OpenData(job);
    if (!data)
        return 0;
    callback_.Progress(ZipActionTotalFiles, {}, 1);
    callback_.Progress(ZipActionTotalSize, {}, int64_t(capacity));
    callback_.Progress(ZipActionNewFile, job.name, int64_t(capacity));
    auto *memory = static_cast<char *>(command_.Buffer);
    size_t filled = 0;
    uint32_t found = 0;
    std::string failure;
    const Read read = Copy(job, data, [&](const char *bytes, size_t size, std::string &cause) {
        // filled never exceeds capacity, so the subtraction cannot wrap. Copy's own size check
        // normally stops overlong data before this point.
        if (size > capacity - filled) {
            cause = "it holds more bytes than its size says";
            return false;
        }
        std::memcpy(memory + filled, bytes, size);
        filled += size;
        return true;
    }, found, failure);
    zip_fclose(data);
    switch (read) {
    case Read::Whole: return 1;
    case Read::CrcMismatch: return KeepDamaged(job, found) ? 1 : 0;
    case Read::DataError:
    case Read::WriteError: Fail(job, ZipErrFormat, UnzipSkipDataError, failure); return 0;
    case Read::Stopped: return 0;
    }
    return 0;
}

bool ZipExtractor::MayReplace(const Job &job, int folder, const std::string &name)
{
    struct stat existing;
    // Any failure of fstatat, not only a missing file, is taken as no file there.
    // AT_SYMLINK_NOFOLLOW looks at a link itself rather than its target.
    if (::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!head_.Freshen)
            return true;
        Skip(job, UnzipSkipNotPresent);
        return false;
    }
    if (S_ISDIR(existing.st_mode)) {
        Fail(job, ZipErrWrite, UnzipSkipWriteError, "a folder of that name is in the way");
        return false;
    }
    // LaterThan allows for DOS times' two-second steps. An entry at 1000 against a file at 999 is
    // not newer, because 1000 > 1000 is false.
    const bool entryNewer = LaterThan(job.stat.mtime, existing.st_mtime);
    if ((head_.Freshen || head_.Update) && !entryNewer) {
        Skip(job, UnzipSkipNotNewer);
        return false;
    }
    // Overwrite replaces without asking. Otherwise the callback decides, told in Value1 whether
    // the file on disk is older.
    if (head_.Overwrite || callback_.Send(ZipActionOverwrite, entryNewer ? 1 : 0, 0, job.name).value2 != 0)
        return true;
    Skip(job, UnzipSkipNoOverwrite);
    return false;
}

zip_file_t *ZipExtractor::OpenData(const Job &job)
{
    zip_t *archive = archive_.get();
    // Encryption only counts when libzip's stat says it is set and is not ZIP_EM_NONE.
    const bool encrypted = (job.stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && job.stat.encryption_method != ZIP_EM_NONE;
    if (!encrypted) {
        zip_file_t *data = zip_fopen_index(archive, job.index, 0);
        if (!data)
            Fail(job, ZipErrFormat, UnzipSkipDataError, LibzipErrorText(zip_get_error(archive)));
        return data;
    }
    // Returns the data when password opens it; nullptr after reporting any other failure.
    bool failed = false;
    const auto tryPassword = [&](const std::string &password) -> zip_file_t * {
        // Passwords are given to libzip in the archive's text form, not as UTF-8, and openedWith_
        // keeps those bytes for the AE-2 check in Copy.
        const std::string stored = ToArchiveText(password).bytes;
        zip_file_t *data = zip_fopen_index_encrypted(archive, job.index, 0, stored.c_str());
        if (data)
            openedWith_ = stored;
        const int code = data ? ZIP_ER_OK : zip_error_code_zip(zip_get_error(archive));
        // A wrong or missing password lets the next one be tried. Any other failure is reported at
        // once and ends the search.
        if (!data && code != ZIP_ER_WRONGPASSWD && code != ZIP_ER_NOPASSWD) {
            Fail(job, ZipErrFormat, UnzipSkipDataError, LibzipErrorText(zip_get_error(archive)));
            failed = true;
        }
        return data;
    };
    bool tried = false; // a password was given for it, not only asked for
    // Passwords already known are tried first: the command's own and each one that opened an
    // earlier entry.
    for (const std::string &password : passwords_) {
        tried = true;
        if (zip_file_t *data = tryPassword(password))
            return data;
        if (failed)
            return nullptr;
    }
    // At most 15 questions. The callback can lower the count through Value2: with PasswordReqCount
    // 3, an answer with Value2 3 leaves 2 more questions.
    for (int32_t left = std::clamp(command_.PasswordReqCount, 0, 15); left > 0;) {
        const EngineCallback::Answer answer = callback_.Send(ZipActionPassword, 0, left, job.name);
        if (callback_.Cancelled())
            return nullptr;
        if (answer.value1 != 1)
            break;
        tried = true;
        if (zip_file_t *data = tryPassword(answer.text)) {
            // Kept so that later entries of the same archive try it without asking again.
            passwords_.push_back(answer.text);
            return data;
        }
        if (failed)
            return nullptr;
        left = answer.value2 - 1;
    }
    // The cause tells whether any password was tried at all.
    Fail(job, ZipErrPassword, UnzipSkipBadPassword, tried ? "wrong password" : "no password for it");
    return nullptr;
}

ZipExtractor::Read ZipExtractor::Copy(const Job &job, zip_file_t *data,
                                      const std::function<bool(const char *, size_t, std::string &)> &write,
                                      uint32_t &found, std::string &failure)
{
    std::vector<char> buffer(BlockSize);
    // The CRC is computed over the uncompressed bytes as they are handed to the writer, and found
    // receives it on every return path.
    uLong crc = crc32(0L, Z_NULL, 0);
    int64_t unreported = 0;
    uint64_t read = 0;
    for (;;) {
        const zip_int64_t count = zip_fread(data, buffer.data(), buffer.size());
        if (count < 0) {
            found = uint32_t(crc);
            zip_error_t *error = zip_file_get_error(data);
            // libzip compares AE-2's data with the CRC it does not store, and tells a failed
            // authentication code by the same CRC error: the code decides.
            if (zip_error_code_zip(error) == ZIP_ER_CRC && !job.crcStored) {
                // When the authentication code holds, reading stops and goes on to the length
                // check with the bytes read so far.
                if (AuthenticationHolds(job))
                    break;
                failure = "its data does not match its authentication code";
                return Read::DataError;
            }
            if (zip_error_code_zip(error) == ZIP_ER_CRC)
                return Read::CrcMismatch;
            failure = LibzipErrorText(error);
            return Read::DataError;
        }
        if (count == 0)
            break;
        read += uint64_t(count);
        // Checked before the bytes reach the writer, so no writer ever receives more than the
        // declared size.
        if (read > job.stat.size) {
            failure = "its data runs past the " + std::to_string(job.stat.size) + " bytes its headers declare";
            return Read::DataError;
        }
        crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer.data()), uInt(count));
        if (!write(buffer.data(), size_t(count), failure))
            return Read::WriteError;
        unreported += count;
        // Progress is batched into reports of at least BlockSize bytes. The rest is sent after the
        // loop.
        if (unreported >= int64_t(BlockSize)) {
            callback_.Progress(ZipActionProgress, job.name, unreported);
            unreported = 0;
        }
        if (callback_.Cancelled())
            return Read::Stopped;
    }
    if (unreported > 0)
        callback_.Progress(ZipActionProgress, job.name, unreported);
    found = uint32_t(crc);
    // A short stream is a data error even if its CRC would match.
    if (read != job.stat.size) {
        failure = "its data ends before the " + std::to_string(job.stat.size) + " bytes its headers declare";
        return Read::DataError;
    }
    // The CRC is compared only when the entry stores one and libzip's stat supplies it.
    if (job.crcStored && (job.stat.valid & ZIP_STAT_CRC) && found != job.stat.crc)
        return Read::CrcMismatch;
    return callback_.Cancelled() ? Read::Stopped : Read::Whole;
}

} // namespace vek
