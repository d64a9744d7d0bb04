/*
 * Reads a zip archive's central directory and local headers straight from a descriptor with pread,
 * and patches header flags in place with pwrite. ReadCentralDirectory finds the end record in the
 * file's tail and follows the zip64 locator when a field there is saturated. It checks the
 * directory's bounds against the file size, then walks the headers one after another. Saturated
 * sizes and offsets are replaced from each header's zip64 extra block. Get16, Get32 and Get64 read
 * fields little-endian from byte strings that ReadAt fills only with whole reads.
 */
#include "platform/zipengine/CentralDirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vek {
namespace {

constexpr uint32_t CentralSignature = 0x02014b50;
constexpr uint32_t LocalSignature = 0x04034b50;
constexpr uint32_t EndSignature = 0x06054b50;
constexpr uint32_t Zip64EndSignature = 0x06064b50;
constexpr uint32_t Zip64LocatorSignature = 0x07064b50;
// Fixed sizes of the records, not counting their variable name, extra and comment parts.
constexpr size_t EndSize = 22;
constexpr size_t LocatorSize = 20;
constexpr size_t CentralSize = 46;
constexpr size_t LocalSize = 30;
constexpr uint16_t Zip64Block = 0x0001;

uint16_t Get16(const std::string &bytes, size_t at)
{
    // Each char goes through uint8_t so that a byte of 0x80 or more does not spread its sign.
    // Callers keep at + 1 inside bytes.
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t Get32(const std::string &bytes, size_t at)
{
    return uint32_t(Get16(bytes, at)) | uint32_t(Get16(bytes, at + 2)) << 16;
}

uint64_t Get64(const std::string &bytes, size_t at)
{
    return uint64_t(Get32(bytes, at)) | uint64_t(Get32(bytes, at + 4)) << 32;
}

// Replaces the saturated fields among size, compressed and offset by the zip64 extra
// block's, which holds them in that order.
void ApplyZip64(const std::string &extra, uint64_t &size, uint64_t &compressed, uint64_t *offset)
{
    // With size saturated, compressed not, and offset saturated, size takes block bytes 0 to 8 and
    // offset takes bytes 8 to 16.
    const std::string block = ExtraBlock(extra, Zip64Block);
    size_t at = 0;
    for (uint64_t *field : {&size, &compressed, offset}) {
        if (!field || *field != 0xFFFFFFFF)
            continue;
        // A block too short for the next saturated field leaves that field and the rest unchanged.
        if (at + 8 > block.size())
            return;
        *field = Get64(block, at);
        at += 8;
    }
}

struct EndRecord {
    uint64_t entries = 0;
    uint64_t centralSize = 0;
    uint64_t centralStart = 0;
};

bool ReadEndRecord(int fd, uint64_t fileSize, EndRecord &end, std::string &failure)
{
    // The end record plus the longest comment its 16-bit length allows; a smaller file is read
    // whole.
    const uint64_t tail = std::min<uint64_t>(fileSize, EndSize + 0xFFFF);
    std::string bytes;
    if (tail < EndSize || !ReadAt(fd, fileSize - tail, size_t(tail), bytes)) {
        failure = "no end of central directory";
        return false;
    }
    // The search runs backward from the last place a whole record fits. In a 22-byte tail, at
    // starts at 1 and the first check is at 0.
    size_t at = bytes.size() - EndSize + 1;
    while (at-- > 0 && Get32(bytes, at) != EndSignature) {
    }
    // The loop leaves at wrapped to size_t(-1) only when no position matched.
    if (at == size_t(-1)) {
        failure = "no end of central directory";
        return false;
    }
    const uint64_t endAt = fileSize - tail + at;
    end = {Get16(bytes, at + 10), Get32(bytes, at + 12), Get32(bytes, at + 16)};
    // No saturated field means the classic end record holds the real values.
    if (end.entries != 0xFFFF && end.centralSize != 0xFFFFFFFF && end.centralStart != 0xFFFFFFFF)
        return true;
    std::string locator, record;
    // The zip64 locator lies just before the end record, and its bytes 8 to 16 give the offset of
    // the zip64 end record.
    if (endAt < LocatorSize || !ReadAt(fd, endAt - LocatorSize, LocatorSize, locator)
        || Get32(locator, 0) != Zip64LocatorSignature || !ReadAt(fd, Get64(locator, 8), 56, record)
        || Get32(record, 0) != Zip64EndSignature) {
        failure = "the zip64 end of central directory is missing";
        return false;
    }
    end = {Get64(record, 32), Get64(record, 40), Get64(record, 48)};
    return true;
}

} // namespace

bool ReadAt(int fd, uint64_t offset, size_t count, std::string &bytes)
{
    // bytes is sized to count first. On false it holds whatever was read so far.
    bytes.assign(count, '\0');
    size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, bytes.data() + done, count - done, off_t(offset + done));
        // A read interrupted by a signal is retried. A result of 0 means the file ended early.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += size_t(got);
    }
    return true;
}

