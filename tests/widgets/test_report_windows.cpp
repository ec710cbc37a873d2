// The report windows on the offscreen platform against the fake server: what each asks for, what
// it stages into the real staging database, what its preview prints, and what a bad reply leaves.
#include "MainWindowFixture.h"
#include "QtPrinting.h"
#include "ReportFixtures.h"
#include "WidgetTest.h"

#include "api/Endpoints.h"
#include "pickers/TfSelect.h"
#include "reports/TfRekVoucher.h"
#include "reports/TfReport.h"
#include "reports/TfRptDemo.h"
#include "reports/TfRptTesDet.h"
#include "reports/TfRptTesRek.h"
#include "reports/TfRptVoucher.h"
#include "reports/preview/TfPreview.h"
#include "reports/staging/StagingQuery.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"
#include "ui/Windows.h"

#include <QAction>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// May 2024, used as a single day or as a whole-month period.
const QDate may1(2024, 5, 1);
const QDate may31(2024, 5, 31);

class ReportWindowTest : public WidgetTest
{
protected:
    // Sets branch C01, which every branch address below contains. It creates the staging database
    // the report windows write into, and copies the templates into the test folder, from which one
    // case deletes a template. The holder is built on that same staging connection so that its
    // query can be checked later.
    void SetUp() override
    {
        WidgetTest::SetUp();
        dtModul().pm_Kode = QStringLiteral("C01");
        ASSERT_TRUE(dtModul().ConTemp.CreateDbPR());
        copyTemplates(folder());
        holder = std::make_unique<TfReport>(dtModul().ConTemp);
        picker = std::make_unique<TfSelect>();
    }

    // Deleting through the QPointer does nothing when the window was already destroyed, since the
    // pointer is then null.
    void TearDown() override
    {
        delete window.data();
        picker.reset();
        holder.reset();
        WidgetTest::TearDown();
    }

    // Shows a new window of type W and remembers it in window, which preview() and TearDown use.
    template <typename W> W &open()
    {
        auto *created = new W;
        window = created;
        created->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(created));
        return *created;
    }

    // Runs the preview of the most recently opened window; inspect runs while the preview is
    // shown.
    Printed preview(const std::function<void(TfPreview &)> &inspect = {})
    {
        return pressPreview(*window, inspect);
    }

    // Counts the rows left in a staging table, so tests can check the rows were staged during a
    // preview and removed after it.
    int stagedRows(const QString &table)
    {
        StagingQuery count(dtModul().ConTemp);
        count.setSql("SELECT COUNT(*) FROM " + table);
        count.open();
        return count.value(0, 0).toInt();
    }

    static void choosePeriod(ReportWindow &w, QDate from, QDate until)
    {
        QTest::mouseClick(w.optID2, Qt::LeftButton);
        w.EdTgl1->setDate(from);
        w.EdTgl2->setDate(until);
    }

    static void chooseDay(ReportWindow &w, QDate day)
    {
        QTest::mouseClick(w.optID1, Qt::LeftButton);
        w.EdTgl1->setDate(day);
    }

    // Clicks chkAll only when it is unchecked, since checking it switches to one promoter. The
    // click shows the code box, and the selected text is replaced with what is typed. An empty
    // string types nothing, so a fresh window keeps an empty box.
    static void choosePromoter(ReportWindow &w, const QString &typed)
    {
        if (!w.chkAll->isChecked())
            QTest::mouseClick(w.chkAll, Qt::LeftButton);
        w.EdCabID->setFocus();
        w.EdCabID->selectAll();
        QTest::keyClicks(w.EdCabID, typed);
    }

    std::unique_ptr<TfReport> holder;
    std::unique_ptr<TfSelect> picker;
    QPointer<ReportWindow> window;
};

} // namespace

