/*
 * Builds the HTML cells of the top-ten grids from ranking rows. rankingRows walks the rows in
 * order and passes each figure through figure and formatCount. It then wraps the code, the name
 * and the count in cell markup. A figure that fails to parse stops the walk, and the error comes
 * back with the rows made so far instead of being thrown.
 */
#include "pickers/TopTenCells.h"

#include "api/Replies.h"

namespace topten {

QString formatCount(int count, const QLocale &locale)
{
    // A zero count shows as blank, just as a null one does.
    if (count == 0)
        return {};
    QLocale grouping = locale;
    // The locale is copied and OmitGroupSeparator is cleared, so grouping shows even when the
    // caller's locale omits it. With an English locale, 12345 gives "12,345".
    grouping.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouping.toString(count);
}

QString nameCell(const QString &code, const QString &name)
{
    return QStringLiteral("<FONT size=\"10\"><B>") + code.toHtmlEscaped()
        + QStringLiteral("</B></FONT><BR><FONT size=\"6\"><I>") + name.toHtmlEscaped()
        + QStringLiteral("</I></FONT>");
}

QString countCell(const QString &count)
{
    return QStringLiteral("<P align=\"right\"><FONT size=\"11\"><B>") + count
        + QStringLiteral("</B></FONT></P>");
}

QString countWithKeCell(const QString &count, const QString &ke)
{
    return QStringLiteral("<P align=\"center\"><FONT size=\"9\"><B>") + count + QStringLiteral(" (")
        + ke + QStringLiteral(") </B></FONT></P>");
}

std::optional<int> figure(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String("null"))
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw ReplyError(QStringLiteral("'%1' bukan bilangan bulat").arg(text));
    return value;
}

Rows rankingRows(const RowSet &ranking, bool withKe, const QLocale &locale)
{
    Rows made;
    auto shown = [&](int row, int column) {
        const std::optional<int> value = figure(ranking.cell(row, column));
        return value ? formatCount(*value, locale) : QString();
    };
    try {
        for (int r = 0; r < ranking.rowCount(); ++r) {
            const QString count = shown(r, api::topten::Jml);
            const QString cell =
                withKe ? countWithKeCell(count, shown(r, api::topten::Ke)) : countCell(count);
            // The "No." cell is the row's position counted from 1, not a value from the reply.
            made.rows.appendRow({ QString::number(r + 1),
                nameCell(ranking.cell(r, api::topten::KodeID), ranking.cell(r, api::topten::Nama)),
                cell });
        }
    } catch (const KorvanError &error) {
        // Catching here turns a throw from figure into a partial result.
        made.error = error;
    }
    return made;
}

} // namespace topten
