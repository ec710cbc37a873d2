#include "net/TextCodec.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t highBits = 0x8080808080808080ULL;
constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7FULL;

std::uint64_t load(const unsigned char *p)
{
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// How many of the word's eight bytes are zero; exact, as no carry crosses a byte. The multiply
// adds up the per-byte flags in the top byte (no population count instruction is assumed).
int zeroBytes(std::uint64_t word)
{
    const std::uint64_t zero = ~(((word & lowBits) + lowBits) | word) & highBits;
    return int(((zero >> 7) * 0x0101010101010101ULL) >> 56);
}

qsizetype countBytes(const unsigned char *p, const unsigned char *end, unsigned char counted)
{
    const std::uint64_t pattern = 0x0101010101010101ULL * counted;
    qsizetype count = 0;
    for (; end - p >= 8; p += 8)
        count += zeroBytes(load(p) ^ pattern);
    for (; p < end; ++p)
        count += *p == counted;
    return count;
}

// What sequenceLength() answers for a sequence whose bytes are right so far but which the end cuts
// off.
constexpr int CutShort = -1;

// The length of the valid UTF-8 sequence of two to four bytes at `p`, CutShort, or 0.
int sequenceLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    int more;
    std::uint32_t min;
    std::uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        more = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        more = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        more = 3, min = 0x10000, cp = c & 0x07;
    } else {
        return 0;
    }
    for (int i = 1; i <= more; ++i) {
        if (p + i == end)
            return CutShort;
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return more + 1;
}

ReplyScan scan(QByteArrayView bytes, char counted, bool cutIsUtf8)
{
    const auto wanted = static_cast<unsigned char>(counted);
    Q_ASSERT(wanted < 0x80); // a multi-byte sequence never holds an ASCII byte
    const std::uint64_t pattern = 0x0101010101010101ULL * wanted;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    qsizetype count = 0;
    while (p < end) {
        // Replies are mostly ASCII: eight bytes at a time while no high bit is set.
        for (; end - p >= 8; p += 8) {
            const std::uint64_t word = load(p);
            if (word & highBits)
                break;
            count += zeroBytes(word ^ pattern);
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            count += *p == wanted;
            ++p;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (length == CutShort && cutIsUtf8)
            break;
        if (length <= 0)
            return { ReplyEncoding::Windows1252, count + countBytes(p, end, wanted) };
        p += length;
    }
    return { ReplyEncoding::Utf8, count };
}

} // namespace

ReplyScan scanReply(QByteArrayView bytes, char counted)
{
    // Whole JSON never ends inside a character, so one that does was cut on the way: the rows
    // before the cut keep their names.
    return scan(bytes, counted, true);
}

ReplyEncoding detectEncoding(QByteArrayView bytes)
{
    return scan(bytes, '\0', false).encoding;
}

namespace {

QString decodeWindows1252(QByteArrayView bytes)
{
    // 0x80..0x9F differ from Latin-1; 0 marks the five codes Windows-1252 leaves undefined,
    // which keep their Latin-1 (C1 control) meaning.
    static constexpr char16_t high[32] = {
        0x20AC,
        0,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0,
        0x017D,
        0,
        0,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0,
        0x017E,
        0x0178,
    };
    QString text(bytes.size(), Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[i] = (c >= 0x80 && c < 0xA0 && high[c - 0x80]) ? high[c - 0x80] : char16_t(c);
    }
    return text;
}

} // namespace

QString decodeText(QByteArrayView bytes, ReplyEncoding encoding)
{
    return encoding == ReplyEncoding::Utf8 ? QString::fromUtf8(bytes) : decodeWindows1252(bytes);
}

QString decodeReply(QByteArrayView bytes)
{
    return decodeText(bytes, detectEncoding(bytes));
}
