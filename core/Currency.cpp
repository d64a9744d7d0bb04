/*
 * Builds the range error and does the exact conversions of the fixed-point Currency, whose raw
 * value is the amount times 10000. Doubles are rounded once at the scaled level; decimal text is
 * parsed digit by digit in integers, so no binary rounding enters. toText prints the raw value
 * back as the shortest decimal.
 */
#include "core/Currency.h"

#include "core/NumberFormat.h"

#include <cmath>
#include <limits>

namespace vek {

NumberError OutOfRange(double value, const QString &what)
{
    // The limit is printed truncated to whole units.
    const QString limit = FormatFloat(QStringLiteral(",0"), std::trunc(Currency::Limit));
    const QString number = FormatFloat(QStringLiteral(",0"), value);
    return NumberError(QStringLiteral("처리할 수 있는 수의 범위(±%1)를 넘습니다: %2")
                           .arg(limit, what.isEmpty() ? number : what + u' ' + number)
                           .toStdString());
}

Currency Currency::fromScaled(double scaled)
{
    // In the default rounding mode, nearbyint breaks ties toward even, so 2.5 becomes 2 and 3.5
    // becomes 4.
    const double rounded = std::nearbyint(scaled);
    // The test is written negated so that NaN fails it and throws.
    if (!(rounded >= -double(RawLimit) && rounded <= double(RawLimit)))
        throw OutOfRange(scaled / Scale);
    return Currency(static_cast<std::int64_t>(rounded));
}

Currency Currency::fromText(const QString &text)
{
    int pos = 0;
    const int size = text.size();
    bool negative = false;
    if (pos < size && (text[pos] == u'-' || text[pos] == u'+'))
        negative = text[pos++] == u'-';

    // Integer digits accumulate exactly; decimals beyond the fourth decide the rounding.
    std::int64_t whole = 0;
    int digits = 0;
    // Checking after each digit keeps whole * Scale from overflowing, and whole * 10 + 9 still
    // fits before the check.
    constexpr std::int64_t maxWhole = std::numeric_limits<std::int64_t>::max() / Scale;
    // QChar::isDigit also accepts non-ASCII digits; the < 128 test restricts input to '0' through
    // '9'.
    for (; pos < size && text[pos].isDigit() && text[pos].unicode() < 128; ++pos, ++digits) {
        whole = whole * 10 + (text[pos].unicode() - u'0');
        if (whole > maxWhole)
            throw OutOfRange(text.toDouble());
    }
    std::int64_t fraction = 0;
    int fractionDigits = 0;
    int roundDigit = -1;      // the fifth decimal
    bool stickyNonZero = false; // any non-zero decimal after the fifth
    if (pos < size && text[pos] == u'.') {
        ++pos;
        for (; pos < size && text[pos].isDigit() && text[pos].unicode() < 128; ++pos, ++digits) {
            const int d = text[pos].unicode() - u'0';
            if (fractionDigits < 4)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 4)
                roundDigit = d;
            else if (d != 0)
                stickyNonZero = true;
            ++fractionDigits;
        }
    }
    // digits counts integer and decimal digits together, so "." and "-" alone fail, as does any
    // trailing character.
    if (digits == 0 || pos != size)
        throw NumberError("not a number: \"" + text.toStdString() + '"');
    // Pads the decimals to four places: "1.5" gives fraction 5, which becomes 5000.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;

    // The magnitude has no sign, so that the most negative value fits as well.
    std::uint64_t magnitude = static_cast<std::uint64_t>(whole) * Scale + static_cast<std::uint64_t>(fraction);
    // Ties go to even on the magnitude, which rounds both signs alike. "0.00015" gives magnitude
    // 1, odd, so it becomes 2; "0.00025" gives 2, even, and stays 2.
    const bool roundUp = roundDigit > 5 || (roundDigit == 5 && (stickyNonZero || (magnitude & 1)));
    if (roundUp)
        ++magnitude;
    const std::uint64_t largest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A negative value may reach 2^63, the magnitude of the lowest int64.
    if (magnitude > (negative ? largest + 1 : largest))
        throw OutOfRange(text.toDouble());
    // The unsigned subtraction wraps, and the cast then yields the negative value.
    return Currency(static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude));
}

QString Currency::toText() const
{
    if (raw_ == 0)
        return QStringLiteral("0");
    const bool negative = raw_ < 0;
    // Work on the unsigned magnitude so that the most negative value has no overflow.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    QString text = QString::number(magnitude / Scale);
    std::uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        // Fraction 5 prints as "0005" and stays "0005" (0.0005); fraction 5000 prints as "5000"
        // and is chopped to "5", so raw 125000 becomes "12.5".
        QString decimals = QString::number(fraction).rightJustified(4, u'0');
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += u'.' + decimals;
    }
    return negative ? u'-' + text : text;
}

} // namespace vek