TEST_F(ReportWindowTest, OptionsShowTheDatesAndTheCodeBoxTheyNeed)
{
    TfRptVoucher &w = open<TfRptVoucher>();
    EXPECT_EQ(w.objectName(), "fRptVoucher");
    EXPECT_EQ(w.size(), QSize(394, 212));
    EXPECT_TRUE(w.optID1->isChecked());
    EXPECT_EQ(w.EdTgl1->date(), QDate::currentDate());
    EXPECT_EQ(w.EdTgl2->date(), QDate::currentDate());
    EXPECT_TRUE(w.pnMain->caption().isEmpty());
    EXPECT_FALSE(w.EdTgl2->isVisible());
    EXPECT_FALSE(w.lblTgl2->isVisible());
    EXPECT_FALSE(w.EdCabID->isVisible());
    EXPECT_EQ(w.chkAll->text(), "All");

    // The period option shows the second date box and its label; the single-day option hides them
    // again and gives the focus back to EdTgl1.
    QTest::mouseClick(w.optID2, Qt::LeftButton);
    EXPECT_TRUE(w.EdTgl2->isVisible());
    EXPECT_EQ(w.lblTgl2->text(), "Until Date :");
    EXPECT_TRUE(w.lblTgl2->isVisible());
    w.btnPreview->setFocus();
    QTest::mouseClick(w.optID1, Qt::LeftButton);
    EXPECT_FALSE(w.EdTgl2->isVisible());
    EXPECT_FALSE(w.lblTgl2->isVisible());
    EXPECT_TRUE(w.EdTgl1->hasFocus());

    QTest::mouseClick(w.chkAll, Qt::LeftButton);
    EXPECT_EQ(w.chkAll->text(), "Promotor");
    EXPECT_TRUE(w.EdCabID->isVisible());
    EXPECT_TRUE(w.btnCabID->isVisible());
    // The code typed while in promoter mode must survive switching back to All.
    w.EdCabID->setText("P0012");
    QTest::mouseClick(w.chkAll, Qt::LeftButton);
    EXPECT_EQ(w.chkAll->text(), "All");
    EXPECT_FALSE(w.EdCabID->isVisible());
    EXPECT_EQ(w.EdCabID->text(), "P0012") << "the code stays for the next time";

    // The recaps print the whole branch: no toggle.
    window->close();
    TfRptTesRek &recap = open<TfRptTesRek>();
    EXPECT_EQ(recap.size(), QSize(394, 199));
    EXPECT_FALSE(recap.chkAll->isVisible());
    EXPECT_FALSE(recap.EdCabID->isVisible());
}

