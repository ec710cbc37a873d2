// The frameless main window on screens of several sizes: it covers the available geometry of its
// screen, follows it to another screen, and its panels never overlap. The offscreen platform gets
// the screens of screens.json (tests/CMakeLists.txt).
#include "WidgetTest.h"

#include "main/TfMainForm.h"
#include "ui/Panel.h"
#include "ui/ViewWindow.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace {

// Before each test, SetUp registers the fake server replies the window and the login need, then
// shows the window and waits for its status label; the helpers move it between screens and log in
// with the demo account.
class ScreenLayoutTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Every test walks all screens, so it stops here rather than pass with fewer screens than
        // screens.json gives.
        ASSERT_EQ(QGuiApplication::screens().size(), 4)
            << "run through ctest, which gives the offscreen platform the screens of screens.json";
        server().reply("/api/server/cekServer", R"({"Pesan":"OK"})");
        // The login path carries demo/demo, the same credentials logIn types, and its Promid C01
        // is the holder the promoter and voucher replies below are keyed on.
        server().reply("/api/userGet/login/demo/demo/CABANG",
            R"({"data":{"Userid":"demo","Nama":"Demo","Promid":"C01"}})");
        server().reply("/api/proGetCab/pro/C01", R"({"data":[{"KodeID":"P01","Nama":"Asep"}]})");
        server().reply("/api/voucherGet/getProVoucher/C01", R"({"data":[],"totalV":5,"totalF":1})");
        server().reply("/api/voucherGet/getTotVoucher/P01", R"({"totalV":1,"totalF":0})");
        // The branch C01 and its promoter P01 both get the same voucher list, holding one entry in
        // DataV.
        for (const char *holder : { "C01", "P01" })
            server().reply(std::string("/api/voucherGet/getList/") + holder,
                R"({"DataF":[],"DataV":[{"Tanggal":"2024-03-01","VoucherID":"V1"}]})");
        form = std::make_unique<TfMainForm>();
        form->show();
        // Tests start only once lblKet has text, so the window has finished the work it does on
        // show.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->lblKet->text().isEmpty(); }));
    }

    void TearDown() override
    {
        // The window is destroyed before WidgetTest::TearDown runs, the reverse of the order SetUp
        // created them in.
        form.reset();
        WidgetTest::TearDown();
    }

    void moveTo(QScreen *screen)
    {
        // The window counts as moved once its geometry equals the new screen's available geometry;
        // processEvents then handles what the resize queued before anything is measured.
        form->windowHandle()->setScreen(screen);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return form->geometry() == screen->availableGeometry(); }));
        QCoreApplication::processEvents();
    }

    void logIn()
    {
        // The handler is registered before the click; it fills the dialog and presses OK.
        answerNextModal([](QWidget *login) {
            login->findChild<QLineEdit *>("EdUser")->setText("demo");
            login->findChild<QLineEdit *>("EdPass")->setText("demo");
            login->findChild<QPushButton *>("cmdOK")->click();
        });
        form->cmdLogin->click();
        // The menu panel shows only after a login the window accepted.
        ASSERT_TRUE(form->pnMenu->isVisible());
    }

    // Where `w` lies in the client area, the part of the window that holds the panels.
    QRect placed(QWidget *w) const
    {
        QWidget *client = form->findChild<QWidget *>("clientArea");
        // Keeps the size and maps only the top-left corner, so panels with different parents
        // compare in the one coordinate system of clientArea.
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    }

    static bool atLeastXga(const QScreen *screen)
    {
        // Both sides must reach the minimum: 1024x768 passes, while 1280x720 fails on its height
        // alone.
        return screen->availableSize().width() >= 1024 && screen->availableSize().height() >= 768;
    }

    std::unique_ptr<TfMainForm> form;
};

} // namespace

TEST_F(ScreenLayoutTest, TheWindowCoversTheAvailableGeometryOfItsScreenAndFollowsIt)
{
    // The screen the window opened on is checked first, before any move.
    EXPECT_EQ(form->geometry(), form->screen()->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        moveTo(screen);
        EXPECT_EQ(form->screen(), screen);
    }
}

