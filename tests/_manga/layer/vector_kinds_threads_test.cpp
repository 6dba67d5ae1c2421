// test-labels: threads
#include "_manga/layer/vector_list.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

CImage32 Stripes(int32_t w, int32_t h)
{
    CImage32 image(w, h);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x)
            image.SetPixel(x, y, TPixel32{(x / 3 + y / 4) % 2 == 0 ? 0xFF2040A0u : 0x80E0C020u});
    }
    return image;
}

// Frames, image objects of every depth, a text, a 3D picture and a comic
// guide, several of them crossing band boundaries.
void FillKinds(CVectorList& list, CMangaDoc* doc)
{
    auto add = [&]() {
        CVectorObject* object = list.InsertNew(list.GetCount());
        object->m_doc = doc;
        return object;
    };
    add()->SetComic(u"page");
    add()->SetRectFrame(20, 100, 300, 200, 9);
    CVectorObject* frame = add();
    frame->SetFrame({{350, 90}, {650, 120}, {620, 500}, {380, 460}, {340, 300}}, 6);
    frame->m_prop.m_aa = true;
    CVectorObject* image = add();
    image->SetImage32(Stripes(230, 310), 7);
    image->m_prop.m_dpi = 420;
    image->SetPosition(40, 380);
    CVectorObject* repeated = add();
    repeated->SetImage32(Stripes(90, 70), 7);
    repeated->m_prop.m_dpi = 72;
    repeated->m_prop.m_zoomX = 0.25;
    repeated->m_prop.m_repeatX = 3;
    repeated->m_prop.m_repeatY = 4;
    repeated->SetPosition(400, 500);
    CVectorObject* coverage = add();
    CImage8 grey(150, 200);
    grey.Fill(TPixel8{170});
    coverage->SetImage8(grey, 7);
    coverage->m_prop.m_dpi = 300;
    coverage->m_prop.m_color = 0xFF00A000u;
    coverage->SetPosition(200, 230);
    CVectorObject* scene = add();
    scene->Set3D(u"scene");
    scene->m_rect.Set(500, 600, 150, 260);
    scene->m_prop.m_alpha = 100;
    scene->Render3D();
}

TEST(VectorKindsThreads, ParallelRenderEqualsSerialRender)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    doc.SetSizeValues(700, 900);
    doc.SetDpi(300);
    CVectorList list;
    FillKinds(list, &doc);
    CImageTile32 serial(700, 900);
    list.Render(700, 900, serial, 0, 0, 0);
    ASSERT_TRUE(serial.HasContent());
    for (int threads : {2, 8}) {
        CThreadSetting setting(threads);
        CImageTile32 banded(700, 900);
        list.RenderParallel(700, 900, banded, 0);
        for (int32_t y = 0; y < 900; ++y) {
            for (int32_t x = 0; x < 700; ++x)
                ASSERT_EQ(serial.GetPixel(x, y).m_v, banded.GetPixel(x, y).m_v)
                    << x << ", " << y << " threads " << threads;
        }
    }
}

} // namespace
} // namespace vask
