// The demo template over promoter rows staged in a real staging database, exported to real files
// and, for PDF, read back with pdftotext.
#include "ReportFixtures.h"
#include "WorkbookReading.h"

#include "app/ProgramFolder.h"
#include "reports/StagingRows.h"
#include "reports/engine/Export.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportError.h"
#include "reports/staging/RowStager.h"
#include "reports/staging/StagingConnection.h"
#include "reports/staging/StagingQuery.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

using report::ExportFormat;

namespace {

// One staged row. Its fields are paired by index with stage()'s columns after the fixed first
// value, and jumlah and free hold numbers as text because the stager only receives text.
struct Promoter
{
    QString code, name, phone, email, area, jumlah, free;
};

// Each test gets a fresh temporary folder, a staging database with Tr_Promotor, and an empty out/
// folder for exports. Tests stage rows first and then call prepareDemo(), because the prepared
// report reads qTrRep as it was opened at that moment.
class ReportExportTest : public ::testing::Test
{
protected:
    // Order matters here: the program folder is pointed at the temporary folder, then the staging
    // database is created and connected, and only then is out/ made.
    void SetUp() override
    {
        setProgramFolder(m_dir.path());
        ASSERT_TRUE(ConTemp.CreateDbPR());
        ConTemp.connect();
        QDir(m_dir.path()).mkdir(QStringLiteral("out"));
    }
    // Resets the program folder, so no later test inherits a path that QTemporaryDir deletes with
    // the fixture.
    void TearDown() override { setProgramFolder({}); }

    // Every Promoter becomes one posted row, and all rows are committed together at the end. With
    // an empty vector, nothing is posted and only the commit runs.
    void stage(const std::vector<Promoter> &promoters)
    {
        const QStringList columns = { "KodeID", "Nama", "Pemilik", "Phone", "Email", "Area",
            "Jumlah", "Free" };
        RowStager stager(ConTemp, QStringLiteral("Tr_Promotor"), columns);
        for (const Promoter &p : promoters) {
            // The constant first value goes to KodeID, so each Promoter field fills the column
            // after it in the list above. values and columns both have eight entries.
            const QString values[] = { "C01", p.code, p.name, p.phone, p.email, p.area, p.jumlah,
                p.free };
            for (int c = 0; c < columns.size(); ++c)
                stager.setText(columns[c], values[c]);
            stager.post();
        }
        // Without this commit, a later query over Tr_Promotor would not be guaranteed to see the
        // posted rows.
        stager.commit();
    }

    // Many promoters over three areas, with large amounts.
    void stageMany(int count)
    {
        // For i = 1 this gives code P0001, name "Promotor Nomor 1", phone 08121, area Garut,
        // Jumlah 997 and Free 1. i % 3 spreads rows evenly, so 150 rows give 50 per area. The
        // amounts stay below 20011.
        std::vector<Promoter> promoters;
        const QString areas[] = { "Bandung", "Garut", "Depok" };
        for (int i = 0; i < count; ++i)
            promoters.push_back({ QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')),
                QStringLiteral("Promotor Nomor %1").arg(i), QStringLiteral("0812%1").arg(i),
                QStringLiteral("p%1@contoh.id").arg(i), areas[i % 3],
                QString::number(i * 997 % 20011), QString::number(i % 13) });
        stage(promoters);
    }

    // Reopens qTrRep over the current table, loads Demo.fr3 from the templates folder and prepares
    // it over m_rows. The report therefore always reflects rows staged or deleted before this
    // call.
    std::shared_ptr<const report::PreparedReport> prepareDemo()
    {
        // The query is set and opened on every call, so a DELETE between two calls shows up in the
        // second report.
        qTrRep.setSql(QStringLiteral("SELECT * FROM Tr_Promotor"));
        qTrRep.open();
        report::Report engine(QStringLiteral("frxDBRep"));
        engine.loadFromFile(QDir(templatesFolder()).filePath(QStringLiteral("Demo.fr3")));
        // Only FrPer, FrKom and FrJml are answered; any other variable keeps the value the engine
        // passed in. FrJml = 0.0 is what the XLSX test later finds as "FrJml: 0.00".
        engine.setVariableCallback([](const QString &name, QVariant &value) {
            if (name == QLatin1StringView("FrPer"))
                value = QStringLiteral("Periode : 01-May-2024 s/d 31-May-2024");
            else if (name == QLatin1StringView("FrKom"))
                value = QStringLiteral("Promotor: All");
            else if (name == QLatin1StringView("FrJml"))
                value = 0.0;
        });
        return engine.prepare(m_rows);
    }

