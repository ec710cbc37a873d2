/*
 * Exercises the login dialog end to end through the widget test fixture: each test types into the
 * dialog's fields, clicks or presses keys, and checks the recorded messages, the requests sent to
 * the test server, the session values in dtModul() and the dialog's own state. LoginTest::SetUp
 * builds and shows a fresh dialog and finds its fields by object name. submit() is the one path by
 * which credentials reach the OK button. A test that expects a request must register the server
 * reply before calling submit().
 */
#include "WidgetTest.h"

#include "app/TfDtModul.h"
#include "session/TfLogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Expected text for every refused or unreadable login reply, shared by the loop in
// RefusedAndUnreadableRepliesAreWrongCredentials.
const char *const WrongLogin = "User Name/Password Salah, Silakan Login Lagi......!";

class LoginTest : public WidgetTest
{
protected:
    // The base SetUp runs first, then the dialog is shown so that focus and visibility checks
    // work. The assertion stops the test if any of the four named children is missing, including
    // cmdClose, which later tests look up again.
    void SetUp() override
    {
        WidgetTest::SetUp();
        dialog = std::make_unique<TfLogin>();
        dialog->show();
        user = dialog->findChild<QLineEdit *>("EdUser");
        pass = dialog->findChild<QLineEdit *>("EdPass");
        ok = dialog->findChild<QPushButton *>("cmdOK");
        ASSERT_TRUE(user && pass && ok && dialog->findChild<QPushButton *>("cmdClose"));
    }

    // Sets both fields before clicking, so any validation sees the pair of values as given,
    // untrimmed.
    void submit(const QString &u, const QString &p)
    {
        user->setText(u);
        pass->setText(p);
        ok->click();
    }

    // The dialog owns its child widgets, so the three raw pointers below stay valid only while
    // this pointer holds the dialog.
    std::unique_ptr<TfLogin> dialog;
    QLineEdit *user = nullptr;
    QLineEdit *pass = nullptr;
    QPushButton *ok = nullptr;
};

} // namespace

// Each submit leaves one field blank or whitespace-only, and the messages are expected in submit
// order. No request is sent and the dialog stays open.
TEST_F(LoginTest, EmptyFieldsAreReportedWithoutAsking)
{
    submit("   ", "x");
    submit("demo", "  ");
    EXPECT_EQ(messageTexts(),
        (QStringList { "User Name Belum Diisi......!", "Password ID Belum Diisi......!" }));
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Information);
    EXPECT_TRUE(server().requests().empty());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(LoginTest, SuccessFillsTheSessionFromTrimmedCredentials)
{
    dtModul().pm_Bag = "kept from before";
    // The registered path carries the trimmed user, with its inner space encoded as %20, and the
    // trimmed password: "  demo x " becomes demo%20x and " pw " becomes pw.
    server().reply("/api/userGet/login/demo%20x/pw/CABANG",
        R"({"data":{"Userid":"demo","Passid":"pw","Nama":"Demo","Promid":"C01","Status":"1"}})");
    submit("  demo x ", " pw ");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dtModul().pm_User, "demo");
    EXPECT_EQ(dtModul().pm_Kode, "C01");
    EXPECT_EQ(dtModul().pm_Sta, "1");
    // The reply has no member feeding pm_Bag, so the value set above must survive.
    EXPECT_EQ(dtModul().pm_Bag, "kept from before") << "a missing member keeps the old value";
}

