/*
 * Turns the stored language index, or the system locale when the index is automatic, into a
 * UILanguage id and applies it. The ids used inside are one less than the stored index: 0 is
 * English and switches localisation off, 1..12 choose a language, and -1 changes nothing.
 */
#include "app/ui_language_choice.h"

#include "text/ui_language.h"

#include <iterator>

namespace {

const int kAutomaticIndex = 0;
const int kEnglishIndex = 1;
const int kLastLanguageIndex = 13;

// UILanguage ids 1..12 in their order.
const QLocale::Language kLocaleLanguages[] = {
    QLocale::Japanese, QLocale::Chinese, QLocale::Chinese, QLocale::Korean, QLocale::Portuguese, QLocale::Spanish,
    QLocale::German,   QLocale::French,  QLocale::Russian, QLocale::Hindi,  QLocale::Bengali,    QLocale::Polish};

const int kSimplifiedChinese = 2;
const int kTraditionalChinese = 3;

// The UILanguage id of the locale; 0 for English, -1 for none.
int languageOfLocale(const QLocale& locale)
{
    const QLocale::Language language = locale.language();
    if (language == QLocale::English)
        return 0;
    // Chinese must be settled before the table is searched, where its first entry would win for
    // every country. Taiwan and Hong Kong give 3, any other country 2.
    if (language == QLocale::Chinese) {
        const QLocale::Country country = locale.country();
        const bool traditional = country == QLocale::Taiwan || country == QLocale::HongKong;
        return traditional ? kTraditionalChinese : kSimplifiedChinese;
    }
    for (int i = 0; i < static_cast<int>(std::size(kLocaleLanguages)); ++i) {
        // The position in the table is the id less one: Korean is at 3 and has id 4.
        if (kLocaleLanguages[i] == language)
            return i + 1;
    }
    return -1;
}

void setLanguageId(int id)
{
    // An id of -1 matches neither branch, so UILanguage stays as it is.
    if (id == 0)
        UILanguage::instance()->setEnabled(false);
    else if (id > 0)
        UILanguage::instance()->setLanguage(id);
}

} // namespace

void chooseUILanguage(int languageIndex, const QLocale& systemLocale)
{
    // A stored 1 becomes id 0, English, and 13 becomes id 12, Polish. An index outside 0..13 is
    // ignored.
    if (languageIndex == kAutomaticIndex)
        setLanguageId(languageOfLocale(systemLocale));
    else if (languageIndex >= kEnglishIndex && languageIndex <= kLastLanguageIndex)
        setLanguageId(languageIndex - 1);
}
