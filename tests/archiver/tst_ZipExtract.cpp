/*
 * Runs the archive component against the real unzip library through RealEngine and checks what
 * extraction leaves on disk, in memory and in its error code. Each test builds a fresh RealEngine
 * and writes an archive, either with ZipBuilder, through the component's own AddFiles, or with the
 * 7z tool. It then sets the target folder and options, hooks callbacks to record skips, overwrite
 * questions or typed passwords, and calls ExtractFiles. MessageAnswerer and ZipProbe capture the
 * messages shown, and real.Files lists what was written, so each test can check both the returned
 * count and the files on disk.
 */
#include "archiver/ZipMaster.h"
#include "core/Cp949Text.h"
#include "tests/archiver/InfoZip.h"
#include "tests/archiver/RealEngine.h"
#include "tests/archiver/TestEngines.h"
#include "tests/archiver/ZipBuilder.h"
#include "tests/archiver/ZipProbe.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace vek;

// Extracting through the real engine: into files, safely, and into memory.
class TestZipExtract : public QObject {
    Q_OBJECT

    static constexpr quint32 UnixLink = quint32(S_IFLNK | 0777) << 16;

    // An archive of names that try to leave the folder extracted into; the absolute one
    // points into the sentinel folder beside it.
    static QByteArray UnsafeArchive(const RealEngine &real)
    {
        // The entry's data is the path the link would point to; the attributes set below mark it
        // as a symbolic link.
        TestEntry link("link.txt", "/etc/passwd", 3);
        link.attributes = UnixLink;
        return ZipBuilder()
            .Add("../e.txt", "e")
            .Add(real.Path("sentinel/a.txt").toUtf8(), "a")
            .Add("a\\..\\..\\b.txt", "b")
            .Add("C:\\x\\d.txt", "d")
            .Add("ok/f.txt", "f")
            .Add(link)
            .Add("..", "dots")
            .Build();
    }

    // Lays out base/target and an empty base/sentinel, with the archive in base.
    static void Prepare(RealEngine &real, const QByteArray &archive)
    {
        QDir().mkpath(real.Path("base/target"));
        QDir().mkpath(real.Path("base/sentinel"));
        real.Put("base/x.zip", archive);
        real.zip.SetZipFileName(real.Path("base/x.zip"));
        real.zip.SetExtrBaseDir(real.Path("base/target"));
    }

private slots:
    // Fails the whole class at once when the engine library is not in RealEngineFolder, instead of
    // letting every test fail separately.
    void initTestCase() { QVERIFY2(QFile::exists(QDir(RealEngineFolder()).filePath("libUNZDLL.so")), "no engine"); }

    // No entry name writes outside the folder extracted into, nor makes a link.
    void unsafeNames_data()
    {
        QTest::addColumn<bool>("dirNames");
        QTest::addColumn<QStringList>("files"); // below base
        // Without folder names each entry is written under its last path part, so ../e.txt, the
        // absolute sentinel path, a\..\..\b.txt and C:\x\d.txt all land flat in target; only the
        // link and ".." give nothing.
        QTest::newRow("file names alone") << false
                                          << QStringList({"target/a.txt", "target/b.txt", "target/d.txt", "target/e.txt",
                                                          "target/f.txt", "x.zip"});
        // With folder names kept, ok/f.txt is the only entry whose path stays inside target; the
        // other six are skipped.
        QTest::newRow("with folder names") << true << QStringList({"target/ok/f.txt", "x.zip"});
    }
    void unsafeNames()
    {
        QFETCH(bool, dirNames);
        QFETCH(QStringList, files);
        RealEngine real;
        Prepare(real, UnsafeArchive(real));
        MessageAnswerer answers;
        QList<int> skips;
        // Records each skip type and requires every skip to carry a nonzero error code.
        real.zip.OnExtractSkipped = [&](TZipMaster &, const QString &, UnZipSkipTypes type, int error) {
            QVERIFY(error != 0);
            skips.append(type);
        };
        real.zip.SetExtrOptions(dirNames ? ExtrOpts(ExtrDirNames) : ExtrOpts());
        // ExtractFiles returns the number of entries written; files also lists the archive itself,
        // hence the minus one. For example, "file names alone" lists 6 paths and expects 5
        // extracted.
        QCOMPARE(real.zip.ExtractFiles(), files.size() - 1);
        QCOMPARE(real.Files("base"), files);
        QCOMPARE(skips.count(UnzipSkipSymbolicLink), 1);
        // The archive has 7 entries, so each entry not extracted must be reported as skipped: 2
        // without folder names, 6 with them.
        QCOMPARE(skips.size(), 7 - (files.size() - 1));
        // However many entries are skipped, the user is shown a single message.
        QCOMPARE(answers.texts().size(), 1);
    }

