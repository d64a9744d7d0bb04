/*
 * Builds ZIP archive bytes in memory for tests, with control over the fields readers check: a stub
 * before the archive, declared sizes, zip64 extra fields and end records, host, flags, attributes
 * and comments. ZipBuilder collects TestEntry values and options through chained setters that
 * return the builder. Build then writes every local header with its data, the central directory,
 * an optional zip64 end record and locator, and the end record. It keeps the byte positions of the
 * headers and the end record, so a test can patch fields after building, as MisplacedEntryArchive
 * does. Every integer is written little-endian through the Put and Append helpers.
 */
#include "tests/archiver/ZipBuilder.h"

#include <QtEndian>

namespace vek {
namespace {

// Grows bytes by zeros, then overwrites the new tail with Put.
void Append16(QByteArray &bytes, quint16 value)
{
    bytes.append(2, '\0');
    Put16(bytes, bytes.size() - 2, value);
}

void Append32(QByteArray &bytes, quint32 value)
{
    bytes.append(4, '\0');
    Put32(bytes, bytes.size() - 4, value);
}

void Append64(QByteArray &bytes, quint64 value)
{
    bytes.append(8, '\0');
    Put64(bytes, bytes.size() - 8, value);
}

constexpr quint16 DosTime = 0x6000; // 12:00:00
constexpr quint16 DosDate = 0x5821; // 2024-01-01

} // namespace

// No bounds check: at through at+1 must already lie inside bytes.
void Put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void Put64(QByteArray &bytes, qsizetype at, quint64 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Bitwise reflected CRC-32 (polynomial 0xEDB88320, inverted at start and end) as ZIP stores it. 0
// - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is applied
// only then. Empty input returns ~0xFFFFFFFF = 0.
quint32 Crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray MisplacedEntryArchive(qsizetype firstSize, quint32 wrongOffset)
{
    ZipBuilder builder;
    QByteArray bytes = builder.Add("a.bin", QByteArray(firstSize, 'a')).Add("b.bin", "b").Build();
    // Byte 42 of a central header is the local header offset. With stored entries, b.bin's real
    // header starts at 30 + 5 + firstSize, e.g. 135 for firstSize 100.
    Put32(bytes, builder.CentralHeader(1) + 42, wrongOffset);
    return bytes;
}

QByteArray Zip64Archive()
{
    // The one entry holds three bytes, "big". Its central header carries 0xFFFFFFFF sizes and
    // offset, with the real values in a zip64 extra.
    return ZipBuilder().Add(TestEntry::Zip64("big.bin", "big", 3)).Zip64End().Build();
}

TestEntry TestEntry::Zip64(const QByteArray &name, const QByteArray &data, quint64 claimedSize)
{
    TestEntry entry(name, data);
    // zip64 changes only the central header; the local header is unaffected.
    entry.zip64 = true;
    entry.zip64Size = claimedSize;
    return entry;
}

ZipBuilder &ZipBuilder::Add(const TestEntry &entry)
{
    entries_.append(entry);
    return *this;
}

ZipBuilder &ZipBuilder::Add(const QByteArray &name, const QByteArray &data)
{
    return Add(TestEntry(name, data));
}

ZipBuilder &ZipBuilder::Stub(const QByteArray &bytes, bool offsetsMoved)
{
    // With offsetsMoved the offsets count from the start of the file, stub included; otherwise
    // they count from the end of the stub, as if it were absent.
    stub_ = bytes;
    offsetsMoved_ = offsetsMoved;
    return *this;
}

ZipBuilder &ZipBuilder::Comment(const QByteArray &comment)
{
    comment_ = comment;
    return *this;
}

ZipBuilder &ZipBuilder::Zip64End(quint64 totalEntries)
{
    zip64End_ = true;
    // A total of zero means the real entry count.
    zip64Entries_ = totalEntries;
    return *this;
}

namespace {

// What an entry holds in the archive: its data, or its data deflated.
QByteArray StoredData(const TestEntry &entry)
{
    // qCompress gives the size (4 bytes), a zlib header (2) and an Adler-32 at the end (4).
    return entry.deflated ? qCompress(entry.data, 9).mid(6).chopped(4) : entry.data;
}

quint64 DeclaredSize(const TestEntry &entry)
{
    // A zero declaredSize means the real data size, so a size of 0 cannot be declared for nonempty
    // data.
    return entry.declaredSize ? entry.declaredSize : quint64(entry.data.size());
}

// The zip64 extra field that holds a declared size past 32 bits, with the compressed size.
QByteArray Zip64Sizes(const TestEntry &entry)
{
    QByteArray extra;
    // Below 0xFFFFFFFF no extra is needed. Otherwise the field is ID 1 with 16 data bytes, the
    // uncompressed then the compressed size: 20 bytes in all.
    if (DeclaredSize(entry) < 0xFFFFFFFF)
        return extra;
    Append16(extra, 1);
    Append16(extra, 16);
    Append64(extra, DeclaredSize(entry));
    Append64(extra, quint64(StoredData(entry).size()));
    return extra;
}

} // namespace

QByteArray ZipBuilder::Build()
{
    QByteArray out = stub_;
    // shift is subtracted from every offset written, moving them back by the stub's length when
    // the stub should not count.
    const qsizetype shift = offsetsMoved_ ? 0 : stub_.size();
    QList<quint32> offsets;
    localHeaders_.clear();
    for (const TestEntry &entry : entries_) {
        const QByteArray stored = StoredData(entry);
        const QByteArray sizes = Zip64Sizes(entry);
        offsets.append(quint32(out.size() - shift));
        localHeaders_.append(out.size());
        Append32(out, 0x04034b50);
        // Version needed 10, then flags and method 8 (deflate) or 0 (stored).
        Append16(out, 10);
        Append16(out, entry.flags);
        Append16(out, entry.deflated ? 8 : 0);
        Append16(out, DosTime);
        Append16(out, DosDate);
        // The CRC is always taken over the uncompressed data.
        Append32(out, Crc32Of(entry.data));
        // When a zip64 extra is present, both size fields are 0xFFFFFFFF, sending readers to the
        // extra. The uncompressed field holds the declared size, which may differ from the data.
        Append32(out, sizes.isEmpty() ? quint32(stored.size()) : 0xFFFFFFFF);
        Append32(out, sizes.isEmpty() ? quint32(DeclaredSize(entry)) : 0xFFFFFFFF);
        Append16(out, quint16(entry.name.size()));
        Append16(out, quint16(sizes.size()));
        out += entry.name + sizes + stored;
    }
    centralStart_ = out.size();
    centralHeaders_.clear();
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        const TestEntry &entry = entries_[i];
        const QByteArray stored = StoredData(entry);
        QByteArray extra = Zip64Sizes(entry);
        if (entry.zip64) {
            // A second ID 1 field of 24 bytes: the claimed size, the real data size and the local
            // header offset.
            Append16(extra, 1);
            Append16(extra, 24);
            Append64(extra, entry.zip64Size);
            Append64(extra, quint64(entry.data.size()));
            Append64(extra, offsets[i]);
        }
        const bool saturated = entry.zip64 || !Zip64Sizes(entry).isEmpty();
        centralHeaders_.append(out.size());
        Append32(out, 0x02014b50);
        // Version made by 20, then the host byte.
        out.append(char(20));
        out.append(char(entry.host));
        Append16(out, 10);
        Append16(out, entry.flags);
        Append16(out, entry.deflated ? 8 : 0);
        Append16(out, DosTime);
        Append16(out, DosDate);
        Append32(out, Crc32Of(entry.data));
        Append32(out, saturated ? 0xFFFFFFFF : quint32(stored.size()));
        Append32(out, saturated ? 0xFFFFFFFF : quint32(DeclaredSize(entry)));
        Append16(out, quint16(entry.name.size()));
        Append16(out, quint16(extra.size()));
        Append16(out, quint16(entry.comment.size()));
        // Disk number start and internal attributes are zero.
        Append16(out, 0);
        Append16(out, 0);
        Append32(out, entry.attributes);
        Append32(out, entry.zip64 ? 0xFFFFFFFF : offsets[i]);
        out += entry.name + extra + entry.comment;
    }
    // centralSize covers only the central headers, not the zip64 records after them.
    const quint32 centralSize = quint32(out.size() - centralStart_);
    const quint32 centralOffset = quint32(centralStart_ - shift);
    if (zip64End_) {
        const qsizetype record = out.size();
        Append32(out, 0x06064b50);
        // 44 counts the record's bytes after this size field. The locator that follows points back
        // to the record's offset, on disk 0 of 1 disk.
        Append64(out, 44);
        Append16(out, 45);
        Append16(out, 45);
        Append32(out, 0);
        Append32(out, 0);
        const quint64 total = zip64Entries_ ? zip64Entries_ : quint64(entries_.size());
        Append64(out, total);
        Append64(out, total);
        Append64(out, centralSize);
        Append64(out, centralOffset);
        Append32(out, 0x07064b50);
        Append32(out, 0);
        Append64(out, quint64(record - shift));
        Append32(out, 1);
    }
    endRecord_ = out.size();
    Append32(out, 0x06054b50);
    Append16(out, 0);
    Append16(out, 0);
    // 0xFFFF and 0xFFFFFFFF here send readers to the zip64 end record for the real counts, size
    // and offset.
    Append16(out, zip64End_ ? 0xFFFF : quint16(entries_.size()));
    Append16(out, zip64End_ ? 0xFFFF : quint16(entries_.size()));
    Append32(out, zip64End_ ? 0xFFFFFFFF : centralSize);
    Append32(out, zip64End_ ? 0xFFFFFFFF : centralOffset);
    Append16(out, quint16(comment_.size()));
    return out + comment_;
}

} // namespace vek
