#pragma once

#include <QFont>
#include <QString>

#include <array>
#include <optional>

namespace report {

// The advances of a font's Latin-1 characters and of the ellipsis at one resolution, in device
// pixels. Report fonts do not kern, so a Latin-1 text without ligatures is as wide as its
// characters: most cells are measured and cut to fit without being laid out, which the painter
// then does only once.
class LatinAdvances
{
public:
    // Measured at the resolution itself: fonts are sized in whole pixels, so widths do not
    // scale exactly from one resolution to another.
    static LatinAdvances measure(const QFont &font, int dpiX, int dpiY);

    // The width; nullopt when a character lies outside Latin-1 or two may join in a ligature.
    std::optional<double> width(QStringView text) const;
    // The longest start of a Latin-1 `text` with an ellipsis after it that fits `width`, and its
    // width; empty when not even the ellipsis fits.
    std::pair<QString, double> elided(const QString &text, double width) const;
    // One Latin-1 character's advance, without ligatures.
    double advance(char16_t latin1) const { return m_advance[latin1 & 0xFF]; }
    // The height of a line of text.
    double lineHeight() const { return m_lineHeight; }

private:
    std::array<double, 256> m_advance {};
    double m_ellipsis = 0;
    double m_lineHeight = 0;
};

} // namespace report