// For each choice a user can make: the address asked, and the period and promoter lines printed.
TEST_F(ReportWindowTest, EachChoiceAsksItsAddressAndPrintsItsPeriodAndPromoter)
{
    // Each case opens one window, makes its choices, and names the only address it may request. It
    // also names the period line and the promoter line its print must contain.
    struct Case
    {
        const char *what;
        std::function<ReportWindow &()> open;
        std::function<void(ReportWindow &)> choose;
        std::string target;
        QString period;
        QString promoter;
    };
    // The addresses show the rules. An empty promoter becomes "--". Unticking chkAll ignores the
    // code left in the box and asks the branch address. Blanks around a code are trimmed. A
    // reversed period is sent and printed as given.
    const Case cases[] = {
        { "transfers of one promoter in May",
            [this]() -> ReportWindow & { return open<TfRptVoucher>(); },
            [](ReportWindow &w) {
                choosePeriod(w, may1, may31);
                choosePromoter(w, "P0012");
            },
            "/api/voucherGet/voucCabang/Pro/P0012/2024-05-01/2024-05-31/1",
            "Periode : 01-May-2024 s/d 31-May-2024", "Promotor: P0012" },
        { "transfers of a promoter left empty",
            [this]() -> ReportWindow & { return open<TfRptVoucher>(); },
            [](ReportWindow &w) {
                chooseDay(w, may1);
                choosePromoter(w, "");
            },
            "/api/voucherGet/voucCabang/Pro/--/2024-05-01/2024-05-01/1", "Tanggal : 01-May-2024",
            "Promotor: --" },
        { "transfers of the branch, a code left in the box",
            [this]() -> ReportWindow & { return open<TfRptVoucher>(); },
            [](ReportWindow &w) {
                chooseDay(w, may1);
                choosePromoter(w, "P0012");
                QTest::mouseClick(w.chkAll, Qt::LeftButton);
            },
            "/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1", "Tanggal : 01-May-2024",
            "Promotor: All" },
        { "the voucher recap", [this]() -> ReportWindow & { return open<TfRekVoucher>(); },
            [](ReportWindow &w) { choosePeriod(w, may1, may31); },
            "/hasil/rekVoucherCab/C01/2024-05-01/2024-05-31/1",
            "Periode : 01-May-2024 s/d 31-May-2024", "Promotor: All" },
        { "tests with one promoter's vouchers",
            [this]() -> ReportWindow & { return open<TfRptTesDet>(); },
            [](ReportWindow &w) {
                choosePeriod(w, may1, may31);
                choosePromoter(w, " P0012 ");
            },
            "/api/print/repHasPro/1/2024-05-01/2024-05-31/P0012",
            "Periode : 01-May-2024 s/d 31-May-2024", "Promotor: P0012" },
        { "tests of the branch", [this]() -> ReportWindow & { return open<TfRptTesDet>(); },
            [](ReportWindow &w) { chooseDay(w, may1); },
            "/api/printCab/repHasAll/C01/1/2024-05-01/2024-05-01", "Tanggal : 01-May-2024",
            "Promotor: All" },
        { "the test recap", [this]() -> ReportWindow & { return open<TfRptTesRek>(); },
            [](ReportWindow &w) { choosePeriod(w, may31, may1); },
            "/api/printCab/rekHasPro/C01/1/2024-05-31/2024-05-01",
            "Periode : 31-May-2024 s/d 01-May-2024", "Promotor: All" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting per case keeps the request count at one, which proves each choice asks a
        // single address.
        server().reset();
        server().reply(c.target, R"({"data":[]})");
        ReportWindow &w = c.open();
        c.choose(w);
        const Printed printed = preview();
        ASSERT_EQ(server().requests().size(), 1u);
        EXPECT_EQ(server().requests()[0].target, c.target);
        EXPECT_TRUE(printed.shown);
        EXPECT_TRUE(printed.texts.contains(c.period)) << printed.texts.join(" | ").toStdString();
        EXPECT_TRUE(printed.texts.contains(c.promoter)) << printed.texts.join(" | ").toStdString();
        EXPECT_TRUE(printed.texts.contains("Cabang : C01"));
        // Each print shows its own template, whichever printed before.
        EXPECT_TRUE(printed.texts.contains(w.findChild<QLabel *>("lblJudul")->text()));
        EXPECT_TRUE(messages.empty());
        w.close();
    }
}

TEST_F(ReportWindowTest, TheBranchsTransfersComeFromTheReportServerWhateverHostsAreSet)
{
    // BD1.ini's hosts lead nowhere; the report server is the default server address.
    dtModul().sURlNode = QStringLiteral("http://127.0.0.1:1/api/");
    const std::string target = "/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1";
    server().reply(target,
        R"({"data":[{"KodeID":"T1","Tanggal":"2024-05-01","CabID":"C01","ProID":"P1","Jumlah":2}]})");
    TfRptVoucher &w = open<TfRptVoucher>();
    chooseDay(w, may1);
    const Printed printed = preview();
    EXPECT_EQ(printed.rows, 1);
    EXPECT_TRUE(messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ReportWindowTest, StagedRowsPrintAndTheTableIsEmptyAgainAfterThePreview)
{
    const std::string target = "/api/printCab/repHasAll/C01/1/2024-05-01/2024-05-01";
    // The three rows carry awkward values. The name has markup characters, StaBayar is a boolean,
    // a number and a string, and the birth dates are a real date, null and an all-zero date. All
    // three must still be staged and printed.
    server().reply(target, R"({"data":[
        {"KodeID":"HT1","Nama":"Dédé <Ñ&>","StaBayar":true,"TglLahir":"1990-05-20","KetHasil":"AV"},
        {"KodeID":"HT2","Nama":"Siti","StaBayar":0,"TglLahir":null},
        {"KodeID":"HT3","Nama":"Budi","StaBayar":"true","TglLahir":"0000-00-00"}]})");
    TfRptTesDet &w = open<TfRptTesDet>();
    chooseDay(w, may1);
    // -1 stays if the inspect callback never ran; after the preview it holds the staged count seen
    // while the preview was shown.
    int stagedWhileShown = -1;
    const Printed printed =
        preview([&](TfPreview &) { stagedWhileShown = stagedRows("Tr_Person"); });
    EXPECT_EQ(printed.rows, 3);
    EXPECT_EQ(stagedWhileShown, 3);
    EXPECT_TRUE(printed.texts.contains("Dédé <Ñ&>"));
    EXPECT_TRUE(printed.texts.contains("Bayar"));
    EXPECT_TRUE(printed.texts.contains("Free"));
    EXPECT_TRUE(messages.empty()) << "a null birth date is no reason to stop";
    EXPECT_EQ(stagedRows("Tr_Person"), 0);
    EXPECT_FALSE(holder->qTrRep.isOpen()) << "the rows are let go with the preview";
    EXPECT_TRUE(w.isVisible()) << "the window stays for the next print";
}

