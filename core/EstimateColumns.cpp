/*
 * Keeps the one column order of NDTAIL and moves values through it. The list of 44 names drives
 * three things: the default row built from named values, the insert that fits each text to its
 * byte capacity, and the walk over a dataset that reads each row by column name. Capacities come
 * from one table, and a column missing from that table holds no text, so its values pass through
 * unchanged. ForEachEstimateRow finds every field index before it moves the dataset, so a missing
 * column fails before any row is visited.
 */
#include "core/EstimateColumns.h"

#include "core/Cp949Text.h"
#include "core/DatabaseError.h"
#include "core/Dataset.h"
#include "core/WorkConnection.h"

#include <QHash>

#include <vector>

namespace vek {

const QStringList &EstimateColumns()
{
    static const QStringList columns = {
        "ACODE", "BCODE", "SCODE", "NAME", "STAN", "UNIT", "ETC", "NOADD", "INO",
        "PCST11", "PCST12", "LCST11", "LCST12", "SCST11", "SCST12", "CSTTAL",
        "PRT1", "LRT1", "SRT1", "PRT2", "LRT2", "SRT2", "PRT3", "LRT3", "SRT3",
        "PRT4", "LRT4", "SRT4", "NORT", "ICD1", "ICD2", "ICD3", "PCSTA", "PCSTB", "PCSTC",
        "PAGEA", "PAGEB", "TAG", "ABFS", "MVE", "SUB", "RECV", "LRTE", "ODRF"};
    return columns;
}

int TextCapacity(const QString &column)
{
    static const QHash<QString, int> capacities = {
        {"NAME", 30}, {"STAN", 20}, {"UNIT", 4}, {"ETC", 15}, {"NOADD", 100},
        {"PAGEA", 4}, {"PAGEB", 4}, {"TAG", 1}, {"ABFS", 1}, {"MVE", 1}};
    // The lookup ignores case, so "name" and "NAME" both give 30; any name missing from the table
    // gives -1.
    return capacities.value(column.toUpper(), -1);
}

QVariant FitColumnValue(const QString &column, const QVariant &value)
{
    return FitTextCapacity(TextCapacity(column), value);
}

QVariant FitTextCapacity(int capacity, const QVariant &value)
{
    if (capacity < 0 || value.isNull() || value.typeId() != QMetaType::QString)
        return value;
    const QString text = value.toString();
    // A CP949 letter takes at most two bytes. So NAME (30) keeps any text of up to 15 letters
    // without encoding it, and only longer texts go through Cp949Left.
    if (text.size() <= capacity / 2)
        return value; // fits whatever its letters are
    return Cp949Left(text, capacity);
}

QVariantList EstimateRowValues(const QHash<QString, QVariant> &values)
{
    QVariantList row;
    row.reserve(EstimateColumns().size());
    // Every capacity in the table is positive, so TextCapacity > 0 picks out the text columns and
    // the -1 of every other column falls through to 0.
    for (const QString &column : EstimateColumns()) {
        const auto found = values.constFind(column);
        if (found != values.constEnd())
            row.append(found.value());
        else if (column == "MVE")
            row.append(QStringLiteral("F"));
        else if (TextCapacity(column) > 0)
            row.append(QString());
        else
            row.append(0);
    }
    return row;
}

const QString EstimateInsertSql = QStringLiteral(
    "insert into NDTAIL (ACODE,BCODE,SCODE,NAME,STAN,UNIT,ETC,NOADD, INO,PCST11,PCST12,LCST11,LCST12,"
    "SCST11,SCST12,CSTTAL,PRT1,LRT1,SRT1, PRT2,LRT2,SRT2,PRT3,LRT3, SRT3,PRT4,LRT4,SRT4,NORT,ICD1,ICD2,"
    "ICD3,PCSTA, PCSTB,PCSTC,PAGEA,PAGEB,TAG,ABFS,MVE,SUB,RECV,LRTE,ODRF) Values (:ACODE,:BCODE,:SCODE,"
    ":NAME,:STAN,:UNIT,:ETC,:NOADD,:INO,:PCST11,:PCST12, :LCST11,:LCST12,:SCST11,:SCST12,:CSTTAL,:PRT1,"
    ":LRT1,:SRT1,:PRT2,:LRT2,:SRT2, :PRT3,:LRT3,:SRT3,:PRT4,:LRT4,:SRT4,:NORT,:ICD1,:ICD2,:ICD3,:PCSTA,"
    ":PCSTB, :PCSTC,:PAGEA,:PAGEB,:TAG,:ABFS,:MVE,:SUB,:RECV,:LRTE,:ODRF)");

void InsertEstimateRow(WorkConnection &connection, const QVariantList &values)
{
    // Built once, on the first call, in EstimateColumns order, so values[i] meets its own column's
    // capacity without a name lookup per value.
    static const std::vector<int> capacities = [] {
        std::vector<int> each;
        for (const QString &column : EstimateColumns())
            each.push_back(TextCapacity(column));
        return each;
    }();
    // A list of the wrong length is refused before the statement runs.
    if (size_t(values.size()) != capacities.size())
        throw DatabaseError(QStringLiteral("NDTAIL: %1 values for %2 columns").arg(values.size()).arg(capacities.size()));
    QVariantList fitted;
    fitted.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        fitted.append(FitTextCapacity(capacities[size_t(i)], values.at(i)));
    connection.execute(EstimateInsertSql, fitted);
}

void ForEachEstimateRow(Dataset &rows, const std::function<void(const QVariantList &values)> &visit)
{
    const QStringList &columns = EstimateColumns();
    // All indices are resolved before the walk starts, so the loop below does no name lookups.
    std::vector<int> fields;
    fields.reserve(size_t(columns.size()));
    for (const QString &column : columns) {
        const int field = rows.fieldIndex(column);
        if (field < 0)
            throw DatabaseError(QStringLiteral("%1: 필드 %2 이(가) 없습니다").arg(rows.name(), column));
        fields.push_back(field);
    }
    // One list is reused and overwritten for every row. A visitor that keeps values must copy
    // them, as EstimateRowsOf does by appending.
    QVariantList values(columns.size());
    // The walk starts from the first row wherever the dataset stood, and it leaves the dataset at
    // its end.
    for (rows.first(); !rows.eof(); rows.next()) {
        for (qsizetype i = 0; i < values.size(); ++i)
            values[i] = rows.value(fields[size_t(i)]);
        visit(values);
    }
}

QList<QVariantList> EstimateRowsOf(Dataset &rows)
{
    QList<QVariantList> result;
    result.reserve(rows.recordCount());
    ForEachEstimateRow(rows, [&result](const QVariantList &values) { result.append(values); });
    return result;
}

} // namespace vek
