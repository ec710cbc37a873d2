/*
 * Tests the two list pickers, TfSelect for promoters and TfSelKota for provinces, against a stub
 * server that serves JSON lists. Each test loads a picker with Load_Dt from a URL built on the
 * stub's API base, then drives it with clicks, keys and the filter box Edit1. It checks the grid
 * cells, the count label lblJml, the dialog result and the pKode, pNama and pArea fields. SetUp
 * registers both replies before any test runs; a test that registers another reply for the same
 * path changes what every later load in it reads. The helpers count grid rows from 1, as
 * StringGrid::cell does, and turn them into 0-based model rows only for the view.
 */
#include "ErrorMatchers.h"
#include "WidgetTest.h"

#include "pickers/TfSelKota.h"
#include "pickers/TfSelect.h"
#include "ui/StringGrid.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The second record puts Nama before KodeID and has no Area, so the expected grid shows that cells
// are placed by key rather than by position, with an empty cell for the missing Area. The first
// record's extra Phone key gets no column, and "Dédé" checks that UTF-8 names survive the round
// trip.
const char *const Promoters = R"({"data":[
 {"KodeID":"P012","Nama":"Asep","Area":"Bandung","Phone":"0812"},
 {"Nama":"Dédé","KodeID":"AB7"},
 {"KodeID":"X12","Nama":"Siti","Area":"Depok"}]})";
// The two records carry different extra keys (Luas, Ibu); TfSelKota keeps only the code and name
// columns, so neither key may show.
const char *const Provinces = R"({"data":[
 {"Id":"11","Nama":"Aceh","Luas":"58"},{"Id":"32","Nama":"Jawa Barat","Ibu":"Bandung"}]})";

class PickerTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so server() exists before the replies are registered.
        WidgetTest::SetUp();
        server().reply("/api/proGetCab/pro/C01", Promoters);
        server().reply("/api/kota/propinsi", Provinces);
    }

    // The path is appended with no separator; the request target checked in the first test shows
    // that this yields /api/<path>.
    static QString url(const char *path) { return server().apiBase() + path; }

    // Reads column c over data rows 1..dataRowCount, in the order they are shown, so sorting and
    // filtering are visible in the result; no rows gives an empty list, which the failure cases
    // compare against.
    static QStringList column(const PickerDialog &picker, int c)
    {
        QStringList values;
        for (int row = 1; row <= picker.asgData->dataRowCount(); ++row)
            values << picker.asgData->cell(c, row);
        return values;
    }

    static void showActive(QWidget &window)
    {
        window.show();
        window.activateWindow();
        // Key clicks and focus checks need an active window; a failed ASSERT here only returns
        // from this helper, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void doubleClickRow(PickerDialog &picker, int row)
    {
        // Uses the cell in column 1 of the row as it now appears, so after a header sort the row
        // number means the position on screen, not the server order.
        const QRect cell = picker.asgData->visualRect(picker.asgData->model()->index(row - 1, 1));
        // As a real double-click arrives: a click, then the double-click.
        QTest::mouseClick(picker.asgData->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(picker.asgData->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Both pickers are built afresh for each test, but within a test their fields and filter text
    // carry over from one load to the next.
    TfSelect select;
    TfSelKota selKota;
};

} // namespace

TEST_F(PickerTest, BothListsShowTheirKeysAndCount)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    EXPECT_EQ(column(select, 0), (QStringList { "P012", "AB7", "X12" }));
    EXPECT_EQ(column(select, 1), (QStringList { "Asep", QString::fromUtf8("Dédé"), "Siti" }));
    EXPECT_EQ(column(select, 2), (QStringList { "Bandung", "", "Depok" }));
    // lblJml holds the number of rows read, here 3.
    EXPECT_EQ(select.lblJml->text(), "3");

    selKota.Load_Dt(url("kota/propinsi"));
    // The extra keys Luas and Ibu are dropped, so the region grid has only two columns.
    EXPECT_EQ(selKota.asgData->model()->columnCount(), 2) << "further keys are ignored";
    EXPECT_EQ(column(selKota, 1), (QStringList { "Aceh", "Jawa Barat" }));
    EXPECT_EQ(selKota.lblJml->text(), "2");
    // The last request shows the exact target that url() produced.
    EXPECT_EQ(server().requests().back().target, "/api/kota/propinsi");
}

TEST_F(PickerTest, AnUnreadableReplyKeepsTheRowsReadAndWritesOneLine)
{
    struct Case
    {
        const char *reply;
        QStringList codes;
        const char *line; // the diagnostic line's start; none when empty
    };
    // Case two is cut off inside the third object: rows A and B stay, and the broken object still
    // leaves a third row with an empty code, so the count reads 3. Case four stops at the
    // non-object element 7 and keeps only A.
    const Case cases[] = {
        { R"({"data":[]})", {}, "" },
        { R"({"data":[{"KodeID":"A"},{"KodeID":"B"},{"KodeID":"C)", { "A", "B", "" },
            "JsonError: " },
        { R"({"data":"none"})", {}, "ReplyError: " },
        { R"({"data":[{"KodeID":"A"},7,{"KodeID":"C"}]})", { "A" }, "ReplyError: " },
        { "<html>", {}, "JsonError: " },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        server().reply("/api/proGetCab/pro/C01", c.reply);
        // Diagnostics go to stdout, not to the message list, which the final check shows stays
        // empty.
        testing::internal::CaptureStdout();
        select.Load_Dt(url("proGetCab/pro/C01"));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(column(select, 0), c.codes);
        EXPECT_EQ(select.lblJml->text(), QString::number(c.codes.size()));
        if (*c.line) {
            // rfind with position 0 succeeds only at the start, so this checks that the output
            // begins with the expected prefix.
            EXPECT_EQ(out.rfind(c.line, 0), 0u) << out;
            // Exactly one newline means one diagnostic line per failed load.
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        } else {
            EXPECT_EQ(out, "");
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PickerTest, AFailedRequestLeavesTheListEmptyAndTheCountAsItWas)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    // After a good load that set the count to 3, the stub answers 503 for the same path.
    server().reply("/api/proGetCab/pro/C01", "down", 503);
    EXPECT_KORVAN_ERROR(select.Load_Dt(url("proGetCab/pro/C01")), "HttpError");
    // The failed load clears the rows but leaves lblJml at the value from the earlier load.
    EXPECT_EQ(select.asgData->dataRowCount(), 0);
    EXPECT_EQ(select.lblJml->text(), "3");
}

TEST_F(PickerTest, ADoubleClickChoosesTheRowAsItShows)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    showActive(select);
    // Sorting by code puts X12 third, so row 3 on screen is not row 3 of the server order.
    select.asgData->horizontalHeader()->sectionClicked(0); // AB7, P012, X12
    doubleClickRow(select, 3);
    EXPECT_EQ(select.result(), QDialog::Accepted);
    EXPECT_FALSE(select.isVisible());
    EXPECT_EQ(select.pKode, "X12");
    EXPECT_EQ(select.pNama, "Siti");
    EXPECT_EQ(select.pArea, "Depok");

    // Set beforehand to show that choosing a row clears a field for which the region list has no
    // column.
    selKota.pArea = "left over";
    selKota.Load_Dt(url("kota/propinsi"));
    showActive(selKota);
    doubleClickRow(selKota, 2);
    EXPECT_EQ(selKota.result(), QDialog::Accepted);
    EXPECT_EQ(selKota.pKode, "32");
    EXPECT_EQ(selKota.pNama, "Jawa Barat");
    EXPECT_EQ(selKota.pArea, "") << "the list has no third column";
}

TEST_F(PickerTest, KeysCloseWithThePreviousChoiceOrMoveOn)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    select.pKode = "P012";
    select.pNama = "Asep";
    struct Case
    {
        const char *box;
        Qt::Key key;
        int result;
    };
    // Enter in any of the three boxes accepts and Escape rejects, yet pKode and pNama keep the
    // values set above.
    const Case cases[] = {
        { "txtKode", Qt::Key_Return, QDialog::Accepted },
        { "txtNama", Qt::Key_Enter, QDialog::Accepted },
        { "Edit1", Qt::Key_Return, QDialog::Accepted },
        { "Edit1", Qt::Key_Escape, QDialog::Rejected },
        { "asgData", Qt::Key_Escape, QDialog::Rejected },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.key));
        showActive(select);
        // Resetting the result to -1 makes each case's check reflect only its own key.
        select.setResult(-1);
        QWidget *box = select.findChild<QWidget *>(c.box);
        box->setFocus();
        QTest::keyClick(box, c.key);
        EXPECT_EQ(select.result(), c.result);
        EXPECT_FALSE(select.isVisible());
        EXPECT_EQ(select.pKode, "P012") << "the choice stays as it was";
        EXPECT_EQ(select.pNama, "Asep");
    }

    showActive(select);
    select.asgData->setFocus();
    // Model row 1 in server order is AB7, which Space then chooses.
    select.asgData->setCurrentIndex(select.asgData->model()->index(1, 0));
    QTest::keyClick(select.asgData, Qt::Key_Return);
    EXPECT_TRUE(select.isVisible()) << "Enter in the list only moves the focus";
    EXPECT_EQ(QApplication::focusWidget(), select.txtKode);
    select.asgData->setFocus();
    QTest::keyClick(select.asgData, Qt::Key_Space);
    EXPECT_EQ(select.result(), QDialog::Accepted);
    EXPECT_EQ(select.pKode, "AB7") << "Space chooses the current row";
}

