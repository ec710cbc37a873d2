#pragma once

#include "net/Errors.h"
#include "net/RowSet.h"

#include <QLocale>
#include <QString>

#include <optional>

// The formatted cells of the top-ten grids. Codes and names from the server are HTML-escaped, so
// "<b>" in a name shows as text.
namespace topten {

// A count as "###,###" writes it: thousands grouped with the locale's separator, and 0 as nothing.
QString formatCount(int count, const QLocale &locale);

// Code in bold at size 10, the name under it in italics at size 6.
QString nameCell(const QString &code, const QString &name);
// The count, right-aligned, bold at size 11 (branches, all promoters).
QString countCell(const QString &count);
// The count and, in parentheses, the second figure, centred, bold at size 9 (the branch's own).
QString countWithKeCell(const QString &count, const QString &ke);

// A figure of a ranking element: missing or null counts as none (shows as nothing); any other text
// that is not a whole 32-bit number throws ReplyError.
std::optional<int> figure(const QString &text);

// Grid rows for ranking elements (columns of api::topten): "No.", the name cell, the count cell.
// Each element shows its own values only. Filling stops at an element whose figure is not a
// whole number; the rows made before it are handed back with the error.
struct Rows
{
    RowSet rows { 3 };
    std::optional<KorvanError> error;
};
Rows rankingRows(const RowSet &ranking, bool withKe, const QLocale &locale);

} // namespace topten
