/*
 * Checks the fixed-point Currency type, which these expectations show holds a value as a qint64
 * count of ten-thousandths. fromDouble and fromText produce that count, raw() reads it, fromRaw
 * builds from it and toText writes it back. Each data-driven slot pairs a _data function that
 * fills QTest rows with a body that fetches one row and compares; QtTest runs the body once per
 * row. Values whose count would not fit in qint64, and texts that are not a plain decimal, must
 * throw NumberError, and fits() must agree with fromDouble on which doubles are taken.
 */
#include "core/Currency.h"
#include "tests/support/TestRegistry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace vek;

class TestCurrency : public QObject {
    Q_OBJECT
private slots:
    void roundsTiesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        // 0.03125 is 312.5 ten-thousandths, an exact tie in binary, so it rounds to the even 312;
        // 0.09375 is 937.5 and rounds up to the even 938.
        QTest::newRow("0.03125") << 0.03125 << qint64(312);
        QTest::newRow("0.09375") << 0.09375 << qint64(938);
        QTest::newRow("-0.03125") << -0.03125 << qint64(-312);
        QTest::newRow("0.15625") << 0.15625 << qint64(1562);
        QTest::newRow("1000.5") << 1000.5 << qint64(10005000);
        // 0.29 has no exact binary form, yet it must still come out as 2900, not 2899.
        QTest::newRow("0.29") << 0.29 << qint64(2900);
        // Negative zero gives a raw of plain 0.
        QTest::newRow("-0.0") << -0.0 << qint64(0);
    }
    void roundsTiesToEven()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::fromDouble(value).raw(), raw);
    }

    void truncatesTowardZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("whole");
        // The double product is just under 29; the expected 29, not 28, shows truncOf does not cut
        // the binary value directly.
        QTest::newRow("0.29 x 100 is 28.999... in binary") << 0.29 * 100 << qint64(29);
        QTest::newRow("-2 x 1000.5") << -2 * 1000.5 << qint64(-2001);
        // Truncation goes toward zero, so -0.9 gives 0 and not -1.
        QTest::newRow("-0.9") << -0.9 << qint64(0);
        QTest::newRow("1234.9999") << 1234.9999 << qint64(1234);
    }
    void truncatesTowardZero()
    {
        QFETCH(double, value);
        QFETCH(qint64, whole);
        QCOMPARE(Currency::truncOf(value), whole);
    }

    void refusesWhatDoesNotFit()
    {
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromDouble(1e300));
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()));
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromDouble(-std::numeric_limits<double>::infinity()));
        // The whole part alone exceeds 922337203685477, the largest whole value a qint64 count of
        // ten-thousandths can hold.
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromText(QStringLiteral("922337203685478")));
    }

    // The refusal says in the grids' words what it refuses.
    void aRefusalSaysWhatItRefuses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // An empty text selects fromDouble(1e15) in the body; the message groups the refused value
        // by thousands after a fixed prefix that names the ±922,337,203,685,477 range.
        QTest::newRow("a double") << QString() << "1,000,000,000,000,000";
        QTest::newRow("a text") << "-922337203685478" << "-922,337,203,685,478";
    }
    void aRefusalSaysWhatItRefuses()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        try {
            text.isEmpty() ? Currency::fromDouble(1e15) : Currency::fromText(text);
            QFAIL("the number was taken");
        } catch (const NumberError &refusal) {
            QCOMPARE(QString::fromStdString(refusal.what()),
                     QStringLiteral("처리할 수 있는 수의 범위(±922,337,203,685,477)를 넘습니다: ") + shown);
        }
    }

    // One limit: a double converts exactly when it lies within Currency::Limit.
    void fitsTellsWhatConverts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("fits");
        // The smallest double above the limit; with its negative it brackets the range from both
        // sides.
        const double above = std::nextafter(Currency::Limit, 1e300);
        QTest::newRow("the limit") << Currency::Limit << true;
        QTest::newRow("the negative limit") << -Currency::Limit << true;
        QTest::newRow("the next double above") << above << false;
        QTest::newRow("the next double below the negative") << -above << false;
        QTest::newRow("the largest whole value") << 922337203685477.0 << true;
        // Doubles near 9.2e14 lie 0.125 apart, so this literal cannot be held exactly; the double
        // it becomes must still be refused.
        QTest::newRow("2^63 / 10000") << 922337203685477.5808 << false;
        QTest::newRow("nine hundred trillion") << 9.1e14 << true;
        QTest::newRow("1e300") << 1e300 << false;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
    }
    void fitsTellsWhatConverts()
    {
        QFETCH(double, value);
        QFETCH(bool, fits);
        // fits() and a real conversion are checked on the same value, so the two cannot drift
        // apart.
        QCOMPARE(Currency::fits(value), fits);
        bool converts = true;
        try {
            Currency::fromDouble(value);
        } catch (const NumberError &) {
            converts = false;
        }
        QCOMPARE(converts, fits);
    }

    // Texts whose whole part fits but whose value, decimals and rounding included, does not.
    void refusesTextJustBeyondTheRange_data()
    {
        QTest::addColumn<QString>("text");
        // Its count of ten-thousandths would be 9223372036854775808, one past qint64's maximum.
        QTest::newRow("one past the largest") << "922337203685477.5808";
        QTest::newRow("largest whole, most decimals") << "922337203685477.9999";
        // 5807.5 ten-thousandths is a tie that rounds to the even 5808, which carries the value
        // past the maximum.
        QTest::newRow("rounded past the largest") << "922337203685477.58075";
        // The most negative qint64 ends in 5808, so 5809 is one beyond it.
        QTest::newRow("one past the most negative") << "-922337203685477.5809";
    }
    void refusesTextJustBeyondTheRange()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromText(text));
    }

    void readsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("raw");
        QTest::newRow("whole") << "1234567" << qint64(12345670000);
        QTest::newRow("negative") << "-5" << qint64(-50000);
        QTest::newRow("leading point") << ".5" << qint64(5000);
        QTest::newRow("trailing point") << "5." << qint64(50000);
        QTest::newRow("tie to even down") << "0.03125" << qint64(312);
        QTest::newRow("tie to even up") << "0.09375" << qint64(938);
        // Any digit after the tie breaks it, so this rounds up to 313.
        QTest::newRow("past the tie") << "0.031250001" << qint64(313);
        QTest::newRow("largest") << "922337203685477.5807" << qint64(std::numeric_limits<qint64>::max());
        // Reading toText's output for the minimum must give the minimum back.
        QTest::newRow("most negative, as toText writes it") << "-922337203685477.5808" << std::numeric_limits<qint64>::min();
    }
    void readsText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(Currency::fromText(text).raw(), raw);
    }

    void refusesTextThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("text");
        // In order: empty, a sign alone, a point alone, a group separator, an exponent, a leading
        // space, two points, a letter and full-width digits; each must be refused.
        for (const char *text : {"", "-", ".", "1,000", "1e3", " 1", "1.2.3", "12a", "１２"})
            QTest::newRow(text) << QString::fromUtf8(text);
    }
    void refusesTextThatIsNoNumber()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(NumberError, Currency::fromText(text));
    }

    void writesShortestText_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("whole") << qint64(30000) << "3";
        // Trailing zeros and a bare point are dropped: 12.5000 is written 12.5 and 3.0000 as 3.
        QTest::newRow("half") << qint64(125000) << "12.5";
        QTest::newRow("smallest negative") << qint64(-1) << "-0.0001";
        // The minimum is written in full, though its magnitude exceeds qint64's maximum by one.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << "-922337203685477.5808";
    }
    void writesShortestText()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, text);
        QCOMPARE(Currency::fromRaw(raw).toText(), text);
    }

    void negativeZeroIsWrittenAsZero()
    {
        // -0.00001 is a tenth of a ten-thousandth and rounds to a raw of 0, which is written
        // without a sign.
        QCOMPARE(Currency::fromDouble(-0.00001).toText(), QStringLiteral("0"));
    }
};

VEK_TEST(TestCurrency)
#include "tst_Currency.moc"
