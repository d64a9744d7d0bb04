/*
 * Qt Test cases that check how Dataset, reached through the data module, behaves against a
 * temporary database. They cover navigation, bookmarks, posting edits, inserts and deletes,
 * filters, cached updates, paused notifications, refusal of null keys, and field lookup. QTest
 * calls init before each test and cleanup after it, so every case gets a fresh database and module
 * and no rows carry over. Most cases call workItems to seed and open five rows, then compare what
 * the dataset reports with scalar queries run straight on NDTAIL.
 */
#include "core/DataModule.h"
#include "core/DatabaseError.h"
#include "core/EstimateColumns.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace vek;

class TestDataset : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db;

    // Five work items, ODRF 1..5, named a..e.
    Dataset &workItems()
    {
        // Row i gets ACODE and ODRF equal to i and the letter 'a'+i-1 as its name, so i=3 gives
        // ODRF 3 and name "c". ABFS 'A' is what the select below matches on.
        for (int i = 1; i <= 5; ++i)
            db->insertRow({{"ACODE", i}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", i}, {"NAME", QString(QChar('a' + i - 1))}});
        // A reference to the module's own TAlst, so callers act on the module's dataset and not on
        // a copy.
        Dataset &ds = db->module().TAlst;
        ds.setCommandText("select * from NDTAIL where ABFS='A' Order by ODRF");
        ds.open();
        return ds;
    }

    QStringList names(Dataset &ds)
    {
        QStringList result;
        // Leaves the cursor at eof, so a caller that checks the position afterwards must move it
        // first.
        for (ds.first(); !ds.eof(); ds.next())
            result.append(ds.asString("NAME"));
        return result;
    }

private slots:
    void init() { db = std::make_unique<TempDatabase>(); }
    void cleanup() { db.reset(); }

    void navigation()
    {
        Dataset &ds = workItems();
        QCOMPARE(ds.recordCount(), 5);
        // Opening puts the cursor on the first row, where bof is already true; prior there keeps
        // bof and recNo 0.
        QVERIFY(ds.bof());
        QCOMPARE(ds.asString("NAME"), QStringLiteral("a"));
        ds.prior();
        QVERIFY(ds.bof());
        QCOMPARE(ds.recNo(), 0);
        // eof here means the cursor is on the last row, not past it: the name is still readable,
        // and next leaves recNo at 4.
        ds.last();
        QVERIFY(ds.eof());
        QCOMPARE(ds.asString("NAME"), QStringLiteral("e"));
        ds.next();
        QVERIFY(ds.eof());
        QCOMPARE(ds.recNo(), 4);
        // recNo is zero-based, so 2 is the third row, ODRF 3.
        ds.setRecNo(2);
        QCOMPARE(ds.asInteger("ODRF"), 3);
        QCOMPARE(names(ds), (QStringList{"a", "b", "c", "d", "e"}));
        // An unknown field name throws, whereas a known field on an empty dataset reads as null
        // (see anEmptyDatasetHasNoRow).
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.value("NOSUCHFIELD"));
    }

    // Inside a transaction a select opened again runs again, with its new parameters, and
    // sees what the transaction changed since.
    void reopeningInsideATransactionReadsAgain()
    {
        workItems();
        WorkTransaction command(db->module().SQLConect);
        Dataset &ds = db->module().sQTmp;
        const QString sql = "select NAME from NDTAIL where ABFS='A' and ODRF>=? order by ODRF";
        // Two passes show that reopening runs the query again each time, even with the same text
        // used before.
        for (int pass = 0; pass < 2; ++pass) {
            ds.setCommandText(sql, {4});
            ds.open();
            QCOMPARE(names(ds), (QStringList{"d", "e"}));
            ds.setCommandText(sql, {2});
            ds.open();
            QCOMPARE(names(ds), (QStringList{"b", "c", "d", "e"}));
        }
        // This change is not committed yet, but the reopened select in the same transaction sees
        // "z".
        db->module().SQLConect.execute("update NDTAIL set NAME='z' where ODRF=5");
        ds.setCommandText(sql, {4});
        ds.open();
        QCOMPARE(names(ds), (QStringList{"d", "z"}));
        QVERIFY(command.commit());
    }

    void anEmptyDatasetHasNoRow()
    {
        // Nothing was inserted, so the table is empty when TAlst opens.
        Dataset &ds = db->module().TAlst;
        ds.open();
        QVERIFY(ds.isEmpty() && ds.bof() && ds.eof());
        // With no row, recNo is -1, and edit and delete throw instead of acting on nothing.
        QCOMPARE(ds.recNo(), -1);
        QVERIFY(ds.value("ACODE").isNull());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.edit());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.deleteRecord());
    }

    void bookmarksSurviveARefresh()
    {
        Dataset &ds = workItems();
        // Row 3 is "d", with ODRF 4.
        ds.setRecNo(3);
        const Bookmark mark = ds.bookmark();
        ds.first();
        QVERIFY(ds.gotoBookmark(mark));
        QCOMPARE(ds.asString("NAME"), QStringLiteral("d"));
        // Another row goes in before it: refresh and the bookmark still find it.
        db->insertRow({{"ACODE", 9}, {"ABFS", "A"}, {"TAG", "A"}, {"ODRF", 0}, {"NAME", "z"}});
        // The new row has ODRF 0 and sorts first, so after refresh "d" moves from row 3 to row 4
        // and the cursor stays on it.
        ds.refresh();
        QCOMPARE(ds.asString("NAME"), QStringLiteral("d"));
        QCOMPARE(ds.recNo(), 4);
        ds.first();
        QVERIFY(ds.gotoBookmark(mark));
        QCOMPARE(ds.asString("NAME"), QStringLiteral("d"));
    }

    void editPostsOnlyToItsRow()
    {
        Dataset &ds = workItems();
        // Row 1 is "b", whose ACODE is 2; the count query confirms that no other row took the new
        // name.
        ds.setRecNo(1);
        ds.edit();
        ds.setValue("NAME", "바뀐 이름");
        QCOMPARE(ds.state(), DatasetState::Edit);
        ds.post();
        QCOMPARE(ds.state(), DatasetState::Browse);
        QCOMPARE(db->scalar("select NAME from NDTAIL where ACODE=2").toString(), QStringLiteral("바뀐 이름"));
        QCOMPARE(db->scalar("select count(*) from NDTAIL where NAME='바뀐 이름'").toInt(), 1);
        ds.setRecNo(2);
        ds.edit();
        ds.setValue("NAME", "버림");
        // cancel throws away the unposted value, and the row reads "c" again.
        ds.cancel();
        QCOMPARE(ds.asString("NAME"), QStringLiteral("c"));
        // Outside Edit or Insert state, setValue throws.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.setValue("NAME", "x"));
    }

    void deleteRemovesTheCurrentRow()
    {
        Dataset &ds = workItems();
        ds.last();
        // Deleting the last row leaves the cursor on the new last row, "d".
        ds.deleteRecord();
        QCOMPARE(ds.recordCount(), 4);
        QCOMPARE(ds.asString("NAME"), QStringLiteral("d"));
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 4);
    }

    void insertGoesBeforeTheCurrentRowAppendAfterTheLast()
    {
        Dataset &ds = workItems();
        ds.setRecNo(1);
        // insert places the new row before the current one ("b"), and after post the cursor stays
        // at row 1.
        ds.insert();
        // The three keys are set because a null key is refused on post (see aNullKeyIsRefused).
        ds.setValue("ACODE", 7);
        ds.setValue("BCODE", 0);
        ds.setValue("SCODE", 0);
        ds.setValue("NAME", "new");
        ds.post();
        QCOMPARE(ds.recNo(), 1);
        // RID is read back after post and is positive.
        QVERIFY(ds.value("RID").toInt() > 0);
        // The dataset keeps rows where they were placed and does not re-sort them by ODRF, so
        // "new" stays before "b" and "end" goes last.
        ds.append();
        ds.setValue("ACODE", 8);
        ds.setValue("BCODE", 0);
        ds.setValue("SCODE", 0);
        ds.setValue("NAME", "end");
        ds.post();
        QCOMPARE(names(ds), (QStringList{"a", "new", "b", "c", "d", "e", "end"}));
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 7);
    }

    void aFailedPostLeavesTheRowInEditing()
    {
        Dataset &ds = workItems();
        ds.append();
        ds.setValue("NAME", "lost");
        // With the connection closed, post throws and the row stays in Insert; cancel then drops
        // it, and five rows remain.
        db->module().SQLConect.close(); // the table is out of reach
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
        QCOMPARE(ds.state(), DatasetState::Insert);
        ds.cancel();
        QCOMPARE(ds.recordCount(), 5);
    }

    void filterHidesRows()
    {
        Dataset &ds = workItems();
        // The predicate gets the dataset and a row index; odd ODRF values 1, 3 and 5 give a, c and
        // e.
        ds.setFilter([](const Dataset &d, int row) { return d.valueAt(row, "ODRF").toInt() % 2 == 1; });
        ds.setFiltered(true);
        QCOMPARE(names(ds), (QStringList{"a", "c", "e"}));
        ds.setFiltered(false);
        QCOMPARE(ds.recordCount(), 5);
        // The same filter with the rows it passes given: those rows, and again after a refresh.
        QSignalSpy resets(&ds, &Dataset::rowsReset);
        // With the passing rows given as {3, 4} (ODRF 4 and 5), the view narrows at once even
        // though setFiltered(false) was the last call. It emits exactly one rowsReset, and refresh
        // keeps the same rows.
        ds.setFilter([](const Dataset &d, int row) { return d.valueAt(row, "ODRF").toInt() >= 4; }, {3, 4});
        QCOMPARE(resets.count(), 1);
        QCOMPARE(ds.recNo(), 0);
        QCOMPARE(names(ds), (QStringList{"d", "e"}));
        ds.refresh();
        QCOMPARE(names(ds), (QStringList{"d", "e"}));
    }

    void cachedUpdatesReachTheTableOnApply()
    {
        Dataset &ds = workItems();
        // With cached updates on, post keeps each change in the dataset and leaves the table as it
        // was until applyUpdates.
        ds.setCachedUpdates(true);
        ds.first();
        ds.edit();
        ds.setValue("NAME", "cached");
        ds.post();
        ds.last();
        ds.deleteRecord();
        ds.append();
        for (const char *key : {"ACODE", "BCODE", "SCODE"})
            ds.setValue(key, 0);
        ds.post();
        // Three pending updates: the edit of "a", the delete of "e" and the appended row.
        QCOMPARE(ds.pendingUpdates(), 3);
        QCOMPARE(db->scalar("select NAME from NDTAIL where ACODE=1").toString(), QStringLiteral("a"));
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 5);
        ds.applyUpdates();
        QCOMPARE(ds.pendingUpdates(), 0);
        QCOMPARE(db->scalar("select NAME from NDTAIL where ACODE=1").toString(), QStringLiteral("cached"));
        // After applying, ACODE 5 is gone and the appended row, with all keys 0, is present.
        QCOMPARE(db->scalar("select count(*) from NDTAIL where ACODE=5").toInt(), 0);
        QCOMPARE(db->scalar("select count(*) from NDTAIL where ACODE=0").toInt(), 1);
    }

    void aCachedUpdateWritesOnlyWhatChanged()
    {
        Dataset &ds = workItems();
        ds.setCachedUpdates(true);
        // Meanwhile another statement changes columns the dataset read before.
        db->module().SQLConect.execute("update NDTAIL set ETC='elsewhere', ODRF=ODRF+10 where ACODE in (1, 2)");
        QVERIFY(db->module().SQLConect.commit());
        ds.first();
        ds.edit();
        ds.setValue("NAME", "cached");
        ds.post();
        // Two edits to the same row; both NAME and INO must reach the table.
        ds.edit();
        ds.setValue("INO", 3);
        ds.post();
        ds.next();
        ds.edit();
        ds.setValue("NAME", "x");
        ds.post();
        ds.edit();
        // Row 2 ends where it started, so nothing about NAME needs writing for it.
        ds.setValue("NAME", "b"); // back as it was read
        ds.post();
        ds.applyUpdates();
        const QString row = "select NAME || '/' || cast(INO as integer) || '/' || trim(ETC) || '/' || ODRF from NDTAIL "
                            "where ACODE=?";
        // ETC "elsewhere" and ODRF 11 (1+10) survive, which shows that only NAME and INO were
        // written for row 1.
        QCOMPARE(db->scalar(row, {1}).toString(), QStringLiteral("cached/3/elsewhere/11"));
        QCOMPARE(db->scalar(row, {2}).toString(), QStringLiteral("b/0/elsewhere/12"));
        // Applied, the row's next change is measured from what was written.
        ds.first();
        // Only INO changes now; NAME was already written as "cached", and the expected row shows
        // it unchanged.
        ds.edit();
        ds.setValue("INO", 4);
        ds.post();
        ds.applyUpdates();
        QCOMPARE(db->scalar(row, {1}).toString(), QStringLiteral("cached/4/elsewhere/11"));
    }

    void disabledControlsHearNothingUntilEnabled()
    {
        Dataset &ds = workItems();
        QSignalSpy resets(&ds, &Dataset::rowsReset);
        QSignalSpy moves(&ds, &Dataset::currentChanged);
        ds.disableControls();
        // Disabling twice needs enabling twice: the first enableControls emits nothing.
        ds.disableControls();
        for (ds.first(); !ds.eof(); ds.next()) {
        }
        ds.refresh();
        ds.enableControls();
        QCOMPARE(resets.count() + moves.count(), 0);
        // Many moves and a refresh collapse into one rowsReset and one currentChanged; after that
        // each move emits again.
        ds.enableControls();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(moves.count(), 1);
        ds.first();
        QCOMPARE(moves.count(), 2);
    }

    // A key left empty is refused by the engine on every way into the table, never stored
    // as 0, which would make the row another node's.
    void aNullKeyIsRefused_data()
    {
        // Three keys times four ways give twelve data rows.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("way");
        for (const char *key : {"ACODE", "BCODE", "SCODE"})
            for (const char *way : {"posted new row", "posted change", "row insert statement", "update statement"})
                QTest::addRow("%s, %s", key, way) << QString(key) << QString(way);
    }
    void aNullKeyIsRefused()
    {
        QFETCH(QString, key);
        QFETCH(QString, way);
        Dataset &ds = workItems();
        // Valid key values; only the key under test is replaced with null.
        QVariantHash keys{{"ACODE", 1}, {"BCODE", 0}, {"SCODE", 0}};
        QString refusal;
        try {
            if (way == "posted new row") {
                ds.append();
                for (auto k = keys.cbegin(); k != keys.cend(); ++k)
                    ds.setValue(k.key(), k.key() == key ? QVariant() : k.value());
                ds.post();
            } else if (way == "posted change") {
                // The cursor is on the first row after open, ODRF 1.
                ds.edit();
                ds.setValue(key, QVariant());
                ds.post();
            } else if (way == "row insert statement") {
                keys.insert(key, QVariant());
                InsertEstimateRow(db->module().SQLConect, EstimateRowValues(keys));
            } else {
                // The column name is concatenated into the statement, and only the null value is
                // bound.
                db->module().SQLConect.execute("update NDTAIL set " + key + "=? where ODRF=1", {QVariant()});
            }
        } catch (const DatabaseError &error) {
            refusal = error.message();
        }
        // Rollback discards any partial write, so the counts below see only committed rows.
        db->module().SQLConect.rollback();
        QVERIFY2(refusal.contains(QStringLiteral("validation error for column \"NDTAIL\".\"%1\"").arg(key)),
                 qPrintable(refusal));
        QCOMPARE(db->scalar("select count(*) from NDTAIL").toInt(), 5);
        // workItems sets ACODE to 1..5, so none match; it leaves BCODE and SCODE unset, and all
        // five rows match for them.
        QCOMPARE(db->scalar("select count(*) from NDTAIL where " + key + " is null or " + key + "=0").toInt(),
                 key == "ACODE" ? 0 : 5);
    }

    // A name given as a literal, as a Latin-1 view or as a text, in any case, finds the same
    // field; a buffer that held one name and then another finds each in turn, and a
    // reopened select with other columns finds its own.
    void fieldsAreFoundHoweverTheirNamesCome()
    {
        Dataset &ds = workItems();
        // fieldIndex ignores case, takes any of these string forms, and returns -1 for an unknown
        // name.
        const int name = ds.fieldIndex(QStringLiteral("NAME"));
        QVERIFY(name >= 0);
        QCOMPARE(ds.fieldIndex("NAME"), name);
        QCOMPARE(ds.fieldIndex("name"), name);
        QCOMPARE(ds.fieldIndex(QLatin1StringView("Name")), name);
        QCOMPARE(ds.fieldIndex("NOSUCHFIELD"), -1);
        // The same char array is passed each time with different contents, which checks that
        // lookup follows the contents and not the address.
        char buffer[8] = "NAME";
        QCOMPARE(ds.asString(buffer), QStringLiteral("a"));
        qstrcpy(buffer, "ODRF");
        QCOMPARE(ds.asInteger(buffer), 1);
        qstrcpy(buffer, "NAME");
        QCOMPARE(ds.asString(buffer), QStringLiteral("a"));
        ds.close();
        ds.setCommandText("select ODRF, NAME from NDTAIL where ABFS='A' Order by ODRF");
        ds.open();
        // After reopening with two columns, NAME is at index 1 and RID is absent.
        QCOMPARE(ds.fieldIndex("NAME"), 1);
        QCOMPARE(ds.fieldIndex("RID"), -1);
        ds.edit();
        // Seventeen characters are set and the first fifteen are read back.
        ds.setValue("NAME", QStringLiteral("가나다라마바사아자차카타파하가나다"));
        QCOMPARE(ds.asString("NAME"), QStringLiteral("가나다라마바사아자차카타파하가"));
    }

    void aQueryWithoutRowKeyIsReadOnly()
    {
        workItems();
        // The select has no RID, so edit and setValue are accepted but post throws.
        Dataset &ds = db->module().qDgdel;
        ds.setCommandText("select ACODE, NAME from NDTAIL");
        ds.open();
        ds.edit();
        ds.setValue("NAME", "x");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, ds.post());
    }
};

VEK_TEST(TestDataset)
#include "tst_Dataset.moc"