TEST_F(PickerTest, TheHeaderBoxesEmptyEachOther)
{
    showActive(select);
    select.txtKode->setFocus();
    // Typing into one header box and then moving focus to the other clears the first; nothing is
    // loaded here, so the grid staying empty shows that these boxes do not filter.
    QTest::keyClicks(select.txtKode, "P0");
    select.txtNama->setFocus();
    EXPECT_EQ(select.txtKode->text(), "");
    QTest::keyClicks(select.txtNama, "Asep");
    select.txtKode->setFocus();
    EXPECT_EQ(select.txtNama->text(), "");
    EXPECT_EQ(select.asgData->dataRowCount(), 0) << "they do not filter";
}

TEST_F(PickerTest, TheFilterNarrowsByCodeIgnoringCaseAndLeavesTheCount)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    // Edit1 matches a substring of the code without regard to case: "12" keeps P012 and X12. The
    // name is not searched, and an empty text shows all rows.
    const std::pair<QString, QStringList> cases[] = {
        { "12", { "P012", "X12" } },
        { "ab", { "AB7" } },
        { "asep", {} }, // the name is not searched
        { "", { "P012", "AB7", "X12" } },
    };
    for (const auto &[text, codes] : cases) {
        SCOPED_TRACE(text.toStdString());
        select.Edit1->setText(text);
        EXPECT_EQ(column(select, 0), codes);
        // lblJml keeps the total row count however many rows the filter leaves.
        EXPECT_EQ(select.lblJml->text(), "3");
    }
}

TEST_F(PickerTest, ReopeningTheRegionPickerShowsTheWholeListTheOtherKeepsItsFilter)
{
    selKota.Load_Dt(url("kota/propinsi"));
    showActive(selKota);
    selKota.Edit1->setText("3");
    EXPECT_EQ(column(selKota, 0), QStringList { "32" });
    // Rejecting and reloading the region picker clears Edit1, so the whole list comes back.
    selKota.reject();
    selKota.Load_Dt(url("kota/propinsi"));
    showActive(selKota);
    EXPECT_EQ(selKota.Edit1->text(), "");
    EXPECT_EQ(column(selKota, 0), (QStringList { "11", "32" }));

    select.Edit1->setText("x");
    // Sorting by name before the reload shows that a reload drops the sort while TfSelect keeps
    // its filter text and applies it to the new rows.
    select.asgData->horizontalHeader()->sectionClicked(1);
    select.Load_Dt(url("proGetCab/pro/C01"));
    EXPECT_EQ(select.Edit1->text(), "x");
    EXPECT_EQ(column(select, 0), QStringList { "X12" }) << "the list agrees with the box";
    EXPECT_FALSE(select.asgData->horizontalHeader()->isSortIndicatorShown())
        << "a fresh list is in server order";
}

TEST_F(PickerTest, EachPickerHasItsOwnLook)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    selKota.Load_Dt(url("kota/propinsi"));
    struct Case
    {
        // Held by reference, so each case reads the fixture's own picker after its list is loaded.
        PickerDialog &picker;
        QSize size;
        QString title, filter, count;
        Qt::Alignment code, name;
        bool blueBoldCode;
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Case cases[] = {
        { select, QSize(419, 566), "Form Pilih Nama Promotor",
            "Filter KodeDI:", "Jml. Record:", Qt::AlignCenter, left, true },
        { selKota, QSize(426, 566), "Form Pilih Propinsi/Kota",
            "Searh :", "Jml. Record :", Qt::AlignCenter, Qt::AlignCenter, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(c.picker.size(), c.size);
        QStringList labels;
        for (const QLabel *label : c.picker.findChildren<QLabel *>())
            labels << label->text();
        for (const QString &text : { c.title, c.filter, c.count })
            EXPECT_TRUE(labels.contains(text)) << text.toStdString();
        const QAbstractItemModel &model = *c.picker.asgData->model();
        // Only the first data row is checked, for the alignment, font and colour of the code and
        // name cells.
        const QModelIndex code = model.index(0, 0), name = model.index(0, 1);
        EXPECT_EQ(model.data(code, Qt::TextAlignmentRole).toInt(), int(c.code));
        EXPECT_EQ(model.data(name, Qt::TextAlignmentRole).toInt(), int(c.name));
        EXPECT_EQ(model.data(code, Qt::FontRole).value<QFont>().bold(), c.blueBoldCode);
        EXPECT_EQ(model.data(code, Qt::ForegroundRole).value<QColor>() == QColor(Qt::blue),
            c.blueBoldCode);
    }
}

TEST_F(PickerTest, TheKeyboardAloneFiltersAndChooses)
{
    select.Load_Dt(url("proGetCab/pro/C01"));
    showActive(select);
    // Edit1 has focus as soon as the picker shows.
    EXPECT_EQ(QApplication::focusWidget(), select.Edit1) << "typing filters at once";
    QTest::keyClicks(select.Edit1, "12");
    // Down moves focus into the grid with the first filtered row (P012) selected; a second Down
    // and Space choose X12.
    QTest::keyClick(select.Edit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), select.asgData);
    EXPECT_TRUE(select.asgData->selectionModel()->isRowSelected(0)) << "the first row shows chosen";
    QTest::keyClick(select.asgData, Qt::Key_Down);
    QTest::keyClick(select.asgData, Qt::Key_Space);
    EXPECT_EQ(select.result(), QDialog::Accepted);
    EXPECT_EQ(select.pKode, "X12");
}

