/*
 * Exercises StringGridModel: narrowing rows down by contained text, stable sorting with digit runs
 * compared as numbers, writing back by stored row, columns made from a row, and markup cells. It
 * also checks RowSet lookups on decoded replies and the rounding and placement helpers. The item
 * model tester reports any inconsistent change of the fixture's model as a warning.
 */
#include "api/Replies.h"
#include "ui/StringGridModel.h"
#include "ui/Windows.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

namespace {

class GridTest : public ::testing::Test
{
protected:
    // The model keeps three values per row under two headers, so the third value has no header.
    // Rows are stored as P3, P1, P2, P4.
    GridTest()
        : model({ "Kode", "Nama" }, 3)
        , tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning)
    {
        RowSet rows(3);
        for (const QStringList &r : { QStringList { "P3", "Abdul", "x" }, { "P1", "bAB", "y" },
                 { "P2", QString::fromUtf8("Ébab"), "z" }, { "P4", "Cabe", "w" } })
            rows.appendRow(r);
        model.setRows(std::move(rows));
    }

    // Reads a column in shown order, after any narrow-down and sort.
    QStringList column(int c) const
    {
        QStringList values;
        for (int r = 0; r < model.rowCount(); ++r)
            values << model.value(r, c);
        return values;
    }

    StringGridModel model;
    QAbstractItemModelTester tester;
};

} // namespace

TEST_F(GridTest, NarrowDownMatchesContainedTextIgnoringCase)
{
    struct Case
    {
        int column;
        QString text;
        QStringList codes;
    };
    // Case is ignored for non-ASCII letters too, so éb finds Ébab. An empty text shows every row
    // in stored order.
    const Case cases[] = {
        { 1, "ab", { "P3", "P1", "P2", "P4" } },
        { 1, "AB", { "P3", "P1", "P2", "P4" } },
        { 1, "bab", { "P1", "P2" } },
        { 1, QString::fromUtf8("éb"), { "P2" } },
        { 1, "abd", { "P3" } },
        { 1, "lb", {} }, // "Abdul" then "bAB": a match never spans two rows
        { 0, "p1", { "P1" } },
        { 0, "", { "P3", "P1", "P2", "P4" } },
        { 1, "zzz", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        model.narrowDown(c.column, c.text);
        EXPECT_EQ(column(0), c.codes);
    }
}

TEST_F(GridTest, SortMovesWholeRowsStablyAndKeepsTheNarrowDown)
{
    model.sortBy(0, Qt::AscendingOrder);
    EXPECT_EQ(column(0), (QStringList { "P1", "P2", "P3", "P4" }));
    EXPECT_EQ(model.value(0, 2), "y") << "undisplayed values travel with their row";
    // The sort applies to the two narrowed rows, and clearing the narrow-down keeps the descending
    // order for all four.
    model.narrowDown(1, "bab");
    model.sortBy(0, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList { "P2", "P1" }));
    model.narrowDown(1, "");
    EXPECT_EQ(column(0), (QStringList { "P4", "P3", "P2", "P1" }));
}

TEST_F(GridTest, NewRowsComeInTheirOwnOrderUnsorted)
{
    EXPECT_EQ(model.sortColumn(), -1);
    model.sortBy(1, Qt::DescendingOrder);
    model.narrowDown(0, "p");
    EXPECT_EQ(model.sortColumn(), 1) << "a narrow-down keeps the sort";
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);

    // rows() gives the stored rows in their original order whatever the sort. Setting them again
    // clears the sort to -1 and shows them as given.
    model.setRows(RowSet(model.rows()));
    EXPECT_EQ(model.sortColumn(), -1);
    EXPECT_EQ(column(0), (QStringList { "P3", "P1", "P2", "P4" }));
}

TEST_F(GridTest, EditedValuesAreFilteredAndSortedByTheirNewText)
{
    model.narrowDown(1, "zebra");
    EXPECT_EQ(model.rowCount(), 0);
    model.narrowDown(1, "");
    // With no sort or narrow-down, shown row 3 is P4, so Cabe becomes Zebra and only then matches
    // zeb.
    model.setValue(3, 1, "Zebra");
    model.narrowDown(1, "zeb");
    EXPECT_EQ(column(0), QStringList { "P4" });
    EXPECT_EQ(model.value(7, 0), "") << "a row past the end reads as empty";
}

