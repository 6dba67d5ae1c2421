// Image and text objects (kinds 7 and 8): receiving a bitmap of 32, 8 or 1
// bit, rendering the text record into one, and drawing it from the pyramid
// level that matches the draw factor, repeated in a grid for images.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/image/blt.h"
#include "_manga/resample/quad_points.h"
#include "_manga/resample/transform_polygon.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Fills objects of kinds 7 and 8 with pixels and draws them. A setter or RenderText writes one of
// the three bitmaps, then AdoptBitmap records which depth is in use, resets the box to the
// bitmap's size and calls UpdateBitmap. When drawing, RenderBitmap works out the position, the
// repeats and the zoom, and DrawBitmapCopies picks a pyramid level and paints the copies. The
// recorded depth decides which bitmap counts, so the pixels must be in place before AdoptBitmap
// runs. Text also has a drawn part, which RefreshTextPart checks against the page.
const int32_t kTextKind = 8;
const int32_t kLastBitmapLevel = 9;

// The level for draw factor k and the factor left to apply; -1 when the
// picture would be too small to draw.
int32_t ChooseBitmapLevel(double k, double& remaining)
{
    remaining = k;
    // Level 0 also serves enlargement, so its leftover factor may exceed 1; from level 1 on it
    // lies above 0.5 and at most at 1.
    if (k > 0.5)
        return 0;
    double threshold = 0.25;
    double scale = 0.5;
    // Each level covers one halving: k = 0.3 passes the threshold 0.25, so level 1 is chosen and
    // 0.3 / 0.5 = 0.6 is left to apply. The last threshold is 1/1024; at or below it nothing is
    // drawn.
    for (int32_t level = 1; level <= kLastBitmapLevel; ++level) {
        if (k > threshold) {
            remaining = k / scale;
            return level;
        }
        threshold *= 0.5;
        scale *= 0.5;
    }
    return -1;
}

int32_t FloorToInt(double v)
{
    // Flooring first sends -0.5 to -1, where plain truncation would give 0 and shift copies left
    // of or above the target by a pixel.
    return TruncToInt32(std::floor(v));
}

// Normal compositing at the object's opacity; coverage bitmaps are tinted
// with its colour.
TPaintContext32 BitmapContext(const TVectorProp& prop, int32_t contextValue)
{
    TPaintContext32 ctx;
    ctx.m_thread = contextValue;
    ctx.m_op = PAINT_NORMAL;
    ctx.m_opacity = prop.m_alpha;
    ctx.m_color = TPixel32{prop.m_color};
    return ctx;
}

} // namespace

void CVectorObject::AdoptBitmap(int32_t bpp, int32_t kind, int32_t width, int32_t height)
{
    AdoptBitmap(bpp, kind, width, height, TRect(0, 0, width, height));
}

void CVectorObject::AdoptBitmap(int32_t bpp, int32_t kind, int32_t width, int32_t height, const TRect& drawn)
{
    // The box goes back to (0, 0) here, so a caller that wants to keep the position must save it
    // first, as RenderText does.
    m_bpp = bpp;
    m_prop.m_kind = kind;
    m_rect.Set(0, 0, width, height);
    m_picturePart = drawn;
    UpdateBitmap();
}

void CVectorObject::CopyBitmap32(const CImageTile32& src, int32_t kind)
{
    m_image32.Copy(src);
    AdoptBitmap(32, kind, src.m_width, src.m_height);
}

void CVectorObject::CopyBitmap8(const CImageTile8& src, int32_t kind)
{
    m_image8.Copy(src);
    AdoptBitmap(8, kind, src.m_width, src.m_height);
}

void CVectorObject::CopyBitmap1(const CImageTile1& src, int32_t kind)
{
    m_image1.Copy(src);
    AdoptBitmap(1, kind, src.m_width, src.m_height);
}

template <class TTiled>
void CVectorObject::TakeBitmapInto(TTiled& own, int32_t bpp, TTiled& src, int32_t kind)
{
    // The resize gives both bitmaps the same size before the tiles change owners, which spares a
    // pixel copy. The caller's src loses its pixels in the exchange.
    own.Resize(src.m_width, src.m_height);
    own.SwapTiles(src);
    AdoptBitmap(bpp, kind, src.m_width, src.m_height);
}

void CVectorObject::TakeBitmap(CImageTile32& src, int32_t kind)
{
    TakeBitmapInto(m_image32, 32, src, kind);
}

void CVectorObject::TakeBitmap(CImageTile8& src, int32_t kind)
{
    TakeBitmapInto(m_image8, 8, src, kind);
}

void CVectorObject::TakeBitmap(CImageTile1& src, int32_t kind)
{
    TakeBitmapInto(m_image1, 1, src, kind);
}

void CVectorObject::SetImage32(const CImage32& image, int32_t kind)
{
    m_image32.CopyFromImage(image);
    m_image32.Optimize();
    AdoptBitmap(32, kind, image.m_width, image.m_height);
}

