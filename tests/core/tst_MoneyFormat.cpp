/*
 * Tests the money and number formatting, parsing and rounding routines of core/MoneyFormat with Qt
 * Test. Each `_data` slot calls the formatter while it builds its rows, so the paired slot only
 * fetches and compares the strings. Amounts come back as raw integers with four decimals: for
 * example, 1,234,567 parses to 12345670000. One test formats under a locale built on the spot
 * whose decimal point is a comma. Randomised runs check that rounding and formatting follow Qt's
 * own 15-significant-digit number text.
 */
#include "core/MoneyFormat.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

#include <clocale>
#include <limits>
#include <string>

using namespace vek;

namespace {
QString blanks(int n)
{
    return QString(n, u' ');
}
} // namespace

class TestMoneyFormat : public QObject {
    Q_OBJECT
private slots:
    void formatsMoney_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");
        // Width 13 minus the nine characters of "1,234,567" leaves four leading spaces.
        QTest::newRow("pad 13") << FormatMoneyPad(13, Currency::fromText("1234567")) << blanks(4) + "1,234,567";
        QTest::newRow("negative") << FormatMoneyPad(13, Currency::fromText("-5")) << blanks(11) + "-5";
        QTest::newRow("zero") << FormatMoneyPad(3, Currency()) << "  0";
        // 1234.5 lies exactly halfway, so it goes away from zero to 1235 before grouping.
        QTest::newRow("half away from zero") << FormatMoneyPad(0, Currency::fromText("1234.5")) << "1,235";
        QTest::newRow("negative half") << FormatMoneyPad(0, Currency::fromText("-0.5")) << "-1";
        QTest::newRow("below half") << FormatMoneyPad(0, Currency::fromText("999.4999")) << "999";
        QTest::newRow("carry into new digit") << FormatMoneyPad(0, Currency::fromText("999999.5")) << "1,000,000";
        // -0.4 rounds to 0, which is shown without a minus sign, right-aligned in width 2.
        QTest::newRow("rounds to zero, no sign") << FormatMoneyPad(2, Currency::fromText("-0.4")) << " 0";
        // In these rows a first argument of 0 puts the backslash sign before the digits and 1
        // leaves it off; the spaces around the text are ignored, and "\1,234" takes six of the
        // eight columns.
        QTest::newRow("with sign") << FormatMoneyText(0, " 1234 ", 8) << "  \\1,234";
        QTest::newRow("negative with sign") << FormatMoneyText(0, "-1234", 0) << "-\\1,234";
        QTest::newRow("empty text") << FormatMoneyText(1, "  ", 4) << "   0";
        // A text longer than the width is still the amount it says, not 0.
        QTest::newRow("long text") << FormatMoneyText(1, "15240.73060205", 13) << blanks(7) + "15,241";
        // The result is never cut to the width: eleven characters stay even though the width is 5.
        QTest::newRow("wider than width, unpadded")
            << FormatMoneyPad(5, Currency::fromText("123456789")) << "123,456,789";
    }
    void formatsMoney()
    {
        QFETCH(QString, result);
        QFETCH(QString, expected);
        QCOMPARE(result, expected);
    }

    void formatsNumbers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // Judged by these rows, mode 3 cuts to one decimal (1234.56 gives 1,234.5), mode 2 rounds
        // to two and mode 1 cuts all decimals.
        QTest::newRow("mode 3") << 3 << "1234.56" << 13 << blanks(5) + "1,234.5";
        QTest::newRow("mode 2") << 2 << "1234.5" << 13 << blanks(5) + "1,234.50";
        QTest::newRow("mode 1 cuts decimals") << 1 << "1234.99" << 13 << blanks(5) + "1,234";
        QTest::newRow("rounds half away") << 2 << "0.125" << 6 << "  0.13";
        // As a double, 1234.565 sits just below the half, but its 15-digit text reads
        // 1234.56500000000, so it rounds up to .57.
        QTest::newRow("15 digits decide the half") << 2 << "1234.565" << 8 << "1,234.57";
        QTest::newRow("negative") << 2 << "-1234.5" << 10 << " -1,234.50";
        // -0.001 rounds to 0.00 and, being zero, loses its sign.
        QTest::newRow("tiny negative is zero") << 2 << "-0.001" << 5 << " 0.00";
        QTest::newRow("empty") << 2 << "" << 5 << " 0.00";
        QTest::newRow("exponent") << 2 << "1.5e3" << 8 << "1,500.00";
        // Wide values keep every digit of their whole part.
        QTest::newRow("wide, mode 1") << 1 << "1000000000" << 13 << "1,000,000,000";
        QTest::newRow("wide, mode 2") << 2 << "1000000000" << 13 << "1,000,000,000.00";
        QTest::newRow("wide, mode 3") << 3 << "1000000000" << 13 << "1,000,000,000.0";
        QTest::newRow("long text") << 2 << "15240.73060205" << 13 << blanks(4) + "15,240.73";
    }
    void formatsNumbers()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(FormatNumberPad(mode, text, width), expected);
    }

    // The program starts in the user's locale (Qt sets it from LANG), and many locales write
    // a ',' for the decimal point; number texts must not follow it.
    void formatsNumbersAlikeWhereTheLocaleWritesACommaPoint()
    {
        QTemporaryDir locales;
        const QString source = locales.filePath(QStringLiteral("comma.src"));
        QVERIFY(WriteTestFile(source, "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n"));
        QProcess::execute(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), source, locales.filePath(QStringLiteral("comma"))});
        if (!QFile::exists(locales.filePath(QStringLiteral("comma/LC_NUMERIC"))))
            QSKIP("localedef cannot make a locale here");
        const QByteArray previousPath = qgetenv("LOCPATH");
        // The locale name is copied because the pointer setlocale returns may be overwritten by
        // the next setlocale call.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        // LOCPATH lets setlocale find the "comma" locale that localedef wrote into the temporary
        // directory.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        const bool switched = std::setlocale(LC_NUMERIC, "comma") != nullptr;
        // Both calls run while the comma locale is active, and the old locale and LOCPATH are
        // restored before any check. A failing QVERIFY returns from the slot and would otherwise
        // leave them switched.
        const QString number = FormatNumberPad(2, QStringLiteral("1234.5"), 13);
        const qint64 rounded = RoundNumber(1.005, 2).raw();
        std::setlocale(LC_NUMERIC, previous.c_str());
        qputenv("LOCPATH", previousPath);

        QVERIFY(switched);
        QCOMPARE(number, blanks(5) + "1,234.50");
        // 1.01 at four raw decimals is 10100; a locale-bound parse or print of the digits would
        // give something else.
        QCOMPARE(rounded, qint64(10100));
    }

    void formatsCurrencyNumbers()
    {
        QCOMPARE(FormatCurrNumberPad(3, 13, Currency::fromText("1234.56")), blanks(5) + "1,234.5");
    }

    // As FormatNumberPad shows a number: its 15 significant digits rounded, halves away.
    void roundsNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("the third decimal decides") << 1.29495 << 2 << qint64(12900);
        // 1.005 is stored slightly below 1.005, yet its 15-digit text ends in 5, so it becomes
        // 1.01.
        QTest::newRow("binary just below a half") << 1.005 << 2 << qint64(10100);
        QTest::newRow("negative half") << -2.125 << 2 << qint64(-21300);
        // The product is 28.999999999999996 in binary but 29.0000000000000 in 15 digits, so raw
        // 290000.
        QTest::newRow("0.29 x 100") << 0.29 * 100 << 0 << qint64(290000);
        // 0.00005 at four decimals is a half and rounds away to 0.0001, raw 1.
        QTest::newRow("four decimals") << 0.00005 << 4 << qint64(1);
    }
    void roundsNumbers()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(qint64, raw);
        QCOMPARE(RoundNumber(value, decimals).raw(), raw);
    }

    // The 15 significant digits of a number are those of Qt's own number text, also where
    // the number lies exactly halfway between two of them (16 digits, the last a 5), and a
    // number formats as the text of its 15 digits does.
    void takesTheDigitsOfTheNumberText()
    {
        // A fixed seed keeps the 40,000 generated values the same on every run.
        std::mt19937_64 random(20261212);
        // Values between 1e10 and 1e11 have eleven whole digits, so their 15 significant digits
        // end at the fourth decimal, the precision of RoundNumber(v, 4).
        std::uniform_real_distribution<double> eleven(1e10, 1e11);
        std::uniform_int_distribution<qint64> whole(10000000000, 99999999999);
        QList<double> values = {12345678901.03125, 12345678901.09375, 99999999999.96875, 99999999999.99995};
        for (int i = 0; i < 20000; ++i) {
            values.append(eleven(random));
            // Binary fractions of 1/32 end in 5 at the fifth decimal: exact halves.
            values.append(double(whole(random)) + double(2 * (i % 16) + 1) / 32);
        }
        for (double value : values) {
            for (double v : {value, -value}) {
                const QString text = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde+1x
                // The leading digit and the 14 after the point form a 15-digit integer equal to
                // the value times 10^4 when the exponent is 10.
                qint64 expected = (text.left(1) + text.mid(2, 14)).toLongLong();
                // A text that carried into exponent 11, such as 1.00000000000000e+11, needs one
                // more factor of ten: 10^15 is 1e11 times 10^4.
                for (int exponent = text.mid(17).toInt(); exponent > 10; --exponent)
                    expected *= 10;
                QCOMPARE(RoundNumber(v, 4).raw(), v < 0 ? -expected : expected);
            }
        }
        // Exponents from -6 to 16 span tiny fractions to values past 15 digits; halves and 64ths
        // add exact binary ties.
        std::uniform_real_distribution<double> exponents(-6, 16);
        for (int i = 0; i < 20000; ++i) {
            const double v = std::pow(10.0, exponents(random)) * (i % 2 ? -1 : 1);
            for (double number : {v, std::nearbyint(v * 2) / 2, std::nearbyint(v * 64) / 64})
                for (int mode : {1, 2, 3})
                    QCOMPARE(FormatNumberPad(mode, number, 13),
                             FormatNumberPad(mode, QString::number(number, 'g', 15), 13));
        }
        QCOMPARE(FormatNumberPad(2, 0.125, 0), QStringLiteral("0.13"));
        // 1000000000000005 has 16 digits, so its trailing 5 rounds the fifteenth digit up, giving
        // ...010.
        QCOMPARE(FormatNumberPad(1, 1000000000000005.0, 0), QStringLiteral("1,000,000,000,000,010"));
        QCOMPARE(FormatNumberPad(2, -0.0, 0), QStringLiteral("0.00"));
    }

    void parsesAmounts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        // Padding, grouping commas and the backslash sign are skipped; 1,234,567 is stored times
        // 10^4.
        QTest::newRow("padded") << "  1,234,567" << qint64(12345670000);
        QTest::newRow("currency sign") << "\\1,234" << qint64(12340000);
        QTest::newRow("negative") << " -5 " << qint64(-50000);
        QTest::newRow("decimals") << "1,234.5" << qint64(12345000);
    }
    void parsesAmounts()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(ParseAmount(text).raw(), raw);
    }

    void refusesTextsThatAreNoNumber()
    {
        // Letters mixed in, empty text, text with no digits, "inf" and non-finite doubles all
        // raise NumberError instead of reading as zero.
        QVERIFY_THROWS_EXCEPTION(NumberError, ParseAmount("12a"));
        QVERIFY_THROWS_EXCEPTION(NumberError, ParseAmount(""));
        QVERIFY_THROWS_EXCEPTION(NumberError, FormatMoneyText(1, "지   급", 13));
        QVERIFY_THROWS_EXCEPTION(NumberError, FormatNumberPad(2, "abc", 13));
        QVERIFY_THROWS_EXCEPTION(NumberError, FormatNumberPad(2, "inf", 13));
        QVERIFY_THROWS_EXCEPTION(NumberError, RoundNumber(std::numeric_limits<double>::infinity(), 2));
        QVERIFY_THROWS_EXCEPTION(NumberError, RoundNumber(std::numeric_limits<double>::quiet_NaN(), 2));
    }
};

VEK_TEST(TestMoneyFormat)
#include "tst_MoneyFormat.moc"
