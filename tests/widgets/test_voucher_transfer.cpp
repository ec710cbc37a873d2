/*
 * Tests the voucher transfer dialog, first on its own and then opened modally from the main
 * window. The first fixture sets the global branch balances nSaldoB and nSaldoF and the module
 * code that ends the POST target, then checks how Save and leaving an amount field refuse input,
 * and which body a Save posts. The second logs in through the main window with replies for the
 * promoter list and both balances, drives the modal dialog through answerNextModal, and checks how
 * the main window's four balances move after an accepted, refused, failed or lost answer. Every
 * server reply is registered before the click that sends its request.
 */
#include "MainWindowFixture.h"

#include "ui/Windows.h"
#include "vouchers/TfEntVoucher.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// The POST target, ending in the module code C01 both fixtures use.
const char *const TransferTarget = "/api/voucherPos/editCabVoucher/C01";

// The window on its own, as the main window leaves it before showing it.
class TransferWindowTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        // The branch balances are globals the window checks amounts against: 120 paid and 30 free
        // may be sent whole, one more is refused.
        WidgetTest::SetUp();
        dtModul().pm_Kode = "C01";
        server().reply(TransferTarget, R"({"Pesan":"OK"})");
        nSaldoB = 120;
        nSaldoF = 30;
        window = new TfEntVoucher;
        // Without delete-on-close, Save or Cancel only hides the window, so tests can still read
        // result() and isVisible(); TearDown deletes it.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->EdKodeID->setText("P01");
        window->show();
        window->activateWindow();
        // The focus checks below need an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        delete window;
        WidgetTest::TearDown();
    }

    // Setting texts directly sends no focus events, so no leave-field check runs and only Save
    // checks them.
    void fill(const QString &paid, const QString &free, const QString &dispos)
    {
        window->SkBayar->setText(paid);
        window->SkFree->setText(free);
        window->EdDispos->setText(dispos);
    }

    // Lets a queued leave-field check run.
    static void settle() { QTest::qWait(1); }

    // Uses the current locale's decimal point, so the fraction reads as one in whatever locale the
    // tests run.
    static QString decimal(const char *whole, const char *fraction)
    {
        return QString::fromLatin1(whole) + QLocale().decimalPoint()
            + QString::fromLatin1(fraction);
    }

    TfEntVoucher *window = nullptr;
};

} // namespace

// The fixture set only EdKodeID; the amounts start at 0, the date cannot be edited and the size is
// fixed.
TEST_F(TransferWindowTest, ShowingStartsFromZeroWithTheFocusOnThePaidAmount)
{
    EXPECT_EQ(window->SkBayar->text(), "0");
    EXPECT_EQ(window->SkFree->text(), "0");
    EXPECT_EQ(window->EdDispos->text(), "");
    EXPECT_FALSE(window->EdTgl->isEnabled());
    EXPECT_EQ(window->size(), QSize(359, 323));
    EXPECT_EQ(QApplication::focusWidget(), window->SkBayar);
}

TEST_F(TransferWindowTest, TheSaveRefusesWhatMayNotBeSentWhetherOrNotTheFieldWasLeft)
{
    struct Case
    {
        QString paid, free, dispos;
        QString message;
        const char *focus;
    };
    // Each case breaks one rule: both amounts zero or empty, a Dispos of spaces only, paid above
    // 120, free above 30, a negative amount, or a fraction. Focus goes to the field at fault and
    // the window stays open with no result.
    const Case cases[] = {
        { "0", "0", "Jual", "Jml. Voucher & Free, Salah Satu Harus Diisi ....!", "SkBayar" },
        { "", "", "Jual", "Jml. Voucher & Free, Salah Satu Harus Diisi ....!", "SkBayar" },
        { "2", "0", "   ", "Disposisi, Harus Diisi ....!", "EdDispos" },
        { "121", "0", "Jual", "Jml. Voucher Pusat, Tidak Mencukupi ....!", "SkBayar" },
        { "0", "31", "Jual", "Jml. Free Pusat, Tidak Mencukupi ....!", "SkFree" },
        { "-1", "3", "Jual", "Jml. Voucher Tidak Boleh Lebih Kecil Dari NOL (0) ....!", "SkBayar" },
        { "1", "-2", "Jual", "Jml. Voucher Free Tidak Boleh Lebih Kecil Dari NOL (0) ....!",
            "SkFree" },
        { decimal("2", "5"), "0", "Jual", "Jml. Voucher Harus Bilangan Bulat ....!", "SkBayar" },
        { "0", decimal("0", "01"), "Jual", "Jml. Voucher Free Harus Bilangan Bulat ....!",
            "SkFree" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.paid + " / " + c.free + " / " + c.dispos).toStdString());
        // Cleared per case because each case expects exactly one message.
        messages.clear();
        fill(c.paid, c.free, c.dispos);
        window->btnSave->click();
        // Lets any queued leave-field check run, so a check repeating the Save's message would
        // show as a second message.
        settle();
        ASSERT_EQ(messageTexts(), QStringList { c.message });
        EXPECT_EQ(messages[0].title, "Korvan");
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->result(), 0);
    }
    // No refused save reaches the server.
    EXPECT_TRUE(server().requests("POST").empty());
}