void CVectorObject::SetImage8(const CImage8& image, int32_t kind)
{
    m_image8.CopyFromImage(image);
    m_image8.Optimize();
    AdoptBitmap(8, kind, image.m_width, image.m_height);
}

void CVectorObject::SetImage1(const CImage1& image, int32_t kind)
{
    m_image1.CopyFromImage(image);
    m_image1.Optimize();
    AdoptBitmap(1, kind, image.m_width, image.m_height);
}

// The bitmap keeps the text's full size, so that the box, its handles and
// the position stay those of the whole text; only a text far larger than the
// page is drawn in its part on the page (m_picturePart).
bool CVectorObject::RenderText()
{
    const int32_t x = m_rect.x;
    const int32_t y = m_rect.y;
    const int32_t dpi = GetDocDpi();
    const int64_t limit = GetTextPixelLimit(GetDocWidth(), GetDocHeight());
    // Must be computed before AdoptBitmap moves the box, since the page rectangle is measured from
    // the box's corner.
    const TRect page = GetTextPageRect();
    TRect part;
    bool drawn = false;
    // Text without smoothing, edge or rotation fits a 1-bit mask, which gets its colour when
    // drawn. Other text has the colour rendered into its 32-bit pixels, so a new colour needs a
    // new rendering.
    if (!m_prop.m_aa && m_textInfo.m_edgePixel[0] == 0 && m_textInfo.m_rotRad == 0.0) {
        drawn = m_textInfo.RenderMask(m_image1, dpi, page, limit, part);
        // A failed rendering leaves a 1 x 1 bitmap whose part covers it entirely. IsTextPartial is
        // then false, so RefreshTextPart does not try again on a move.
        if (!drawn)
            m_image1.Resize(1, 1);
        AdoptBitmap(1, kTextKind, m_image1.m_width, m_image1.m_height, drawn ? part : TRect(0, 0, 1, 1));
    } else {
        m_textInfo.m_color = m_prop.m_color;
        m_textInfo.m_antiAlias = m_prop.m_aa;
        drawn = m_textInfo.Render32(m_image32, dpi, page, limit, part);
        if (!drawn)
            m_image32.Resize(1, 1);
        AdoptBitmap(32, kTextKind, m_image32.m_width, m_image32.m_height, drawn ? part : TRect(0, 0, 1, 1));
    }
    m_rect.x = x;
    m_rect.y = y;
    return drawn;
}

bool CVectorObject::IsTextSizeDrawable() const
{
    return m_prop.m_kind != kTextKind || m_textInfo.IsSizeDrawable(GetDocDpi());
}

TTextSizeRefusal CVectorObject::GetTextSizeRefusal(const WString& layerName) const
{
    return m_textInfo.GetSizeRefusal(layerName, GetDocDpi());
}

bool CVectorObject::IsTextPartial() const
{
    int32_t w = 0;
    int32_t h = 0;
    GetBitmapSize(w, h);
    return m_prop.m_kind == kTextKind && !m_picturePart.EqualsSize(w, h);
}

TRect CVectorObject::GetTextPageRect() const
{
    // Without a document the page is taken as a huge rectangle starting at the text's own corner.
    if (m_doc == nullptr)
        return TRect(0, 0, INT32_MAX / 2, INT32_MAX / 2);
    // The bitmap draws at its zoom from the box's corner.
    const double z = std::isfinite(m_prop.m_zoomX) && m_prop.m_zoomX > 0.0 ? m_prop.m_zoomX : 1.0;
    // The bounds keep a tiny zoom or a far box within int32_t: even x1 - x0 is at most 2e9, below
    // 2147483647.
    const auto clamp = [](double v) { return static_cast<int32_t>(std::max(-1e9, std::min(1e9, v))); };
    // The page edges become text pixels, rounded outward so that partly covered ones count. With
    // the box at x = -300, zoom 2 and a page 1000 wide, x0 = 150 and x1 = 650.
    const int32_t x0 = clamp(std::floor(-double(m_rect.x) / z));
    const int32_t y0 = clamp(std::floor(-double(m_rect.y) / z));
    const int32_t x1 = clamp(std::ceil((double(GetDocWidth()) - m_rect.x) / z));
    const int32_t y1 = clamp(std::ceil((double(GetDocHeight()) - m_rect.y) / z));
    return TRect(x0, y0, x1 - x0, y1 - y0);
}

void CVectorObject::RefreshTextPart()
{
    int32_t w = 0;
    int32_t h = 0;
    GetBitmapSize(w, h);
    // Text drawn whole needs no new rendering after a move; a partial one gets it once its part no
    // longer suffices for the page.
    if (IsTextPartial() && !IsTextPartEnough(m_picturePart, GetTextPageRect(), w, h))
        RenderText();
}

void CVectorObject::GetBitmapSize(int32_t& w, int32_t& h) const
{
    w = 0;
    h = 0;
    if (m_bpp == 32) {
        w = m_image32.m_width;
        h = m_image32.m_height;
    } else if (m_bpp == 8) {
        w = m_image8.m_width;
        h = m_image8.m_height;
    } else if (m_bpp == 1) {
        w = m_image1.m_width;
        h = m_image1.m_height;
    }
}

