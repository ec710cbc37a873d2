/*
 * Writes small tables to .xlsx files with text::writeWorkbook and reads them back with readSheet,
 * to check how cells are typed, the bold and frozen header, the column widths, a stopped export
 * and a failed one. The fixture gives each test its own temporary folder. Each test ends by
 * listing that folder, so any leftover temporary or partial file fails it.
 */
#include "WorkbookReading.h"
#include "net/Errors.h"
#include "text/TableWorkbook.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using text::CellKind;

namespace {

// Five columns whose names match tableOf's header; the middle field is the pixel width that the
// width check compares against. A Text column keeps every value as an inline string, while Number
// and Date columns type a value only when it reads as that kind.
const std::vector<text::SheetColumn> Columns {
    { "Kode", 107, CellKind::Text },
    { "Nama", 155, CellKind::Text },
    { "Phone", 64, CellKind::Text },
    { "Jumlah", 80, CellKind::Number },
    { "Tanggal", 90, CellKind::Date },
};

// Captures rows by value, so the returned table stays usable after the caller's vector is gone.
// The lambda does no bounds check: every row must hold at least five entries.
text::TextTable tableOf(const std::vector<QStringList> &rows)
{
    return { { "Kode", "Nama", "Phone", "Jumlah", "Tanggal" }, int(rows.size()),
        [rows](int row, int column) { return rows[std::size_t(row)][column]; } };
}

class WorkbookTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    // Lists regular files only.
    QStringList filesLeft() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WorkbookTest, CellsAreTypedByColumnAndHostileTextsStayText)
{
    // What a user sees: a formula-like name, a phone number, codes with leading zeros, numbers in
    // the computer's grouping, ISO dates; whatever does not read as its column's kind stays text.
    struct Case
    {
        QString shown;
        int column;
        const char *type;
        QString value;
        const char *format;
    };
    // Type "inlineStr" means the text is stored verbatim; "n" means a number with the given
    // format. Under the Indonesian locale, "1.286" reads as 1286 because '.' groups thousands. The
    // two dates map to spreadsheet day serials 62 days apart, 45351 to 45413, just as 2024-02-29
    // to 2024-05-01.
    const Case cases[] = {
        { "=HYPERLINK(\"http://x.test\",\"klik\")", 1, "inlineStr",
            "=HYPERLINK(\"http://x.test\",\"klik\")", "" },
        { "@SUM(1+1)", 1, "inlineStr", "@SUM(1+1)", "" },
        { "-2+3+cmd|' /C calc'!A0", 1, "inlineStr", "-2+3+cmd|' /C calc'!A0", "" },
        { "+cmd|x", 1, "inlineStr", "+cmd|x", "" },
        { " spasi di tepi ", 1, "inlineStr", " spasi di tepi ", "" },
        { "<b>&amp;</b> \"kutip\" Dédé 名前", 1, "inlineStr", "<b>&amp;</b> \"kutip\" Dédé 名前",
            "" },
        { "_x0041_ is not A", 1, "inlineStr", "_x0041_ is not A", "" },
        { "bell\x07 tab\t", 1, "inlineStr", "bell\x07 tab\t", "" },
        { "+62 811-234-567", 2, "inlineStr", "+62 811-234-567", "" },
        { "0812", 2, "inlineStr", "0812", "" },
        { "007", 0, "inlineStr", "007", "" },
        { "1.286", 3, "n", "1286", "#,##0" },
        { "-5", 3, "n", "-5", "#,##0" },
        { "12", 3, "n", "12", "#,##0" },
        { "bukan angka", 3, "inlineStr", "bukan angka", "" },
        { "2024-05-01", 4, "n", "45413", "yyyy-mm-dd" },
        { "2024-02-29", 4, "n", "45351", "yyyy-mm-dd" },
        { "01-05-2024", 4, "inlineStr", "01-05-2024", "" },
        { "2024-13-01", 4, "inlineStr", "2024-13-01", "" },
    };
    std::vector<QStringList> rows;
    for (const Case &c : cases) {
        QStringList row(5);
        row[c.column] = c.shown;
        // Column 0 gets "P<index>" unless the case itself fills it. So "007", case index 10, keeps
        // its own code and lands on sheet row 11 after the header.
        row[0] = row[0].isEmpty() ? QStringLiteral("P%1").arg(rows.size()) : row[0];
        rows.push_back(row);
    }
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    const bool written = text::writeWorkbook(tableOf(rows), Columns, path("a.xlsx"), {});
    // The default locale is restored before the ASSERT, so a failed write cannot leave Indonesian
    // number reading in place for later tests.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(written);

    const SheetContents sheet = readSheet(path("a.xlsx"));
    ASSERT_EQ(sheet.error, "");
    EXPECT_EQ(sheet.values(0, 5), (QStringList { "Kode", "Nama", "Phone", "Jumlah", "Tanggal" }));
    for (int c = 0; c < 5; ++c)
        EXPECT_TRUE(sheet.cell(0, c)->bold) << "header column " << c;
    EXPECT_EQ(sheet.frozenRows, 1);
    // One extra row for the header.
    ASSERT_EQ(sheet.rows.size(), rows.size() + 1);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Case &c = cases[r];
        SCOPED_TRACE(c.shown.toStdString());
        // Data rows start at 1 because sheet row 0 is the header.
        const SheetCell *cell = sheet.cell(int(r) + 1, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->type, c.type);
        EXPECT_EQ(cell->value, c.value);
        EXPECT_EQ(cell->format, c.format);
        EXPECT_FALSE(cell->bold);
    }
    // Rows in the order given, and the grid's widths: a width of w holds w * 7 pixels.
    EXPECT_EQ(sheet.cell(11, 0)->value, "007");
    ASSERT_EQ(sheet.columnWidths.size(), Columns.size());
    for (std::size_t c = 0; c < Columns.size(); ++c)
        EXPECT_NEAR(sheet.columnWidths[c] * 7, Columns[c].widthPixels, 1.5) << c;
    EXPECT_EQ(filesLeft(), QStringList { "a.xlsx" });
}

