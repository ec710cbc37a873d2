/*
 * Turns a prepared report into three text files: CSV, HTML and plain text. The CSV and HTML
 * exports walk the report's placements through forEachPlacement and lay each band's items onto the
 * shared export columns. The plain-text export walks pages itself and draws every item on a grid
 * of 2 mm characters. All three write into an ExportFile and call commit only after the last page.
 * A stop by keepGoing returns false before commit is reached.
 */
#include "reports/engine/TextExports.h"

#include "reports/engine/ExportColumns.h"
#include "reports/engine/ExportFile.h"
#include "reports/engine/PreparedReport.h"
#include "text/DelimitedText.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The width of one character cell in the text export; an x of 10 mm lands in character 5.
constexpr double CharWidthMm = 2.0;

QString csvLine(const std::vector<QString> &cells)
{
    // Cells are joined with the text module's CSV separator, which also quotes them; each line
    // gets the CSV line end.
    QString line = text::delimitedLine(cells, text::CsvSeparator);
    line += text::CsvLineEnd;
    return line;
}

} // namespace

bool writeCsv(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing)
{
    const Columns columns(report);
    ExportFile file(path);
    // The byte order mark goes first so spreadsheets read the file as UTF-8.
    file.write(QStringView(&text::CsvByteOrderMark, 1));

    file.write(csvLine(columns.headings()));

    // Only detail bands become data lines; titles, headers, footers and summaries are left out.
    const bool finished = forEachPlacement(report, keepGoing, [&](const Placement &p, int page) {
        if (p.kind != BandKind::Detail)
            return;
        // The line is sized to every column first, so a column with no item in this band stays an
        // empty cell between separators.
        std::vector<QString> line(std::size_t(columns.count()));
        for (Cell &cell : columns.cells(p, page, true))
            line[std::size_t(cell.first)] = std::move(cell.text);
        file.write(csvLine(line));
    });
    // A stop returns before commit, so no partly written file is kept.
    if (!finished)
        return false;
    file.commit();
    return true;
}

bool writeHtml(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing)
{
    const Columns columns(report);
    const ReportTemplate &tpl = report.reportTemplate();
    ExportFile file(path);
    // The first arg fills %1 with the file's base name and %2 with the report font's family; the
    // second fills %3 with its point size.
    file.write(QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
        "body { font-family: \"%2\", sans-serif; font-size: %3pt; }\n"
        "table { border-collapse: collapse; }\n"
        "td, th { padding: 1px 6px; white-space: nowrap; text-align: left; }\n"
        ".right { text-align: right; } .center { text-align: center; }\n"
        ".bold { font-weight: bold; }\n"
        "tr.columnHeader, tr.summary, tr.groupFooter { border-top: 1px solid #000; }\n"
        "</style>\n</head>\n<body>\n<table>\n")
                   .arg(QFileInfo(path).completeBaseName().toHtmlEscaped(),
                       tpl.fonts[0].family().toHtmlEscaped())
                   .arg(tpl.fonts[0].pointSizeF()));

    // Indexed by BandKind, so its order must match the enum's.
    static const char *const rowClass[BandKindCount] = { "title", "pageHeader", "columnHeader",
        "groupHeader", "detail", "groupFooter", "summary", "pageFooter" };
    bool headerWritten = false;
    const bool finished = forEachPlacement(report, keepGoing, [&](const Placement &p, int page) {
        if (p.kind == BandKind::PageHeader || p.kind == BandKind::PageFooter)
            return;
        if (p.kind == BandKind::ColumnHeader) {
            // Repeated column headers on later pages would break the one table, so only the first
            // is written.
            if (headerWritten)
                return;
            headerWritten = true;
        }
        const char *cellTag = p.kind == BandKind::ColumnHeader ? "th" : "td";
        QString row =
            QStringLiteral("<tr class=\"%1\">").arg(QLatin1StringView(rowClass[int(p.kind)]));
        int next = 0;
        // Fills the columns between the last written cell and `upTo` with one empty cell; with
        // next 0 and upTo 3 that is one cell spanning 3 columns.
        auto emptyCells = [&](int upTo) {
            if (upTo > next)
                row += upTo - next == 1
                    ? QStringLiteral("<td></td>")
                    : QStringLiteral("<td colspan=\"%1\"></td>").arg(upTo - next);
        };
        for (const Cell &cell : columns.cells(p, page, false)) {
            emptyCells(cell.first);
            QStringList classes;
            // Right alignment wins over centring when both bits are set.
            if (cell.item->align & Qt::AlignRight)
                classes << QStringLiteral("right");
            else if (cell.item->align & Qt::AlignHCenter)
                classes << QStringLiteral("center");
            if (tpl.fonts[std::size_t(cell.item->font)].bold())
                classes << QStringLiteral("bold");
            row += u'<' + QLatin1StringView(cellTag);
            // A cell covering columns 2 to 4 gets colspan 3.
            if (cell.last > cell.first)
                row += QStringLiteral(" colspan=\"%1\"").arg(cell.last - cell.first + 1);
            if (!classes.isEmpty())
                row += QStringLiteral(" class=\"%1\"").arg(classes.join(u' '));
            row += u'>' + cell.text.toHtmlEscaped() + QLatin1StringView("</")
                + QLatin1StringView(cellTag) + u'>';
            next = cell.last + 1;
        }
        // Pads the row out to the last column so every row has the same width.
        emptyCells(columns.count());
        file.write(row + QLatin1StringView("</tr>\n"));
    });
    if (!finished)
        return false;
    file.write("</table>\n</body>\n</html>\n");
    file.commit();
    return true;
}

