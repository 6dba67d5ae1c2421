// The fonts the text tests draw with, loaded from their files (the Debian
// packages fonts-dejavu-core and fonts-ipafont-gothic) into the test
// program's Qt GUI application (EnsureGuiApplication), and a generated face
// without Latin letters.
#pragma once

#include "tests/support/gui_application.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <cstdlib>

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

// The generated face "CJK Only Quillmoss Test" (scripts/gen_symbol_font.py):
// kana and ideographs, listed for Japanese, without a Latin letter; its
// missing glyph is a hollow box. Loaded into the program's fonts while the
// object lives.
class CCjkOnlyFace {
public:
    CCjkOnlyFace()
    {
        EnsureGuiApplication();
        const char* root = std::getenv("QM_SOURCE_DIR");
        m_id = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(root != nullptr ? root : ".") +
                                                 QStringLiteral("/tests/platform/fixtures/cjk_only_face.ttf"));
    }
    ~CCjkOnlyFace() { QFontDatabase::removeApplicationFont(m_id); }
    CCjkOnlyFace(const CCjkOnlyFace&) = delete;
    CCjkOnlyFace& operator=(const CCjkOnlyFace&) = delete;
    bool IsLoaded() const { return m_id >= 0; }
    static const char16_t* Family() { return u"CJK Only Quillmoss Test"; }

private:
    int m_id = -1;
};

} // namespace vask
