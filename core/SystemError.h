#pragma once

#include <QString>

class QFileDevice;

namespace vek {

// Why a file operation failed, in the user's words, from the system's error number
// (errno): a full disk, a missing permission, a read-only file system, a missing folder;
// any other number as the system words it, with the number.
QString SystemErrorText(int error);
// Why the call of file just made failed, in the user's words: from error, the system's
// error number that call left behind; a folder where a file was meant, which Qt refuses
// without one; or else the file's own text.
QString FileErrorText(const QFileDevice &file, int error);

// The error number of a system error that a library's message quotes in the system's own
// words (the database engine writes "No space left on device" into its text); 0 when the
// message quotes none of the errors named above.
int SystemErrorNumberQuotedIn(const QString &message);
// Its words for the user; empty when the message quotes none.
QString SystemErrorQuotedIn(const QString &message);

// Whether error means the disk has no room left (no space, or the user's quota spent).
bool IsDiskFull(int error);

} // namespace vek
