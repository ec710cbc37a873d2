// The report holder and its preview, driven by object names on the offscreen platform, over the
// demo template and promoters staged in the real staging database.
#include "ReportFixtures.h"
#include "WidgetTest.h"

#include "reports/TfReport.h"
#include "reports/engine/Report.h"
#include "reports/preview/PageView.h"
#include "reports/preview/TfPreview.h"
#include "reports/staging/RowStager.h"
#include "ui/BackgroundJob.h"
#include "ui/ExportFolder.h"
#include "ui/Guard.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

// Each test gets a fresh staging database, a Report folder holding Demo.fr3 copied from the
// templates, and a TfReport holder over dtModul().ConTemp; the preview is built later by open() or
// by the test itself.
class PreviewTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The staging database must be created before connecting; a failure stops SetUp and the
        // test.
        ASSERT_TRUE(dtModul().ConTemp.CreateDbPR());
        dtModul().ConTemp.connect();
        // Templates are loaded by paths relative to folder(), as the missing-template test shows,
        // so Demo.fr3 must sit in Report there.
        QDir(folder()).mkdir(QStringLiteral("Report"));
        ASSERT_TRUE(QFile::copy(QDir(templatesFolder()).filePath("Demo.fr3"),
            QDir(folder()).filePath("Report/Demo.fr3")));
        holder = std::make_unique<TfReport>(dtModul().ConTemp);
        // Only FrKom gets a value; any other variable is left as it was passed in.
        holder->setVariableCallback([](const QString &name, QVariant &value) {
            if (name == QLatin1StringView("FrKom"))
                value = QStringLiteral("Promotor: All");
        });
    }

    void TearDown() override
    {
        // The preview was prepared over rows read from holder->qTrRep, so it is released before
        // the holder, and both before the base teardown.
        preview.reset();
        holder.reset();
        WidgetTest::TearDown();
    }

    void stage(int count)
    {
        // Each row is filled by field name and posted; one commit at the end writes them all, then
        // qTrRep is pointed at the table and opened. For i = 7 the row has Nama "P00007", Jumlah
        // "7" and Free "1"; count 0 still leaves an open, empty dataset.
        RowStager stager(dtModul().ConTemp, QStringLiteral("Tr_Promotor"),
            { "KodeID", "Nama", "Pemilik", "Area", "Jumlah", "Free" });
        for (int i = 0; i < count; ++i) {
            stager.setText("KodeID", "C01");
            // Pads to five digits with zeros: 321 gives "P00321".
            stager.setText("Nama", QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
            stager.setText("Pemilik", QStringLiteral("Promotor Nomor %1").arg(i));
            stager.setText("Area", QStringLiteral("Bandung"));
            stager.setText("Jumlah", QString::number(i % 100));
            stager.setText("Free", QString::number(i % 3));
            stager.post();
        }
        stager.commit();
        holder->qTrRep.setSql(QStringLiteral("SELECT * FROM Tr_Promotor"));
        holder->qTrRep.open();
    }

    // A preview shown without a modal loop, so the test can drive it directly.
    TfPreview &open(int rows)
    {
        stage(rows);
        holder->loadTemplate(QStringLiteral("Report/Demo.fr3"));
        // Prepares the loaded template over the staged rows; the preview owns the prepared report
        // it shows.
        preview = std::make_unique<TfPreview>(
            holder->frxReport1.prepare(std::make_shared<StagingRows>(holder->qTrRep)));
        preview->show();
        // EXPECT rather than ASSERT because the helper must still return the preview.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
        return *preview;
    }

    template <typename W> W *child(const char *name)
    {
        // A missing object records a failure that names it, and null is returned.
        W *w = preview->findChild<W *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // edPage shows the current page counted from 1.
    QString pageBox() { return child<QLineEdit>("edPage")->text(); }
    // Exports as a user does: through the file dialog, with the filter of `pattern` chosen and
    // `typed` as the name.
    void exportAs(const char *pattern, const QString &typed)
    {
        // The handler is registered before the click because the file dialog runs modally; a
        // failed ASSERT inside it only leaves the handler. It picks the first filter containing
        // `pattern` and names a file in folder().
        answerNextModal([&](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(dialog);
            const QStringList filters = dialog->nameFilters();
            const auto chosen = std::find_if(filters.begin(), filters.end(),
                [&](const QString &f) { return f.contains(QLatin1StringView(pattern)); });
            ASSERT_NE(chosen, filters.end());
            dialog->selectNameFilter(*chosen);
            dialog->selectFile(QDir(folder()).filePath(typed));
            static_cast<QDialog *>(dialog)->accept();
        });
        child<QPushButton>("btnExport")->click();
        // The export runs as a background job, so the helper waits up to 20 seconds for it to end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->jobRunning(); }, 20000));
    }
    // Chooses an orientation ("portrait", "landscape") in Page Setup.
    void setUpPage(const char *orientation)
    {
        answerNextModal([orientation](QWidget *modal) {
            auto *setup = qobject_cast<QPageSetupDialog *>(modal);
            ASSERT_TRUE(setup);
            // The radio button is found by an object name equal to `orientation`.
            auto *choice = setup->findChild<QRadioButton *>(QString::fromLatin1(orientation));
            ASSERT_TRUE(choice);
            choice->click();
            setup->accept();
        });
        child<QPushButton>("btnPageSetup")->click();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sends the key to the focused widget, or to the preview when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview.get(),
            Qt::Key(key), modifiers);
    }

    std::unique_ptr<TfReport> holder;
    std::unique_ptr<TfPreview> preview;
};

} // namespace

