// The promoter key view: the promoter's code in its key form, the key from the server, nothing to
// edit.
#include "WidgetTest.h"

#include "vouchers/TfUsPro.h"

#include <QLineEdit>
#include <QTest>

namespace {

class PromoterKeyTest : public WidgetTest
{
protected:
    // Shown and loaded; the window is destroyed when the test closes it.
    TfUsPro *open(const QString &code)
    {
        auto *window = new TfUsPro;
        window->setKode(code);
        window->show();
        return window;
    }
};

} // namespace

// Codes with eight letters or digits, with or without dashes, are shown uppercased as XXX-XXX-XX
// under an input mask. The other shapes listed are only uppercased and stay unmasked.
TEST_F(PromoterKeyTest, CodesOfTheKeyFormAreShownInItAndOthersAsTheyAre)
{
    struct Case
    {
        const char *code;
        const char *shown;
        bool masked;
    };
    const Case cases[] = {
        { "ABC-DEF-12", "ABC-DEF-12", true },
        { "abc-def-12", "ABC-DEF-12", true },
        { "ABCDEF12", "ABC-DEF-12", true },
        { "P0001", "P0001", false }, // the development server's codes
        { "p0001", "P0001", false },
        { "AB-CDE-12", "AB-CDE-12", false },
        { "ABC-DEF-123", "ABC-DEF-123", false },
        { "ABCD-EFGH-12345", "ABCD-EFGH-12345", false },
        { "", "", false },
    };
    // One unshown window serves every case, so each setKode must replace the previous mask and
    // text.
    TfUsPro window;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        window.setKode(QString::fromLatin1(c.code));
        EXPECT_EQ(window.EdKode->text(), c.shown);
        EXPECT_EQ(!window.EdKode->inputMask().isEmpty(), c.masked);
    }
}

TEST_F(PromoterKeyTest, TheKeyIsFetchedForTheTrimmedCodeAndNothingCanBeEdited)
{
    // The code is trimmed but keeps its case in the address, and its slash is percent-encoded. The
    // key from the Data member is shown as plain text, tags included.
    server().reply("/api/userGet/updOtorPass/ab%2Fc", R"({"Data":"<b>K3y/ 7</b>"})");
    TfUsPro *window = open(" ab/c ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->EdPass->text().isEmpty(); }));
    EXPECT_EQ(window->EdPass->text(), "<b>K3y/ 7</b>");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(server().requests().size(), 1u);
    // Every line edit of the window, the code and the key among them, must be both disabled and
    // read-only.
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(edit->isReadOnly());
    }
    window->close();
}

TEST_F(PromoterKeyTest, AnUnreadableKeyReachesTheErrorBoxAndTheFieldStaysEmpty)
{
    // A server error, a lowercase data member instead of Data, and a body that is not JSON. Each
    // must give an Error message and leave the key empty.
    const std::pair<std::string, int> replies[] = {
        { "down", 500 },
        { R"({"data":"x"})", 200 },
        { "not json", 200 },
    };
    for (const auto &[reply, status] : replies) {
        SCOPED_TRACE(reply);
        // Each round starts from a reset server and an empty message list, so only its own reply
        // and its own message count.
        server().reset();
        messages.clear();
        server().reply("/api/userGet/updOtorPass/P0001", reply, status);
        TfUsPro *window = open("P0001");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }));
        EXPECT_EQ(messages[0].kind, ui::MessageKind::Error);
        EXPECT_EQ(window->EdPass->text(), "");
        EXPECT_TRUE(window->isVisible()) << "the window stays open";
        window->close();
    }
}
