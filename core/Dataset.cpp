/*
 * Wraps one select in a cursor over rows held in memory, which grids and data-module hooks read
 * and edit. open() reads every row into rows_ and appends calculated fields after the stored ones,
 * so any index at or past dataFieldCount_ is calculated. visible_ maps each place (recNo) to a
 * row's index in rows_, and it is rebuilt whenever the filter or the rows change. edit()/insert()
 * copy a row into buffer_, and post() writes it through writeRow, either at once inside a
 * WorkTransaction or, with cached updates, later in applyUpdates(). Grids hear of changes through
 * signals that are held back while disableCount_ is above zero.
 */
#include "core/Dataset.h"

#include "core/Cp949Text.h"
#include "core/DatabaseError.h"
#include "core/NumberFormat.h"
#include "core/EstimateColumns.h"
#include "core/WorkConnection.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vek {

namespace {

// Compares as a posting needs: two NULLs are equal, a NULL and a value never are, and otherwise
// QVariant equality decides.
bool SameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// A CHAR column comes back padded with blanks to its size in characters (or, through the
// driver, in UTF8 bytes), while what it holds is measured in CP949 bytes, a Korean letter
// two: the pad blanks beyond that capacity are dropped, so that a text reads back within
// it (7 Korean letters in CHAR(15) are 14 bytes and one blank). The size the driver
// reports is 4 bytes a character.
QVariant TrimTransferPadding(const QVariant &value, int byteLength)
{
    // Only texts with a reported size are trimmed; numbers and sizeless texts pass unchanged.
    if (value.typeId() != QMetaType::QString || byteLength <= 0)
        return value;
    // A driver size of 60 gives a capacity of 15 bytes.
    const int capacity = byteLength / 4;
    QString text = value.toString();
    // Even if every character were a two-byte letter the text would fit: with capacity 15, a text
    // of 7 characters (14 at most) is left alone.
    if (text.size() * 2 <= capacity)
        return value; // fits whatever its letters are
    qsizetype head = text.size();
    while (head > 0 && text.at(head - 1) == QLatin1Char(' '))
        --head;
    const qsizetype blanks = text.size() - head;
    // Tracing 7 Korean letters and 8 blanks with capacity 15: head 7, blanks 8, excess 14+8-15 =
    // 7, so 7 blanks are chopped and one is kept.
    const qsizetype excess = Cp949Width(text.left(head)) + blanks - capacity;
    // A text with no trailing blanks is returned whole even when it is too wide, since only
    // padding is removed.
    if (excess <= 0 || blanks == 0)
        return value;
    text.chop(std::min(excess, blanks));
    return text;
}

} // namespace