    // Full path of a file inside out/, the only folder the exports here write to.
    QString out(const QString &name) const { return QDir(m_dir.filePath("out")).filePath(name); }
    QStringList outFiles() const
    {
        // Hidden files are listed too, so a leftover dot-file from an export would make the list
        // comparisons fail. A QDir built from a path sorts by name, which gives the Demo-01,
        // Demo-02 order.
        return QDir(m_dir.filePath("out")).entryList(QDir::Files | QDir::Hidden);
    }

    // One aggregate row of SQL over the staged table, as texts.
    QStringList sql(const QString &select)
    {
        // Cells come back row by row. For a GROUP BY over three areas with four selected columns,
        // that is 12 cells: index a holds the area, a+1 the count, a+2 the Jumlah sum and a+3 the
        // Free sum.
        StagingQuery query(ConTemp);
        query.setSql(select);
        query.open();
        QStringList cells;
        for (int r = 0; r < query.rowCount(); ++r) {
            for (int c = 0; c < query.fieldNames().size(); ++c)
                cells << query.value(r, c);
        }
        return cells;
    }

    // Formats a whole number with English digit grouping, so "1234567" becomes "1,234,567". Text
    // that does not parse as a number becomes "0".
    static QString grouped(const QString &number)
    {
        return QLocale(QLocale::English).toString(number.toLongLong());
    }

    // Members are built in declaration order: the folder, then the connection, then qTrRep (which
    // needs ConTemp), then m_rows (which wraps qTrRep). Reordering them would hand a reference to
    // an unbuilt member.
    QTemporaryDir m_dir;
    StagingConnection ConTemp;
    StagingQuery qTrRep { ConTemp };
    std::shared_ptr<StagingRows> m_rows = std::make_shared<StagingRows>(qTrRep);
};

// "N / M" at the end of a page's last line; pdftotext's layout may drop the blanks around "/".
QRegularExpression pageFooter(int page, int pages)
{
    // Without the multiline option, $ anchors to the end of the page text. For page 2 of 7 this
    // matches "2 / 7" or "2/7", and \b keeps "12 / 7" from counting as page 2.
    return QRegularExpression(QStringLiteral(R"(\b%1 ?/ ?%2\s*$)").arg(page).arg(pages));
}

QString readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file yields an empty string, so the test's comparisons fail instead of the
    // test aborting.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// 150 rows force more than two pages. The PDF must keep one page per prepared page, each ending
// with its own footer, and it must show every row and the SQL totals.
TEST_F(ReportExportTest, PdfShowsEveryRowAndTotalsEqualToSqlSums)
{
    stageMany(150);
    const auto report = prepareDemo();
    ASSERT_GT(report->pageCount(), 2);
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Pdf, out("demo.pdf"), {}));

    const QString text = pdfText(out("demo.pdf"));
    // pdftotext separates pages with form feeds; empty pieces, such as the one after the last
    // feed, are skipped.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    EXPECT_EQ(pages.size(), report->pageCount());
    for (int page = 1; page <= report->pageCount(); ++page)
        EXPECT_TRUE(pages.value(page - 1).contains(pageFooter(page, report->pageCount())))
            << "page " << page;
    // The trailing space keeps "Promotor Nomor 1" from being found inside "Promotor Nomor 12".
    for (int i = 0; i < 150; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Promotor Nomor %1 ").arg(i))) << i;

    // total holds COUNT, SUM(Jumlah) and SUM(Free) as texts. The report must print them with digit
    // grouping on the "Total N promotor" line.
    const QStringList total = sql("SELECT COUNT(*), SUM(Jumlah), SUM(Free) FROM Tr_Promotor");
    const QRegularExpression totalLine(
        QStringLiteral(R"(Total %1 promotor\s+%2\s+%3\s*\n)")
            .arg(total[0], QRegularExpression::escape(grouped(total[1])), grouped(total[2])));
    EXPECT_TRUE(totalLine.match(text).hasMatch()) << total.join(' ').toStdString();

    const QStringList areas = sql("SELECT Area, COUNT(*), SUM(Jumlah), SUM(Free) FROM Tr_Promotor "
                                  "GROUP BY Area");
    // Three areas with four cells each.
    ASSERT_EQ(areas.size(), 12);
    // Steps one group (four cells) at a time. Each group line pairs the count and the area name
    // with that area's grouped sums.
    for (int a = 0; a < areas.size(); a += 4) {
        SCOPED_TRACE(areas[a].toStdString());
        const QRegularExpression groupLine(
            QStringLiteral(R"(%1 promotor di %2\s+%3\s+%4\s*\n)")
                .arg(areas[a + 1], areas[a], QRegularExpression::escape(grouped(areas[a + 2])),
                    grouped(areas[a + 3])));
        EXPECT_TRUE(groupLine.match(text).hasMatch());
    }
}

