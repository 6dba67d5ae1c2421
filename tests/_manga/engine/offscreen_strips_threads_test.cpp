// test-labels: threads
#include "_manga/engine/offscreen_render.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/view_compositor.h"
#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace vask {
namespace {

// Strips rendered on worker threads equal one render on the calling thread,
// also over levels that a stroke's moves left waiting: the workers find
// them brought up to date (none of them brings them up to date while
// another reads them).
TEST(OffscreenStrips, EqualASingleThreadRenderByteForByte)
{
    CThreadSetting threads(4);
    for (bool waiting : {false, true}) {
        for (double zoom : {1.0, 0.5, 0.25}) {
            auto engine = std::make_unique<CMangaEngine>();
            CMangaCanvas canvas(engine.get());
            CMangaDoc& doc = *canvas.GetDoc();
            const int32_t width = waiting ? 1501 : 301;
            const int32_t height = waiting ? 1203 : 203;
            BuildSizedDoc(doc, width, height, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}});
            uint32_t state = 12345;
            for (int32_t i = 0; i < 3; ++i) {
                CMangaLayer& layer = *doc.GetLayer(i);
                layer.SetAlpha(200);
                for (int32_t y = 0; y < height; y += 1 + i)
                    for (int32_t x = 0; x < width; x += 1 + i) {
                        state = state * 1664525u + 1013904223u;
                        layer.m_image32.SetPixel(x, y, TPixel32{state});
                    }
                if (waiting)
                    layer.UpdateCacheRectDeferred(TRect(0, 0, width, height), false);
                else
                    layer.UpdateLevelsRect(0, 0, width, height);
            }
            const auto w = static_cast<int32_t>(width * zoom);
            const auto h = static_cast<int32_t>(height * zoom);
            CImage32 single(w, h);
            CImage32 strips(w, h);
            TRenderOptions options;
            options.m_background = 0xFF204060u;
            RenderDocumentStrips(*canvas.GetView(), strips, zoom, options);
            RenderDocumentView(*canvas.GetView(), single, zoom, options, -1, 0);
            EXPECT_TRUE(strips.Equals(single)) << waiting << " " << zoom;
        }
    }
}

// With the profile timers on (a debug window shown), a canvas thread's view
// render times its steps in the rows of the calling thread; a navigator or
// document render on another thread meanwhile leaves those rows alone.
TEST(OffscreenStrips, RendersBesideAViewRenderWriteNoneOfItsProfileSlots)
{
    CThreadSetting threads(4);
    auto engine = std::make_unique<CMangaEngine>();
    CMangaCanvas drawn(engine.get());
    CMangaCanvas shown(engine.get());
    for (CMangaCanvas* canvas : {&drawn, &shown})
        BuildSizedDoc(*canvas->GetDoc(), 301, 203, {{1, -1, 4}, {2, -1, 4}});
    GetThreadProfileTimer().SetEnabled(true);
    std::thread canvasThread([&drawn] {
        CImage32 tile(128, 128);
        CViewCompositor compositor(drawn.GetView());
        for (int i = 0; i < 20; ++i)
            compositor.CompositeLayers(&tile, TRect(0, 0, 128, 128), 0, 1.0, -1, TLayerWalkOptions());
    });
    CImage32 navigator(150, 101);
    CImage32 strips(301, 203);
    const TRenderOptions options;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(RenderNavigatorImage(*shown.GetView(), navigator, 0.5, options));
        RenderDocumentStrips(*shown.GetView(), strips, 1.0, options);
    }
    canvasThread.join();
    GetThreadProfileTimer().SetEnabled(false);
    GetThreadProfileTimer().ResetAll();
}

} // namespace
} // namespace vask