Dataset::Dataset(const QString &name, WorkConnection *connection, QObject *parent)
    : QObject(parent), connection_(connection)
{
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setCommandText(const QString &sql, const QVariantList &params)
{
    commandText_ = sql;
    params_ = params;
}

void Dataset::setUpdateTable(const QString &table, const QString &keyField)
{
    updateTable_ = table;
    keyField_ = keyField.toUpper();
}

void Dataset::addCalcField(const QString &name, QMetaType::Type type)
{
    calcNames_.append(name.toUpper());
    calcTypes_.push_back(type);
}

bool Dataset::isCalcField(FieldName name) const
{
    const int index = fieldIndex(name);
    return index >= dataFieldCount_;
}

void Dataset::setDisplayFormat(const QString &field, const QString &format)
{
    displayFormats_.insert(field.toUpper(), format);
}

QString Dataset::displayText(FieldName field) const
{
    const int index = fieldIndex(field);
    const QString text = formatDisplay(value(field), index);
    // The get-text hook is only consulted for a field that exists; an unknown name gives the plain
    // formatted text.
    return onGetText && index >= 0 ? onGetText(*this, current_, index, text) : text;
}

QVariant Dataset::valueOf(int recNo, int field) const
{
    // Only in Edit does the buffer stand for an existing row; in Insert the buffer belongs to no
    // place, so the stored row is read.
    if (recNo == current_ && state_ == DatasetState::Edit)
        return value(field);
    if (recNo < 0 || recNo >= recordCount() || field < 0 || field >= fields_.size())
        return QVariant();
    return fieldOf(rows_[size_t(visible_[size_t(recNo)])], field);
}

QString Dataset::displayTextOf(int recNo, int field) const
{
    const QString text = formatDisplay(valueOf(recNo, field), field);
    return onGetText && field >= 0 ? onGetText(*this, recNo, field, text) : text;
}

QString Dataset::formatDisplay(const QVariant &v, int field) const
{
    if (v.isNull())
        return QString();
    // Numbers with a display format go through FormatFloat. Unformatted doubles get up to 15
    // significant digits, so 0.1 shows as 0.1 rather than a long binary expansion.
    const QString format = field < 0 ? QString() : displayFormat(fields_.at(field));
    const int type = v.typeId();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    if (numeric && !format.isEmpty())
        return FormatFloat(format, v.toDouble());
    if (type == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int Dataset::fieldIndex(FieldName name) const
{
    // A text name is looked up by its letters each time; only literals are cached, keyed by their
    // address.
    if (name.text())
        return textFieldIndex(*name.text());
    const QLatin1StringView literal = name.literal();
    const auto found = literalFields_.constFind(literal.data());
    // The same address can later hold other letters, so the stored letters must match before the
    // cached index is trusted.
    if (found != literalFields_.constEnd() && QLatin1StringView(found->letters) == literal)
        return found->index;
    const int index = textFieldIndex(QString(literal));
    // Unknown literals are cached as well, with index -1, so a missing field costs one lookup per
    // literal.
    literalFields_.insert(literal.data(), {QByteArray(literal.data(), literal.size()), index});
    return index;
}

int Dataset::textFieldIndex(const QString &name) const
{
    // fields_ are stored in upper case; the exact lookup serves names already given that way, and
    // the upper-cased lookup handles any other case.
    auto found = fieldIndex_.constFind(name);
    if (found != fieldIndex_.constEnd())
        return found.value();
    return fieldIndex_.value(name.toUpper(), -1);
}

void Dataset::open()
{
    // close() clears the fields, rows and pending cached changes of any earlier open, so every
    // open starts from nothing.
    close();
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("%1: 데이타베이스에 연결되어 있지 않습니다").arg(name()));
    // Inside a running transaction a select is prepared once and run again each time it is
    // opened: a recalculation opens the same sums for every row it prices.
    QSqlQuery fresh;
    QSqlQuery *source = &fresh;
    // connection_->statement returns a query it keeps, so a rerun reuses the prepared select
    // instead of preparing it again.
    if (connection_->inTransaction()) {
        source = &connection_->statement(commandText_);
        ExecuteBound(*source, params_);
    } else {
        fresh = connection_->select(commandText_, params_);
    }
    QSqlQuery &query = *source;
    const QSqlRecord record = query.record();
    std::vector<int> byteLengths;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        fields_.append(field.name().toUpper());
        fieldTypes_.push_back(QMetaType::Type(field.metaType().id()));
        // A byte length is kept only for text columns; 0 tells TrimTransferPadding to leave the
        // value alone.
        byteLengths.push_back(field.metaType().id() == QMetaType::QString ? field.length() : 0);
    }
    // Calculated fields come after every stored field; isCalcField, value and setValue rely on
    // this split at dataFieldCount_.
    dataFieldCount_ = int(fields_.size());
    for (size_t i = 0; i < calcTypes_.size(); ++i) {
        fields_.append(calcNames_.at(int(i)));
        fieldTypes_.push_back(calcTypes_[i]);
    }
    for (int i = 0; i < fields_.size(); ++i) {
        // Upper-case names go in the index so that textFieldIndex's upper-cased lookup finds them.
        fieldIndex_.insert(fields_.at(i), i);
        textCapacities_.push_back(TextCapacity(fields_.at(i)));
    }

    state_ = DatasetState::Browse;
    while (query.next()) {
        Row row;
        row.values.reserve(fields_.size());
        for (int i = 0; i < dataFieldCount_; ++i)
            row.values.push_back(query.isNull(i) ? QVariant()
                                                 : TrimTransferPadding(query.value(i), byteLengths[size_t(i)]));
        // The calculated slots start as invalid variants with row.calculated false, so calculate
        // runs only when such a field is read.
        row.values.resize(size_t(fields_.size())); // calculated fields, worked out when read
        // nextId_ is not reset by close(), so ids never repeat across opens; a bookmark taken
        // before a reopen can only find its row again by key.
        row.id = nextId_++;
        rows_.push_back(std::move(row));
    }
    // Releasing the result set lets the kept statement run again on the next open inside the
    // transaction.
    query.finish();
    rebuildVisible();
    current_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    notifyReset();
}

void Dataset::close()
{
    // Dropping insertCommand_ ends any running insert's transaction with the dataset's rows.
    insertCommand_.reset();
    insertShifts_.clear();
    state_ = DatasetState::Inactive;
    fields_.clear();
    fieldIndex_.clear();
    literalFields_.clear();
    fieldTypes_.clear();
    textCapacities_.clear();
    dataFieldCount_ = 0;
    rows_.clear();
    visible_.clear();
    deletedKeys_.clear();
    buffer_ = Row();
    current_ = -1;
    bof_ = eof_ = true;
    notifyReset();
}

void Dataset::refresh()
{
    // An inactive dataset gives an empty bookmark with an invalid key, so gotoBookmark is not
    // tried.
    const Bookmark place = isActive() ? bookmark() : Bookmark();
    const int recNo = current_;
    // Grids stay quiet through close and open and get one reset, plus the current row, when
    // enableControls brings the count back to zero.
    disableControls();
    try {
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    // Row ids are new after open(), so only a bookmark with a key can match; otherwise the old
    // place is kept, clamped to the new count.
    if (!place.key.isValid() || !gotoBookmark(place))
        setCurrent(std::min(recNo, recordCount() - 1));
    enableControls();
}

void Dataset::execute()
{
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(QStringLiteral("%1: 데이타베이스에 연결되어 있지 않습니다").arg(name()));
    connection_->execute(commandText_, params_);
}

void Dataset::setCurrent(int recNo)
{
    const int count = recordCount();
    // With 5 rows a request for place 9 gives 4 and -1 gives 0; with no rows current_ is -1.
    current_ = count == 0 ? -1 : std::clamp(recNo, 0, count - 1);
    if (!controlsDisabled())
        emit currentChanged(current_);
}

void Dataset::setRecNo(int recNo)
{
    requireBrowse("setRecNo");
    setCurrent(recNo);
    bof_ = eof_ = isEmpty();
}

void Dataset::first()
{
    requireBrowse("first");
    setCurrent(0);
    bof_ = true;
    eof_ = isEmpty();
}

void Dataset::last()
{
    requireBrowse("last");
    setCurrent(recordCount() - 1);
    eof_ = true;
    bof_ = isEmpty();
}

void Dataset::next()
{
    requireBrowse("next");
    bof_ = isEmpty();
    // At the last row next() does not move but sets eof_, which is how a walk loop ends.
    if (current_ + 1 < recordCount()) {
        setCurrent(current_ + 1);
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireBrowse("prior");
    eof_ = isEmpty();
    // At the first row prior() does not move but sets bof_.
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = false;
    } else {
        bof_ = true;
    }
}

Dataset::Row *Dataset::currentRow()
{
    // current_ is a place among the filtered rows; visible_ turns it into an index into rows_.
    return current_ < 0 ? nullptr : &rows_[size_t(visible_[size_t(current_)])];
}

const Dataset::Row *Dataset::currentRow() const
{
    return current_ < 0 ? nullptr : &rows_[size_t(visible_[size_t(current_)])];
}

const std::vector<QVariant> &Dataset::activeValues() const
{
    // Returned when there is no current row, so callers always get a vector, in this case an empty
    // one.
    static const std::vector<QVariant> none;
    switch (state_) {
    case DatasetState::CalcFields:
        // While the calculated-fields hook runs, every read and write goes to the row being
        // calculated.
        return calcRow_->values;
    case DatasetState::Edit:
    case DatasetState::Insert:
        return buffer_.values;
    default: {
        const Row *row = currentRow();
        return row ? row->values : none;
    }
    }
}

void Dataset::calculateActive() const
{
    // Reading a value may fill calculated fields, so this const reader writes through const_cast.
    auto &self = const_cast<Dataset &>(*this);
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) {
        // Calculated fields of the edit buffer follow its values when they are read.
        if (bufferCalcDirty_) {
            self.bufferCalcDirty_ = false;
            self.calculate(self.buffer_);
        }
    } else if (state_ == DatasetState::Browse && current_ >= 0) {
        calculated(*currentRow());
    }
}

const Dataset::Row &Dataset::calculated(const Row &row) const
{
    // Calculated fields follow from the row's own values: they are worked out when first
    // read, so that opening a long list costs no more than reading it.
    if (!row.calculated) {
        auto &self = const_cast<Dataset &>(*this);
        auto &target = const_cast<Row &>(row);
        self.calculate(target);
        target.calculated = true;
    }
    return row;
}

const QVariant &Dataset::fieldOf(const Row &row, int field) const
{
    // A stored field is what was read: no call for the row's calculated fields.
    return (field < dataFieldCount_ ? row : calculated(row)).values[size_t(field)];
}

QVariant Dataset::value(int index) const
{
    // Only a calculated field needs the row worked out; stored fields are read directly.
    if (index >= dataFieldCount_)
        calculateActive();
    const std::vector<QVariant> &values = activeValues();
    if (index < 0 || size_t(index) >= values.size())
        return QVariant();
    return values[size_t(index)];
}

QVariant Dataset::value(FieldName field) const
{
    const int index = fieldIndex(field);
    // An unknown field throws only on an open dataset; a closed one answers with an invalid
    // variant.
    if (index < 0 && isActive())
        throw DatabaseError(QStringLiteral("%1: 필드 %2 이(가) 없습니다").arg(name(), field.toString()));
    return value(index);
}

QVariant Dataset::valueAt(int row, FieldName field) const
{
    const int index = fieldIndex(field);
    // row indexes all rows read, ignoring both the filter and the edit buffer.
    if (index < 0 || row < 0 || size_t(row) >= rows_.size())
        return QVariant();
    return fieldOf(rows_[size_t(row)], index);
}

void Dataset::setValue(FieldName field, const QVariant &value)
{
    const int index = fieldIndex(field);
    if (index < 0)
        throw DatabaseError(QStringLiteral("%1: 필드 %2 이(가) 없습니다").arg(name(), field.toString()));
    const bool calc = index >= dataFieldCount_;
    std::vector<QVariant> *values = nullptr;
    // Calculated fields can only be written inside the calculated-fields hook, and stored fields
    // only in Edit or Insert; anything else throws.
    if (state_ == DatasetState::CalcFields && calc)
        values = &calcRow_->values;
    else if ((state_ == DatasetState::Edit || state_ == DatasetState::Insert) && !calc)
        values = &buffer_.values;
    if (!values)
        throw DatabaseError(QStringLiteral("%1: 필드 %2 을(를) 지금 바꿀 수 없습니다").arg(name(), field.toString()));
    const QMetaType type(fieldTypes_[size_t(index)]);
    // Texts are cut to their column's capacity before being converted to the field's type, so a
    // value posted later fits its column.
    QVariant stored = value.isNull() ? QVariant() : FitTextCapacity(textCapacities_[size_t(index)], value);
    if (!stored.isNull() && stored.metaType() != type)
        stored.convert(type);
    (*values)[size_t(index)] = stored;
    // Changing a stored field makes the buffer's calculated fields stale, so they are worked out
    // again on the next read.
    if (!calc)
        bufferCalcDirty_ = true;
}

void Dataset::calculate(Row &row)
{
    // Nothing happens without a hook or without calculated fields.
    if (!onCalcFields || dataFieldCount_ == fields_.size())
        return;
    // state_ and calcRow_ are saved and restored, so a hook that reads another row's calculated
    // field can start a nested calculation and still return to its own row.
    const DatasetState saved = state_;
    Row *savedRow = calcRow_;
    state_ = DatasetState::CalcFields;
    calcRow_ = &row;
    // Calculated slots are cleared first, so a field the hook does not set reads as NULL instead
    // of an old result.
    for (int i = dataFieldCount_; i < fields_.size(); ++i)
        row.values[size_t(i)] = QVariant();
    try {
        onCalcFields(*this);
    } catch (...) {
        state_ = saved;
        calcRow_ = savedRow;
        throw;
    }
    state_ = saved;
    calcRow_ = savedRow;
}

void Dataset::requireBrowse(const char *operation) const
{
    if (state_ != DatasetState::Browse)
        throw DatabaseError(QStringLiteral("%1: %2 needs an open dataset that is not being edited")
                                .arg(name(), QLatin1String(operation)));
}

void Dataset::edit()
{
    requireBrowse("edit");
    if (isEmpty())
        throw DatabaseError(QStringLiteral("%1: 고칠 행이 없습니다").arg(name()));
    // The buffer is a copy; the stored row is replaced only when post succeeds.
    buffer_ = *currentRow();
    // A row that was never calculated would otherwise show invalid calculated fields in the
    // buffer.
    bufferCalcDirty_ = !buffer_.calculated;
    state_ = DatasetState::Edit;
}

void Dataset::insert()
{
    requireBrowse("insert");
    beginNewRow(false);
}

void Dataset::append()
{
    requireBrowse("append");
    beginNewRow(true);
}

void Dataset::beginNewRow(bool atEnd)
{
    // The transaction opens before the before-insert hook, so the hook's statements and the later
    // posting commit or roll back together; cached updates open none.
    if (connection_ && !cachedUpdates_)
        insertCommand_ = std::make_unique<WorkTransaction>(*connection_);
    // Set before the hook so that placeNewRowLast() from within the hook survives the line that
    // ORs it below.
    insertAtEnd_ = atEnd;
    try {
        if (beforeInsert)
            beforeInsert(*this);
        buffer_ = Row();
        buffer_.values.resize(size_t(fields_.size())); // NULL everywhere: an invalid variant
        // An empty dataset has no current row to insert before, so the new row goes last.
        insertAtEnd_ = insertAtEnd_ || isEmpty();
        state_ = DatasetState::Insert;
        bufferCalcDirty_ = true;
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // A throwing hook leaves the dataset in Browse with its transaction and cached shifts
        // taken back.
        leaveEditing();
        dropInsertCommand();
        throw;
    }
}

void Dataset::shiftCachedValues(const QString &field, int from, int delta)
{
    const int index = fieldIndex(field);
    if (index < 0 || index >= dataFieldCount_)
        throw DatabaseError(QStringLiteral("%1: 필드 %2 이(가) 없습니다").arg(name(), field));
    // Every row read is shifted, filtered out or not, and loses its calculated values. With from 3
    // and delta 1, values 3 and 4 become 4 and 5.
    for (Row &row : rows_) {
        QVariant &value = row.values[size_t(index)];
        if (!value.isNull() && value.toInt() >= from) {
            value = QVariant(value.toInt() + delta);
            row.calculated = false;
        }
    }
    // Without a transaction of its own the change in the table is already committed.
    if (insertCommand_)
        insertShifts_.push_back({index, from, delta});
    notifyReset();
}

void Dataset::dropInsertCommand()
{
    insertCommand_.reset();
    // The shifts are moved out before replaying them; insertCommand_ is already reset, so the
    // replay records nothing new.
    const std::vector<CachedShift> shifts = std::move(insertShifts_);
    insertShifts_.clear();
    // Undone from last to first: a shift of from 3, delta 1 is undone as from 4, delta -1, turning
    // 4 and 5 back into 3 and 4.
    for (auto shift = shifts.rbegin(); shift != shifts.rend(); ++shift)
        shiftCachedValues(fields_.at(shift->field), shift->from + shift->delta, -shift->delta);
}

void Dataset::leaveEditing()
{
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert)
        state_ = DatasetState::Browse;
    buffer_ = Row();
}

