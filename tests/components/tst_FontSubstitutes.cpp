#include "components/FontSubstitutes.h"
#include "tests/support/TestRegistry.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace vek;

namespace {

// The rows of a glyph's ink, drawn black on white in font at a fixed baseline: the last
// row, and how many dark pixels there are.
struct Ink {
    int bottom = -1;
    int pixels = 0;
};

Ink InkOf(const QFont &font, QChar glyph)
{
    QImage image(20, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(4, 18, QString(glyph));
    }
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                ink.bottom = y;
                ++ink.pixels;
            }
    return ink;
}

QFont Gulim9(bool bold = false)
{
    QFont font(QStringLiteral("굴림"), 9);
    font.setBold(bold);
    return font;
}

} // namespace

class TestFontSubstitutes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFontSubstitutes(); }

    void koreanFontNamesFindTheirSubstitutes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("found");
        QTest::newRow("굴림") << "굴림" << "LexiGulim";
        QTest::newRow("바탕") << "바탕" << "NanumMyeongjo";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "LexiGulim";
    }
    void koreanFontNamesFindTheirSubstitutes()
    {
        QFETCH(QString, family);
        QFETCH(QString, found);
        QFont font(family);
        font.setPixelSize(12);
        QCOMPARE(QFontInfo(font).family(), found);
    }

    // At the grids' 굴림 9 a decimal point must not read as a thousands separator: the full
    // stop sits on the digits' line, the comma hangs below it.
    void commaHangsBelowTheDigitsAndFullStopDoesNot()
    {
        const int digitsBottom = InkOf(Gulim9(), u'5').bottom;
        const Ink stop = InkOf(Gulim9(), u'.');
        const Ink comma = InkOf(Gulim9(), u',');
        QVERIFY(stop.pixels > 0);
        QVERIFY2(stop.bottom <= digitsBottom, qPrintable(QStringLiteral("full stop ends at row %1, digits at %2")
                                                             .arg(stop.bottom).arg(digitsBottom)));
        QVERIFY(comma.bottom > digitsBottom);
    }

    // What the columns were made for fits them in 굴림 9: the cell less its line, the
    // 2 pixels in from the left and the 3 from the right that the grids keep.
    void figuresFitTheirColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("column");
        QTest::newRow("a 13-character amount") << "9,999,999,999" << false << 85;
        QTest::newRow("a bold 13-character total") << "9,999,999,999" << true << 85;
        QTest::newRow("three capitals of a unit") << "TON" << false << 30;
        QTest::newRow("two letters of a unit") << "천매" << false << 30;
    }
    void figuresFitTheirColumns()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(int, column);
        QVERIFY(QFontMetrics(Gulim9(bold)).horizontalAdvance(text) <= column - 1 - 2 - 3);
    }
};

VEK_TEST(TestFontSubstitutes)
#include "tst_FontSubstitutes.moc"
