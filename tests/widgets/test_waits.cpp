// Waits the user can see and stop, through the real windows against a slow fake server.
#include "MainWindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

using WaitWindowTest = MainWindowFixture;

// The status label texts the tests compare against; lblKet shows one of them after each connection
// check.
const char *const Offline = "Jaringan SERVER Bermasalah, Coba Hub. Pusat";
const char *const Online = "Anda Terkoneksi Ke SERVER";

} // namespace

TEST_F(WaitWindowTest, ASlowListShowsTheWaitOverTheWindowThatAskedUntilItArrives)
{
    // The voucher totals answer at once, so only the promoter list keeps the user waiting.
    server().reply("/api/voucherGet/getProVoucher/C01", R"({"data":[],"totalV":1,"totalF":1})");
    server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":1,"totalF":1})");
    // The delay must outlast the moment the wait window appears; AFastServerShowsNoWait shows an
    // immediate reply never brings it up.
    server().replySlowly(
        "/api/proGetCab/pro/C01", R"({"data":[{"KodeID":"P01"}]})", std::chrono::milliseconds(60));
    // Made before logIn so it records the wait window from its first appearance.
    WaitWindowWatch watch;
    logIn();
    EXPECT_GE(watch.shownAfter(), 0) << "shown while the list trickled in";
    EXPECT_TRUE(watch.modalOverItsWindow());
    // Three texts are expected: the first waiting message, one elapsed-time update and the
    // received notice; on a different count the message prints them all.
    ASSERT_EQ(watch.texts().size(), 3) << watch.texts().join(" | ").toStdString();
    EXPECT_EQ(watch.texts()[0], "Menunggu jawaban server...");
    EXPECT_TRUE(watch.texts()[1].startsWith("Sudah menunggu ")) << watch.texts()[1].toStdString();
    EXPECT_TRUE(watch.texts()[2].startsWith("Diterima ")) << watch.texts()[2].toStdString();
    EXPECT_EQ(shownWaitWindow(), nullptr) << "gone with the answer";
    EXPECT_EQ(visibleCodes(), QStringList { "P01" });
    EXPECT_TRUE(messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(WaitWindowTest, AFastServerShowsNoWait)
{
    server().reply("/api/proGetCab/pro/C01", R"({"data":[{"KodeID":"P01"}]})");
    WaitWindowWatch watch;
    logIn();
    EXPECT_EQ(visibleCodes(), QStringList { "P01" });
    // -1 means the watch never saw a wait window.
    EXPECT_EQ(watch.shownAfter(), -1);
}

TEST_F(WaitWindowTest, ACancelledConnectionCheckShowsTheOfflineStateAtStartAndOnRefresh)
{
    auto *refresh = form->findChild<QPushButton *>("refreshButton");
    ASSERT_TRUE(refresh);
    EXPECT_EQ(form->lblKet->text(), Online);

    // The check gets no answer, so only the user can end the wait.
    server().stall("/api/server/cekServer");
    {
        // The watch presses Batal once the wait window shows; the inner scope ends the watch
        // before the status is read.
        WaitWindowWatch batal(WaitWindowWatch::Action::PressBatal);
        refresh->click();
        EXPECT_GE(batal.shownAfter(), 0);
    }
    EXPECT_EQ(form->lblKet->text(), Offline);
    EXPECT_FALSE(form->cmdLogin->isVisible());
    EXPECT_TRUE(messages.empty()) << "the status tells it";

    // A new start against the silent server: its first check is stopped with Escape.
    form.reset();
    {
        // The check runs as the new form starts, so the watch must exist before the form is made
        // and shown.
        WaitWindowWatch batal(WaitWindowWatch::Action::PressEscape);
        form = std::make_unique<TfMainForm>();
        form->show();
        // The label stays empty until the first check ends, so any text means the cancelled check
        // has finished; the wait is bounded at ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->lblKet->text().isEmpty(); }, 10000));
        EXPECT_GE(batal.shownAfter(), 0);
    }
    EXPECT_EQ(form->lblKet->text(), Offline);

    // Replacing the stall with an OK reply lets a refresh on the same form succeed.
    server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
    form->findChild<QPushButton *>("refreshButton")->click();
    EXPECT_EQ(form->lblKet->text(), Online) << "the program carries on";
    EXPECT_TRUE(form->cmdLogin->isVisible());
}
