/*
 * Checks the one shared UILanguage object: its language id, its localisation switch and its
 * message parameter, together with the percent texts and the locale table. A LanguageScope sets
 * the id and the switch for a block. The predicates depend on both, while the code and the locale
 * follow the id alone. The first test expects the starting state, so a test that changes the
 * object has to leave it in English, switched on and without a parameter.
 */
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <gtest/gtest.h>

namespace {

using Predicate = bool (UILanguage::*)() const;

// The twelve predicates, index i testing language id i + 1.
const Predicate kPredicates[] = {
    &UILanguage::isJa, &UILanguage::isZhHans, &UILanguage::isZhHant, &UILanguage::isKo,
    &UILanguage::isPt, &UILanguage::isEs,     &UILanguage::isDe,     &UILanguage::isFr,
    &UILanguage::isRu, &UILanguage::isHi,     &UILanguage::isBn,     &UILanguage::isPl};

// Counting finds a second predicate that is true by mistake, which a test of one predicate would
// miss. The brackets around language.*p are needed because a call binds more tightly than the
// member-pointer operator.
int TruePredicateCount(const UILanguage& language)
{
    int count = 0;
    for (Predicate p : kPredicates)
        count += (language.*p)() ? 1 : 0;
    return count;
}

}  // namespace

TEST(UILanguageTest, OneObjectStartingInEnglishWithLocalisationOn)
{
    UILanguage* language = UILanguage::instance();
    EXPECT_EQ(language, UILanguage::instance());
    EXPECT_EQ(language->language(), 0);
    EXPECT_TRUE(language->isEnabled());
    EXPECT_EQ(language->code(), "en");
    // English has no predicate of its own. Code that wants to know whether English is current
    // finds none of the twelve true.
    EXPECT_EQ(TruePredicateCount(*language), 0);
    EXPECT_TRUE(language->param().isEmpty());
}

TEST(UILanguageTest, EachPredicateHoldsForItsOwnIdOnly)
{
    // The range takes in English (0), the twelve tested ids and ids outside them. For id 7 only
    // index 6, isDe, may hold; for -1, 0, 13 and 14 none may.
    for (int id = -1; id <= 14; ++id) {
        LanguageScope scope(id);
        for (int p = 0; p < 12; ++p) {
            EXPECT_EQ((UILanguage::instance()->*kPredicates[p])(), id == p + 1)
                << "language " << id << " predicate " << p;
        }
    }
}

TEST(UILanguageTest, LocalisationOffClearsPredicatesButKeepsIdAndCode)
{
    // With the switch off isJa is false while the id is still 1 and the code "ja", so the
    // predicates alone do not tell which language was chosen.
    LanguageScope scope(1, false);
    const UILanguage* language = UILanguage::instance();
    EXPECT_FALSE(language->isJa());
    EXPECT_EQ(TruePredicateCount(*language), 0);
    EXPECT_EQ(language->language(), 1);
    EXPECT_FALSE(language->isEnabled());
    EXPECT_EQ(language->code(), "ja");
}

TEST(UILanguageTest, IdsOutsideTheRangeHaveNoCodeAndNoPredicate)
{
    for (int id : {13, -1, 1000}) {
        LanguageScope scope(id);
        // An id without a language is stored as given; it is neither clamped nor replaced by
        // English.
        EXPECT_EQ(UILanguage::instance()->language(), id);
        EXPECT_EQ(TruePredicateCount(*UILanguage::instance()), 0) << id;
        EXPECT_EQ(UILanguage::instance()->code(), "") << id;
    }
}

TEST(UILanguageTest, CodesAndLocalesOfEveryLanguage)
{
    const char* codes[] = {"en", "ja", "zh_Hans", "zh_Hant", "ko", "pt", "es",
                           "de", "fr", "ru", "hi", "bn", "pl"};
    for (int id = 0; id < 13; ++id) {
        // The switch is on for even ids and off for odd ones, which shows that code and locale
        // ignore it: id 1 still gives "ja" with localisation off.
        LanguageScope scope(id, id % 2 == 0);
        EXPECT_EQ(UILanguage::instance()->code(), codes[id]);
        EXPECT_EQ(UILanguage::instance()->locale(), localeOfLanguage(id));
    }
    // The codes for Chinese name a script, but the locales name a region: zh_Hans becomes zh_CN
    // and zh_Hant becomes zh_TW.
    EXPECT_EQ(localeOfLanguage(2).name(), "zh_CN");
    EXPECT_EQ(localeOfLanguage(3).name(), "zh_TW");
    EXPECT_EQ(localeOfLanguage(5).name(), "pt_BR");
    EXPECT_EQ(localeOfLanguage(1).name(), "ja_JP");
    EXPECT_EQ(localeOfLanguage(9).name(), "ru_RU");
    EXPECT_EQ(localeOfLanguage(13), QLocale(QString()));
}

TEST(UILanguageTest, PercentTexts)
{
    const struct
    {
        int level;
        // Levels run from 0 to 255 and are rounded to the nearest percent: 2 is 0.78 and gives 1,
        // 1 is 0.39 and gives 0, 127 is 49.8 and gives 50. Levels outside the range are held to 0
        // or 100, as with -5 and 300.
        const char* text;
    } cases[] = {{255, "100 %"}, {300, "100 %"}, {254, "100 %"}, {0, "0 %"},  {1, "0 %"},
                 {-5, "0 %"},    {2, "1 %"},     {64, "25 %"},   {127, "50 %"}, {128, "50 %"},
                 {191, "75 %"},  {192, "75 %"}};
    for (const auto& c : cases)
        EXPECT_EQ(UILanguage::percentTextOf(c.level), c.text) << c.level;
    EXPECT_EQ(UILanguage::percentText(42), "42 %");
    // Unlike percentTextOf, this takes a number that is already a percentage and does not limit
    // it.
    EXPECT_EQ(UILanguage::percentText(-3), "-3 %");
    EXPECT_EQ(UILanguage::percentText(0), "0 %");
}

TEST(UILanguageTest, ParamKeepsACopyUntilReplaced)
{
    UILanguage* language = UILanguage::instance();
    QString name = QStringLiteral("page 01.kzp");
    language->setParam(name);
    // Emptying the caller's string must not change the stored one.
    name.clear();
    EXPECT_EQ(language->param(), "page 01.kzp");
    language->setParam(QStringLiteral("イラスト.png"));
    EXPECT_EQ(language->param(), QStringLiteral("イラスト.png"));
    // Resets the shared object for the tests that follow.
    language->setParam(QString());
    EXPECT_TRUE(language->param().isEmpty());
}
