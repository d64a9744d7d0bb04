#pragma once

#include "tests/support/ScopedEnvironment.h"

#include <QString>
#include <QTemporaryDir>

namespace vek {

// A fresh, empty home folder for one test: VEK_HOME points at it while it lives. It is made
// in the system's temporary folder, or in parent when given (a small file system). The
// desktop's documents folder is a folder "문서" of a temporary user folder beside it (a
// user-dirs.dirs of its own).
class TempHome {
public:
    explicit TempHome(const QString &parent = QString());
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    // The default work folder, in the documents folder.
    QString workFolder() const { return user_.filePath(QStringLiteral("문서/공사견적")); }

private:
    QTemporaryDir dir_;
    QTemporaryDir user_;
    ScopedEnvironment home_;
    ScopedEnvironment config_;
};

} // namespace vek