std::string ExtraBlock(const std::string &extra, uint16_t id)
{
    // Each block is a 2-byte id and a 2-byte length followed by its data. A block whose length
    // runs past extra ends the search with nothing found.
    for (size_t at = 0; at + 4 <= extra.size();) {
        const size_t length = Get16(extra, at + 2);
        if (at + 4 + length > extra.size())
            break;
        if (Get16(extra, at) == id)
            return extra.substr(at + 4, length);
        at += 4 + length;
    }
    return std::string();
}

bool ReadCentralDirectory(int fd, std::vector<CentralEntry> &entries, uint64_t &centralStart, std::string &failure)
{
    // Entries read before a failure remain in entries.
    entries.clear();
    struct stat status;
    EndRecord end;
    if (::fstat(fd, &status) != 0) {
        failure = std::strerror(errno);
        return false;
    }
    if (!ReadEndRecord(fd, uint64_t(status.st_size), end, failure))
        return false;
    std::string directory;
    // Comparing against the room left after centralStart avoids overflowing centralStart +
    // centralSize.
    if (end.centralStart > uint64_t(status.st_size) || end.centralSize > uint64_t(status.st_size) - end.centralStart
        || !ReadAt(fd, end.centralStart, size_t(end.centralSize), directory)) {
        failure = "the central directory lies outside the file";
        return false;
    }
    centralStart = end.centralStart;
    size_t at = 0;
    // Only the number of entries in the end record is read. Bytes left over in the directory are
    // not looked at.
    for (uint64_t i = 0; i < end.entries; ++i) {
        if (at + CentralSize > directory.size() || Get32(directory, at) != CentralSignature) {
            failure = "the central directory holds fewer entries than its end record says";
            return false;
        }
        const size_t nameLength = Get16(directory, at + 28), extraLength = Get16(directory, at + 30),
                     commentLength = Get16(directory, at + 32);
        // The comment is checked and skipped but not kept.
        if (at + CentralSize + nameLength + extraLength + commentLength > directory.size()) {
            failure = "a central header runs past the central directory";
            return false;
        }
        CentralEntry entry;
        // headerAt is an offset in the file, which is what WriteHeaderFlags needs.
        entry.headerAt = end.centralStart + at;
        entry.flags = Get16(directory, at + 8);
        entry.method = Get16(directory, at + 10);
        entry.crc = Get32(directory, at + 16);
        entry.compressedSize = Get32(directory, at + 20);
        entry.size = Get32(directory, at + 24);
        entry.localOffset = Get32(directory, at + 42);
        entry.name = directory.substr(at + CentralSize, nameLength);
        entry.extra = directory.substr(at + CentralSize + nameLength, extraLength);
        ApplyZip64(entry.extra, entry.size, entry.compressedSize, &entry.localOffset);
        entries.push_back(std::move(entry));
        at += CentralSize + nameLength + extraLength + commentLength;
    }
    return true;
}

bool ReadLocalHeader(int fd, uint64_t offset, LocalHeader &header, std::string &failure)
{
    std::string fixed, variable;
    if (!ReadAt(fd, offset, LocalSize, fixed) || Get32(fixed, 0) != LocalSignature) {
        failure = "no local header where the central directory says";
        return false;
    }
    const size_t nameLength = Get16(fixed, 26), extraLength = Get16(fixed, 28);
    if (!ReadAt(fd, offset + LocalSize, nameLength + extraLength, variable)) {
        failure = "a local header runs past the end of the file";
        return false;
    }
    header.flags = Get16(fixed, 6);
    header.compressedSize = Get32(fixed, 18);
    header.size = Get32(fixed, 22);
    header.name = variable.substr(0, nameLength);
    // A local header's zip64 block has no offset, so nullptr keeps size and compressed in the
    // first two slots.
    ApplyZip64(variable.substr(nameLength), header.size, header.compressedSize, nullptr);
    // A header at 100 with a 5-byte name and no extra field has its data at 135.
    header.dataAt = offset + LocalSize + nameLength + extraLength;
    return true;
}

bool WriteHeaderFlags(int fd, uint64_t headerAt, bool central, uint16_t flags)
{
    // Little-endian: Utf8NameFlag | DataDescriptorFlag, 0x0808, is written as 0x08, 0x08. The
    // flags sit at byte 8 of a central header and byte 6 of a local one.
    const char bytes[2] = {char(flags & 0xFF), char(flags >> 8)};
    return ::pwrite(fd, bytes, 2, off_t(headerAt + (central ? 8 : 6))) == 2;
}

} // namespace vek
