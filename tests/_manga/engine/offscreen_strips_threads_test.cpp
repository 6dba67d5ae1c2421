// test-labels: threads
#include "_manga/engine/offscreen_render.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/layer_stack.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <memory>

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

} // namespace
} // namespace vask
