/*
 * Drives the main window against a fake HTTP server and checks what the user sees after each step:
 * status labels, visible controls, focus, grid rows, message boxes, stdout diagnostics and files
 * in the fixture's folder. Most tests use the MainWindowTest fixture, which adds canned answers
 * for the promoter list and the voucher totals, so that logIn() has data to show. A test that
 * needs a different answer registers it with server().reply before the call that fetches it. Two
 * other fixtures build their own TfDtModul and TfMainForm, so start-up can be watched from the
 * first moment.
 */
#include "MainWindowFixture.h"
#include "WorkbookReading.h"

#include "app/ProgramFolder.h"
#include "app/TfDtModul.h"
#include "main/TfMainForm.h"
#include "net/ConnectionKind.h"
#include "pickers/TfSelTopTen.h"
#include "reports/staging/Sqlite.h"
#include "ui/Controls.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"
#include "ui/Windows.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Three promoters, each covering the cases the tests check. The first is fully filled. The second
// lacks most members, has the flag "0", gender "P", an empty birth date and a province with
// nothing after the underscore. The third has a province with a leading space and no underscore,
// an unknown gender and the date 1899-12-30.
const char *const Promoters = R"({"data":[
 {"KodeID":"P01","Nama":"Asep Sunandar","Area":"Bandung","Pemilik":"Asep","Phone":"0812","Email":"a@x.id",
  "Lembaga":"LPK Maju","Propinsi":"32_Jawa Barat","Status":"PRO","Sub":"","Aktif":"1","Masa":"2027-01-01",
  "Kelamin":"L","TglLahir":"1990-07-05"},
 {"KodeID":"P02","Nama":"Dédé Kabayan","Area":"Garut","Propinsi":"32_","Aktif":"0","Kelamin":"P","TglLahir":""},
 {"KodeID":"P03","Nama":"Siti Aba","Area":"Depok","Propinsi":" 3X","Kelamin":"?","TglLahir":"1899-12-30"}]})";

// The shared fixture: the base window plus the list and balance answers that a log-in to branch
// C01 fetches.
class MainWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        // The base setup runs first, so the replies below are in place before any test logs in.
        // P03 gets no balance reply here, so a test that selects it registers its own.
        MainWindowFixture::SetUp();
        server().reply("/api/proGetCab/pro/C01", Promoters);
        // 120 and 30 become SaldoB, SaldoF and lblJVou after log-in. The single data row fills the
        // branch name and owner labels.
        server().reply("/api/voucherGet/getProVoucher/C01",
            R"({"data":[{"Nama":"Cabang Bandung","Pemilik":"Bu Ani"}],"totalV":120,"totalF":30})");
        // The first row is selected at log-in, so these totals (7 and 2) are what SalJml and
        // SalFre show. Selecting P02 shows 1.
        server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":7,"totalF":2})");
        server().reply("/api/voucherGet/getTotVoucher/P02", R"({"totalV":1,"totalF":0})");
    }
};

} // namespace

// With the base fixture's server answering, the panel turns green and only the log-in button is
// offered. Start-up also writes BD1.ini, which must record the sample folder and the server host.
TEST_F(MainWindowTest, ReachableServerShowsTheGreenStatusAndTheLogInButton)
{
    EXPECT_EQ(form->lblKet->text(), "Anda Terkoneksi Ke SERVER");
    EXPECT_EQ(form->lblOL->text(), "On-Line");
    EXPECT_EQ(form->lblSta->text(), "LAN");
    EXPECT_EQ(form->lblHost->text(), server().host());
    EXPECT_EQ(form->shpOL1->palette().color(QPalette::Window), QColor(0, 128, 0));
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_FALSE(form->cmdLogin2->isVisible());
    EXPECT_FALSE(form->btnTopTen->isVisible());
    EXPECT_FALSE(form->MMenu->isVisible());
    EXPECT_EQ(form->pnUtama->caption(), "Silakan Login...     ");
    EXPECT_TRUE(form->lblVersion->text().startsWith("Ver. "));
    EXPECT_TRUE(messages.empty());

    // The file sits in the fixture's folder, the same folder the expected sample path is built
    // from.
    QFile ini(QDir(folder()).filePath("BD1.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("Sample Data=" + QDir(folder()).filePath("Sample").toUtf8()))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Host2=" + server().host().toUtf8()));
}

