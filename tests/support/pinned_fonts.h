// The fonts the text tests draw with, loaded from their files (the Debian
// packages fonts-dejavu-core and fonts-ipafont-gothic) into the test
// program's Qt GUI application (EnsureGuiApplication).
#pragma once

#include "tests/support/gui_application.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace vask {

inline bool LoadPinnedFont(const char* path, const char* family)
{
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(path));
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(QString::fromLatin1(family));
}

// False when a font file is missing or names another family.
inline bool LoadPinnedFonts()
{
    static const bool loaded = [] {
        EnsureGuiApplication();
        return LoadPinnedFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVu Sans") &&
               LoadPinnedFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf", "DejaVu Sans") &&
               LoadPinnedFont("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", "IPAGothic");
    }();
    return loaded;
}

} // namespace vask