TEST_F(TransferWindowTest, LeavingAnAmountChecksItAgainstTheBranch)
{
    struct Case
    {
        const char *field;
        QString text;
        QString message; // none when empty
        QColor colour;
    };
    // 120 and 30 equal the balances and pass; an amount over the balance or a fraction keeps the
    // text blue with a message, while a negative amount turns it red.
    const Case cases[] = {
        { "SkBayar", "120", "", Qt::blue }, // the whole balance may go
        { "SkBayar", "121", "Jml. Voucher Pusat, Tidak Mencukupi ....!", Qt::blue },
        { "SkBayar", "-5", "Jml. Voucher Tidak Boleh Lebih Kecil Dari NOL (0) ....!", Qt::red },
        { "SkFree", "30", "", Qt::blue },
        { "SkFree", "31", "Jml. Free Pusat, Tidak Mencukupi ....!", Qt::blue },
        { "SkFree", decimal("1", "5"), "Jml. Voucher Free Harus Bilangan Bulat ....!", Qt::blue },
    };
    // Tab and Enter both leave the field and must trigger the same check.
    for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Return }) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.field) + " '" + c.text.toStdString() + "' "
                + (key == Qt::Key_Tab ? "Tab" : "Enter"));
            messages.clear();
            // The same window serves every case, so both amounts and Dispos are reset first.
            fill("0", "0", "");
            auto *field = window->findChild<QLineEdit *>(c.field);
            field->setFocus();
            field->setText(c.text);
            QTest::keyClick(field, key);
            settle();
            settle();
            EXPECT_EQ(
                messageTexts(), c.message.isEmpty() ? QStringList() : QStringList { c.message });
            EXPECT_EQ(field->palette().color(QPalette::Text), c.colour);
            if (!c.message.isEmpty()) {
                EXPECT_EQ(messages[0].title, "Korvan");
                EXPECT_EQ(QApplication::focusWidget(), field) << "the focus is back in the field";
                EXPECT_EQ(field->selectedText(), c.text) << "typing replaces the refused amount";
            } else {
                // An accepted amount lets focus move on.
                EXPECT_NE(QApplication::focusWidget(), field);
            }
        }
    }
}

TEST_F(TransferWindowTest, LeavingForCancelChecksNothingAndCancels)
{
    window->SkBayar->setFocus();
    window->SkBayar->setText("-5");
    // Clicking Cancel takes focus from a field holding -5, yet no check runs: no message, the
    // window is rejected and hidden, nothing is posted.
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    settle();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(server().requests("POST").empty());
}

TEST_F(TransferWindowTest, TheAmountFieldsTakeNumbersButNoBackspace)
{
    window->SkBayar->setFocus();
    window->SkBayar->selectAll();
    // The letter x is dropped and Backspace is ignored, so 12 stays.
    QTest::keyClicks(window->SkBayar, "1x2");
    QTest::keyClick(window->SkBayar, Qt::Key_Backspace);
    EXPECT_EQ(window->SkBayar->text(), "12");
}