// Two kinds of failure, a JSON answer of "NO" and an HTTP 500, must give the same red, offline,
// no-login state. A later OK answer plus one more refresh must bring back green and the log-in
// button.
TEST_F(MainWindowTest, ServerTroubleTurnsTheLightRedUntilARefreshSucceeds)
{
    auto *refresh = form->findChild<QPushButton *>("refreshButton");
    for (const char *bad : { "NO", "down" }) {
        SCOPED_TRACE(bad);
        // The text is wrapped in a QByteArray because == on two const char pointers would compare
        // addresses, not text.
        if (QByteArray(bad) == "NO")
            server().reply("/api/server/cekServer", R"({"Pesan":"NO"})");
        else
            server().reply("/api/server/cekServer", "x", 500);
        // The refresh button re-runs the server check synchronously, since the labels are read
        // straight after the click.
        refresh->click();
        EXPECT_EQ(form->lblKet->text(), "Jaringan SERVER Bermasalah, Coba Hub. Pusat");
        EXPECT_EQ(form->shpOL1->palette().color(QPalette::Window), QColor(200, 0, 0));
        // It once said "On-Line" in green beside the red light.
        EXPECT_EQ(form->lblOL->text(), "Off-Line");
        EXPECT_EQ(form->lblOL->palette().color(QPalette::WindowText), QColor(200, 0, 0));
        EXPECT_FALSE(form->cmdLogin->isVisible());
        EXPECT_FALSE(form->cmdLogin2->isVisible());
    }
    server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
    refresh->click();
    EXPECT_EQ(form->lblKet->text(), "Anda Terkoneksi Ke SERVER");
    EXPECT_EQ(form->lblOL->text(), "On-Line");
    EXPECT_EQ(form->lblOL->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_TRUE(messages.empty());
}

// A default ConnectionState makes Cek_IP leave the panel alone. The "NO" answer therefore must not
// turn the still-green text red.
TEST_F(MainWindowTest, WithoutAKnownConnectionTheStatusPanelStaysAsItWas)
{
    setConnectionStateSource([] { return ConnectionState {}; });
    server().reply("/api/server/cekServer", R"({"Pesan":"NO"})");
    form->Cek_IP();
    EXPECT_EQ(form->lblKet->text(), "Anda Terkoneksi Ke SERVER");
}

// "Set User ID" does nothing; it looked as live as the links beside it.
TEST_F(MainWindowTest, ALinkThatDoesNothingLooksSwitchedOff)
{
    const auto *idle = form->findChild<QPushButton *>("setUserIdButton");
    const auto *live = form->findChild<QPushButton *>("setIpButton");
    // The idle link is disabled, and its disabled text colour must differ from the live link's
    // active colour, so it cannot look clickable.
    EXPECT_FALSE(idle->isEnabled());
    EXPECT_NE(idle->palette().color(QPalette::Disabled, QPalette::ButtonText),
        live->palette().color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(idle->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(live->cursor().shape(), Qt::PointingHandCursor);
}

// The menu bar could not be reached without a mouse, and the focus sat on "Refresh Koneksi".
TEST_F(MainWindowTest, TheKeyboardReachesTheMenuAndFindsTheFocusWhereWorkGoesOn)
{
    // Focus and key clicks only reach an active window, so the test waits for the window system to
    // activate it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->focusWidget(), form->cmdLogin) << "Enter logs in once the server answered";
    logIn();
    EXPECT_EQ(form->focusWidget(), form->Edit1) << "the list's filter box";

    // Gathers the menu bar and every submenu beneath it. Each non-separator entry must then have
    // an Alt mnemonic that no other entry in the same menu uses.
    std::vector<const QWidget *> menus { form->MMenu };
    for (const QMenu *menu : form->MMenu->findChildren<QMenu *>())
        menus.push_back(menu);
    for (const QWidget *menu : menus) {
        QString keys;
        for (const QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            SCOPED_TRACE(action->text().toStdString());
            // QKeySequence::mnemonic returns Alt plus the letter after '&' in the text, or an
            // empty sequence when there is none.
            const QKeySequence key = QKeySequence::mnemonic(action->text());
            ASSERT_FALSE(key.isEmpty()) << "every entry has its Alt key";
            // keys is one concatenated string, so the uniqueness test is a substring search over
            // the mnemonics seen so far in this menu.
            EXPECT_FALSE(keys.contains(key.toString())) << "unique within its menu";
            keys += key.toString();
        }
    }

    auto *report = form->MMenu->findChild<QMenu *>("reportMenu");
    ASSERT_FALSE(report->isVisible());
    form->activateWindow(); // the log-in dialog had it
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // F10 must open the first menu without a mouse. The test waits because the popup appears
    // asynchronously.
    QTest::keyClick(form.get(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return report->isVisible(); })) << "F10 opens the menu";
    QTest::keyClick(report, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !report->isVisible(); }));

    // Logging out must put the focus back on the log-in button, so Enter starts a new log-in.
    form->cmdLogin2->click();
    EXPECT_EQ(form->focusWidget(), form->cmdLogin) << "log out, then in again from the keyboard";
}

