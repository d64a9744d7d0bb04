/*
 * Builds a temporary home, prepares the Firebird lock and a working database, then connects a new
 * data module to that database. home_ is constructed before the body runs, so its environment
 * variables are already set when the preparation steps run.
 */
#include "tests/support/TempDatabase.h"

#include "core/EstimateColumns.h"
#include "core/WorkDatabase.h"

#include <QSqlQuery>

#include <stdexcept>

namespace vek {

TempDatabase::TempDatabase(const QString &parent) : home_(parent)
{
    PrepareFirebirdLock();
    PrepareWorkDatabase();
    module_ = std::make_unique<TdMf>();
    module_->Connect(WorkDatabasePath());
}

TempDatabase::~TempDatabase() = default;

void TempDatabase::insertRow(const QVariantHash &values)
{
    InsertEstimateRow(module_->SQLConect, EstimateRowValues(values));
    // A row that cannot be committed throws rather than leaving the test to fail later.
    if (!module_->SQLConect.commit())
        throw std::runtime_error("the test row was not committed");
}

QVariant TempDatabase::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = module_->SQLConect.select(sql, params);
    // Only the first column of the first row counts; no row gives an invalid QVariant.
    return query.next() ? query.value(0) : QVariant();
}

} // namespace vek
