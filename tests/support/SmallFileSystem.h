#pragma once

#include <QString>
#include <QTemporaryDir>

namespace vek {

// A small file system of its own for one test: a tmpfs of the given size mounted on a fresh
// temporary folder, so that a test can fill the disk or make it read-only. Mounting needs
// root (as the CI machine runs); where it is refused, available() is false and why() says so.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kibibytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool available() const { return mounted_; }
    QString why() const { return why_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }

    // Takes every free block with one file, so that the next write finds the disk full.
    void fill();
    // Remounts the file system read-only (or writable again).
    bool setReadOnly(bool readOnly);

private:
    QTemporaryDir dir_;
    QString options_;
    bool mounted_ = false;
    QString why_;
};

} // namespace vek