// One log-in must fill the list, the record count, the first row's edit panel, the branch balances
// and the session labels, and swap the logged-out buttons for the menu.
TEST_F(MainWindowTest, LoggingInShowsTheBranchAndTheFirstPromoter)
{
    logIn();
    EXPECT_TRUE(messages.empty()) << messageTexts().join("; ").toStdString();
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03" }));
    EXPECT_EQ(form->lblDtRec->text(), "3");
    // Grid cells are addressed as (column, row), with data rows counted from 1. Column 1, row 2 is
    // therefore the second promoter's name.
    EXPECT_EQ(form->asgData->cell(1, 2), QString::fromUtf8("Dédé Kabayan"));

    EXPECT_EQ(form->EdKode->text(), "P01");
    EXPECT_EQ(form->EdPemilik->text(), "Asep");
    EXPECT_EQ(form->EdArea->text(), "Bandung");
    EXPECT_EQ(form->Lembaga, "LPK Maju");
    // The province member "32_Jawa Barat" is split at the underscore into a code and a name.
    EXPECT_EQ(form->EdProID->text(), "32");
    EXPECT_EQ(form->EdProNm->text(), "Jawa Barat");
    EXPECT_TRUE(form->chkAktif->isChecked());
    EXPECT_TRUE(form->chkP->isChecked());
    EXPECT_EQ(form->EdTgl1->date(), QDate(1990, 7, 5));
    EXPECT_EQ(form->SalJml->value(), 7);
    EXPECT_EQ(form->SalFre->value(), 2);

    EXPECT_EQ(form->SaldoB->value(), 120);
    EXPECT_EQ(form->SaldoF->value(), 30);
    EXPECT_EQ(form->lblJVou->text(), "120");
    EXPECT_EQ(form->lblNamaC->text(), "Cabang Bandung");
    EXPECT_EQ(form->lblMilikC->text(), "Bu Ani");
    // None of these three values is in a reply registered here, so they come from the session that
    // the fixture's log-in sets up.
    EXPECT_EQ(form->lblBagU->text(), "Admin");
    EXPECT_EQ(form->lblKode->text(), "C01");
    EXPECT_EQ(form->lblNama->text(), "Demo Cabang");

    EXPECT_TRUE(form->pnMenu->isVisible());
    EXPECT_TRUE(form->MMenu->isVisible());
    EXPECT_TRUE(form->btnTopTen->isVisible());
    EXPECT_TRUE(form->cmdLogin2->isVisible());
    EXPECT_FALSE(form->cmdLogin->isVisible());
    EXPECT_FALSE(form->cmdExit->isVisible());
    EXPECT_EQ(form->cmdLogin->text(), "Log Out");
    // Compared exactly as displayed, including the trailing spaces and the spelling.
    EXPECT_EQ(form->pnUtama->caption(), "Silakan Pilih Promotor Disin:     ");
}

TEST_F(MainWindowTest, ClickingARowFillsTheEditPanelAndKeyboardMovesOnlyTheRow)
{
    logIn();
    // Model row 1 is the second promoter. nRow becomes 2, so nRow counts data rows from 1.
    const QModelIndex second = form->asgData->model()->index(1, 0);
    QTest::mouseClick(
        form->asgData->viewport(), Qt::LeftButton, {}, form->asgData->visualRect(second).center());
    EXPECT_EQ(form->nRow, 2);
    EXPECT_EQ(form->EdNama->text(), QString::fromUtf8("Dédé Kabayan"));
    EXPECT_EQ(form->EdProID->text(), "32");
    // "32_" has nothing after the underscore, so the code is kept and the name is empty. Gender
    // "P" checks chkW rather than chkP.
    EXPECT_EQ(form->EdProNm->text(), "");
    EXPECT_FALSE(form->chkAktif->isChecked());
    EXPECT_TRUE(form->chkW->isChecked());
    EXPECT_FALSE(form->chkP->isChecked());
    EXPECT_EQ(ui::optionalDate(form->EdTgl1), QDate()) << "no birth date";
    EXPECT_EQ(form->SalJml->value(), 1);

    // Only a mouse click reloads the edit panel. Arrow keys move nRow and leave the fields on the
    // clicked row.
    QTest::keyClick(form->asgData, Qt::Key_Down);
    EXPECT_EQ(form->nRow, 3);
    EXPECT_EQ(form->EdKode->text(), "P02") << "the keyboard does not refill the edit panel";
}

TEST_F(MainWindowTest, ThePromoterListCopiesItsSelectedRowsAsColumns)
{
    logIn();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->asgData->viewport(), Qt::LeftButton, {},
        form->asgData->visualRect(form->asgData->model()->index(1, 0)).center());
    QTest::keyClick(form->asgData, Qt::Key_C, Qt::ControlModifier);
    // The copied text ends in a newline, so splitting it gives the header, the row and one empty
    // piece.
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    ASSERT_EQ(lines.size(), 3) << "header, one row, end of line";
    // Where the grid shows no header, the server's member names head the columns.
    EXPECT_EQ(lines[0],
        "Kode ID\tNama\tArea\tPemilik\tPhone\tEmail\tLembaga\tPropinsi\tStatus\tSub\tAktif\tMasa"
        "\tKelamin");
    // Members missing from the reply copy as empty fields. The province is copied raw, underscore
    // included.
    EXPECT_EQ(lines[1], QString::fromUtf8("P02\tDédé Kabayan\tGarut\t\t\t\t\t32_\t\t\t0\t\tP"));
}

TEST_F(MainWindowTest, ThePromoterListsExportsHeadEveryColumnAndKeepCodesAsText)
{
    logIn();
    const QStringList headers { "Kode ID", "Nama", "Area", "Pemilik", "Phone", "Email", "Lembaga",
        "Propinsi", "Status", "Sub", "Aktif", "Masa", "Kelamin" };
    const QString csv = QDir(folder()).filePath("promotor.csv");
    form->asgData->writeCsv(csv);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The CSV begins with the UTF-8 byte-order mark, separates fields with semicolons and ends
    // lines with CRLF.
    EXPECT_EQ(file.readLine(), "\xEF\xBB\xBF" + headers.join(';').toUtf8() + "\r\n");

    const QString xlsx = QDir(folder()).filePath("promotor.xlsx");
    ASSERT_TRUE(form->asgData->writeXlsx(xlsx, {}));
    // readSheet addresses cells as (row, column), the opposite order to the grid's cell(). Row 0
    // holds the headers and rows 1 to 3 hold the promoters.
    const SheetContents sheet = readSheet(xlsx);
    ASSERT_EQ(sheet.error, "");
    EXPECT_EQ(sheet.values(0, 13), headers);
    EXPECT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.cell(1, 0)->value, "P01");
    // Column 10 of P02 is the active flag "0". It must be stored as an inline string, not a
    // number, so spreadsheets keep it as text.
    EXPECT_EQ(sheet.cell(2, 10)->type, "inlineStr") << "a flag is text like every promoter value";
    EXPECT_EQ(sheet.cell(2, 10)->value, "0");
}

