#pragma once

#include <QString>

// The small markup of formatted grid cells: <B>, <I>, <BR>, <P align="...">, and <FONT size="N">,
// where N is a size in points as the screens write it.
namespace ui {

// The cell's markup as Qt's rich text reads it: a FONT size becomes a point size (Qt would read it
// as an HTML size step from 1 to 7).
QString qtRichText(const QString &markup);

// What the cell says without its markup, on one line (a line break becomes a blank): for the
// clipboard, files, narrow-down and sort.
QString plainTextOfMarkup(const QString &markup);

} // namespace ui