// What a reply of another shape, or a value the table cannot take, leaves printed.
TEST_F(ReportWindowTest, ABadReplySaysSoAndPrintsTheRowsBeforeTheFault)
{
    struct Case
    {
        const char *what;
        std::string reply;
        int rows; // -1: no preview
        QStringList messages;
    };
    const QString noData = QStringLiteral("Tidak Ada Data Dalam Periode Tersebut");
    // Rows are staged in order until the first value the table cannot take, and only those rows
    // print. A null balance in the third row leaves 2, and the bad date in the second row leaves
    // 1. A reply with no data member prints nothing and says so. An empty list prints nothing and
    // shows no message. A reply that cannot be parsed opens no preview and shows an Error, not the
    // no-data notice.
    const Case cases[] = {
        { "a null balance in the third transfer",
            R"({"data":[{"KodeID":"T1","SaldoJ":5},{"KodeID":"T2","SaldoJ":6},)"
            R"({"KodeID":"T3","SaldoJ":null},{"KodeID":"T4","SaldoJ":7}]})",
            2, { noData } },
        { "a date that does not convert",
            R"({"data":[{"KodeID":"T1","Tanggal":"2024-05-01"},{"KodeID":"T2","Tanggal":"kemarin"}]})",
            1, { noData } },
        { "an object without data", R"({"Pesan":"OK"})", 0, { noData } },
        { "an empty list", R"({"data":[]})", 0, {} },
        // Not an empty period: the reply cannot be read, and no preview opens.
        { "a reply that is not JSON", "Internal error", -1,
            { "Data dari server tidak dapat dibaca: JSON tidak valid pada posisi 0: Invalid "
              "value." } },
        { "a reply that breaks off inside its rows",
            R"({"data":[{"KodeID":"T1","SaldoJ":5},{"KodeID":"T2","Sal)", -1,
            { "Data dari server tidak dapat dibaca: JSON tidak valid pada posisi 55: Missing a "
              "closing quotation mark in string." } },
    };
    const std::string target = "/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1";
    TfRptVoucher &w = open<TfRptVoucher>();
    chooseDay(w, may1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        server().reply(target, c.reply);
        const Printed printed = preview();
        EXPECT_EQ(printed.shown, c.rows >= 0);
        EXPECT_EQ(printed.rows, std::max(c.rows, 0));
        EXPECT_EQ(messageTexts(), c.messages);
        if (!messages.empty()) {
            EXPECT_EQ(messages[0].kind,
                c.rows >= 0 ? ui::MessageKind::Information : ui::MessageKind::Error);
        }
        // Whatever the reply, the staging table is empty again once the round is over.
        EXPECT_EQ(stagedRows("Tr_Voucher"), 0);
    }
}