TEST_F(PreviewTest, ButtonsAndKeysMoveThroughThePages)
{
    // 400 staged rows give more than five pages, enough for every step below to land on a distinct
    // page.
    TfPreview &p = open(400);
    const int pages = p.report().pageCount();
    ASSERT_GT(pages, 5);
    EXPECT_EQ(child<QLabel>("lblPages")->text(), QString::number(pages));
    EXPECT_EQ(pageBox(), "1");
    // btnPrior is disabled on the first page.
    EXPECT_FALSE(child<QPushButton>("btnPrior")->isEnabled());

    struct Step
    {
        const char *button; // or a page typed into edPage
        const char *typed;
        int key;
        QString expected;
    };
    // A typed page outside the range is clamped: 9999 goes to the last page and 0 to the first.
    const Step steps[] = {
        { "btnNext", nullptr, 0, "2" },
        { "btnNext", nullptr, 0, "3" },
        { "btnLast", nullptr, 0, QString::number(pages) },
        { "btnPrior", nullptr, 0, QString::number(pages - 1) },
        { "btnFirst", nullptr, 0, "1" },
        { nullptr, "4", 0, "4" },
        { nullptr, "9999", 0, QString::number(pages) },
        { nullptr, "0", 0, "1" },
        { nullptr, nullptr, Qt::Key_PageDown, "2" },
        { nullptr, nullptr, Qt::Key_End, QString::number(pages) },
        { nullptr, nullptr, Qt::Key_PageUp, QString::number(pages - 1) },
        { nullptr, nullptr, Qt::Key_Home, "1" },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.button ? s.button : s.typed ? s.typed : "key");
        if (s.button) {
            child<QPushButton>(s.button)->click();
        } else if (s.typed) {
            QLineEdit *edPage = child<QLineEdit>("edPage");
            edPage->setFocus();
            edPage->selectAll();
            QTest::keyClicks(edPage, QString::fromLatin1(s.typed));
            QTest::keyClick(edPage, Qt::Key_Return);
        } else {
            p.pageView()->setFocus();
            QTest::keyClick(p.pageView(), Qt::Key(s.key));
        }
        EXPECT_EQ(pageBox(), s.expected);
        // currentPage counts from 0, the page box from 1.
        EXPECT_EQ(p.pageView()->currentPage() + 1, s.expected.toInt());
    }
    // Only the pages that were in view have been drawn.
    EXPECT_LE(p.pageView()->renderedPages(), 3 * int(std::size(steps)));
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, PageKeysMoveThroughThePagesFromEveryControl)
{
    TfPreview &p = open(400);
    const int pages = p.report().pageCount();
    ASSERT_GT(pages, 5);
    const QString zoom = child<QComboBox>("cbZoom")->currentText();
    struct Step
    {
        const char *focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        int expected; // page, from 1
    };
    // Ctrl+End and Ctrl+Home go to the last and first page, and PageUp and PageDown step by one,
    // whichever of these controls has focus.
    const Step steps[] = {
        { "pageView", Qt::Key_End, Qt::ControlModifier, pages },
        { "pageView", Qt::Key_Home, Qt::ControlModifier, 1 },
        { "pageView", Qt::Key_PageDown, Qt::NoModifier, 2 },
        { "edFind", Qt::Key_PageDown, Qt::NoModifier, 3 },
        { "edFind", Qt::Key_End, Qt::ControlModifier, pages },
        { "edFind", Qt::Key_PageUp, Qt::NoModifier, pages - 1 },
        { "edPage", Qt::Key_Home, Qt::ControlModifier, 1 },
        { "cbZoom", Qt::Key_PageDown, Qt::NoModifier, 2 },
        { "btnPrint", Qt::Key_End, Qt::ControlModifier, pages },
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.focus) + " key " + std::to_string(s.key));
        QWidget *focus = child<QWidget>(s.focus);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key(s.key), s.modifiers);
        EXPECT_EQ(p.pageView()->currentPage() + 1, s.expected);
        EXPECT_EQ(pageBox(), QString::number(s.expected));
    }
    // Home and End without Ctrl still move the cursor in the find box.
    QLineEdit *edFind = child<QLineEdit>("edFind");
    edFind->setText("Nomor");
    edFind->setFocus();
    QTest::keyClick(edFind, Qt::Key_Home);
    EXPECT_EQ(edFind->cursorPosition(), 0);
    EXPECT_EQ(p.pageView()->currentPage() + 1, pages);
    // The key presses above leave the zoom as it was.
    EXPECT_EQ(child<QComboBox>("cbZoom")->currentText(), zoom);
}