// Nothing is staged, so the report still prints one page with titles, headers, the period variable
// and a zero total. Since there are no groups, no "Area:" header appears.
TEST_F(ReportExportTest, EmptyTablePrintsHeadersAndZeroTotals)
{
    const auto report = prepareDemo();
    ASSERT_EQ(report->pageCount(), 1);
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Pdf, out("empty.pdf"), {}));
    const QString text = pdfText(out("empty.pdf"));
    for (const char *expected : { "Demo Report Promotor Korvan", "Nama Promotor", "Jumlah",
             "Total 0 promotor", "Periode : 01-May-2024 s/d 31-May-2024" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
    EXPECT_TRUE(text.contains(pageFooter(1, 1)));
    EXPECT_FALSE(text.contains(QStringLiteral("Area:")));
}

// Markup characters and non-Latin names must print literally in the PDF, and come out escaped in
// the HTML, which must declare UTF-8.
TEST_F(ReportExportTest, NonLatinAndMarkupPrintAsText)
{
    stage({ { "P1", QString::fromUtf8("Dédé <&> Kabayan"), "1", "", QString::fromUtf8("Çimahi"),
                "5", "0" },
        { "P2", QString::fromUtf8("Сергей 日本"), "2", "", "Bandung", "7", "1" } });
    const auto report = prepareDemo();
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Pdf, out("text.pdf"), {}));
    const QString text = pdfText(out("text.pdf"));
    for (const char *expected : { "Dédé <&> Kabayan", "Сергей 日本", "Area: Çimahi" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Html, out("text.html"), {}));
    const QString html = readAll(out("text.html"));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Dédé &lt;&amp;&gt; Kabayan")))
        << html.toStdString();
    // The raw "<&>" must not appear at all, proving the name went into the HTML as escaped text
    // and not as markup.
    EXPECT_FALSE(html.contains(QStringLiteral("<&>")));
    EXPECT_TRUE(html.contains(QString::fromUtf8("Сергей 日本")));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
}

