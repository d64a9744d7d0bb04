#include "core/MoneyFormat.h"

#include "core/TextUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace vek {
namespace {

// A value as decimal digits, so that rounding and grouping work on the digits a person
// reads rather than on the binary value. Plain ASCII strings: the amounts of every row
// of a list go through here, and short ones need no allocation.
struct DecimalDigits {
    bool negative = false;
    std::string whole;    // at least one digit
    std::string fraction; // any number of digits
};

DecimalDigits digitsOf(Currency value)
{
    const std::uint64_t magnitude =
        value.raw() < 0 ? 0 - static_cast<std::uint64_t>(value.raw()) : static_cast<std::uint64_t>(value.raw());
    DecimalDigits digits;
    digits.negative = value.raw() < 0;
    digits.whole = std::to_string(magnitude / Currency::Scale);
    std::string fraction = std::to_string(magnitude % Currency::Scale);
    digits.fraction = std::string(4 - fraction.size(), '0') + fraction;
    while (!digits.fraction.empty() && digits.fraction.back() == '0')
        digits.fraction.pop_back();
    return digits;
}

// Whether the 15 significant digits of magnitude lie exactly halfway between two
// 15-digit values: its exact decimal expansion has 16 significant digits, the last a 5.
// Only a binary fraction of at most 24 places, and no whole number below 10^15, can end
// that way.
bool isHalfwayAtFifteenDigits(double magnitude)
{
    const double scaled = std::ldexp(magnitude, 24);
    if (scaled != std::trunc(scaled) || (magnitude < 1e15 && magnitude == std::trunc(magnitude)))
        return false;
    std::array<char, 360> exact; // every digit of any double, 24 decimals
    const char *end =
        std::to_chars(exact.data(), exact.data() + exact.size(), magnitude, std::chars_format::fixed, 24).ptr;
    int significant = 0;
    for (const char *at = exact.data(); at != end; ++at) {
        if (*at == '.' || (significant == 0 && *at == '0'))
            continue;
        ++significant;
        if ((significant == 16 && *at != '5') || (significant > 16 && *at != '0'))
            return false;
    }
    return significant >= 16;
}

// The digits of magnitude in scientific notation with precision decimals: the mantissa's
// digits without the point, and the exponent. An exact half rounds to even.
void scientificDigits(double magnitude, int precision, std::string &mantissa, int &exponent)
{
    std::array<char, 40> text; // "d.ddd…de[+-]xxx"
    char *end =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific, precision).ptr;
    char *e = std::find(text.data(), end, 'e');
    mantissa.assign(1, text[0]);
    mantissa.append(text.data() + 2, e);
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
}

// The double's 15 significant digits, as a number text of the system carries them:
// correctly rounded, an exact half away from zero.
DecimalDigits digitsOf(double value)
{
    if (!std::isfinite(value))
        throw NumberError("not a number: " + std::to_string(value));
    const double magnitude = std::fabs(value);
    std::string mantissa;
    int exponent = 0;
    if (isHalfwayAtFifteenDigits(magnitude)) {
        // The exact 16 digits, the last a 5: the first 15 rounded up.
        scientificDigits(magnitude, 15, mantissa, exponent);
        mantissa.pop_back();
        size_t at = mantissa.size();
        while (at > 0 && mantissa[at - 1] == '9')
            mantissa[--at] = '0';
        if (at > 0) {
            ++mantissa[at - 1];
        } else {
            mantissa.insert(0, 1, '1');
            mantissa.pop_back();
            ++exponent;
        }
    } else {
        scientificDigits(magnitude, 14, mantissa, exponent);
    }
    DecimalDigits digits;
    digits.negative = value < 0;
    if (exponent >= 0) {
        if (int(mantissa.size()) <= exponent + 1)
            mantissa.append(size_t(exponent + 1) - mantissa.size(), '0');
        digits.whole = mantissa.substr(0, size_t(exponent + 1));
        digits.fraction = mantissa.substr(size_t(exponent + 1));
    } else {
        digits.whole = "0";
        digits.fraction = std::string(size_t(-exponent - 1), '0') + mantissa;
    }
    return digits;
}

