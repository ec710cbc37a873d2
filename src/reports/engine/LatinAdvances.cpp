/*
 * Measures each Latin-1 character and the ellipsis of a font once at a given resolution, then adds
 * up those advances to find text widths and to cut texts to a width without laying them out.
 */
#include "reports/engine/LatinAdvances.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {
constexpr QChar Ellipsis(0x2026);
}

LatinAdvances LatinAdvances::measure(const QFont &font, int dpiX, int dpiY)
{
    QImage device(1, 1, QImage::Format_RGB32);
    // The image's dots per metre set the resolution the metrics use: 300 dpi gives qRound(300 /
    // 0.0254) = 11811.
    device.setDotsPerMeterX(qRound(dpiX / 0.0254));
    device.setDotsPerMeterY(qRound(dpiY / 0.0254));
    const QFontMetricsF fm(font, &device);
    LatinAdvances result;
    for (char16_t c = 0; c < 256; ++c)
        result.m_advance[c] = fm.horizontalAdvance(QChar(c));
    result.m_ellipsis = fm.horizontalAdvance(Ellipsis);
    result.m_lineHeight = fm.height();
    return result;
}

std::optional<double> LatinAdvances::width(QStringView text) const
{
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c > 0xFF)
            return std::nullopt;
        // The usual ligatures (ff, fi, fl, ffi, ffl) are narrower than their letters.
        if (c == u'f' && i + 1 < text.size()
            && (text[i + 1] == u'f' || text[i + 1] == u'i' || text[i + 1] == u'l'))
            return std::nullopt;
        width += m_advance[c];
    }
    return width;
}

std::pair<QString, double> LatinAdvances::elided(const QString &text, double width) const
{
    // The ellipsis is always appended, so its width is taken off first; a box narrower than it
    // gets an empty text.
    const double room = width - m_ellipsis;
    if (room < 0)
        return { QString(), 0 };
    double used = 0;
    qsizetype kept = 0;
    // Characters are kept while the next still fits beside the ellipsis; the & 0xFF keeps the
    // index inside the 256-entry table.
    while (kept < text.size() && used + m_advance[text[kept].unicode() & 0xFF] <= room)
        used += m_advance[text[kept++].unicode() & 0xFF];
    return { text.left(kept) + Ellipsis, used + m_ellipsis };
}

} // namespace report
