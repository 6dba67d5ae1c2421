#pragma once
// The Qt application object that the entry points reading projects need
// (fonts, images), made on the first input and kept quiet.
#include <QCoreApplication>
#include <QGuiApplication>

#include "fuzz/fuzz_scratch_file.h"

namespace fuzz_support {

inline void StartQuietGuiApplication()
{
    static const bool quiet = (qInstallMessageHandler(QuietQtMessages), true);
    (void)quiet;
    if (QCoreApplication::instance() != nullptr)
        return;
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

} // namespace fuzz_support
