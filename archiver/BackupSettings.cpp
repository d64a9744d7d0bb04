/*
 * Reads the backup job. The registry key gives the name of the ini file and the job number; the
 * ini file's ZipList section gives the folders, the archive name and the file list, each with a
 * default. It also splits ';'-separated lists.
 */
#include "archiver/BackupSettings.h"

#include "core/Environment.h"
#include "core/HomeFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace vek {
namespace {

const QString ZipListKey = QStringLiteral("\\SOFTWARE\\KavroSft\\ZipList");
const QString ZipListSection = QStringLiteral("ZipList");

// A folder setting as given when it is an absolute path, else fallback; a Windows path
// such as "C:\" is no absolute path here.
QString AbsoluteFolder(const std::optional<QString> &folder, const QString &fallback)
{
    // A relative setting such as "Data" gives the fallback.
    return folder && QDir::isAbsolutePath(*folder) ? *folder : fallback;
}

} // namespace

void LoadBackupSettings(BackupSettings &settings)
{
    RegistryStore registry = LocalMachineRegistry();
    // When the key cannot be opened, IniFileName and Job keep the values they had.
    if (registry.createKey(ZipListKey)) {
        settings.IniFileName = registry.readString(ZipListKey, QStringLiteral("fInifile")).value_or(QString());
        settings.Job = registry.readInteger(ZipListKey, QStringLiteral("ZipEx")).value_or(0);
    }

    // The trailing '/' lets home + "Temp/" form a folder path.
    const QString home = QDir(HomeFolder()).absolutePath() + u'/';
    // Without a name there is no file to read: every key keeps its default.
    std::optional<IniFile> ini;
    if (!settings.IniFileName.isEmpty())
        ini.emplace(QDir(home).filePath(settings.IniFileName));
    const auto value = [&ini](const QString &key) {
        return ini ? ini->value(ZipListSection, key) : std::optional<QString>();
    };
    settings.ZipsDir = AbsoluteFolder(value(QStringLiteral("ZipsDir")), home + QStringLiteral("Temp/"));
    settings.ZiptDir = AbsoluteFolder(value(QStringLiteral("ZiptDir")), home);
    settings.ZipName = value(QStringLiteral("ZipName")).value_or(QStringLiteral("BakUp.Zip"));
    settings.ZipFiles = value(QStringLiteral("ZipFiles")).value_or(QStringLiteral("*.gdb"));
}

QString CopyUntilDelimiter(int start, QChar delimiter, const QString &text)
{
    // start counts from 1, and values below 1 count as 1: start 4 with ';' in "ab;cd;e" gives
    // "cd"; with no delimiter after start, the rest of text is returned.
    const qsizetype from = std::max(start, 1) - 1;
    if (from >= text.size())
        return QString();
    const qsizetype end = text.indexOf(delimiter, from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

QStringList SplitFileList(const QString &list)
{
    QStringList items;
    for (int start = 1; start <= list.size();) {
        const QString item = CopyUntilDelimiter(start, u';', list);
        // Moves past the item and its delimiter: "a;;b" gives "a" from 1, an empty item from 3
        // that is skipped, and "b" from 4, then ends at 6.
        start += int(item.size()) + 1;
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
    }
    return items;
}

} // namespace vek
