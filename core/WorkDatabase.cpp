#include "core/WorkDatabase.h"

#include "core/DatabaseError.h"
#include "core/HomeFolder.h"
#include "core/SystemError.h"
#include "core/WorkConnection.h"
#include "core/WholeFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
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

namespace {

// The dated name in Temp under which a damaged working database is kept:
// "VEKTMP-20261212-174501.GDB", or with " (2)" and on where that is taken.
QString SetAsideName()
{
    const QFileInfo work(WorkDatabasePath());
    const QString stem = QStringLiteral("%1/%2-%3").arg(work.absolutePath(), work.completeBaseName(),
                                                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss")));
    QString name = stem + u'.' + work.suffix();
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(work.suffix());
    return name;
}

// Moves the working database to aside and makes a fresh one from the template; when the
// fresh one cannot be made, the old file goes back to its place.
void ReplaceWorkDatabase(const QString &aside)
{
    const QString work = WorkDatabasePath();
    errno = 0;
    if (!QFile::rename(work, aside))
        throw DatabaseError(QStringLiteral("데이타베이스 파일을 옮길 수 없습니다: %1\n%2").arg(work, SystemErrorText(errno)));
    try {
        PrepareWorkDatabase();
    } catch (const DatabaseError &) {
        QFile::rename(aside, work);
        throw;
    }
}

} // namespace

QString AttachWorkDatabase(WorkConnection &connection)
{
    PrepareWorkDatabase();
    try {
        connection.open(WorkDatabasePath());
        return QString();
    } catch (const DatabaseError &error) {
        if (error.trouble() != DatabaseError::Trouble::Damaged)
            throw;
    }
    const QString aside = SetAsideName();
    ReplaceWorkDatabase(aside);
    connection.open(WorkDatabasePath());
    return aside;
}

bool RenewEmptyWorkDatabase(WorkConnection &connection)
{
    // Many times the template: a working database that only grew with use, not one that
    // holds what a large estimate needs.
    constexpr qint64 GrowthFactor = 8;
    if (QFileInfo(WorkDatabasePath()).size() <= GrowthFactor * QFileInfo(TemplateDatabasePath()).size())
        return false;
    QSqlQuery rows = connection.select(QStringLiteral("select count(*) from NDTAIL"));
    if (!rows.next() || rows.value(0).toInt() != 0)
        return false;
    rows.finish();
    connection.close();
    // The grown file stays until the fresh copy stands, so that a copy cut short (a full
    // disk) leaves it in place, to serve as before: renewing is only housekeeping.
    const QString grown = WorkDatabasePath() + QStringLiteral(".grown");
    QFile::remove(grown);
    try {
        ReplaceWorkDatabase(grown);
    } catch (const DatabaseError &error) {
        qWarning("vek: the working database was not renewed: %s", error.what());
        connection.open(WorkDatabasePath());
        return false;
    }
    QFile::remove(grown);
    connection.open(WorkDatabasePath());
    return true;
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