    // A link planted under an entry's name is replaced, not followed.
    void aPlantedLinkIsReplaced()
    {
        RealEngine real;
        Prepare(real, ZipBuilder().Add("f.txt", "from the archive").Build());
        // Makes target/f.txt a link to the missing sentinel/f.txt; following it would create a
        // file in sentinel.
        QVERIFY(QFile::link(real.Path("base/sentinel/f.txt"), real.Path("base/target/f.txt")));
        real.zip.SetExtrOptions(ExtrOverWrite);
        QCOMPARE(real.zip.ExtractFiles(), 1);
        // The link itself is gone, replaced by a regular file, and sentinel is still empty.
        QCOMPARE(real.Files("base"), QStringList({"target/f.txt", "x.zip"}));
        QCOMPARE(ReadTestFile(real.Path("base/target/f.txt")), QByteArray("from the archive"));
    }

    // A linked folder on the way out of the target is refused.
    void aLinkedFolderIsRefused()
    {
        RealEngine real;
        MessageAnswerer answers;
        Prepare(real, ZipBuilder().Add("ok/f.txt", "f").Add("g.txt", "g").Build());
        // target/ok is a link to sentinel, so writing ok/f.txt would land outside target.
        QVERIFY(QFile::link(real.Path("base/sentinel"), real.Path("base/target/ok")));
        real.zip.SetExtrOptions(ExtrDirNames | ExtrOverWrite);
        // Only g.txt is extracted; ok/f.txt is refused, the error is ZipErrLink, and the link is
        // left in place.
        QCOMPARE(real.zip.ExtractFiles(), 1);
        QCOMPARE(real.zip.ErrCode(), int(ZipErrLink));
        QCOMPARE(real.Files("base"), QStringList({"target/g.txt", "target/ok -> " + real.Path("base/sentinel"), "x.zip"}));
    }

    // Names a Windows host wrote are CP949 text.
    void cp949Names()
    {
        RealEngine real;
        // The name's bytes are CP949, and the test expects it written to disk as the Unicode name.
        Prepare(real, ZipBuilder().Add(TestEntry(ToCp949("한국.gdb"), "kr", 0)).Build());
        QCOMPARE(real.zip.ExtractFiles(), 1);
        QCOMPARE(real.Files("base/target"), QStringList{"한국.gdb"});
    }