void Dataset::writeRow(Row &row, bool inserting, const std::vector<QVariant> *original)
{
    const int key = fieldIndex(keyField_);
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < dataFieldCount_; ++i) {
        // The key is never written: the engine supplies it on insert, and it addresses the row on
        // update.
        if (i == key)
            continue;
        // When original is given, unchanged columns are left out; two NULLs count as unchanged.
        if (original && SameValue((*original)[size_t(i)], row.values[size_t(i)]))
            continue;
        columns.append(fields_.at(i));
        values.append(row.values[size_t(i)]);
    }
    if (inserting) {
        QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(updateTable_, columns.join(QLatin1Char(',')),
                               QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        // The engine's new key is read back into the row, so later updates and deletes can address
        // it.
        if (key >= 0)
            sql += QStringLiteral(" returning ") + keyField_;
        QSqlQuery &query = connection_->statement(sql);
        ExecuteBound(query, values);
        if (key >= 0 && query.next())
            row.values[size_t(key)] = query.value(0);
        return;
    }
    if (key < 0)
        throw DatabaseError(QStringLiteral("%1: 이 자료는 고칠 수 없습니다 (행 키 %2 없음)").arg(name(), keyField_));
    // An update with no changed column sends no statement.
    if (columns.isEmpty())
        return;
    values.append(row.values[size_t(key)]);
    // For columns A and B this builds "update T set A=?,B=? where RID=?": the join supplies each
    // "=?," between names, and the template supplies the last "=?".
    const QString sql = QStringLiteral("update %1 set %2=? where %3=?")
                            .arg(updateTable_, columns.join(QStringLiteral("=?,")), keyField_);
    ExecuteBound(connection_->statement(sql), values);
}

