#include "_manga/layer/manga_settings.h"

#include "_manga/document/manga_doc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace vask {
namespace {

TEST(MangaSettingsTest, NewRecordHasItsDefaults)
{
    const CMangaSettings s;
    EXPECT_EQ(36, s.m_thumbSize);
    EXPECT_EQ(30, s.m_rotateStep);
    EXPECT_EQ(0xff00ff00u, s.m_onionColorNext);
    EXPECT_EQ(0xffff0000u, s.m_onionColorPrev);
    EXPECT_EQ(64, s.m_onionOpacity);
    EXPECT_EQ(600, s.m_clipDpi);
    EXPECT_EQ(nullptr, s.m_clipDoc);
    EXPECT_EQ(0, s.GetTabletApi());
    EXPECT_EQ(0, s.m_excludeClipping);
    EXPECT_EQ(1, s.m_selectionOutlineMode);
    EXPECT_EQ(0xfff8f8f8u, s.m_checkerLight1);
    EXPECT_EQ(0xff202020u, s.m_checkerDark2);
    EXPECT_EQ(6, s.m_frameGapY);
    EXPECT_EQ(0xff707070u, s.m_outsideColor);
    EXPECT_EQ(7.0, s.m_handleRadius);
    EXPECT_EQ(1, s.m_penRenderByArea);
    EXPECT_EQ(1, s.m_rightHanded);
    EXPECT_EQ(0, s.m_monoDither.GetMode());
    EXPECT_EQ(1, s.m_monoDither.GetHalftone().GetKind());
    const std::vector<double> steps = {0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125,
                                       0.16625,  0.25,       0.3325,  0.5,       0.665,  1,        1.5,
                                       2,        3,          4,       6,         8,      12,       16,
                                       24,       32,         48,      64};
    EXPECT_EQ(steps, s.m_zoomSteps);
}

TEST(MangaSettingsTest, TabletInterfaceIsClampedAndDecoded)
{
    const struct {
        int32_t set;
        int32_t stored;
        bool wintab;
        bool pointer;
    } cases[] = {
        {5, 2, false, true}, {2, 2, false, true}, {1, 1, true, false}, {0, 0, true, true}, {-3, 0, true, true},
    };
    CMangaSettings s;
    for (const auto& c : cases) {
        s.SetTabletApi(c.set);
        EXPECT_EQ(c.stored, s.GetTabletApi()) << c.set;
        EXPECT_EQ(c.wintab, s.UsesWintab()) << c.set;
        EXPECT_EQ(c.pointer, s.UsesPointerApi()) << c.set;
    }
}

TEST(MangaSettingsTest, ClipboardSourceBelongsToOneLiveDocument)
{
    CMangaSettings s;
    s.SetClipDpi(0);
    EXPECT_EQ(600, s.m_clipDpi);
    s.SetClipDpi(350);
    EXPECT_EQ(350, s.m_clipDpi);

    CMangaDoc cut(nullptr, nullptr, nullptr, &s);
    CMangaDoc other(nullptr, nullptr, nullptr, &s);
    s.m_clipDoc = &cut;
    s.m_clipX = 40;
    s.m_clipY = -12;
    int32_t x = -1;
    int32_t y = -1;
    s.GetClipOrigin(x, y, &cut);
    EXPECT_EQ(40, x);
    EXPECT_EQ(-12, y);
    s.GetClipOrigin(x, y, &other);
    EXPECT_EQ(0, x);
    EXPECT_EQ(0, y);
    s.GetClipOrigin(x, y, nullptr);
    EXPECT_EQ(0, x);

    // A document going away forgets itself as the source, and only itself.
    std::unique_ptr<CMangaDoc> gone(new CMangaDoc(nullptr, nullptr, nullptr, &s));
    gone.reset();
    EXPECT_EQ(&cut, s.m_clipDoc);
    s.m_clipDoc = nullptr;
    std::unique_ptr<CMangaDoc> source(new CMangaDoc(nullptr, nullptr, nullptr, &s));
    s.m_clipDoc = source.get();
    source.reset();
    EXPECT_EQ(nullptr, s.m_clipDoc);
}

TEST(MangaSettingsTest, LayerKindsAndPresets)
{
    CMangaSettings s;
    const struct {
        int32_t channel16;
        int32_t color;
        int32_t grey;
    } cases[] = {{0, 4, 2}, {1, 5, 3}, {2, 4, 2}};
    for (const auto& c : cases) {
        s.m_channel16 = c.channel16;
        EXPECT_EQ(c.color, s.GetColorLayerKind()) << c.channel16;
        EXPECT_EQ(c.grey, s.GetGreyLayerKind()) << c.channel16;
    }

    s.m_rotateStep = 15;
    s.ApplySimplePreset(false);
    EXPECT_EQ(0, s.m_showRuler);
    EXPECT_EQ(3, s.m_selectionOutlineMode);
    EXPECT_EQ(30, s.m_rotateStep);
    EXPECT_EQ(1, s.m_rightSpoit);
    EXPECT_EQ(1, s.m_zoomType);
    EXPECT_EQ(1, s.m_layerFolderType);
    EXPECT_EQ(1, s.m_rulerEnabled);
    EXPECT_EQ(0, s.m_simplePreset);
    EXPECT_FALSE(s.m_grid.IsGridVisible());
    EXPECT_TRUE(s.m_grid.IsPixelGridVisible());
    s.ApplySimplePreset(true);
    EXPECT_FALSE(s.m_grid.IsPixelGridVisible());
    EXPECT_EQ(0, s.m_rulerEnabled);
    EXPECT_EQ(1, s.m_simplePreset);
}

} // namespace
} // namespace vask
