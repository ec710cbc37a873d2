/*
 * Unit tests for the report engine. XML templates are parsed into bands and items, prepared
 * against TableRows into pages of band placements, and then checked for paging, item texts,
 * formats, wrapping and painting. layoutOf turns each page's placements into band letters, and
 * expand widens the compact "D10" notation, so expected layouts stay short. Painting tests draw a
 * page into an image at 10 pixels per millimetre and look for non-white pixels in given
 * rectangles. One test changes QLocale::setDefault and sets it back to C before making its
 * assertions.
 */
#include "ReportFixtures.h"

#include "reports/engine/Report.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportTemplate.h"
#include "reports/engine/TextWrap.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using report::BandKind;
using report::PreparedReport;

namespace {

// The bands of every page as letters: T title, H page header, C column header, G group header,
// D detail, F group footer, S summary; pages separated by "|". A letter followed by a number
// stands for that many of it ("HD3" is "HDDD").
QString layoutOf(const PreparedReport &report)
{
    // Indexed by int(p.kind), so the order of these letters must follow BandKind's enumerators.
    static const char letters[] = "THCGDFSP";
    QStringList pages;
    for (int page = 0; page < report.pageCount(); ++page) {
        QString text;
        for (const report::Placement &p : report.placements(page))
            text += QLatin1Char(letters[int(p.kind)]);
        pages << text;
    }
    return pages.join(u'|');
}

// Repeats each character by the number after it, or once if no number follows: "GD7F" becomes G,
// seven D's, F. Multi-digit counts work, so "D10" gives ten D's.
QString expand(const QString &compact)
{
    QString result;
    for (qsizetype i = 0; i < compact.size(); ++i) {
        qsizetype digits = i + 1;
        while (digits < compact.size() && compact[digits].isDigit())
            ++digits;
        const int count = digits > i + 1 ? compact.mid(i + 1, digits - i - 1).toInt() : 1;
        result += QString(count, compact[i]);
        // Moves i to the last digit read; the loop's ++i then lands on the next letter.
        i = digits - 1;
    }
    return result;
}

// Empty bands of the given heights; group bands group on column K.
QString bands(std::initializer_list<std::pair<const char *, double>> heights)
{
    QString xml;
    for (const auto &[name, height] : heights) {
        const QString element = QString::fromLatin1(name);
        const QString group = element.startsWith(QLatin1StringView("group"))
            ? QStringLiteral(" column=\"K\"")
            : QString();
        xml += QStringLiteral("<%1 height=\"%2\"%3/>\n").arg(element).arg(height).arg(group);
    }
    return xml;
}

// Row i gets key keys[i], or "A" when keys is empty, so a non-empty keys must have at least count
// characters. Jumlah numbers the rows from 1.
TableRows keyedRows(int count, const QString &keys = {})
{
    TableRows rows({ "K", "Jumlah" });
    for (int i = 0; i < count; ++i)
        rows.add(
            { keys.isEmpty() ? QStringLiteral("A") : QString(keys[i]), QString::number(i + 1) });
    return rows;
}

} // namespace