void Dataset::writeDelete(const QVariant &key)
{
    if (fieldIndex(keyField_) < 0)
        throw DatabaseError(QStringLiteral("%1: 이 자료는 지울 수 없습니다 (행 키 %2 없음)").arg(name(), keyField_));
    ExecuteBound(connection_->statement(QStringLiteral("delete from %1 where %2=?").arg(updateTable_, keyField_)), {key});
}

void Dataset::post()
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        throw DatabaseError(QStringLiteral("%1: 저장할 변경이 없습니다").arg(name()));
    // The before-post hook reads the calculated fields of the buffer as they stand.
    if (beforePost)
        beforePost(*this);
    // What the hook stored shows the next time the row's calculated fields are read.
    buffer_.calculated = false;

    const bool inserting = state_ == DatasetState::Insert;
    Row row = buffer_;
    if (cachedUpdates_) {
        if (inserting) {
            row.change = Change::Inserted;
        } else if (row.change == Change::None) {
            row.change = Change::Modified;
            row.original = currentRow()->values;
        }
    } else {
        if (!connection_)
            throw DatabaseError(QStringLiteral("%1: 데이타베이스에 연결되어 있지 않습니다").arg(name()));
        // An insert uses the transaction its before-insert hook ran in; an edit opens its own.
        std::unique_ptr<WorkTransaction> command = std::move(insertCommand_);
        if (!command)
            command = std::make_unique<WorkTransaction>(*connection_);
        try {
            writeRow(row, inserting, inserting ? nullptr : &currentRow()->values);
        } catch (...) {
            // The engine refused the row, not the transaction: what the before-insert hook
            // did stays with the insert for a retry or a cancel.
            if (inserting)
                insertCommand_ = std::move(command);
            throw;
        }
        if (!command->commit()) {
            // The transaction is gone with what the before-insert hook did: the insert goes whole.
            if (inserting) {
                leaveEditing();
                dropInsertCommand();
            }
            throw DatabaseError(QStringLiteral("%1: 변경 내용을 저장하지 못했습니다").arg(name()));
        }
        // After the commit the cached shifts are permanent and no longer to be taken back.
        insertShifts_.clear();
    }

    if (inserting) {
        row.id = nextId_++;
        if (insertAtEnd_) {
            rows_.push_back(std::move(row));
            // An appended row is shown at once, without going through the filter.
            visible_.push_back(int(rows_.size()) - 1);
            current_ = recordCount() - 1;
        } else {
            // The new row takes the current row's index in rows_, so after the rebuild the same
            // place shows it whenever it passes the filter.
            rows_.insert(rows_.begin() + visible_[size_t(current_)], std::move(row));
            rebuildVisible();
        }
    } else {
        *currentRow() = std::move(row);
    }
    state_ = DatasetState::Browse;
    buffer_ = Row();
    if (afterPost)
        afterPost(*this);
    if (inserting)
        notifyReset();
    else
        notifyRow(current_);
}

