// Layer scaling and rotation: the image-size command scales every layer by
// the ratio of new to old document size, "Rotate Layer" turns one layer
// about its centre. Both resample the bitmap of the kind and the mask
// (layer_scale.h, layer_rotate.h) and carry the objects of text, pen and
// vector layers along.
#include "_manga/layer/manga_layer.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/image/tiled_turn.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/layer_rotate.h"
#include "_manga/layer/layer_scale.h"
#include "_manga/resample/resize.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// v rounded half away from zero.
int32_t RoundSize(double v)
{
    return static_cast<int32_t>(std::round(v));
}


// The bitmap resampled onto rnd(W sx) x rnd(H sy) over the tiles that hold
// something: by area (serially or per target tile on the workers), or
// nearest for 1 bit. Without resize the result is made in a second image
// and copied in. Uniform tiles are released.
template <class T>
void ScaleTiled(T& bitmap, double sx, double sy, bool resize, TProgressFunc progress)
{
    const T copy(bitmap);
    const int32_t width = RoundSize(bitmap.m_width * sx);
    const int32_t height = RoundSize(bitmap.m_height * sy);
    const TRect rect = copy.GetTileBounds();
    T second(resize ? 0 : width, resize ? 0 : height);
    T& target = resize ? bitmap : second;
    if (resize)
        bitmap.Resize(width, height);
    if constexpr (std::is_same<T, CImageTile1>::value) {
        const TRect area = GetScaledTargetRect(target, copy, rect);
        ResizeNearest(target, copy, area.x, area.y, area.w, area.h, progress);
    } else if (IsMultiThread()) {
        ScaleBitmapMT(target, copy, rect, RESIZE_AREA, progress);
    } else {
        ScaleBitmap(target, copy, rect, RESIZE_AREA, progress);
    }
    if (!resize)
        bitmap.Copy(second);
    bitmap.Optimize();
}

// The bitmap turned by angle about its centre into a W' x H' image, W' and
// H' the rotated bounds grown by 4 and truncated; grow gets the padded
// growth (W'' - W, H'' - H) as doubles. Uniform tiles are released.
template <class T>
void RotateTiled(T& bitmap, double angle, int32_t kind, TProgressFunc progress, double& growX, double& growY)
{
    const int32_t width = bitmap.m_width;
    const int32_t height = bitmap.m_height;
    double rotatedW = 0;
    double rotatedH = 0;
    GetRotatedBoundsSize(TRect(width, height), angle, rotatedW, rotatedH);
    rotatedW += 4.0;
    rotatedH += 4.0;
    growX = rotatedW - width;
    growY = rotatedH - height;
    const T copy(bitmap);
    bitmap.Resize(static_cast<int32_t>(rotatedW), static_cast<int32_t>(rotatedH));
    const double factors[2] = {1.0, 1.0};
    RotateScale(TRotateParam<T>{&bitmap, &copy, angle, 1.0, kind, factors, 0, 0, bitmap.m_width, bitmap.m_height,
                                width * 0.5, height * 0.5, 0.0, 0.0, progress});
    bitmap.Optimize();
}

// 1 for a quarter turn counter-clockwise on the screen (a positive angle),
// -1 clockwise, 2 for a half turn, 0 for any other angle.
int32_t QuarterTurns(double angle)
{
    if (angle == kHalfPi)
        return 1;
    if (angle == -kHalfPi)
        return -1;
    return angle == kPi || angle == -kPi ? 2 : 0;
}

int32_t FloorHalf(int32_t v)
{
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

// The bitmap at (x, y) turned by angle about the page centre; x and y get
// its new place. Quarter and half turns move every pixel exactly (the page
// onto the turned page centred where it was); other angles resample about
// the bitmap's own centre (RotateTiled), which then moves on by
// R(c - p) - (c - p), c its centre and p the page's. Without a document
// the bitmap turns about its own centre.
template <class T>
void TurnOnPage(T& bitmap, const CMangaDoc* doc, double angle, int32_t kind, TProgressFunc progress, int32_t& x,
                int32_t& y)
{
    const int32_t w = bitmap.m_width;
    const int32_t h = bitmap.m_height;
    const int32_t pageW = doc != nullptr ? GetLayerDocWidth(*doc) : 0;
    const int32_t pageH = doc != nullptr ? GetLayerDocHeight(*doc) : 0;
    const int32_t turns = doc != nullptr ? QuarterTurns(angle) : 0;
    const int32_t ox = x;
    const int32_t oy = y;
    T scratch(1, 1);
    if (turns == 2) {
        RotateTiled180(bitmap, scratch, progress);
        x = pageW - ox - w;
        y = pageH - oy - h;
    } else if (turns == 1) {
        RotateTiledLeft(bitmap, scratch, progress);
        x = oy + FloorHalf(pageW - pageH);
        y = FloorHalf(pageW + pageH) - ox - w;
    } else if (turns == -1) {
        RotateTiledRight(bitmap, scratch, progress);
        x = FloorHalf(pageW + pageH) - oy - h;
        y = ox - FloorHalf(pageW - pageH);
    } else {
        double cx = 0;
        double cy = 0;
        if (doc != nullptr) {
            cx = ox + w / 2.0 - pageW / 2.0;
            cy = oy + h / 2.0 - pageH / 2.0;
        }
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        double growX = 0;
        double growY = 0;
        RotateTiled(bitmap, angle, kind, progress, growX, growY);
        x = ox - static_cast<int32_t>(growX / 2) + RoundSize(cx * c + cy * s - cx);
        y = oy - static_cast<int32_t>(growY / 2) + RoundSize(-cx * s + cy * c - cy);
    }
    bitmap.Optimize();
}

// c brought into [-pi, pi] by whole turns.
double WrapAngle(double c)
{
    const double turn = 2.0 * kPi;
    if (c < -kPi)
        c += (static_cast<int32_t>((-kPi - c) / turn) + 1) * turn;
    else if (c > kPi)
        c -= (static_cast<int32_t>((c - kPi) / turn) + 1) * turn;
    return c;
}

// The text angle of a layer turned by angle.
double TurnedTextAngle(double textAngle, double angle)
{
    return WrapAngle(textAngle - angle);
}

} // namespace

