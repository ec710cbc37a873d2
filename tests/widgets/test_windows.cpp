#include "ui/Windows.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

TEST(ActivationHandOver, AClosingWindowGivesTheKeyboardBackToTheOneItWasOpenedOver)
{
    ui::handBackActivation();
    QWidget main;
    main.setObjectName("main");
    auto *field = new QLineEdit(&main);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    for (bool modal : { false, true }) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        QDialog over(&main);
        if (modal) {
            QTimer::singleShot(0, &over, [&] {
                EXPECT_TRUE(QTest::qWaitForWindowActive(&over));
                field->setFocus(); // the window's check puts the focus back meanwhile
                over.accept();
            });
            over.exec();
        } else {
            over.show();
            over.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&over));
            field->setFocus();
            over.hide();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }));
        EXPECT_EQ(QApplication::focusWidget(), field);
    }
}
