// Turning a layer's pixels into a bitmap of another depth (1-bit, 8-bit
// grey, 32-bit and 64-bit colour) and switching the whole document between
// 8 and 16 bits per colour channel.
//
// Every conversion rebuilds the target bitmap from the layer's present
// source; no layer is left with an empty bitmap of its new kind: a 16-bit
// grey layer converts as an 8-bit one reading its high bytes (and its full
// value as a 16-bit opacity into 64 bits), text, vector and pen layers
// reach the other depths through their 32-bit rendering, and folders and
// adjustment layers are left as they are.
#include "_manga/document/manga_doc.h"

#include "_manga/layer/manga_layer.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/paint_context.h"

#include <algorithm>
#include <cstring>

namespace vask {

namespace {

// Four converters share one frame, ConvertLayerFrame, which switches the layer's kind and then
// runs a fill that reads the bitmap of the old kind and writes that of the new one. The old bitmap
// must outlive the fill, so the other bitmaps are released only afterwards. Layers matched by
// IsRendered are first turned into kind 4 when another kind is wanted, so the other fills meet
// bitmap sources only. The fills write just the pixels that carry ink, walking the source with
// ForEachInkPixel. The document-wide loops at the end call the same converters without progress.
const uint32_t kConvertBlack = 0xFF000000u;
const uint32_t kConvertWhite = 0xFFFFFFFFu;
const uint16_t kConvertFull16 = 0xFFFF;

// FillOneBit, FillGrey and FillColour64 have no case for these kinds, which is why
// ConvertLayerFrame sends such a layer through kind 4 first.
bool IsRendered(const CMangaLayer& layer)
{
    return layer.IsVector() || layer.IsText() || layer.IsPen();
}

// Kinds that no conversion turns into a bitmap layer.
bool IsUnconvertible(const CMangaLayer& layer)
{
    // ConvertLayerFrame tests this before it changes anything, so a refused layer keeps its kind,
    // bitmaps and revision.
    return layer.IsFolder() || layer.IsAdjust() || layer.GetKind() < 1 || layer.GetKind() > 10;
}

// Compares raw bytes, so it serves every pixel type without an operator of its own. A 32-bit pixel
// of 0x00FFFFFF has alpha 0 but still counts as non-zero here.
template <class TPixel>
bool IsZeroPixel(const TPixel& p)
{
    TPixel zero;
    std::memset(static_cast<void*>(&zero), 0, sizeof zero);
    return std::memcmp(&p, &zero, sizeof zero) == 0;
}

// Calls f(x, y, pixel) on every pixel of the image that is not in an absent
// all-zero tile, row by row, one progress step per row.
template <class TTile, class TFunc>
void ForEachInkPixel(const TTile& image, TProgressFunc progress, TFunc f)
{
    const int32_t size = TTile::kTileSize;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t col = 0; col < image.m_tilesX; ++col) {
            typename TTile::TPixel value;
            // A null result means that no tile is stored and that value holds the one value of the
            // whole tile. Only a zero value may be skipped: a tile uniformly filled with ink has
            // no storage either, yet its pixels must reach f.
            if (const_cast<TTile&>(image).GetTileOrValue(col, y / size, value) == nullptr && IsZeroPixel(value))
                continue;
            // The last tile column can reach past the image, so the end is cut to the width: with
            // tiles of 128 and a width of 300, the third column stops at 300 and not at 384.
            const int32_t end = std::min(image.m_width, (col + 1) * size);
            for (int32_t x = col * size; x < end; ++x)
                f(x, y, image.GetPixel(x, y));
        }
        // Counts rows even when all their tiles were skipped, so the progress always reaches the
        // full height.
        SetProgressCount(progress, y + 1, image.m_height);
    }
}

// Composited over opaque white (normal blend, full opacity).
uint32_t OverWhite32(uint32_t pixel)
{
    uint32_t white = kConvertWhite;
    // The source alpha does the weighting: black at alpha 64 comes out as a light grey near 191,
    // black at alpha 192 as a dark one near 63.
    BlendNormal32(white, pixel, 255);
    return white;
}

