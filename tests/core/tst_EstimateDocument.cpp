/*
 * Checks reading and writing estimate documents, files of fixed 448-byte records: a header record
 * carrying the project name and a row count, then one record per NDTAIL row. The helpers fill a
 * TempDatabase with every kind of row and read rows back normalized: NULL kept, doubles at four
 * decimals, texts right-trimmed. That way the checks ignore padding and floating-point noise.
 * Reading replaces the table's contents, and the checks cover a hand-made fixture, a byte-exact
 * save/reopen round trip and damaged or out-of-range input. They also confirm that a failed read
 * or save leaves both the database and the files on disk as they were.
 */
#include "core/Currency.h"
#include "core/DataModule.h"
#include "core/EstimateColumns.h"
#include "core/EstimateDocument.h"
#include "core/EstimateRecord.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace vek;

namespace {

// Every record, header included, has this size, so a saved file is RecordSize * (rows + 1) bytes.
constexpr int RecordSize = 448;
const QString SampleProject = QStringLiteral("시험공사 견적");
// The product in double precision is not exactly 0.011. The round-trip check uses it to prove that
// both rate rows still hold one identical value.
const double RateOf1_1Percent = 1.1 * 0.01; // 0.011000000000000001, as the rate dialog computes it

// Only trailing U+0020 blanks are removed. Leading blanks and other whitespace stay.
QString RightTrimmed(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

// Every stored row in table order (RID), each its 44 columns: NULL as such, numbers as their
// value with four decimals (the precision of a document), texts without the blanks that
// pad them in transfer.
QList<QVariantList> StoredRows(TempDatabase &db)
{
    // Columns come in EstimateColumns() order, so index c lines up with the lists
    // EstimateRowValues builds.
    QSqlQuery query = db.module().SQLConect.select(
        QStringLiteral("select %1 from NDTAIL order by RID").arg(EstimateColumns().join(u',')));
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            // NULL is tested before the type so that a NULL column stays an invalid QVariant and
            // never becomes 0 or an empty text.
            if (query.isNull(i))
                row.append(QVariant());
            else if (value.typeId() == QMetaType::Double)
                row.append(Currency::fromDouble(value.toDouble()).toDouble());
            else if (value.typeId() == QMetaType::QString)
                row.append(RightTrimmed(value.toString()));
            else
                row.append(value);
        }
        rows.append(row);
    }
    return rows;
}

// An estimate with every level and row kind, texts at their capacities, numbers with more
// than four decimals, a row marked for a move and a rate of 1.1 % linking two rows.
void StoreEveryKindOfRow(TempDatabase &db)
{
    // Fifteen two-character pairs and fifty repeats fill NAME and NOADD, while the 20-character
    // STAN tests its own width.
    const QString name30 = QString(15, u'철');
    const QString note100 = QString(50, u'가');
    const QList<QVariantHash> rows = {
        {{"ACODE", 1}, {"UNIT", "식"}, {"NOADD", "토목공사"}, {"INO", 1}, {"PCST11", 1234567.891}, {"CSTTAL", 1234567.891},
         {"TAG", "A"}, {"ABFS", "A"}, {"SUB", 1}, {"ODRF", 1}, {"ETC", "가나다"}},
        {{"ACODE", 2}, {"NOADD", "제경비"}, {"TAG", "R"}, {"ABFS", "A"}, {"NORT", 1}, {"ODRF", 2}},
        {{"ACODE", 3}, {"TAG", "T"}, {"ABFS", "A"}, {"ICD1", 3}, {"ODRF", 3}},
        {{"ACODE", 1}, {"BCODE", 1}, {"NOADD", note100}, {"TAG", "B"}, {"ABFS", "B"}, {"SUB", 1}, {"ODRF", 1}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NOADD", "터파기"}, {"TAG", "F"}, {"ABFS", "F"}, {"ODRF", 1},
         {"PAGEA", "ab"}, {"PAGEB", "1234"}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", name30}, {"STAN", QString(20, u'x')}, {"UNIT", "㎥"},
         {"NOADD", "2*3.5"}, {"INO", 7.00005}, {"PCST11", 65000.5}, {"PCST12", 455003.5}, {"PRT1", RateOf1_1Percent},
         {"TAG", "N"}, {"ABFS", "S"}, {"ODRF", 1}, {"MVE", "T"}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "거푸집"}, {"INO", 10}, {"LCST11", 1234.56789},
         {"TAG", "D"}, {"ABFS", "S"}, {"ICD1", 1}, {"ICD2", 2}, {"ICD3", 3}, {"ODRF", 2}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "공구손료"}, {"NORT", 1}, {"PRT1", RateOf1_1Percent},
         {"PCST11", 5005.04}, {"TAG", "R"}, {"ABFS", "S"}, {"ODRF", 3}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"TAG", "T"}, {"ABFS", "S"}, {"ICD1", 1}, {"ODRF", 4},
         {"CSTTAL", -0.03125}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "보통인부"}, {"TAG", "M"}, {"ABFS", "S"}, {"NORT", 3},
         {"ODRF", 5}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "제외"}, {"TAG", "E"}, {"ABFS", "S"}, {"ODRF", 6}},
        {{"NAME", "목재"}, {"ICD1", 1}, {"ICD2", 2}, {"ICD3", 3}, {"RECV", 1234.5}, {"LRTE", 0.5}, {"TAG", "N"},
         {"ABFS", "X"}, {"ODRF", 1}, {"PCSTA", 1.5}, {"PCSTB", -2.5}, {"PCSTC", 99999999.9999}},
        {{"NAME", "못"}, {"ICD1", 1}, {"ICD2", 2}, {"ICD3", 3}, {"TAG", "N"}, {"ABFS", "X"}, {"ODRF", 2}},
        {{"NAME", "재료비"}, {"NOADD", "1+2"}, {"TAG", "E"}, {"ABFS", "W"}, {"ODRF", 1}},
    };
    // Rows are inserted in list order, which StoredRows reads back by RID.
    for (const QVariantHash &row : rows)
        db.insertRow(row);
}