namespace {

// Writes `text` into `line` from character `column` over `width` characters, aligned as the
// item is; a text too long is cut with an ellipsis, as on paper.
void putText(QString &line, int column, int width, QString text, Qt::Alignment align)
{
    // A box narrower than one character shows nothing.
    if (width <= 0)
        return;
    for (QChar &c : text) {
        // Tabs and line breaks would break the grid, so they become blanks.
        if (c.unicode() < 0x20)
            c = u' ';
    }
    // With width 5, "abcdefg" becomes "abcd" and an ellipsis, still 5 characters.
    if (text.size() > width)
        text = text.left(width - 1) + QChar(0x2026);
    int at = column;
    if (align & Qt::AlignRight)
        at = column + width - int(text.size());
    else if (align & Qt::AlignHCenter)
        at = column + (width - int(text.size())) / 2;
    // The line grows with blanks as far as the text reaches; replace then overwrites whatever was
    // already there.
    if (line.size() < at + text.size())
        line.resize(at + text.size(), u' ');
    line.replace(at, text.size(), text);
}

// A placed band as lines of text: one per row of texts at the same height, one per horizontal
// rule, top to bottom, so nothing is written over anything else.
QStringList textLines(const PreparedReport &report, const Placement &placement, int page)
{
    struct Line
    {
        double y;
        bool rule;
        QString text;
    };
    std::vector<Line> lines;
    // Finds the line for a height, treating heights within ExportRowTolerance as one. Rules and
    // texts never share a line, so a rule cannot overwrite text.
    auto lineAt = [&](double y, bool rule) -> QString & {
        for (Line &line : lines) {
            if (line.rule == rule && std::abs(line.y - y) < ExportRowTolerance)
                return line.text;
        }
        lines.push_back({ y, rule, QString() });
        return lines.back().text;
    };
    for (const Item &item : report.bandOf(placement).items) {
        if (item.kind == Item::Kind::Line) {
            if (std::abs(item.y - item.y2) > ExportTolerance)
                continue; // only horizontal rules have a text form
            // A rule from 10 mm to 50 mm rounds to characters 5 and 25 and prints 20 dashes.
            const int from = int(std::lround(std::min(item.x, item.x2) / CharWidthMm));
            const int to = int(std::lround(std::max(item.x, item.x2) / CharWidthMm));
            putText(lineAt(item.y, true), from, to - from, QString(to - from, u'-'), Qt::AlignLeft);
            continue;
        }
        const QRectF box = report.itemBox(item, 0);
        const int column = int(std::lround(box.left() / CharWidthMm));
        // The tolerance keeps a box a hair short of a whole number of characters from losing its
        // last one.
        const int width = int(std::floor(box.width() / CharWidthMm + ExportTolerance));
        // Items are placed by their own y, not by their box's top.
        putText(lineAt(item.y, false), column, width, report.itemText(item, placement, page),
            item.align);
    }
    // A stable sort keeps lines found at the same height in the order their items came.
    std::stable_sort(
        lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.y < b.y; });
    QStringList texts;
    for (Line &line : lines) {
        // Trailing blanks left by padding are dropped.
        while (!line.text.isEmpty() && line.text.back() == u' ')
            line.text.chop(1);
        texts << line.text;
    }
    return texts;
}

} // namespace

bool writeText(const PreparedReport &report, const QString &path, const KeepGoing &keepGoing)
{
    ExportFile file(path);
    // The page footer is not among the placements, so it is added after them at each page's end
    // with row -1.
    const bool hasFooter = report.reportTemplate().band(BandKind::PageFooter) != nullptr;
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            file.write("\f\n");
        QStringList lines;
        for (const Placement &placement : report.placements(page))
            lines += textLines(report, placement, page);
        if (hasFooter)
            lines += textLines(report, { BandKind::PageFooter, -1 }, page);
        file.write(lines.join(u'\n') + u'\n');
        // Progress is reported after each page; an empty keepGoing never stops the export.
        if (keepGoing && !keepGoing(page + 1, report.pageCount()))
            return false;
    }
    file.commit();
    return true;
}

} // namespace report