// The CSV export holds only data rows, in report order, with no group or total lines. Fields are
// separated by semicolons and end in CRLF. A field containing a semicolon, quote or newline is
// quoted with inner quotes doubled; other fields, including one with a leading blank, stay bare.
TEST_F(ReportExportTest, CsvHoldsTheDataRowsForSpreadsheets)
{
    stage({ { "P1", "Budi; \"Bos\"", "0812", "b@x.id", "Bandung", "1234567", "2" },
        { "P2", QString::fromUtf8("Dédé"), " 0813", "", "Bandung", "", "0" },
        { "P3", "Siti\nAba", "0814", "s@x.id", "Aceh", "3", "1" } });
    const auto report = prepareDemo();
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Csv, out("data.csv"), {}));
    QFile file(out("data.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The UTF-8 byte order mark, which the next check skips with mid(3).
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Rows come in the report's order: grouped by area.
    EXPECT_EQ(QString::fromUtf8(bytes.mid(3)),
        QString::fromUtf8("No.;Kode;Nama Promotor;Telepon;Email;Jumlah;Free\r\n"
                          "1;P3;\"Siti\nAba\";0814;s@x.id;3;1\r\n"
                          "2;P1;\"Budi; \"\"Bos\"\"\";0812;b@x.id;1234567;2\r\n"
                          "3;P2;Dédé; 0813;;;0\r\n"));
}

// Row 0 is a bold, frozen header. Each area follows in name order: an "Area:" row, its promoters
// with numeric No. and Jumlah cells, then a footer with the count and sums. After that come the
// grand total row and the FrJml row, and the sheet ends there.
TEST_F(ReportExportTest, XlsxHoldsTypedRowsGroupsAndTotalsEqualToSqlSums)
{
    stageMany(150);
    const auto report = prepareDemo();
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Xlsx, out("demo.xlsx"), {}));
    const SheetContents sheet = readSheet(out("demo.xlsx"));
    ASSERT_EQ(sheet.error, "");
    EXPECT_EQ(sheet.values(0, 7),
        (QStringList { "No.", "Kode", "Nama Promotor", "Telepon", "Email", "Jumlah", "Free" }));
    // Column 5 is the Jumlah header.
    EXPECT_TRUE(sheet.cell(0, 5)->bold);
    EXPECT_EQ(sheet.frozenRows, 1);

    // Every area: a header row, its promoters, a footer row with the count and the sums.
    const QStringList areas = sql("SELECT Area, COUNT(*), SUM(Jumlah), SUM(Free) FROM Tr_Promotor "
                                  "GROUP BY Area ORDER BY Area");
    ASSERT_EQ(areas.size(), 12);
    // row walks the sheet in the exact order the export writes it, so any extra or missing row
    // shifts every later check.
    std::size_t row = 1;
    double jumlah = 0;
    for (int a = 0; a < areas.size(); a += 4) {
        SCOPED_TRACE(areas[a].toStdString());
        // A group header is a single cell.
        EXPECT_EQ(sheet.values(int(row++), 1), QStringList { "Area: " + areas[a] });
        for (int i = 0; i < areas[a + 1].toInt(); ++i, ++row) {
            const SheetCell *number = sheet.cell(int(row), 0);
            const SheetCell *amount = sheet.cell(int(row), 5);
            // ASSERT stops this test before either pointer is dereferenced when a cell is missing.
            ASSERT_TRUE(number && amount) << row;
            EXPECT_EQ(number->type, "n");
            EXPECT_EQ(sheet.cell(int(row), 1)->type, "inlineStr");
            EXPECT_TRUE(sheet.cell(int(row), 2)->value.startsWith("Promotor Nomor "));
            EXPECT_EQ(amount->type, "n");
            EXPECT_EQ(amount->format, "#,##0");
            jumlah += amount->value.toDouble();
        }
        // The footer puts the label in column 2 and the Jumlah sum in column 5. The Free sum in
        // column 6 is checked separately below.
        EXPECT_EQ(sheet.values(int(row), 6),
            (QStringList { "", "", areas[a + 1] + " promotor di " + areas[a], "", "",
                areas[a + 2] }));
        EXPECT_EQ(sheet.cell(int(row), 5)->type, "n");
        EXPECT_EQ(sheet.cell(int(row++), 6)->value, areas[a + 3]);
    }
    const QStringList total = sql("SELECT COUNT(*), SUM(Jumlah), SUM(Free) FROM Tr_Promotor");
    // Exact comparison holds because every amount is a whole number well below the range where
    // doubles lose integer precision.
    EXPECT_EQ(jumlah, total[1].toDouble());
    EXPECT_EQ(sheet.values(int(row), 7),
        (QStringList { "Total 150 promotor", "", "", "", "", total[1], total[2] }));
    EXPECT_TRUE(sheet.cell(int(row), 5)->bold);
    EXPECT_EQ(sheet.values(int(++row), 1), QStringList { "FrJml: 0.00" });
    // The FrJml row must be the last row of the sheet.
    EXPECT_EQ(sheet.rows.size(), row + 1);
}