// The 16-bit-per-channel counterpart of OverWhite32. The blend works on packed 64-bit words, so
// the pixel is carried over and back with memcpy, which avoids reading one type through a pointer
// to another.
TPixel64 OverWhite64(TPixel64 pixel)
{
    uint64_t white = ~0ull;
    uint64_t source = 0;
    std::memcpy(&source, &pixel, sizeof source);
    BlendNormal64(white, source, kConvertFull16);
    TPixel64 result;
    std::memcpy(static_cast<void*>(&result), &white, sizeof result);
    return result;
}

// ---- to one bit ----

void FillOneBit(CMangaLayer& layer, int32_t source, TProgressFunc progress)
{
    CImageTile1& target = layer.m_image1;
    const TPixel1 set{1};
    // Only set bits are written; a pixel that fails its test is left as Resize made it.
    auto setIf = [&target, set](int32_t x, int32_t y, bool on) {
        if (on)
            target.SetPixel(x, y, set);
    };
    const CHalftoneTable& table = layer.m_halftone;
    const bool halftone = layer.GetHalftoneType() != 0;
    auto fromGrey = [&](int32_t x, int32_t y, uint32_t v) {
        // Grey 0 never sets a bit, whatever the halftone table holds. With a halftone the table
        // decides by position, so one grey can set a pixel and not its neighbour; without one the
        // cut is fixed, 128 setting the bit and 127 not.
        setIf(x, y, v != 0 && (halftone ? (table.Lookup(x, y, static_cast<int32_t>(v)) & 1) != 0 : v >= 128));
    };
    switch (source) {
    case 2:
        target.Resize(layer.m_image8.m_width, layer.m_image8.m_height);
        ForEachInkPixel(layer.m_image8, progress, [&](int32_t x, int32_t y, TPixel8 p) { fromGrey(x, y, p.m_v); });
        break;
    case 3:
        // Only the high byte goes into the grey test, so 0x8000 counts as 128 and is set without a
        // halftone, while 0x00FF counts as 0 and never is.
        target.Resize(layer.m_image16.m_width, layer.m_image16.m_height);
        ForEachInkPixel(layer.m_image16, progress,
                        [&](int32_t x, int32_t y, TPixel16 p) { fromGrey(x, y, p.m_v >> 8); });
        break;
    case 4:
        target.Resize(layer.m_image32.m_width, layer.m_image32.m_height);
        ForEachInkPixel(layer.m_image32, progress, [&](int32_t x, int32_t y, TPixel32 p) {
            // Transparency counts as white paper: only what still looks dark on white sets a bit.
            // Opaque white leaves none, and faint black at alpha 64, about 191 on white, is
            // dropped as well.
            setIf(x, y, (p.m_v >> 24) != 0 && GetLuminance(TPixel32{OverWhite32(p.m_v)}) < 128);
        });
        break;
    case 5:
        target.Resize(layer.m_image64.m_width, layer.m_image64.m_height);
        ForEachInkPixel(layer.m_image64, progress, [&](int32_t x, int32_t y, TPixel64 p) {
            // Luminance runs up to 65535 here, so this cut lies about half way, as 128 does for
            // the 32-bit source.
            setIf(x, y, p.m_a != 0 && GetLuminance64(OverWhite64(p)) <= 32766);
        });
        break;
    default:
        break;
    }
}

// ---- to 8-bit grey ----

