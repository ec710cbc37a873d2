// The password change dialog against the fake server.
#include "WidgetTest.h"

#include "session/TfUpdLogin.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The dialog's success text, compared exactly with the message shown.
const char *const Changed = "Password Sudah Di-Update......!";
const char *const Refused = "Password Gagal Di-Update......!";

// The session values are set before the dialog is created and shown, because opening the dialog
// copies them into its fields, as the last test shows.
class PasswordChangeTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        dtModul().pm_User = "demo";
        dtModul().pm_Pass = "lama";
        dtModul().pm_Nama = "Demo Operator";
        dialog = std::make_unique<TfUpdLogin>();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    // Types the new password and presses OK, which sends the request while the click runs.
    void submit(const QString &pass)
    {
        dialog->EdPass->setText(pass);
        dialog->cmdOK->click();
    }

    std::unique_ptr<TfUpdLogin> dialog;
};

} // namespace

// The current password showed in clear, selected, to anyone looking at the screen.
TEST_F(PasswordChangeTest, OpeningShowsTheSessionWithThePasswordMasked)
{
    EXPECT_EQ(dialog->EdUser->text(), "demo");
    EXPECT_EQ(dialog->EdNama->text(), "Demo Operator");
    EXPECT_EQ(dialog->EdPass->text(), "lama") << "the field still holds it";
    EXPECT_EQ(dialog->EdPass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->EdPass->displayText(), "****") << "masked as at the log-in";
    EXPECT_TRUE(dialog->EdUser->isReadOnly());
    EXPECT_TRUE(dialog->EdNama->isReadOnly());
    EXPECT_FALSE(dialog->EdPass->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), dialog->EdPass);
}

TEST_F(PasswordChangeTest, AnAcceptedChangeIsStoredTrimmedAndClosesTheDialog)
{
    // The typed text is trimmed to "baru/1", and the slash reaches the server percent-encoded as
    // %2F inside the path.
    server().reply("/api/userGet/updUserPass/demo/baru%2F1", R"({"Pesan":"OK"})");
    submit("  baru/1 ");
    EXPECT_EQ(messageTexts(), QStringList { Changed });
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Task);
    EXPECT_EQ(messages[0].title, "Korvan FingerPrint");
    EXPECT_EQ(dtModul().pm_Pass, "baru/1");
    EXPECT_EQ(dtModul().pm_Nama, "Demo Operator");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(PasswordChangeTest, ARefusalSaysSoKeepsTheOldPasswordAndStaysOpen)
{
    // Only an exact "OK" counts as accepted. A lowercase "ok", a reason text or an empty answer
    // are refusals, and each is quoted after the refusal text.
    const std::pair<std::string, QString> replies[] = {
        { R"({"Pesan":"NO"})", "NO" },
        { R"({"Pesan":"ok"})", "ok" },
        { R"({"Pesan":"Password terlalu pendek"})", "Password terlalu pendek" },
        { R"({"Pesan":""})", "" },
    };
    for (const auto &[reply, answer] : replies) {
        SCOPED_TRACE(reply);
        // Messages and the server reply are reset for each case, so every iteration checks one
        // submission.
        messages.clear();
        server().reply("/api/userGet/updUserPass/demo/baru", reply, 200);
        submit("baru");
        EXPECT_EQ(messageTexts(),
            QStringList { QString::fromLatin1(Refused) + "\nPassword ditolak server: " + answer });
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Task);
        EXPECT_EQ(dtModul().pm_Pass, "lama");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->EdPass->text(), "baru") << "what was typed stays";
    }
}

TEST_F(PasswordChangeTest, AChangeWhoseAnswerWasLostSaysTheOutcomeIsUnknownAndKeepsThePassword)
{
    // The server sends the headers and then drops the answer, so the client cannot know whether
    // the change was applied.
    server().loseAnswer(
        "/api/userGet/updUserPass/demo/baru", FakeServer::Loss::CutAfterHeaders, [] {});
    submit("baru");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Task);
    EXPECT_TRUE(messages[0].text.contains("Hasilnya tidak diketahui"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("password yang lama"));
    EXPECT_EQ(dtModul().pm_Pass, "lama");
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(PasswordChangeTest, UnreadableRepliesAndMissingInputStayOpenWithTheirMessages)
{
    struct Case
    {
        const char *pass;
        std::string reply;
        int status;
        ui::MessageKind kind;
        const char *text; // or empty: any text
        bool asked;
    };
    // Spaces only trim to nothing, so no request is sent. The others are an HTTP error, a
    // lowercase "pesan" member and a body that is not JSON, each shown as an error.
    const Case cases[] = {
        { "   ", "", 200, ui::MessageKind::Information, "Password ID Belum Diisi......!", false },
        { "baru", "down", 500, ui::MessageKind::Error, "HTTP/1.1 500 Internal Server Error", true },
        { "baru", R"({"pesan":"OK"})", 200, ui::MessageKind::Error, "", true },
        { "baru", "OK", 200, ui::MessageKind::Error, "", true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pass + std::string(" ") + c.reply);
        messages.clear();
        // Clears the recorded requests, so the count below belongs to this case alone.
        server().reset();
        server().reply("/api/userGet/updUserPass/demo/baru", c.reply, c.status);
        submit(c.pass);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, c.kind);
        // An empty expected text accepts any message text.
        if (*c.text) {
            EXPECT_EQ(messages[0].text, c.text);
        }
        EXPECT_EQ(server().requests().size(), c.asked ? 1u : 0u);
        EXPECT_EQ(dtModul().pm_Pass, "lama");
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(PasswordChangeTest, CancelClosesAndTheNextOpeningShowsTheSessionAgain)
{
    dialog->EdPass->setText("typed but not sent");
    dialog->cmdClose->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(server().requests().empty());
    // Showing the dialog again refills the field from the session, so the unsent text is gone.
    dialog->show();
    EXPECT_EQ(dialog->EdPass->text(), "lama");
}
