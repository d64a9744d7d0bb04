#include "platform/spreadsheet/XlsxFile.h"
#include "platform/spreadsheet/ExcelApplication.h"
#include "platform/spreadsheet/SpreadsheetError.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/WorkbookReader.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vek;

class TestXlsxFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    static QStringList Files(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private slots:
    // Two runs with the same names give two files; what was there stays as it was.
    void neverOverwrites()
    {
        const QString folder = dir_.filePath("never");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(WriteTestFile(folder + "/이름없음 01내역서.xlsx", "the user's own file"));

        QStringList saved;
        for (const char *text : {"first", "second"}) {
            ExcelApplication app;
            app.WorkBooks().add();
            app.Cells(1, 1).setValue(QString::fromLatin1(text));
            saved.append(SaveNewXlsx(app.workbook(1), folder, "이름없음 01내역서"));
        }

        QCOMPARE(saved, (QStringList{folder + "/이름없음 01내역서 (2).xlsx", folder + "/이름없음 01내역서 (3).xlsx"}));
        QCOMPARE(ReadTestFile(folder + "/이름없음 01내역서.xlsx"), QByteArray("the user's own file"));
        QCOMPARE(WorkbookReader(saved[0]).cell("Sheet1", "A1").value("value").toString(), QStringLiteral("first"));
        QCOMPARE(WorkbookReader(saved[1]).cell("Sheet1", "A1").value("value").toString(), QStringLiteral("second"));
        // No temporary file is left behind.
        QCOMPARE(Files(folder).size(), 3);
        // A workbook is readable as any new file of the user's is, not private as a
        // temporary file.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(saved[0]).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0666 & ~mask);
    }

    // Column widths count the digits of the Normal style's font: the Korean program's 굴림
    // 11, named outright, not the library's theme font that no Korean desktop has.
    void normalStyleIsKorean()
    {
        ExcelApplication app;
        app.WorkBooks().add();
        app.Cells(1, 1).setValue(QStringLiteral("x"));
        const QString path = dir_.filePath("normal.xlsx");
        WriteXlsx(app.workbook(1), path);
        const QJsonObject font = WorkbookReader(path).normalFont();
        QCOMPARE(font.value("name").toString(), QStringLiteral("굴림"));
        QCOMPARE(font.value("size").toDouble(), 11.0);
        QVERIFY(font.value("scheme").isNull());
    }

    // Fitting to pages reaches the file; a sheet never fitted prints at its own size.
    void fitToPages()
    {
        ExcelApplication app;
        app.WorkBooks().add();
        app.WorkSheets(1).PageSetup().setFitToPagesWide(1);
        app.WorkSheets(1).PageSetup().setFitToPagesTall(0);
        const QString path = dir_.filePath("fit.xlsx");
        WriteXlsx(app.workbook(1), path);
        const WorkbookReader book(path);
        const QJsonObject fitted = book.sheet("Sheet1").value("page").toObject();
        QCOMPARE(fitted.value("fit_to_page").toBool(), true);
        QCOMPARE(fitted.value("fit_to_width").toInt(), 1);
        QCOMPARE(fitted.value("fit_to_height").toInt(), 0);
        QCOMPARE(book.sheet("Sheet2").value("page").toObject().value("fit_to_page").toBool(), false);
    }

    void folderThatIsAFile()
    {
        const QString notAFolder = dir_.filePath("plain");
        QVERIFY(WriteTestFile(notAFolder, "x"));
        ExcelApplication app;
        app.WorkBooks().add();
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SaveNewXlsx(app.workbook(1), notAFolder, "book"));
        QCOMPARE(ReadTestFile(notAFolder), QByteArray("x"));
    }

    // A name the file system refuses is reported, and the temporary file goes.
    void nameTheFolderRefuses()
    {
        const QString folder = dir_.filePath("long");
        QVERIFY(QDir().mkpath(folder));
        ExcelApplication app;
        app.WorkBooks().add();
        QVERIFY_THROWS_EXCEPTION(SpreadsheetError, SaveNewXlsx(app.workbook(1), folder, QString(300, u'x')));
        QCOMPARE(Files(folder), QStringList());
    }
};

VEK_TEST(TestXlsxFile)
#include "tst_XlsxFile.moc"
