#include "archiver/AtomicRestore.h"

#include "archiver/ZipMaster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace {

// The work folders of restores: "<folder>/.KavroZip-XXXXXX", holding new/ (the extracted
// files, and the old ones once swapped) and the journal.
const QString WorkPrefix = QStringLiteral(".KavroZip-");
const QString JournalName = QStringLiteral("journal");
// Where SwapFiles keeps the old file for a moment on a file system that cannot exchange.
const QString AsideSuffix = QStringLiteral(".old");

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

bool Exists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// What tells one file from another, and whether it changed: its inode, size and time.
struct FileState {
    quint64 inode = 0; // 0: there is no file
    quint64 size = 0;
    qint64 modified = 0; // nanoseconds

    bool operator==(const FileState &other) const
    {
        return inode == other.inode && size == other.size && modified == other.modified;
    }
};

FileState StateOf(const QString &path)
{
    struct stat status;
    if (::lstat(Native(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_ino), quint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// A descriptor of path holding an exclusive lock, or -1 when another holds one (or it
// cannot be opened).
int LockPath(const QString &path, int flags)
{
    const int descriptor = ::open(Native(path).constData(), flags | O_CLOEXEC);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Files locked for the life of the object.
class HeldFiles {
public:
    HeldFiles() = default;
    HeldFiles(const HeldFiles &) = delete;
    HeldFiles &operator=(const HeldFiles &) = delete;
    ~HeldFiles()
    {
        for (const int descriptor : descriptors_)
            ::close(descriptor);
    }

    // False when another open of the file holds a lock on it. A file that cannot be
    // opened is left to the swap that replaces it.
    bool Lock(const QString &path, int flags = O_RDONLY)
    {
        if (!Exists(path))
            return true;
        const int descriptor = LockPath(path, flags);
        if (descriptor >= 0)
            descriptors_.push_back(descriptor);
        return descriptor >= 0 || ::access(Native(path).constData(), R_OK) != 0;
    }

private:
    std::vector<int> descriptors_;
};

// The names the archive's files take in one folder (the engine drops the entries' folders).
QStringList FileNames(const TZipMaster &zip)
{
    QStringList names;
    for (int i = 0; i < zip.Count(); ++i) {
        QString name = zip.DirEntry(i).FileName;
        name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
        if (!name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral(".."))
            names.append(name);
    }
    names.removeDuplicates();
    return names;
}

// The journal of a swap: each file's name with the state of its new file, written and
// synced before the first swap, so that the restore after a crash can tell the files
// swapped in, and whether they changed since, from the old ones.
bool WriteJournal(const QDir &work, const QDir &fresh, const QStringList &names)
{
    QByteArray journal;
    for (const QString &name : names) {
        const FileState state = StateOf(fresh.filePath(name));
        journal += QByteArray::number(state.inode) + '\0' + QByteArray::number(state.size) + '\0'
            + QByteArray::number(state.modified) + '\0' + name.toUtf8() + '\0';
    }
    const int descriptor = ::open(Native(work.filePath(JournalName)).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, journal.constData(), size_t(journal.size())) == journal.size()
        && ::fsync(descriptor) == 0;
    ::close(descriptor);
    return written && SyncFolder(work.path());
}

struct JournalEntry {
    FileState swappedIn;
    QString name;
};

QList<JournalEntry> ReadJournal(const QDir &work)
{
    QFile file(work.filePath(JournalName));
    const QList<QByteArray> fields = file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QList<QByteArray>();
    QList<JournalEntry> entries;
    for (qsizetype i = 0; i + 3 < fields.size(); i += 4)
        entries.append({{fields.at(i).toULongLong(), fields.at(i + 1).toULongLong(), fields.at(i + 2).toLongLong()},
                        QString::fromUtf8(fields.at(i + 3))});
    return entries;
}

// Puts the old files a killed restore swapped out back in place of its new ones, and the
// files its work folder holds aside from a swap or from an older restore that moved old
// files to old/. False, changing nothing, when a new file is held by a program or changed
// since it was swapped in: it is in use, and the work folder stays.
bool UndoKilledRestore(const QDir &target, const QDir &work)
{
    const QDir fresh(work.filePath(QStringLiteral("new"))), asideOld(work.filePath(QStringLiteral("old")));
    const QList<JournalEntry> journal = ReadJournal(work);
    HeldFiles unused;
    for (const JournalEntry &entry : journal) {
        const FileState now = StateOf(target.filePath(entry.name));
        if (now.inode == entry.swappedIn.inode && (!(now == entry.swappedIn) || !unused.Lock(target.filePath(entry.name))))
            return false;
    }
    for (const JournalEntry &entry : journal) {
        const QString path = target.filePath(entry.name);
        const quint64 now = StateOf(path).inode;
        if (now != 0 && now != entry.swappedIn.inode)
            continue; // the old file is in its place
        QString old;
        for (const QString &candidate : {fresh.filePath(entry.name), fresh.filePath(entry.name + AsideSuffix)})
            if (old.isEmpty() && Exists(candidate) && StateOf(candidate).inode != entry.swappedIn.inode)
                old = candidate;
        if (!old.isEmpty())
            std::rename(Native(old).constData(), Native(path).constData());
        else if (now != 0)
            ::unlink(Native(path).constData()); // new to the folder
    }
    for (const QString &name : asideOld.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!Exists(target.filePath(name)))
            std::rename(Native(asideOld.filePath(name)).constData(), Native(target.filePath(name)).constData());
    SyncFolder(target.path());
    return true;
}

// Swaps the new files into target, one file at a time; undoes it all on a failure.
class FolderSwap {
public:
    FolderSwap(const QDir &target, const QDir &fresh, const FileSwapper &swap)
        : target_(target), fresh_(fresh), swap_(swap)
    {
    }

    RestoreResult Run(const QStringList &names)
    {
        for (const QString &name : names) {
            const QString path = target_.filePath(name);
            const bool hadOld = Exists(path);
            if (!swap_(fresh_.filePath(name), path))
                return rollBack(path);
            swapped_.append({name, hadOld});
        }
        SyncFolder(target_.path());
        return {RestoreOutcome::Restored, QString()};
    }

private:
    // Each old file swaps back; a new file without an old one moves out again.
    RestoreResult rollBack(const QString &failed)
    {
        bool back = true;
        for (auto swapped = swapped_.crbegin(); swapped != swapped_.crend(); ++swapped) {
            const QString path = target_.filePath(swapped->first), aside = fresh_.filePath(swapped->first);
            back = (swapped->second ? swap_(aside, path) : swap_(path, aside)) && back;
        }
        SyncFolder(target_.path());
        if (!back)
            return {RestoreOutcome::RollbackFailed, fresh_.path()};
        return {RestoreOutcome::SwapFailed, failed};
    }

    QDir target_, fresh_;
    const FileSwapper &swap_;
    QList<std::pair<QString, bool>> swapped_; // names swapped in, and whether an old file went out
};

} // namespace

bool SyncFolder(const QString &folder)
{
    const int descriptor = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool SwapFiles(const QString &a, const QString &b)
{
    const QByteArray from = Native(a), to = Native(b);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return true;
    if (errno == ENOENT && !Exists(b))
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot exchange: the old file waits beside the new one, where a
    // restore after a crash finds it.
    const QByteArray aside = Native(a + AsideSuffix);
    return std::rename(to.constData(), aside.constData()) == 0 && std::rename(from.constData(), to.constData()) == 0
        && std::rename(aside.constData(), from.constData()) == 0;
}

void RecoverKilledRestores(const QString &folder)
{
    const QDir target(folder);
    for (const QString &name : target.entryList({WorkPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden)) {
        QDir work(target.filePath(name));
        // A restore at work holds its folder locked.
        const int lock = LockPath(work.path(), O_RDONLY | O_DIRECTORY);
        if (lock < 0)
            continue;
        if (UndoKilledRestore(target, work))
            work.removeRecursively();
        ::close(lock);
    }
    SyncFolder(folder);
}

RestoreResult RestoreArchive(TZipMaster &zip, const QString &folder, const FileSwapper &swap)
{
    if (!QDir().mkpath(folder))
        return {RestoreOutcome::FolderUnusable, folder};
    RecoverKilledRestores(folder);
    const QDir target(folder);
    const QStringList names = FileNames(zip);
    if (names.isEmpty())
        return {RestoreOutcome::NothingToRestore, zip.ZipFileName()};

    HeldFiles locks;
    for (const QString &name : names) {
        const QString path = target.filePath(name);
        // A folder of that name is no file to replace.
        if (QFileInfo(path).isDir())
            return {RestoreOutcome::SwapFailed, path};
        if (!locks.Lock(path))
            return {RestoreOutcome::FileHeld, path};
    }

    QTemporaryDir work(target.filePath(WorkPrefix + QStringLiteral("XXXXXX")));
    const QDir fresh(work.filePath(QStringLiteral("new")));
    if (!work.isValid() || !QDir().mkpath(fresh.path()) || !locks.Lock(work.path(), O_RDONLY | O_DIRECTORY))
        return {RestoreOutcome::FolderUnusable, folder};

    zip.SetExtrBaseDir(fresh.path());
    zip.SetExtrOptions(ExtrOverWrite);
    zip.FSpecArgs().clear();
    zip.ExtractFiles();
    if (zip.ErrCode() != 0 || zip.FullErrCode() != 0)
        return {RestoreOutcome::ExtractFailed, QString()};
    for (const QString &name : names) {
        if (!QFileInfo(fresh.filePath(name)).isFile())
            return {RestoreOutcome::EntryMissing, name};
    }
    if (!WriteJournal(QDir(work.path()), fresh, names))
        return {RestoreOutcome::FolderUnusable, folder};

    const RestoreResult result = FolderSwap(target, fresh, swap).Run(names);
    // The old files stay where they are when they could not all be put back, and so does
    // the journal, for the next restore to finish putting them back.
    if (result.outcome == RestoreOutcome::RollbackFailed) {
        work.setAutoRemove(false);
        return result;
    }
    // Swapped or swapped back: the journal goes for good before the old files do, so that a
    // kill while they go leaves nothing that the next restore would undo.
    ::unlink(Native(QDir(work.path()).filePath(JournalName)).constData());
    SyncFolder(work.path());
    return result;
}

} // namespace vek