TEST_F(MainWindowTest, OddRowsFillTheEditPanelAsStored)
{
    logIn();
    // The balance reply for P03 is registered as non-JSON just before Get_ItemID(3), which fills
    // the panel from the third row directly.
    server().reply("/api/voucherGet/getTotVoucher/P03", "not json");
    form->Get_ItemID(3);
    // " 3X" is trimmed first and has no underscore, so it all becomes the code and the name is
    // left empty.
    EXPECT_EQ(form->EdProID->text(), "3X") << "the province is trimmed before it is split";
    EXPECT_EQ(form->EdProNm->text(), "");
    EXPECT_FALSE(form->chkP->isChecked());
    EXPECT_FALSE(form->chkW->isChecked());
    EXPECT_EQ(form->EdTgl1->date(), QDate(1899, 12, 30)) << "the zero date is a date";
    // 7 is still P01's balance from the log-in, because the unreadable reply changes nothing and
    // shows no message.
    EXPECT_EQ(form->SalJml->value(), 7) << "an unreadable balance leaves the old values";
    EXPECT_TRUE(messages.empty());
}

TEST_F(MainWindowTest, FiltersNarrowDownByTheBoxChangedLastAndSortingKeepsRowsWhole)
{
    logIn();
    // "ab" in Edit2 keeps the two promoters whose names contain it in either case.
    QTest::keyClicks(form->Edit2, "ab");
    EXPECT_EQ(visibleCodes(), (QStringList { "P02", "P03" }));
    // Typing in Edit1 replaces Edit2's filter instead of adding to it. "p0" matches every code, so
    // all three rows return.
    QTest::keyClicks(form->Edit1, "p0");
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03" }));
    // Codes match by substring: only P01 contains "1".
    form->Edit1->setText("1");
    EXPECT_EQ(visibleCodes(), QStringList { "P01" });
    form->Edit1->clear();

    // Sorting by Area, ascending on the first click: Bandung, Depok, Garut gives P01, P03, P02.
    // The second click reverses the order.
    form->asgData->horizontalHeader()->sectionClicked(2); // Area
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P03", "P02" }));
    form->asgData->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(visibleCodes(), (QStringList { "P02", "P03", "P01" }));
    // After the descending sort, P01 is row 3. Its birth date in column 13 must have moved with
    // it, not stayed on row 3 of the server order.
    EXPECT_EQ(form->asgData->cell(13, 3), "1990-07-05") << "the birth date travels with its row";
}

// Leaves both filters and a sort in place, then logs out and in. The new list must start
// unfiltered, unsorted and in server order.
TEST_F(MainWindowTest, LoggingInAgainShowsTheWholeListInServerOrder)
{
    logIn();
    form->Edit2->setText("ab");
    form->Edit1->setText("3");
    form->asgData->horizontalHeader()->sectionClicked(2); // Area
    ASSERT_EQ(visibleCodes(), QStringList { "P03" });
    ASSERT_TRUE(form->asgData->horizontalHeader()->isSortIndicatorShown());

    form->cmdLogin2->click();
    logIn();
    EXPECT_EQ(form->Edit1->text(), "");
    EXPECT_EQ(form->Edit2->text(), "");
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03" }));
    EXPECT_FALSE(form->asgData->horizontalHeader()->isSortIndicatorShown());

    form->asgData->horizontalHeader()->sectionClicked(2);
    // The sort direction is reset too, so the first click sorts ascending again.
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P03", "P02" })) << "ascending first again";
    EXPECT_EQ(form->asgData->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(MainWindowTest, AListThatBreaksHalfWayKeepsItsRowsAndWritesOneDiagnosticLine)
{
    // The body breaks off inside the second object's member name. The parser keeps both rows it
    // had started.
    server().reply(
        "/api/proGetCab/pro/C01", R"({"data":[{"KodeID":"P01","Nama":"A"},{"KodeID":"P02","Na)");
    // The googletest internal capture collects everything written to stdout until
    // GetCapturedStdout.
    testing::internal::CaptureStdout();
    logIn();
    const std::string out = testing::internal::GetCapturedStdout();
    // Exactly one line, beginning with "JsonError: ", and no message box.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(out.rfind("JsonError: ", 0), 0u) << out;
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02" }));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(form->pnMenu->isVisible()) << "the window stays usable";
    // The branch balances are fetched after the list, so a broken list leaves the branch name
    // label empty.
    EXPECT_EQ(form->lblNamaC->text(), "") << "later steps are skipped";
}

// Birth dates carrying a time part, null, or words must neither drop rows nor print diagnostics.
// Only the plain date prefix is shown, as P01's 1990-07-05 shows.
TEST_F(MainWindowTest, NullAndOddBirthDatesNeitherCutTheListShortNorStopTheLoading)
{
    server().reply("/api/proGetCab/pro/C01", R"({"data":[
        {"KodeID":"P01","Nama":"A","TglLahir":"1990-07-05T00:00:00.000Z"},
        {"KodeID":"P02","Nama":"B","TglLahir":null},
        {"KodeID":"P03","Nama":"C","TglLahir":"kemarin"},
        {"KodeID":"P04","Nama":"D","TglLahir":"1991-01-02"}]})");
    // P03 is selected in the loop below and needs a readable balance, so no message appears.
    server().reply("/api/voucherGet/getTotVoucher/P03", R"({"totalV":0,"totalF":0})");
    testing::internal::CaptureStdout();
    logIn();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(messages.empty()) << messageTexts().join("; ").toStdString();
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03", "P04" }));
    EXPECT_EQ(form->lblDtRec->text(), "4");
    EXPECT_EQ(form->EdKode->text(), "P01");
    EXPECT_EQ(form->EdTgl1->date(), QDate(1990, 7, 5));
    EXPECT_EQ(form->SalJml->value(), 7);
    EXPECT_EQ(form->SaldoB->value(), 120) << "the branch balances load after the list";

    for (int row : { 2, 3 }) {
        SCOPED_TRACE(row);
        // A date is set first, so the test proves that Get_ItemID clears the field rather than
        // leaving it as it was.
        form->EdTgl1->setDate(QDate(2000, 1, 1));
        form->Get_ItemID(row);
        EXPECT_EQ(form->asgData->cell(13, row), "");
        // It used to show today's date, which reads as a birth date.
        EXPECT_EQ(ui::optionalDate(form->EdTgl1), QDate());
        EXPECT_EQ(form->EdTgl1->text().trimmed(), "") << "no date shows nothing";
    }
    EXPECT_TRUE(messages.empty()) << messageTexts().join("; ").toStdString();
}