TEST_F(ReportWindowTest, AFailedRequestOrAMissingTemplateShowsTheErrorAndNoPreview)
{
    struct Case
    {
        const char *what;
        int status;
        const char *removedTemplate;
        QString inMessage;
    };
    // The template is deleted from the test folder, and the deletion holds for any later case.
    const Case cases[] = {
        { "the server answers with an error", 500, nullptr, "500" },
        { "the template is missing", 200, "Report/DafPersonRek.fr3", "DafPersonRek.fr3" },
    };
    const std::string target = "/api/printCab/rekHasPro/C01/1/2024-05-01/2024-05-01";
    TfRptTesRek &w = open<TfRptTesRek>();
    chooseDay(w, may1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        if (c.removedTemplate) {
            ASSERT_TRUE(QFile::remove(QDir(folder()).filePath(c.removedTemplate)));
        }
        server().reply(target, R"({"data":[{"KodeID":"P1","Jml":1}]})", c.status);
        const Printed printed = preview();
        EXPECT_FALSE(printed.shown);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(messages[0].text.contains(c.inMessage)) << messages[0].text.toStdString();
        EXPECT_TRUE(w.isVisible()) << "the window stays open for another try";
        EXPECT_EQ(stagedRows("Tr_Promotor"), 0);
    }
}