TEST_F(PreviewTest, APortraitSetUpOfALandscapeReportScalesItDownAndSaysSo)
{
    report::Report engine(QStringLiteral("frxDBRep"));
    engine.loadFromFile(QDir(templatesFolder()).filePath("DafVoucher.fr3"));
    // DafVoucher.fr3 is laid out in landscape; its 60 rows of ten fields need the whole width.
    TableRows rows({ "KodeID", "Tanggal", "CabID", "ProID", "Dispos", "Ket", "Jumlah", "JmlFree",
        "SaldoJ", "SaldoF" });
    for (int i = 0; i < 60; ++i)
        rows.add({ QStringLiteral("TV%1").arg(i), "2024-05-02", "C01", "P0012", "Transfer",
            "Transfer voucher", "10", "2", QString::number(1000 - i), QString::number(500 - i) });
    preview = std::make_unique<TfPreview>(engine.prepare(std::make_shared<TableRows>(rows)));
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    // The fit notice stays hidden while the report is shown at full width.
    EXPECT_FALSE(child<QStatusBar>("sbPreview")->isVisible());
    const int landscapePages = preview->report().pageCount();
    const QStringList columns = { "V.Bayar", "V.Free", "Saldo Bayar", "Saldo Free" };

    // Portrait paper chosen in the print dialog prints every column too.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QDir(folder()).filePath("portrait.pdf"));
    printer->setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)));
    ASSERT_TRUE(preview->print(std::move(printer)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->jobRunning(); }, 20000));
    const QString printed = pdfText(QDir(folder()).filePath("portrait.pdf"));
    for (const QString &column : columns)
        EXPECT_TRUE(printed.contains(column)) << column.toStdString();
    // Printing on portrait paper leaves the report's own layout in landscape.
    EXPECT_EQ(preview->report().pageLayout().orientation(), QPageLayout::Landscape);

    setUpPage("portrait");
    const report::PreparedReport &report = preview->report();
    // Page Setup, unlike printing, lays the report out again in portrait.
    ASSERT_EQ(report.pageLayout().orientation(), QPageLayout::Portrait);
    // 190 mm of paper for 277 mm of bands.
    EXPECT_NEAR(report.fitScale(), 190.0 / 277, 1e-3);
    EXPECT_DOUBLE_EQ(report.contentWidth(), 277);
    // Scaling down lets each portrait page hold at least as much as a landscape one, so the page
    // count does not grow.
    EXPECT_LE(report.pageCount(), landscapePages);
    EXPECT_TRUE(child<QStatusBar>("sbPreview")->isVisible());
    EXPECT_EQ(child<QLabel>("lblFit")->text(),
        "Laporan diperkecil menjadi 68% agar semua kolom muat di lebar kertas.");
    const QStringList texts = printedTexts(*preview);
    for (const QString &shown : columns + QStringList { "1,000", "500" })
        EXPECT_TRUE(texts.contains(shown)) << shown.toStdString();
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, ZoomFitsAndStepsWithTheKeys)
{
    TfPreview &p = open(100);
    PageView *view = p.pageView();
    QComboBox *cbZoom = child<QComboBox>("cbZoom");
    // The tests' screen is 800 pixels wide: at 100% the page would be cut off at the right.
    EXPECT_EQ(cbZoom->currentText(), "Fit width");

    cbZoom->setCurrentText("Fit page");
    const QSizeF mm = p.report().pageLayout().fullRect(QPageLayout::Millimeter).size();
    // Page height in pixels is millimetres / 25.4 times dpi times the zoom percentage / 100; for
    // instance a 297 mm page at 96 dpi and 50% is about 561 pixels. Fit page must keep it within
    // the viewport and less than 40 pixels short of it.
    const double pageHeight =
        mm.height() / 25.4 * view->logicalDpiY() * view->effectivePercent() / 100;
    EXPECT_LE(pageHeight, view->viewport()->height());
    EXPECT_GT(pageHeight, view->viewport()->height() - 40);

    cbZoom->setCurrentText("Fit width");
    const double pageWidth =
        mm.width() / 25.4 * view->logicalDpiX() * view->effectivePercent() / 100;
    EXPECT_LE(pageWidth, view->viewport()->width());
    EXPECT_GT(pageWidth, view->viewport()->width() - 40);

    cbZoom->setCurrentText("200%");
    // EXPECT_NEAR allows for rounding in the effective percentage.
    EXPECT_NEAR(view->effectivePercent(), 200, 1);
    view->setFocus();
    // The zoom steps here run 150%, 200%, 300%: plus goes from 200% to 300%, and two minuses come
    // down to 150%.
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_EQ(cbZoom->currentText(), "300%");
    QTest::keyClick(view, Qt::Key_Minus);
    QTest::keyClick(view, Qt::Key_Minus);
    EXPECT_EQ(cbZoom->currentText(), "150%");
    // A typed "+" or "-" belongs to the box it is typed in.
    QLineEdit *edFind = child<QLineEdit>("edFind");
    edFind->setFocus();
    QTest::keyClicks(edFind, "-+");
    EXPECT_EQ(edFind->text(), "-+");
    EXPECT_EQ(cbZoom->currentText(), "150%");
}