TEST_F(MainWindowTest, AListCutShortKeepsItsRowsAndTheDiagnosticLineSaysSo)
{
    const std::string sent = R"({"data":[{"KodeID":"P01","Nama":"A"},{"KodeID":"P02","Na)";
    // n is the body's length in bytes. The first case expects the transport to report n bytes out
    // of twice that.
    const std::string n = std::to_string(sent.size());
    // Where the transport cannot tell the cut, the broken JSON is what the line says.
    const std::pair<FakeServer::Cut, std::string> cases[] = {
        { FakeServer::Cut::AfterContentLength,
            "HttpError: Server menutup koneksi setelah " + n + " dari "
                + std::to_string(sent.size() * 2) + " byte\n" },
        { FakeServer::Cut::AtConnectionClose, "JsonError: " },
    };
    for (const auto &[framing, line] : cases) {
        SCOPED_TRACE(line);
        server().replyCut("/api/proGetCab/pro/C01", sent, framing);
        testing::internal::CaptureStdout();
        logIn();
        const std::string out = testing::internal::GetCapturedStdout();
        // Only as many characters as the expected line are compared, so "JsonError: " checks just
        // the prefix.
        EXPECT_EQ(out.substr(0, line.size()), line);
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_TRUE(messages.empty()) << messageTexts().join("; ").toStdString();
        EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02" }));
        EXPECT_TRUE(form->pnMenu->isVisible()) << "the window stays usable";
        // Logs out so the next case starts from a fresh log-in.
        form->cmdLogin2->click();
    }
}

TEST_F(MainWindowTest, AListNestedBeyondAnyDepthEndsInAJsonErrorAndKeepsItsRows)
{
    // The second row's name opens 100000 nested arrays, or 100000 nested objects, and never closes
    // them. Parsing must end in a JsonError.
    for (const QByteArray &level : { QByteArray("["), QByteArray(R"([{"":)") }) {
        SCOPED_TRACE(level.toStdString());
        server().reply("/api/proGetCab/pro/C01",
            R"({"data":[{"KodeID":"P01","Nama":"A"},{"Nama":)"
                + level.repeated(100000).toStdString());
        testing::internal::CaptureStdout();
        logIn();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("JsonError: ", 0), 0u) << out;
        // The row that was started at the break is kept, with an empty code.
        EXPECT_EQ(visibleCodes(), (QStringList { "P01", "" }));
        EXPECT_TRUE(form->pnMenu->isVisible()) << "the window stays usable";
        EXPECT_TRUE(messages.empty());
        form->cmdLogin2->click();
    }
}

// An HTTP 500 on the list stops the log-in. The message is the status line, the grid is left empty
// and the logged-out buttons stay.
TEST_F(MainWindowTest, AnUnreachableListStopsTheLoginWithItsMessage)
{
    server().reply("/api/proGetCab/pro/C01", "gone", 500);
    logIn();
    EXPECT_EQ(messageTexts(), QStringList { "HTTP/1.1 500 Internal Server Error" });
    EXPECT_EQ(form->asgData->dataRowCount(), 0);
    EXPECT_FALSE(form->pnMenu->isVisible());
    EXPECT_FALSE(form->MMenu->isVisible());
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_TRUE(form->cmdExit->isVisible());
    EXPECT_EQ(form->cmdLogin->text(), "Log In");
}

// The server check now fails, yet logging out must still work. The branch code stays in dtModul,
// so the next log-in needs no new setup.
TEST_F(MainWindowTest, LogOutNeedsNoServerAndKeepsTheSession)
{
    logIn();
    server().reply("/api/server/cekServer", "x", 500);
    form->cmdLogin2->click();
    EXPECT_FALSE(form->pnMenu->isVisible());
    EXPECT_FALSE(form->MMenu->isVisible());
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_TRUE(form->cmdExit->isVisible());
    EXPECT_FALSE(form->cmdLogin2->isVisible());
    EXPECT_EQ(form->cmdLogin->text(), "Log In");
    EXPECT_EQ(form->lblUser->text(), "");
    EXPECT_EQ(dtModul().pm_Kode, "C01");

    server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
    logIn();
    EXPECT_EQ(visibleCodes(), (QStringList { "P01", "P02", "P03" }));
}