void Dataset::cancel()
{
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert)
        return;
    leaveEditing();
    dropInsertCommand();
    notifyRow(current_);
}

void Dataset::deleteRecord()
{
    requireBrowse("delete");
    if (isEmpty())
        throw DatabaseError(QStringLiteral("%1: 지울 행이 없습니다").arg(name()));
    std::unique_ptr<WorkTransaction> command;
    // The transaction opens before the before-delete hook, so the hook's statements commit
    // together with the delete.
    if (connection_)
        command = std::make_unique<WorkTransaction>(*connection_);
    if (beforeDelete)
        beforeDelete(*this);
    Row *row = currentRow();
    const int key = fieldIndex(keyField_);
    if (cachedUpdates_) {
        // A cached insert was never in the table, so deleting it leaves nothing to delete later.
        if (row->change != Change::Inserted && key >= 0)
            deletedKeys_.push_back(row->values[size_t(key)]);
    } else {
        writeDelete(key >= 0 ? row->values[size_t(key)] : QVariant());
    }
    if (command && !command->commit())
        throw DatabaseError(QStringLiteral("%1: 행을 지우지 못했습니다").arg(name()));
    // The row leaves memory only after the commit, so a failed delete keeps it.
    rows_.erase(rows_.begin() + visible_[size_t(current_)]);
    const int recNo = current_;
    rebuildVisible();
    // The same place is kept, which now shows the next row, or the new last row if the last one
    // was deleted.
    current_ = visible_.empty() ? -1 : std::min(recNo, recordCount() - 1);
    if (afterDelete)
        afterDelete(*this);
    notifyReset();
}