// The digits of a non-negative decimal number, rounded half away from zero to exactly
// `decimals` fraction digits; the whole part loses its leading zeros (empty for zero).
void roundDigits(std::string &whole, std::string &fraction, int decimals)
{
    const bool roundUp = int(fraction.size()) > decimals && fraction[size_t(decimals)] >= '5';
    fraction.resize(size_t(decimals), '0');
    std::string digits = whole + fraction;
    if (roundUp) {
        qsizetype i = qsizetype(digits.size()) - 1;
        for (; i >= 0 && digits[size_t(i)] == '9'; --i)
            digits[size_t(i)] = '0';
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[size_t(i)];
    }
    const size_t wholeSize = digits.size() - size_t(decimals);
    const size_t leadingZeros = std::min(digits.find_first_not_of('0'), wholeSize);
    whole = digits.substr(leadingZeros, wholeSize - leadingZeros);
    fraction = digits.substr(wholeSize);
}

// Rounds half away from zero to `decimals` places: "-1234.57" (grouped: "-1,234.57"); a
// value that rounds to zero has no sign.
std::string formatDigits(DecimalDigits digits, int decimals, bool grouped)
{
    roundDigits(digits.whole, digits.fraction, decimals);
    const bool zero = digits.whole.empty() && digits.fraction.find_first_not_of('0') == std::string::npos;
    std::string text = digits.negative && !zero ? "-" : "";
    if (digits.whole.empty())
        digits.whole = "0";
    for (size_t at = 0; at < digits.whole.size(); ++at) {
        if (grouped && at > 0 && (digits.whole.size() - at) % 3 == 0)
            text += ',';
        text += digits.whole[at];
    }
    if (decimals > 0)
        text += '.' + digits.fraction;
    return text;
}

// An ASCII text right-aligned in width columns.
QString padToWidth(std::string_view text, int width)
{
    QString padded(std::max(width - int(text.size()), 0), u' ');
    padded.append(QLatin1StringView(text.data(), qsizetype(text.size())));
    return padded;
}

double readNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw NumberError("not a number: \"" + text.toStdString() + '"');
    return value;
}

} // namespace

QString FormatMoneyText(int removeSign, const QString &text, int width)
{
    const QString trimmed = TrimText(text);
    const Currency value = trimmed.isEmpty() ? Currency() : Currency::fromText(trimmed);
    std::string money = formatDigits(digitsOf(value), 0, true);
    if (removeSign != 1)
        money.insert(money.front() == '-' ? 1 : 0, 1, '\\');
    return padToWidth(money, width);
}

QString FormatMoneyPad(int width, Currency value)
{
    return padToWidth(formatDigits(digitsOf(value), 0, true), width);
}

QString FormatNumberPad(int mode, const QString &text, int width)
{
    const QString trimmed = TrimText(text);
    return FormatNumberPad(mode, trimmed.isEmpty() ? 0.0 : readNumber(trimmed), width);
}

QString FormatNumberPad(int mode, double value, int width)
{
    const std::string number = formatDigits(digitsOf(value), 2, true);
    // Modes 1 and 3 cut the last decimals off; what is left is right-aligned in the
    // width that remains.
    const int cut = mode == 1 ? 3 : mode == 3 ? 1 : 0;
    return padToWidth(std::string_view(number).substr(0, number.size() - size_t(cut)), width - cut);
}

QString FormatCurrNumberPad(int mode, int width, Currency value)
{
    return FormatNumberPad(mode, value.toText(), width);
}

Currency RoundNumber(double value, int decimals)
{
    return Currency::fromText(QString::fromLatin1(formatDigits(digitsOf(value), decimals, false)));
}

void RoundDecimalDigits(QString &whole, QString &fraction, int decimals)
{
    std::string wholeDigits = whole.toStdString();
    std::string fractionDigits = fraction.toStdString();
    roundDigits(wholeDigits, fractionDigits, decimals);
    whole = QString::fromLatin1(wholeDigits);
    fraction = QString::fromLatin1(fractionDigits);
}

Currency ParseAmount(const QString &text)
{
    return Currency::fromText(StripAmountText(text));
}

} // namespace vek
