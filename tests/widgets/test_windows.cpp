/*
 * Qt widget tests for three window helpers: handing keyboard activation back to the window a
 * dialog was opened over, Enter moving focus like Tab, and a style that draws a focus frame on
 * buttons. Each test builds its own widgets and waits until its window is active before setting
 * focus or sending keys, since key events go to the focus widget of the active window.
 */
#include "ui/FocusFrame.h"
#include "ui/KeyHandling.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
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

    // Both the modal exec path and the modeless show and hide path must return activation, and the
    // focus must stay on field.
    for (bool modal : { false, true }) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        QDialog over(&main);
        if (modal) {
            // exec blocks, so the checks and the accept run from a zero-delay timer inside the
            // dialog's own event loop.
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
        // Activation comes back asynchronously, so it is polled rather than read once.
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
    // The list is typed explicitly because the braced pointers have different types and could not
    // be deduced as one list.
    for (QWidget *w : std::initializer_list<QWidget *> { date, spin, last })
        layout->addWidget(w);
    // Both Return and the keypad Enter are expected to move the focus on.
    ui::installEnterAsTab(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    date->setFocus();
    // Keys are sent to whatever holds the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), spin);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), last);
}

// Without a frame a keyboard user could not tell which button Space would press: the style
// marked the focus faintly, only after Tab, and not at all on a flat button.
TEST(FocusFrame, TheButtonWithTheFocusShowsAFrameFlatOrNot)
{
    // The caller owns the returned style, so unique_ptr deletes it.
    std::unique_ptr<QStyle> style(ui::focusFrameStyle());
    // Renders a 120 by 30 push button onto a white image with the given focus and flat state and
    // returns the pixels.
    const auto drawn = [&](bool focused, bool flat) {
        QStyleOptionButton option;
        option.rect = QRect(0, 0, 120, 30);
        option.text = "Log In";
        option.palette = QApplication::palette();
        option.state =
            QStyle::State_Enabled | (focused ? QStyle::State_HasFocus : QStyle::State_None);
        option.features = flat ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        style->drawControl(QStyle::CE_PushButton, &option, &painter);
        return image;
    };
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (bool flat : { false, true }) {
        SCOPED_TRACE(flat ? "flat" : "raised");
        const QImage focused = drawn(true, flat);
        // Focus must change the picture, and the pixel at the middle of the top edge, two rows
        // down, must be exactly the palette highlight, raised or flat.
        EXPECT_NE(focused, drawn(false, flat));
        EXPECT_EQ(focused.pixelColor(60, 2).rgb(), highlight.rgb()) << "a frame along the top";
    }
}