TEST_F(MainWindowTest, CancellingTheLoginStaysLoggedOut)
{
    // The handler closes the log-in dialog with its own close button, so no user is ever set.
    answerNextModal([](QWidget *login) { login->findChild<QPushButton *>("cmdClose")->click(); });
    form->cmdLogin->click();
    EXPECT_TRUE(form->cmdLogin->isVisible());
    EXPECT_EQ(form->cmdLogin->text(), "Log In");
    EXPECT_FALSE(form->MMenu->isVisible());
    EXPECT_TRUE(dtModul().pm_User.isEmpty());
}

TEST_F(MainWindowTest, BrowseAndEditModesSwitchTheirPanels)
{
    logIn();
    // false switches to editing: the list and top panel are disabled and the input panel is
    // enabled except the code field. The save panel replaces the edit panel. true reverses this.
    form->Buka_BTN(false);
    EXPECT_FALSE(form->pnData->isEnabled());
    EXPECT_FALSE(form->pnAtas->isEnabled());
    EXPECT_TRUE(form->pnInput->isEnabled());
    EXPECT_FALSE(form->EdKode->isEnabled());
    EXPECT_TRUE(form->EdPhone->isEnabled());
    EXPECT_TRUE(form->pnSave->isVisible());
    EXPECT_FALSE(form->pnEdit->isVisible());
    form->Buka_BTN(true);
    EXPECT_TRUE(form->pnData->isEnabled());
    EXPECT_FALSE(form->pnInput->isEnabled());
    EXPECT_FALSE(form->pnSave->isVisible());
}

TEST_F(MainWindowTest, EnterMovesTheFocusTwoStops)
{
    logIn();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setFocus();
    // Return in the first filter box skips the second box and lands on the grid.
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->asgData->hasFocus(); }))
        << "past Edit2 to the grid";
}

TEST_F(MainWindowTest, ServerTextsAreShownAsTextNotMarkup)
{
    server().reply("/api/voucherGet/getProVoucher/C01",
        R"({"data":[{"Nama":"<b>Cabang</b> &amp; Co","Pemilik":"<img src=x>"}],"totalV":1,"totalF":1})");
    logIn();
    // Every label that can show server text must be plain text. Markup and entities then appear
    // literally, as the "&amp;" in lblNamaC shows.
    for (QLabel *label : { form->lblNamaC, form->lblMilikC, form->lblNama, form->lblKet }) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    EXPECT_EQ(form->lblNamaC->text(), "<b>Cabang</b> &amp; Co");
}

TEST_F(MainWindowTest, TheStagingDatabaseLivesFromFirstShowToClose)
{
    // The staging file has an .mdb name but is opened as SQLite here, and must already hold its
    // four tables once the window is shown.
    const QString staging = QDir(folder()).filePath("DtTmp.mdb");
    ASSERT_TRUE(QFile::exists(staging));
    {
        // The inner scope closes the test's own connection before the form closes, so the test
        // holds no open handle when the form removes the file.
        sqlite::Connection db(staging, sqlite::Connection::Mode::OpenExisting);
        auto tables = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' "
                                 "AND name NOT LIKE 'sqlite_%' ORDER BY name");
        QStringList names;
        while (tables.step())
            names << tables.columnText(0);
        EXPECT_EQ(names, (QStringList { "Tr_Person", "Tr_Promotor", "Tr_Voucher", "st_Tahun" }));
    }

    // Closing the window must delete the staging file.
    form->close();
    EXPECT_FALSE(QFile::exists(staging));
}

namespace {

// No shared form: each test here builds its window after choosing the conditions it starts under.
class UnwritableFolderTest : public WidgetTest
{
};

} // namespace

TEST_F(UnwritableFolderTest, TheProgramSaysOnceWhatItCannotWriteAndStillWorks)
{
    server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
    // Points the program at a folder that does not exist, so neither BD1.ini nor DtTmp.mdb can be
    // written.
    setProgramFolder(QDir(folder()).filePath("not/there"));
    // Declared before the form, so the form is destroyed first and dtModul outlives it.
    TfDtModul dt;
    TfMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.lblKet->text().isEmpty(); }));
    // One message names both unwritable files. The server status is still shown afterwards.
    ASSERT_EQ(messages.size(), 1u) << messageTexts().join("; ").toStdString();
    EXPECT_TRUE(messages[0].text.contains("BD1.ini"));
    EXPECT_TRUE(messages[0].text.contains("DtTmp.mdb"));
    EXPECT_EQ(form.lblKet->text(), "Anda Terkoneksi Ke SERVER");

    // Refreshing goes through the start path again, but the message must not repeat.
    form.findChild<QPushButton *>("refreshButton")->click();
    EXPECT_EQ(messages.size(), 1u) << "said once";
    EXPECT_TRUE(form.cmdLogin->isVisible());
}

namespace {

class StartStatusTest : public WidgetTest
{
};

} // namespace