    // A damaged entry leaves no file behind, sets the error and is shown once when attended.
    void damagedArchives_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("code");
        // Every kind of damage is run both attended and unattended, giving six rows.
        for (bool unattended : {false, true}) {
            const char *how = unattended ? ", unattended" : ", attended";
            QTest::addRow("wrong password%s", how) << "password" << unattended << int(ZipErrPassword);
            QTest::addRow("half an archive%s", how) << "half" << unattended << int(ZipErrFormat);
            QTest::addRow("a flipped data byte%s", how) << "flip" << unattended << int(ZipErrCrc);
        }
    }
    void damagedArchives()
    {
        QFETCH(QString, damage);
        QFETCH(bool, unattended);
        QFETCH(int, code);
        RealEngine real;
        const QByteArray data = SampleBytes(5000);
        real.Put("a.gdb", data);
        real.zip.SetZipFileName(real.Path("d.zip"));
        // Level 0 stores the data uncompressed, so the sample bytes appear verbatim in the
        // archive, which the byte flip below relies on.
        real.zip.SetAddCompLevel(0);
        if (damage == "password") {
            real.zip.SetPassword("right");
            // Only the password row is encrypted; the other rows corrupt a plain stored entry.
            real.zip.SetAddOptions(AddEncrypt);
        }
        real.zip.FSpecArgs() = {"a.gdb"};
        QCOMPARE(real.zip.AddFiles(), 1);
        QByteArray bytes = ReadTestFile(real.Path("d.zip"));
        if (damage == "half")
            bytes.truncate(bytes.size() / 2);
        if (damage == "flip")
            bytes[bytes.indexOf(data.left(40)) + 1000] ^= 0x20;
        QVERIFY(WriteTestFile(real.Path("d.zip"), bytes));
        QDir().mkpath(real.Path("out"));
        real.zip.SetExtrBaseDir(real.Path("out"));
        // Extraction then uses a password that differs from the one used when adding.
        real.zip.SetPassword("wrong");
        real.zip.SetUnattended(unattended);
        // An empty handler leaves the password as it is, so the wrong one is not replaced and no
        // retry succeeds.
        real.zip.OnPasswordError = [](TZipMaster &, QString &, const QString &, unsigned &) {};

        MessageAnswerer answers;
        QCOMPARE(real.zip.ExtractFiles(), 0);
        // One wrong password in 256 passes the check byte of traditional encryption and
        // shows as data that does not match its CRC.
        QVERIFY2(real.zip.ErrCode() == code || (damage == "password" && real.zip.ErrCode() == ZipErrCrc),
                 qPrintable(QString::number(real.zip.ErrCode())));
        // Whatever the damage, no partial file may remain in out.
        QVERIFY(real.Files("out").isEmpty());
        // Attended, the failure is shown exactly once; unattended, nothing is shown.
        QCOMPARE(answers.texts().size(), unattended ? 0 : 1);
    }

    // Archives whose headers lie are refused whole, as damaged, before anything is written;
    // so is an archive whose entries would not fit in the free space.
    void lyingHeaders_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<int>("code");
        const QByteArray work = SampleBytes(3000);
        // 300000 zero bytes deflate to very little, while the headers claim only 1000.
        const QByteArray zeros(300000, '\0');
        TestEntry bomb("VEKTMP.GDB", zeros);
        bomb.deflated = true;
        bomb.declaredSize = 1000; // both headers; the CRC is that of all the data
        QTest::newRow("data runs past its declared size") << ZipBuilder().Add(bomb).Build() << int(ZipErrFormat);

        ZipBuilder shared;
        QByteArray twice = shared.Add("VEKTMP.GDB", work).Add("X.GDB", "x").Build();
        // Offset 42 of a central header holds its local header's offset; pointing the second entry
        // there makes both central headers claim the first local header.
        Put32(twice, shared.CentralHeader(1) + 42, quint32(shared.LocalHeader(0)));
        QTest::newRow("two central headers on one local header") << twice << int(ZipErrFormat);

        ZipBuilder sameName;
        QByteArray overlapping = sameName.Add("A.GDB", work).Add("A.GDB", "a").Build();
        // The same sharing, with two entries of one name, so a duplicate name cannot hide the
        // overlap.
        Put32(overlapping, sameName.CentralHeader(1) + 42, quint32(sameName.LocalHeader(0)));
        QTest::newRow("entries sharing their bytes") << overlapping << int(ZipErrFormat);

        ZipBuilder renamed;
        QByteArray otherName = renamed.Add("VEKTMP.GDB", work).Build();
        // The local header's name starts at offset 30; overwriting its first byte makes it
        // disagree with the central name.
        otherName[renamed.LocalHeader(0) + 30] = 'X';
        QTest::newRow("local name differs") << otherName << int(ZipErrFormat);

        ZipBuilder resized;
        QByteArray otherSize = resized.Add("VEKTMP.GDB", work).Build();
        // Offset 22 of a local header is the uncompressed size; 10 disagrees with the 3000
        // declared centrally.
        Put32(otherSize, resized.LocalHeader(0) + 22, 10);
        QTest::newRow("local size differs") << otherSize << int(ZipErrFormat);

        TestEntry huge("VEKTMP.GDB", "small");
        huge.deflated = true;
        huge.declaredSize = quint64(1) << 52; // 4 PiB in both headers
        // Unlike the other rows, the free-space check fails as a write error, not as a format
        // error.
        QTest::newRow("more than the free space") << ZipBuilder().Add(huge).Build() << int(ZipErrWrite);
    }
    void lyingHeaders()
    {
        QFETCH(QByteArray, archive);
        QFETCH(int, code);
        RealEngine real;
        MessageAnswerer answers;
        Prepare(real, archive);
        real.zip.SetExtrOptions(ExtrOverWrite);
        // Each archive is refused whole: no entry is counted, even where other data could be read.
        QCOMPARE(real.zip.ExtractFiles(), 0);
        QCOMPARE(real.zip.ErrCode(), code);
        QCOMPARE(real.Files("base/target"), QStringList());
    }

    // The password typed decides: the right one extracts, also from 7-Zip's AES-256 (AE-2,
    // which stores no CRC), a wrong one is told as wrong, none as missing.
    void passwords_data()
    {
        QTest::addColumn<bool>("sevenZip");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("extracted");
        QTest::addColumn<QString>("told");
        // Each password case runs against both the component's own traditional encryption and an
        // archive made by 7z.
        for (const bool sevenZip : {false, true}) {
            const char *maker = sevenZip ? "7-Zip AES-256" : "traditional";
            QTest::addRow("%s, right", maker) << sevenZip << QStringList{"secret right"} << 1 << QString();
            QTest::addRow("%s, wrong, then right", maker) << sevenZip << QStringList{"wrong", "secret right"} << 1 << QString();
            QTest::addRow("%s, wrong", maker) << sevenZip << QStringList{"wrong"} << 0 << "w.gdb: wrong password";
            QTest::addRow("%s, none", maker) << sevenZip << QStringList() << 0 << "w.gdb: no password for it";
        }
    }
    void passwords()
    {
        QFETCH(bool, sevenZip);
        QFETCH(QStringList, typed);
        QFETCH(int, extracted);
        QFETCH(QString, told);
        RealEngine real;
        MessageAnswerer answers;
        const QByteArray data = SampleBytes(20000);
        real.Put("in/w.gdb", data);
        if (sevenZip) {
            // 7z runs inside in, so the entry is stored as w.gdb without a folder.
            const ToolRun made = RunTool("7z", {"a", "-tzip", "-mem=AES256", "-psecret right", real.Path("w.zip"), "w.gdb"},
                                         real.Path("in"));
            QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        } else {
            real.zip.SetZipFileName(real.Path("w.zip"));
            real.zip.SetRootDir(real.Path("in"));
            real.zip.SetPassword("secret right");
            real.zip.SetAddOptions(AddEncrypt);
            real.zip.FSpecArgs() = {"w.gdb"};
            QCOMPARE(real.zip.AddFiles(), 1);
            // The password is cleared after adding, so extraction can only get one through the
            // handler below.
            real.zip.SetPassword(QString());
        }
        real.zip.SetZipFileName(real.Path("w.zip"));
        // The component may ask up to three times; the rows give it at most two passwords.
        real.zip.SetPasswordReqCount(3);
        real.zip.OnPasswordError = [&typed](TZipMaster &, QString &password, const QString &, unsigned &) {
            // Hands out the typed passwords in order, then an empty one, which counts as no
            // password.
            password = typed.isEmpty() ? QString() : typed.takeFirst();
        };
        ZipProbe probe(real.zip);
        QDir().mkpath(real.Path("out"));
        real.zip.SetExtrBaseDir(real.Path("out"));
        QVERIFY2(real.zip.ExtractFiles() == extracted, qPrintable(probe.texts.join(" | ")));
        if (extracted)
            QCOMPARE(ReadTestFile(real.Path("out/w.gdb")), data);
        else // one wrong password in 256 passes the check byte of traditional encryption
            QVERIFY2(probe.texts.contains(told)
                         || (!sevenZip && typed.isEmpty() && probe.texts.join(" ").contains("does not match its CRC")),
                     qPrintable(probe.texts.join(" | ")));
    }

    // AE-2 stores no CRC: its authentication code is what tells damaged data, and a
    // damaged entry is not extracted, the right password notwithstanding.
    void damagedAesDataIsRefused()
    {
        RealEngine real;
        MessageAnswerer answers;
        const QByteArray data = SampleBytes(20000);
        real.Put("in/w.gdb", data);
        // -mx=0 stores without compression, so the middle of the archive lies inside the encrypted
        // file data.
        const ToolRun made = RunTool("7z", {"a", "-tzip", "-mx=0", "-mem=AES256", "-psecret", real.Path("w.zip"), "w.gdb"},
                                     real.Path("in"));
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        QByteArray archive = ReadTestFile(real.Path("w.zip"));
        archive[archive.size() / 2] = char(archive[archive.size() / 2] ^ 0x01); // inside the stored data
        QVERIFY(WriteTestFile(real.Path("w.zip"), archive));
        real.zip.SetZipFileName(real.Path("w.zip"));
        real.zip.SetPassword("secret");
        ZipProbe probe(real.zip);
        QDir().mkpath(real.Path("out"));
        real.zip.SetExtrBaseDir(real.Path("out"));
        // Even with the right password, the authentication code mismatch stops the entry from
        // being written.
        QCOMPARE(real.zip.ExtractFiles(), 0);
        QCOMPARE(real.Files("out"), QStringList());
        QVERIFY2(probe.texts.contains("w.gdb: its data does not match its authentication code"),
                 qPrintable(probe.texts.join(" | ")));
    }

    // The folder to extract into must be there; another one is never taken.
    void aMissingFolderExtractsNothing()
    {
        RealEngine real;
        MessageAnswerer answers;
        ZipProbe probe(real.zip);
        Prepare(real, ZipBuilder().Add("a.txt", "a").Build());
        // Points the target at a folder that does not exist, so extraction must stop without
        // creating it.
        real.zip.SetExtrBaseDir(real.Path("base/none"));
        QCOMPARE(real.zip.ExtractFiles(), 0);
        // Exactly one message, id 10501, is raised, and its text ends with the missing path.
        QCOMPARE(probe.MessageIds(), QList<int>{10501});
        QVERIFY(real.zip.Message().endsWith(" " + real.Path("base/none")));
        QCOMPARE(real.Files("base"), QStringList{"x.zip"});
    }

    void theHomeFolderWhenNoneIsGiven()
    {
        RealEngine real;
        Prepare(real, ZipBuilder().Add("sub/a.txt", "a").Build());
        real.zip.SetExtrBaseDir(QString());
        QCOMPARE(real.zip.ExtractFiles(), 1);
        // Without folder names, sub/a.txt is written flat as a.txt in the folder real.Path
        // resolves against.
        QCOMPARE(ReadTestFile(real.Path("a.txt")), QByteArray("a"));
    }

    void onlyTheEntriesNamed()
    {
        RealEngine real;
        MessageAnswerer answers;
        Prepare(real, ZipBuilder().Add("A.GDB", "a").Add("sub/b.gdb", "b").Add("c.txt", "c").Build());
        // One spec matches two entries, the other matches nothing.
        real.zip.FSpecArgs() = {"*.gdb", "none.txt"};
        // The matching entries are still extracted, and the pattern matches A.GDB despite its
        // case; the unmatched spec only sets ZipErrNoMatch.
        QCOMPARE(real.zip.ExtractFiles(), 2);
        QCOMPARE(real.Files("base/target"), QStringList({"A.GDB", "b.gdb"}));
        QCOMPARE(real.zip.ErrCode(), int(ZipErrNoMatch));
        // The spec list is emptied once ExtractFiles has run.
        QVERIFY(real.zip.FSpecArgs().isEmpty());
    }

    void existingFiles_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("handler"); // -1 none, else its answer
        QTest::addColumn<QByteArray>("older"); // what the older file on disk holds afterwards
        QTest::addColumn<QByteArray>("newer"); // the same for the newer one
        QTest::addColumn<bool>("missing");     // the file not on disk was extracted
        const QByteArray older("older"), newer("newer"), archived("archived");
        // With no options and no handler, existing files are kept, and only m.txt, which is not on
        // disk, is written.
        QTest::newRow("kept without asking") << 0 << -1 << older << newer << true;
        QTest::newRow("overwritten") << int(ExtrOverWrite) << -1 << archived << archived << true;
        QTest::newRow("the handler says yes") << 0 << 1 << archived << archived << true;
        // Freshen only replaces files that are already there and older than the entry, so m.txt is
        // not created and n.txt, dated after the entry, is kept.
        QTest::newRow("freshen") << int(ExtrFreshen | ExtrOverWrite) << -1 << archived << newer << false;
        // Update replaces older files and creates missing ones, but still keeps the newer n.txt.
        QTest::newRow("update") << int(ExtrUpdate | ExtrOverWrite) << -1 << archived << newer << true;
    }
    void existingFiles()
    {
        QFETCH(int, options);
        QFETCH(int, handler);
        QFETCH(QByteArray, older);
        QFETCH(QByteArray, newer);
        QFETCH(bool, missing);
        RealEngine real;
        // The builder dates its entries 2024-01-01 12:00.
        Prepare(real, ZipBuilder().Add("o.txt", "archived").Add("n.txt", "archived").Add("m.txt", "archived").Build());
        const auto put = [&](const QString &name, const QByteArray &bytes, const QDateTime &time) {
            QFile file(real.Put("base/target/" + name, bytes));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        };
        // o.txt is dated before the entries and n.txt after them, so each falls on a different
        // side of the age check.
        put("o.txt", "older", QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        put("n.txt", "newer", QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
        QList<bool> asked;
        if (handler >= 0)
            real.zip.OnExtractOverwrite = [&](TZipMaster &, const QString &, bool isOlder, bool &doOverwrite) {
                asked.append(isOlder);
                // Answers with the row's choice and records whether the file on disk was older.
                doOverwrite = handler == 1;
            };
        real.zip.SetExtrOptions(ExtrOpts(options));
        real.zip.ExtractFiles();
        QCOMPARE(ReadTestFile(real.Path("base/target/o.txt")), older);
        QCOMPARE(ReadTestFile(real.Path("base/target/n.txt")), newer);
        QCOMPARE(QFileInfo::exists(real.Path("base/target/m.txt")), missing);
        if (handler >= 0)
            QCOMPARE(asked, QList<bool>({true, false}));
        // Keeping or skipping existing files is not an error.
        QCOMPARE(real.zip.ErrCode(), 0);
    }

    void testingWritesNothing()
    {
        RealEngine real;
        MessageAnswerer answers;
        QByteArray archive = ZipBuilder().Add("a.txt", "aaaa").Add("b.txt", "bbbb").Build();
        // Alters the first stored byte of b.txt so that its CRC no longer matches.
        archive[archive.indexOf("bbbb")] = 'x';
        Prepare(real, archive);
        real.zip.SetExtrOptions(ExtrTest);
        // Testing counts a.txt as good, reports the CRC error for b.txt and writes no file at all.
        QCOMPARE(real.zip.ExtractFiles(), 1);
        QCOMPARE(real.zip.ErrCode(), int(ZipErrCrc));
        QVERIFY(real.Files("base/target").isEmpty());
    }

    void intoMemory()
    {
        RealEngine real;
        MessageAnswerer answers;
        const QByteArray data = SampleBytes(100000);
        real.Put("data/sub/A.gdb", data);
        real.zip.SetZipFileName(real.Path("m.zip"));
        real.zip.SetRootDir(real.Path("data"));
        // With folder names and recursion the entry is stored as sub/A.gdb, encrypted with pw,
        // which stays set for reading it back.
        real.zip.SetAddOptions(AddDirNames | AddRecurseDirs | AddEncrypt);
        real.zip.SetPassword("pw");
        real.zip.FSpecArgs() = {"*"};
        QCOMPARE(real.zip.AddFiles(), 1);
        // The lookup by name ignores case: SUB/a.GDB finds sub/A.gdb.
        QCOMPARE(real.zip.ExtractFileToStream("SUB/a.GDB").Bytes(), data);
        QCOMPARE(real.zip.SuccessCnt(), 1);
        // A name not in the archive gives empty bytes and sets ZipErrNoMatch.
        QVERIFY(real.zip.ExtractFileToStream("none.gdb").Bytes().isEmpty());
        QCOMPARE(real.zip.ErrCode(), int(ZipErrNoMatch));
    }

    // Unattended without a password nobody is asked: 10502, and PasswordReqCount holds again
    // afterwards.
    void unattendedWithoutPassword()
    {
        RealEngine real;
        real.Put("a.txt", "a");
        real.zip.SetZipFileName(real.Path("u.zip"));
        real.zip.SetPassword("pw");
        real.zip.SetAddOptions(AddEncrypt);
        real.zip.FSpecArgs() = {"a.txt"};
        QCOMPARE(real.zip.AddFiles(), 1);
        ZipProbe probe(real.zip);
        QDir().mkpath(real.Path("out"));
        real.zip.SetExtrBaseDir(real.Path("out"));
        // No password is set, and in unattended mode the component must not ask for one.
        real.zip.SetPassword(QString());
        real.zip.SetUnattended(true);
        real.zip.SetPasswordReqCount(3);
        QCOMPARE(real.zip.ExtractFiles(), 0);
        QCOMPARE(probe.MessageIds(), QList<int>{10502});
        QCOMPARE(real.zip.ErrCode(), int(ZipErrPassword));
        // The request count set before the call is unchanged after it.
        QCOMPARE(real.zip.PasswordReqCount(), 3u);
        QVERIFY(real.Files("out").isEmpty());
    }

    // A stop while a file is written leaves none of it.
    void cancelRemovesThePartialFile()
    {
        RealEngine real;
        // The file is large enough to give at least one progress update during writing.
        real.Put("big.gdb", SampleBytes(2000000));
        real.zip.SetZipFileName(real.Path("c.zip"));
        real.zip.FSpecArgs() = {"big.gdb"};
        QCOMPARE(real.zip.AddFiles(), 1);
        QDir().mkpath(real.Path("out"));
        real.zip.SetExtrBaseDir(real.Path("out"));
        real.zip.OnProgress = [](TZipMaster &zip, ProgressType type, const QString &, qint64) {
            // Asks the component to stop at the first progress update, while the file is still
            // being written.
            if (type == ProgressType::ProgressUpdate)
                zip.SetCancel(true);
        };
        QCOMPARE(real.zip.ExtractFiles(), 0);
        // The cancelled file must be removed, so out stays empty.
        QVERIFY(real.Files("out").isEmpty());
    }
};

VEK_TEST(TestZipExtract)
#include "tst_ZipExtract.moc"
