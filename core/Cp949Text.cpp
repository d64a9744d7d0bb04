/*
 * Converts between Qt text and CP949 bytes and measures text by its CP949 byte count. Each code
 * point, with surrogate pairs joined by forEachCodePoint, goes through one iconv converter kept
 * per thread, so the width, cutting and filtering helpers all judge characters by the same
 * conversion that ToCp949 performs. FromCp949 opens its own converter for each call and replaces
 * each undecodable lead byte with '?'. A missing CP949 converter throws std::runtime_error.
 */
#include "core/Cp949Text.h"


#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace vek {
namespace {

// One iconv converter per thread, from one UTF-32 code point at a time to CP949.
class Cp949Encoder {
public:
    // The converter is opened once per thread, on first use; if iconv cannot open it, that first
    // call throws.
    Cp949Encoder() : cd_(iconv_open("CP949", "UTF-32LE"))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP949 converter");
    }
    ~Cp949Encoder() { iconv_close(cd_); }
    Cp949Encoder(const Cp949Encoder &) = delete;
    Cp949Encoder &operator=(const Cp949Encoder &) = delete;

    // Appends the CP949 form of one code point to out; false when it has none.
    bool append(char32_t codePoint, QByteArray &out)
    {
        // ASCII is copied byte for byte without calling iconv.
        if (codePoint < 0x80) {
            out.append(static_cast<char>(codePoint));
            return true;
        }
        // The bytes are laid out little-endian to match the "UTF-32LE" source: U+AC00 becomes
        // {0x00, 0xAC, 0x00, 0x00}.
        unsigned char in[4] = {static_cast<unsigned char>(codePoint), static_cast<unsigned char>(codePoint >> 8),
                               static_cast<unsigned char>(codePoint >> 16), static_cast<unsigned char>(codePoint >> 24)};
        char buffer[8];
        char *inPtr = reinterpret_cast<char *>(in);
        size_t inLeft = sizeof in;
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // Resetting the shift state first means a failed earlier call cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // A code point that was only partly consumed (inLeft not 0) also counts as having no CP949
        // form.
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            return false;
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        return true;
    }

    // The CP949 width of one code point: 1 or 2, and 1 for the '?' that stands for it.
    int width(char32_t codePoint)
    {
        if (codePoint < 0x80)
            return 1;
        if (codePoint >= 0xAC00 && codePoint <= 0xD7A3) // every Hangul syllable is in CP949
            return 2;
        QByteArray bytes;
        // A code point that cannot be converted counts 1, the width of the '?' that ToCp949 writes
        // for it.
        return append(codePoint, bytes) ? int(bytes.size()) : 1;
    }

private:
    iconv_t cd_;
};

Cp949Encoder &encoder()
{
    // iconv converters hold conversion state, so each thread gets its own instance, and it lives
    // until the thread ends.
    thread_local Cp949Encoder instance;
    return instance;
}

template <typename Visit>
void forEachCodePoint(const QString &text, Visit visit)
{
    // visit receives the code point and its UTF-16 range [start, next); returning false stops the
    // walk.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        char32_t cp = text[i].unicode();
        // A pair such as D83D DE00 yields U+1F600 and advances i by 2; an unpaired surrogate is
        // passed on as its own 16-bit value.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        if (!visit(cp, start, i))
            return;
    }
}

} // namespace

QByteArray ToCp949(const QString &text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    Cp949Encoder &enc = encoder();
    forEachCodePoint(text, [&](char32_t cp, qsizetype, qsizetype) {
        if (!enc.append(cp, out))
            out.append('?');
        return true;
    });
    return out;
}

QString FromCp949(const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv has no CP949 converter");
    QByteArray utf8;
    // Sized for three UTF-8 bytes per input byte, plus spare room.
    utf8.resize(bytes.size() * 3 + 4);
    char *inPtr = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char *outPtr = utf8.data();
    size_t outLeft = static_cast<size_t>(utf8.size());
    // A successful call ends the loop. Any other errno, such as E2BIG, also stops it, keeping only
    // the text converted so far.
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        // An invalid or cut-off sequence: one '?' for its lead byte, then go on.
        *outPtr++ = '?';
        --outLeft;
        ++inPtr;
        --inLeft;
        // The state is reset after a bad byte so that decoding starts fresh at the next byte.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    // Only the bytes actually written are kept.
    utf8.truncate(outPtr - utf8.data());
    return QString::fromUtf8(utf8);
}

// The sum matches ToCp949(text).size() because width mirrors what append writes.
int Cp949Width(const QString &text)
{
    int width = 0;
    Cp949Encoder &enc = encoder();
    forEachCodePoint(text, [&](char32_t cp, qsizetype, qsizetype) {
        width += enc.width(cp);
        return true;
    });
    return width;
}

QString Cp949Left(const QString &text, int maxBytes)
{
    int width = 0;
    qsizetype end = 0;
    Cp949Encoder &enc = encoder();
    // end only moves past characters that fit whole. For "가나" with maxBytes 3, 가 brings width to 2
    // and end to 1; 나 brings it to 4, so the walk stops and "가" is returned. A maxBytes of 0 or
    // less returns an empty string.
    forEachCodePoint(text, [&](char32_t cp, qsizetype, qsizetype next) {
        width += enc.width(cp);
        if (width > maxBytes)
            return false;
        end = next;
        return true;
    });
    return text.left(end);
}

QString Cp949Characters(const QString &text)
{
    QString kept;
    QByteArray scratch;
    Cp949Encoder &enc = encoder();
    forEachCodePoint(text, [&](char32_t cp, qsizetype start, qsizetype next) {
        scratch.clear();
        if (enc.append(cp, scratch))
            kept += QStringView(text).sliced(start, next - start);
        return true;
    });
    return kept;
}

bool IsCp949Text(const QString &text)
{
    bool ok = true;
    QByteArray scratch;
    Cp949Encoder &enc = encoder();
    // The walk stops at the first code point without a CP949 form; empty text yields true.
    forEachCodePoint(text, [&](char32_t cp, qsizetype, qsizetype) {
        scratch.clear();
        ok = enc.append(cp, scratch);
        return ok;
    });
    return ok;
}

} // namespace vek
