#include "app/engine_start.h"

#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"

#include <gtest/gtest.h>

namespace {

// The primary screen's dpi decides the scale, and the scale the engine's
// layer thumbnails (truncated) and control handles.
TEST(EngineStartTest, ScreenDpiScalesThumbnailsAndHandles)
{
    const struct {
        double dpi;
        double scale;
        int thumb;
        double handle;
    } cases[] = {
        {96.0, 1.0, 36, 7.0},          {120.0, 1.25, 45, 8.75},        {144.0, 1.5, 54, 10.5},
        {150.0, 1.5625, 56, 10.9375}, {119.9, 119.0 / 96.0, 44, 7.0 * 119.0 / 96.0}, {300.0, 3.0, 108, 21.0},
    };
    for (const auto& c : cases) {
        vask::SetUIScaleFromDpi(c.dpi);
        EXPECT_DOUBLE_EQ(vask::GetUIScale(), c.scale) << c.dpi;
        vask::CMangaSettings settings;
        scaleEngineStartSizes(settings);
        EXPECT_EQ(settings.m_thumbSize, c.thumb) << c.dpi;
        EXPECT_DOUBLE_EQ(settings.m_handleRadius, c.handle) << c.dpi;
    }
    vask::SetUIScale(1.0);
}

} // namespace
