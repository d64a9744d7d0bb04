/*
 * Tests how TZipMaster reads an archive's directory when a file name is set: which entries it
 * lists, which message ids it raises, and which offsets, sizes and comment it keeps. Archives come
 * from ZipBuilder, from Info-ZIP's zip run as a tool, or from built bytes patched at known field
 * offsets of the end record and central headers. ZipProbe watches a component for listed names,
 * message ids and directory updates, and MessageAnswerer catches message boxes. Each archive is
 * written into one temporary folder through Write before SetZipFileName reads it.
 */
#include "archiver/ZipMaster.h"
#include "core/Cp949Text.h"
#include "tests/archiver/InfoZip.h"
#include "tests/archiver/ZipBuilder.h"
#include "tests/archiver/ZipProbe.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vek;

namespace {

QByteArray ThreeEntries(ZipBuilder &builder)
{
    // Three entries, one of them the folder docs/, plus an archive comment. For this archive Count
    // plus DirOnlyCount can reach 3.
    return builder.Add("estimate.gdb", "0123456789")
        .Add("docs/", "")
        .Add("readme.txt", "readme")
        .Comment("KavroZip backup")
        .Build();
}

// The archive "made.zip" that Info-ZIP's zip writes in folder from arguments and input.
QByteArray ByInfoZip(const QString &folder, const QStringList &arguments, const QByteArray &input = QByteArray())
{
    // Any earlier made.zip is removed first, because zip adds to an existing archive instead of
    // writing a new one.
    QFile::remove(folder + QStringLiteral("/made.zip"));
    // -q keeps zip quiet. input is what zip reads for the streamed entry named -.
    const ToolRun run = RunTool(QStringLiteral("zip"), QStringList{"-q", "made.zip"} + arguments, folder, input);
    // A failed run stops the whole test run with zip's output.
    if (run.exitCode != 0)
        qFatal("zip failed: %s", qPrintable(run.output));
    return ReadTestFile(folder + QStringLiteral("/made.zip"));
}

QByteArray ZeroPadded(QByteArray bytes, int multiple, int extra)
{
    // Pads with zeros to the next multiple, then adds extra bytes. For 100 bytes, multiple 512 and
    // extra 0, the result is 512 bytes; with extra 512 it is 1024. A size that is already a
    // multiple, such as 512, still gains a full 512 and becomes 1024.
    const qsizetype padded = (bytes.size() / multiple + 1) * multiple + extra;
    bytes.append(padded - bytes.size(), '\0');
    return bytes;
}

} // namespace

