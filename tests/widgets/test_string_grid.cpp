// Copying and exporting from a grid: every list of the program gets this from StringGrid.
#include "WidgetTest.h"

#include "WorkbookReading.h"
#include "ui/ExportFolder.h"
#include "ui/Guard.h"
#include "ui/StringGrid.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture holding one visible grid with three headed columns and three rows; each test starts from
// the same unsorted rows and an empty clipboard.
class StringGridTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        grid = std::make_unique<StringGrid>(QStringList { "Kode", "Nama", "Area" }, 4);
        // The object name is what the Excel export suggests as the file name: asgTest gives
        // asgTest.xlsx in the documents folder, as the export test checks.
        grid->setObjectName("asgTest");
        RowSet rows(4);
        // The fourth value has no heading, and the copy and export expectations list only three
        // fields, so it must never reach the output.
        rows.appendRow({ "P1", "Asep", "Bandung", "hidden value" });
        // This name holds a semicolon, quotes and a non-ASCII letter; every test here either hides
        // its column or leaves its row out.
        rows.appendRow({ "P2", QString::fromUtf8("Dédé; \"D\""), "Garut" });
        rows.appendRow({ "P3", "Siti", "Bandung" });
        grid->grid().setRows(std::move(rows));
        grid->show();
        // Cleared so that an expected empty clipboard, as after copying with nothing selected,
        // cannot be met by text left from an earlier test.
        QGuiApplication::clipboard()->clear();
    }

    // Adds whole rows to the selection without clearing it; the numbers are positions in the view
    // as currently sorted, so after a descending sort 0 is the highest key.
    void selectRows(std::initializer_list<int> rows)
    {
        for (int r : rows)
            grid->selectionModel()->select(grid->model()->index(r, 0),
                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Finds an action by its object name, so the tests reach menu entries without opening the
    // menu.
    QAction *action(const char *name) const { return grid->findChild<QAction *>(name); }

    // An unreadable file comes back as a marker text rather than empty bytes, so a missing file
    // cannot match an empty expectation and the failure shows what happened.
    QByteArray readFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<StringGrid> grid;
};

} // namespace

