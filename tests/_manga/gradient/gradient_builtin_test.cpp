/*
 * Checks the built-in gradient set, both the finished list and the resource files it draws on.
 * makeDefaultGradients appends the whole set to a list, and loadBuiltinGradient appends one
 * resource under a given display name. The tests address rows by index, so adding, removing or
 * moving a row means changing the indices and counts here. One test walks the resource folder
 * itself, so a resource added there is held to the same common properties.
 */
#include "_manga/gradient/gradient_builtin.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/gradient_shape.h"
#include "tests/support/scoped_env.h"

namespace vask {
namespace {

// Starts from an empty list, so that an index in the result is also the index in the set.
std::vector<CGradient> BuildSet()
{
    std::vector<CGradient> list;
    makeDefaultGradients(list);
    return list;
}

// Gives a placeholder for an index past the end, so that a short list fails as a wrong name and
// not as a read outside the vector.
std::u16string NameAt(const std::vector<CGradient>& list, size_t i)
{
    return i < list.size() ? list[i].GetName() : std::u16string(u"<none>");
}

// Loads one resource by its base name, without the .kzg ending. If nothing was loaded, the check
// fails and the caller gets an empty gradient, so callers should check the stop count before they
// read stops.
CGradient LoadResource(const char* base)
{
    std::vector<CGradient> list;
    loadBuiltinGradient(Utf8ToWString(base), u"Shown", list);
    EXPECT_EQ(1u, list.size()) << base;
    return list.empty() ? CGradient() : list[0];
}

TEST(BuiltinGradients, TheSetInItsOrder)
{
    const std::vector<CGradient> list = BuildSet();
    ASSERT_EQ(109u, list.size());
    const struct {
        size_t index;
        // Names are not unique: "Stripe (50:50)" stands at 99 and again at 103. Rows must
        // therefore be told apart by index.
        const char16_t* name;
    } names[] = {{0, u"Fore Color -> BG Color"}, {1, u"Fore Color -> BG Color 2"}, {3, u"BG Color -> Fore Color 2"},
                 {4, u"Blue Neon"}, {15, u"Warm"}, {16, u"Hydrangea"}, {18, u"Aurora 1"}, {29, u"Sepia 5"},
                 {58, u"Autumn Foliage"}, {96, u"Dusk 3"}, {97, u"Barber Pole"}, {98, u"Barber Pole 2"},
                 {99, u"Stripe (50:50)"}, {102, u"Stripe (10:90)"}, {103, u"Stripe (50:50)"},
                 {107, u"Spectrum"}, {108, u"Spectrum 2"}};
    for (const auto& n : names)
        EXPECT_EQ(std::u16string(n.name), NameAt(list, n.index)) << n.index;
    for (size_t i = 0; i < list.size(); ++i) {
        // A new set has no pending edits: the working properties equal the source ones, so there
        // is nothing to go back to.
        EXPECT_FALSE(list[i].IsModified()) << i;
        EXPECT_FALSE(list[i].CanRevert()) << i;
        EXPECT_EQ(list[i].m_prop.name, list[i].m_propSrc.name) << i;
    }
    // A row read from a resource carries that resource's file name, while row 0 has none.
    EXPECT_EQ(u"Z0_BlueNeon.kzg", list[4].GetImportFileName());
    EXPECT_TRUE(list[0].GetImportFileName().empty());
}

TEST(BuiltinGradients, CodeRows)
{
    const std::vector<CGradient> list = BuildSet();
    ASSERT_EQ(109u, list.size());
    const CGradient& foreToBack = list[1];
    ASSERT_EQ(2, foreToBack.GetStopCount());
    EXPECT_EQ(GRADIENT_COLOR_FORE, foreToBack.GetStop(0)->colorType);
    EXPECT_EQ(GRADIENT_COLOR_BG, foreToBack.GetStop(1)->colorType);
    EXPECT_EQ(GRADIENT_CURVE_SMOOTH50, foreToBack.GetStop(0)->interp);
    EXPECT_EQ(GRADIENT_COLOR_BG, list[2].GetStop(0)->colorType);

    // The flat white before the last stop hands it its colour; the table is the same.
    const CGradient& pole = list[97];
    ASSERT_EQ(5, pole.GetStopCount());
    EXPECT_EQ(0xFFFFFFFFu, pole.GetStop(4)->color);
    EXPECT_EQ(GRADIENT_REPEAT, pole.GetSpread());
    // The copy differs in the colour of its last stop alone. The flat curve of the stop before
    // holds white up to the end, so the other colour does not reach the table and both tables are
    // equal.
    CGradient unnormalised = pole;
    unnormalised.GetStop(4)->color = 0xFFE00000u;
    std::vector<uint32_t> a;
    std::vector<uint32_t> b;
    pole.MakeTable32(a, 0, 0);
    unnormalised.MakeTable32(b, 0, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(0.0, list[98].GetStop(1)->alpha);

    // Stop 1 is where the second band starts. In row 101 that is the background colour at 0.25; in
    // row 104 it is the foreground colour at opacity 0, which makes the band clear.
    const CGradient& stripe = list[101];
    EXPECT_EQ(0.25, stripe.GetStop(1)->pos);
    EXPECT_EQ(GRADIENT_COLOR_BG, stripe.GetStop(1)->colorType);
    const CGradient& clearStripe = list[104];
    EXPECT_EQ(0.34, clearStripe.GetStop(1)->pos);
    EXPECT_EQ(GRADIENT_COLOR_FORE, clearStripe.GetStop(1)->colorType);
    EXPECT_EQ(0.0, clearStripe.GetStop(1)->alpha);

    EXPECT_EQ(6, list[107].GetStopCount());
    EXPECT_EQ(GRADIENT_CURVE_SMOOTH, list[107].GetStop(3)->interp);
    ASSERT_EQ(7, list[108].GetStopCount());
    // Seven stops make six equal steps, so stop 2 is at 2/6. That has no exact binary form, hence
    // the comparison with a tolerance.
    EXPECT_DOUBLE_EQ(2.0 / 6.0, list[108].GetStop(2)->pos);
    // The flat red before the last stop hands it its colour.
    EXPECT_EQ(0xFFFF0000u, list[108].GetStop(6)->color);
}

TEST(BuiltinGradients, TellingResourceRows)
{
    const CGradient sepia = LoadResource("Sepia1");
    // The display name comes from the argument and is set in the working and the source properties
    // alike; the file name is built from the base name.
    EXPECT_EQ(u"Shown", sepia.GetName());
    EXPECT_EQ(u"Shown", sepia.m_propSrc.name);
    EXPECT_EQ(u"Sepia1.kzg", sepia.GetImportFileName());
    ASSERT_EQ(2, sepia.GetStopCount());
    EXPECT_EQ(0xFF755325u, sepia.GetStop(0)->color);
    EXPECT_EQ(GRADIENT_CURVE_SMOOTH50, sepia.GetStop(0)->interp);
    EXPECT_EQ(0xFFE6D0B1u, sepia.GetStop(1)->color);

    const CGradient retro = LoadResource("Z0_Retro");
    ASSERT_EQ(5, retro.GetStopCount());
    // Compared exactly: the decimal text in the resource must parse to the same double as this
    // literal.
    EXPECT_EQ(0.255814, retro.GetStop(1)->pos);
    EXPECT_EQ(0xFFFF7373u, retro.GetStop(2)->color);

    const CGradient gold = LoadResource("Gold4");
    EXPECT_EQ(GRADIENT_REPEAT, gold.GetSpread());
    ASSERT_EQ(6, gold.GetStopCount());
    EXPECT_EQ(GRADIENT_CURVE_FLAT, gold.GetStop(1)->interp);
    EXPECT_EQ(0xFFA28B15u, gold.GetStop(5)->color);

    const CGradient autumn = LoadResource("Autumn Foliage");
    EXPECT_EQ(70, autumn.GetHue());
    EXPECT_EQ(0.797508, autumn.GetStop(3)->pos);

    // An unknown resource adds no entry, not even an empty one.
    std::vector<CGradient> none;
    loadBuiltinGradient(u"No Such", u"x", none);
    EXPECT_TRUE(none.empty());
}

// Every resource: CRLF lines, linear, anti-aliased, repeat 1, 2 to 15 stops
// of their own colour at opacity 1; repeat only for the gold and silver
// stripes (smooth and flat curves), a hue only for "Autumn Foliage".
TEST(BuiltinGradients, EveryResourceHasTheCommonProperties)
{
    // A resource whose name is not in this set is expected to have GRADIENT_REPEAT_NONE, so a new
    // repeating one has to be entered here.
    const std::set<std::string> repeated = {"Gold1", "Gold2", "Gold3", "Gold4", "Silver1", "Silver2", "Silver4"};
    int count = 0;
    QDirIterator it(QStringLiteral(":/grads"));
    while (it.hasNext()) {
        const QString path = it.next();
        const std::string base = it.fileInfo().completeBaseName().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Equal counts mean that each line feed has a carriage return before it; a single bare
        // line feed makes the first count larger.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << base;
        const CGradient g = LoadResource(base.c_str());
        ++count;
        EXPECT_EQ(GRADIENT_LINEAR, g.GetType()) << base;
        EXPECT_TRUE(g.GetAntiAlias()) << base;
        EXPECT_EQ(1, g.GetRepeat()) << base;
        EXPECT_EQ(base == "Autumn Foliage" ? 70 : 0, g.GetHue()) << base;
        EXPECT_EQ(repeated.count(base) ? GRADIENT_REPEAT : GRADIENT_REPEAT_NONE, g.GetSpread()) << base;
        EXPECT_GE(g.GetStopCount(), 2) << base;
        EXPECT_LE(g.GetStopCount(), 15) << base;
        for (int i = 0; i < g.GetStopCount(); ++i) {
            EXPECT_EQ(GRADIENT_COLOR_SPEC, g.GetStop(i)->colorType) << base;
            EXPECT_EQ(1.0, g.GetStop(i)->alpha) << base;
            if (i > 0) {
                // Equal positions are allowed, since two stops at one place make a hard edge;
                // going backwards is not.
                EXPECT_LE(g.GetStop(i - 1)->pos, g.GetStop(i)->pos) << base;
            }
            const int curve = g.GetStop(i)->interp;
            if (repeated.count(base)) {
                EXPECT_TRUE(curve == GRADIENT_CURVE_SMOOTH || curve == GRADIENT_CURVE_FLAT) << base;
            }
        }
    }
    // Without this count the loop would pass on an empty folder, for instance when the resources
    // are not linked in.
    EXPECT_EQ(93, count);
}

TEST(BuiltinGradients, AppendsAndWritesNothingToTheTemporaryFolder)
{
    // A folder of its own: other test programs write to the shared one meanwhile.
    const QTemporaryDir isolated;
    // Set before GetTempFolder is asked, so that the listing is of the private folder. The folder
    // object is declared first and so destroyed last, and it still exists for as long as the
    // variable points to it.
    const CScopedEnv tmp("TMPDIR", isolated.path().toStdString());
    const QDir temp(ToQString(GetTempFolder()));
    const QStringList before = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Two entries are there beforehand, so the result must be 2 + 109 = 111 with the first
    // built-in row at index 2.
    std::vector<CGradient> list(2);
    makeDefaultGradients(list);
    EXPECT_EQ(111u, list.size());
    EXPECT_EQ(u"Fore Color -> BG Color", list[2].GetName());
    EXPECT_EQ(before, temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
}

} // namespace
} // namespace vask
