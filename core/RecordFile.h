#pragma once

#include "core/WholeFileWriter.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <optional>

namespace vek {

// The whole content of the file at path; throws DocumentError when it cannot be read.
QByteArray ReadRecordFile(const QString &path);

// The 44 values of record, the n-th row of the file at path (TEstimateRecord::ToRow). Throws
// DocumentError when the record is no row, or when it holds a number that could never be
// saved again (past the fixed-point range), naming the row and the column.
QVariantList RowOfRecord(const char *record, qsizetype n, const QString &path);

// Writes a file of estimate records whole or not at all (WholeFileWriter). Every failure
// throws DocumentError, saying why in the user's words.
class RecordFileWriter {
public:
    explicit RecordFileWriter(const QString &path);
    RecordFileWriter(const RecordFileWriter &) = delete;
    RecordFileWriter &operator=(const RecordFileWriter &) = delete;

    void write(const QByteArray &record);
    // Writes the record of a row of 44 values in table order (TEstimateRecord::FromRow).
    void writeRow(const QVariantList &values);
    void commit();

private:
    // Runs a call of the file, turning its failure into DocumentError.
    template <typename Call> void guarded(Call call);

    QString path_;
    std::optional<WholeFileWriter> file_;
    int rows_ = 0;
};

} // namespace vek