// Heights are in millimetres. With default attributes ten 10 mm rows fill a page, so the usable
// height is 100 mm.
TEST(ReportPaging, BandsFillPagesByTheirHeights)
{
    struct Case
    {
        const char *what;
        QString bands;
        int rows;
        QString keys; // the group column's value per row
        QString attributes;
        const char *expected;
    };
    // The page footer takes its 10 mm from every page without showing among the letters: CD8 plus
    // the footer is 100 mm. The margins "10 0 20 0" take 30 mm of height, leaving room for seven
    // rows. Rows of 4.2 mm on a 42 mm page must fit ten exactly despite fractions.
    const Case cases[] = {
        { "an empty table keeps its headers and summary",
            bands({ { "columnHeader", 10 }, { "detail", 10 }, { "summary", 10 } }), 0, {}, {},
            "CS" },
        { "rows fill whole pages", bands({ { "detail", 10 } }), 25, {}, {}, "D10|D10|D5" },
        { "a summary that does not fit goes to a page of its own",
            bands({ { "detail", 5 }, { "summary", 5 } }), 20, {}, {}, "D20|S" },
        { "a summary that fits stays", bands({ { "detail", 10 }, { "summary", 10 } }), 9, {}, {},
            "D9S" },
        { "the title only on the first page",
            bands({ { "title", 20 }, { "pageHeader", 10 }, { "detail", 10 } }), 15, {}, {},
            "THD7|HD8" },
        { "column header and footer on every page",
            bands({ { "columnHeader", 10 }, { "detail", 10 }, { "summary", 10 },
                { "pageFooter", 10 } }),
            17, {}, {}, "CD8|CD8|CDS" },
        { "heights in fractions of a millimetre that fit exactly", bands({ { "detail", 4.2 } }), 20,
            {}, QStringLiteral("page=\"100x42\""), "D10|D10" },
        { "page margins take room", bands({ { "detail", 10 } }), 10, {},
            QStringLiteral("margins=\"10 0 20 0\""), "D7|D3" },
        { "landscape turns the page", bands({ { "detail", 10 } }), 10, {},
            QStringLiteral("page=\"200x100\" orientation=\"landscape\""), "D10" },
        { "a band taller than the page gets a page each", bands({ { "detail", 150 } }), 3, {}, {},
            "D|D|D" },
        { "groups print header, rows and footer",
            bands({ { "groupHeader", 10 }, { "detail", 10 }, { "groupFooter", 10 } }), 5,
            QStringLiteral("AAABB"), {}, "GD3FGD2F" },
        { "a group header moves on with its first row",
            bands({ { "groupHeader", 10 }, { "detail", 10 }, { "groupFooter", 10 } }), 8,
            QStringLiteral("AAAAAAAB"), {}, "GD7F|GDF" },
        { "a group header never ends a page", bands({ { "groupHeader", 10 }, { "detail", 10 } }),
            10, QStringLiteral("AAAAAAAABB"), {}, "GD8|GD2" },
        { "unsorted rows form a group per run", bands({ { "groupHeader", 5 }, { "detail", 5 } }), 3,
            QStringLiteral("ABA"), {}, "GDGDGD" },
        { "an empty table prints no groups",
            bands({ { "groupHeader", 10 }, { "detail", 10 }, { "summary", 10 } }), 0, {}, {}, "S" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TableRows rows = keyedRows(c.rows, c.keys);
        const auto report = prepareReport(c.bands, rows, {}, c.attributes);
        EXPECT_EQ(layoutOf(*report), expand(QString::fromLatin1(c.expected)));
    }
}

TEST(ReportPaging, SortedGroupsKeepTheRowsOrderWithinAGroup)
{
    struct Case
    {
        const char *keys; // one row per letter, numbered from 1 in this order
        const char *expected; // "value: rows" per group
    };
    const Case cases[] = {
        { "BABA", "A: 2 4|B: 1 3" },
        // More values than are compared directly go through the hash.
        { "LKJIHGFEDCBAL", "A: 12|B: 11|C: 10|D: 9|E: 8|F: 7|G: 6|H: 5|I: 4|J: 3|K: 2|L: 1 13" },
        { "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        const QString keys = QString::fromLatin1(c.keys);
        const TableRows rows = keyedRows(int(keys.size()), keys);
        // With sort="true" groups appear in value order while rows keep their input order inside a
        // group: "BABA" gives A with rows 2 and 4, then B with rows 1 and 3.
        const auto report = prepareReport(QStringLiteral(R"(
            <groupHeader column="K" sort="true" height="1"><text>{{group.value}}:</text></groupHeader>
            <detail height="1"><field column="Jumlah"/></detail>)"),
            rows, {}, QStringLiteral("page=\"100x200\""));
        QStringList groups;
        for (const report::Placement &p : report->placements(0)) {
            // Item 0 is the group value in a header and Jumlah (the row number from keyedRows) in
            // a detail.
            const QString text = report->itemText(report->bandOf(p).items[0], p, 0);
            if (p.kind == BandKind::GroupHeader)
                groups << text;
            else
                groups.last() += u' ' + text;
        }
        EXPECT_EQ(groups.join(u'|'), QString::fromLatin1(c.expected));
    }
}

// Only prepares the report: the page count comes from heights alone.
TEST(ReportPaging, HundredThousandRowsPageWithoutDrawing)
{
    TableRows rows({ "K", "Jumlah" });
    for (int i = 0; i < 100000; ++i)
        rows.add({ QStringLiteral("A"), QStringLiteral("1") });
    const auto report =
        prepareReport(bands({ { "title", 20 }, { "columnHeader", 10 }, { "detail", 5 },
                          { "summary", 10 }, { "pageFooter", 10 } }),
            rows);
    // 12 rows on the first page below the title, 16 on every other one; the last page has
    // room for the summary.
    EXPECT_EQ(report->pageCount(), 1 + (100000 - 12 + 15) / 16);
    EXPECT_EQ(layoutOf(*report).section(u'|', -1), QStringLiteral("CDDDDS"));
}

TEST(ReportText, BuiltInsWinAndVariablesAreAskedOnce)
{
    TableRows rows({ "Nama", "Jumlah" }, { { "A", "1200" }, { "B", "34.5" } });
    std::map<QString, int> asked;
    // Counts how often each name is asked. Values set for page or sum.Jumlah would show as WRONG
    // if the engine asked about them.
    const report::VariableCallback callback = [&](const QString &name, QVariant &value) {
        ++asked[name];
        if (name == QLatin1StringView("FrKom"))
            value = QStringLiteral("Promotor: All");
        else if (name == QLatin1StringView("FrJml"))
            value = 0.0;
        else if (name == QLatin1StringView("page") || name == QLatin1StringView("sum.Jumlah"))
            value = QStringLiteral("WRONG"); // built-ins are never asked
    };
    const auto report = prepareReport(QStringLiteral(R"(
        <title height="10">
          <text format="#,##0.00">{{page}}/{{pages}}|{{rowCount}}|{{sum.Jumlah}}|{{FrKom}}|{{Missing}}|{{FrJml}}|{{ FrKom }}</text>
        </title>)"),
        rows, callback);
    // Row -1 for a band not tied to a row; the detail placements below use row 0.
    const report::Placement title { BandKind::Title, -1 };
    // The number format applies to every number, built-ins included, so page 1 prints as 1.00.
    // sum.Jumlah is 1200 + 34.5, printed 1,234.50. The unset variable Missing prints empty, and {{
    // FrKom }} with blanks resolves like {{FrKom}}.
    EXPECT_EQ(report->itemText(report->bandOf(title).items[0], title, 0),
        QStringLiteral("1.00/1.00|2.00|1,234.50|Promotor: All||0.00|Promotor: All"));
    // FrKom appears twice but is asked once; page, pages, rowCount and sum.Jumlah never reach the
    // callback.
    EXPECT_EQ(asked, (std::map<QString, int> { { "FrKom", 1 }, { "Missing", 1 }, { "FrJml", 1 } }));
}

// group.count and group.sum cover only their own group's rows, while sum.Jumlah covers the whole
// table. A is 1 + 2 = 3 and the total is 1 + 2 + 1000 = 1003, printed 1,003.
TEST(ReportText, GroupFootersSumTheirOwnRows)
{
    TableRows rows({ "K", "Jumlah" }, { { "A", "1" }, { "A", "2" }, { "B", "1000" } });
    const auto report = prepareReport(QStringLiteral(R"(
        <groupHeader column="K" height="5"><text>{{group.value}} ({{group.count}})</text></groupHeader>
        <detail height="5"><field column="Jumlah"/></detail>
        <groupFooter height="5"><text format="#,##0">{{group.value}}: {{group.sum.Jumlah}} of {{sum.Jumlah}}</text></groupFooter>)"),
        rows);
    QStringList texts;
    for (const report::Placement &p : report->placements(0)) {
        if (p.kind != BandKind::Detail)
            texts << report->itemText(report->bandOf(p).items[0], p, 0);
    }
    EXPECT_EQ(texts, (QStringList { "A (2)", "A: 3 of 1,003", "B (1)", "B: 1,000 of 1,003" }));
}

// The group value is a date-time and takes the header's date format. The variable "12345" takes
// the number format, while "Periode : Mei" stays as it is. The empty Tanggal forms its own group,
// printing "Tanggal " and the footer 7, after A's 1500 + 2 = 1502.
TEST(ReportText, GroupValuesAndTextVariablesTakeTheItemsFormat)
{
    TableRows rows({ "Tanggal", "Jumlah" },
        { { "2024-05-02T00:00:00", "1500" }, { "2024-05-02T00:00:00", "2" }, { "", "7" } });
    const auto report = prepareReport(
        QStringLiteral(R"(
        <title height="5"><text format="#,##0">{{Count}} / {{Label}}</text></title>
        <groupHeader column="Tanggal" height="5"><text format="dd MMM yyyy">Tanggal {{group.value}}</text></groupHeader>
        <groupFooter height="5"><text format="#,##0">{{group.sum.Jumlah}}</text></groupFooter>)"),
        rows,
        [](const QString &name, QVariant &value) {
            value = name == QLatin1StringView("Count") ? QStringLiteral("12345")
                                                       : QStringLiteral("Periode : Mei");
        },
        QStringLiteral("locale=\"en_US\""));
    QStringList texts;
    for (const report::Placement &p : report->placements(0))
        texts << report->itemText(report->bandOf(p).items[0], p, 0);
    EXPECT_EQ(texts,
        (QStringList {
            "12,345 / Periode : Mei", "Tanggal 02 May 2024", "1,502", "Tanggal ", "7" }));
}

TEST(ReportText, TheSystemLocalePrintsAsTheComputerIsSet)
{
    TableRows rows({ "Tanggal", "Jumlah" }, { { "2024-05-02", "1286" } });
    struct Case
    {
        QLocale locale;
        QStringList texts;
    };
    const Case cases[] = {
        { QLocale(QLocale::Indonesian, QLocale::Indonesia), { "02-Mei-2024", "1.286" } },
        { QLocale(QLocale::English, QLocale::UnitedStates), { "02-May-2024", "1,286" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The locale is taken when the template is read, as a report window reads it.
        QLocale::setDefault(c.locale);
        const auto report = prepareReport(QStringLiteral(R"(
            <detail height="5">
              <field column="Tanggal" width="30" format="dd-MMM-yyyy"/>
              <field column="Jumlah" x="30" width="30" format="#,##0"/>
            </detail>)"),
            rows, {}, QStringLiteral("locale=\"system\""));
        // Setting C back before itemText shows the texts keep the locale read during preparation.
        QLocale::setDefault(QLocale::c());
        const report::Placement detail { BandKind::Detail, 0 };
        const auto &items = report->bandOf(detail).items;
        EXPECT_EQ((QStringList { report->itemText(items[0], detail, 0),
                      report->itemText(items[1], detail, 0) }),
            c.texts);
    }
}

// 25 rows at 10 mm with a 10 mm footer fit nine per page, so there are 3 pages. Every page's
// footer must already know the total of 3.
TEST(ReportText, PageNumbersAreKnownOnEveryPage)
{
    const TableRows rows = keyedRows(25);
    const auto report = prepareReport(QStringLiteral(R"(
        <detail height="10"/>
        <pageFooter height="10"><text align="right">{{page}} / {{pages}}</text></pageFooter>)"),
        rows);
    ASSERT_EQ(report->pageCount(), 3);
    const report::Placement footer { BandKind::PageFooter, -1 };
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(report->itemText(report->bandOf(footer).items[0], footer, page),
            QStringLiteral("%1 / 3").arg(page + 1));
}

// Entities in the template are decoded once. Values from the rows or the callback are printed
// literally: markup, ampersands and braces stay as text.
TEST(ReportText, TextsPrintAsTheyAre)
{
    TableRows rows({ "Nama" }, { { QString::fromUtf8("<b>Dédé</b> & 日本 {{FrKom}}") } });
    const auto report = prepareReport(QStringLiteral(R"(
        <title height="5"><text>&lt;&amp;&gt; {{FrKom}}</text></title>
        <detail height="5"><field column="Nama"/></detail>)"),
        rows, [](const QString &, QVariant &value) { value = QStringLiteral("<i>x</i>"); });
    const report::Placement title { BandKind::Title, -1 };
    const report::Placement detail { BandKind::Detail, 0 };
    EXPECT_EQ(report->itemText(report->bandOf(title).items[0], title, 0), "<&> <i>x</i>");
    // A data value is never read as a template.
    EXPECT_EQ(report->itemText(report->bandOf(detail).items[0], detail, 0),
        QString::fromUtf8("<b>Dédé</b> & 日本 {{FrKom}}"));
}

// Numbers round to the pattern's decimals, so -1234.4 prints -1,234 and -0.4 prints 0 with no
// minus sign. Empty and non-numeric values pass through as they are. A "yes;no" pattern maps 1 or
// TRUE to the first part and 0 to the second. Dates may carry a time after T or a blank.
TEST(ReportText, ValuesPrintInTheirFormats)
{
    struct Case
    {
        const char *pattern;
        const char *value;
        const char *locale;
        const char *expected;
    };
    const Case cases[] = {
        { "#,##0", "1234567", "C", "1,234,567" },
        { "#,##0.00", "1234.5", "C", "1,234.50" },
        { "#,##0", "-1234.4", "C", "-1,234" },
        { "0", "-0.4", "C", "0" },
        { "0.0", "2", "C", "2.0" },
        { "#,##0", "", "C", "" },
        { "#,##0", "abc", "C", "abc" },
        { "#,##0", "1234567", "id_ID", "1.234.567" },
        { "#,##0.00", "1234.5", "id_ID", "1.234,50" },
        { "", "1234567", "C", "1234567" },
        { "dd-MMM-yyyy", "2024-05-02", "en_US", "02-May-2024" },
        { "dd MMMM yyyy", "2024-05-02", "id_ID", "02 Mei 2024" },
        { "dd/MM/yyyy hh:mm", "2024-05-02T23:30:00", "C", "02/05/2024 23:30" },
        { "dd/MM/yyyy", "2024-05-02 23:30:00", "C", "02/05/2024" },
        { "dd/MM/yyyy", "", "C", "" },
        { "dd/MM/yyyy", "not a date", "C", "not a date" },
        { "Lunas;Belum", "1", "C", "Lunas" },
        { "Lunas;Belum", "0", "C", "Belum" },
        { "Lunas;Belum", "TRUE", "C", "Lunas" },
        { "Lunas;Belum", "", "C", "" },
        { "Ya;", "0", "C", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.value + " " + c.locale);
        const auto format = report::ValueFormat::parse(QString::fromUtf8(c.pattern));
        ASSERT_TRUE(format);
        // The locale name chooses separators and month names: id_ID groups with dots and writes
        // Mei.
        const report::PrintLocale locale { QLocale(QString::fromLatin1(c.locale)) };
        EXPECT_EQ(format->apply(QString::fromUtf8(c.value), locale), QString::fromUtf8(c.expected));
    }
    // A pattern with two decimal points, or grouping after the decimal point, does not parse.
    for (const char *bad : { "#.#.#", "0.0,0" })
        EXPECT_FALSE(report::ValueFormat::parse(QString::fromLatin1(bad))) << bad;
}

// Every template mistake must raise report::Error naming the file, "baris N:" and, where names is
// non-empty, the offending text. Cases cover unknown elements and attributes, row fields outside
// rows, missing height, group or row variables where no group or row exists, items and lines
// beyond their band, bad formats and wrap values, a repeated band, group footers on another
// column, any DOCTYPE, undeclared entities, a missing dataset, a wrong root and an empty document.
TEST(ReportTemplate, MistakesNameTheFileAndLine)
{
    struct Case
    {
        const char *xml;
        int line;
        const char *names;
    };
    const Case cases[] = {
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<blink/>\n</detail>\n</report>", 3,
            "blink" },
        { "<report dataset=\"d\">\n<detail height=\"5\" colour=\"red\"/>\n</report>", 2, "colour" },
        { "<report dataset=\"d\">\n<title height=\"5\">\n<field "
          "column=\"Nama\"/>\n</title>\n</report>",
            3, "<field>" },
        { "<report dataset=\"d\">\n<detail/>\n</report>", 2, "height" },
        { "<report dataset=\"d\">\n<detail "
          "height=\"5\">\n<text>{{group.value}}</text>\n</detail>\n</report>",
            3, "group" },
        { "<report dataset=\"d\">\n<title "
          "height=\"5\">\n<text>{{rowNumber}}</text>\n</title>\n</report>",
            3, "rowNumber" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<text>{{a "
          "b}}</text>\n</detail>\n</report>",
            3, "a b" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<text>a</txt>\n</detail>\n</report>", 3,
            "" },
        { "<report dataset=\"d\" page=\"B99\">\n</report>", 1, "B99" },
        { "<report dataset=\"d\" margins=\"1 2\">\n</report>", 1, "margins" },
        { "<report dataset=\"d\" margins=\"5 abc 5 5\">\n</report>", 1, "margins=\"5 abc 5 5\"" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<text y=\"4\" "
          "height=\"5\">x</text>\n</detail>\n</report>",
            3, "band" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<field column=\"X\" "
          "format=\"#.#.#\"/>\n</detail>\n</report>",
            3, "#.#.#" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<text "
          "wrap=\"true\">x</text>\n</detail>\n</report>",
            3, "wrap" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<field column=\"X\" "
          "wrap=\"kadang\"/>\n</detail>\n</report>",
            3, "kadang" },
        { "<report dataset=\"d\">\n<detail height=\"5\"/>\n<detail height=\"5\"/>\n</report>", 3,
            "dua kali" },
        { "<report dataset=\"d\">\n<groupHeader column=\"A\" height=\"5\"/>\n<groupFooter "
          "column=\"B\" height=\"5\"/>\n</report>",
            3, "column" },
        { "<report dataset=\"d\">\n<detail height=\"5\">\n<line x1=\"0\" y1=\"6\" x2=\"9\" "
          "y2=\"6\"/>\n</detail>\n</report>",
            3, "garis" },
        // A document type may declare entities that grow a small template to gigabytes.
        { "<?xml version=\"1.0\"?>\n<!DOCTYPE report [<!ENTITY a \"aaaaaaaaaa\">"
          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>\n<report dataset=\"d\">\n<title "
          "height=\"5\">\n<text>&b;&b;</text>\n</title>\n</report>",
            2, "DOCTYPE" },
        { "<!DOCTYPE report>\n<report dataset=\"d\">\n</report>", 1, "DOCTYPE" },
        { "<report dataset=\"d\">\n<title height=\"5\">\n<text>&b;</text>\n</title>\n</report>", 3,
            "" },
        { "<report>\n</report>", 1, "dataset" },
        { "<page/>", 1, "<page>" },
        { "", 1, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            report::parseTemplate(QByteArray(c.xml), QStringLiteral("Report/Bad.fr3"));
            ADD_FAILURE() << "no error";
        } catch (const report::Error &e) {
            // The line check includes the colon, so "baris 3:" cannot match "baris 30:".
            EXPECT_TRUE(e.message().contains(QStringLiteral("Report/Bad.fr3"))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("baris %1:").arg(c.line))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.names))) << e.what();
        }
    }
}

// Fonts cascade from the report attributes to the band, then to the item. The first item takes
// size 11 and bold from the report and italic from the title. The second replaces size, bold and
// family but still inherits italic. Items refer to their font by index into tpl.fonts.
TEST(ReportTemplate, ItemsInheritTheirBandsAndTheReportsFont)
{
    const report::ReportTemplate tpl =
        report::parseTemplate(reportXml(QStringLiteral(R"(
            <title height="5" italic="true">
              <text>inherits</text>
              <text size="7" bold="false" font="DejaVu Serif">overrides</text>
            </title>)"),
                                  QStringLiteral("size=\"11\" bold=\"true\"")),
            QStringLiteral("test.fr3"));
    const auto &items = tpl.band(BandKind::Title)->items;
    const QFont &inherits = tpl.fonts[std::size_t(items[0].font)];
    const QFont &overrides = tpl.fonts[std::size_t(items[1].font)];
    EXPECT_EQ(inherits.family(), "DejaVu Sans");
    EXPECT_EQ(inherits.pointSizeF(), 11);
    EXPECT_TRUE(inherits.bold());
    EXPECT_TRUE(inherits.italic());
    EXPECT_EQ(overrides.family(), "DejaVu Serif");
    EXPECT_EQ(overrides.pointSizeF(), 7);
    EXPECT_FALSE(overrides.bold());
    EXPECT_TRUE(overrides.italic());
}

TEST(ReportTemplate, AColumnTheRowsLackIsNamedWhenPreparing)
{
    const TableRows rows({ "Nama" });
    try {
        prepareReport(QStringLiteral("<detail height=\"5\">\n<field column=\"Nama\"/>\n"
                                     "<text>{{sum.Jumlah}}</text>\n</detail>"),
            rows);
        ADD_FAILURE() << "no error";
    } catch (const report::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Jumlah"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("baris 4"))) << e.what();
    }
}

// Each round loads a good template and then fails: a missing file, a directory, and a template for
// another dataset than frxDBRep. Each failure must leave the engine with no template, so prepare
// throws rather than using the earlier one.
TEST(ReportTemplate, AFailedLoadNeverLeavesTheTemplateLoadedBefore)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("Good.fr3");
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reportXml(QStringLiteral("<detail height=\"5\"/>")));
    file.close();
    QFile other(dir.filePath("Other.fr3"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(reportXml(QString(), QStringLiteral("dataset=\"frxOther\"")));
    other.close();

    report::Report engine(QStringLiteral("frxDBRep"));
    const TableRows rows({ "K" });
    struct Case
    {
        QString path;
        const char *message;
    };
    const Case failures[] = {
        { dir.filePath("Missing.fr3"), "tidak ditemukan" },
        { dir.path(), "tidak ditemukan" },
        { dir.filePath("Other.fr3"), "frxOther" },
    };
    for (const Case &c : failures) {
        SCOPED_TRACE(c.path.toStdString());
        engine.loadFromFile(good);
        ASSERT_TRUE(engine.hasTemplate());
        try {
            engine.loadFromFile(c.path);
            ADD_FAILURE() << "no error";
        } catch (const report::Error &e) {
            // The message shows the path with native separators.
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(c.path))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        }
        EXPECT_FALSE(engine.hasTemplate());
        EXPECT_THROW(engine.prepare(std::make_shared<TableRows>(rows)), report::Error);
    }
}

namespace {

// A page drawn at 10 pixels per millimetre.
QImage paint(const PreparedReport &report, int page = 0, QSize size = QSize(1000, 1000))
{
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.paintPage(painter, page);
    return image;
}

// Whether anything but white was drawn in the rectangle (in pixels).
bool inked(const QImage &image, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

} // namespace

TEST(ReportPainting, LongTextsStayInsideTheirCells)
{
    TableRows rows({ "Nama" }, { { QString(300, u'W') } });
    const auto report = prepareReport(QStringLiteral(R"(
        <detail height="10">
          <field column="Nama" x="10" width="20" height="5"/>
          <text x="40" y="5" width="50" height="5" size="40">Wg</text>
        </detail>)"),
        rows);
    const QImage image = paint(*report);
    // The cell runs from 10 to 30 mm across and 0 to 5 mm down; the tall text's box from 40 to
    // 90 mm across and 5 to 10 mm down.
    EXPECT_TRUE(inked(image, QRect(100, 0, 200, 50)));
    // The 300-letter value must be cut at its cell's right edge (300 px); the check starts two
    // pixels past it.
    EXPECT_FALSE(inked(image, QRect(302, 0, 98, 50))) << "text ran past its cell";
    EXPECT_TRUE(inked(image, QRect(400, 50, 500, 50)));
    // The band is 10 mm high, so nothing may show from pixel 101 down.
    EXPECT_FALSE(inked(image, QRect(0, 101, 1000, 100))) << "a tall font ran out of its band";
    // The intersection is x 400 to 1000, y 0 to 48: the width of the tall text's box, above its
    // top at 5 mm.
    EXPECT_FALSE(inked(image, QRect(0, 0, 1000, 49).intersected(QRect(400, 0, 600, 49))))
        << "a tall font ran into the band above";
}

// A 150 mm band on a page with a 10 mm footer is cut at 90 mm. The footer's text must still show
// on the left of its 10 mm strip, and its right part stays white.
TEST(ReportPainting, PageFooterIsNeverCoveredByABandTallerThanThePage)
{
    TableRows rows({ "K" }, { { "A" } });
    const auto report = prepareReport(QStringLiteral(R"(
        <detail height="150" fill="#000000"/>
        <pageFooter height="10"><text>footer</text></pageFooter>)"),
        rows);
    const QImage image = paint(*report);
    EXPECT_TRUE(inked(image, QRect(0, 0, 1000, 890)));
    // Between the detail's cut at 90 mm and the footer's text only white shows.
    EXPECT_FALSE(inked(image, QRect(400, 905, 600, 90)));
    EXPECT_TRUE(inked(image, QRect(0, 905, 300, 90)));
}

// LatinAdvances::measure builds per-character widths for a font at a resolution. The sum for each
// text must stay within half a pixel of QFontMetricsF at 96, 300 and 1200 dpi. elided must end in
// U+2026 and fit 60% of the full width by both its own and Qt's measure.
TEST(ReportPainting, TextsMeasuredFromTheirCharactersMatchTheirLayout)
{
    // How the painter places right-aligned texts and where it cuts long ones rests on this.
    const report::ReportTemplate tpl = report::parseTemplate(
        reportXml(QStringLiteral(
            "<detail height=\"5\"><text bold=\"true\" size=\"11\">x</text></detail>")),
        QStringLiteral("test.fr3"));
    const QString texts[] = { "Promotor Nomor 12345", "1,234,567.89", "Fitri Afandi",
        QString::fromUtf8("Dédé Çimahi ÄÖÜ ß"), "WWWWiiii    ...." };
    for (const QFont &font : tpl.fonts) {
        for (int dpi : { 96, 300, 1200 }) {
            const report::LatinAdvances latin = report::LatinAdvances::measure(font, dpi, dpi);
            QImage device(1, 1, QImage::Format_RGB32);
            // Dots per inch become dots per metre: 96 dpi gives qRound(3779.5...) = 3780.
            device.setDotsPerMeterX(qRound(dpi / 0.0254));
            device.setDotsPerMeterY(qRound(dpi / 0.0254));
            const QFontMetricsF fm(font, &device);
            for (const QString &text : texts) {
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(dpi));
                const auto width = latin.width(text);
                ASSERT_TRUE(width);
                const double laidOut = fm.horizontalAdvance(text);
                EXPECT_NEAR(*width, laidOut, 0.5);
                const auto [cut, cutWidth] = latin.elided(text, laidOut * 0.6);
                EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
                EXPECT_LE(cutWidth, laidOut * 0.6);
                EXPECT_LE(fm.horizontalAdvance(cut), laidOut * 0.6 + 0.5);
            }
        }
    }
    // Texts whose width is not the sum of their characters' are left to the text layout.
    const report::LatinAdvances latin = report::LatinAdvances::measure(tpl.fonts[0], 96, 96);
    for (const char *text : { "日本", "Efisiensi", "Waffle", "Aflah" })
        EXPECT_FALSE(latin.width(QString::fromUtf8(text))) << text;
}

// The box width is the Qt width of the room text plus 0.5. Lines break at blanks, and a run of
// blanks is one break. Newline and tab are blanks. An address may break after "@". Where the box
// is narrower than any word, each character takes a line.
TEST(ReportWrap, LinesBreakWhereTheyMayAndKeepTheWholeText)
{
    const report::ReportTemplate tpl = report::parseTemplate(
        reportXml(QStringLiteral("<detail height=\"5\"/>")), QStringLiteral("test.fr3"));
    const QFont &font = tpl.fonts[0];
    constexpr int Dpi = 1200;
    const report::LatinAdvances latin = report::LatinAdvances::measure(font, Dpi, Dpi);
    const report::TextWrap wrap(latin, font, Dpi);
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(Dpi / 0.0254));
    device.setDotsPerMeterY(qRound(Dpi / 0.0254));
    const QFontMetricsF fm(font, &device);

    struct Case
    {
        const char *text;
        const char *room; // the box is as wide as this text
        const char *expected; // the lines, "|" between them; empty: only the general checks
    };
    const Case cases[] = {
        { "Ani Budi", "Ani Budi", "Ani Budi" },
        { "Raden Ajeng Kartini", "Raden Ajeng", "Raden Ajeng|Kartini" },
        { "Raden   Ajeng", "Raden Ajeng", "Raden|Ajeng" },
        { "siti.nurhaliza@contoh.co.id", "siti.nurhaliza@", "siti.nurhaliza@|contoh.co.id" },
        { "Ani\nBudi\tCici", "Ani Budi Cici", "Ani Budi Cici" },
        { "", "x", "" },
        { "Srikandi", "S", "S|r|i|k|a|n|d|i" },
        { "Pangeranmangkubumiwijayakusuma", "Pangeran", "" },
        { "Dédé Çimahi Ålesund Wijayakusuma", "Dédé Çimahi", "" },
        { "山田 太郎 はやし ひろし", "山田 太郎", "" },
        { "Name 😀😀😀😀 Emoji", "Name 😀", "" },
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(text.toStdString());
        // The width of the room's characters as paging adds them, without ligatures.
        const double width = fm.horizontalAdvance(QString::fromUtf8(c.room)) + 0.5;
        const std::vector<QString> lines = wrap.lines(text, width);
        ASSERT_FALSE(lines.empty());
        // lineCount must agree with the lines actually produced.
        EXPECT_EQ(wrap.lineCount(text, width), int(lines.size()));
        if (*c.expected)
            EXPECT_EQ(
                QStringList(lines.begin(), lines.end()).join(u'|'), QString::fromUtf8(c.expected));
        // Nothing is lost but the blanks the lines break at.
        QString joined;
        for (const QString &line : lines) {
            EXPECT_TRUE(line.isEmpty() || (!line.front().isSpace() && !line.back().isSpace()));
            // A line wider than the box holds one character that is.
            if (line.size() > 2 || (line.size() == 2 && !line[0].isHighSurrogate()))
                EXPECT_LE(fm.horizontalAdvance(line), width + 2) << line.toStdString();
            joined += line;
        }
        QString blankless = text;
        blankless.remove(QRegularExpression(QStringLiteral("\\s")));
        // With the spaces taken out, the lines joined must equal the text with all whitespace
        // removed, so no character is lost.
        EXPECT_EQ(joined.remove(u' '), blankless);
    }
}