TEST_F(StringGridTest, CtrlCCopiesTheSelectedRowsInTheOrderShownWithTheHeader)
{
    // Emitting the header's click signal twice sorts by the first column ascending, then
    // descending.
    grid->horizontalHeader()->sectionClicked(0);
    grid->horizontalHeader()->sectionClicked(0); // P3, P2, P1
    // Selected as view rows 2 then 0, yet the clipboard lists P3 before P1: the copy follows the
    // order shown, not the order of selection.
    selectRows({ 2, 0 });
    // The Ctrl+C shortcut reaches the grid only when its window is active and the grid has focus,
    // hence the wait before the key press.
    grid->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
    grid->setFocus();
    QTest::keyClick(grid.get(), Qt::Key_C, Qt::ControlModifier);
    // Heading line first, cells separated by tabs, every line ending in a newline including the
    // last.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QString::fromUtf8("Kode\tNama\tArea\nP3\tSiti\tBandung\nP1\tAsep\tBandung\n"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StringGridTest, CopyLeavesHiddenColumnsAndAnEmptySelectionAlone)
{
    // Nothing is selected yet, so the copy leaves the cleared clipboard empty.
    action("copyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "") << "nothing selected, nothing copied";

    // Column 1 is hidden before selecting, and both the heading line and the row skip it, leaving
    // only P2 and Garut.
    grid->setColumnHidden(1, true);
    selectRows({ 1 });
    action("copyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Kode\tArea\nP2\tGarut\n");
}

TEST_F(StringGridTest, TheContextMenuOffersCopyAndExport)
{
    // With this policy the grid's own actions, in their order, form its right-click menu.
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(grid->actions().size(), 3);
    EXPECT_EQ(grid->actions()[0]->text(), "Salin");
    // The copy action carries the platform's standard Copy key sequence, which is how Ctrl+C in
    // the first test reaches it.
    EXPECT_EQ(grid->actions()[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(grid->actions()[1]->text(), "Ekspor CSV...");
    EXPECT_EQ(grid->actions()[2]->text(), "Ekspor Excel...");
    EXPECT_EQ(grid->actions()[2]->objectName(), "exportXlsxAction");
}

TEST_F(StringGridTest, ExcelExportWritesTheRowsShownTypedInTheBackground)
{
    // Only the first column is typed as a number; the others go out as text.
    grid->setColumnKind(0, text::CellKind::Number);
    RowSet rows(4);
    rows.appendRow({ "12", "=HYPERLINK(\"http://x.test\",\"klik\")", "Bandung", "" });
    rows.appendRow({ "3", "+62 811-234-567", "Garut", "" });
    rows.appendRow({ "7", "0812", "Bandung", "" });
    grid->grid().setRows(std::move(rows));
    // Keeps rows whose third column contains band regardless of case, which drops the Garut row
    // with count 3.
    grid->grid().narrowDown(2, "band");
    // Sorting by the second column ascending puts 0812 first because the digit 0 sorts before the
    // equals sign.
    grid->horizontalHeader()->sectionClicked(1); // 0812, then the formula-like name
    grid->setColumnWidth(1, 200);
    const QString chosen = QDir(folder()).filePath("daftar");
    QString suggested;
    // The callback records the suggested name before replacing it with a name without extension;
    // the export appends .xlsx itself.
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), "exportXlsxDialog");
        suggested = dialog->selectedFiles().value(0);
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    action("exportXlsxAction")->trigger();
    EXPECT_EQ(suggested, QDir(ui::documentsFolder()).filePath("asgTest.xlsx"));
    // The workbook is written in the background, so the test polls until the export reports it has
    // stopped, for at most 20 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->exportRunning(); }, 20000));
    EXPECT_TRUE(messages.empty());

    const SheetContents sheet = readSheet(chosen + ".xlsx");
    ASSERT_EQ(sheet.error, "");
    // The headings, then only the two rows the filter kept, in their shown order.
    EXPECT_EQ(sheet.values(0, 3), (QStringList { "Kode", "Nama", "Area" }));
    EXPECT_EQ(sheet.values(1, 3), (QStringList { "7", "0812", "Bandung" }));
    EXPECT_EQ(sheet.values(2, 3),
        (QStringList { "12", "=HYPERLINK(\"http://x.test\",\"klik\")", "Bandung" }));
    EXPECT_EQ(sheet.rows.size(), 3u);
    // The numeric column becomes a real number cell with a thousands format, while 0812 stays an
    // inline string and so keeps its leading zero.
    EXPECT_EQ(sheet.cell(1, 0)->type, "n");
    EXPECT_EQ(sheet.cell(1, 0)->format, "#,##0");
    EXPECT_EQ(sheet.cell(1, 1)->type, "inlineStr");
    // The heading row is frozen.
    EXPECT_EQ(sheet.frozenRows, 1);
    ASSERT_EQ(sheet.columnWidths.size(), 3u);
    // Widths are stored in character units; at 7 pixels per unit the 200-pixel column must come
    // back within 1.5 pixels.
    EXPECT_NEAR(sheet.columnWidths[1] * 7, 200, 1.5);
}

TEST_F(StringGridTest, CancellingAnExcelExportLeavesNoFileAndFreesTheWindow)
{
    RowSet rows(4);
    // Enough rows that the export is still running when Cancel is clicked just below.
    for (int r = 0; r < 200000; ++r)
        rows.appendRow({ QString::number(r), "Nama", "Area" });
    grid->grid().setRows(std::move(rows));
    const QString path = QDir(folder()).filePath("besar.xlsx");
    ASSERT_TRUE(grid->startXlsxExport(path));
    // A second start while one export runs is refused with false.
    EXPECT_FALSE(grid->startXlsxExport(path)) << "one export at a time";
    auto *progress = grid->findChild<QProgressDialog *>("jobProgress");
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->windowModality(), Qt::WindowModal) << "the rows cannot change meanwhile";
    QPushButton *cancel = progress->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    // Clicking the progress dialog's own button cancels; the wait then confirms the job has
    // stopped.
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid->exportRunning(); }, 20000));
    // No file starting with besar may remain, so neither the target nor any partial file survives
    // the cancel.
    EXPECT_TRUE(QDir(folder()).entryList({ "besar*" }, QDir::Files).isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(StringGridTest, ExportWritesTheRowsShownInTheirOrderToTheChosenFile)
{
    // Only the two Bandung rows remain, then they are sorted descending by the second column.
    grid->grid().narrowDown(2, "band");
    grid->horizontalHeader()->sectionClicked(1);
    grid->horizontalHeader()->sectionClicked(1); // Siti, Asep
    const QString chosen = QDir(folder()).filePath("daftar");
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), "exportCsvDialog");
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    // The CSV is written before trigger returns, so the file is read at once without waiting.
    action("exportCsvAction")->trigger();
    // The file starts with three fixed bytes, then the heading line, with semicolons between
    // fields and CRLF line ends.
    EXPECT_EQ(readFile(chosen + ".csv"),
        QByteArray("\xEF\xBB\xBFKode;Nama;Area\r\nP3;Siti;Bandung\r\nP1;Asep;Bandung\r\n"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(StringGridTest, CancellingTheFileChoiceWritesNothing)
{
    // Rejecting the file dialog must leave the folder without any CSV file.
    answerNextModal([](QWidget *modal) { qobject_cast<QDialog *>(modal)->reject(); });
    action("exportCsvAction")->trigger();
    EXPECT_TRUE(QDir(folder()).entryList({ "*.csv" }).isEmpty());
}

TEST_F(StringGridTest, AFailedWriteSaysSoAndLeavesNoFile)
{
    const QString nowhere = QDir(folder()).filePath("no/such/folder/list.csv");
    // writeCsv is called directly, skipping the file dialog, and ui::guarded turns its failure
    // into the one message checked below.
    ui::guarded([&] { grid->writeCsv(nowhere); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    // The message names the target path in the platform's own separators.
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(nowhere)))
        << messages[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(nowhere));

    const QString existing = QDir(folder()).filePath("kept.csv");
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("before");
    file.close();
    // A folder whose name looks like a file: writing to its path must fail with a second message.
    QDir(folder()).mkdir("kept.csv.dir");
    ui::guarded([&] { grid->writeCsv(QDir(folder()).filePath("kept.csv.dir")); });
    EXPECT_EQ(messages.size(), 2u) << "a folder cannot be written as a file";
    // The file written beside it still holds its old content after the failed write.
    EXPECT_EQ(readFile(existing), "before");
}

TEST_F(StringGridTest, FormattedCellsCopyAsTheirText)
{
    StringGrid rich({ "No.", "Nama" }, 2);
    // With rich cells the copy strips the markup: the line break becomes a space and the escaped
    // angle brackets come back as plain characters.
    rich.setRichCells();
    RowSet rows(2);
    rows.appendRow({ "1", "<FONT size=\"10\"><B>P1</B></FONT><BR><I>&lt;b&gt;Ani</I>" });
    rich.grid().setRows(std::move(rows));
    rich.selectAll();
    rich.findChild<QAction *>("copyAction")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "No.\tNama\n1\tP1 <b>Ani\n");
}
