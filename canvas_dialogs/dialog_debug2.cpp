/*
 * Paints test patterns with the sub-pixel blits and hands a layer's working images to the debug
 * dump functions. The three sheet slots follow one path: an empty image goes to a drawing
 * function, which sizes and whitens it through sheetContext and blits rows of small sources, and
 * openSheet then tiles it for a new canvas. The drawing functions work on the sheet they are given
 * and need no window. The dump slot alone depends on the current canvas and layer.
 */
#include "canvas_dialogs/dialog_debug2.h"

#include "_manga/brush/stroke_buffer.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/resample/blit_aa.h"
#include "_manga/image/debug_dump.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_window/current_canvas.h"
#include "dialogs/option_dialog.h"
#include "host/window_host.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const int kDebug2Margin = 4;
const uint32_t kRed = 0xFFFF0000;
const uint32_t kGreen = 0xFF00FF00;
const uint32_t kBlue = 0xFF0000FF;
const uint32_t kWhite = 0xFFFFFFFF;

vask::CImage32 filled32(int32_t size, uint32_t colour)
{
    vask::CImage32 image;
    image.Resize(size, size);
    image.Fill(vask::TPixel32{colour});
    return image;
}

vask::CImage8 filled8(int32_t size, uint8_t value)
{
    vask::CImage8 image;
    image.Resize(size, size);
    image.Fill(vask::TPixel8{value});
    return image;
}

void square32(vask::CImage32& image, int32_t at, int32_t side, uint32_t colour)
{
    // Covers at up to at + side - 1 both ways: 15 with side 2 sets pixels 15 and 16. There is no
    // clipping here, so the square must fit the image.
    for (int32_t y = at; y < at + side; ++y)
        for (int32_t x = at; x < at + side; ++x)
            image.SetPixel(x, y, vask::TPixel32{colour});
}

void square8(vask::CImage8& image, int32_t at, int32_t side, uint8_t value)
{
    for (int32_t y = at; y < at + side; ++y)
        for (int32_t x = at; x < at + side; ++x)
            image.SetPixel(x, y, vask::TPixel8{value});
}

// A white sheet and a paint context at full opacity in opaque black.
vask::TPaintContext32 sheetContext(vask::CImage32& sheet, int32_t w, int32_t h)
{
    sheet.Resize(w, h);
    sheet.Fill(vask::TPixel32{kWhite});
    vask::TPaintContext32 ctx(vask::PAINT_COPY);
    ctx.m_thread = -1;
    ctx.m_color = vask::TPixel32{0xFF000000};
    return ctx;
}

// A: red with a green 2 x 2 square at (15, 15); B: blue with a white centre.
vask::CImage32 sourceA()
{
    vask::CImage32 a = filled32(32, kRed);
    square32(a, 15, 2, kGreen);
    return a;
}

vask::CImage32 sourceB()
{
    vask::CImage32 b = filled32(31, kBlue);
    b.SetPixel(15, 15, vask::TPixel32{kWhite});
    return b;
}

double sheetAngle(int i)
{
    // Dividing by 40.0 keeps the fraction: i = 20 gives a quarter turn and i = 39 gives 175.5
    // degrees, just short of a half turn.
    return i / 40.0 * M_PI;
}

vask::TBltRotAA placed(double x, double y, double scale, double angle)
{
    vask::TBltRotAA place;
    place.m_x = x;
    place.m_y = y;
    place.m_scale = scale;
    place.m_angle = angle;
    return place;
}

void openSheet(const vask::CImage32& sheet)
{
    const vask::CImageTile32 tiled(sheet);
    windowHost()->newCanvasFromTiledImage(&tiled, nullptr);
}

} // namespace