TEST_F(TransferWindowTest, TheServerReceivesPlainDigitsAndTheTextsAsTyped)
{
    // The paid amount carries the locale's group separator; the body must hold the plain digits
    // 1000.
    fill("1" + QLocale().groupSeparator() + "000", "0",
        QString::fromUtf8(" Jual \"ke\" sekolah \\ é "));
    // Raised so 1000 passes the balance check.
    nSaldoB = 5000;
    window->btnSave->click();
    ASSERT_EQ(server().requests("POST").size(), 1u);
    const FakeServer::Request post = server().requests("POST")[0];
    EXPECT_EQ(post.target, TransferTarget);
    EXPECT_EQ(post.contentType, "application/json");
    EXPECT_EQ(post.accept, "*/*");
    // Amounts and balances go as strings; Dispos keeps its outer spaces, with quotes and backslash
    // escaped and the non-ASCII letter unchanged; Ket is empty.
    EXPECT_EQ(post.body,
        R"({"KodeID":"P01","Jumlah":"1000","JmlFree":"0","SaldoJ":"0","SaldoF":"0",)"
        R"("Dispos":" Jual \"ke\" sekolah \\ é ","Ket":"","UserID":"user"})");
    // Success carries its own title, unlike the refusals.
    EXPECT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });
    EXPECT_EQ(messages[0].title, "Korvan FingerPrint");
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

namespace {

// The window as the main window opens it, with the promoter P01 chosen.
class TransferFromMainWindowTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // The branch's promoters, the branch balances 120 and 30, and P01's balances 7 and 2,
        // which logIn loads with P01 chosen.
        server().reply("/api/proGetCab/pro/C01",
            R"({"data":[{"KodeID":"P01","Nama":"Asep"},{"KodeID":"P02","Nama":"Budi"}]})");
        server().reply("/api/voucherGet/getProVoucher/C01",
            R"({"data":[{"Nama":"Cabang","Pemilik":"Ani"}],"totalV":120,"totalF":30})");
        server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":7,"totalF":2})");
        server().reply(TransferTarget, R"({"Pesan":"OK"})");
        logIn();
        ASSERT_EQ(form->EdKode->text(), "P01");
    }

    // Opens the transfer window and lets `use` work in it while it is modal.
    void transfer(const std::function<void(TfEntVoucher &)> &use)
    {
        // Registered before the click, which returns only once the modal window closes, so use
        // runs while the window is open.
        answerNextModal([use](QWidget *modal) {
            auto *window = qobject_cast<TfEntVoucher *>(modal);
            ASSERT_TRUE(window);
            use(*window);
        });
        form->findChild<QPushButton *>("AdvGlassButton2")->click();
    }

    std::array<int, 4> balances() const
    {
        // Promoter paid and free, then branch paid and free, as the main form shows them.
        return { form->SalJml->value(), form->SalFre->value(), form->SaldoB->value(),
            form->SaldoF->value() };
    }
};

// Fills the three fields and saves; in the main-window tests it runs inside the modal callback.
void enter(TfEntVoucher &w, const char *paid, const char *free, const char *dispos)
{
    w.SkBayar->setText(paid);
    w.SkFree->setText(free);
    w.EdDispos->setText(dispos);
    w.btnSave->click();
}

} // namespace

TEST_F(TransferFromMainWindowTest, AnAcceptedTransferMovesTheAmountsWithoutReloading)
{
    // Requests so far, so the single new one can be counted.
    const std::size_t asked = server().requests().size();
    transfer([](TfEntVoucher &w) {
        EXPECT_EQ(w.objectName(), "fEntVoucher");
        EXPECT_EQ(w.EdKodeID->text(), "P01");
        EXPECT_EQ(w.SaldoB->value(), 7);
        EXPECT_EQ(w.SaldoF->value(), 2);
        // The branch balances from the login reach the window through the two globals.
        EXPECT_EQ(nSaldoB, 120);
        EXPECT_EQ(nSaldoF, 30);
        enter(w, "3", "1", "Jual");
    });
    EXPECT_EQ(messageTexts(), QStringList { "Data Sudah Di-Update" });
    // Promoter 7+3 and 2+1, branch 120-3 and 30-1, moved locally without reading the balances
    // again.
    EXPECT_EQ(balances(), (std::array { 10, 3, 117, 29 }));
    ASSERT_EQ(server().requests().size(), asked + 1) << "one POST, nothing reloaded";
    EXPECT_EQ(server().requests().back().target, TransferTarget);
    EXPECT_EQ(ui::findWindow("fEntVoucher"), nullptr) << "destroyed on close";
}

