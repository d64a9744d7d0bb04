#include "archiver/ArchiveSavepoint.h"

#include "archiver/AtomicRestore.h"
#include "platform/zipengine/WriterFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek {
namespace {

QByteArray Native(const QString &path)
{
    return QFile::encodeName(path);
}

// A new name for a writer's file beside archive.
QString WriterName(const QString &archive)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QByteArray::fromStdString(WriterFileTemplate(Native(archive).toStdString()));
    for (qsizetype at = name.lastIndexOf('-') + 1; at < name.size(); ++at)
        name[at] = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return QFile::decodeName(name);
}

bool SyncFolderOf(const QString &path)
{
    return SyncFolder(QFileInfo(path).absolutePath());
}

} // namespace

ArchiveSavepoint::ArchiveSavepoint(const QString &archive) : archive_(archive), existed_(QFileInfo::exists(archive))
{
    if (!existed_)
        return;
    // Before this job's file shares the archive's data, and with it the lock that keeps a
    // kept file: one a killed job left is held by no one.
    RemoveWriterLeftovers(Native(archive).toStdString());
    for (int attempt = 0; attempt < 100 && kept_.isEmpty(); ++attempt) {
        const QString name = WriterName(archive);
        if (::link(Native(archive).constData(), Native(name).constData()) == 0
            || (errno != EEXIST && QFile::copy(archive, name)))
            kept_ = name;
        else if (errno != EEXIST)
            break;
    }
    if (kept_.isEmpty())
        return;
    lock_ = ::open(Native(kept_).constData(), O_RDONLY | O_CLOEXEC);
    if (lock_ >= 0)
        ::flock(lock_, LOCK_EX);
}

ArchiveSavepoint::~ArchiveSavepoint()
{
    if (!kept_.isEmpty())
        ::unlink(Native(kept_).constData());
    if (lock_ >= 0)
        ::close(lock_);
}

bool ArchiveSavepoint::StartAnew()
{
    const QString empty = WriterName(archive_);
    const int fd = ::open(Native(empty).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    // Renamed into place: the file kept shares its data with the archive until then.
    if (std::rename(Native(empty).constData(), Native(archive_).constData()) != 0) {
        ::unlink(Native(empty).constData());
        return false;
    }
    return SyncFolderOf(archive_);
}

bool ArchiveSavepoint::Restore()
{
    if (!existed_)
        return (::unlink(Native(archive_).constData()) == 0 || errno == ENOENT) && SyncFolderOf(archive_);
    if (kept_.isEmpty())
        return false;
    // Two links of one file: the job had not changed it yet (rename would leave both).
    struct stat archive, kept;
    if (::stat(Native(archive_).constData(), &archive) == 0 && ::stat(Native(kept_).constData(), &kept) == 0
        && archive.st_dev == kept.st_dev && archive.st_ino == kept.st_ino)
        return true;
    if (std::rename(Native(kept_).constData(), Native(archive_).constData()) != 0)
        return false;
    kept_.clear();
    return SyncFolderOf(archive_);
}

} // namespace vek
