#include "ui/KeyHandling.h"
#include "ui/Windows.h"

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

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

TEST(EnterAsTab, EnterLeavesDateAndSpinBoxesForTheNextControl)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *date = new QDateEdit;
    auto *spin = new QSpinBox;
    auto *last = new QLineEdit;
    for (QWidget *w : std::initializer_list<QWidget *> { date, spin, last })
        layout->addWidget(w);
    ui::installEnterAsTab(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    date->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), last);
}
