/*
 * Reads back the first sheet of an .xlsx by piping its XML parts out of the zip with the unzip
 * command and scanning them with QXmlStreamReader. readSheet loads the shared string table and the
 * styles first, then walks sheet1.xml once: pane gives the frozen rows, col elements fill the
 * widths, each row element grows the row list to its r number, and each c element is appended to
 * the last row. The v or is child that follows fills the value of the cell last made, and an f
 * element turns into an error. The lookup helpers then find cells by their column letters.
 */
#include "WorkbookReading.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <map>

namespace {

// unzip -p prints the entry on standard output; a failure or a 60 s timeout puts its stderr text
// into *error and returns empty.
QByteArray zipEntry(const QString &zip, const QString &entry, QString *error)
{
    QProcess process;
    process.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zip, entry });
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QStringLiteral("unzip %1 failed: %2")
                     .arg(entry, QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    return process.readAllStandardOutput();
}

// The text of an element with its children's texts (<is><t>..</t></is>, rich runs), with the
// "_xHHHH_" escapes a spreadsheet decodes decoded.
QString elementText(QXmlStreamReader &xml)
{
    const QString raw = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    // Each match is four hex digits read as one UTF-16 unit, so "_x0041_" gives 'A'.
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString text;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text between matches is copied unchanged, and the tail after the last match is added
        // at the return.
        text += raw.mid(from, m.capturedStart() - from);
        text += QChar(m.captured(1).toUShort(nullptr, 16));
        from = m.capturedEnd();
    }
    return text + raw.mid(from);
}

QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // The list index of each si element is the number a cell of type "s" stores.
        if (xml.isStartElement() && xml.name() == QLatin1StringView("si"))
            strings << elementText(xml);
    }
    return strings;
}

struct Styles
{
    std::vector<QString> formats; // by cell style index
    std::vector<bool> bold;
};

Styles readStyles(const QByteArray &bytes)
{
    // The built-in formats a workbook names by number only.
    std::map<int, QString> codes { { 1, QStringLiteral("0") }, { 2, QStringLiteral("0.00") },
        { 3, QStringLiteral("#,##0") }, { 4, QStringLiteral("#,##0.00") },
        { 14, QStringLiteral("m/d/yyyy") } };
    // One flag per font element, in file order, so a fontId indexes it directly.
    std::vector<bool> fontBold;
    Styles styles;
    QXmlStreamReader xml(bytes);
    bool inFonts = false, inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.name();
        // Closing tags end the sections, so xf elements outside cellXfs, as in cellStyleXfs, are
        // not taken as cell styles.
        if (xml.isEndElement()) {
            if (name == QLatin1StringView("fonts"))
                inFonts = false;
            if (name == QLatin1StringView("cellXfs"))
                inCellXfs = false;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        // A custom format adds to or replaces a built-in code; only xf elements read after it see
        // it.
        if (name == QLatin1StringView("numFmt"))
            codes[attributes.value("numFmtId").toInt()] = attributes.value("formatCode").toString();
        else if (name == QLatin1StringView("fonts"))
            inFonts = true;
        else if (name == QLatin1StringView("cellXfs"))
            inCellXfs = true;
        else if (inFonts && name == QLatin1StringView("font"))
            fontBold.push_back(false);
        else if (inFonts && name == QLatin1StringView("b"))
            fontBold.back() = true;
        else if (inCellXfs && name == QLatin1StringView("xf")) {
            const int format = attributes.value("numFmtId").toInt();
            // Id 0 (General) gives an empty format, a known id its code, and an unknown id its
            // number as text, so 22 becomes "22".
            styles.formats.push_back(format == 0 ? QString()
                    : codes.count(format)          ? codes[format]
                                                   : QString::number(format));
            const auto font = std::size_t(attributes.value("fontId").toInt());
            // A fontId beyond the fonts read counts as not bold.
            styles.bold.push_back(font < fontBold.size() && fontBold[font]);
        }
    }
    return styles;
}

