/*
 * Checks that a failed save of a record file reports its cause and its path, and leaves the old
 * file and the folder's file list as they were. Each row sets up one kind of trouble on a small
 * file system: the disk is filled, the file system is made read-only, or the target is put in a
 * folder that does not exist. saveFailure then writes a header and 300 rows through
 * RecordFileWriter and commits, returning the DocumentError message.
 */
#include "core/DocumentError.h"
#include "core/EstimateRecord.h"
#include "core/RecordFile.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace vek;

class TestRecordFile : public QObject {
    Q_OBJECT

    enum class Trouble { FullDisk, ReadOnlyFileSystem, MissingFolder };

    // Writes a document of 300 rows (about 130 KB) to path; the message of its failure.
    static QString saveFailure(const QString &path)
    {
        // The writer is built inside the try, so a DocumentError thrown while opening, writing or
        // committing all reaches the same catch.
        try {
            RecordFileWriter file(path);
            file.write(TEstimateRecord::Header(QStringLiteral("시험공사"), 300));
            for (int n = 0; n < 300; ++n)
                file.write(QByteArray(TEstimateRecord::Size, 'x'));
            file.commit();
        } catch (const DocumentError &error) {
            return error.message();
        }
        // An empty message means nothing was thrown; the test then fails, because an empty string
        // contains neither the cause nor the path.
        return QString();
    }

private slots:
    // A save that fails says why in words, names the file and leaves the old file as it was.
    void aFailedSaveSaysWhyAndKeepsTheOldFile_data()
    {
        QTest::addColumn<Trouble>("trouble");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full disk") << Trouble::FullDisk << QStringLiteral("디스크에 남은 공간이 없습니다");
        QTest::newRow("read-only file system") << Trouble::ReadOnlyFileSystem << QStringLiteral("읽기 전용 파일 시스템입니다");
        QTest::newRow("missing folder") << Trouble::MissingFolder << QStringLiteral("파일이나 폴더가 없습니다");
    }
    void aFailedSaveSaysWhyAndKeepsTheOldFile()
    {
        QFETCH(Trouble, trouble);
        QFETCH(QString, cause);
        SmallFileSystem disk(256);
        if (!disk.available())
            QSKIP(qPrintable(disk.why()));
        const QString old = disk.filePath(QStringLiteral("견적.Vek"));
        QVERIFY(WriteTestFile(old, "old document"));
        // Listed before the trouble is set up, since filling the disk may add files of its own;
        // the last check only needs this first entry to be among the later listing.
        const QStringList before = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);
        QString path = old;
        switch (trouble) {
        case Trouble::FullDisk: disk.fill(); break;
        case Trouble::ReadOnlyFileSystem: QVERIFY(disk.setReadOnly(true)); break;
        // Here the old file stays where it is, while the save goes to a path whose folder is
        // absent.
        case Trouble::MissingFolder: path = disk.filePath(QStringLiteral("없는폴더/견적.Vek")); break;
        }
        // This listing is the baseline: a file the failed save left behind would show up as an
        // extra entry in the comparison below.
        const QStringList filled = QDir(disk.path()).entryList(QDir::Files | QDir::Hidden);

        const QString message = saveFailure(path);
        QVERIFY2(message.contains(cause) && message.contains(path), qPrintable(message));
        QCOMPARE(ReadTestFile(old), QByteArray("old document"));
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), filled);
        QVERIFY(filled.contains(before.first()));
    }
};

VEK_TEST(TestRecordFile)
#include "tst_RecordFile.moc"