TEST_F(PickerTest, TheRegionSearchFindsANameAsWellAsACode)
{
    server().reply("/api/kota/propinsi", R"({"data":[{"Id":"33","Nama":"Jawa Tengah"},
        {"Id":"35","Nama":"Jawa Timur"},{"Id":"32","Nama":"Jawa Barat"},{"Id":"11","Nama":"Aceh"}]})");
    selKota.Load_Dt(url("kota/propinsi"));
    // The region search matches codes and names without regard to case and keeps the server order:
    // "3" matches only the codes 33, 35 and 32, "ceh" only the name Aceh.
    const std::pair<QString, QStringList> cases[] = {
        { "jawa t", { "33", "35" } },
        { "JAWA B", { "32" } },
        { "3", { "33", "35", "32" } },
        { "ceh", { "11" } },
        { "papua", {} },
        { "", { "33", "35", "32", "11" } },
    };
    for (const auto &[text, codes] : cases) {
        SCOPED_TRACE(text.toStdString());
        selKota.Edit1->setText(text);
        EXPECT_EQ(column(selKota, 0), codes);
    }
}

// Enter used to close the picker with the choice of an earlier showing, which the caller then
// wrote over the promoter's province or area.
TEST_F(PickerTest, EnterInTheRegionPickerChoosesOnlyAHighlightedRow)
{
    selKota.Load_Dt(url("kota/propinsi"));
    showActive(selKota);
    // A double-click first sets pKode and pNama, so the checks below show that each reload and
    // showing clears them.
    doubleClickRow(selKota, 2);
    ASSERT_EQ(selKota.pNama, "Jawa Barat");

    struct Case
    {
        const char *reply;
        const char *box;
        const char *typed;
    };
    // Neither an empty list nor a filter that leaves no row gives Enter a row to choose, and a row
    // that is shown but not highlighted does not count.
    const Case cases[] = {
        { R"({"data":[]})", "Edit1", "" },
        { R"({"data":[]})", "asgData", "" },
        { Provinces, "Edit1", "jawa t" }, // nothing left to choose
        { Provinces, "Edit1", "aceh" }, // a row shows but none is chosen
        { Provinces, "txtNama", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " " + c.box + " " + c.typed);
        server().reply("/api/kota/propinsi", c.reply);
        selKota.Load_Dt(url("kota/propinsi"));
        showActive(selKota);
        selKota.setResult(-1);
        // An empty string types nothing, leaving the filter empty.
        QTest::keyClicks(selKota.Edit1, c.typed);
        QWidget *box = selKota.findChild<QWidget *>(c.box);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(selKota.isVisible()) << "Enter without a chosen row does nothing";
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(selKota.result(), QDialog::Rejected);
        EXPECT_EQ(selKota.pKode, "") << "each showing starts without a choice";
        EXPECT_EQ(selKota.pNama, "");
    }

    server().reply("/api/kota/propinsi", Provinces);
    selKota.Load_Dt(url("kota/propinsi"));
    showActive(selKota);
    // "jawa" leaves only Jawa Barat; Down highlights it, so Return then accepts it.
    QTest::keyClicks(selKota.Edit1, "jawa");
    QTest::keyClick(selKota.Edit1, Qt::Key_Down);
    QTest::keyClick(selKota.asgData, Qt::Key_Return);
    EXPECT_EQ(selKota.result(), QDialog::Accepted);
    EXPECT_EQ(selKota.pKode, "32");
    EXPECT_EQ(selKota.pNama, "Jawa Barat");
}