// Texts that look like numbers or formulas, such as a leading zero, "=", "+" or "@", must stay
// inline strings. A date field becomes a numeric serial with the template format in lower case, a
// number keeps its format, and non-numeric text in a number field falls back to a string.
// 2024-05-01 is serial 45413.
TEST(ReportXlsx, DatesAndNumbersKeepTheTemplatesFormatsAndTextsStayText)
{
    QTemporaryDir dir;
    TableRows rows({ "Kode", "Nama", "Tanggal", "Jumlah" },
        { { "007", "=HYPERLINK(\"http://x.test\",\"klik\")", "2024-05-01", "1286.5" },
            { "+62 811", "@SUM(1+1)", "", "x" } });
    const auto report = prepareReport(QStringLiteral(R"(
        <columnHeader height="5">
          <text width="20">Kode</text><text x="20" width="40">Nama</text>
          <text x="60" width="20">Tanggal</text><text x="80" width="20">Jumlah</text>
        </columnHeader>
        <detail height="5">
          <field column="Kode" width="20"/><field column="Nama" x="20" width="40"/>
          <field column="Tanggal" x="60" width="20" format="dd-MMM-yyyy"/>
          <field column="Jumlah" x="80" width="20" format="#,##0.00"/>
        </detail>)"),
        rows);
    const QString path = dir.filePath("r.xlsx");
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Xlsx, path, {}));
    const SheetContents sheet = readSheet(path);
    ASSERT_EQ(sheet.error, "");
    // One header row and two data rows.
    ASSERT_EQ(sheet.rows.size(), 3u);
    // Each expected value is the cell's type, value and number format as typed() renders them, or
    // "none" when there is no cell.
    const std::tuple<int, int, QString> cells[] = {
        { 1, 0, "inlineStr 007 " },
        { 1, 1, "inlineStr =HYPERLINK(\"http://x.test\",\"klik\") " },
        { 1, 2, "n 45413 dd-mmm-yyyy" },
        { 1, 3, "n 1286.5 #,##0.00" },
        { 2, 0, "inlineStr +62 811 " },
        { 2, 1, "inlineStr @SUM(1+1) " },
        { 2, 2, "none" }, // an empty date
        { 2, 3, "inlineStr x " },
    };
    for (const auto &[row, column, expected] : cells)
        EXPECT_EQ(sheet.typed(row, column), expected) << row << "," << column;
}

// The text export must break pages where the printed report does, with "\f\n" between pages. Every
// detail line must keep the code at the same character column.
TEST_F(ReportExportTest, TextFollowsThePrintedPages)
{
    stageMany(150);
    const auto report = prepareDemo();
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Text, out("report.txt"), {}));
    const QString text = readAll(out("report.txt"));
    const QStringList pages = text.split(QStringLiteral("\f\n"));
    ASSERT_EQ(pages.size(), report->pageCount());
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Total 150 promotor")));
    EXPECT_TRUE(pages.first().contains(QStringLiteral("1 / %1").arg(report->pageCount())));
    // Every row keeps its columns: the code at the same place on every line.
    const QRegularExpression row(QStringLiteral(R"(^ +\d+ (P\d{4}) +Promotor Nomor \d+)"),
        QRegularExpression::MultilineOption);
    std::set<qsizetype> codeColumns;
    int rows = 0;
    // Because ^ matches at a line start, the offset of capture 1 from the match start is the
    // code's column on that line. One distinct offset across 150 rows means the columns line up.
    for (auto it = row.globalMatch(text); it.hasNext(); ++rows) {
        const QRegularExpressionMatch m = it.next();
        codeColumns.insert(m.capturedStart(1) - m.capturedStart(0));
    }
    EXPECT_EQ(rows, 150);
    EXPECT_EQ(codeColumns.size(), 1u);
}

// A multi-page PNG export writes one file per page, named from the given path with a two-digit
// page suffix: Demo-01.png, Demo-02.png and so on. A single-page export uses the given name
// unchanged.
TEST_F(ReportExportTest, PngWritesOneImagePerPage)
{
    stageMany(100);
    const auto report = prepareDemo();
    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Png, out("Demo.png"), {}));
    QStringList expected;
    for (int page = 1; page <= report->pageCount(); ++page)
        expected << QStringLiteral("Demo-%1.png").arg(page, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(outFiles(), expected);
    const QImage first(out("Demo-01.png"));
    // A4 at 150 dots per inch.
    EXPECT_EQ(first.size(), QSize(1240, 1754));

    // out/ is emptied so that the second export's files are the only ones listed.
    QDir(m_dir.filePath("out")).removeRecursively();
    QDir(m_dir.path()).mkdir(QStringLiteral("out"));
    // qTrRep is closed before the DELETE. prepareDemo() then reopens it on the at most three
    // remaining rows, which fit on one page.
    qTrRep.close();
    ConTemp.cmdTemp(QStringLiteral("DELETE FROM Tr_Promotor WHERE AutoID > 3"));
    ASSERT_TRUE(report::exportReport(*prepareDemo(), ExportFormat::Png, out("One.png"), {}));
    EXPECT_EQ(outFiles(), QStringList { "One.png" });
}

