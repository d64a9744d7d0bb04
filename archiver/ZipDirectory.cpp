// Reading an archive's central directory: finding the end record, the set of parts an
// archive may be spread over, and the entries.
#include "archiver/ZipMaster.h"

#include "components/ScreenParts.h"
#include "archiver/OpenArchive.h"
#include "archiver/ZipNames.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <limits>

namespace vek {
namespace {

// A file whose size is a multiple of this may hold fewer than SectorSize zero bytes after the end
// record without being reported.
constexpr quint64 SectorSize = 512;

// True when bytes follow the end record's comment in file, other than the zero padding
// (less than a sector) that fills a file up to a whole number of sectors.
bool HasTrailingBytes(QFile &file, const EndOfDirectory &end)
{
    // Example: size 1024, record ending at 1000 gives cut 24; these 24 bytes are read and are not
    // reported when all are zero. A size of 1030 is reported at once.
    const quint64 size = quint64(file.size());
    if (end.RecordEnd() >= size)
        return false;
    const quint64 cut = size - end.RecordEnd();
    // A failed seek counts as trailing bytes, and so does a short read below.
    if (cut >= SectorSize || size % SectorSize != 0 || !file.seek(qint64(end.RecordEnd())))
        return true;
    const QByteArray tail = file.read(qint64(cut));
    return quint64(tail.size()) != cut || tail.count('\0') != tail.size();
}

// An entry that names only a folder: nothing follows its last '\' or ':'.
bool IsDirectoryOnly(const QString &name)
{
    return name.isEmpty() || name.endsWith(QLatin1Char('\\')) || name.endsWith(QLatin1Char(':'));
}

ZipDirEntry MakeEntry(const CentralRecord &record)
{
    ZipDirEntry entry;
    // The header fields are copied by assigning to the entry's ZipDirHeader base; the name and
    // comment are decoded separately.
    static_cast<ZipDirHeader &>(entry) = record.header;
    // Names are kept with '\' separators, which IsDirectoryOnly relies on.
    entry.FileName = ZipNameText(record.name, record.header).replace(QLatin1Char('/'), QLatin1Char('\\'));
    entry.FileComment = ZipNameText(record.comment, record.header);
    entry.Encrypted = record.header.Flags & FlagEncrypted;
    entry.ExtraData = record.extra;
    return entry;
}

// True when part disk of a set ends in the set's end record.
bool IsLastPart(const QString &part, int disk)
{
    QFile file(part);
    // A part that exists but cannot be opened throws rather than counting as not being the last
    // part.
    if (!file.open(QIODevice::ReadOnly))
        throw EZipMaster(ZipMsg::CannotOpen);
    const std::optional<EndOfDirectory> end = LocateEndOfDirectory(file);
    // The last part must carry its own disk number and end exactly at its end record's end.
    return end && end->thisDisk == quint32(disk) && end->RecordEnd() == quint64(file.size());
}

} // namespace

qint64 TZipMaster::CheckDrive(const QString &path)
{
    // Callers in this file ignore the free space and use the call only to throw when the folder's
    // file system is unreadable.
    const QStorageInfo drive(path);
    if (!drive.isValid() || !drive.isReady())
        throw EZipMaster(ZipMsg::DriveNotReadable, QLatin1Char(' ') + QFileInfo(path).absolutePath());
    return drive.bytesAvailable();
}

void TZipMaster::ClearDirectory()
{
    entries_.clear();
    zipFileSize_ = 0;
    endRecordOffset_ = 0;
    centralDirOffset_ = 0;
    diskNumber_ = 0;
    zipComment_.clear();
    leadInSize_ = 0;
    dirOnlyCount_ = 0;
    directoryMoved_ = false;
}

void TZipMaster::ReadDirectory()
{
    // Clearing first leaves an empty directory when the name is neither a file nor a set with a
    // part present.
    ClearDirectory();
    if (!zipFileName_.isEmpty()
        && (QFileInfo(zipFileName_).isFile() || PartSet(zipFileName_).HighestPresent() >= 0)) {
        HourGlass hourglass;
        try {
            ReadEntries();
        } catch (...) {
            // Any failure becomes a message, DirOtherError serving for exceptions of other types;
            // entries read before it stay.
            ReportFailure(std::current_exception(), ZipMsg::DirOtherError);
        }
    }
    if (OnDirUpdate)
        OnDirUpdate(*this);
}

void TZipMaster::ReadEntries()
{
    OpenArchive archive = OpenForReading(zipFileName_);
    zipFileSize_ = archive.size;
    endRecordOffset_ = archive.end.position;
    centralDirOffset_ = archive.directoryStart;
    diskNumber_ = int(archive.end.thisDisk);
    zipComment_ = ArchiveCommentText(archive.end.comment);
    // Only when the directory starts on the end record's own part can the derived start be
    // compared with the recorded offset.
    if (archive.directoryDisk == diskNumber_ && archive.directoryStart != archive.end.directoryOffset) {
        directoryMoved_ = true;
        ShowZipMessage(ZipMsg::DirMoved);
    }
    quint64 lowestOffset = std::numeric_limits<quint64>::max();
    // The lowest offset is updated before the directory-only filter, so dropped entries count too.
    // Example: offsets 300, 100, 500 give a lead-in of 100; with no entries it stays 0.
    ReadCentral(archive, [&](CentralRecord &&record) {
        lowestOffset = std::min(lowestOffset, record.header.LocalHeaderOffset);
        leadInSize_ = lowestOffset;
        ZipDirEntry entry = MakeEntry(record);
        // Dropped entries are only counted and never reach OnNewName.
        if (IsDirectoryOnly(entry.FileName) && !useDirOnlyEntries_) {
            ++dirOnlyCount_;
            return;
        }
        entries_.push_back(std::move(entry));
        // Count() is read after the push, so the sequence number starts at 1.
        if (OnNewName)
            OnNewName(*this, Count(), entries_.back());
    });
}

std::optional<EndOfDirectory> TZipMaster::FindEndOfDirectory(const QString &file, bool strict)
{
    QFile archive(file);
    // The plain form reports and gives nothing; the strict form throws, and OpenFile relies on
    // that.
    if (!archive.open(QIODevice::ReadOnly)) {
        if (strict)
            throw EZipMaster(ZipMsg::CannotOpen);
        ShowZipMessage(ZipMsg::CannotOpenPlain);
        return std::nullopt;
    }
    try {
        // A span marker at the start tells that the file is the first part of a set, which changes
        // the message when no end record is found.
        const bool firstPart = StartsWithSpanMarker(archive);
        const std::optional<EndOfDirectory> end = LocateEndOfDirectory(archive);
        if (!end) {
            if (strict)
                throw EZipMaster(firstPart ? ZipMsg::FirstDiskOnly : ZipMsg::NoEndRecord);
            return std::nullopt;
        }
        if (HasTrailingBytes(archive, *end))
            ShowZipMessage(ZipMsg::TrailingBytes);
        return end;
    } catch (const EZipMaster &error) {
        if (strict)
            throw;
        ShowExceptMessage(error);
        return std::nullopt;
    }
}

std::optional<PartSet> TZipMaster::SetOf(const QString &name)
{
    // A name that is not a file stands for a set only when at least one of its numbered parts
    // exists.
    if (!QFileInfo(name).isFile()) {
        PartSet set(name);
        return set.HighestPresent() >= 0 ? std::optional<PartSet>(set) : std::nullopt;
    }
    const std::optional<PartSet> set = PartSet::OfPart(name);
    if (!set)
        return std::nullopt;
    QFile first(set->Part(0));
    // A file named like a part counts as a set only when part 0 opens and starts with the span
    // marker.
    if (!first.open(QIODevice::ReadOnly) || !StartsWithSpanMarker(first))
        return std::nullopt;
    QFile file(name);
    if (file.open(QIODevice::ReadOnly)) {
        const std::optional<EndOfDirectory> end = LocateEndOfDirectory(file);
        // An end record with disk number 0 marks a whole archive, so the file is read alone.
        if (end && end->thisDisk == 0)
            return std::nullopt; // a whole archive that is named like a part
    }
    return set;
}

TZipMaster::OpenArchive TZipMaster::OpenForReading(const QString &name)
{
    if (const std::optional<PartSet> set = SetOf(name)) {
        CheckDrive(set->Folder());
        // FindLastPart may prompt for parts until the one holding the end record is found.
        return OpenFile(set->Part(FindLastPart(*set)));
    }
    return OpenFile(name);
}

TZipMaster::OpenArchive TZipMaster::OpenFile(const QString &file)
{
    CheckDrive(file);
    OpenArchive archive;
    // Dereferencing is only reached with a value, because the strict form throws otherwise.
    archive.end = *FindEndOfDirectory(file, true);
    archive.folder = QFileInfo(file).absolutePath();
    const quint32 lastDisk = archive.end.thisDisk;
    // The part count must stay within PartSet::MaxParts and the directory cannot start on a part
    // after the last one.
    if (lastDisk >= quint32(PartSet::MaxParts) || archive.end.directoryDisk > lastDisk)
        throw EZipMaster(ZipMsg::DirReadError);
    if (lastDisk == 0) {
        archive.input = std::make_unique<ArchiveInput>(file);
    } else {
        const PartSet set(file);
        QStringList parts;
        // Parts 0 to lastDisk-1 are named from the set's pattern; the file itself is the last
        // part.
        for (int disk = 0; disk < int(lastDisk); ++disk)
            parts.append(set.Part(disk));
        parts.append(file);
        const QString folder = archive.folder;
        // Example: last disk 2 gives total 3, and asking for disk 2 marks it as the last part
        // wanted.
        archive.input = std::make_unique<ArchiveInput>(parts, [this, lastDisk, folder](int disk) {
            RequestDisk(disk, int(lastDisk) + 1, disk == int(lastDisk), folder);
        });
    }
    archive.input->SetEnd(archive.end.directoryEnd);
    // With the directory on the last part its start is derived from the end record and the size is
    // capped at the file's size; otherwise the recorded offset and that part's size are used.
    if (archive.end.directoryDisk == lastDisk) {
        archive.directoryDisk = int(lastDisk);
        archive.directoryStart = archive.end.DirectoryStart();
        archive.size = std::min<quint64>(archive.end.RecordEnd(), quint64(QFileInfo(file).size()));
    } else {
        archive.directoryDisk = int(archive.end.directoryDisk);
        archive.directoryStart = archive.end.directoryOffset;
        archive.size = archive.input->PartSize(archive.directoryDisk);
    }
    return archive;
}

int TZipMaster::FindLastPart(const PartSet &set)
{
    // The directory read last of this set told how many parts it has.
    const int total = diskNumber_ > 0 ? diskNumber_ + 1 : 0;
    for (int disk = 0; disk < PartSet::MaxParts; ++disk) {
        const QString part = set.Part(disk);
        // lastWanted is set when no part with this number or a higher one is present yet.
        while (!QFileInfo(part).isFile())
            RequestDisk(disk, total, set.HighestPresent() < disk, set.Folder());
        if (IsLastPart(part, disk))
            return disk;
    }
    // No part up to MaxParts ends in its end record.
    throw EZipMaster(ZipMsg::CentralHeaderShort);
}

void TZipMaster::ReadCentral(OpenArchive &archive, const std::function<void(CentralRecord &&)> &take)
{
    ArchiveInput &input = *archive.input;
    // Seeking fails with DirReadError when the directory's part or offset cannot be reached.
    input.Seek(archive.directoryDisk, archive.directoryStart, ZipMsg::DirReadError);
    // Past the directory of a single file lie the end records, no central header; only a
    // set runs out of parts.
    const int endOfDirectory = archive.end.thisDisk == 0 ? ZipMsg::CentralSignature : ZipMsg::CentralHeaderShort;
    // Exactly totalEntries records are read; each one's name, extra field and comment follow its
    // fixed header in that order.
    for (quint64 entry = 0; entry < archive.end.totalEntries; ++entry) {
        const QByteArray fixed = input.Read(CentralHeaderSize, endOfDirectory);
        if (Le32(fixed, 0) != CentralHeaderSignature)
            throw EZipMaster(ZipMsg::CentralSignature);
        CentralRecord record;
        record.header = ParseCentralHeader(fixed);
        record.name = input.Read(record.header.FileNameLength, ZipMsg::CentralNameShort);
        record.extra = input.Read(record.header.ExtraFieldLength, ZipMsg::DirReadError);
        record.comment = input.Read(record.header.FileCommentLength, ZipMsg::CommentShort);
        record.zip64 = MarksZip64(record.header);
        // Zip64 sizes and offsets are only taken from the extra field after it has been read.
        if (record.zip64 && !ApplyZip64Extra(record.header, record.extra))
            throw EZipMaster(ZipMsg::DirReadError);
        // Every entry lies ahead of the directory.
        const quint32 disk = record.header.DiskStart;
        // Example: with the directory on disk 1 at offset 400, an entry on disk 1 at 400 or later
        // is rejected, while one on disk 0 at any offset passes.
        if (disk > quint32(archive.directoryDisk)
            || (disk == quint32(archive.directoryDisk) && record.header.LocalHeaderOffset >= archive.directoryStart))
            throw EZipMaster(ZipMsg::DirReadError);
        take(std::move(record));
    }
}

} // namespace vek