// Leading letters in base 26 with A as 1, then made zero-based: "AB12" gives 1*26+2 = 28, then 27;
// the digits end the loop.
int columnOf(const QString &ref)
{
    int column = 0;
    for (QChar c : ref) {
        if (!c.isLetter())
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

} // namespace

QStringList SheetContents::values(int row, int columns) const
{
    QStringList texts;
    for (int c = 0; c < columns; ++c) {
        const SheetCell *found = cell(row, c);
        // A missing cell adds "", so the list always has `columns` entries.
        texts << (found ? found->value : QString());
    }
    return texts;
}

const SheetCell *SheetContents::cell(int row, int column) const
{
    // Row indexes are zero-based: readSheet resizes to the file's r, so r="1" is index 0.
    if (row < 0 || std::size_t(row) >= rows.size())
        return nullptr;
    for (const SheetCell &c : rows[std::size_t(row)]) {
        if (columnOf(c.ref) == column)
            return &c;
    }
    return nullptr;
}

QString SheetContents::typed(int row, int column) const
{
    const SheetCell *found = cell(row, column);
    // A General cell has an empty format, so its text ends in a blank, as "inlineStr 007 ".
    return found ? found->type + u' ' + found->value + u' ' + found->format : QStringLiteral("none");
}

SheetContents readSheet(const QString &xlsxPath)
{
    SheetContents sheet;
    // Only the sheet part is required; when it can't be read the error is returned at once.
    const QByteArray xmlBytes = zipEntry(xlsxPath, "xl/worksheets/sheet1.xml", &sheet.error);
    if (!sheet.error.isEmpty())
        return sheet;
    QString ignored;
    // The error of this part is thrown away, so a workbook without shared strings still reads; an
    // "s" cell then gets "" because QStringList::value returns empty out of range.
    const QStringList strings = sharedStrings(zipEntry(xlsxPath, "xl/sharedStrings.xml", &ignored));
    // A styles failure is kept in the error, but reading goes on.
    const Styles styles = readStyles(zipEntry(xlsxPath, "xl/styles.xml", &sheet.error));

    QXmlStreamReader xml(xmlBytes);
    SheetCell *cell = nullptr;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        if (name == QLatin1StringView("pane")) {
            sheet.frozenRows = attributes.value("ySplit").toInt();
        } else if (name == QLatin1StringView("col")) {
            const int last = attributes.value("max").toInt();
            // Widths are zero-based (min="1" is index 0); columns no col element names stay 0.
            sheet.columnWidths.resize(std::size_t(last), 0);
            for (int c = attributes.value("min").toInt(); c <= last; ++c)
                sheet.columnWidths[std::size_t(c - 1)] = attributes.value("width").toDouble();
        } else if (name == QLatin1StringView("row")) {
            // A skipped row number leaves an empty row: r="3" after r="1" makes index 1 empty, and
            // the following cells go into index 2.
            sheet.rows.resize(std::size_t(attributes.value("r").toInt()));
        } else if (name == QLatin1StringView("c")) {
            SheetCell made;
            made.ref = attributes.value("r").toString();
            made.type = attributes.hasAttribute("t") ? attributes.value("t").toString()
                                                     : QStringLiteral("n");
            const auto style = std::size_t(attributes.value("s").toInt());
            if (style < styles.formats.size()) {
                made.format = styles.formats[style];
                made.bold = styles.bold[style];
            }
            sheet.rows.back().push_back(made);
            // The cell last made is remembered, so its v or is child, read next, fills it.
            cell = &sheet.rows.back().back();
        } else if (cell && name == QLatin1StringView("v")) {
            const QString text = xml.readElementText();
            // For type "s" the v text is an index into the shared strings; otherwise the number or
            // string is kept as written.
            cell->value = cell->type == QLatin1StringView("s") ? strings.value(text.toInt()) : text;
        } else if (cell && name == QLatin1StringView("is")) {
            cell->value = elementText(xml);
        } else if (name == QLatin1StringView("f")) {
            // Any formula marks the sheet as failed, naming the cell it follows; reading goes on.
            sheet.error = QStringLiteral("a formula in %1").arg(cell ? cell->ref : QString());
        }
    }
    // A parse error replaces any error set earlier.
    if (xml.hasError())
        sheet.error = xml.errorString();
    return sheet;
}