void CVectorObject::RenderBitmap(CImageTile32& target, const TVectorRenderParam& param, const TVectorOutline& cache,
                                 int32_t bandY, int32_t contextValue) const
{
    const bool text = m_prop.m_kind == kTextKind;
    if ((text && param.m_hideText) || cache.m_polygon.empty())
        return;
    const int32_t nx = text ? 1 : std::max(1, m_prop.m_repeatX);
    const int32_t ny = text ? 1 : std::max(1, m_prop.m_repeatY);
    // Text is rendered at the document's resolution, so only images need the ratio: a 300 dpi
    // image in a 600 dpi document doubles in size at zoom 1.
    const double z = text ? m_prop.m_zoomX : GetResolutionRatio() * m_prop.m_zoomX;
    // A zoom of 0 or less (as files may hold) shows nothing.
    if (!(z > 0.0) || (!text && !(m_prop.m_zoomY > 0.0)))
        return;
    const TPointD& origin = cache.m_polygon[0];
    DrawBitmapCopies(target, origin.x, origin.y + bandY, nx, ny, z * param.m_scaleX, contextValue);
}

void CVectorObject::DrawBitmapCopies(CImageTile32& target, double x0, double y0, int32_t nx, int32_t ny, double k,
                                     int32_t contextValue) const
{
    double f = 1.0;
    const int32_t level = ChooseBitmapLevel(k, f);
    if (level < 0)
        return;
    const TTilePyramid& pyramid = m_bpp == 32 ? m_levels32 : m_bpp == 8 ? m_levels8 : m_levels1;
    if ((m_bpp != 32 && m_bpp != 8 && m_bpp != 1) || pyramid.m_levels[0] == nullptr)
        return;
    TPaintContext32 blit = BitmapContext(m_prop, contextValue);
    // Only 32-bit pictures are resampled by the leftover factor. Coverage bitmaps are painted at
    // their level's own size, so their copies are spaced by that size.
    const bool scaled = m_bpp == 32 && f != 1.0;
    const CImageTile32* level32 = m_bpp == 32 ? pyramid.GetLevel<CImageTile32>(level) : nullptr;
    // A 1-bit bitmap is read from m_image1 at level 0; its smaller levels are 8-bit coverage. At
    // most one of the three pointers is set, which the size and drawing choices below rely on.
    const CImageTile8* level8 = m_bpp != 32 && !(m_bpp == 1 && level == 0) ? pyramid.GetLevel<CImageTile8>(level)
                                                                           : nullptr;
    const CImageTile1* level1 = m_bpp == 1 && level == 0 ? &m_image1 : nullptr;
    if (level32 == nullptr && level8 == nullptr && level1 == nullptr)
        return;
    const int32_t w = level32 ? level32->m_width : level8 ? level8->m_width : level1->m_width;
    const int32_t h = level32 ? level32->m_height : level8 ? level8->m_height : level1->m_height;
    const double step = scaled ? f : 1.0;
    TTransformParam transform;
    transform.m_opacity = m_prop.m_alpha;
    // A whole factor such as 2 repeats every pixel equally often, so nearest keeps hard edges; one
    // like 1.5 or 0.6 needs blending.
    transform.m_interpolation = f == std::floor(f) ? INTERPOLATION_NEAREST : INTERPOLATION_BILINEAR;
    for (int32_t j = 0; j < ny; ++j) {
        const double top = y0 + j * step * h;
        // Positions grow with the index, so the first copy past the bottom or right edge ends its
        // loop, and a huge repeat count costs no more than the target can show.
        if (top >= target.m_height)
            break;
        for (int32_t i = 0; i < nx; ++i) {
            const double left = x0 + i * step * w;
            if (left >= target.m_width)
                break;
            if (scaled) {
                const double x = FloorToInt(left);
                const double y = FloorToInt(top);
                const double wq = FloorToInt(f * w);
                const double hq = FloorToInt(f * h);
                TQuadPoints quad;
                // Each corner pairs a whole target pixel with a position in the level's pixels,
                // clockwise from the top left. With f = 0.6 and w = 101 the copy is 60 pixels
                // wide.
                quad.Add(x, y, 0.0, 0.0);
                quad.Add(x + wq, y, w, 0.0);
                quad.Add(x + wq, y + hq, w, h);
                quad.Add(x, y + hq, 0.0, h);
                TransformPolygon<CImageTile32, CImageTile32>(transform, target, *level32, nullptr, quad);
            } else if (level32 != nullptr) {
                BltWhole(blit, target, FloorToInt(left), FloorToInt(top), *level32);
            } else if (level8 != nullptr) {
                BltWhole(blit, target, FloorToInt(left), FloorToInt(top), *level8);
            } else {
                BltWhole(blit, target, FloorToInt(left), FloorToInt(top), *level1);
            }
        }
    }
}

} // namespace vask
