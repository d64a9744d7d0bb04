/*
 * Runs a Python reader on the workbook and keeps its JSON answer as one object. Each accessor
 * looks into that object: sheets are found by title in the "sheets" array, cells by address within
 * a sheet's "cells", and columns by the range each entry covers. Absent keys give empty results,
 * except sheet(), which throws.
 */
#include "tests/support/WorkbookReader.h"

#include <QJsonDocument>
#include <QProcess>

#include <stdexcept>

namespace vek {
namespace {

constexpr int ReaderTimeoutMs = 120000;

} // namespace

WorkbookReader::WorkbookReader(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VEK_WORKBOOK_READER), path});
    // A timeout, crash or nonzero exit throws, carrying the reader's standard error.
    if (!python.waitForFinished(ReaderTimeoutMs) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        throw std::runtime_error("the workbook reader failed on " + path.toStdString() + ": " +
                                 python.readAllStandardError().toStdString());
    // Malformed output throws; otherwise json_ holds the top-level object.
    QJsonParseError error;
    json_ = QJsonDocument::fromJson(python.readAllStandardOutput(), &error).object();
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("the workbook reader's answer is no JSON: " + error.errorString().toStdString());
}

QStringList WorkbookReader::sheetNames() const
{
    QStringList names;
    // The names come in the order of the "sheets" array.
    for (const QJsonValue &sheet : json_.value("sheets").toArray())
        names.append(sheet.toObject().value("title").toString());
    return names;
}

QString WorkbookReader::activeSheet() const
{
    // Gives an empty string when the reader reported no active sheet.
    return json_.value("active").toString();
}

QJsonObject WorkbookReader::normalFont() const
{
    return json_.value("normal_font").toObject();
}

QJsonObject WorkbookReader::sheet(const QString &name) const
{
    // With two sheets of the same title, the first is returned.
    for (const QJsonValue &sheet : json_.value("sheets").toArray())
        if (sheet.toObject().value("title").toString() == name)
            return sheet.toObject();
    throw std::runtime_error("the workbook has no sheet " + name.toStdString());
}

QJsonObject WorkbookReader::cells(const QString &sheetName) const
{
    // A missing "cells" key gives an empty object, so every address then looks absent.
    return sheet(sheetName).value("cells").toObject();
}

QJsonObject WorkbookReader::cell(const QString &sheetName, const QString &address) const
{
    return cells(sheetName).value(address).toObject();
}

QJsonValue WorkbookReader::value(const QString &sheetName, const QString &address) const
{
    const QJsonValue value = cell(sheetName, address).value("value");
    // An absent cell or value key is undefined here and becomes null, so callers compare against
    // null alone.
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

QJsonObject WorkbookReader::column(const QString &sheetName, int number) const
{
    for (const QJsonValue &entry : sheet(sheetName).value("columns").toArray()) {
        const QJsonObject column = entry.toObject();
        // The bounds are inclusive: an entry with min 2 and max 4 covers columns 2, 3 and 4, and
        // the first match wins.
        if (column.value("min").toInt() <= number && number <= column.value("max").toInt())
            return column;
    }
    return {};
}

} // namespace vek