// The fixture holds 12 records: a header and 11 rows.
QByteArray Sample()
{
    return ReadTestFile(TestFixturePath(QStringLiteral("SampleEstimate.Vek")));
}

// The byte array is taken by value, so the caller's sample stays unchanged.
QByteArray WithByte(QByteArray bytes, int offset, char value)
{
    bytes[offset] = value;
    return bytes;
}

// The sample's rows as its layout script writes them; other columns 0 or empty.
QList<QVariantList> SampleRows()
{
    // The fixture's NAME holds 14 repeats of one character followed by an ASCII x.
    const QString cut = QString(14, u'가') + u'x';
    const QList<QVariantHash> rows = {
        {{"ACODE", 1}, {"UNIT", "식"}, {"NOADD", "토목공사"}, {"INO", 1.0}, {"PCST11", 1000.0}, {"PCST12", 1000.0},
         {"LCST11", 500.0}, {"LCST12", 500.0}, {"CSTTAL", 1500.0}, {"TAG", "A"}, {"ABFS", "A"}, {"SUB", 1}, {"ODRF", 1}},
        {{"ACODE", 1}, {"BCODE", 1}, {"UNIT", "식"}, {"ETC", "비고"}, {"NOADD", "기초공사"}, {"INO", 2.0}, {"TAG", "B"},
         {"ABFS", "B"}, {"ODRF", 1}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"UNIT", "식"}, {"NOADD", "터파기"}, {"INO", 1.0}, {"TAG", "F"},
         {"ABFS", "F"}, {"ODRF", 1}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "레미콘"}, {"STAN", "25-240-15"}, {"UNIT", "㎥"},
         {"NOADD", "2*3.5"}, {"INO", 7.0}, {"PCST11", 65000.5}, {"PCST12", 455003.5}, {"PRT1", 0.011},
         {"PAGEA", "12"}, {"PAGEB", "3"}, {"TAG", "N"}, {"ABFS", "S"}, {"ODRF", 1}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "거푸집"}, {"UNIT", "㎡"}, {"INO", 10.0},
         {"LCST11", 1234.5678}, {"TAG", "D"}, {"ABFS", "S"}, {"ICD1", 1}, {"ICD2", 2}, {"ICD3", 3}, {"ODRF", 2}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "공구손료"}, {"UNIT", "식"}, {"NORT", 1},
         {"PRT1", 0.011}, {"TAG", "R"}, {"ABFS", "S"}, {"ODRF", 3}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"TAG", "T"}, {"ABFS", "S"}, {"ICD1", 1}, {"ODRF", 4}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "보통인부"}, {"NORT", 3}, {"TAG", "M"}, {"ABFS", "S"},
         {"ODRF", 5}},
        {{"ACODE", 1}, {"BCODE", 1}, {"SCODE", 1}, {"NAME", "제외항목"}, {"CSTTAL", -0.0312}, {"TAG", "E"},
         {"ABFS", "S"}, {"ODRF", 6}, {"SUB", 1}},
        {{"NAME", cut}, {"ICD1", 1}, {"ICD2", 2}, {"ICD3", 3}, {"RECV", 1234.5}, {"LRTE", 0.0005}, {"TAG", "N"},
         {"ABFS", "X"}, {"ODRF", 1}},
        {{"NAME", "재료비"}, {"NOADD", "1+2"}, {"TAG", "E"}, {"ABFS", "W"}, {"ODRF", 1}},
    };
    QList<QVariantList> result;
    for (const QVariantHash &row : rows)
        result.append(EstimateRowValues(row));
    return result;
}

} // namespace

