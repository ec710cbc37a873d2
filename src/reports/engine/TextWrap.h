#pragma once

#include "reports/engine/LatinAdvances.h"

#include <QFont>
#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace report {

// Breaks a text into lines no wider than a width, for the items that grow to show all of their
// text. Latin-1 characters are measured from the font's advances, others by the font itself, so
// paging can count the lines of every row cheaply; ligatures are left out, which only makes a
// line a little narrower than counted. Line breaks and tabs in the text count as blanks.
class TextWrap
{
public:
    // `latin` measures `font` at `dpi`; widths are in its pixels.
    TextWrap(const LatinAdvances &latin, const QFont &font, int dpi);

    // The lines, without the blanks they break at and with control characters as blanks; one
    // empty line for an empty text.
    std::vector<QString> lines(QStringView text, double width) const;
    int lineCount(QStringView text, double width) const;

private:
    // Calls `line(start, length)` for every line; returns how many there are.
    template <typename Line> int breakLines(QStringView text, double width, Line &&line) const;
    // From `at`, the Latin-1 characters that fit `width` with `used` taken: the first that does
    // not fit or is not Latin-1. Widths in 64ths of a pixel.
    qsizetype fitLatin(
        const char16_t *chars, qsizetype at, qsizetype size, qint64 width, qint64 &used) const;

    std::array<qint64, 256> m_advance; // 64ths of a pixel; control characters as wide as a blank
    const QFont &m_font;
    int m_dpi;
};

} // namespace report