TEST_F(PreviewTest, FindJumpsToTheNextHitAndMarksIt)
{
    TfPreview &p = open(400);
    // Ctrl+F on the preview moves focus to the find box.
    QTest::keyClick(&p, Qt::Key_F, Qt::ControlModifier);
    QLineEdit *edFind = child<QLineEdit>("edFind");
    EXPECT_TRUE(edFind->hasFocus());

    // The search ignores case: "nomor 321" finds the text "Promotor Nomor 321".
    QTest::keyClicks(edFind, "nomor 321");
    QTest::keyClick(edFind, Qt::Key_Return);
    const auto hit = p.pageView()->hit();
    ASSERT_TRUE(hit);
    const report::Placement &placement =
        p.report().placements(hit->page)[std::size_t(hit->placement)];
    EXPECT_EQ(p.report().itemText(
                  p.report().bandOf(placement).items[std::size_t(hit->item)], placement, hit->page),
        "Promotor Nomor 321");
    EXPECT_EQ(pageBox(), QString::number(hit->page + 1));
    // The hit is past the first page, so the find had to change page, and the page box follows it.
    EXPECT_GT(hit->page, 0);

    // The same text again finds the next hit, here the same one after going round.
    child<QPushButton>("btnFind")->click();
    EXPECT_EQ(p.pageView()->hit(), hit);

    edFind->setText("Nomor 3");
    child<QPushButton>("btnFind")->click();
    const auto first = p.pageView()->hit();
    child<QPushButton>("btnFind")->click();
    ASSERT_TRUE(first && p.pageView()->hit());
    // Hits are ordered, so a second find with the same text lands on a later hit than the first.
    EXPECT_GT(*p.pageView()->hit(), *first);

    edFind->setText("Tidak Ada");
    child<QPushButton>("btnFind")->click();
    // Text that is nowhere clears the hit and puts up one message naming the text.
    EXPECT_FALSE(p.pageView()->hit());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("Tidak Ada"));
}