TEST_F(GridTest, AWriteBackFindsItsRowByCodeWhereverTheRowShows)
{
    model.sortBy(1, Qt::DescendingOrder); // Ébab, Cabe, bAB, Abdul
    model.narrowDown(1, "ab");
    std::vector<int> changed;
    QObject::connect(&model, &StringGridModel::dataChanged,
        [&](const QModelIndex &from, const QModelIndex &) { changed.push_back(from.row()); });

    // findRow returns the stored row index that setRowValue takes, not the shown position, so the
    // test looks up where P1 shows afterwards.
    const int p1 = model.findRow(0, "P1");
    ASSERT_GE(p1, 0);
    model.setRowValue(p1, 1, "Bambang");
    // The third value has no shown cell, so it adds no dataChanged entry.
    model.setRowValue(p1, 2, "hidden column");
    const int shownAt = int(column(0).indexOf("P1"));
    EXPECT_EQ(model.value(shownAt, 1), "Bambang");
    EXPECT_EQ(model.value(shownAt, 2), "hidden column");
    EXPECT_EQ(changed, std::vector<int> { shownAt }) << "one shown cell changed, where it shows";
    for (const char *other : { "P2", "P3", "P4" })
        EXPECT_NE(model.value(int(column(0).indexOf(other)), 1), "Bambang");

    // Only Cabe contains cab, so P2 changes while hidden, emits nothing, and shows its new name
    // once the narrow-down is cleared.
    model.narrowDown(1, "cab");
    changed.clear();
    model.setRowValue(model.findRow(0, "P2"), 1, "Ebab 2");
    EXPECT_TRUE(changed.empty()) << "a row that is narrowed away changes unseen";
    model.narrowDown(1, "");
    EXPECT_EQ(model.value(int(column(0).indexOf("P2")), 1), "Ebab 2");

    EXPECT_EQ(model.findRow(0, "P9"), -1);
    EXPECT_EQ(model.findRow(0, "p1"), -1) << "codes match exactly, with case";
}

// findRow matches a whole cell exactly. 1 finds row 1 rather than the 11 in row 0, Ace finds
// nothing, an empty text finds the empty name, and column 2 lies past the two read columns. A
// later setCell is seen by lookups at once.
TEST(GridLookup, FindsSlicesOfTheReplyAndEditedCellsExactly)
{
    RowSet rows = api::readRegions(
        QByteArray(
            R"({"data":[{"Id":"11","Nama":"Aceh"},{"Id":"1","Nama":"Dédé"},{"Id":"x\"y","Nama":""}]})"))
                      .rows;
    struct Case
    {
        int column;
        QString text;
        int row;
    };
    const Case cases[] = {
        { 0, "1", 1 },
        { 0, "11", 0 },
        { 1, QString::fromUtf8("Dédé"), 1 },
        { 0, "x\"y", 2 },
        { 1, "", 2 },
        { 1, "Ace", -1 },
        { 2, "Aceh", -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(rows.findRow(c.column, c.text), c.row);
    }
    rows.setCell(1, 0, "zz");
    EXPECT_EQ(rows.findRow(0, "1"), -1);
    EXPECT_EQ(rows.findRow(0, "zz"), 1);

    // An older server's Windows-1252 reply.
    const RowSet legacy =
        api::readRegions(QByteArray("{\"data\":[{\"Id\":\"1\",\"Nama\":\"Caf\xe9\"}]}")).rows;
    // The single non-UTF-8 byte is read as é, so a lookup with the UTF-8 text finds row 0.
    EXPECT_EQ(legacy.findRow(1, QString::fromUtf8("Café")), 0);
}

TEST(Placement, RoundsHalvesToEvenAndPlacesOverTheContent)
{
    const std::pair<double, int> rounding[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 },
        { -1.5, -2 }, { 2.4, 2 }, { 2.6, 3 } };
    for (const auto &[value, expected] : rounding)
        EXPECT_EQ(ui::roundHalfEven(value), expected) << value;

    const QRect content(10, 100, 801, 401); // left nLeft, top nTop, width nLb, height nTg
    // x = 10 + (801 - 300) / 2 = 10 + 250.5, rounded to 260, and y = 100 + 100.5, rounded to 200.
    // When taller, y is the top, 100. When wider, x = (801 + 10 - 900) / 2 = -44.5, rounded to
    // -44.
    EXPECT_EQ(ui::placeOver(content, QSize(300, 200)), QPoint(10 + 250, 100 + 100))
        << "250.5 and 100.5 round to even";
    EXPECT_EQ(ui::placeOver(content, QSize(300, 500)), QPoint(260, 100)) << "taller: at the top";
    EXPECT_EQ(ui::placeOver(content, QSize(900, 200)), QPoint(-44, 200))
        << "wider: (nLb + nLeft - w) / 2";
}