// Before its first check the status showed the labels' names; offline it said "On-Line".
TEST_F(StartStatusTest, AServerNotReachedSaysSoAndNothingShowsBeforeTheAnswer)
{
    // The failing answer is registered before the form exists, so the very first check at show
    // time fails.
    server().reply("/api/server/cekServer", "down", 503);
    TfDtModul dt;
    TfMainForm form;
    // Before show, the status labels must be empty rather than showing placeholder text.
    for (const QLabel *label : { form.lblOL, form.lblSta, form.lblKet }) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->text(), "") << "not the control's name";
    }
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.lblKet->text().isEmpty(); }));
    EXPECT_EQ(form.lblOL->text(), "Off-Line");
    EXPECT_EQ(form.lblOL->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    EXPECT_EQ(form.lblKet->text(), "Jaringan SERVER Bermasalah, Coba Hub. Pusat");
    EXPECT_FALSE(form.cmdLogin->isVisible());
}

TEST_F(MainWindowTest, TheFramelessWindowMinimisesAndClosesFromTheKeyboard)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The window has no title bar, so Ctrl+M minimises it and Alt+F4 closes it. Closing also
    // removes the staging file.
    QTest::keyClick(form.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(form->windowState() & Qt::WindowMinimized);
    form->showNormal();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F4, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("DtTmp.mdb")));
}

TEST_F(MainWindowTest, WindowsAreFoundByNameAndPlacedOverTheContentPanel)
{
    // The second lookup by the same name must return the same object.
    QDialog *first = ui::findOrCreateWindow<QDialog>("fSaldo", form.get());
    EXPECT_EQ(ui::findOrCreateWindow<QDialog>("fSaldo", form.get()), first)
        << "found, not made again";

    first->resize(300, 200);
    form->Buat_FORM(first, "fSaldo");
    const QPoint contentTop = form->pnUtama->mapToGlobal(QPoint(0, 0));
    // Buat_FORM centres the window on the content panel, with each half-pixel rounded to even. For
    // example, if nLb were 801, (801 - 300) / 2 = 250.5, which rounds to 250.
    const QPoint centred = contentTop
        + QPoint(
            ui::roundHalfEven((form->nLb - 300) / 2.0), ui::roundHalfEven((form->nTg - 200) / 2.0));
    EXPECT_EQ(first->pos(), centred);

    first->resize(300, form->nTg + 50);
    form->Buat_FORM(first, "fSaldo");
    // QRect::bottom() is top + height - 1, so adding 1 gives the first row below the available
    // area.
    const int screenBottom = form->screen()->availableGeometry().bottom() + 1;
    // A window taller than the panel starts at the panel's top. It is moved up only as far as
    // needed to keep its bottom on the screen.
    EXPECT_EQ(first->pos().y(), std::min(contentTop.y(), screenBottom - first->height()))
        << "a taller window starts at the top of the panel, as far as the screen lets it";
    delete first;
}

namespace {

// The fake server's answers for every view window, for the promoter P01 of branch C01.
void replyToTheViews(FakeServer &server)
{
    // Builds "first/last" for the current month. The last day is the first day plus daysInMonth -
    // 1. The transaction view asks for this range.
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    const std::string month = first.toString("yyyy-MM-dd").toStdString() + "/"
        + first.addDays(today.daysInMonth() - 1).toString("yyyy-MM-dd").toStdString();
    server.reply("/api/voucherGet/getList/C01",
        R"({"DataF":[],"DataV":[{"Tanggal":"2024-01-01","VoucherID":"VC1"}]})");
    server.reply("/api/voucherGet/getList/P01",
        R"({"DataF":[{"Tanggal":"2024-01-02","VoucherID":"FP1"}],"DataV":[{"Tanggal":"2024-01-03","VoucherID":"VP1"}]})");
    server.reply("/api/userGet/updOtorPass/P01", R"({"Data":"KEY-P01"})");
    // The trailing "/1" and the month range are part of the path that the transaction view
    // requests for P01.
    server.reply("/api/voucherGet/voucCabang/Pro/P01/" + month + "/1",
        R"({"DtPro":[],"DtVoucher":[],"data":[{"Tanggal":"2024-01-04","Dispos":"Sekolah","Jumlah":3,"JmlFree":1,"ProID":"P01"}]})");
    server.reply("/api/server/MyTopTen/C01",
        R"({"Pesan":"OK","dataPro":[{"KodeID":"P01","Nama":"Asep","Jml":12}],"dataCab":[{"KodeID":"C01","Nama":"Bandung","Jml":1234}]})");
    server.reply("/api/server/MyTopCab/C01",
        R"({"dataRes":[{"KodeID":"P01","Nama":"Asep","Jml":12,"Ke":2}]})");
    server.reply("/api/userGet/updUserPass/demo/baru", R"({"Pesan":"OK"})");
}

// Looks a child up by object name, so a view's controls can be read without including its header.
template <typename W> W *child(QWidget *window, const char *name)
{
    return window->findChild<W *>(QString::fromLatin1(name));
}

int rowsOf(QWidget *window, const char *grid)
{
    // Counts the data rows of the named grid.
    return child<StringGrid>(window, grid)->dataRowCount();
}

} // namespace

