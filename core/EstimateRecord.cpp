/*
 * Maps a row of the 44 NDTAIL columns to a fixed-size byte record and back, driven by one table
 * that gives each column's offset and kind. Integers are little-endian 32-bit, Fixed values are
 * the little-endian 64-bit raw value of a Currency, texts are a length byte followed by CP949
 * bytes, SUB is one byte, and MVE is not stored. FromRow and ToRow walk the table in the same
 * order. Header marks both TAG and ABFS "G", which is how Classify tells a header from a row,
 * whose ABFS must be one of six level letters. A Fixed value that cannot convert comes out as a
 * NumberError naming its column.
 */
#include "core/EstimateRecord.h"

#include "core/Cp949Text.h"
#include "core/Currency.h"
#include "core/EstimateColumns.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vek {

namespace {

enum class FieldKind { Integer, Fixed, Text, Flag, NotStored };

struct Field {
    int offset;
    FieldKind kind;
    // A text takes capacity + 1 bytes, a length byte and then its letters: STAN at 43 with 20 ends
    // at byte 63, where UNIT starts at 64.
    int capacity = 0; // texts only
};

constexpr Field Integer(int offset) { return {offset, FieldKind::Integer}; }
constexpr Field Fixed(int offset) { return {offset, FieldKind::Fixed}; }
constexpr Field Text(int offset, int capacity) { return {offset, FieldKind::Text, capacity}; }

// The place of each of the 44 columns, in table order. Bytes 186-191, 411-412, 414-415 and
// 444-447 are unused, 402-406 a reserved empty text, 436 and 440 integers written 0.
constexpr std::array<Field, 44> Fields = {{
    Integer(0), Integer(4), Integer(8),                                    // ACODE, BCODE, SCODE
    Text(12, TEstimateRecord::NameBytes), Text(43, 20), Text(64, 4), Text(69, 15), Text(85, 100),  // NAME, STAN, UNIT, ETC, NOADD
    Fixed(192), Fixed(200), Fixed(208), Fixed(216), Fixed(224), Fixed(232), Fixed(240), Fixed(248), // INO .. CSTTAL
    Fixed(256), Fixed(264), Fixed(272), Fixed(280), Fixed(288), Fixed(296),                         // PRT1 .. SRT2
    Fixed(304), Fixed(312), Fixed(320), Fixed(328), Fixed(336), Fixed(344),                         // PRT3 .. SRT4
    Integer(352), Integer(356), Integer(360), Integer(364),                // NORT, ICD1, ICD2, ICD3
    Fixed(368), Fixed(376), Fixed(384),                                    // PCSTA, PCSTB, PCSTC
    Text(392, 4), Text(397, 4),                                            // PAGEA, PAGEB
    Text(407, 1), Text(409, 1),                                            // TAG, ABFS
    {0, FieldKind::NotStored},                                             // MVE
    {413, FieldKind::Flag},                                                // SUB
    Fixed(416), Fixed(424), Integer(432),                                  // RECV, LRTE, ODRF
}};

// Positions in Fields and in EstimateColumns. The header reuses NAME for the project name, UNIT
// for a version text, TAG and ABFS for its "G" marks and ODRF for the row count.
constexpr int NameField = 3;
constexpr int UnitField = 5;
constexpr int TagField = 37;
constexpr int LevelField = 38;
constexpr int OrderField = 43;

// The ABFS letter a data row must carry; "G" is not among them, so no row can pass as a header.
const QString RowLevels = QStringLiteral("ABFSXW");

void PutText(char *record, const Field &field, const QString &text)
{
    // Cutting to capacity before encoding keeps the length byte at or below capacity and the copy
    // inside the field.
    const QByteArray bytes = ToCp949(Cp949Left(text, field.capacity));
    record[field.offset] = char(bytes.size());
    std::memcpy(record + field.offset + 1, bytes.constData(), size_t(bytes.size()));
}

void PutInteger(char *record, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, record + offset);
}

int TextLength(const char *record, const Field &field)
{
    // Read as unsigned so that a byte above 127 is a length, not a negative number.
    return static_cast<unsigned char>(record[field.offset]);
}

// The bytes of a text field, less a last lead byte whose trail byte was cut off.
QString GetText(const char *record, const Field &field)
{
    // A damaged length byte above the capacity still reads no further than the field.
    const int length = std::min(TextLength(record, field), field.capacity);
    const char *bytes = record + field.offset + 1;
    int whole = 0;
    while (whole < length) {
        const auto byte = static_cast<unsigned char>(bytes[whole]);
        // Bytes 0x81 to 0xFE lead a two-byte letter. With length 3 and bytes lead, trail, lead,
        // whole reaches 2, then 2 + 2 > 3 stops the loop and the lone lead byte is dropped.
        const int width = byte >= 0x81 && byte <= 0xFE ? 2 : 1;
        if (whole + width > length)
            break;
        whole += width;
    }
    return FromCp949(QByteArray(bytes, whole));
}