void FillGrey(CMangaLayer& layer, int32_t source, bool darkness, TProgressFunc progress)
{
    CImageTile8& target = layer.m_image8;
    switch (source) {
    case 1: {
        // With darkness set, the tone of the drawing colour moves into the grey value and the
        // colour becomes black: a colour of luminance 100 gives 155. The value must be taken
        // before SetColor, or it would be worked out from black and be 255 for every layer.
        // Without darkness the set bits become 255 and the layer keeps its colour.
        const uint8_t v = darkness ? static_cast<uint8_t>(255 - GetLuminance(TPixel32{layer.GetColor()})) : 255;
        if (darkness)
            layer.SetColor(kConvertBlack);
        target.Resize(layer.m_image1.m_width, layer.m_image1.m_height);
        ForEachInkPixel(layer.m_image1, progress, [&](int32_t x, int32_t y, TPixel1 p) {
            if (p.m_v != 0)
                target.SetPixel(x, y, TPixel8{v});
        });
        break;
    }
    case 3:
        target.Resize(layer.m_image16.m_width, layer.m_image16.m_height);
        ForEachInkPixel(layer.m_image16, progress, [&](int32_t x, int32_t y, TPixel16 p) {
            target.SetPixel(x, y, TPixel8{static_cast<uint8_t>(p.m_v >> 8)});
        });
        break;
    case 4:
        target.Resize(layer.m_image32.m_width, layer.m_image32.m_height);
        ForEachInkPixel(layer.m_image32, progress, [&](int32_t x, int32_t y, TPixel32 p) {
            // A grey layer stores ink, not light, so luminance is turned round: black gives 255,
            // and white would give 0 and is skipped. Alpha is not mixed into the luminance but
            // passed on as the opacity of the blend.
            const uint32_t lum = GetLuminance(p);
            if ((p.m_v >> 24) > 0 && lum < 255)
                target.BlendPixelOpaque(x, y, TPixel8{static_cast<uint8_t>(255 - lum)}, p.m_v >> 24);
        });
        break;
    case 5:
        target.Resize(layer.m_image64.m_width, layer.m_image64.m_height);
        ForEachInkPixel(layer.m_image64, progress, [&](int32_t x, int32_t y, TPixel64 p) {
            // Both values are brought down to 8 bits: luminance 0x4000 gives 255 - 64 = 191, and
            // alpha 0x8000 gives an opacity of 128.
            const uint32_t lum = GetLuminance64(p);
            if (p.m_a > 0 && lum < kConvertFull16)
                target.BlendPixelOpaque(x, y, TPixel8{static_cast<uint8_t>(255 - (lum >> 8))}, p.m_a >> 8);
        });
        break;
    default:
        break;
    }
}

// ---- to 32-bit colour ----

// Grey values blended in the drawing colour at opacity v.
template <class TTile, class TValue>
void BlendGrey32(CMangaLayer& layer, const TTile& grey, TValue value, TProgressFunc progress)
{
    CImageTile32& target = layer.m_image32;
    const TPixel32 colour{layer.GetColor()};
    target.Resize(grey.m_width, grey.m_height);
    ForEachInkPixel(grey, progress, [&](int32_t x, int32_t y, typename TTile::TPixel p) {
        // The value function brings each grey depth to an opacity of 0 to 255, which lets one loop
        // serve both the 8-bit and the 16-bit source.
        const uint32_t v = value(p);
        if (v != 0)
            target.BlendPixel(x, y, colour, v);
    });
}

// Every set bit of the one-bit image in the drawing colour.
template <class TPixelOut, class TTarget>
void SetBits(const CImageTile1& bits, TTarget& target, TPixelOut colour, TProgressFunc progress)
{
    // The colour arrives already in the target's pixel type, so the same loop fills 32-bit and
    // 64-bit images.
    target.Resize(bits.m_width, bits.m_height);
    ForEachInkPixel(bits, progress, [&](int32_t x, int32_t y, TPixel1 p) {
        if (p.m_v != 0)
            target.SetPixel(x, y, colour);
    });
}