TEST_F(GridTest, ColumnsMadeFromTheRowAreShownSortedAndFilteredByTheirText)
{
    // The made text uses the stored row index, giving P3 1-x, P1 2-y, P2 3-z and P4 4-w.
    // Descending order is then P4, P2, P1, P3, and 3- narrows down to P2.
    model.setColumnText(2, [](const RowSet &rows, int row) {
        return QString::number(row + 1) + "-" + rows.cell(row, 2);
    });
    EXPECT_EQ(column(2), (QStringList { "1-x", "2-y", "3-z", "4-w" }));
    model.sortBy(2, Qt::DescendingOrder);
    EXPECT_EQ(column(0), (QStringList { "P4", "P2", "P1", "P3" }));
    EXPECT_EQ(model.value(0, 2), "4-w") << "the made text travels with its row";
    model.narrowDown(2, "3-");
    EXPECT_EQ(column(0), QStringList { "P2" });
    model.setValue(0, 2, "edited");
    EXPECT_EQ(model.value(0, 2), "3-z") << "a made column is not edited";
    EXPECT_EQ(model.rows().cell(1, 2), "y");
}

TEST(GridMarkup, FormattedCellsReadAsTheirPlainText)
{
    StringGridModel model({ "No.", "Nama", "Jumlah" }, 3);
    RowSet rows(3);
    rows.appendRow({ "1", "<FONT size=\"10\"><B>P&lt;1&gt;</B></FONT><BR><I>Ani &amp; Co</I>",
        "<P align=\"right\"><B>1.234</B></P>" });
    rows.appendRow({ "2", "<B>b</B>", "<B>9</B>" });
    model.setRows(std::move(rows));
    // With rich text on, display, shownText and narrowing use the markup's plain text while
    // MarkupRole gives the stored markup. So font, only a tag name, matches nothing, and & matches
    // the decoded &amp; of the first row alone.
    model.setRichText(true);
    EXPECT_EQ(model.shownText(0, 1), "P<1> Ani & Co");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "1.234");
    EXPECT_EQ(model.data(model.index(1, 1), StringGridModel::MarkupRole).toString(), "<B>b</B>");
    model.narrowDown(1, "font");
    EXPECT_EQ(model.rowCount(), 0) << "markup is not searched";
    model.narrowDown(1, "&");
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.value(0, 0), "1");
}

TEST(GridSort, DigitsCompareAsNumbersAndEverythingElseAsText)
{
    struct Case
    {
        QStringList values;
        QStringList ascending;
    };
    // Digit runs compare by value, so 9 comes before 10 and a9 before a10, and a prefix such as
    // No. 1 comes before No. 1a. Where x1 and x01 are equal in value, the expected order still
    // puts x01y1 last.
    const Case cases[] = {
        { { "10", "9", "100", "1" }, { "1", "9", "10", "100" } },
        { { "No. 10", "No. 2", "No. 1a", "No. 1" }, { "No. 1", "No. 1a", "No. 2", "No. 10" } },
        { { "P0010", "P0002", "P0100" }, { "P0002", "P0010", "P0100" } },
        { { "2024-10-01", "2024-09-30", "2023-12-31" },
            { "2023-12-31", "2024-09-30", "2024-10-01" } },
        { { "b", "a10", "a9", "a" }, { "a", "a9", "a10", "b" } },
        { { "x1y2", "x1y10", "x01y1" }, { "x1y2", "x1y10", "x01y1" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.values.join(",").toStdString());
        StringGridModel model({ "v" }, 1);
        RowSet rows(1);
        for (const QString &v : c.values)
            rows.appendRow(QStringList { v });
        model.setRows(std::move(rows));
        model.sortBy(0, Qt::AscendingOrder);
        QStringList sorted;
        for (int r = 0; r < model.rowCount(); ++r)
            sorted << model.value(r, 0);
        EXPECT_EQ(sorted, c.ascending);
    }
}