TEST_F(ReportWindowTest, EnterInADateBoxMovesTheFocusOnAndDoesNotPrint)
{
    TfRptVoucher &w = open<TfRptVoucher>();
    QTest::mouseClick(w.optID2, Qt::LeftButton);
    w.EdTgl1->setFocus();
    // The closer records any modal dialog that opens, so closedAny tells whether Enter started a
    // print that showed a message or a preview.
    const ModalCloser modals;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The date box may give the focus to its inner line edit, so a child of EdTgl2 counts as well.
    EXPECT_TRUE(w.EdTgl2->hasFocus() || w.EdTgl2->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    // Gives a print that Enter might have queued time to start before the checks.
    QTest::qWait(50);
    EXPECT_FALSE(modals.closedAny());
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(ReportWindowTest, ThePickerFillsTheCodeBoxAndCancelLeavesIt)
{
    server().reply("/api/proGetCab/pro/C01",
        R"({"data":[{"KodeID":"P0012","Nama":"Asep","Area":"Bandung"},{"KodeID":"P0013","Nama":"Dewi","Area":"Garut"}]})");
    TfRptTesDet &w = open<TfRptTesDet>();
    QTest::mouseClick(w.chkAll, Qt::LeftButton);
    // Row 1 is the second promoter, P0013; Space in the picker's grid accepts it. The following
    // Escape closes the picker and must keep that code.
    answerNextModal([](QWidget *modal) {
        EXPECT_EQ(modal->objectName(), "fSelect");
        auto *grid = modal->findChild<StringGrid *>("asgData");
        grid->selectRow(1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
    });
    QTest::mouseClick(w.btnCabID, Qt::LeftButton);
    EXPECT_EQ(w.EdCabID->text(), "P0013");

    answerNextModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QTest::mouseClick(w.btnCabID, Qt::LeftButton);
    EXPECT_EQ(w.EdCabID->text(), "P0013");
    EXPECT_TRUE(messages.empty());
}

namespace {

// A reply of `count` elements made by `element(i)`, and what its amounts add up to.
struct GeneratedReply
{
    std::string json;
    qint64 paid = 0;
    qint64 free = 0;
};

// Builds count comma-separated elements inside a data member and sums the paid and free amounts in
// 64-bit. For i = 1, paid is 7919 mod 1500 = 419 and free is 104729 mod 40 = 9. For i = 2 they are
// 838 and 18.
GeneratedReply generate(int count, const std::function<std::string(int, int, int)> &element)
{
    GeneratedReply reply;
    reply.json = R"({"data":[)";
    for (int i = 0; i < count; ++i) {
        const int paid = (i * 7919) % 1500;
        const int free = (i * 104729) % 40;
        reply.paid += paid;
        reply.free += free;
        reply.json += (i ? "," : "") + element(i, paid, free);
    }
    reply.json += "]}";
    return reply;
}

// Groups thousands with commas, for example 1203 as "1,203".
QString grouped(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

} // namespace

// The totals a PDF prints are the sums of the amounts the server sent, with thousands separators.
TEST_F(ReportWindowTest, ThePdfsTotalsAreTheSumsOfTheRowsTheServerSent)
{
    struct Case
    {
        const char *what;
        std::function<ReportWindow &()> open;
        std::string target;
        std::function<std::string(int, int, int)> element;
        QString totalLine;
    };
    const int count = 450;
    const Case cases[] = {
        { "voucher transfers", [this]() -> ReportWindow & { return open<TfRptVoucher>(); },
            "/hasil/repVoucherCab/C01/2024-05-01/2024-05-01/1",
            [](int i, int paid, int free) {
                return QStringLiteral(
                    R"({"KodeID":"T%1","Tanggal":"2024-05-01","CabID":"C01",)"
                    R"("ProID":"P%2","Jumlah":%3,"JmlFree":%4,"SaldoJ":9000,"SaldoF":900})")
                    .arg(i)
                    .arg(i % 9)
                    .arg(paid)
                    .arg(free)
                    .toStdString();
            },
            "Total 450 transaksi" },
        { "voucher recap", [this]() -> ReportWindow & { return open<TfRekVoucher>(); },
            "/hasil/rekVoucherCab/C01/2024-05-01/2024-05-01/1",
            [](int i, int paid, int free) {
                return QStringLiteral(R"({"Dispos":"D%1","ProID":"P%2","Jumlah":%3,"JmlFree":%4})")
                    .arg(i % 5)
                    .arg(i)
                    .arg(paid)
                    .arg(free)
                    .toStdString();
            },
            "Total 450 baris" },
        { "test recap", [this]() -> ReportWindow & { return open<TfRptTesRek>(); },
            "/api/printCab/rekHasPro/C01/1/2024-05-01/2024-05-01",
            [](int i, int paid, int free) {
                // A free amount of zero is sent as null, so the recap must treat null as adding
                // nothing to the free total.
                return QStringLiteral(
                    R"({"CabID":"C01","KodeID":"P%1","Nama":"N%1","Jml":%2,"JFree":%3})")
                    .arg(i)
                    .arg(paid)
                    .arg(free ? QString::number(free) : QStringLiteral("null"))
                    .toStdString();
            },
            "Total 450 promotor" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const GeneratedReply reply = generate(count, c.element);
        server().reply(c.target, reply.json);
        ReportWindow &w = c.open();
        chooseDay(w, may1);
        const QString pdf = QDir(folder()).filePath("report.pdf");
        // The export runs while the preview is open. The wait of up to 30 seconds lets the
        // background job finish writing the PDF before the text is read.
        preview([&](TfPreview &p) {
            ASSERT_TRUE(p.exportTo(report::ExportFormat::Pdf, pdf));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !p.jobRunning(); }, 30000));
        });
        // pdftotext separates pages with form feeds. The total line is on the last page, and the
        // first page carries "1/N", where N is the page count.
        const QStringList pages = pdfText(pdf).split(u'\f', Qt::SkipEmptyParts);
        ASSERT_FALSE(pages.isEmpty());
        const QString last = pages.last();
        const qsizetype at = last.indexOf(c.totalLine);
        ASSERT_GE(at, 0) << last.toStdString();
        // Takes the text after the total line up to the end of its line, and splits it on blanks
        // into the paid and free sums.
        const QStringList totals =
            last.mid(at + c.totalLine.size()).section(u'\n', 0, 0).split(u' ', Qt::SkipEmptyParts);
        EXPECT_EQ(totals, QStringList({ grouped(reply.paid), grouped(reply.free) }));
        EXPECT_GT(reply.paid, 999) << "the sum shows its thousands separator";
        // pdftotext may close up the blanks around the slash.
        EXPECT_TRUE(
            QString(pages.first()).remove(u' ').contains("1/" + QString::number(pages.size())));
        EXPECT_TRUE(messages.empty());
        w.close();
    }
}

TEST_F(ReportWindowTest, TheDemoPrintsTheBranchsPromotersWithTheirTestsOfThePeriod)
{
    server().reply("/api/proGetCab/pro/C01", R"({"data":[
        {"KodeID":"P1","Nama":"Asep","Area":"Bandung","Phone":"081","Email":"a@x"},
        {"KodeID":"P2","Nama":"Dewi","Area":"Garut"},
        {"KodeID":"P3","Nama":"Rina","Area":"Bandung"}]})");
    // Only P1 and P3 have test results. All three listed promoters must still print. Their counts
    // add up to 3 + 1200 = 1203, printed as "1,203". Rina's null JFree is left out of that sum.
    server().reply("/api/printCab/rekHasPro/C01/1/2024-05-01/2024-05-31",
        R"({"data":[{"CabID":"C01","KodeID":"P1","Nama":"Asep","Jml":3,"JFree":1},)"
        R"({"CabID":"C01","KodeID":"P3","Nama":"Rina","Jml":1200,"JFree":null}]})");
    TfRptDemo &w = open<TfRptDemo>();
    choosePeriod(w, may1, may31);
    const Printed printed = preview();
    EXPECT_EQ(printed.rows, 3);
    EXPECT_TRUE(printed.texts.contains("Area: Bandung"));
    EXPECT_TRUE(printed.texts.contains("Total 3 promotor"));
    EXPECT_TRUE(printed.texts.contains("1,203")) << printed.texts.join(" | ").toStdString();
    EXPECT_TRUE(printed.texts.contains("Periode : 01-May-2024 s/d 31-May-2024"));
    EXPECT_EQ(stagedRows("Tr_Promotor"), 0);
    EXPECT_TRUE(messages.empty());
}

