// A Qt GUI application for a test program that makes none of its own (the
// fonts and the system clipboard live in one), made on first use; it lives
// until exit.
#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

namespace vask {

inline void EnsureGuiApplication()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace vask
