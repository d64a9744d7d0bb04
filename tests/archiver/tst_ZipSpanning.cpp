/*
 * Tests how TZipMaster splits a zip archive into a set of numbered parts and joins such a set
 * back, with the Info-ZIP zip and unzip tools as the outside check. initTestCase runs once: it
 * writes four random, incompressible files and zips them into source.zip inside a shared temporary
 * folder. Every test then gets its own subfolder from NewFolder, and most spread that archive over
 * 70,000-byte parts through WriteSet. Results are judged by the folder listing, by joining with
 * zip -s 0 and testing with unzip, by the ids and texts a ZipProbe records, and by the prompts a
 * MessageAnswerer records. The tests that remove or rename parts rely on a written set being
 * exactly Ba001.Zip to Ba003.Zip, as writesNumberedPartsInfoZipJoins asserts.
 */
#include "archiver/ZipMaster.h"
#include "tests/archiver/InfoZip.h"
#include "tests/archiver/ZipBuilder.h"
#include "tests/archiver/ZipProbe.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vek;

namespace {

// The order matters: zip adds the entries in this order, and the listings read back from the
// archive are compared with this list as it stands.
const QStringList SourceFiles{"f1.bin", "f2.bin", "f3.bin", "f4.bin"};

// Four files of 50,000 random bytes (which do not compress) in folder.
void WriteRandomFiles(const QString &folder)
{
    // A fixed seed gives the same bytes on every run, so the part sizes and the part count stay
    // repeatable.
    QRandomGenerator random(2024);
    for (const QString &name : SourceFiles) {
        QByteArray bytes(50000, '\0');
        // 50,000 / 4 = 12,500 quint32 values cover the whole buffer. Four such files make about
        // 200,000 stored bytes, which at 70,000 per part needs three parts.
        random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QVERIFY(WriteTestFile(QDir(folder).filePath(name), bytes));
    }
}

// Runs zip inside folder, so entries are stored under bare names. A nonzero exit fails the test
// and shows the tool's output as the message.
void Zip(const QString &folder, const QStringList &arguments)
{
    const ToolRun run = RunTool(QStringLiteral("zip"), arguments, folder);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

// Plain files only, sorted by name, so a listing can be compared with an ordered list. Subfolders
// such as "extracted" are skipped.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Holds a single source archive shared by all tests; each test writes its parts, joined copies and
// temp files into its own folder next to it.
class TestZipSpanning : public QObject {
    Q_OBJECT
private:
    // Holds the random files, source.zip and every test's folder; QTemporaryDir removes all of it
    // when the test object is destroyed.
    QTemporaryDir sources_;
    QString archive_; // made by Info-ZIP from the random files

    // A fresh folder for one test, beside the sources.
    QString NewFolder(const QString &name)
    {
        const QString folder = QDir(sources_.path()).filePath(name);
        // Data-driven tests call this with the same name for each row, so whatever the last row
        // left behind is removed first.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

    // Spreads the Info-ZIP archive over "BakUp.Zip" parts of 70,000 bytes in folder.
    int WriteSet(TZipMaster &zip, const QString &folder)
    {
        zip.SetMaxVolumeSize(70000);
        // The parts are named from this base name (Ba001.Zip, Ba002.Zip, ...); 0 is the success
        // result the tests expect.
        return zip.WriteSpanned(archive_, QDir(folder).filePath("BakUp.Zip"));
    }

private slots:
    void initTestCase()
    {
        WriteRandomFiles(sources_.path());
        Zip(sources_.path(), QStringList{"-q", "source.zip"} + SourceFiles);
        archive_ = QDir(sources_.path()).filePath("source.zip");
    }

    void writesNumberedPartsInfoZipJoins()
    {
        const QString folder = NewFolder("write");
        TZipMaster zip;
        ZipProbe probe(zip);
        QList<ProgressType> types;
        qint64 totalSize = -1;
        qint64 written = 0;
        // Records every progress type and takes the total from TotalSizeToProcess. Each
        // ProgressUpdate must be 1 to 8192 bytes, and their sum must match the total.
        zip.OnProgress = [&](TZipMaster &, ProgressType type, const QString &, qint64 size) {
            types.append(type);
            if (type == ProgressType::TotalSizeToProcess)
                totalSize = size;
            if (type == ProgressType::ProgressUpdate) {
                QVERIFY(size > 0 && size <= 8192);
                written += size;
            }
        };
        QCOMPARE(WriteSet(zip, folder), 0);
        const QStringList parts = FilesIn(folder);
        QCOMPARE(parts, QStringList({"Ba001.Zip", "Ba002.Zip", "Ba003.Zip"}));
        const QDateTime date = QFileInfo(archive_).lastModified();
        for (const QString &part : parts) {
            QVERIFY(QFileInfo(QDir(folder).filePath(part)).size() <= 70000);
            // Every part keeps the modification time of the source archive.
            QCOMPARE(QFileInfo(QDir(folder).filePath(part)).lastModified(), date);
        }
        // The first part opens with the zip format's four-byte split-archive signature, followed
        // directly by the first local file header.
        QVERIFY(ReadTestFile(QDir(folder).filePath("Ba001.Zip")).startsWith(QByteArray("PK\x07\x08PK\x03\x04", 8)));
        QCOMPARE(probe.MessageIds(), QList<int>());
        // One "Copying:" text per entry, in archive order, then one for the central directory.
        QCOMPARE(probe.texts, QStringList({"Copying: f1.bin", "Copying: f2.bin", "Copying: f3.bin", "Copying: f4.bin",
                                           "Central directory"}));
        QCOMPARE(types.first(), ProgressType::TotalFilesToProcess);
        QCOMPARE(types.last(), ProgressType::EndOfBatch);
        QCOMPARE(written, totalSize);
        QVERIFY(!zip.Busy());

        // Info-ZIP's names for the same set: x.z01, x.z02, ..., x.zip for the last part.
        for (int i = 0; i < parts.size(); ++i) {
            // Three parts become x.z01, x.z02 and x.zip: the last part takes .zip and the others
            // get a two-digit, zero-padded number.
            const QString name = i + 1 < parts.size() ? QStringLiteral("x.z%1").arg(i + 1, 2, 10, QLatin1Char('0'))
                                                      : QStringLiteral("x.zip");
            QVERIFY(QFile::rename(QDir(folder).filePath(parts[i]), QDir(folder).filePath(name)));
        }
        // zip -s 0 --out joins the split set into the single archive j.zip, which unzip must then
        // accept.
        Zip(folder, {"-q", "-s", "0", "x.zip", "--out", "j.zip"});
        QString output;
        QVERIFY2(UnzipAccepts(QDir(folder).filePath("j.zip"), &output), qPrintable(output));
    }

    // Without a size limit the first part takes the whole archive: one part, numbered too,
    // that is a whole archive in itself.
    void withoutLimitOnePartHoldsAll()
    {
        const QString folder = NewFolder("onepart");
        TZipMaster zip;
        // No SetMaxVolumeSize here, so nothing limits the part size.
        QCOMPARE(zip.WriteSpanned(archive_, QDir(folder).filePath("BakUp.Zip")), 0);
        QCOMPARE(FilesIn(folder), QStringList{"Ba001.Zip"});
        QString output;
        QVERIFY2(UnzipAccepts(QDir(folder).filePath("Ba001.Zip"), &output), qPrintable(output));
        zip.SetZipFileName(QDir(folder).filePath("BakUp.Zip"));
        QCOMPARE(ListedNames(zip), SourceFiles);
        // The archive is read back through the base name, yet it counts as a single archive. Its
        // lead-in is the four signature bytes before the first local header.
        QVERIFY(!zip.IsSpanned());
        QCOMPARE(zip.LeadInSize(), quint64(4));
    }

    void joinsAnInfoZipSet()
    {
        const QString folder = NewFolder("join");
        const QString temp = NewFolder("join-temp");
        for (const QString &name : SourceFiles)
            QVERIFY(QFile::copy(QDir(sources_.path()).filePath(name), QDir(folder).filePath(name)));
        // A 64k split of about 200,000 bytes gives x.z01 to x.z03 plus x.zip. The next line's
        // check for x.z04 pins the set at exactly four files.
        Zip(folder, QStringList{"-q", "-s", "64k", "x.zip"} + SourceFiles);
        // Info-ZIP's own join of its set is the reference that TZipMaster's join must match byte
        // for byte.
        Zip(folder, {"-q", "-s", "0", "x.zip", "--out", "infozip-joined.zip"});
        const QStringList split = {"x.z01", "x.z02", "x.z03", "x.zip"};
        QCOMPARE(QFileInfo(QDir(folder).filePath("x.z04")).exists(), false);
        // Renames the parts to TZipMaster's scheme with a three-digit number, so x.zip, the last
        // part, becomes Ba004.Zip.
        for (int i = 0; i < split.size(); ++i)
            QVERIFY(QFile::rename(QDir(folder).filePath(split[i]),
                                  QDir(folder).filePath(QStringLiteral("Ba%1.Zip").arg(i + 1, 3, 10, QLatin1Char('0')))));

        // The set is opened once through the base name and once through a middle part; both must
        // find all entries.
        for (const QString &name : {QStringLiteral("BakUp.Zip"), QStringLiteral("Ba002.Zip")}) {
            TZipMaster zip;
            ZipProbe probe(zip);
            zip.SetTempDir(temp);
            zip.SetZipFileName(QDir(folder).filePath(name));
            QCOMPARE(probe.Names(), SourceFiles);
            QVERIFY(zip.IsSpanned());
            QCOMPARE(zip.DiskNumber(), 3);
            QString joined;
            // The joined copy goes into the temp folder set above under a .zip name. It is deleted
            // at the end of each loop round, so the second round starts from an empty temp folder.
            QCOMPARE(zip.ReadSpanned(QDir(folder).filePath(name), joined), 0);
            QCOMPARE(QFileInfo(joined).absolutePath(), temp);
            QVERIFY(joined.endsWith(".zip"));
            QString output;
            QVERIFY2(UnzipAccepts(joined, &output), qPrintable(output));
            QCOMPARE(ReadTestFile(joined), ReadTestFile(QDir(folder).filePath("infozip-joined.zip")));
            QVERIFY(QFile::remove(joined));
        }
    }

    void writtenSetReadsAndJoinsBack()
    {
        const QString folder = NewFolder("round");
        TZipMaster zip;
        QCOMPARE(WriteSet(zip, folder), 0);
        zip.SetZipFileName(QDir(folder).filePath("BakUp.Zip"));
        QCOMPARE(ListedNames(zip), SourceFiles);
        QString joined;
        // With the parts folder as the temp folder, the joined archive lands beside the parts.
        zip.SetTempDir(folder);
        QCOMPARE(zip.ReadSpanned(zip.ZipFileName(), joined), 0);
        QString output;
        QVERIFY2(UnzipAccepts(joined, &output), qPrintable(output));
        // Extracts into folder/extracted, then compares each extracted file with its original.
        QCOMPARE(RunTool("unzip", {"-q", joined, "-d", "extracted"}, folder).exitCode, 0);
        for (const QString &name : SourceFiles)
            QCOMPARE(ReadTestFile(QDir(folder).filePath("extracted/" + name)),
                     ReadTestFile(QDir(sources_.path()).filePath(name)));
    }

    void missingPartIsAskedFor_data()
    {
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<bool>("directoryRead");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("error");
        // Each pair in "asked" is disk, total. With no directory read beforehand the total is
        // still unknown, so it comes as 0.
        QTest::newRow("asked, cancelled") << false << false << QList<int>{2, 0} << 11007;
        // The directory read before told the total.
        QTest::newRow("asked of 3, cancelled") << false << true << QList<int>{2, 3} << 11007;
        // Unattended, the handler is never called, and the read fails with a different error code.
        QTest::newRow("unattended") << true << false << QList<int>() << 11025;
    }
    void missingPartIsAskedFor()
    {
        QFETCH(bool, unattended);
        QFETCH(bool, directoryRead);
        QFETCH(QList<int>, asked);
        QFETCH(int, error);
        MessageAnswerer noBoxes(false);
        const QString folder = NewFolder("missing");
        const QString temp = NewFolder("missing-temp");
        TZipMaster zip;
        QCOMPARE(WriteSet(zip, folder), 0);
        // Reading the directory while all three parts still exist is what tells the zip the set's
        // total of 3.
        if (directoryRead)
            zip.SetZipFileName(QDir(folder).filePath("BakUp.Zip"));
        QVERIFY(QFile::remove(QDir(folder).filePath("Ba002.Zip")));
        ZipProbe probe(zip);
        zip.SetUnattended(unattended);
        zip.SetTempDir(temp);
        QList<int> askedFor;
        QStringList drives;
        // Records each request, with the folder it names as the drive, and aborts it.
        zip.OnGetNextDisk = [&](TZipMaster &, int disk, int total, const QString &drive, bool &abort) {
            askedFor << disk << total;
            drives << drive;
            abort = true;
        };
        QString joined;
        // A failed join returns -7, gives no name, and leaves nothing behind in the temp folder.
        QCOMPARE(zip.ReadSpanned(QDir(folder).filePath("BakUp.Zip"), joined), -7);
        QCOMPARE(askedFor, asked);
        QCOMPARE(drives, unattended ? QStringList() : QStringList{folder});
        QCOMPARE(zip.ErrCode(), error);
        QVERIFY(joined.isEmpty());
        QCOMPARE(FilesIn(temp), QStringList());
    }

    void missingPartPromptsInABox()
    {
        const QString folder = NewFolder("prompt");
        TZipMaster zip;
        QCOMPARE(WriteSet(zip, folder), 0);
        const QString last = QDir(folder).filePath("Ba003.Zip");
        const QString away = QDir(sources_.path()).filePath("away.Zip");
        // QFile::rename does not overwrite, so a file left at away.Zip by an earlier run is
        // removed first.
        QFile::remove(away);
        QVERIFY(QFile::rename(last, away));
        MessageAnswerer answers;
        // The false answer cancels the OK/Cancel box that asks for the last part.
        answers.queueAnswer(false);
        zip.SetZipFileName(QDir(folder).filePath("BakUp.Zip"));
        QCOMPARE(answers.requests().size(), 2);
        QCOMPARE(answers.requests()[0].kind, MessageKind::OkCancel);
        QCOMPARE(answers.requests()[0].text, "Please insert last disk in set\r\nin drive: " + folder);
        QVERIFY(answers.texts()[1].endsWith("Missing String ID is: 11007"));
        QCOMPARE(zip.Count(), 0);

        // OK looks again: the part is back.
        QVERIFY(QFile::rename(away, last));
        QVERIFY(QFile::rename(QDir(folder).filePath("Ba002.Zip"), away));
        QList<int> asked;
        zip.OnGetNextDisk = [&](TZipMaster &, int disk, int total, const QString &, bool &) {
            asked << disk << total;
            // The handler puts the middle part back and leaves abort as it came, so reading goes
            // on and finds the whole set.
            QFile::rename(away, QDir(folder).filePath("Ba002.Zip"));
        };
        zip.ReadDirectory();
        QCOMPARE(asked, QList<int>({2, 0}));
        QCOMPARE(ListedNames(zip), SourceFiles);
    }

    void folderWithoutRoom_data()
    {
        QTest::addColumn<bool>("keepFree"); // else MinFreeVolumeSize
        QTest::newRow("MinFreeVolumeSize above the free space") << false;
        QTest::newRow("KeepFreeOnDisk1 takes the free space") << true;
    }
    void folderWithoutRoom()
    {
        QFETCH(bool, keepFree);
        const QString folder = NewFolder("full");
        TZipMaster zip;
        ZipProbe probe(zip);
        MessageAnswerer answers;
        answers.queueAnswer(false); // the OK/Cancel request after 11032
        // The free space plus 1 GiB is more than the folder can offer, whichever of the two
        // settings holds it.
        const qint64 beyond = QStorageInfo(folder).bytesAvailable() + (qint64(1) << 30);
        if (keepFree)
            zip.SetKeepFreeOnDisk1(beyond);
        else
            zip.SetMinFreeVolumeSize(beyond);
        // The write fails before any part exists: first a box about free space, then a request for
        // disk 1 that the queued false answer cancels.
        QCOMPARE(WriteSet(zip, folder), -7);
        QCOMPARE(probe.MessageIds(), QList<int>({11032, 11007}));
        QCOMPARE(answers.texts()[0], "This disk has not enough free space available");
        QCOMPARE(answers.requests()[1].text, "Please insert disk volume 1\r\nin drive: " + folder);
        QCOMPARE(FilesIn(folder), QStringList());

        // Through the status handler; cancelling there stops at once.
        zip.OnStatusDisk = [](TZipMaster &, int disk, const QString &, TZipDiskStatus status, TZipDiskAction &action) {
            QCOMPARE(disk, 1);
            QCOMPARE(status, TZipDiskStatus::NotEnoughSpace);
            action = TZipDiskAction::Cancel;
        };
        QCOMPARE(WriteSet(zip, folder), -7);
        // Cancelling in the status handler ends with the same error code as cancelling the box.
        QCOMPARE(zip.ErrCode(), 11007);
        QCOMPARE(FilesIn(folder), QStringList());
    }

    void existingPartIsAskedAbout_data()
    {
        QTest::addColumn<QList<MessageChoice>>("choices");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("yes") << QList<MessageChoice>{MessageChoice::Yes} << 0 << true;
        QTest::newRow("cancel") << QList<MessageChoice>{MessageChoice::Cancel} << -7 << false;
        QTest::newRow("no, then cancel the request")
            << QList<MessageChoice>{MessageChoice::No} << -7 << false;
    }
    void existingPartIsAskedAbout()
    {
        QFETCH(QList<MessageChoice>, choices);
        QFETCH(int, result);
        QFETCH(bool, overwritten);
        const QString folder = NewFolder("existing");
        const QString old = QDir(folder).filePath("Ba002.Zip");
        // A stale Ba002.Zip is planted, so the Confirm box comes up when part 2 is about to be
        // written.
        QVERIFY(WriteTestFile(old, "an older part"));
        TZipMaster zip;
        MessageAnswerer answers(false);
        for (MessageChoice choice : choices)
            answers.queueChoice(choice);
        QCOMPARE(WriteSet(zip, folder), result);
        QCOMPARE(answers.requests()[0].kind, MessageKind::YesNoCancel);
        QCOMPARE(answers.requests()[0].caption, "Confirm");
        QCOMPARE(answers.requests()[0].text, "Overwrite previous file " + old);
        QCOMPARE(ReadTestFile(old) != "an older part", overwritten);
        // On refusal the part already written is removed as well, and only the planted file
        // remains.
        QCOMPARE(FilesIn(folder), overwritten ? QStringList({"Ba001.Zip", "Ba002.Zip", "Ba003.Zip"})
                                              : QStringList({"Ba002.Zip"}));
    }

    void partOfTheSameArchiveIsAPreviousDisk()
    {
        const QString folder = NewFolder("previous");
        TZipMaster zip;
        QCOMPARE(WriteSet(zip, folder), 0);
        QList<QPair<int, TZipDiskStatus>> asked;
        // Answering Ok to each status lets the second write replace the parts of the first.
        zip.OnStatusDisk = [&](TZipMaster &, int disk, const QString &file, TZipDiskStatus status,
                               TZipDiskAction &action) {
            QCOMPARE(QFileInfo(file).absolutePath(), folder);
            asked.append({disk, status});
            action = TZipDiskAction::Ok;
        };
        QCOMPARE(WriteSet(zip, folder), 0);
        // One status call per part of the earlier set, three in all; the first and third are
        // reported as PreviousDisk.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[0], qMakePair(1, TZipDiskStatus::PreviousDisk));
        QCOMPARE(asked[2], qMakePair(3, TZipDiskStatus::PreviousDisk));
    }

    void failedWriteLeavesNoPart_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("error");
        // The second entry's data runs past the end of what the archive holds.
        ZipBuilder builder;
        QByteArray shortData = builder.Add("a.bin", QByteArray(90000, 'a')).Add("b.bin", QByteArray(90000, 'b')).Build();
        // Offset 20 of a central directory header is the compressed size. Entry 1 now claims
        // 500,000 bytes, more than the archive holds.
        Put32(shortData, builder.CentralHeader(1) + 20, 500000);
        QTest::newRow("entry data cut short") << shortData << -7 << 11012;
        QTest::newRow("no local header where the directory says") << MisplacedEntryArchive(90000, 1000) << -7 << 11014;
        QTest::newRow("zip64") << Zip64Archive() << -9 << 11024;
        QTest::newRow("no archive") << QByteArray("plain text") << -7 << 11036;
    }
    void failedWriteLeavesNoPart()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, result);
        QFETCH(int, error);
        const QString folder = NewFolder("failed");
        const QString input = QDir(sources_.path()).filePath("failing-input.zip");
        QVERIFY(WriteTestFile(input, archive));
        TZipMaster zip;
        zip.SetUnattended(true);
        zip.SetMaxVolumeSize(70000);
        // Unattended, so a failure returns without a box. No part may be left behind, and the
        // input file must still exist.
        QCOMPARE(zip.WriteSpanned(input, QDir(folder).filePath("BakUp.Zip")), result);
        QCOMPARE(zip.ErrCode(), error);
        QCOMPARE(FilesIn(folder), QStringList());
        QVERIFY(QFileInfo::exists(input));
        if (error == 11024)
            QVERIFY(zip.Message().endsWith("\nThe archive needs zip64 records, which a set of parts cannot hold."));
    }

    void missingInputArchive()
    {
        const QString folder = NewFolder("noinput");
        TZipMaster zip;
        zip.SetUnattended(true);
        // The input archive does not exist.
        QCOMPARE(zip.WriteSpanned(QDir(folder).filePath("none.zip"), QDir(folder).filePath("BakUp.Zip")), -7);
        QCOMPARE(zip.ErrCode(), 11001);
    }

    void joinWithoutAUsableTempFolder()
    {
        const QString folder = NewFolder("notemp");
        TZipMaster zip;
        QCOMPARE(WriteSet(zip, folder), 0);
        zip.SetUnattended(true);
        // The temp folder does not exist, so the join cannot create its output there and fails.
        zip.SetTempDir(QDir(folder).filePath("no such folder"));
        QString joined;
        QCOMPARE(zip.ReadSpanned(QDir(folder).filePath("BakUp.Zip"), joined), -7);
        QCOMPARE(zip.ErrCode(), 11027);
    }
};

VEK_TEST(TestZipSpanning)
#include "tst_ZipSpanning.moc"
