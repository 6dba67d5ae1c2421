// Layer scaling and rotation: the image-size command scales every layer by
// the ratio of new to old document size, "Rotate Layer" turns one layer
// about its centre. Both resample the bitmap of the kind and the mask
// (layer_scale.h, layer_rotate.h) and carry the objects of text, pen and
// vector layers along.
#include "_manga/layer/manga_layer.h"

#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/layer/layer_bitmaps.h"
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

void CMangaLayer::Rotate(double angle, bool antialias, TProgressFunc progress)
{
    if (IsVector())
        return;
    const bool rightAngle = angle == kHalfPi || angle == -kHalfPi || angle == kPi || angle == -kPi;
    const int32_t kind = !antialias || rightAngle || IsKind1() ? RESIZE_NEAREST : RESIZE_BILINEAR;
    double growX = 0;
    double growY = 0;
    if (WithRasterBitmap(*this, [&](auto& bitmap, auto&) { RotateTiled(bitmap, angle, kind, progress, growX, growY); })) {
        SetOfs(GetOfsX() - static_cast<int32_t>(growX / 2), GetOfsY() - static_cast<int32_t>(growY / 2));
        const int32_t width = GetWidth();
        const int32_t height = GetHeight();
        MovePixels(0, 0);
        SetCanvasSize(width, height);
    } else if (IsText()) {
        m_text.m_rotRad = WrapAngle(m_text.m_rotRad - angle);
        RenderText();
    }
    if (m_mask != nullptr) {
        RotateTiled(m_mask->m_image, angle, kind, progress, growX, growY);
        m_mask->SetOfs(m_mask->GetOfsX() - static_cast<int32_t>(growX / 2),
                       m_mask->GetOfsY() - static_cast<int32_t>(growY / 2));
        const int32_t width = m_mask->GetWidth();
        const int32_t height = m_mask->GetHeight();
        MoveMask(0, 0);
        SetCanvasSize(width, height);
    }
}

} // namespace vask