TEST_F(PreviewTest, ACancelledExportLeavesNoFileWhileThePreviewKeepsWorking)
{
    // 20000 rows make the export long enough to be cancelled partway.
    TfPreview &p = open(20000);
    const QString path = QDir(folder()).filePath("big.pdf");
    ASSERT_TRUE(p.exportTo(report::ExportFormat::Pdf, path));
    // While a job runs, Export and Print are disabled so a second job cannot start.
    EXPECT_FALSE(child<QPushButton>("btnExport")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("btnPrint")->isEnabled());

    QProgressDialog *progress = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Waits until the progress dialog is shown and has advanced, so the cancel comes in
        // mid-export.
        progress = p.findChild<QProgressDialog *>("jobProgress");
        return progress && progress->isVisible() && progress->value() > 0;
    }));
    // The pages can still be browsed meanwhile.
    child<QPushButton>("btnNext")->click();
    EXPECT_EQ(pageBox(), "2");

    QPushButton *cancel = progress->findChild<QPushButton *>();
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.jobRunning(); }, 20000));
    // Hidden files count too, so no partial or temporary file named big* may remain.
    EXPECT_EQ(QDir(folder()).entryList({ "big*" }, QDir::Files | QDir::Hidden), QStringList());
    // After the cancelled job ends, Export is enabled again.
    EXPECT_TRUE(child<QPushButton>("btnExport")->isEnabled());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, ExportsAndPrintsRunToTheirEnd)
{
    TfPreview &p = open(200);
    // A CSV and a PDF export run one after the other, each waiting for the previous job to end.
    for (const auto &[format, name] : { std::pair { report::ExportFormat::Csv, "rows.csv" },
             { report::ExportFormat::Pdf, "all.pdf" } }) {
        ASSERT_TRUE(p.exportTo(format, QDir(folder()).filePath(name)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !p.jobRunning(); }, 20000));
        EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(name))) << name;
    }

    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QDir(folder()).filePath("printed.pdf"));
    printer->setPrintRange(QPrinter::PageRange);
    // Pages 2 to 3 only, so the PDF must hold exactly two pages.
    printer->setFromTo(2, 3);
    ASSERT_TRUE(p.print(std::move(printer)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.jobRunning(); }, 20000));
    const QStringList pages =
        pdfText(QDir(folder()).filePath("printed.pdf")).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Halaman 2 dari"));
    EXPECT_TRUE(pages[1].contains("Halaman 3 dari"));

    // A file that cannot be written is named in an error box.
    ASSERT_TRUE(p.exportTo(report::ExportFormat::Csv, QDir(folder()).filePath("no/such/x.csv")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.jobRunning(); }, 20000));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    // The error names the missing "no" folder in native separators.
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(QDir(folder()).filePath("no"))));
}

