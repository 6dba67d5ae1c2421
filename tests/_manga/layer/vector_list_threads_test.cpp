// test-labels: threads
#include "_manga/layer/vector_list.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace vask {
namespace {

// Anti-aliased polygons, ellipses, lines and rectangles scattered over a
// 700 x 900 document, some marked (so moved) and some hidden.
void FillShapes(CVectorList& list, CMangaDoc* doc)
{
    // The fixed seed gives the same shapes on each run of the test program, so a pixel that
    // differs can be found again.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> pos(-50.0, 900.0);
    std::uniform_real_distribution<double> size(2.0, 160.0);
    for (int32_t i = 0; i < 120; ++i) {
        CVectorObject* object = list.InsertNew(list.GetCount());
        object->m_doc = doc;
        const double x = pos(random);
        const double y = pos(random);
        switch (i % 4) {
        case 0:
            object->SetPolygon({{x, y}, {x + size(random), y + size(random) / 3}, {x + size(random) / 2, y + size(random)}},
                               i % 8 == 0, 0.7);
            break;
        case 1:
            object->SetEllipse(x, y, size(random), size(random));
            object->m_rotation = 0.3 * i;
            break;
        case 2:
            object->SetLine({{x, y}, {x + size(random), y + size(random)}, {x - 20, y + 70}}, false, 1.0, 1 + i % 9);
            break;
        default:
            object->SetRect(x, y, size(random), size(random));
            object->m_prop.m_round = i % 3 == 0;
            break;
        }
        object->m_prop.m_aa = i % 5 != 0;
        // Runs from 120 to 239, so no shape is opaque. Overlapping shapes blend, and a band that
        // painted them in another order could show other colours.
        object->m_prop.m_alpha = static_cast<uint8_t>(120 + i);
        object->m_prop.m_color = 0xFF000000u | (0x10305u * static_cast<uint32_t>(i));
        object->m_prop.m_visible = i % 11 != 0;
    }
    // One rectangle (3), two ellipses (17 and 41) and a polygon (40) are marked. Shape 99 is also
    // a multiple of 11, so it is both marked and hidden.
    list.SelectByIndices({3, 17, 40, 41, 99});
}

TEST(VectorListThreads, ParallelRenderEqualsSerialRender)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(700, 900);
    CVectorList list;
    FillShapes(list, &doc);
    // Mode 0 keeps the anti-alias flag of each object, which is off for every fifth one; mode 1
    // turns smoothing on for all.
    for (int32_t aaMode : {0, 1}) {
        CImageTile32 serial(700, 900);
        list.Render(700, 900, serial, aaMode, 12, -7);
        // Two blank images would compare equal, so the serial one must have paint before it can
        // serve as the reference.
        ASSERT_TRUE(serial.HasContent());
        for (int threads : {1, 2, 8}) {
            CThreadSetting setting(threads);
            CImageTile32 banded(700, 900);
            list.RenderParallel(700, 900, banded, aaMode, 12, -7);
            // ASSERT_EQ leaves the test at the first differing pixel instead of reporting up to
            // 630,000 of them.
            for (int32_t y = 0; y < 900; ++y) {
                for (int32_t x = 0; x < 700; ++x)
                    ASSERT_EQ(serial.GetPixel(x, y).m_v, banded.GetPixel(x, y).m_v)
                        << x << ", " << y << " threads " << threads << " mode " << aaMode;
            }
        }
    }
}

} // namespace
} // namespace vask
