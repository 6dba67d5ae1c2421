// The main function of a test program whose tests need one GUI application
// for the whole run, and the leak suppressions such programs share. Include
// it in the one file of the program.
#pragma once

#include <QApplication>

#include <gtest/gtest.h>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\n";
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