TEST_F(PreviewTest, PageSetupLaysThePagesOutAgain)
{
    TfPreview &p = open(400);
    const int portraitPages = p.report().pageCount();
    // For this template landscape gives more pages than portrait.
    setUpPage("landscape");
    EXPECT_EQ(p.report().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_GT(p.report().pageCount(), portraitPages);
    // lblPages is updated to the new page count.
    EXPECT_EQ(child<QLabel>("lblPages")->text(), QString::number(p.report().pageCount()));
}

TEST_F(PreviewTest, TheHolderShowsThePreviewModallyUntilItCloses)
{
    // Zero rows still give one page.
    stage(0);
    // A backslash in the template path is accepted as well.
    holder->loadTemplate(QStringLiteral("Report\\Demo.fr3"));
    QString pagesShown;
    // The preview runs its own modal loop, so the handler reads the page count and closes it with
    // Escape before showReport returns.
    answerNextModal([&](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), "fPreview");
        pagesShown = modal->findChild<QLabel *>("lblPages")->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    ui::guarded([&] { holder->showReport(); });
    EXPECT_EQ(pagesShown, "1");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, ABrokenOrMissingTemplateIsNamedAndNothingIsShown)
{
    stage(3);
    QFile bad(QDir(folder()).filePath("Report/Bad.fr3"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<report dataset=\"frxDBRep\">\n<detail "
              "height=\"5\">\n<text>x</tekst>\n</detail>\n</report>\n");
    bad.close();
    struct Case
    {
        const char *path;
        QString expected;
    };
    // DafVoucher.fr3 was never copied into Report, so its load fails, and the message names the
    // full native path.
    const Case cases[] = {
        { "Report\\DafVoucher.fr3",
            QDir::toNativeSeparators(QDir(folder()).filePath("Report/DafVoucher.fr3")) },
        { "Report/Bad.fr3", QStringLiteral("baris 3") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared per case so that exactly two messages belong to this case.
        messages.clear();
        // Demo is loaded first, so the checks show what a failed later load leaves behind.
        holder->loadTemplate(QStringLiteral("Report/Demo.fr3"));
        // What a report window does: load its template, then show; the error guard reports.
        // A preview that opened anyway is noted and closed.
        const ModalCloser previews;
        ui::guarded([&] {
            // The failing load throws, so the showReport in the same block never runs.
            holder->loadTemplate(QString::fromLatin1(c.path));
            holder->showReport();
        });
        // This second show finds no template and says so, so the failed load dropped the Demo
        // template loaded before.
        ui::guarded([&] { holder->showReport(); });
        EXPECT_FALSE(previews.closedAny()) << "the template loaded before was shown";
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(c.expected)) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[1].text.contains("Belum ada template"));
    }
}

TEST_F(PreviewTest, ExportWritesTheFormatTheNameOrTheFilterAsksFor)
{
    struct Case
    {
        const char *filter; // the pattern of the filter chosen; PDF is the one the dialog offers
        const char *typed;
        const char *written;
        const char *holds; // what only that format writes
    };
    // A typed extension decides the format whatever filter is chosen, in either case of letters; a
    // name without a known extension gets the chosen filter's extension ("rekap" gives rekap.csv).
    // "catatan.2024" under the text filter keeps its name as typed and is written as text.
    const Case cases[] = {
        { "*.csv", "rekap", "rekap.csv", "No.;Kode;Nama Promotor;" },
        { "*.pdf", "laporan.csv", "laporan.csv", "No.;Kode;Nama Promotor;" },
        { "*.pdf", "laporan.HTM", "laporan.HTM", "<!DOCTYPE html>" },
        { "*.csv", "rekap.pdf", "rekap.pdf", "%PDF" },
        { "*.txt", "catatan.2024", "catatan.2024", "Demo Report" },
        { "*.xlsx", "tabel", "tabel.xlsx", "xl/worksheets/sheet1.xml" },
        { "*.pdf", "buku.XLSX", "buku.XLSX", "xl/worksheets/sheet1.xml" },
    };
    // One preview serves all cases; each export waits for the job to end before the next begins.
    open(30);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        exportAs(c.filter, c.typed);
        QFile written(QDir(folder()).filePath(c.written));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains(c.holds));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, TheExportDialogSuggestsTheTitleAndPeriodInTheDocumentsFolder)
{
    open(3);
    preview->setExportName("Report Voucher Korvan 2024-05-01 sd 2024-05-31");
    QString suggested;
    QStringList filters;
    answerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        // The dialog opens with the export name plus ".pdf" in the documents folder already
        // selected.
        suggested = dialog->selectedFiles().value(0);
        filters = dialog->nameFilters();
        // Rejecting the dialog must start no job.
        static_cast<QDialog *>(dialog)->reject();
    });
    child<QPushButton>("btnExport")->click();
    EXPECT_EQ(suggested,
        QDir(ui::documentsFolder()).filePath("Report Voucher Korvan 2024-05-01 sd 2024-05-31.pdf"));
    EXPECT_TRUE(filters.contains("Excel (XLSX) (*.xlsx)")) << filters.join(" | ").toStdString();
    EXPECT_FALSE(preview->jobRunning());
}