void DrawBltRectSheet(vask::CImage32& sheet)
{
    vask::TPaintContext32 ctx = sheetContext(sheet, 1000, 1000);
    const vask::CImage32 a = sourceA();
    const vask::CImage32 b = sourceB();
    vask::CImage8 m = filled8(32, 255);
    m.SetPixel(15, 15, vask::TPixel8{0});
    // A drift of 0.25 pixel per row steps through the fractions 0, 0.25, 0.5 and 0.75 every four
    // rows. The last rows start below the 1000-pixel sheet (row 29 of the first column at y =
    // 1081.25), so the blit has to cope with targets outside it.
    for (int i = 0; i < 30; ++i) {
        ctx.m_opacity = 255;
        vask::BltRectAA(sheet, a, 1 + 0.25 * i, 37 * i + 1 + 0.25 * i, ctx, vask::BlendNormal32);
        ctx.m_opacity = 128;
        vask::BltRectAA(sheet, b, 100 - 0.33 * i, 36 * i + 1 + 0.2 * i, ctx, vask::BlendNormal32);
        ctx.m_opacity = 255;
        vask::BltRectAA(sheet, a, 200 + 0.25 * i, 36 * i + 1 + 0.25 * i, ctx, vask::BlendNormal32);
        // An 8-bit source has no colour of its own, so the context supplies it. Black is put back
        // afterwards to start the next row from the same state.
        ctx.m_color = vask::TPixel32{kBlue};
        ctx.m_opacity = 64;
        vask::BltRectAA(sheet, m, 300 + 0.25 * i, 37 * i + 1 + 0.25 * i, ctx, vask::BlendNormal32);
        ctx.m_color = vask::TPixel32{0xFF000000};
    }
}

void DrawBltRectRotSheet(vask::CImage32& sheet)
{
    vask::TPaintContext32 ctx = sheetContext(sheet, 1000, 1000);
    const vask::CImage32 a = sourceA();
    const vask::CImage32 b = sourceB();
    vask::CImage32 c = filled32(3, kBlue);
    c.SetPixel(0, 0, vask::TPixel32{kWhite});
    vask::CImage32 e = filled32(5, kBlue);
    square32(e, 1, 3, kWhite);
    vask::CImage8 n = filled8(5, 255);
    square8(n, 1, 3, 0);
    const double z = 0.75;
    // From i = 25 on, the two large columns get a y beyond 1000 (1031.25 and 1006.25 at first),
    // outside the sheet.
    for (int i = 0; i < 40; ++i) {
        const double angle = sheetAngle(i);
        vask::BltRectRotAA(sheet, a, nullptr, placed(100 + 0.25 * i, 37 * i + 100 + 0.25 * i, z, angle), ctx,
                           vask::BlendNormal32);
        vask::BltRectRotAA(sheet, b, nullptr, placed(200 + 0.25 * i, 36 * i + 100 + 0.25 * i, z, angle), ctx,
                           vask::BlendNormal32);
        vask::BltRectRotAA(sheet, c, nullptr, placed(3, 8 * i + 3, z, angle), ctx, vask::BlendNormal32);
        // The frames e and n stay upright and share their fractional position, 10 pixels apart, so
        // the 32-bit and 8-bit results can be compared side by side.
        vask::BltRectRotAA(sheet, e, nullptr, placed(13 + 0.125 * i, 10 * i + 3 + 0.125 * i, z, 0.0), ctx,
                           vask::BlendNormal32);
        ctx.m_color = vask::TPixel32{kGreen};
        vask::BltRectRotAA(sheet, n, nullptr, placed(23 + 0.125 * i, 10 * i + 3 + 0.125 * i, z, 0.0), ctx,
                           vask::BlendNormal32);
        ctx.m_color = vask::TPixel32{0xFF000000};
    }
}

