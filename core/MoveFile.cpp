/*
 * The move file is TmPeople.Tmp in the home folder: WriteMoveFile writes each row through
 * RecordFileWriter and then commits, and ReadMoveFile splits the bytes back into
 * TEstimateRecord::Size records.
 */
#include "core/MoveFile.h"

#include "core/EstimateRecord.h"
#include "core/HomeFolder.h"
#include "core/RecordFile.h"

#include <QDir>

namespace vek {

QString MoveFilePath()
{
    return QDir(HomeFolder()).filePath(QStringLiteral("TmPeople.Tmp"));
}

void WriteMoveFile(const QList<QVariantList> &rows)
{
    const QString path = MoveFilePath();
    RecordFileWriter file(path);
    for (const QVariantList &row : rows)
        file.writeRow(row);
    file.commit();
}

QList<QVariantList> ReadMoveFile()
{
    const QString path = MoveFilePath();
    const QByteArray bytes = ReadRecordFile(path);
    // A length that is not a whole number of records is refused before any row is read.
    if (bytes.size() % TEstimateRecord::Size != 0)
        throw DocumentError::NotADocument(path);
    QList<QVariantList> rows;
    for (qsizetype at = 0; at < bytes.size(); at += TEstimateRecord::Size)
        rows.append(RowOfRecord(bytes.constData() + at, at / TEstimateRecord::Size + 1, path));
    return rows;
}

} // namespace vek