TEST_F(PreviewTest, APngExportAsksBeforeItReplacesPageImages)
{
    TfPreview &p = open(150);
    ASSERT_GE(p.report().pageCount(), 2);
    // A PNG export writes one file per page, numbered with two digits (Demo-01.png, Demo-02.png,
    // ...); a file already named like a page prompts the question.
    const QString earlier = QDir(folder()).filePath("Demo-02.png");
    {
        QFile file(earlier);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Plain text rather than an image, so QImage loads it as null until the export replaces
        // it.
        file.write("the export before");
    }
    for (const QMessageBox::StandardButton answer : { QMessageBox::No, QMessageBox::Yes }) {
        SCOPED_TRACE(answer);
        QString asked;
        // The predicate lets this handler answer only the message box, leaving the file dialog to
        // the handler that exportAs registers.
        answerNextModal(
            [&](QWidget *modal) {
                auto *box = static_cast<QMessageBox *>(modal);
                asked = box->text();
                box->button(answer)->click();
            },
            [](QWidget *modal) { return qobject_cast<QMessageBox *>(modal) != nullptr; });
        exportAs("*.png", "Demo.png");
        EXPECT_TRUE(asked.contains(QDir::toNativeSeparators(earlier))) << asked.toStdString();
        // No writes no page at all, so Demo-01.png appears only after Yes.
        EXPECT_EQ(
            QFile::exists(QDir(folder()).filePath("Demo-01.png")), answer == QMessageBox::Yes);
        EXPECT_EQ(QImage(earlier).isNull(), answer == QMessageBox::No);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PreviewTest, CtrlPAsksWhereToPrintAndCancelPrintsNothing)
{
    TfPreview &p = open(30);
    bool asked = false;
    answerNextModal([&](QWidget *modal) {
        asked = qobject_cast<QPrintDialog *>(modal) != nullptr;
        qobject_cast<QDialog *>(modal)->reject();
    });
    p.pageView()->setFocus();
    // Ctrl+P opens the print dialog; rejecting it starts no job and leaves Print enabled.
    QTest::keyClick(p.pageView(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(p.jobRunning());
    EXPECT_TRUE(child<QPushButton>("btnPrint")->isEnabled());
}

TEST_F(PreviewTest, ShowingWithoutAnOpenDatasetSaysSo)
{
    // stage() is not called, so qTrRep was never opened; the message must name the dataset
    // frxDBRep.
    holder->loadTemplate(QStringLiteral("Report/Demo.fr3"));
    ui::guarded([&] { holder->showReport(); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains("frxDBRep"));
}
