/*
 * Makes the home folder and a separate user folder, points VEK_HOME and XDG_CONFIG_HOME at them,
 * and writes a user-dirs.dirs that names "문서" as the documents folder. user_ is declared before
 * config_, so its path exists when config_ is initialised.
 */
#include "tests/support/TempHome.h"

#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace vek {

TempHome::TempHome(const QString &parent)
    : dir_(parent.isEmpty() ? QDir::tempPath() + QStringLiteral("/XXXXXX") : parent + QStringLiteral("/XXXXXX")),
      home_("VEK_HOME", QFile::encodeName(dir_.path())),
      config_("XDG_CONFIG_HOME", QFile::encodeName(user_.filePath(QStringLiteral(".config"))))
{
    const QDir user(user_.path());
    if (!dir_.isValid() || !user_.isValid() || !user.mkpath(QStringLiteral(".config"))
        || !user.mkpath(QStringLiteral("문서")))
        throw std::runtime_error("cannot create a temporary home folder");
    // One line, XDG_DOCUMENTS_DIR="<user>/문서", with the path in the file system's encoding.
    const QByteArray userDirs = "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(user.filePath(QStringLiteral("문서"))) + "\"\n";
    if (!WriteTestFile(user.filePath(QStringLiteral(".config/user-dirs.dirs")), userDirs))
        throw std::runtime_error("cannot write the temporary desktop's user-dirs.dirs");
}

} // namespace vek
