// The one QApplication of a benchmark that drives widgets, made on first use
// on the offscreen platform unless another one is asked for.
#pragma once

#include <QApplication>

inline void EnsureApplication(char* name)
{
    static int s_argc = 1;
    static char* s_argv[] = {name, nullptr};
    if (QApplication::instance() != nullptr)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(s_argc, s_argv);
}
