/*
 * Mounts a tmpfs of the given size on a fresh temporary folder, then lets a test fill it or switch
 * it read-only. The destructor unmounts it, and the folder itself is removed afterwards by dir_'s
 * own destructor.
 */
#include "tests/support/SmallFileSystem.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace vek {

SmallFileSystem::SmallFileSystem(int kibibytes) : options_(QStringLiteral("size=%1k").arg(kibibytes))
{
    const QByteArray target = QFile::encodeName(dir_.path());
    // Fails when the temporary folder was not made or the mount is refused; errno is read at once
    // for why_.
    mounted_ = dir_.isValid() && ::mount("tmpfs", target.constData(), "tmpfs", 0, options_.toLatin1().constData()) == 0;
    if (!mounted_)
        why_ = QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallFileSystem::~SmallFileSystem()
{
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void SmallFileSystem::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    // Unbuffered writes reach the file system one by one, so the first short write marks the disk
    // full.
    const QByteArray block(4096, '\0');
    while (filler.write(block) == block.size()) {
    }
    // A last part block may still be free.
    while (filler.write(block.left(1)) == 1) {
    }
}

bool SmallFileSystem::setReadOnly(bool readOnly)
{
    // Without MS_RDONLY, the same remount makes the file system writable again; options_ keeps the
    // size unchanged.
    const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", flags,
                   options_.toLatin1().constData()) == 0;
}

} // namespace vek