// Chooses the input by the old kind. A source without a branch here leaves m_image32 as it stands.
void FillColour32(CMangaDoc& doc, CMangaLayer& layer, int32_t source, TProgressFunc progress)
{
    CImageTile32& target = layer.m_image32;
    // A kind 2 layer with a halftone is read from its one-bit image instead of its greys, so the
    // result shows solid dots in the drawing colour rather than graded opacity. A kind 3 source is
    // always read as greys.
    const bool halftone = source == 2 && layer.GetHalftoneType() != 0;
    if (source == 1 || halftone) {
        SetBits(layer.m_image1, target, TPixel32{layer.GetColor()}, progress);
    } else if (source == 2) {
        BlendGrey32(layer, layer.m_image8, [](TPixel8 p) { return static_cast<uint32_t>(p.m_v); }, progress);
    } else if (source == 3) {
        BlendGrey32(layer, layer.m_image16, [](TPixel16 p) { return static_cast<uint32_t>(p.m_v >> 8); }, progress);
    } else if (source == 5) {
        target.Resize(layer.m_image64.m_width, layer.m_image64.m_height);
        ForEachInkPixel(layer.m_image64, progress, [&](int32_t x, int32_t y, TPixel64 p) {
            if (!IsZeroPixel(p))
                target.SetPixel(x, y, ToPixel32(p));
        });
    } else if (source == 8) {
        // The text's rendering already lies in m_image32, which is also the target, so it is
        // copied out before SetSize gives the layer the document's size. It is then drawn back at
        // the text's offset; without the copy, source and destination would be the same image.
        const CImageTile32 text(target);
        layer.SetSize(doc.GetWidth(), doc.GetHeight());
        CImageTile32::TContext normal;
        normal.m_op = GetPaintOpForBlendMode(BLEND_NORMAL, 0);
        target.Blt(normal, layer.GetText().GetOfsX(), layer.GetText().GetOfsY(), text, 0, 0, text.m_width,
                   text.m_height);
    } else if (source == 7) {
        // Vector objects have no bitmap to read from, so they are drawn afresh at the document's
        // size with the layer's own anti-aliasing setting.
        target.Resize(doc.GetWidth(), doc.GetHeight());
        layer.GetVectorList().RenderParallel(doc.GetWidth(), doc.GetHeight(), target, layer.GetAa());
    }
}

// ---- to 64-bit colour ----

void FillColour64(CMangaLayer& layer, int32_t source, TProgressFunc progress)
{
    CImageTile64& target = layer.m_image64;
    const TPixel64 colour = ToPixel64(TPixel32{layer.GetColor()});
    // The same choice as in FillColour32: a halftoned kind 2 layer is taken from its bits, not its
    // greys.
    if (source == 1 || (source == 2 && layer.GetHalftoneType() != 0)) {
        SetBits(layer.m_image1, target, colour, progress);
    } else if (source == 2) {
        target.Resize(layer.m_image8.m_width, layer.m_image8.m_height);
        ForEachInkPixel(layer.m_image8, progress, [&](int32_t x, int32_t y, TPixel8 p) {
            if (p.m_v != 0)
                target.BlendPixel(x, y, colour, p.m_v * 256u);
        });
    } else if (source == 3) {
        target.Resize(layer.m_image16.m_width, layer.m_image16.m_height);
        ForEachInkPixel(layer.m_image16, progress, [&](int32_t x, int32_t y, TPixel16 p) {
            if (p.m_v != 0)
                target.BlendPixel(x, y, colour, p.m_v);
        });
    } else if (source == 4) {
        target.Resize(layer.m_image32.m_width, layer.m_image32.m_height);
        ForEachInkPixel(layer.m_image32, progress, [&](int32_t x, int32_t y, TPixel32 p) {
            if ((p.m_v >> 24) != 0)
                target.SetPixel(x, y, ToPixel64(p));
        });
    }
}

} // namespace

// Returns false without touching the layer when it is null, already of the wanted kind or
// unconvertible, and otherwise what UpdateAll reports. A false result therefore does not tell a
// caller whether the layer was changed.
template <class TFill>
bool CMangaDoc::ConvertLayerFrame(CMangaLayer* layer, int32_t kind, TFill fill)
{
    if (layer == nullptr || layer->GetKind() == kind || IsUnconvertible(*layer))
        return false;
    // Rendered layers reach the other depths through their 32-bit rendering.
    if (kind != 4 && IsRendered(*layer))
        ConvertLayerTo32Bit(layer, nullptr);
    // Read after the rendering step and before SetKind: a vector layer bound for kind 2 arrives
    // here as source 4, not 7, and the fill is told that old kind since the layer itself soon
    // reports the new one.
    const int32_t source = layer->GetKind();
    // The rendering step above runs this whole frame on its own, with its own SetBusy pair, so the
    // two pairs follow each other instead of nesting.
    SetBusy(true);
    // Set to one more after the fill, so the conversion counts as a single revision however often
    // the fill itself moves the number.
    const uint32_t revision = layer->GetTileRevision();
    layer->SetKind(kind);
    if (kind == 1 || kind == 2)
        layer->SetProtectAlpha(false);
    layer->SetModified();
    fill(source);
    layer->SetTileRevision(revision + 1);
    layer->Optimize();
    // The earliest point at which the source bitmap may go, as the fill has been reading it, or
    // the one-bit image of a halftoned layer, until now.
    layer->ReleaseOtherBitmaps();
    // The converted layer may be the current one, whose working copy would otherwise still show
    // the old kind.
    SnapshotCurrentLayer();
    // The level list belongs to the new kind, so it is resized before UpdateAll. The converters
    // ask for kinds 1, 2, 4 and 5 only, which leaves kind 5 to the default case.
    switch (kind) {
    case 1:
        ResizeMipmapLevels<CImageTile8, CImageTile1>(layer->GetLevels1());
        break;
    case 2:
        ResizeMipmapLevels<CImageTile8>(layer->GetLevels8());
        break;
    case 4:
        ResizeMipmapLevels<CImageTile32>(layer->GetLevels32());
        break;
    default:
        ResizeMipmapLevels<CImageTile64>(layer->GetLevels64());
        break;
    }
    // Kept in a variable because the materials must still be turned grey and the busy state ended
    // before returning.
    const bool result = layer->UpdateAll();
    if (kind == 1 || kind == 2) {
        layer->GetMaterials().ToGrey();
        layer->GetMaterials().ClearTiles();
    }
    SetBusy(false);
    return result;
}

