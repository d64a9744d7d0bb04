#include "core/EstimateDocument.h"

#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/EstimateColumns.h"
#include "core/EstimateRecord.h"
#include "core/RecordFile.h"
#include "core/SqlRoutines.h"
#include "core/SystemError.h"
#include "core/WorkConnection.h"

#include <QFile>
#include <QSqlQuery>

#include <cerrno>
#include <cmath>
#include <limits>

namespace vek {

namespace {

constexpr int RecordSize = TEstimateRecord::Size;

// Tells progress each new whole percent of done / total, rounded to the nearest (ties to even).
class PercentSteps {
public:
    PercentSteps(int total, const DocumentProgress &progress) : total_(total), progress_(progress) {}

    void reach(int done)
    {
        if (!progress_ || total_ <= 0)
            return;
        const int percent = int(std::nearbyint(double(done) * 100 / total_));
        if (percent != last_) {
            last_ = percent;
            progress_(percent);
        }
    }

private:
    int total_;
    const DocumentProgress &progress_;
    int last_ = -1;
};

// A document read a record at a time from a file whose size was checked against its
// records first: no file, however large, is ever held whole. The header is read and
// checked on opening: first in the file, announcing the rows that follow (or 0).
class DocumentReader {
public:
    explicit DocumentReader(const QString &path) : path_(path), file_(path)
    {
        errno = 0;
        if (!file_.open(QIODevice::ReadOnly))
            throw DocumentError::CannotRead(path_, FileErrorText(file_, errno));
        const qint64 size = file_.size();
        if (size == 0 || size % RecordSize != 0 || size / RecordSize - 1 > std::numeric_limits<int>::max())
            throw DocumentError::NotADocument(path_);
        rows_ = int(size / RecordSize - 1);
        header_ = next();
        const int announced = TEstimateRecord::HeaderRowCount(header_.constData());
        if (TEstimateRecord::Classify(header_.constData()) != TEstimateRecord::Kind::Header
            || (announced != 0 && announced != rows_))
            throw DocumentError::NotADocument(path_);
    }

    int rows() const { return rows_; }
    const char *header() const { return header_.constData(); }

    QByteArray next()
    {
        errno = 0;
        QByteArray record = file_.read(RecordSize);
        if (record.size() == RecordSize)
            return record;
        // A file cut short while it is read has no system error to tell.
        throw DocumentError::CannotRead(path_, errno != 0 ? SystemErrorText(errno)
                                                          : QStringLiteral("파일이 읽는 도중에 짧아졌습니다"));
    }

private:
    QString path_;
    QFile file_;
    int rows_ = 0;
    QByteArray header_;
};

} // namespace

QString ReadEstimateDocument(const QString &path)
{
    return ReadEstimateDocument(path, {});
}

QString ReadEstimateDocument(const QString &path, const DocumentProgress &progress)
{
    DocumentReader document(path);
    const int announced = TEstimateRecord::HeaderRowCount(document.header());
    PercentSteps steps(announced == 0 ? 100 : announced, progress);

    WorkConnection &connection = dMf->SQLConect;
    try {
        WorkTransaction command(connection);
        RunTempSql(true, QStringLiteral("DELETE from NDTAIL"));
        // Each row is checked as it is read; a refused one takes the whole read back.
        for (int n = 1; n <= document.rows(); ++n) {
            InsertEstimateRow(connection, RowOfRecord(document.next().constData(), n, path));
            steps.reach(n);
        }
        if (!command.commit())
            throw DatabaseError(QStringLiteral("처리실패!!"));
    } catch (const DatabaseError &error) {
        throw DocumentError::CannotRead(path, error.message());
    }
    return TEstimateRecord::HeaderName(document.header());
}

void WriteEstimateDocument(const QString &path, const QString &projectName)
{
    WriteEstimateDocument(path, projectName, {});
}

void WriteEstimateDocument(const QString &path, const QString &projectName, const DocumentProgress &progress)
{
    WorkConnection &connection = dMf->SQLConect;
    try {
        QSqlQuery count = connection.select(QStringLiteral("select count(*) from NDTAIL"));
        const int total = count.next() ? count.value(0).toInt() : 0;
        count.finish();
        RecordFileWriter file(path);
        file.write(TEstimateRecord::Header(projectName, total));
        PercentSteps steps(total, progress);
        // The rows stream from the engine to the file: a large estimate is never held whole.
        QSqlQuery rows = connection.select(dMf->TnDtail.commandText());
        QVariantList values(EstimateColumns().size());
        int written = 0;
        while (rows.next()) {
            for (int i = 0; i < values.size(); ++i)
                values[i] = rows.isNull(i) ? QVariant() : rows.value(i);
            file.writeRow(values);
            steps.reach(++written);
        }
        rows.finish();
        file.commit();
    } catch (const DatabaseError &error) {
        throw DocumentError::CannotSave(path, error.message());
    }
}

} // namespace vek