TEST_F(MainWindowTest, EachViewOpensFromItsControlWithTheValuesItNeeds)
{
    replyToTheViews(server());
    logIn();
    // The spaces around the code test two things: the requests are registered under a bare "P01",
    // so the views must trim it, while the user view and the transaction view show the text as
    // typed.
    form->EdKode->setText(" P01 ");
    // A stale header is set so the end of the test can show that the views put the session's name
    // back.
    form->lblNama->setText("stale");
    struct Case
    {
        const char *control;
        const char *window;
        // Passed to answerNextModal as the readiness test, and checked again inside the handler.
        std::function<bool(QWidget *)> loaded;
        std::function<void(QWidget *)> check;
        bool kept; // not destroyed when it closes
    };
    const Case cases[] = {
        { "AdvGlassButton1", "fSaldo", [](QWidget *w) { return rowsOf(w, "ASGJml") == 1; },
            [&](QWidget *w) {
                EXPECT_EQ(child<QLabel>(w, "lblHost")->text(), form->lblHost->text());
                EXPECT_EQ(child<QLabel>(w, "lblNama")->text(), "C01");
                EXPECT_EQ(child<StringGrid>(w, "ASGJml")->cell(1, 1), "2024-01-02");
            },
            false },
        { "AdvGlassButton3", "fSaldoPro", [](QWidget *w) { return rowsOf(w, "ASGFre") == 1; },
            [](QWidget *w) {
                EXPECT_EQ(child<QLabel>(w, "lblNama")->text(), "P01");
                EXPECT_EQ(rowsOf(w, "ASGJml"), 1);
            },
            false },
        { "AdvGlassButton4", "fUsPro",
            [](QWidget *w) { return !child<QLineEdit>(w, "EdPass")->text().isEmpty(); },
            [](QWidget *w) {
                EXPECT_EQ(child<QLineEdit>(w, "EdPass")->text(), "KEY-P01");
                EXPECT_EQ(child<QLineEdit>(w, "EdKode")->text(), " P01 ");
                EXPECT_EQ(child<QLineEdit>(w, "EdNama")->text(), "Asep Sunandar");
                EXPECT_EQ(child<QLineEdit>(w, "EdPemilik")->text(), "Asep");
                EXPECT_EQ(child<QLineEdit>(w, "EdArea")->text(), "Bandung");
            },
            false },
        { "AdvGlassButton9", "fTranVoucher", [](QWidget *w) { return rowsOf(w, "AsgDetail") == 1; },
            [](QWidget *w) { EXPECT_EQ(child<QLabel>(w, "lblPer")->text(), " P01 "); }, false },
        { "btnTopTen", "fSelTopTen", [](QWidget *w) { return rowsOf(w, "asgDtCabPro") == 1; },
            [](QWidget *w) {
                EXPECT_EQ(child<QLabel>(w, "lblCapPro")->text(), "Top Ten Promotor (C01)");
                EXPECT_EQ(rowsOf(w, "asgData"), 1);
                EXPECT_EQ(rowsOf(w, "asgDtPro"), 1);
            },
            false },
        { "changePasswordAction", "fUpdLogin", [](QWidget *) { return true; },
            [](QWidget *w) {
                EXPECT_EQ(child<QLineEdit>(w, "EdUser")->text(), "demo");
                child<QLineEdit>(w, "EdPass")->setText("baru");
                child<QPushButton>(w, "cmdOK")->click();
            },
            true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        bool answered = false;
        answerNextModal(
            [&](QWidget *modal) {
                answered = true;
                EXPECT_EQ(modal->objectName(), c.window);
                EXPECT_TRUE(c.loaded(modal));
                c.check(modal);
                modal->close();
            },
            c.loaded);
        // Each control is either a button on the form or a menu action; which one is decided by
        // lookup.
        if (auto *button = form->findChild<QAbstractButton *>(c.control))
            button->click();
        else
            form->findChild<QAction *>(c.control)->trigger();
        EXPECT_TRUE(answered);
        // Windows that are not kept must be destroyed by closing, so a lookup by name finds
        // nothing.
        EXPECT_EQ(ui::findWindow(c.window) != nullptr, c.kept);
    }
    // The password dialog is the only view that produces a message, and its change becomes the
    // session's password.
    EXPECT_EQ(messageTexts(), QStringList { "Password Sudah Di-Update......!" });
    EXPECT_EQ(dtModul().pm_Pass, "baru");
    EXPECT_EQ(form->lblNama->text(), "Demo Cabang") << "the header shows the session's name";
}

TEST_F(MainWindowTest, TheTopTenWindowMadeAtStartIsUsedOnceAndMadeAfreshAfterwards)
{
    replyToTheViews(server());
    logIn();
    // A top-ten window is made before any opening. QPointer tracks whether it has been deleted.
    QPointer<QWidget> atStart = new TfSelTopTen(form.get());
    QPointer<QWidget> opened[2];
    for (QPointer<QWidget> &window : opened) {
        answerNextModal(
            [&](QWidget *modal) {
                window = modal;
                // Return closes the modal. The loop then waits until the window the handler saw
                // has been destroyed.
                QTest::keyClick(modal, Qt::Key_Return);
            },
            [](QWidget *modal) { return rowsOf(modal, "asgDtCabPro") == 1; });
        form->btnTopTen->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); })) << "destroyed on close";
    }
    // The first opening showed and destroyed the window made at start; the second made a new one.
    EXPECT_TRUE(atStart.isNull()) << "the first opening showed the window made at start";
    EXPECT_EQ(ui::findWindow("fSelTopTen"), nullptr);
}