class TestEstimateDocument : public QObject {
    Q_OBJECT
private slots:
    // The database starts with StoreEveryKindOfRow's 14 rows, yet after reading it holds exactly
    // the fixture's 11. Reading therefore replaces the table and returns the header's project
    // name.
    void opensADocumentLaidOutByHand()
    {
        TempDatabase db;
        StoreEveryKindOfRow(db);
        QCOMPARE(ReadEstimateDocument(TestFixturePath(QStringLiteral("SampleEstimate.Vek"))), SampleProject);

        const QList<QVariantList> stored = StoredRows(db);
        const QList<QVariantList> expected = SampleRows();
        QCOMPARE(stored.size(), expected.size());
        const QStringList &columns = EstimateColumns();
        for (int r = 0; r < stored.size(); ++r)
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant &got = stored[r][c];
                const QVariant &want = expected[r][c];
                // Expected texts compare as texts and everything else as doubles. So an integer
                // expectation matches a stored double of the same value, and a stored NULL matches
                // an expected 0.
                const bool same = want.typeId() == QMetaType::QString ? got.toString() == want.toString()
                                                                      : got.toDouble() == want.toDouble();
                QVERIFY2(same, qPrintable(QStringLiteral("row %1 %2: %3, not %4")
                                              .arg(r + 1).arg(columns[c], got.toString(), want.toString())));
            }
    }

    // Saves the 14 rows, drops that database, then opens the file into a new one. Every column
    // must come back at four decimals, and a second save must give the same bytes.
    void aSavedEstimateOpensAfterARestartAsItWas()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("견적.Vek"));
        const QString project = QStringLiteral("서울 지하철 9호선 정거장 신축공사"); // 33 bytes
        QList<QVariantList> before;
        {
            TempDatabase db;
            StoreEveryKindOfRow(db);
            before = StoredRows(db);
            WriteEstimateDocument(path, project);
        }
        const QByteArray saved = ReadTestFile(path);
        // With 14 rows the file is 448 * 15 = 6720 bytes.
        QCOMPARE(saved.size(), RecordSize * (before.size() + 1));
        // Hidden files are listed too, so no temporary or backup file may remain next to the saved
        // document.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("견적.Vek")});

        TempDatabase fresh;
        // The 33-byte project name comes back shortened by its last two characters, so the header
        // keeps only part of a long name.
        QCOMPARE(ReadEstimateDocument(path), QStringLiteral("서울 지하철 9호선 정거장 신축"));
        QList<QVariantList> expected = before;
        const int mve = EstimateColumns().indexOf("MVE");
        for (QVariantList &row : expected)
            row[mve] = QStringLiteral("F");
        QCOMPARE(StoredRows(fresh), expected);

        // Both rows of the 1.1 % rate still hold the one same value.
        const QVariant rate = fresh.scalar(QStringLiteral("select PRT1 from NDTAIL where TAG='R' and ABFS='S'"));
        QCOMPARE(fresh.scalar(QStringLiteral("select count(*) from NDTAIL where PRT1=?"), {rate}).toInt(), 2);

        // Saved again, the document is the same to the byte.
        const QString again = folder.filePath(QStringLiteral("again.Vek"));
        WriteEstimateDocument(again, QStringLiteral("서울 지하철 9호선 정거장 신축"));
        // Saving the shortened name again reproduces the first file exactly, so the shortening is
        // stable.
        QCOMPARE(ReadTestFile(again), saved);
    }

    // Each case breaks size, order or field content: lengths that are not a whole number of
    // records, a count that no longer matches, all zeros, plain text, a header out of place or
    // repeated, a NAME length byte of 31 at record offset 12, and an ABFS byte of Q at offset 410.
    void refusesWhatIsNoWholeDocumentAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray sample = Sample();
        // The fixture must keep exactly 12 records, or the offsets below point at the wrong
        // fields.
        QVERIFY(sample.size() == 12 * RecordSize);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("447 bytes") << sample.left(447);
        QTest::newRow("a byte short") << sample.chopped(1);
        QTest::newRow("a byte over") << sample + 'x';
        QTest::newRow("its last record missing") << sample.chopped(RecordSize);
        QTest::newRow("896 zero bytes") << QByteArray(2 * RecordSize, '\0');
        QTest::newRow("a text file") << QByteArray("ACODE;BCODE;NAME\n1;0;레미콘\n").leftJustified(2 * RecordSize, ' ');
        QTest::newRow("a row before the header")
            << sample.mid(RecordSize, RecordSize) + sample.left(RecordSize) + sample.mid(2 * RecordSize);
        QTest::newRow("a second header") << sample.chopped(RecordSize) + sample.left(RecordSize);
        QTest::newRow("NAME length 31") << WithByte(sample, 4 * RecordSize + 12, 31);
        QTest::newRow("header NAME length 31") << WithByte(sample, 12, 31);
        QTest::newRow("ABFS Q") << WithByte(sample, 3 * RecordSize + 410, 'Q');
    }
    // A file larger than any memory is refused by its size, before it is read.
    void refusesAFileLargerThanAnyMemory()
    {
        TempDatabase db;
        const QString path = db.home().filePath(QStringLiteral("huge.Vek"));
        QVERIFY(WriteTestFile(path, Sample()));
        // The cast makes the product 64-bit before it is passed as a file size.
        QVERIFY(QFile::resize(path, qint64(RecordSize) * 5000000000));
        QVERIFY_THROWS_EXCEPTION(DocumentError, ReadEstimateDocument(path));
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from NDTAIL")).toInt(), 0);
    }
    // Every broken file gives the same message: a leading space, a newline, then the path. The
    // rows already stored stay exactly as they were.
    void refusesWhatIsNoWholeDocumentAndChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        TempDatabase db;
        StoreEveryKindOfRow(db);
        const QList<QVariantList> before = StoredRows(db);
        const QString path = db.home().filePath(QStringLiteral("broken.Vek"));
        QVERIFY(WriteTestFile(path, bytes));
        try {
            ReadEstimateDocument(path);
            QFAIL("the file was read");
        } catch (const DocumentError &error) {
            QCOMPARE(error.message(), QStringLiteral(" 내역서파일이 아니거나 손상된 파일입니다.\n") + path);
        }
        QCOMPARE(StoredRows(db), before);
    }

    // A fixed-point value that a save could not write again is refused on opening, naming
    // the row and the column; a value just inside opens and saves again.
    void opensOnlyWhatCanBeSavedAgain_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the largest raw value") << std::numeric_limits<qint64>::max() << false;
        QTest::newRow("the smallest raw value") << std::numeric_limits<qint64>::min() << false;
        QTest::newRow("9.2 x 10^18") << qint64(9200000000000000000) << true;
        QTest::newRow("-9.2 x 10^18") << qint64(-9200000000000000000) << true;
    }
    void opensOnlyWhatCanBeSavedAgain()
    {
        QFETCH(qint64, raw);
        QFETCH(bool, opens);
        TempDatabase db;
        StoreEveryKindOfRow(db);
        const QList<QVariantList> before = StoredRows(db);
        const QString path = db.home().filePath(QStringLiteral("edge.Vek"));
        QByteArray bytes = Sample();
        // Record 3 is the third row after the header, so the expected message names row 3 and the
        // PCST11 column.
        constexpr int MaterialPrice = 200; // PCST11
        // The raw integer's bytes are copied in the machine's own order over the 8-byte field.
        bytes.replace(3 * RecordSize + MaterialPrice, 8, QByteArray(reinterpret_cast<const char *>(&raw), 8));
        QVERIFY(WriteTestFile(path, bytes));
        try {
            ReadEstimateDocument(path);
            // A value that opens must also save again. A DocumentError from the save lands in the
            // handler, where opens is true and the check fails.
            QVERIFY(opens);
            WriteEstimateDocument(db.home().filePath(QStringLiteral("again.Vek")), SampleProject);
        } catch (const DocumentError &error) {
            QVERIFY2(!opens, error.what());
            QVERIFY2(error.message().startsWith(QStringLiteral(" 내역서파일이 아니거나 손상된 파일입니다.\n") + path
                                                + QStringLiteral("\n3번째 행: PCST11: ")),
                     error.what());
            QCOMPARE(StoredRows(db), before);
        }
    }

    // Bytes 432 to 435 of the header hold the row count. Zeroed, the file still opens with all 11
    // rows.
    void aHeaderThatCountsNoRowsOpens()
    {
        TempDatabase db;
        const QString path = db.home().filePath(QStringLiteral("uncounted.Vek"));
        QByteArray bytes = Sample();
        bytes.replace(432, 4, QByteArray(4, '\0'));
        QVERIFY(WriteTestFile(path, bytes));
        QList<int> progress;
        QCOMPARE(ReadEstimateDocument(path, [&progress](int percent) { progress.append(percent); }), SampleProject);
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from NDTAIL")).toInt(), 11);
        // Without a count the gauge counts against 100 rows.
        QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }

    // The message names the file and says why in words.
    void aFileThatCannotBeReadChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing") << QStringLiteral("missing.Vek") << QStringLiteral("파일이나 폴더가 없습니다");
        QTest::newRow("a folder") << QStringLiteral("folder.Vek") << QStringLiteral("같은 이름의 폴더가 있습니다");
    }
    // A missing path and a path naming a folder each give the cause after the path, and the table
    // is left as it was.
    void aFileThatCannotBeReadChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, cause);
        TempDatabase db;
        StoreEveryKindOfRow(db);
        const QList<QVariantList> before = StoredRows(db);
        // The folder exists in both rows, so only the "folder.Vek" case finds it and the missing
        // case really has nothing at its path.
        QVERIFY(QDir(db.home().path()).mkdir(QStringLiteral("folder.Vek")));
        const QString path = db.home().filePath(name);
        try {
            ReadEstimateDocument(path);
            QFAIL("the file was read");
        } catch (const DocumentError &error) {
            QCOMPARE(error.message(), QStringLiteral(" 파일을 읽을 수 없습니다.\n%1\n%2").arg(path, cause));
        }
        QCOMPARE(StoredRows(db), before);
    }

    // A trigger refuses the third row of a three-row file. The whole read must roll back, so
    // earlier rows do not stay, the old rows remain and no transaction is left open.
    void aRowTheDatabaseRefusesTakesBackTheWholeRead()
    {
        TempDatabase db;
        const QString path = db.home().filePath(QStringLiteral("refused.Vek"));
        // The file is written before the old rows go in, and the exception and trigger are
        // committed before the read so it runs under them.
        QByteArray bytes = TEstimateRecord::Header(QStringLiteral("공사"), 3);
        for (const char *name : {"첫째", "둘째", "거부"})
            bytes += TEstimateRecord::FromRow(EstimateRowValues({{"NAME", name}, {"TAG", "N"}, {"ABFS", "X"}}));
        QVERIFY(WriteTestFile(path, bytes));
        StoreEveryKindOfRow(db);
        const QList<QVariantList> before = StoredRows(db);
        WorkConnection &connection = db.module().SQLConect;
        connection.execute(QStringLiteral("CREATE EXCEPTION REFUSED_ROW 'refused by the test'"));
        QVERIFY(connection.commit());
        connection.execute(QStringLiteral("CREATE TRIGGER REFUSE_ROW FOR NDTAIL BEFORE INSERT AS BEGIN "
                                          "IF (NEW.NAME = '거부') THEN EXCEPTION REFUSED_ROW; END"));
        QVERIFY(connection.commit());
        try {
            ReadEstimateDocument(path);
            QFAIL("the refused row was read");
        } catch (const DocumentError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("refused by the test")), error.what());
        }
        QVERIFY(!connection.inTransaction());
        QCOMPARE(StoredRows(db), before);
    }

    // The database's disk fills up while a document is read: the message says so in one
    // line of words, never with a statement, and the working database is as it was.
    void anOpenOnAFullDiskSaysSo()
    {
        SmallFileSystem disk(2560);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        TempDatabase db(disk.path());
        StoreEveryKindOfRow(db);
        const QList<QVariantList> before = StoredRows(db);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("large.Vek"));
        const int rows = 4000;
        QByteArray bytes = TEstimateRecord::Header(QStringLiteral("공사"), rows);
        const QByteArray row = TEstimateRecord::FromRow(
            EstimateRowValues({{"NAME", QString(15, u'철')}, {"NOADD", QString(50, u'가')}, {"TAG", "N"}, {"ABFS", "S"}}));
        // 4000 rows with full-width texts keep the read writing well after the disk is full.
        for (int n = 0; n < rows; ++n)
            bytes += row;
        QVERIFY(WriteTestFile(path, bytes));
        disk.fill();
        try {
            ReadEstimateDocument(path);
            QFAIL("the document was read onto a full disk");
        } catch (const DocumentError &error) {
            const QString message = error.message();
            QVERIFY2(message.contains(QStringLiteral("디스크에 남은 공간이 없습니다")), error.what());
            // The message must not contain the word "insert", so no SQL statement leaks into what
            // the user sees.
            QVERIFY2(!message.contains(QStringLiteral("insert"), Qt::CaseInsensitive), error.what());
        }
        QCOMPARE(StoredRows(db), before);
    }

    void aFailedSaveLeavesTheOldFileAsItWas_data()
    {
        QTest::addColumn<QString>("target");    // relative to a temporary folder
        QTest::addColumn<bool>("outOfRange");   // a CSTTAL of 1e300 in the rows
        QTest::addColumn<QString>("cause");     // what the message says after the path
        // old.Vek already exists, so a save that fails partway must leave the old bytes in place.
        QTest::newRow("a number beyond the fixed-point range") << "old.Vek" << true << "저장할 수 없는 크기의 수입니다 (CSTTAL";
        QTest::newRow("a folder that is a plain file") << "plain/new.Vek" << false << "경로의 폴더가 없습니다";
        QTest::newRow("a target that is a folder") << "folder.Vek" << false << "같은 이름의 폴더가 있습니다";
    }
    void aFailedSaveLeavesTheOldFileAsItWas()
    {
        QFETCH(QString, target);
        QFETCH(bool, outOfRange);
        QFETCH(QString, cause);
        TempDatabase db;
        StoreEveryKindOfRow(db);
        if (outOfRange) {
            // Only the row with TAG D at level S gets the out-of-range CSTTAL.
            db.module().SQLConect.execute(QStringLiteral("update NDTAIL set CSTTAL=? where ABFS='S' and TAG='D'"), {1e300});
            QVERIFY(db.module().SQLConect.commit());
        }
        QTemporaryDir folder;
        const QByteArray old = Sample();
        QVERIFY(WriteTestFile(folder.filePath(QStringLiteral("old.Vek")), old));
        QVERIFY(WriteTestFile(folder.filePath(QStringLiteral("plain")), "not a folder"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.Vek")));
        // The listing includes hidden entries, so any temporary file left by the failed save would
        // change it.
        const QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const QString path = folder.filePath(target);
        try {
            WriteEstimateDocument(path, QStringLiteral("공사"));
            QFAIL("the save did not fail");
        } catch (const DocumentError &error) {
            // The message starts with a leading space, a newline, the path and another newline,
            // and the cause follows.
            QVERIFY2(error.message().startsWith(QStringLiteral(" 파일을 저장할 수 없습니다.\n") + path + u'\n'), error.what());
            QVERIFY2(error.message().contains(cause), error.what());
        }
        QCOMPARE(ReadTestFile(folder.filePath(QStringLiteral("old.Vek"))), old);
        QCOMPARE(ReadTestFile(folder.filePath(QStringLiteral("plain"))), QByteArray("not a folder"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
        QVERIFY(QDir(folder.filePath(QStringLiteral("folder.Vek"))).isEmpty());
    }

    // Three rows report 1/3, 2/3 and 3/3 as 33, 67 and 100, so 66.7 rounds rather than truncates.
    // An empty project name is allowed.
    void tellsTheProgressOfASaveInWholePercent()
    {
        TempDatabase db;
        for (int i = 1; i <= 3; ++i)
            db.insertRow({{"ACODE", i}, {"TAG", "A"}, {"ABFS", "A"}, {"ODRF", i}});
        QList<int> progress;
        WriteEstimateDocument(db.home().filePath(QStringLiteral("three.Vek")), QString(),
                              [&progress](int percent) { progress.append(percent); });
        QCOMPARE(progress, (QList<int>{33, 67, 100}));
    }
};

VEK_TEST(TestEstimateDocument)
#include "tst_EstimateDocument.moc"
