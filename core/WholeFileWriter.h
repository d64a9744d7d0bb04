#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <stdexcept>

namespace vek {

// A file that cannot be written; what() is the cause in the user's words (a full disk, no
// permission, a read-only file system, a missing folder).
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const QString &cause) : std::runtime_error(cause.toStdString()) {}
    QString cause() const { return QString::fromStdString(what()); }
};

// Writes a file whole or not at all: the bytes go to a temporary file beside the target,
// which takes the target's place only at commit(). A failure on the way, or a writer
// dropped without commit(), leaves the old file as it was and no temporary file behind.
// Every failure throws FileWriteError.
class WholeFileWriter {
public:
    explicit WholeFileWriter(const QString &path);
    WholeFileWriter(const WholeFileWriter &) = delete;
    WholeFileWriter &operator=(const WholeFileWriter &) = delete;

    void write(const QByteArray &bytes);
    void commit();

private:
    void flush();
    // Throws the cause of the failed call just made (FileErrorText), leaving no temporary
    // file behind.
    [[noreturn]] void fail(int error);

    QSaveFile file_;
    QByteArray pending_;
};

} // namespace vek
