#pragma once

#include <QString>

namespace vek {

// Why a file operation failed, in the user's words, from the system's error number
// (errno): a full disk, a missing permission, a read-only file system, a missing folder;
// any other number as the system words it, with the number.
QString SystemErrorText(int error);

// The user's words for a system error that a library's message quotes in the system's own
// words (the database engine writes "No space left on device" into its text); empty when
// the message quotes none of the errors named above.
QString SystemErrorQuotedIn(const QString &message);

} // namespace vek