// A wrapped field grows its detail by one line height per extra line, so the long name's row is 5
// + (n - 1) × line mm. The unwrapped field beside it keeps a single cut line, and the next row's
// top moves down by the growth.
TEST(ReportWrap, AWrappedFieldGrowsItsBandAndPrintsEveryLine)
{
    const QString longName = QStringLiteral("Raden Ajeng Kartini Soerjaningrat Djojoadiningrat");
    TableRows rows({ "Nama" }, { { "Ani" }, { longName }, { "Budi" } });
    const auto report = prepareReport(QStringLiteral(R"(
        <detail height="5">
          <field column="Nama" width="30" wrap="true"/>
          <field column="Nama" x="40" width="30"/>
        </detail>)"),
        rows);
    const auto placements = report->placements(0);
    ASSERT_EQ(placements.size(), 3u);
    const report::Item &wrapped = report->bandOf(placements[1]).items[0];
    const std::vector<QString> lines = report->wrappedLines(wrapped, placements[1]);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(QStringList(lines.begin(), lines.end()).join(u' '), longName);
    const double line = report->wrappedLineHeight(wrapped);
    EXPECT_GT(line, 2.5);
    EXPECT_LT(line, 5);
    EXPECT_EQ(report->placementHeight(placements[0]), 5);
    EXPECT_NEAR(report->placementHeight(placements[1]), 5 + (lines.size() - 1) * line, 1e-4);
    EXPECT_EQ(report->placementHeight(placements[2]), 5);
    const std::vector<double> tops = report->placementTops(0);
    EXPECT_NEAR(tops[2], 5 + report->placementHeight(placements[1]), 1e-4);

    // The lines fill the grown box, the field beside it keeps one line cut to its width, and
    // the next row starts below the last line.
    const QImage image = paint(*report);
    // Tops are in millimetres; times 10 gives pixels.
    const int grownBottom = int(tops[2] * 10);
    EXPECT_TRUE(inked(image, QRect(0, grownBottom - int(line * 10), 300, int(line * 10))));
    EXPECT_FALSE(inked(image, QRect(305, 0, 90, grownBottom + 50))) << "ran past its box";
    EXPECT_FALSE(inked(image, QRect(400, 101, 300, grownBottom - 101))) << "only one line";

    // A page of such rows holds as many as their grown heights allow.
    TableRows many({ "Nama" });
    for (int i = 0; i < 40; ++i)
        many.add({ longName });
    const auto paged = prepareReport(
        QStringLiteral("<detail height=\"5\"><field column=\"Nama\" width=\"30\" wrap=\"true\"/>"
                       "</detail>"),
        many);
    // Rows per page are the floor of 100 mm over the grown height. The 1e-6 keeps an exact
    // multiple computed a hair low from losing a row.
    const int perPage = int(100 / report->placementHeight(placements[1]) + 1e-6);
    EXPECT_EQ(int(paged->placements(0).size()), perPage);
    EXPECT_EQ(paged->pageCount(), (40 + perPage - 1) / perPage);
}

