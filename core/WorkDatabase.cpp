#include "core/WorkDatabase.h"

#include "core/DatabaseError.h"
#include "core/HomeFolder.h"
#include "core/SystemError.h"
#include "core/WholeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

namespace vek {

namespace {

constexpr qint64 CopyChunkSize = 1024 * 1024;

} // namespace

QString WorkDatabasePath()
{
    return HomeFolder() + QStringLiteral("/Temp/VEKTMP.GDB");
}

QString TemplateDatabasePath()
{
    return AssetFolder() + QStringLiteral("/vektmp.gdb");
}

void PrepareWorkDatabase()
{
    const QString target = WorkDatabasePath();
    const QString folder = QFileInfo(target).absolutePath();
    errno = 0;
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("폴더를 만들 수 없습니다: %1\n%2").arg(folder, SystemErrorText(errno)));
    if (QFileInfo::exists(target))
        return;
    const QString source = TemplateDatabasePath();
    QFile from(source);
    if (!from.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("빈 데이타베이스 파일이 없습니다: %1").arg(source));
    try {
        // Written whole or not at all: a copy cut short (a full disk) never stands as the
        // working database.
        WholeFileWriter to(target);
        for (QByteArray chunk; !(chunk = from.read(CopyChunkSize)).isEmpty();)
            to.write(chunk);
        if (from.error() != QFileDevice::NoError)
            throw FileWriteError(from.errorString());
        to.commit();
    } catch (const FileWriteError &error) {
        throw DatabaseError(QStringLiteral("데이타베이스 파일을 만들 수 없습니다: %1\n%2").arg(target, error.cause()));
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void PrepareFirebirdLock()
{
    QString folder = qEnvironmentVariable("FIREBIRD_LOCK");
    const bool chosenHere = folder.isEmpty();
    if (chosenHere) {
        // The runtime folder belongs to the user alone; a shared /tmp folder would let
        // another user take the lock files over.
        folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/firebird");
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    }
    if (QDir().mkpath(folder) && chosenHere)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace vek
