// The preview on screens of several sizes: it covers the available geometry of its screen and
// opens at a zoom that shows the whole width of the page. The offscreen platform gets the screens
// of screens.json (tests/CMakeLists.txt).
#include "ReportFixtures.h"
#include "WidgetTest.h"

#include "reports/engine/Report.h"
#include "reports/preview/PageView.h"
#include "reports/preview/TfPreview.h"

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

TEST_F(WidgetTest, ThePreviewFillsItsScreenAndFitsAPageWiderThanTheWindow)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 4)
        << "run through ctest, which gives the offscreen platform the screens of screens.json";
    report::Report engine(QStringLiteral("frxDBRep"));
    engine.loadFromFile(QDir(templatesFolder()).filePath("Demo.fr3"));
    TableRows rows({ "Nama", "Pemilik", "Phone", "Email", "Area", "Jumlah", "Free" });
    for (int i = 0; i < 200; ++i)
        rows.add({ QStringLiteral("P%1").arg(i), QStringLiteral("Promotor Nomor %1").arg(i), "0812",
            "p@contoh.id", "Bandung", "1", "0" });
    const auto portrait = engine.prepare(std::make_shared<TableRows>(rows));
    const auto landscape = portrait->withPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10)));
    struct Case
    {
        const char *screen;
        bool landscape;
        const char *zoom;
    };
    // At 100% an A4 page is 794 pixels wide in portrait and 1123 in landscape.
    const Case cases[] = {
        { "tiny", false, "Fit width" },
        { "xga", false, "100%" },
        { "xga", true, "Fit width" },
        { "laptop", true, "100%" },
        { "full-hd", true, "100%" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (c.landscape ? " landscape" : " portrait"));
        const auto screens = QGuiApplication::screens();
        const auto screen = std::find_if(screens.begin(), screens.end(),
            [&](const QScreen *s) { return s->name() == QLatin1StringView(c.screen); });
        ASSERT_NE(screen, screens.end());
        TfPreview preview(c.landscape ? landscape : portrait);
        preview.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
        preview.windowHandle()->setScreen(*screen);
        // The offscreen platform puts a frame of its own around dialogs, a little off the
        // geometry asked for.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return preview.screen() == *screen
                && preview.size() == (*screen)->availableGeometry().size();
        }));
        QCoreApplication::processEvents();
        EXPECT_EQ(preview.findChild<QComboBox *>("cbZoom")->currentText(), c.zoom);
        // The whole width of the page is in view.
        EXPECT_EQ(preview.pageView()->horizontalScrollBar()->maximum(), 0);
    }
}
