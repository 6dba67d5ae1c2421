/*
 * Checks, row by row, which language number a stored index and a system locale lead to, and
 * whether localisation is on.
 */
#include "app/ui_language_choice.h"
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <gtest/gtest.h>

namespace {

// A known index gives the language one below it, so 4 gives 3; index 0 leaves the choice to the
// locale.
struct LanguageCase {
    int index;
    const char* locale;
    int language;
    bool enabled;
};

TEST(UILanguageChoiceTest, StoredIndexOrSystemLocaleChoosesTheLanguage)
{
    const LanguageCase cases[] = {
        {4, "ja_JP", 3, true},   // Traditional Chinese whatever the locale
        {2, "en_US", 1, true},   // Japanese
        {13, "de_DE", 12, true}, // Polish
        {0, "zh_HK", 3, true},   {0, "zh_TW", 3, true}, {0, "zh_CN", 2, true}, {0, "ko_KR", 4, true},
        {0, "pl_PL", 12, true},  {0, "ru_RU", 9, true},
        {1, "ja_JP", 0, false},  // English: localisation off
        {0, "en_GB", 0, false},  {0, "en_US", 0, false},
        {14, "ja_JP", 0, true},  // unknown index: English texts, localisation on
        {-1, "ja_JP", 0, true},  {0, "it_IT", 0, true},
    };
    for (const LanguageCase& c : cases) {
        // The scope lasts for one row, so no row starts from the language the row before chose.
        LanguageScope scope(0);
        chooseUILanguage(c.index, QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(UILanguage::instance()->language(), c.language) << c.index << " " << c.locale;
        EXPECT_EQ(UILanguage::instance()->isEnabled(), c.enabled) << c.index << " " << c.locale;
    }
}

} // namespace