TEST_F(ScreenLayoutTest, PanelsNeverOverlapAndScrollOnlyBelowTheMinimum)
{
    auto *scroll = form->findChild<QScrollArea *>("clientScrollArea");
    ASSERT_TRUE(scroll);
    for (QScreen *screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        moveTo(screen);
        // The content panel must not overlap the header panel pnAtas or the side panel pnKiri.
        const QRect content = placed(form->pnUtama);
        EXPECT_FALSE(content.intersects(placed(form->pnAtas)));
        EXPECT_FALSE(content.intersects(placed(form->pnKiri)));
        // The welcome panel lies in the content panel, clear of its caption.
        EXPECT_TRUE(form->pnUtama->rect().contains(form->pnSub->geometry()));
        EXPECT_FALSE(form->pnSub->geometry().intersects(form->pnUtama->captionRect()));
        // A maximum above 0 means the client area is wider than the viewport, so a horizontal
        // scroll range must exist on exactly the screens below 1024x768 and on none of the others.
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum() > 0, !atLeastXga(screen));
    }

    // The checks are repeated with the transaction menu, which shows only after login.
    logIn();
    for (QScreen *screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        moveTo(screen);
        const QRect menu = placed(form->pnMenu);
        EXPECT_FALSE(menu.intersects(placed(form->pnAtas)));
        EXPECT_FALSE(menu.intersects(placed(form->pnKiri)));
        // A negative left edge would put the start of the menu outside the client area.
        EXPECT_GE(menu.left(), 0) << "nothing starts off-screen";
        if (atLeastXga(screen)) {
            EXPECT_TRUE(placed(form->pnUtama).contains(menu))
                << "the transaction panel shrinks with the content panel";
            // Shrinking never squeezes a caption below its own width, which cuts it off.
            for (QWidget *w : form->pnMenu->findChildren<QWidget *>()) {
                const bool captioned = qobject_cast<QPushButton *>(w) || qobject_cast<QLabel *>(w);
                // Widgets whose minimum and maximum widths are equal have a fixed width and are
                // left out.
                const bool sizedByHand = w->minimumWidth() == w->maximumWidth();
                if (captioned && w->isVisible() && !sizedByHand) {
                    EXPECT_GE(w->width(), w->minimumSizeHint().width())
                        << w->metaObject()->className() << " " << w->objectName().toStdString();
                }
            }
        }
    }
}

// The balance views, wider than the content panel, opened 10 px off the left edge at 1024x768.
TEST_F(ScreenLayoutTest, WindowsOpenedFromTheMainWindowLieInsideTheScreen)
{
    logIn();
    for (QScreen *screen : QGuiApplication::screens()) {
        moveTo(screen);
        // Each of the three buttons opens a view; the handler records its frame and rejects it,
        // and the second callable tests the view's hasLoaded.
        for (const char *opener : { "AdvGlassButton1", "AdvGlassButton3", "AdvGlassButton9" }) {
            SCOPED_TRACE(screen->name().toStdString() + " " + opener);
            QRect placedAt;
            answerNextModal(
                [&](QWidget *window) {
                    // frameGeometry includes the window frame, so the title bar must fit inside
                    // the screen too.
                    placedAt = window->frameGeometry();
                    qobject_cast<QDialog *>(window)->reject();
                },
                [](QWidget *view) { return qobject_cast<ViewWindow *>(view)->hasLoaded(); });
            form->findChild<QPushButton *>(opener)->click();
            // A null rectangle means the handler never ran, so no window opened.
            ASSERT_FALSE(placedAt.isNull());
            EXPECT_TRUE(screen->availableGeometry().contains(placedAt))
                << placedAt.x() << "," << placedAt.y() << " " << placedAt.width() << "x"
                << placedAt.height();
        }
    }
}

TEST_F(ScreenLayoutTest, BelowTheMinimumTheFocusedControlScrollsIntoView)
{
    const auto screens = QGuiApplication::screens();
    // The screen named tiny in screens.json is the one expected to need scrolling.
    const auto tiny = std::find_if(
        screens.begin(), screens.end(), [](QScreen *screen) { return screen->name() == "tiny"; });
    ASSERT_NE(tiny, screens.end());
    moveTo(*tiny);
    // Qt delivers focus-in events only to widgets of the active window, so the window is activated
    // before focus is set.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto *scroll = form->findChild<QScrollArea *>("clientScrollArea");
    auto *refresh = form->findChild<QPushButton *>("refreshButton");
    // Both preconditions are checked first: the view is scrolled fully left and the refresh button
    // lies outside it. The checks after setFocus therefore show that the focus change caused the
    // scrolling.
    ASSERT_EQ(scroll->horizontalScrollBar()->value(), 0);
    ASSERT_FALSE(scroll->viewport()->rect().contains(
        QRect(refresh->mapTo(scroll->viewport(), QPoint(0, 0)), refresh->size())));

    // TabFocusReason makes the change look as if the user reached the button with Tab.
    refresh->setFocus(Qt::TabFocusReason);
    EXPECT_GT(scroll->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(scroll->viewport()->rect().contains(
        QRect(refresh->mapTo(scroll->viewport(), QPoint(0, 0)), refresh->size())));
}