int Dataset::pendingUpdates() const
{
    // Each cached delete counts once, and so does each changed row, inserted or modified.
    return int(deletedKeys_.size()
               + std::count_if(rows_.begin(), rows_.end(), [](const Row &row) { return row.change != Change::None; }));
}

void Dataset::applyUpdates()
{
    if (pendingUpdates() == 0)
        return;
    if (!connection_)
        throw DatabaseError(QStringLiteral("%1: 데이타베이스에 연결되어 있지 않습니다").arg(name()));
    WorkTransaction command(*connection_);
    // Deletes go first, then inserts and updates, all in one transaction.
    for (const QVariant &key : deletedKeys_)
        writeDelete(key);
    for (Row &row : rows_)
        if (row.change != Change::None)
            writeRow(row, row.change == Change::Inserted, row.original.empty() ? nullptr : &row.original);
    if (!command.commit())
        throw DatabaseError(QStringLiteral("%1: 변경 내용을 저장하지 못했습니다").arg(name()));
    // Flags are cleared only after the commit, so a failure leaves every change pending for
    // another try.
    deletedKeys_.clear();
    for (Row &row : rows_) {
        row.change = Change::None;
        row.original.clear();
    }
}

Bookmark Dataset::bookmark() const
{
    return bookmarkOf(current_);
}