// The branch panel used to keep the balance from before the transfer while the footer moved.
TEST_F(TransferFromMainWindowTest, TheBranchPanelShowsWhatATransferLeft)
{
    // The branch panel's two labels, compared with the footer further down.
    const auto branchPanel = [this] {
        return std::pair { form->lblJVou->text(), form->lblJFre->text() };
    };
    ASSERT_EQ(branchPanel(), std::pair(QString("120"), QString("30")));
    // A refusal first: the panel must stay at 120 and 30.
    server().reply(TransferTarget, R"({"Pesan":"NO"})");
    transfer([](TfEntVoucher &w) {
        enter(w, "3", "1", "Jual");
        w.btnCancel->click();
    });
    EXPECT_EQ(branchPanel(), std::pair(QString("120"), QString("30"))) << "refused: nothing moved";

    server().reply(TransferTarget, R"({"Pesan":"OK"})");
    transfer([](TfEntVoucher &w) { enter(w, "5", "2", "Jual"); });
    // 120-5 and 30-2.
    EXPECT_EQ(branchPanel(), std::pair(QString("115"), QString("28")));
    EXPECT_EQ(form->SaldoB->value(), 115) << "the footer agrees";
    EXPECT_EQ(form->SaldoF->value(), 28);
}

TEST_F(TransferFromMainWindowTest, ARefusedOrFailedTransferKeepsTheWindowAndMovesNothing)
{
    // Each case gives the POST reply, its status and the one expected message: a Pesan other than
    // OK comes as a task message quoting it, while an HTTP error or a reply without Pesan, matched
    // case-sensitively, is an error.
    const ReplyAndMessage cases[] = {
        { R"({"Pesan":"Saldo Voucher Cabang Tidak Mencukupi"})", 200, ui::MessageKind::Task,
            "Transaksi voucher ditolak server: Saldo Voucher Cabang Tidak Mencukupi" },
        { R"({"Pesan":"NO"})", 200, ui::MessageKind::Task, "Transaksi voucher ditolak server: NO" },
        { "busy", 503, ui::MessageKind::Error, "HTTP/1.1 503 Service Unavailable" },
        { R"({"pesan":"OK"})", 200, ui::MessageKind::Error,
            "Balasan server tidak memuat member \"Pesan\"" },
    };
    for (const ReplyAndMessage &c : cases) {
        SCOPED_TRACE(c.reply);
        messages.clear();
        server().reply(TransferTarget, c.reply, c.status);
        transfer([&](TfEntVoucher &w) {
            enter(w, "3", "1", "Jual");
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.SkBayar->text(), "3") << "what the user entered stays";
            EXPECT_EQ(w.SkFree->text(), "1");
            EXPECT_EQ(w.EdDispos->text(), "Jual");
            w.btnCancel->click();
        });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        EXPECT_EQ(messages[0].text, c.message);
        // The main form is not reset between cases, so unchanged balances also show that no
        // earlier case moved them.
        EXPECT_EQ(balances(), (std::array { 7, 2, 120, 30 }));
    }
}

