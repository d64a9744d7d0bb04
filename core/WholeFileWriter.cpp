#include "core/WholeFileWriter.h"

#include "core/SystemError.h"

#include <cerrno>

namespace vek {

namespace {

// Bytes gathered before they go to the system in one call.
constexpr qsizetype ChunkSize = 64 * 1024;

} // namespace

WholeFileWriter::WholeFileWriter(const QString &path) : file_(path)
{
    errno = 0;
    // Unbuffered: each write of a gathered chunk reaches the system at once, so that the
    // error number of a failed one is still there to say why.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno);
}

void WholeFileWriter::write(const QByteArray &bytes)
{
    pending_ += bytes;
    if (pending_.size() >= ChunkSize)
        flush();
}

void WholeFileWriter::commit()
{
    flush();
    errno = 0;
    if (!file_.commit())
        fail(errno);
}

void WholeFileWriter::flush()
{
    if (pending_.isEmpty())
        return;
    errno = 0;
    if (file_.write(pending_) != pending_.size())
        fail(errno);
    pending_.clear();
}

void WholeFileWriter::fail(int error)
{
    const QString cause = FileErrorText(file_, error);
    file_.cancelWriting();
    throw FileWriteError(cause);
}

} // namespace vek