Bookmark Dataset::bookmarkOf(int recNo) const
{
    if (recNo < 0 || recNo >= recordCount())
        return {};
    const Row &row = rows_[size_t(visible_[size_t(recNo)])];
    const int key = fieldIndex(keyField_);
    // A bookmark carries the row's id and, when a key field exists, its key.
    return {row.id, key >= 0 ? row.values[size_t(key)] : QVariant()};
}

bool Dataset::gotoBookmark(const Bookmark &bookmark)
{
    const int key = fieldIndex(keyField_);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < recordCount(); ++i) {
            const Row &row = rows_[size_t(visible_[size_t(i)])];
            // The first pass matches by id, which holds within one open; the second matches by
            // key, which survives a refresh, and a NULL key never matches.
            const bool match = pass == 0 ? row.id == bookmark.row
                                         : key >= 0 && !bookmark.key.isNull() && SameValue(row.values[size_t(key)], bookmark.key);
            if (match) {
                setCurrent(i);
                // A found row is neither at the start nor at the end of a walk.
                bof_ = eof_ = false;
                return true;
            }
        }
    }
    return false;
}

void Dataset::rebuildVisible()
{
    visible_.clear();
    visible_.reserve(rows_.size());
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!filtered_ || !filter_ || filter_(*this, i))
            visible_.push_back(i);
}