void CMangaLayer::Scale(double sx, double sy, bool resize, TProgressFunc progress)
{
    const int32_t oldWidth = m_mask != nullptr ? m_mask->GetWidth() : GetWidth();
    const int32_t oldHeight = m_mask != nullptr ? m_mask->GetHeight() : GetHeight();
    if (WithRasterBitmap(*this, [&](auto& bitmap, auto&) { ScaleTiled(bitmap, sx, sy, resize, progress); }))
        SetOfs(static_cast<int32_t>(GetOfsX() * sx), static_cast<int32_t>(GetOfsY() * sy));
    if (IsText()) {
        m_text.SetOfs(static_cast<int32_t>(m_text.GetOfsX() * sx), static_cast<int32_t>(m_text.GetOfsY() * sy));
    } else if (IsPen()) {
        m_strokes.Scale(sx, sy, true);
        m_image32.Resize(RoundSize(m_image32.m_width * sx), RoundSize(m_image32.m_height * sy));
        RerenderPen();
    } else if (IsVector()) {
        m_image32.Resize(RoundSize(GetWidth() * sx), RoundSize(GetHeight() * sy));
        for (int32_t i = 0; i < m_vectors.GetCount(); ++i)
            m_vectors.GetItem(i)->Scale(sx, sy, false);
        UpdateCache(true);
    }
    if (m_mask != nullptr) {
        ScaleTiled(m_mask->m_image, sx, sy, resize, progress);
        m_mask->SetOfs(static_cast<int32_t>(m_mask->GetOfsX() * sx), static_cast<int32_t>(m_mask->GetOfsY() * sy));
    }
    m_materials.Scale(sx, sy);
    int32_t width = m_mask != nullptr ? m_mask->GetWidth() : ((IsVector() || IsPen()) ? m_image32.m_width : GetWidth());
    int32_t height =
        m_mask != nullptr ? m_mask->GetHeight() : ((IsVector() || IsPen()) ? m_image32.m_height : GetHeight());
    if (!resize) {
        width = std::max(width, oldWidth);
        height = std::max(height, oldHeight);
    }
    SetCanvasSize(width, height);
    SetModified();
}

void CMangaLayer::ScaleVectorObjects(double sx, double sy, bool selectedOnly, bool keepPosition)
{
    for (int32_t i = 0; i < m_vectors.GetCount(); ++i)
        if (!selectedOnly || m_vectors.IsMarked(i))
            m_vectors.GetItem(i)->Scale(sx, sy, keepPosition);
    UpdateCache(true);
}

bool CMangaLayer::CanDrawTextTurnedBy(double angle) const
{
    if (!IsText())
        return true;
    CTextInfo turned = m_text.GetTextObject();
    turned.m_rotRad = TurnedTextAngle(m_text.m_rotRad, angle);
    return turned.CanRender32(GetTextDpi(), GetTextPageRect(), GetTextWorkLimit());
}

void CMangaLayer::Rotate(double angle, bool antialias, TProgressFunc progress)
{
    if (IsVector())
        return;
    const int32_t kind = !antialias || QuarterTurns(angle) != 0 || IsKind1() ? RESIZE_NEAREST : RESIZE_BILINEAR;
    int32_t x = GetOfsX();
    int32_t y = GetOfsY();
    if (WithRasterBitmap(*this, [&](auto& bitmap, auto&) { TurnOnPage(bitmap, m_doc, angle, kind, progress, x, y); })) {
        SetOfs(x, y);
        const int32_t width = GetWidth();
        const int32_t height = GetHeight();
        MovePixels(0, 0);
        SetCanvasSize(width, height);
    } else if (IsText()) {
        m_text.m_rotRad = TurnedTextAngle(m_text.m_rotRad, angle);
        RenderText();
    }
    if (m_mask != nullptr) {
        x = m_mask->GetOfsX();
        y = m_mask->GetOfsY();
        TurnOnPage(m_mask->m_image, m_doc, angle, kind, progress, x, y);
        m_mask->SetOfs(x, y);
        const int32_t width = m_mask->GetWidth();
        const int32_t height = m_mask->GetHeight();
        MoveMask(0, 0);
        SetCanvasSize(width, height);
    }
}

} // namespace vask
