/*
 * Keeps the session state in Session.ini in the home folder, under the section Session. write
 * replaces the three keys and saves the file, read gives none when the file is absent, and clear
 * deletes it. The path is fixed when the record is made, so a later change of home folder does not
 * move it.
 */
#include "core/SessionRecord.h"

#include "core/HomeFolder.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vek {
namespace {

const QString Section = QStringLiteral("Session");
const QString FileNameKey = QStringLiteral("FileName");
const QString ProjectNameKey = QStringLiteral("ProjectName");
const QString UnsavedKey = QStringLiteral("UnsavedChanges");

// The ini file drops blanks around a value, and one pair of quotes: quoted, a name keeps
// its blanks.
QString Quoted(const QString &value)
{
    // For example, a name with a trailing blank is stored inside quotes, and the ini file strips
    // the quotes on reading but keeps the blank.
    return u'"' + value + u'"';
}

} // namespace

SessionRecord::SessionRecord() : path_(QDir(HomeFolder()).filePath(QStringLiteral("Session.ini"))) {}

bool SessionRecord::write(const SessionState &state) const
{
    IniFile ini(path_);
    ini.writeString(Section, FileNameKey, Quoted(state.fileName));
    ini.writeString(Section, ProjectNameKey, Quoted(state.projectName));
    // Stored as 1 or 0; read takes any nonzero value as unsaved.
    ini.writeInteger(Section, UnsavedKey, state.unsavedChanges ? 1 : 0);
    return ini.save();
}

std::optional<SessionState> SessionRecord::read() const
{
    if (!QFileInfo::exists(path_))
        return std::nullopt;
    const IniFile ini(path_);
    // A key missing from an existing file reads as an empty name or as no unsaved changes.
    return SessionState{ini.readString(Section, FileNameKey, QString()), ini.readString(Section, ProjectNameKey, QString()),
                        ini.readInteger(Section, UnsavedKey, 0) != 0};
}

void SessionRecord::clear() const
{
    // A failed removal is not reported, so the next start still finds the record.
    QFile::remove(path_);
}

} // namespace vek