TEST_F(TransferFromMainWindowTest, ATransferWhoseAnswerWasLostIsSettledByTheBalancesReadAgain)
{
    using Loss = FakeServer::Loss;
    const std::string promoterBalance = "/api/voucherGet/getTotVoucher/P01";
    const std::string branchBalance = "/api/voucherGet/getProVoucher/C01";
    // A branch balance reply with the given amounts.
    const auto branchReply = [](int paid, int free) {
        return R"({"data":[{"Nama":"Cabang","Pemilik":"Ani"}],"totalV":)" + std::to_string(paid)
            + R"(,"totalF":)" + std::to_string(free) + "}";
    };
    struct Case
    {
        const char *what;
        Loss loss;
        bool pressBatal;
        // What the server holds once it has taken the transfer (or not).
        std::function<void()> effect;
        QStringList told; // parts of the one message
        bool closed;
        std::array<int, 4> shown; // the main window's balances afterwards
    };
    auto &s = server();
    // The POST's answer is lost, then the balances are read again: 10/3 and 117/29, the old ones
    // moved by 3 and 1, mean recorded and the window closes; unchanged balances mean not recorded
    // and the window stays for another save; any other balances, or none readable, leave the
    // outcome unknown, and the message names the view to check while the form shows what was read.
    const Case cases[] = {
        { "recorded, then the connection broke", Loss::CutAfterHeaders, false,
            [&] {
                s.reply(promoterBalance, R"({"totalV":10,"totalF":3})");
                s.reply(branchBalance, branchReply(117, 29));
            },
            { "Server menutup koneksi setelah 0 dari 15 byte", "transaksi voucher tercatat" }, true,
            { 10, 3, 117, 29 } },
        { "not recorded, the user pressed Batal", Loss::NoAnswer, true, [] {},
            { "dibatalkan", "transaksi voucher tidak tercatat", "simpan lagi" }, false,
            { 7, 2, 120, 30 } },
        { "someone else moved vouchers meanwhile", Loss::CutAfterHeaders, false,
            [&] {
                s.reply(promoterBalance, R"({"totalV":10,"totalF":3})");
                s.reply(branchBalance, branchReply(100, 29));
            },
            { "tidak diketahui", "promotor Bayar 10, Free 3; cabang Bayar 100, Free 29",
                "\"View Transaksi Voucher\"" },
            false, { 10, 3, 100, 29 } },
        { "the balances cannot be read again", Loss::CutAfterHeaders, false,
            [&] { s.reply(branchBalance, "busy", 503); },
            { "tidak diketahui", "saldo tidak dapat dibaca lagi (HTTP/1.1 503",
                "\"View Transaksi Voucher\"" },
            false, { 7, 2, 120, 30 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same server balances and form values, so cases do not depend
        // on each other.
        s.reply(promoterBalance, R"({"totalV":7,"totalF":2})");
        s.reply(branchBalance, branchReply(120, 30));
        form->SalJml->setValue(7);
        form->SalFre->setValue(2);
        form->SaldoB->setValue(120);
        form->SaldoF->setValue(30);
        // The server takes the POST, runs the effect, then loses the answer in the given way.
        s.loseAnswer(TransferTarget, c.loss, c.effect);
        std::unique_ptr<WaitWindowWatch> batal;
        if (c.pressBatal)
            batal = std::make_unique<WaitWindowWatch>(WaitWindowWatch::Action::PressBatal);
        messages.clear();
        const std::size_t asked = s.requests().size();
        bool closed = true;
        transfer([&](TfEntVoucher &w) {
            enter(w, "3", "1", "Jual");
            // Ended once the save has returned, so it cannot press anything later.
            batal.reset();
            closed = !w.isVisible();
            if (closed)
                return;
            EXPECT_EQ(w.SkBayar->text(), "3") << "the amounts stay for another save";
            // The window's promoter balance is refreshed to what the server was read to hold.
            EXPECT_EQ(w.SaldoB->value(), c.shown[0]) << "the promoter's balance the server holds";
            w.btnCancel->click();
        });
        ASSERT_EQ(messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        for (const QString &part : c.told)
            EXPECT_TRUE(messages[0].text.contains(part)) << messages[0].text.toStdString();
        // The not-recorded wording appears exactly in the case described as not recorded and in no
        // other.
        EXPECT_EQ(messages[0].text.contains("tidak tercatat"),
            QString(c.what).startsWith("not recorded"));
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(balances(), c.shown);
        std::vector<std::string> targets;
        for (std::size_t i = asked; i < s.requests().size(); ++i)
            targets.push_back(s.requests()[i].method + " " + s.requests()[i].target);
        // In every case the POST goes once and is never repeated by itself, followed by the two
        // balance reads in this order.
        EXPECT_EQ(targets,
            (std::vector<std::string> { std::string("POST ") + TransferTarget,
                "GET " + promoterBalance, "GET " + branchBalance }))
            << "one POST, never sent again, then the balances";
    }
}

TEST_F(TransferFromMainWindowTest, AfterATransferFoundNotRecordedTheUserMaySaveAgain)
{
    // A lost answer with no effect leaves the balances as they were, so the transfer is found not
    // recorded and the window stays open.
    server().loseAnswer(TransferTarget, FakeServer::Loss::CutAfterHeaders, [] {});
    transfer([&](TfEntVoucher &w) {
        enter(w, "3", "1", "Jual");
        ASSERT_TRUE(w.isVisible());
        // A normal reply registered now lets the user's second save through.
        server().reply(TransferTarget, R"({"Pesan":"OK"})");
        w.btnSave->click();
        EXPECT_FALSE(w.isVisible());
    });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].text.contains("tidak tercatat")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[1].text, "Data Sudah Di-Update");
    // Moved once, by the second save only.
    EXPECT_EQ(balances(), (std::array { 10, 3, 117, 29 }));
    EXPECT_EQ(server().requests("POST").size(), 2u) << "sent again by the user only";
}