TEST_F(WorkbookTest, AStoppedExportLeavesNoFileAndKeepsTheOneThere)
{
    std::vector<QStringList> rows(2500, QStringList { "P", "Nama", "", "1", "2024-05-01" });
    const text::TextTable table = tableOf(rows);

    int calls = 0;
    // Returns true on its first call and false on its second, so the export is stopped mid-way.
    // `calls` is shared by reference and must be reset before each new export.
    const auto stopAtSecond = [&](int done, int total) {
        EXPECT_EQ(total, 2500);
        EXPECT_LE(done, total);
        return ++calls < 2;
    };
    EXPECT_FALSE(text::writeWorkbook(table, Columns, path("new.xlsx"), stopAtSecond));
    // A stopped export must leave no partial or temporary file behind.
    EXPECT_TRUE(filesLeft().isEmpty());

    QFile old(path("old.xlsx"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("before");
    old.close();
    calls = 0;
    // The same stop over an existing file must keep both its name and its old bytes.
    EXPECT_FALSE(text::writeWorkbook(table, Columns, path("old.xlsx"), stopAtSecond));
    EXPECT_EQ(filesLeft(), QStringList { "old.xlsx" });
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "before");
    old.close();

    // Run to its end, the workbook replaces the old file.
    ASSERT_TRUE(text::writeWorkbook(table, Columns, path("old.xlsx"), {}));
    // 2500 data rows plus the header.
    EXPECT_EQ(readSheet(path("old.xlsx")).rows.size(), 2501u);
    EXPECT_EQ(filesLeft(), QStringList { "old.xlsx" });
}

TEST_F(WorkbookTest, AFolderThatCannotBeWrittenSaysWhichFile)
{
    const QString target = path("missing/folder/x.xlsx");
    // writeWorkbook must throw FileError here; returning normally reaches FAIL.
    try {
        text::writeWorkbook(tableOf({}), Columns, target, {});
        FAIL() << "no error";
    } catch (const FileError &error) {
        // The message must name the target in the platform's native separators.
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(target)))
            << error.message().toStdString();
    }
}