// A stopped PNG export must leave earlier page files untouched and leave no folder behind. A
// finished export must then replace them with real page images.
TEST_F(ReportExportTest, PngPagesReplaceAnEarlierExportOnlyOnceEveryPageIsWritten)
{
    stageMany(100);
    const auto report = prepareDemo();
    ASSERT_GE(report->pageCount(), 3);
    const QStringList earlier { "Demo-01.png", "Demo-02.png" };
    for (const QString &name : earlier) {
        QFile file(out(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the export before");
    }
    // Lists any folder, hidden ones included, left inside out/.
    const auto leftFolders = [&] {
        return QDir(m_dir.filePath("out"))
            .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    int calls = 0;
    // The callback allows the first progress step and refuses the second, so the export stops
    // partway and returns false.
    EXPECT_FALSE(report::exportReport(
        *report, ExportFormat::Png, out("Demo.png"), [&](int, int) { return ++calls < 2; }));
    EXPECT_EQ(outFiles(), earlier);
    for (const QString &name : earlier)
        EXPECT_EQ(readAll(out(name)), "the export before");
    EXPECT_TRUE(leftFolders().isEmpty());

    ASSERT_TRUE(report::exportReport(*report, ExportFormat::Png, out("Demo.png"), {}));
    // The two earlier names are among the new page names, so the count equals the page count only
    // if they were replaced and not duplicated.
    EXPECT_EQ(outFiles().size(), report->pageCount());
    for (const QString &name : earlier)
        EXPECT_EQ(QImage(out(name)).size(), QSize(1240, 1754)) << name.toStdString();
    EXPECT_TRUE(leftFolders().isEmpty());
}

// 2500 rows give every format enough steps to still be running when the callback stops it on its
// second call. The old file at the target path must survive byte for byte, with nothing else left
// in out/.
TEST_F(ReportExportTest, AStoppedExportLeavesNoFileAndKeepsTheOldOne)
{
    stageMany(2500);
    const auto report = prepareDemo();
    for (ExportFormat format : { ExportFormat::Pdf, ExportFormat::Png, ExportFormat::Csv,
             ExportFormat::Html, ExportFormat::Text, ExportFormat::Xlsx }) {
        SCOPED_TRACE(int(format));
        // Clears what the previous format left, so outFiles() reflects only this run.
        for (const QString &name : outFiles())
            QFile::remove(out(name));
        QFile old(out("old.file"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the export before");
        old.close();

        int calls = 0;
        const bool finished =
            report::exportReport(*report, format, out("old.file"), [&](int done, int total) {
                // Progress must never report more steps done than the total.
                EXPECT_LE(done, total);
                return ++calls < 2;
            });
        EXPECT_FALSE(finished);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(outFiles(), QStringList { "old.file" });
        EXPECT_EQ(readAll(out("old.file")), "the export before");
    }
}

// Exporting into a folder that does not exist must throw report::Error, and its message must name
// the missing folder in native separators.
TEST_F(ReportExportTest, AFolderThatCannotBeWrittenIsNamed)
{
    const auto report = prepareDemo();
    const QString path = m_dir.filePath("missing/folder/report.pdf");
    for (ExportFormat format :
        { ExportFormat::Pdf, ExportFormat::Png, ExportFormat::Csv, ExportFormat::Xlsx }) {
        try {
            report::exportReport(*report, format, path, {});
            // Reached only when the export returned without throwing.
            ADD_FAILURE() << "no error";
        } catch (const report::Error &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(m_dir.filePath("missing"))))
                << e.what();
        }
    }
}

// Page indexes are zero-based. {1, 2} prints the pages whose footers read 2 and 3, and {0, 0}
// prints the first page twice. The footers keep the full page count. A print stopped at its first
// step returns false and leaves no file.
TEST_F(ReportExportTest, PrintingHonoursTheRangeAndCopies)
{
    stageMany(150);
    const auto report = prepareDemo();
    const int pages = report->pageCount();
    ASSERT_GE(pages, 3);
    struct Case
    {
        std::vector<int> pages;
        std::vector<int> footers;
    };
    const Case cases[] = {
        { { 1, 2 }, { 2, 3 } },
        { { 0, 0 }, { 1, 1 } },
    };
    for (const Case &c : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out("printed.pdf"));
        // The printer takes the report's own layout so the printed pages match the prepared ones.
        printer.setPageLayout(report->pageLayout());
        ASSERT_TRUE(report::printPages(*report, printer, c.pages, {}));
        const QStringList printed = pdfText(out("printed.pdf")).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_EQ(printed.size(), qsizetype(c.footers.size()));
        for (int i = 0; i < printed.size(); ++i)
            EXPECT_TRUE(printed[i].contains(pageFooter(c.footers[std::size_t(i)], pages))) << i;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out("stopped.pdf"));
    EXPECT_FALSE(report::printPages(*report, printer, { 0, 1, 2 }, [](int, int) { return false; }));
    EXPECT_FALSE(QFile::exists(out("stopped.pdf")));
}

// The landscape reports set up in portrait, and names and remarks longer than their columns: the
// PDF holds every column, and every wrapped field in whole lines, never cut with "…".
TEST_F(ReportExportTest, APortraitPrintKeepsEveryColumnAndWrappedFieldsPrintWhole)
{
    struct Case
    {
        const char *file;
        TableRows rows;
        QStringList shown;
    };
    const Case cases[] = {
        { "DafVoucher.fr3",
            TableRows({ "KodeID", "Tanggal", "CabID", "ProID", "Dispos", "Ket", "Jumlah", "JmlFree",
                          "SaldoJ", "SaldoF" },
                { { "TV0001", "2024-05-02", "C01", "P0012", "Transfer",
                    "Transfer voucher bayar untuk pemeriksaan kesehatan karyawan PT Sumber Makmur "
                    "Sejahtera di Kabupaten Bandung Barat, dibayar lunas pada hari yang sama",
                    "1234", "56", "98765", "4321" } }),
            { "V.Bayar", "V.Free", "Saldo Bayar", "Saldo Free", "1,234", "56", "98,765",
                "4,321" } },
        { "DafPerson.fr3",
            TableRows({ "KodeID", "Nama", "Instansi", "Phone", "Email", "KetHasil", "StaBayar",
                          "VoucherID", "Umur" },
                { { "H251213P0002-1", "Raden Ajeng Kartini Djojoadiningrat Putri",
                    "Dinas Kesehatan Kabupaten Jepara Jawa Tengah", "081234567890",
                    "kartini.djojoadiningrat@pemkab-jepara.id", "N", "1", "VC01-A25121300021",
                    "35 Th-11Bl" } }),
            { "Umur", "35 Th-11Bl", "Kode Voucher", "H251213P0002-1", "VC01-A25121300021" } },
    };
    // Re-laying a landscape template on portrait A4 gives a report whose fitScale is below 1. This
    // both selects the trace label below and is checked through the same PDF expectations as the
    // landscape original.
    const QPageLayout portrait(
        QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
    for (const Case &c : cases) {
        report::Report engine(QStringLiteral("frxDBRep"));
        engine.loadFromFile(QDir(templatesFolder()).filePath(QString::fromLatin1(c.file)));
        const auto landscape = engine.prepare(std::make_shared<TableRows>(c.rows));
        ASSERT_EQ(landscape->pageLayout().orientation(), QPageLayout::Landscape);
        // Runs every check once on the original landscape report and once on its portrait copy.
        for (const auto &report : { landscape, landscape->withPageLayout(portrait) }) {
            const bool scaled = report->fitScale() < 1;
            SCOPED_TRACE(std::string(c.file) + (scaled ? " in portrait" : " in landscape"));
            ASSERT_TRUE(report::exportReport(*report, ExportFormat::Pdf, out("report.pdf"), {}));
            const QString text = pdfText(out("report.pdf"));
            for (const QString &shown : c.shown)
                EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
            // U+2026 is the ellipsis; the PDF must never show a field cut short with it.
            EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
            // The first detail placement on page 0 is the row whose wrapped fields are compared
            // against the PDF.
            const auto placements = report->placements(0);
            const auto detail = std::find_if(placements.begin(), placements.end(),
                [](const report::Placement &p) { return p.kind == report::BandKind::Detail; });
            ASSERT_NE(detail, placements.end());
            const report::Placement &row = *detail;
            int wrappedFields = 0;
            for (const report::Item &item : report->bandOf(row).items) {
                if (!item.wrap)
                    continue;
                const std::vector<QString> lines = report->wrappedLines(item, row);
                if (lines.size() > 1)
                    ++wrappedFields;
                // Blanks are removed on both sides so that spaces dropped at line breaks don't
                // matter, while any lost or duplicated word still makes the texts differ.
                EXPECT_EQ(QStringList(lines.begin(), lines.end()).join(QString()).remove(u' '),
                    report->itemText(item, row, 0).remove(u' '));
                for (const QString &line : lines)
                    EXPECT_TRUE(text.contains(line)) << line.toStdString();
            }
            // At least one field must actually wrap onto more than one line, or the checks above
            // would prove nothing about wrapping.
            EXPECT_GT(wrappedFields, 0);
        }
    }
}
