/*
 * Checks how a face list orders its faces, answers lookups by name and by index, takes added
 * entries and picks a starting face. The fixture loads the pinned fonts before a test body runs,
 * and the expected names and character sets rest on them. Lists are filled either by Enumerate,
 * whose flag true puts the Japanese faces first, or by hand through Add.
 */
#include "_manga/text_render/font_list.h"

#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadPinnedFonts()); }

    static int32_t IndexOf(const CFontList& list, const WString& name)
    {
        // Find writes -1 for a missing name, so starting at -2 tells a miss apart from a Find that
        // left the index alone.
        int32_t index = -2;
        list.Find(name, index);
        return index;
    }
};

TEST_F(FontListTest, EnumeratingTwiceGivesTheSameList)
{
    CFontList list;
    list.Enumerate(false);
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_GT(list.GetCount(), 2);
    std::vector<WString> first;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        first.push_back(list.GetName(i));
    // The second call on the same object has to replace the entries; appending would double the
    // count.
    list.Enumerate(false);
    ASSERT_EQ(static_cast<int32_t>(first.size()), list.GetCount());
    for (int32_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(first[static_cast<size_t>(i)], list.GetName(i));
}

TEST_F(FontListTest, JapaneseFacesComeFirstWhenAskedWithTheirVerticalForms)
{
    CFontList list;
    list.Enumerate(true);
    const int32_t gothic = IndexOf(list, u"IPAGothic");
    const int32_t dejavu = IndexOf(list, u"DejaVu Sans");
    ASSERT_GE(gothic, 0);
    ASSERT_GE(dejavu, 0);
    EXPECT_LT(gothic, dejavu);
    // The vertical form, named with a leading @, directly follows its upright face.
    EXPECT_EQ(gothic + 1, IndexOf(list, u"@IPAGothic"));
    EXPECT_EQ(128, list.GetEntry(0)->m_charSet);
    EXPECT_EQ(128, list.GetCharSet(u"IPAGothic"));
    EXPECT_EQ(128, list.GetCharSet(u"@IPAGothic"));
    EXPECT_EQ(0, list.GetCharSet(u"DejaVu Sans"));
    EXPECT_EQ(u"Japanese", list.GetEntry(gothic)->m_script);
    // Every name once.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        EXPECT_EQ(i, IndexOf(list, list.GetName(i)));
    EXPECT_EQ(-1, IndexOf(list, u"@DejaVu Sans"));
}

TEST_F(FontListTest, LookupsOutsideTheListAndCaseSensitiveNames)
{
    CFontList list;
    EXPECT_EQ(0, list.GetCount());
    list.Enumerate(false);
    EXPECT_EQ(WString(), list.GetName(-1));
    EXPECT_EQ(WString(), list.GetName(list.GetCount()));
    EXPECT_EQ(nullptr, list.GetEntry(list.GetCount()));
    EXPECT_EQ(nullptr, list.GetEntry(-1));
    // Starting at 7 shows that a failed Find still overwrites the index.
    int32_t index = 7;
    EXPECT_FALSE(list.Find(u"ipagothic", index));
    EXPECT_EQ(-1, index);
    EXPECT_EQ(0, list.GetCharSet(u"No Such Face"));
    EXPECT_EQ(0, list.GetCharSet(u"ipagothic"));

    TFontFaceRecord record;
    record.m_charSet = 128;
    const int32_t count = list.GetCount();
    // Add refuses a name already listed. Names compare by case, so the lower-case one counts as
    // new and adds exactly one entry.
    EXPECT_FALSE(list.Add(u"IPAGothic", record));
    EXPECT_TRUE(list.Add(u"ipagothic", record));
    EXPECT_EQ(count + 1, list.GetCount());
    EXPECT_EQ(128, list.GetCharSet(u"ipagothic"));
}

// A new text starts in the first listed face with Latin letters and
// Japanese characters of its own: a Japanese face without Latin letters,
// listed first, is passed over; without a face of both, the first with
// Latin letters; without faces, face 0.
TEST_F(FontListTest, TheStartingFaceHasLatinLettersAndJapaneseCharacters)
{
    const CCjkOnlyFace cjkOnly;
    ASSERT_TRUE(cjkOnly.IsLoaded());
    CFontList list;
    // The extra face has to be loaded before this call to be listed at index 0.
    list.Enumerate(true);
    ASSERT_EQ(CCjkOnlyFace::Family(), list.GetName(0));
    EXPECT_EQ(IndexOf(list, u"IPAGothic"), list.GetStartingFace());

    CFontList western;
    TFontFaceRecord record;
    // None of the four qualifies on both counts, so the fallback decides: the vertical form at 0,
    // the face without Latin letters at 1 and the unknown name at 2 are passed over, which leaves
    // 3.
    for (const char16_t* name : {u"@IPAGothic", CCjkOnlyFace::Family(), u"No Such Face", u"DejaVu Sans"})
        western.Add(name, record);
    EXPECT_EQ(3, western.GetStartingFace());
    EXPECT_EQ(0, CFontList().GetStartingFace());
}

} // namespace
} // namespace vask
