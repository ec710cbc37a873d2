/*
 * Checks the text written for spreadsheets and the clipboard. It covers when a single field is
 * quoted for a given separator, and how a TextTable becomes tab-separated text or CSV bytes. It
 * also covers which formula-like fields get a leading apostrophe, and how cell markup becomes Qt
 * rich text or one line of plain text.
 */
#include "text/DelimitedText.h"
#include "ui/CellMarkup.h"

#include <gtest/gtest.h>

// Quotes come from the separator in use, a double quote, a line feed or a carriage return. A tab
// counts only when it is the separator. Spaces and non-ASCII letters cause no quotes in these
// cases.
TEST(DelimitedText, FieldsAreQuotedOnlyWhereASpreadsheetNeedsIt)
{
    struct Case
    {
        const char *field;
        QChar separator;
        const char *written;
    };
    // Inner quotes are doubled inside the added quotes. An empty field stays empty rather than
    // becoming a pair of quotes.
    const Case cases[] = {
        { "Asep", u';', "Asep" },
        { "", u';', "" },
        { "a;b", u';', "\"a;b\"" },
        { "a;b", u'\t', "a;b" },
        { "a\tb", u'\t', "\"a\tb\"" },
        { "a\tb", u';', "a\tb" },
        { "Ujang \"Asep\"", u';', "\"Ujang \"\"Asep\"\"\"" },
        { "two\nlines", u'\t', "\"two\nlines\"" },
        { "cr\rhere", u';', "\"cr\rhere\"" },
        { " spaces kept ", u';', " spaces kept " },
        { "inner blanks stay", u'\t', "inner blanks stay" },
        { "Dédé", u';', "Dédé" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(text::delimitedField(QString::fromUtf8(c.field), c.separator),
            QString::fromUtf8(c.written));
    }
}

TEST(DelimitedText, TablesStartWithTheHeaderLine)
{
    const QStringList values { "P1", "Dédé; \"D\"", "P2", "" };
    // The table takes the header, the row count and a function for each cell. Here row r, column c
    // maps to values[r * 2 + c], so row 1 is P2 with an empty name.
    const text::TextTable table { { "Kode", "Nama" }, 2,
        [&](int row, int column) { return values[row * 2 + column]; } };
    // Every line ends with a line feed, the last one too. The field is quoted only because of its
    // double quotes, since its semicolon is not the separator here.
    EXPECT_EQ(text::toTabSeparated(table),
        QString::fromUtf8("Kode\tNama\nP1\t\"Dédé; \"\"D\"\"\"\nP2\t\n"));
    // CSV comes as bytes: three bytes before the header, a semicolon between fields, and a
    // carriage return plus line feed after every line. The empty name still leaves its separator.
    EXPECT_EQ(text::toCsv(table),
        QByteArray("\xEF\xBB\xBF"
                   "Kode;Nama\r\nP1;\"Dédé; \"\"D\"\"\"\r\nP2;\r\n"));
    // A table of zero rows with an empty cell function still yields the header line.
    EXPECT_EQ(text::toCsv({ { "Kode" }, 0, {} }), QByteArray("\xEF\xBB\xBFKode\r\n"));
}

// A field gets a leading apostrophe when a spreadsheet would run it. This applies to any = or @
// start here, and to a + or - start unless the rest reads as a number or phone number. The
// apostrophe goes on before quoting, so it lands inside the quotes, and a leading tab or carriage
// return still counts.
TEST(DelimitedText, FormulaLikeTextsAreWrittenAsText)
{
    struct Case
    {
        const char *field;
        const char *csv;
        const char *tabSeparated;
    };
    const Case cases[] = {
        // A spreadsheet would run these.
        { "=HYPERLINK(\"http://x.test\",\"klik\")", "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"klik\"\")\"",
            "\"'=HYPERLINK(\"\"http://x.test\"\",\"\"klik\"\")\"" },
        { "@SUM(1+1)", "'@SUM(1+1)", "'@SUM(1+1)" },
        { "-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0", "'-2+3+cmd|' /C calc'!A0" },
        { "+cmd|x", "'+cmd|x", "'+cmd|x" },
        { "=1+1", "'=1+1", "'=1+1" },
        { "\t=1", "'\t=1", "\"'\t=1\"" },
        { "\r=1", "\"'\r=1\"", "\"'\r=1\"" },
        { "--", "'--", "'--" },
        { "-5e3", "'-5e3", "'-5e3" },
        { "+62-8-", "'+62-8-", "'+62-8-" },
        { "-1;2", "\"'-1;2\"", "'-1;2" },
        // Numbers, phone numbers and ordinary texts stay exact.
        { "-5", "-5", "-5" },
        { "+5", "+5", "+5" },
        { "-1.234,50", "-1.234,50", "-1.234,50" },
        { "+62 811-234-567", "+62 811-234-567", "+62 811-234-567" },
        { "+62 (21) 555 1234", "+62 (21) 555 1234", "+62 (21) 555 1234" },
        { "-", "-", "-" },
        { "+", "+", "+" },
        { "0812", "0812", "0812" },
        { "a=b", "a=b", "a=b" },
        { "Asep @ Bandung", "Asep @ Bandung", "Asep @ Bandung" },
        { "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const QString field = QString::fromUtf8(c.field);
        EXPECT_EQ(text::delimitedField(field, text::CsvSeparator), QString::fromUtf8(c.csv));
        // Both separators are checked because quoting after the apostrophe depends on which one is
        // in use, as -1;2 shows.
        EXPECT_EQ(text::delimitedField(field, u'\t'), QString::fromUtf8(c.tabSeparated));
    }
    // Whole tables go through the same rule, the clipboard's and the file's.
    const text::TextTable table { { "Nama" }, 1, [](int, int) { return QStringLiteral("=1+1"); } };
    EXPECT_EQ(text::toTabSeparated(table), "Nama\n'=1+1\n");
    EXPECT_EQ(text::toCsv(table), QByteArray("\xEF\xBB\xBFNama\r\n'=1+1\r\n"));
}

TEST(CellMarkup, FontSizesArePointsAndPlainTextIsOneLine)
{
    // Font size attributes, quoted or not and in either case, become spans sized in points, and
    // the closing font tag becomes a closing span. Other tags pass through.
    EXPECT_EQ(ui::qtRichText("<FONT size=\"10\"><B>P1</B></FONT><BR><font size=6><I>A</I></font>"),
        "<span style=\"font-size:10pt\"><B>P1</B></span><BR><span style=\"font-size:6pt\"><I>A</I>"
        "</span>");
    // Plain text drops tags, turns a line break into a space, decodes entities and trims outer
    // spaces, as the (5) check shows.
    EXPECT_EQ(ui::plainTextOfMarkup("<B>P1</B><BR><I>&lt;b&gt; &amp; co</I>"), "P1 <b> & co");
    EXPECT_EQ(ui::plainTextOfMarkup("<P align=\"center\"><B> (5) </B></P>"), "(5)");
    EXPECT_EQ(ui::plainTextOfMarkup("12"), "12");
}
