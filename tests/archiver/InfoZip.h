#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace vek {

// Info-ZIP's zip and unzip, run as an independent check of the archives the component
// writes and as the maker of the archives it reads.
struct ToolRun {
    int exitCode = -1;
    QString output; // stdout and stderr
    QByteArray bytes; // the same, as the program wrote it
};

// Runs program with arguments in folder; input goes to its stdin.
ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &folder,
                const QByteArray &input = QByteArray());
// True when `unzip -t` accepts archive; output tells why not. A password goes to -P.
bool UnzipAccepts(const QString &archive, QString *output = nullptr, const QString &password = QString());
// The entry names of archive as Info-ZIP's unzip (-O cp949), Python's zipfile
// (metadata_encoding 'cp949') and 7-Zip read them, by the reader's name: each takes names
// without the UTF-8 flag for CP949 and flagged ones for UTF-8. 7-Zip on Linux has no CP949
// table: it hands a name without the flag through as its stored bytes (and marks flagged
// ones "UTF8"), which are read here as CP949, as 7-Zip with -mcp=949 reads them on Windows.
QMap<QString, QStringList> NamesReadByTools(const QString &archive);
// What `unzip -Z -v` says of each entry of archive: its fields by their names
// ("compression method", "file security status", ...), by entry name.
QMap<QString, QMap<QString, QString>> ZipInfoEntries(const QString &archive);

} // namespace vek
