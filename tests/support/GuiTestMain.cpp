#include <QApplication>
#include <gtest/gtest.h>

// The main of every GUI test program: a QApplication for the widgets, then all tests.
// Without a platform named, the tests run offscreen, so a test binary started by hand needs
// no display either.
int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