void DrawBltRectRotTriSheet(vask::CImage32& sheet)
{
    vask::TPaintContext32 ctx = sheetContext(sheet, 1000, 2000);
    // b2 is a2 at half size, 16 for 32 with the square at 6 for 12, but blue instead of red, so
    // the two sources can be told apart in the result.
    vask::CImage32 a2 = filled32(32, kRed);
    square32(a2, 12, 8, kGreen);
    vask::CImage32 b2 = filled32(16, kBlue);
    square32(b2, 6, 4, kGreen);
    vask::CImage8 n2 = filled8(32, 255);
    square8(n2, 12, 8, 0);
    const vask::CImage8 n3 = filled8(16, 0);
    for (int i = 0; i < 40; ++i) {
        const double angle = sheetAngle(i);
        // Scale falls from 1.0 to 0.5125 at i = 39, where y reaches 1552.75; the sheet is 2000
        // high and holds that.
        const double z = 1.0 - 0.5 * i / 40.0;
        const double y = 37 * i + 100 + 0.25 * i;
        vask::TBltRotAA place = placed(100 + 0.25 * i, y, z, angle);
        // The weight climbs as the scale shrinks: 0 at i = 0, 127 at i = 20 (127.5 cut) and 248 at
        // i = 39.
        place.m_halfWeight = static_cast<int32_t>(i / 40.0 * 255);
        vask::BltRectRotAA(sheet, a2, &b2, place, ctx, vask::BlendNormal32);
        // Only x changes, so the 8-bit pair is drawn with the same angle, scale and weight as the
        // 32-bit pair.
        place.m_x = 200 + 0.25 * i;
        ctx.m_color = vask::TPixel32{kGreen};
        vask::BltRectRotAA(sheet, n2, &n3, place, ctx, vask::BlendNormal32);
        ctx.m_color = vask::TPixel32{0xFF000000};
    }
}

DialogDebug2::DialogDebug2(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(kDebug2Margin, kDebug2Margin, kDebug2Margin, kDebug2Margin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kDebug2Margin, kDebug2Margin, kDebug2Margin, kDebug2Margin);
    // The position ties a caption to its button and to the slot connected below, so the order must
    // match onButton0 to onButton3.
    const char* const texts[] = {"Export Img/Copy/Liquify/CopyDirty", "BltRectAA Test", "BltRectRotAA Test",
                                 "BltRectRotTri Test"};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(QLatin1String(texts[i]), this);
        layout->addWidget(m_buttons[i], 0);
    }
    layout->addStretch();
    connect(m_buttons[0], &QPushButton::clicked, this, &DialogDebug2::onButton0);
    connect(m_buttons[1], &QPushButton::clicked, this, &DialogDebug2::onButton1);
    connect(m_buttons[2], &QPushButton::clicked, this, &DialogDebug2::onButton2);
    connect(m_buttons[3], &QPushButton::clicked, this, &DialogDebug2::onButton3);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

QSize DialogDebug2::sizeHint() const
{
    return QSize(vask::ScaleUI(300), vask::ScaleUI(500));
}

void DialogDebug2::onButton0(bool)
{
    vask::CMangaCanvas* canvas = currentIdleEngineCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->GetDoc();
    vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    // The kind decides which image member and which working copy belong together. A layer of
    // another kind skips this part, yet the liquify buffers and dirty region below are still
    // dumped.
    if (layer->IsKind1()) {
        vask::DumpTileImage1(layer->m_image1, u"img");
        vask::DumpTileImage1(*doc->GetWorkingCopy1(), u"copy");
    } else if (layer->IsKind8()) {
        vask::DumpTileImage8(layer->m_image8, u"img");
        vask::DumpTileImage8(*doc->GetWorkingCopy8(), u"copy");
    } else if (layer->IsKind32()) {
        vask::DumpTileImage32(layer->m_image32, u"img");
        vask::DumpTileImage32(*doc->GetWorkingCopy32(), u"copy");
    }
    vask::DumpTileImage64(doc->GetStrokeBuffer().m_liquify64, u"liq");
    vask::DumpTileImage64(doc->GetStrokeBuffer().m_liquifyBase64, u"liq_copy");
    vask::DumpDirtyRegion(layer->m_origDirty, u"cd");
    openDebugFolder();
}

void DialogDebug2::onButton1(bool)
{
    vask::CImage32 sheet;
    DrawBltRectSheet(sheet);
    openSheet(sheet);
}

void DialogDebug2::onButton2(bool)
{
    vask::CImage32 sheet;
    DrawBltRectRotSheet(sheet);
    openSheet(sheet);
}

void DialogDebug2::onButton3(bool)
{
    vask::CImage32 sheet;
    DrawBltRectRotTriSheet(sheet);
    openSheet(sheet);
}
