#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_settings.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

TEST(MangaDocTest, LayerFacingDefaultsAndResolution)
{
    CMangaSettings settings;
    CMangaDoc doc(&settings);
    EXPECT_EQ(10, doc.GetWidth());
    EXPECT_EQ(10, doc.GetHeight());
    EXPECT_EQ(600, doc.GetDpi());
    EXPECT_EQ(&settings, doc.GetSettings());
    EXPECT_FALSE(doc.IsMoveAxisLock());
    EXPECT_FALSE(doc.IsVectorEditMarked());
    EXPECT_EQ(-1, doc.GetVectorEditIndex());
    EXPECT_EQ(nullptr, doc.GetSnapRuler());
    EXPECT_EQ(nullptr, doc.GetBrushEnv());
    EXPECT_EQ(nullptr, doc.GetWorkingCopy32());

    const struct {
        int32_t set;
        int32_t read;
    } dpis[] = {{300, 300}, {0, 600}, {-5, 600}, {1, 1}};
    for (const auto& c : dpis) {
        doc.SetDpi(c.set);
        EXPECT_EQ(c.read, doc.GetDpi()) << c.set;
    }

    doc.SetSizeValues(4000, 6000);
    EXPECT_EQ(6000, doc.GetHeight());
    doc.SetVectorEditMark(true, 3);
    EXPECT_TRUE(doc.IsVectorEditMarked());
    EXPECT_EQ(3, doc.GetVectorEditIndex());
    doc.SetVectorEditMark(false, -1);
    EXPECT_FALSE(doc.IsVectorEditMarked());
    EXPECT_EQ(nullptr, CMangaDoc(nullptr).GetSettings());
}

} // namespace
} // namespace vask
