/*
 * Runs unzip, 7z and python3 as child processes in the archive's folder and turns their text into
 * results the tests compare. RunTool is the one launcher: UnzipAccepts, NamesReadByTools,
 * NamesBy7Zip and ZipInfoEntries each call it, then read either its decoded output or its raw
 * bytes. Name listings are kept per reader, so a test can see how each tool decodes the same
 * stored name bytes. ZipInfoEntries instead splits the verbose `unzip -Z -v` report into a field
 * map per entry.
 */
#include "tests/archiver/InfoZip.h"

#include "core/Cp949Text.h"

#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace vek {

// exitCode stays -1 when the program does not start or ends abnormally; if it never starts, output
// holds a short message instead of program text.
ToolRun RunTool(const QString &program, const QStringList &arguments, const QString &folder, const QByteArray &input)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // Merging stderr into stdout puts error text and listings in one stream, so bytes and output
    // hold both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Names come out in UTF-8, whatever the locale of the test run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    // Without a terminal: unzip asks for another password on it when -P's is wrong.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForStarted()) {
        run.output = program + QStringLiteral(" did not start");
        return run;
    }
    // The write channel is closed after the input, so a program reading stdin sees end of file;
    // with empty input it sees it at once.
    process.write(input);
    process.closeWriteChannel();
    // Waits at most 60000 ms, one minute.
    process.waitForFinished(60000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.bytes = process.readAll();
    run.output = QString::fromUtf8(run.bytes);
    return run;
}

bool UnzipAccepts(const QString &archive, QString *output, const QString &password)
{
    QStringList arguments{QStringLiteral("-t")};
    // An empty password adds no -P at all.
    if (!password.isEmpty())
        arguments << QStringLiteral("-P") << password;
    // `arguments << archive` appends the archive last, after any -P pair.
    const ToolRun run = RunTool(QStringLiteral("unzip"), arguments << archive, QFileInfo(archive).absolutePath());
    if (output)
        *output = run.output;
    return run.exitCode == 0;
}

namespace {

// The lines of output that start with prefix, without it.
QStringList LinesAfter(const QString &output, const QString &prefix)
{
    QStringList found;
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    return found;
}

// The -slt listing gives each entry as a block of "Key = value" lines, with Path before
// Characteristics. The path bytes are held until Characteristics decides their decoding, so an
// entry without a Characteristics line yields no name. mid(7) drops the seven characters of "Path
// = ".
QStringList NamesBy7Zip(const QString &archive)
{
    const QByteArray listing = RunTool(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-ba"),
                                                              QStringLiteral("-slt"), archive},
                                       QFileInfo(archive).absolutePath())
                                   .bytes;
    QStringList names;
    QByteArray path;
    for (const QByteArray &line : listing.split('\n')) {
        if (line.startsWith("Path = "))
            path = line.mid(7);
        else if (line.startsWith("Characteristics = "))
            names << (line.contains("UTF8") ? QString::fromUtf8(path) : FromCp949(path));
    }
    return names;
}

} // namespace

QMap<QString, QStringList> NamesReadByTools(const QString &archive)
{
    const QString folder = QFileInfo(archive).absolutePath();
    const QString python = QStringLiteral(
        "import sys, zipfile\n"
        "for entry in zipfile.ZipFile(sys.argv[1], metadata_encoding='cp949').infolist():\n"
        "    print('name: ' + entry.filename)\n");
    // unzip -l puts the name after the size, the date and the time. An unzip without -O
    // (Debian's) hands an NTFS host's names through as they are stored.
    ToolRun unzip = RunTool(QStringLiteral("unzip"), {QStringLiteral("-O"), QStringLiteral("cp949"),
                                                      QStringLiteral("-l"), archive}, folder);
    // converted is false whenever the first run exits nonzero, including on a rejected archive;
    // the retry then lists without -O.
    const bool converted = unzip.exitCode == 0;
    if (!converted)
        unzip = RunTool(QStringLiteral("unzip"), {QStringLiteral("-l"), archive}, folder);
    QStringList unzipNames;
    for (const QByteArray &line : unzip.bytes.split('\n')) {
        // Listing lines are length, date, time and name; the third field is the time, recognized
        // by its colon, which skips header and total lines. The name is everything after that time
        // text, so spaces inside a name are kept.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 4 && fields.at(2).contains(':')) {
            const QByteArray name = line.trimmed().mid(line.trimmed().indexOf(fields.at(2)) + fields.at(2).size()).trimmed();
            // Without -O the stored bytes come through unchanged and are decoded as CP949 here.
            unzipNames << (converted ? QString::fromUtf8(name) : FromCp949(name));
        }
    }
    return {{QStringLiteral("unzip"), unzipNames},
            {QStringLiteral("python"), LinesAfter(RunTool(QStringLiteral("/usr/bin/python3"),
                                                          {QStringLiteral("-c"), python, archive}, folder).output,
                                                  QStringLiteral("name: "))},
            {QStringLiteral("7z"), NamesBy7Zip(archive)}};
}

QMap<QString, QMap<QString, QString>> ZipInfoEntries(const QString &archive)
{
    const ToolRun run = RunTool(QStringLiteral("unzip"), {QStringLiteral("-Z"), QStringLiteral("-v"), archive},
                                QFileInfo(archive).absolutePath());
    QMap<QString, QMap<QString, QString>> entries;
    const QStringList lines = run.output.split(QLatin1Char('\n'));
    QString current;
    QString previous; // the name stands on the last line before the offset's
    for (const QString &line : lines) {
        // On the offset line, the entry name is the last nonblank line seen before it;
        // entries[current] creates an empty map even if no field follows.
        if (line.trimmed().startsWith(QLatin1String("offset of local header"))) {
            current = previous;
            entries[current];
        }
        // A new central directory block clears current, so its name line and headings are not
        // stored as fields. Field lines hold a colon and two spaces: the key is the trimmed text
        // before the first colon, the value the trimmed rest. The offset line itself is stored
        // this way once current is set.
        if (line.startsWith(QLatin1String("Central directory entry #")))
            current.clear();
        else if (!current.isEmpty() && line.contains(QLatin1String(":  ")))
            entries[current][line.left(line.indexOf(QLatin1Char(':'))).trimmed()] =
                line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
        // previous is updated last, so during the next line it still holds this one.
        if (!line.trimmed().isEmpty())
            previous = line.trimmed();
    }
    return entries;
}

} // namespace vek