namespace {

class ReportMenuTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        copyTemplates(folder());
        // The holder is built on the staging connection after the main window is logged in, and
        // TearDown destroys the form before it.
        holder = std::make_unique<TfReport>(dtModul().ConTemp);
        server().reply("/api/proGetCab/pro/C01", R"({"data":[{"KodeID":"P01","Nama":"Asep"}]})");
        server().reply("/api/voucherGet/getProVoucher/C01",
            R"({"data":[{"Nama":"Cabang","Pemilik":"X"}],"totalV":1,"totalF":1})");
        server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":0,"totalF":0})");
        logIn();
    }
    void TearDown() override
    {
        form.reset();
        holder.reset();
        MainWindowFixture::TearDown();
    }

    std::unique_ptr<TfReport> holder;
};

} // namespace

TEST_F(ReportMenuTest, EachReportOpensFromItsMenuEntryAndStartsAfreshEveryTime)
{
    struct Case
    {
        const char *action;
        const char *window;
        const char *title;
    };
    const Case cases[] = {
        { "reportTranVoucherAction", "fRptVoucher", "Report Voucher Korvan" },
        { "rekapTranVoucherAction", "fRekVoucher", "Rekap Voucher Korvan" },
        { "cetakHasilTesAction", "fRptTesDet", "Report Detail Hasil Tes" },
        { "rekapHasilTesAction", "fRptTesRek", "Rekap Hasil Tes Korvan" },
        { "demoLaporanAction", "fRptDemo", "Demo Laporan Promotor" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        auto *action = form->findChild<QAction *>(c.action);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->isEnabled());
        // Each report is opened twice. The changes made in the first opening must not carry into
        // the second, which starts again from optID1, unticked chkAll and an empty code.
        for (int opening = 0; opening < 2; ++opening) {
            QPointer<QWidget> opened;
            answerNextModal([&](QWidget *modal) {
                opened = modal;
                auto *w = qobject_cast<ReportWindow *>(modal);
                ASSERT_TRUE(w);
                EXPECT_EQ(w->objectName(), c.window);
                EXPECT_EQ(w->findChild<QLabel *>("lblJudul")->text(), c.title);
                // Each opening starts from the design-time settings.
                EXPECT_TRUE(w->optID1->isChecked());
                EXPECT_FALSE(w->chkAll->isChecked());
                EXPECT_TRUE(w->EdCabID->text().isEmpty());
                QTest::mouseClick(w->optID2, Qt::LeftButton);
                w->chkAll->setChecked(true);
                w->EdCabID->setText("P01");
                QTest::mouseClick(w->btnClose, Qt::LeftButton);
            });
            // trigger returns only after the modal window has closed, so the checks below see it
            // already destroyed and no longer findable by its name.
            action->trigger();
            EXPECT_TRUE(opened.isNull()) << "destroyed on close";
            EXPECT_EQ(ui::findWindow(c.window), nullptr);
        }
    }
    EXPECT_TRUE(messages.empty()) << messageTexts().join(" | ").toStdString();
}
