#include "ui/WaitWindow.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test binary runs with a real QApplication on the offscreen platform, so network event
// loops and widgets behave as in the program.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installWaitWindow();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