class TestZipDirectory : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test and is removed with the test object.
    QTemporaryDir dir_;

    // Writes bytes under name in the temporary folder and stops the test run if writing fails.
    QString Write(const QByteArray &bytes, const QString &name = QStringLiteral("archive.zip"))
    {
        const QString path = dir_.filePath(name);
        if (!WriteTestFile(path, bytes))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void listsWhatTheArchiveHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<quint64>("leadIn");
        QTest::addColumn<QList<int>>("messages");

        const QByteArray one = ZipBuilder().Add("estimate.gdb", "0123456789").Build();
        const QByteArray stub(1000, 'S');
        // An archive with no entries is only its 22-byte end record; it lists nothing and raises
        // no message.
        QTest::newRow("empty archive of 22 bytes") << ZipBuilder().Build() << QStringList() << quint64(0) << QList<int>();
        QTest::newRow("comment") << ZipBuilder().Add("a.gdb", "a").Comment("backup of the 3rd").Build()
                                 << QStringList{"a.gdb"} << quint64(0) << QList<int>();
        // Zero padding up to a 512-byte boundary is accepted silently. A whole extra sector of
        // zeros, or a single 0x01 byte after the archive, raises 10204 while the entry is still
        // listed.
        QTest::newRow("zero padding to a sector, less than 512 bytes")
            << ZeroPadded(one, 512, 0) << QStringList{"estimate.gdb"} << quint64(0) << QList<int>();
        QTest::newRow("zero padding of a whole sector more")
            << ZeroPadded(one, 512, 512) << QStringList{"estimate.gdb"} << quint64(0) << QList<int>{10204};
        QTest::newRow("one trailing byte") << one + QByteArray("\x01", 1) << QStringList{"estimate.gdb"} << quint64(0)
                                           << QList<int>{10204};
        // A 1000-byte stub whose offsets the builder shifts gives a lead-in of 1000. The same stub
        // with unshifted offsets gives lead-in 0 and message 10203, with both entries still
        // listed.
        QTest::newRow("stub with offsets moved")
            << ZipBuilder().Stub(stub, true).Add("estimate.gdb", "0123456789").Build() << QStringList{"estimate.gdb"}
            << quint64(1000) << QList<int>();
        QTest::newRow("stub prepended, offsets unmoved")
            << ZipBuilder().Stub(stub, false).Add("estimate.gdb", "0123456789").Add("b.gdb", "b").Build()
            << QStringList{"estimate.gdb", "b.gdb"} << quint64(0) << QList<int>{10203};
        // The docs/ folder entry is not listed, and the remaining name comes back with a
        // backslash.
        QTest::newRow("folder entry dropped")
            << ZipBuilder().Add("docs/", "").Add("docs/a.gdb", "a").Build() << QStringList{"docs\\a.gdb"} << quint64(0)
            << QList<int>();

        // The same Korean name stored three ways: as CP949 bytes with the default host, as UTF-8
        // with flag bit 11 and host 3, and as UTF-8 with host 3 alone. Each must list as the same
        // text.
        const TestEntry dos(ToCp949("한국.gdb"), "k");
        const TestEntry utf8(QString("한국.gdb").toUtf8(), "k", 3, 0x0800);
        const TestEntry fromUnix(QString("한국.gdb").toUtf8(), "k", 3);
        QTest::newRow("CP949 name from an MS-DOS host") << ZipBuilder().Add(dos).Build() << QStringList{"한국.gdb"}
                                                        << quint64(0) << QList<int>();
        QTest::newRow("UTF-8 name, bit 11") << ZipBuilder().Add(utf8).Build() << QStringList{"한국.gdb"} << quint64(0)
                                            << QList<int>();
        QTest::newRow("UTF-8 name from a Unix host") << ZipBuilder().Add(fromUnix).Build() << QStringList{"한국.gdb"}
                                                     << quint64(0) << QList<int>();

        // An uncompressed size of 5000000000 does not fit in 32 bits, so the entry needs a zip64
        // extra field in its central header.
        const TestEntry big = TestEntry::Zip64("big.gdb", "data", 5000000000ULL);
        QTest::newRow("zip64 with a central extra field")
            << ZipBuilder().Add("a.gdb", "a").Add(big).Zip64End().Build() << QStringList{"a.gdb", "big.gdb"}
            << quint64(0) << QList<int>();
        // `echo x | zip a.zip -` writes a zip64 end record for one streamed entry "-".
        QTest::newRow("zip -, streamed") << ByInfoZip(dir_.path(), {"-"}, "x\n") << QStringList{"-"} << quint64(0)
                                         << QList<int>();
        // -fz forces zip64 records even for a five-byte file with a Korean name.
        WriteTestFile(dir_.filePath("견적.txt"), "hello");
        QTest::newRow("zip -fz, zip64 forced") << ByInfoZip(dir_.path(), {"-fz", "견적.txt"}) << QStringList{"견적.txt"}
                                                << quint64(0) << QList<int>();

        // Hostile archives: nothing in them is trusted.
        {
            ZipBuilder builder;
            QByteArray bytes = builder.Add("a.gdb", "a").Comment("abc").Build();
            // Offset 20 of the end record is the comment length. At 5000 it points far beyond the
            // 3 comment bytes present, yet the entry is still listed with no message.
            Put16(bytes, builder.EndRecord() + 20, 5000);
            QTest::newRow("comment length past the end") << bytes << QStringList{"a.gdb"} << quint64(0) << QList<int>();
        }
        {
            // The comment holds 22 bytes shaped like an end record, which must not be taken in
            // place of the real one.
            QByteArray fake("PK\x05\x06", 4);
            fake.append(18, '\0');
            QTest::newRow("fake end record in the comment")
                << ZipBuilder().Add("a.gdb", "a").Comment("note " + fake).Build() << QStringList{"a.gdb"} << quint64(0)
                << QList<int>();
        }
        {
            ZipBuilder builder;
            QByteArray bytes = builder.Add("a.gdb", "a").Build();
            // Offset 12 of the end record is the directory size. Claiming 0x7FFFFFF0 bytes, more
            // than the file holds, lists nothing and raises 11036.
            Put32(bytes, builder.EndRecord() + 12, 0x7FFFFFF0);
            QTest::newRow("directory size above the file size") << bytes << QStringList() << quint64(0)
                                                                << QList<int>{11036};
        }
        {
            ZipBuilder builder;
            QByteArray bytes = builder.Add("a.gdb", "a").Add("b.gdb", "b").Build();
            // Offset 28 of the second central header is its name length. At 60000 the name runs
            // past the file, so only a.gdb is listed, with 11017.
            Put16(bytes, builder.CentralHeader(1) + 28, 60000);
            QTest::newRow("name length past the end") << bytes << QStringList{"a.gdb"} << quint64(0)
                                                      << QList<int>{11017};
        }
        {
            ZipBuilder builder;
            QByteArray bytes = builder.Add("a.gdb", "a").Build();
            // Offsets 8 and 10 hold the entry counts for this disk and in total. Both at 65535
            // while one entry exists still lists that entry and raises 11015.
            Put16(bytes, builder.EndRecord() + 8, 65535);
            Put16(bytes, builder.EndRecord() + 10, 65535);
            QTest::newRow("65535 entries claimed, one held") << bytes << QStringList{"a.gdb"} << quint64(0)
                                                             << QList<int>{11015};
        }
        // A zip64 end record claiming 2^40 entries gives the same outcome as the 16-bit overclaim.
        QTest::newRow("zip64 record claiming 2^40 entries")
            << ZipBuilder().Add("a.gdb", "a").Zip64End(quint64(1) << 40).Build() << QStringList{"a.gdb"} << quint64(0)
            << QList<int>{11015};
        {
            ZipBuilder builder;
            QByteArray bytes = builder.Add("a.gdb", "a").Add("b.gdb", "b").Build();
            // Offset 42 of a central header is the local header offset. Pointing b.gdb's at the
            // central directory itself drops b.gdb with 10201.
            Put32(bytes, builder.CentralHeader(1) + 42, quint32(builder.CentralStart()));
            QTest::newRow("local offset at the directory") << bytes << QStringList{"a.gdb"} << quint64(0)
                                                           << QList<int>{10201};
        }
        {
            const TestEntry short64 = TestEntry::Zip64("big.gdb", "data", 4);
            ZipBuilder builder;
            QByteArray bytes = builder.Add(short64).Build();
            // 46 fixed bytes, the 7-byte name big.gdb and the 2-byte field id reach the extra
            // field's size. 16 bytes hold only two of the 8-byte values.
            Put16(bytes, builder.CentralHeader(0) + 46 + 7 + 2, 16); // the field holds two of the three values
            QTest::newRow("zip64 extra field too short") << bytes << QStringList() << quint64(0) << QList<int>{10201};
        }
        // A four-byte prefix before the first 40 bytes of an archive gives 11037. Half an archive
        // or an empty file gives 11036.
        QTest::newRow("first part of a set alone")
            << QByteArray("PK\x07\x08", 4) + one.left(40) << QStringList() << quint64(0) << QList<int>{11037};
        QTest::newRow("half an archive") << one.left(one.size() / 2) << QStringList() << quint64(0) << QList<int>{11036};
        QTest::newRow("empty file") << QByteArray() << QStringList() << quint64(0) << QList<int>{11036};
    }
    void listsWhatTheArchiveHolds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QFETCH(quint64, leadIn);
        QFETCH(QList<int>, messages);
        // Each case must read the same under all three code-page settings, each on a fresh
        // component.
        for (CodePageOpts codePage : {cpAuto, cpNone, cpOEM}) {
            TZipMaster zip;
            ZipProbe probe(zip);
            zip.SetUnattended(true);
            zip.SetCodePage(codePage);
            QList<int> seqNos;
            // OnNewName fires once per listed entry, numbered from 1 in order.
            zip.OnNewName = [&](TZipMaster &, int seqNo, const ZipDirEntry &) { seqNos.append(seqNo); };
            zip.SetZipFileName(Write(bytes));
            QCOMPARE(probe.Names(), names);
            QCOMPARE(probe.MessageIds(), messages);
            QCOMPARE(zip.LeadInSize(), leadIn);
            // Reading ends in exactly one OnDirUpdate, whatever the outcome.
            QCOMPARE(probe.dirUpdates, 1);
            QCOMPARE(seqNos.size(), names.size());
            for (int i = 0; i < seqNos.size(); ++i)
                QCOMPARE(seqNos[i], i + 1);
        }
    }

    void keepsTheDirectoryState()
    {
        ZipBuilder builder;
        const QByteArray bytes =
            builder.Stub(QByteArray(100, 'S'), true).Add("a.gdb", "a").Comment(ToCp949("백업 자료")).Build();
        TZipMaster zip;
        zip.SetUnattended(true);
        // Three junk bytes follow the archive; the reported file size still stops at the end of
        // the archive comment.
        zip.SetZipFileName(Write(bytes + QByteArray(3, 'x')));
        QCOMPARE(zip.ZipFileSize(), quint64(bytes.size()));
        QCOMPARE(zip.EndRecordOffset(), quint64(builder.EndRecord()));
        QCOMPARE(zip.CentralDirOffset(), quint64(builder.CentralStart()));
        // The comment, stored in CP949, is read back as text.
        QCOMPARE(zip.ZipComment(), QString("백업 자료"));
        // The 100-byte stub with shifted offsets shows as lead-in, and neither spanning nor a
        // moved directory is reported.
        QCOMPARE(zip.LeadInSize(), quint64(100));
        QVERIFY(!zip.IsSpanned());
        QVERIFY(!zip.DirectoryMoved());
    }

    void keepsZip64ValuesWide()
    {
        const TestEntry big = TestEntry::Zip64("big.gdb", "data", 5000000000ULL);
        TZipMaster zip;
        zip.SetZipFileName(Write(ZipBuilder().Add("a.gdb", "abc").Add(big).Zip64End().Build()));
        QCOMPARE(zip.Count(), 2);
        QCOMPARE(zip.DirEntry(1).UncompressedSize, quint64(5000000000ULL));
        QCOMPARE(zip.DirEntry(1).CompressedSize, quint64(4));
        // Sizes and offsets stay 64-bit. The second entry's local header follows the first entry's
        // 30-byte fixed header, its 5-byte name a.gdb and 3 bytes of data, so it starts at 38.
        QCOMPARE(zip.DirEntry(1).LocalHeaderOffset, quint64(30 + 5 + 3));
    }

    void folderEntriesAreCountedOrKept()
    {
        const QString path = Write(ZipBuilder().Add("docs/", "").Add("docs/a.gdb", "a").Add("c:", "").Build());
        TZipMaster zip;
        zip.SetZipFileName(path);
        // Both docs/ and c: count as folder-only entries and are kept out of the list by default.
        QCOMPARE(zip.DirOnlyCount(), 2);
        zip.SetUseDirOnlyEntries(true);
        // ReadDirectory rereads with the new setting in force: all three entries are listed,
        // slashes shown as backslashes, and none is counted apart.
        zip.ReadDirectory();
        QCOMPARE(zip.DirOnlyCount(), 0);
        QCOMPARE(ListedNames(zip), QStringList({"docs\\", "docs\\a.gdb", "c:"}));
    }

    void entryFieldsAsStored()
    {
        // Flag 0x0001 is the encryption bit, and the entry comment is stored in CP949.
        const TestEntry entry("secret.gdb", "s", 0, 0x0001, ToCp949("주석"));
        TZipMaster zip;
        zip.SetZipFileName(Write(ZipBuilder().Add(entry).Build()));
        QCOMPARE(zip.Count(), 1);
        const ZipDirEntry &read = zip.DirEntry(0);
        QVERIFY(read.Encrypted);
        QCOMPARE(read.FileComment, QString("주석"));
        QCOMPARE(read.Crc32, Crc32Of("s"));
        // The date, host and made-by version come back exactly as the builder stored them.
        QCOMPARE(read.ModDate, quint16(0x5821));
        QCOMPARE(read.HostSystem, quint8(0));
        QCOMPARE(read.MadeByVersion, quint8(20));
        // An entry without extra fields leaves ExtraData empty.
        QVERIFY(read.ExtraData.isEmpty());
    }

    void missingArchiveOnlyUpdates()
    {
        TZipMaster zip;
        ZipProbe probe(zip);
        // A missing file is not an error: the directory updates once to empty, with no message.
        zip.SetZipFileName(dir_.filePath("none.zip"));
        QCOMPARE(probe.dirUpdates, 1);
        QVERIFY(probe.ids.isEmpty());
        QCOMPARE(zip.Count(), 0);
    }

    void rereadingForgetsTheLastArchive()
    {
        TZipMaster zip;
        zip.SetUnattended(true);
        // b/ is a folder entry, so the first archive lists one entry.
        zip.SetZipFileName(Write(ZipBuilder().Add("a.gdb", "a").Add("b/", "").Comment("c").Build(), "first.zip"));
        QCOMPARE(zip.Count(), 1);
        // Reading a file that is not an archive clears the previous entries, folder count and
        // comment, and leaves error 11036.
        zip.SetZipFileName(Write("not an archive", "second.zip"));
        QCOMPARE(zip.Count(), 0);
        QCOMPARE(zip.DirOnlyCount(), 0);
        QCOMPARE(zip.ZipComment(), QString());
        QCOMPARE(zip.ErrCode(), 11036);
    }

    // Every truncation and every single-byte change of the directory and end record: the
    // reader stays inside the file, fires OnDirUpdate once, and lists at most what the
    // archive holds, each entry ahead of the directory, or ends with a message.
    void survivesEverySpoiledByte()
    {
        MessageAnswerer noBoxes;
        ZipBuilder builder;
        const QByteArray archive = ThreeEntries(builder);
        QList<QByteArray> variants;
        // Every proper prefix of the archive, from empty to one byte short.
        for (qsizetype size = 0; size < archive.size(); ++size)
            variants.append(archive.left(size));
        // Each byte from the central directory's start to the end of the file is set to 0x00 and
        // to 0xFF, and also changed by flipping bit 0 and bit 7.
        for (qsizetype at = builder.CentralStart(); at < archive.size(); ++at)
            for (quint8 value : {quint8(0x00), quint8(0xFF), quint8(archive[at] ^ 0x01), quint8(archive[at] ^ 0x80)}) {
                QByteArray changed = archive;
                changed[at] = char(value);
                variants.append(changed);
            }
        const QString path = dir_.filePath("spoiled.zip");
        for (const QByteArray &variant : variants) {
            QVERIFY(WriteTestFile(path, variant));
            TZipMaster zip;
            ZipProbe probe(zip);
            zip.SetUnattended(true);
            zip.SetZipFileName(path);
            QCOMPARE(probe.dirUpdates, 1);
            // No spoiled variant may list more entries than the three written.
            QVERIFY(zip.Count() + zip.DirOnlyCount() <= 3);
            // Each listed entry's local header must lie before the central directory, unless the
            // archive is read as spanned.
            for (int i = 0; i < zip.Count(); ++i)
                QVERIFY(zip.DirEntry(i).LocalHeaderOffset < zip.CentralDirOffset() || zip.IsSpanned());
            // Among same-size variants, losing entries without any message is allowed only when
            // the changed byte lies in the end record's entry counts.
            if (zip.Count() + zip.DirOnlyCount() < 3 && variant.size() == archive.size() && probe.MessageIds().isEmpty())
                QVERIFY2(Le16Changed(archive, variant, builder.EndRecord() + 8), "fewer entries without a message");
        }
        // Unattended reading opened no message box for any variant.
        QVERIFY(noBoxes.requests().isEmpty());
    }

private:
    // True when the 16-bit field at `at`, or the one after it, differs: the end record's
    // entry counts, which may honestly claim fewer entries.
    static bool Le16Changed(const QByteArray &a, const QByteArray &b, qsizetype at)
    {
        // The two 16-bit count fields at offsets 8 and 10 of the end record span four bytes,
        // compared here as one slice.
        return a.mid(at, 4) != b.mid(at, 4);
    }
};

VEK_TEST(TestZipDirectory)
#include "tst_ZipDirectory.moc"
