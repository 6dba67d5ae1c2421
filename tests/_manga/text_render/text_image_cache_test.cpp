/*
 * Checks which strings a cache of text masks keeps and when Draw reports a hit. Draw returns the
 * mask through one argument and sets the hit flag through another; the tests then read the entries
 * back in order to see what was dropped. Spec and string together decide whether a drawing is
 * found again.
 */
#include "_manga/text_render/text_image_cache.h"

#include "tests/support/pinned_fonts.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Sizes are compared first, so the loop reads only pixels that both images have.
bool SamePixels(const CImage8& a, const CImage8& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int32_t y = 0; y < a.m_height; ++y)
        for (int32_t x = 0; x < a.m_width; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

class TextImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadPinnedFonts());
        m_spec.m_faceName = u"DejaVu Sans";
        m_spec.m_charSet = 0;
        m_spec.m_height = 24;
        m_spec.m_antiAlias = true;
    }

    // Entry order is the order of adding, not of use: a hit leaves its entry where it is.
    static std::vector<WString> Texts(const CTextImageCache& cache)
    {
        std::vector<WString> texts;
        for (int32_t i = 0; i < cache.GetEntryCount(); ++i)
            texts.push_back(cache.GetEntry(i).m_text);
        return texts;
    }

    TFontSpec m_spec;
};

TEST_F(TextImageCacheTest, LeastRecentlyUsedLeavesOnceAboveCapacity)
{
    CTextImageCache cache;
    EXPECT_EQ(10, cache.GetCapacity());
    cache.SetCapacity(2);
    CImage8 out;
    // Starts as true so that the false expected below must have been written by Draw.
    bool hit = true;
    for (const char16_t* s : {u"a", u"b", u"c"}) {
        cache.Draw(m_spec, out, s, hit);
        EXPECT_FALSE(hit);
    }
    // The limit is tested before adding: the third miss finds 2 entries, not above 2, and makes 3.
    // The fourth finds 3, drops "a" and adds "d".
    EXPECT_EQ((std::vector<WString>{u"a", u"b", u"c"}), Texts(cache));
    cache.Draw(m_spec, out, u"d", hit);
    EXPECT_EQ((std::vector<WString>{u"b", u"c", u"d"}), Texts(cache));
    // A hit refreshes its entry, so the next miss drops another one.
    cache.Draw(m_spec, out, u"b", hit);
    EXPECT_TRUE(hit);
    cache.Draw(m_spec, out, u"e", hit);
    // After its hit "b" is newer than "c", so "c" goes although "b" stands first.
    EXPECT_EQ((std::vector<WString>{u"b", u"d", u"e"}), Texts(cache));
}

TEST_F(TextImageCacheTest, HitGivesTheImageTheMissDrew)
{
    CTextImageCache cache;
    CImage8 miss;
    CImage8 again;
    bool hit = true;
    cache.Draw(m_spec, miss, u"Quill", hit);
    EXPECT_FALSE(hit);
    cache.Draw(m_spec, again, u"Quill", hit);
    EXPECT_TRUE(hit);
    CImage8 direct;
    // Drawn without the cache, to show that a hit returns real text and not just a repeat of the
    // miss.
    CFontWin32(m_spec).DrawTextToMask8(direct, u"Quill");
    EXPECT_GT(direct.m_width, 40);
    EXPECT_TRUE(SamePixels(direct, again));
    EXPECT_TRUE(SamePixels(miss, again));
}

TEST_F(TextImageCacheTest, ColourIsPartOfTheKey)
{
    CTextImageCache cache;
    CImage8 out;
    bool hit = true;
    cache.Draw(m_spec, out, u"x", hit);
    TFontSpec red = m_spec;
    red.m_color = 0xFFFF0000u;
    cache.Draw(red, out, u"x", hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(2, cache.GetEntryCount());
    // Setting a capacity empties the cache, even though both entries would fit in 5.
    cache.SetCapacity(5);
    EXPECT_EQ(0, cache.GetEntryCount());
}

TEST_F(TextImageCacheTest, CapacityBelowOneKeepsTheLatestString)
{
    CTextImageCache cache;
    cache.SetCapacity(-3);
    CImage8 out;
    bool hit = true;
    for (const char16_t* s : {u"a", u"b", u"c"})
        cache.Draw(m_spec, out, s, hit);
    // A capacity of 1 would leave two strings by the rule above; a negative one leaves just the
    // last drawn.
    EXPECT_EQ((std::vector<WString>{u"c"}), Texts(cache));
}

} // namespace
} // namespace vask