void CMangaDoc::ConvertLayerTo1Bit(CMangaLayer* layer, TProgressFunc progress)
{
    ConvertLayerFrame(layer, 1, [layer, progress](int32_t source) { FillOneBit(*layer, source, progress); });
}

// The darkness flag matters only for a one-bit source; FillGrey ignores it for the others.
void CMangaDoc::ConvertLayerTo8Bit(CMangaLayer* layer, bool darkness, TProgressFunc progress)
{
    ConvertLayerFrame(layer, 2,
                      [layer, darkness, progress](int32_t source) { FillGrey(*layer, source, darkness, progress); });
}

// Unlike the other fills, this one needs the document itself, for the size at which text and
// vector layers are laid out.
bool CMangaDoc::ConvertLayerTo32Bit(CMangaLayer* layer, TProgressFunc progress)
{
    return ConvertLayerFrame(layer, 4, [this, layer, progress](int32_t source) {
        FillColour32(*this, *layer, source, progress);
    });
}

bool CMangaDoc::ConvertLayerTo64Bit(CMangaLayer* layer, TProgressFunc progress)
{
    return ConvertLayerFrame(layer, 5,
                             [layer, progress](int32_t source) { FillColour64(*layer, source, progress); });
}

// Takes in one-bit and grey layers too, unlike ConvertDepthMode. Folders and adjustment layers
// need no test here, since the frame turns them away.
void CMangaDoc::ConvertAllLayersTo32Bit()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        ConvertLayerTo32Bit(GetLayer(i), nullptr);
}

void CMangaDoc::ConvertAllLayersTo64Bit()
{
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        ConvertLayerTo64Bit(GetLayer(i), nullptr);
}

void CMangaDoc::ConvertLayersToPlainKinds()
{
    const int32_t kPlainLines = 60;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (layer->IsKind8()) {
            // Type 0 turns the halftone off, and the greys stay in place. One-bit layers are
            // converted only after this test, with darkness off, so they keep their drawing colour
            // and their set bits become 255.
            layer->SetHalftone(0, kPlainLines, true);
            layer->UpdateHalftone();
        }
        if (layer->IsKind1())
            ConvertLayerTo8Bit(layer, false, nullptr);
        if (layer->IsVector())
            ConvertLayerTo32Bit(layer, nullptr);
    }
}

// Mode 1 lifts 32-bit layers to 64 bits and mode 0 brings 64-bit ones down; any other mode is
// stored but converts nothing. One-bit, grey and vector layers are the same in both modes and stay
// as they are.
void CMangaDoc::ConvertDepthMode(int32_t mode)
{
    SetDepthMode(mode);
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        CMangaLayer* layer = GetLayer(i);
        if (mode == 1 && layer->IsKind32())
            ConvertLayerTo64Bit(layer, nullptr);
        else if (mode == 0 && layer->IsKind64())
            ConvertLayerTo32Bit(layer, nullptr);
    }
}

} // namespace vask