void Dataset::setFilter(Filter filter)
{
    filter_ = std::move(filter);
    // A new filter takes effect at once only when filtering is on and the dataset is open.
    if (filtered_ && isActive())
        setFiltered(true);
}

void Dataset::setFilter(Filter filter, std::vector<int> passing)
{
    filter_ = std::move(filter);
    filtered_ = true;
    if (!isActive())
        return;
    requireBrowse("filter");
    // passing is used as given, so the caller must list exactly the rows the filter accepts, in
    // rows_ order.
    visible_ = std::move(passing);
    showFirstVisible();
}

void Dataset::setFiltered(bool filtered)
{
    filtered_ = filtered;
    if (!isActive())
        return;
    requireBrowse("filter");
    rebuildVisible();
    showFirstVisible();
}

void Dataset::showFirstVisible()
{
    current_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    notifyReset();
}

void Dataset::enableControls()
{
    // Extra calls at zero are ignored. Only the last of nested enables sends one reset and the
    // current place.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        emit rowsReset();
        emit currentChanged(current_);
    }
}

void Dataset::notifyReset()
{
    if (!controlsDisabled())
        emit rowsReset();
}

void Dataset::notifyRow(int recNo)
{
    if (!controlsDisabled() && recNo >= 0)
        emit rowChanged(recNo);
}

int LocateRow(const Dataset &dataset, const QString &field, const QVariant &value)
{
    const int index = dataset.fieldIndex(field);
    // A NULL never matches, since the search skips NULL candidates.
    if (index < 0 || value.isNull())
        return -1;
    for (int row = 0; row < dataset.recordCount(); ++row) {
        const QVariant candidate = dataset.valueOf(row, index);
        // Places are searched in order, so the first match wins.
        if (!candidate.isNull() && candidate == value)
            return row;
    }
    return -1;
}

void PostEdit(Dataset &rows)
{
    if (rows.state() == DatasetState::Edit || rows.state() == DatasetState::Insert)
        rows.post();
}

void GotoOrder(Dataset &rows, int order)
{
    const int odrf = rows.fieldIndex("ODRF");
    for (int row = 0; row < rows.recordCount(); ++row) {
        // With ODRF 1, 3, 5 and order 4, place 2 becomes current; order 6 goes to last(). Without
        // an ODRF field each value reads as 0.
        if (rows.valueOf(row, odrf).toInt() >= order) {
            rows.setRecNo(row);
            return;
        }
    }
    rows.last();
}

QuietWalk::~QuietWalk()
{
    // freeze_ is destroyed after this body, so moving back emits nothing; its enableControls then
    // redraws once. A walk left in editing keeps its row.
    if (rows_.isActive() && rows_.state() == DatasetState::Browse)
        rows_.gotoBookmark(place_);
}

} // namespace vek