TEST(ReportPaging, APageNarrowerThanTheBandsTakesTheReportScaledToItsWidth)
{
    TableRows rows({ "K" });
    for (int i = 0; i < 30; ++i)
        rows.add({ QStringLiteral("A") });
    // As landscape, the 100 × 200 page is 200 mm wide, matching the bands, so the scale is 1. Its
    // 100 mm height holds ten rows, giving three pages of rows and one for the summary.
    const auto landscape = prepareReport(QStringLiteral(R"(
        <detail height="10" fill="#000000"/>
        <summary height="10"><text x="180" width="20">Kanan</text></summary>)"),
        rows, {}, QStringLiteral("page=\"100x200\" orientation=\"landscape\""));
    EXPECT_EQ(landscape->fitScale(), 1);
    EXPECT_EQ(landscape->pageCount(), 4);

    const auto portrait = landscape->withPageLayout(
        QPageLayout(QPageSize(QSizeF(100, 200), QPageSize::Millimeter), QPageLayout::Portrait, {}));
    // A portrait page 100 mm wide halves the report, so it shows 200 × 400 mm of report content.
    EXPECT_DOUBLE_EQ(portrait->fitScale(), 0.5);
    EXPECT_DOUBLE_EQ(portrait->contentWidth(), 200);
    EXPECT_DOUBLE_EQ(portrait->contentHeight(), 400);
    // Half as large, so forty rows of 10 mm fit a page 200 mm high: the 30 rows and the summary.
    ASSERT_EQ(portrait->pageCount(), 1);
    const QImage image = paint(*portrait, 0, QSize(1000, 2000));
    // The rows end at 300 mm of the report, 150 mm of paper; the summary's text at the right
    // edge is on the paper, from 90 to 100 mm.
    EXPECT_TRUE(inked(image, QRect(0, 0, 1000, 1)));
    // The summary starts at 300 mm of report, 150 mm of paper. Its text spans x 180 to 200 mm of
    // report, pixels 900 to 1000, and is 5 mm (50 px) high.
    EXPECT_TRUE(inked(image, QRect(900, 1500, 100, 50)));
    EXPECT_FALSE(inked(image, QRect(0, 1502, 890, 48)));
    const auto hit = portrait->find(QStringLiteral("Kanan"), std::nullopt);
    ASSERT_TRUE(hit);
    // itemRect is in paper millimetres: x 180 to 90, width 20 to 10, y 300 to 150, height 10 to 5.
    EXPECT_EQ(portrait->itemRect(*hit), QRectF(90, 150, 10, 5));

    // A wider page leaves the report as it is.
    const auto wider = landscape->withPageLayout(QPageLayout(
        QPageSize(QSizeF(100, 300), QPageSize::Millimeter), QPageLayout::Landscape, {}));
    EXPECT_EQ(wider->fitScale(), 1);
    EXPECT_EQ(wider->pageCount(), 4);
}
