#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// One file header of an archive's central directory, its zip64 fields applied.
struct CentralEntry {
    uint64_t headerAt = 0; // where the header starts in the file
    uint16_t flags = 0;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localOffset = 0;
    std::string name;  // its bytes as stored
    std::string extra; // the extra field
};

// The local header of an entry, its zip64 fields applied.
struct LocalHeader {
    uint16_t flags = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    std::string name;
    uint64_t dataAt = 0; // where the entry's data starts
};

// The general purpose flags: the name and comment are UTF-8; the sizes follow the data.
constexpr uint16_t Utf8NameFlag = 0x0800;
constexpr uint16_t DataDescriptorFlag = 0x0008;

// The central directory of the archive open at fd, read by its end record (zip64 records
// included); false with the cause in failure when it cannot be read whole.
bool ReadCentralDirectory(int fd, std::vector<CentralEntry> &entries, uint64_t &centralStart, std::string &failure);
// The local header at offset; false with the cause when there is none.
bool ReadLocalHeader(int fd, uint64_t offset, LocalHeader &header, std::string &failure);
// count bytes of the file open at fd from offset; false when it holds fewer.
bool ReadAt(int fd, uint64_t offset, size_t count, std::string &bytes);
// The data of the extra field block id in extra; empty when there is none.
std::string ExtraBlock(const std::string &extra, uint16_t id);
// Writes flags into the header at headerAt (a local or a central one); false when it fails.
bool WriteHeaderFlags(int fd, uint64_t headerAt, bool central, uint16_t flags);

} // namespace vek