QString OneLetter(const char *record, int field)
{
    return GetText(record, Fields[size_t(field)]);
}

// Runs convert, naming the column in its NumberError.
template <typename Convert> void WithColumnNamed(int column, Convert convert)
{
    try {
        convert();
    } catch (const NumberError &error) {
        // The message gains the column name in front, as in "INO: " followed by the original text.
        throw NumberError(EstimateColumns().at(column).toStdString() + ": " + error.what());
    }
}

} // namespace

QByteArray TEstimateRecord::FromRow(const QVariantList &values)
{
    const QStringList &columns = EstimateColumns();
    if (values.size() != columns.size())
        throw std::invalid_argument("an estimate record holds 44 values, not " + std::to_string(values.size()));
    // Zero-filled, so unused bytes and the room after each text's letters are written as 0.
    QByteArray record(Size, '\0');
    char *out = record.data();
    for (size_t i = 0; i < Fields.size(); ++i) {
        const Field &field = Fields[i];
        const QVariant &value = values.at(qsizetype(i));
        switch (field.kind) {
        case FieldKind::Integer: PutInteger(out, field.offset, value.toInt()); break;
        case FieldKind::Fixed:
            WithColumnNamed(int(i), [&] {
                // Currency::fromDouble throws NumberError for a value it cannot hold; it reaches
                // the caller with the column named.
                qToLittleEndian<qint64>(Currency::fromDouble(value.toDouble()).raw(), out + field.offset);
            });
            break;
        case FieldKind::Text: PutText(out, field, value.toString()); break;
        // Only a value of exactly 1 stores 1; any other value, 2 or -1 included, stores 0.
        case FieldKind::Flag: out[field.offset] = value.toInt() == 1 ? 1 : 0; break;
        // The MVE value given is dropped; ToRow always gives "F" back.
        case FieldKind::NotStored: break;
        }
    }
    return record;
}

QByteArray TEstimateRecord::Header(const QString &projectName, int rowCount)
{
    // Every other field of the header stays 0 or an empty text.
    QByteArray record(Size, '\0');
    char *out = record.data();
    PutText(out, Fields[NameField], projectName);
    PutText(out, Fields[UnitField], QStringLiteral("V1.7"));
    PutText(out, Fields[TagField], QStringLiteral("G"));
    PutText(out, Fields[LevelField], QStringLiteral("G"));
    PutInteger(out, Fields[OrderField].offset, rowCount);
    return record;
}

TEstimateRecord::Kind TEstimateRecord::Classify(const char *record)
{
    // Any text whose length byte exceeds its capacity makes the record invalid before any letter
    // is read.
    for (const Field &field : Fields)
        if (field.kind == FieldKind::Text && TextLength(record, field) > field.capacity)
            return Kind::Invalid;
    const QString tag = OneLetter(record, TagField);
    const QString level = OneLetter(record, LevelField);
    if (tag == u"G" && level == u"G")
        return Kind::Header;
    // The size check is needed because contains() is true for an empty text, so a blank ABFS would
    // otherwise count as a row.
    if (level.size() == 1 && RowLevels.contains(level))
        return Kind::Row;
    return Kind::Invalid;
}

QVariantList TEstimateRecord::ToRow(const char *record)
{
    QVariantList values;
    values.reserve(qsizetype(Fields.size()));
    for (const Field &field : Fields) {
        switch (field.kind) {
        case FieldKind::Integer: values.append(qFromLittleEndian<qint32>(record + field.offset)); break;
        case FieldKind::Fixed: {
            const double value = Currency::fromRaw(qFromLittleEndian<qint64>(record + field.offset)).toDouble();
            // What opens must save again: the value read has to convert back.
            WithColumnNamed(int(&field - Fields.data()), [value] { Currency::fromDouble(value); });
            values.append(value);
            break;
        }
        case FieldKind::Text: {
            // An empty field is a NULL column, as a row made in the program leaves it.
            const QString text = GetText(record, field);
            values.append(text.isEmpty() ? QVariant() : QVariant(text));
            break;
        }
        // Any nonzero byte reads as 1.
        case FieldKind::Flag: values.append(record[field.offset] != 0 ? 1 : 0); break;
        case FieldKind::NotStored: values.append(QStringLiteral("F")); break;
        }
    }
    return values;
}

QString TEstimateRecord::HeaderName(const char *record)
{
    return GetText(record, Fields[NameField]);
}

int TEstimateRecord::HeaderRowCount(const char *record)
{
    return qFromLittleEndian<qint32>(record + Fields[OrderField].offset);
}

} // namespace vek
