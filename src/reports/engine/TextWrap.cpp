#include "reports/engine/TextWrap.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>

namespace report {

namespace {

bool isBlank(char16_t c)
{
    return c <= 0x20;
}

// Where a line may end besides a blank: after the marks that join the parts of an address, a
// compound name or a number, so "nama.panjang@contoh.co.id" breaks at its dots.
bool breaksAfter(char16_t c)
{
    switch (c) {
    case u'-':
    case u'/':
    case u'@':
    case u'.':
    case u'_':
    case u',':
    case u';':
        return true;
    default:
        return false;
    }
}

// Widths are added up in 64ths of a pixel: whole numbers add up faster than fractions, and far
// finer than any device draws.
qint64 fixed(double pixels)
{
    return qRound64(pixels * 64);
}

} // namespace

TextWrap::TextWrap(const LatinAdvances &latin, const QFont &font, int dpi)
    : m_font(font)
    , m_dpi(dpi)
{
    for (char16_t c = 0; c < 256; ++c)
        m_advance[c] = fixed(latin.advance(isBlank(c) ? u' ' : c));
}

qsizetype TextWrap::fitLatin(
    const char16_t *chars, qsizetype at, qsizetype size, qint64 width, qint64 &used) const
{
    qint64 sum = used;
    // Four characters at a time while all of them fit: one test for the four rather than two for
    // each. Advances are never negative, so the four fit together exactly when each one does.
    for (; at + 4 <= size; at += 4) {
        const char16_t a = chars[at];
        const char16_t b = chars[at + 1];
        const char16_t c = chars[at + 2];
        const char16_t d = chars[at + 3];
        const qint64 block = m_advance[a & 0xFF] + m_advance[b & 0xFF] + m_advance[c & 0xFF]
            + m_advance[d & 0xFF];
        if ((a | b | c | d) > 0xFF || sum + block > width)
            break;
        sum += block;
    }
    for (; at < size; ++at) {
        const char16_t c = chars[at];
        if (c > 0xFF || sum + m_advance[c] > width)
            break;
        sum += m_advance[c];
    }
    used = sum;
    return at;
}

// Paging runs this over a field of every row, so the common path is a plain sum of advances: a
// line is filled up to the first character that does not fit, and only then is the last place
// it may break looked for, backwards.
template <typename Line> int TextWrap::breakLines(QStringView text, double width, Line &&line) const
{
    // Characters beyond Latin-1 are rare in the data: the font is asked only when one appears.
    std::optional<QImage> device;
    std::optional<QFontMetricsF> metrics;
    auto otherAdvance = [&](qsizetype at, qsizetype units) {
        if (!metrics) {
            device.emplace(1, 1, QImage::Format_RGB32);
            device->setDotsPerMeterX(qRound(m_dpi / 0.0254));
            device->setDotsPerMeterY(qRound(m_dpi / 0.0254));
            metrics.emplace(m_font, &*device);
        }
        return fixed(metrics->horizontalAdvance(text.mid(at, units).toString()));
    };
    const qint64 room = qint64(std::floor(width * 64));
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();

    int count = 0;
    qsizetype start = 0;
    do {
        // A line after a break starts at its first character that is not a blank.
        if (count > 0) {
            while (start < size && isBlank(chars[start]))
                ++start;
            if (start == size)
                break;
        }
        qint64 used = 0;
        qsizetype at = start;
        while ((at = fitLatin(chars, at, size, room, used)) < size) {
            const char16_t c = chars[at];
            qint64 w = 0;
            qsizetype units = 1;
            if (c <= 0xFF) {
                w = m_advance[c];
            } else {
                if (QChar::isHighSurrogate(c) && at + 1 < size)
                    units = 2;
                w = otherAdvance(at, units);
            }
            // Every line takes at least one character, however narrow its box.
            if (used + w > room && at > start)
                break;
            used += w;
            at += units;
        }
        qsizetype end = at;
        if (at < size && !isBlank(chars[at])) {
            for (qsizetype k = at; k > start; --k) {
                if (isBlank(chars[k - 1])) {
                    end = k - 1;
                    break;
                }
                if (breaksAfter(chars[k - 1])) {
                    end = k;
                    break;
                }
            }
            // A word longer than the line breaks where it has to.
            if (end <= start)
                end = at;
        }
        qsizetype length = end - start;
        while (length > 0 && isBlank(chars[start + length - 1]))
            --length;
        line(start, length);
        ++count;
        start = end;
    } while (start < size);
    return count;
}

std::vector<QString> TextWrap::lines(QStringView text, double width) const
{
    std::vector<QString> result;
    breakLines(text, width, [&](qsizetype start, qsizetype length) {
        QString piece = text.mid(start, length).toString();
        std::replace_if(
            piece.begin(), piece.end(), [](QChar c) { return isBlank(c.unicode()); }, QChar(u' '));
        result.push_back(std::move(piece));
    });
    return result;
}

int TextWrap::lineCount(QStringView text, double width) const
{
    return breakLines(text, width, [](qsizetype, qsizetype) {});
}

} // namespace report
