/*
 * Reads whole record files and turns their records into rows, and writes record files through a
 * WholeFileWriter. Every file or number failure becomes a DocumentError with a message for the
 * user. RecordFileWriter opens its file in the constructor and takes records through write or
 * writeRow. Only commit makes the written file whole, and every call of the file runs through
 * guarded.
 */
#include "core/RecordFile.h"

#include "core/Currency.h"
#include "core/DocumentError.h"
#include "core/EstimateRecord.h"
#include "core/SystemError.h"

#include <QFile>

#include <cerrno>

namespace vek {

QByteArray ReadRecordFile(const QString &path)
{
    QFile file(path);
    // errno is cleared before the open so that FileErrorText reads the cause of this open's
    // failure and not a value left by an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw DocumentError::CannotRead(path, FileErrorText(file, errno));
    QByteArray bytes = file.readAll();
    // readAll reports no failure of its own; a read error shows only in error(), so a short read
    // is never returned as the whole file.
    if (file.error() != QFileDevice::NoError)
        throw DocumentError::CannotRead(path, file.errorString());
    return bytes;
}

QVariantList RowOfRecord(const char *record, qsizetype n, const QString &path)
{
    if (TEstimateRecord::Classify(record) != TEstimateRecord::Kind::Row)
        throw DocumentError::NotADocument(path);
    // A number past the fixed-point range becomes NotADocument naming the record's place n and the
    // cause, so the user learns which row is at fault.
    try {
        return TEstimateRecord::ToRow(record);
    } catch (const NumberError &error) {
        throw DocumentError::NotADocument(path, QStringLiteral("%1번째 행: %2").arg(n).arg(error.what()));
    }
}

template <typename Call> void RecordFileWriter::guarded(Call call)
{
    try {
        call();
    } catch (const FileWriteError &error) {
        throw DocumentError::CannotSave(path_, error.cause());
    }
}

RecordFileWriter::RecordFileWriter(const QString &path) : path_(path)
{
    guarded([this] { file_.emplace(path_); });
}

void RecordFileWriter::write(const QByteArray &record)
{
    guarded([&] { file_->write(record); });
}

void RecordFileWriter::writeRow(const QVariantList &values)
{
    // Counted before the conversion, so the failing row is named by its 1-based place: a failure
    // on the third call reports row 3.
    ++rows_;
    QByteArray record;
    try {
        record = TEstimateRecord::FromRow(values);
    } catch (const NumberError &error) {
        throw DocumentError::CannotSave(
            path_, QStringLiteral("%1번째 행: 저장할 수 없는 크기의 수입니다 (%2)").arg(rows_).arg(error.what()));
    }
    write(record);
}

void RecordFileWriter::commit()
{
    guarded([this] { file_->commit(); });
}

} // namespace vek