TEST_F(LoginTest, RefusedAndUnreadableRepliesAreWrongCredentials)
{
    // Covers an empty or null Userid, a null, empty or missing Promid, an empty data object, data
    // as an array, no data wrapper, a non-object body, invalid JSON and an empty body.
    const char *replies[] = {
        R"({"data":{"Userid":"","Nama":"x"}})",
        R"({"data":{"Userid":null,"Promid":"C01"}})",
        R"({"data":{"Userid":"demo","Promid":null}})",
        R"({"data":{"Userid":"demo","Promid":""}})",
        R"({"data":{"Userid":"demo","Nama":"no branch"}})",
        R"({"data":{}})",
        R"({"data":[{"Userid":"demo"}]})",
        R"({"Userid":"demo"})",
        "[]",
        "not json",
        "",
    };
    for (const char *reply : replies) {
        SCOPED_TRACE(reply);
        messages.clear();
        // Preset so that the check below proves a refused login clears pm_Kode rather than leaving
        // the old value.
        dtModul().pm_Kode = "C99";
        server().reply("/api/userGet/login/demo/bad/CABANG", reply);
        submit("demo", "bad");
        EXPECT_EQ(messageTexts(), QStringList { WrongLogin });
        EXPECT_EQ(messages.at(0).title, "Korvan FingerPrint");
        EXPECT_TRUE(dtModul().pm_User.isEmpty());
        EXPECT_TRUE(dtModul().pm_Kode.isEmpty());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), 0);
    }
}

TEST_F(LoginTest, TransportErrorIsShownAndTheDialogStaysUsable)
{
    // With a 503 plain-text reply, the message is expected to be only the status line and must not
    // echo the password.
    server().reply("/api/userGet/login/demo/secret/CABANG", "down", 503, "text/plain");
    submit("demo", "secret");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages[0].text, "HTTP/1.1 503 Service Unavailable");
    EXPECT_FALSE(messages[0].text.contains("secret"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(user->text(), "demo");
    EXPECT_EQ(pass->text(), "secret");
}

TEST_F(LoginTest, EnterMovesOnInsteadOfClosing)
{
    dialog->activateWindow();
    // Key clicks reach the focused widget only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    user->setFocus();
    user->setText("demo");
    QTest::keyClick(user, Qt::Key_Return);
    EXPECT_TRUE(pass->hasFocus());
    pass->setText("demo");
    QTest::keyClick(pass, Qt::Key_Enter);
    EXPECT_TRUE(ok->hasFocus());
    // Even with OK focused and both fields filled, Return must not submit: no request is expected.
    QTest::keyClick(ok, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(server().requests().empty());
}

TEST_F(LoginTest, EscapeLeavesTheDialogOpen)
{
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    user->setFocus();
    user->setText("demo");
    QTest::keyClick(user, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(user->text(), "demo");
}

TEST_F(LoginTest, ThePasswordShowsAsStars)
{
    pass->setText("d mo");
    // Each of the four characters, the space included, shows as one star, while text() keeps the
    // real value.
    EXPECT_EQ(pass->displayText(), "****");
    EXPECT_EQ(pass->text(), "d mo");
    EXPECT_EQ(user->style(), QApplication::style()) << "other fields keep the application's style";
}

TEST_F(LoginTest, OkDoesNothingWhileCancelHasTheFocus)
{
    auto *cancel = dialog->findChild<QPushButton *>("cmdClose");
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    cancel->setFocus();
    // Called directly while cancel has focus, this produces no message, and clicking cancel then
    // rejects the dialog.
    dialog->cmdOKClick();
    EXPECT_TRUE(messages.empty());
    cancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(LoginTest, TheBorderlessDialogIsDraggedByItsHeaderBand)
{
    dialog->move(100, 100);
    // Lets pending events run so that the move is applied before the drag starts. Dragging by (40,
    // 25) from (100, 100) is then expected to give (140, 125).
    QTest::qWait(0);
    auto *heading = dialog->findChild<QLabel *>("headingLabel");
    ASSERT_TRUE(heading);
    const QPoint grab = heading->rect().center();
    QTest::mousePress(heading, Qt::LeftButton, {}, grab);
    QTest::mouseMove(heading, grab + QPoint(40, 25));
    QTest::mouseRelease(heading, Qt::LeftButton, {}, grab + QPoint(40, 25));
    EXPECT_EQ(dialog->pos(), QPoint(140, 125));

    const QPoint before = dialog->pos();
    QTest::mousePress(user, Qt::LeftButton, {}, user->rect().center());
    QTest::mouseMove(user, user->rect().center() + QPoint(40, 0));
    QTest::mouseRelease(user, Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), before) << "fields below the band do not drag";
}
