/*
 * Keeps a colour and its marker positions in step, and draws the picker and its swatches. Resize
 * lays out the fixed images, a hue bar or ring, and the saturation/value square m_box. Mouse input
 * moves the active slot's markers, UpdateImages refills m_box when the hue changed, and the new
 * colour is then read back from m_box. SetColor goes the other way and searches trial squares for
 * the nearest pixel. Because colours are read from m_box, markers are painted on copies or on the
 * view. Render composes what the last layout and UpdateImages left, so Resize has to come first.
 */
#include "_manga/raster/color_picker.h"

#include "_manga/core/maths.h"
#include "_manga/pixel/blend.h"
#include "_manga/pixel/colour_model.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/dab.h"
#include "_manga/raster/disc.h"
#include "_manga/raster/list_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vask {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kMarkerRim = 0xFFD0D0D0u;
constexpr uint32_t kCheckerLight = 0xFFE0E0E0u;
// Hues of the integer HSV model are tenths of a degree.
constexpr int32_t kFullTurn = 3600;
constexpr int32_t kFullSaturation = 1000;
constexpr int32_t kFullValue = 255;
// The 4-pixel gap between square and bar is not scaled.
constexpr int kBarGap = 4;
// Unlike the gap, this width is multiplied by the UI scale and truncated: a scale of 1.25 gives a
// bar of 25 pixels.
constexpr int kBarWidth = 20;

uint32_t HueColor(int32_t hueTenths)
{
    uint32_t pixel = kOpaque;
    HsvToRgb(hueTenths, kFullSaturation, kFullValue, pixel);
    return pixel;
}

// Line thickness of the swatch frames.
int FrameThickness(double scale)
{
    if (scale >= 4)
        return 4;
    return scale >= 2 ? 2 : 1;
}

// Cell size of the transparent swatch's checkerboard.
int CheckerCell(double scale)
{
    if (scale >= 4)
        return 32;
    return scale >= 2 ? 16 : 8;
}

// When hi is below lo the result is lo, so clamping to 0..w - 1 with w = 0 gives 0, not -1.
int ClampInt(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

} // namespace

// ---- free helpers ----

uint32_t GetHueColorAt(int dx, int dy)
{
    // Screen y grows downwards, so (0, 1) gives about hue 900, while (0, -1) comes back as -pi/2,
    // is lifted to 3 pi/2 and gives about 2700. Without the lift the upper half of the ring would
    // ask for negative hues.
    double angle = Atan2(dy, dx);
    if (angle < 0)
        angle += 2 * M_PI;
    return HueColor(static_cast<int32_t>(angle * (kFullTurn / 2) / M_PI));
}

void FillColorBox(uint32_t color, CImage32& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const TPixel32 black{kBlack};
    image.Fill(TPixel32{kWhite});
    // Weight of black in row y, from 0 at the top to 255 at the bottom: row 50 of 101 gets 50 *
    // 255 / 100 = 127. With h = 1 the loops that call it do not run, so there is no division by
    // zero.
    const auto shade = [h](int y) { return static_cast<uint32_t>(y * 255 / (h - 1)); };
    for (int y = 1; y < h; ++y)
        image.BlendPixelOpaque(0, y, black, shade(y));
    image.SetPixel(w - 1, 0, TPixel32{color});
    for (int y = 1; y < h; ++y) {
        image.SetPixel(w - 1, y, TPixel32{color});
        image.BlendPixelOpaque(w - 1, y, black, shade(y));
    }
    for (int x = 0; x < w; ++x)
        image.SetPixel(x, h - 1, black);
    // With a height of 1 the black bottom row is also the top row; this puts the white corner
    // back.
    image.SetPixel(0, 0, TPixel32{kWhite});
    for (int y = 0; y < h; ++y) {
        // Both edge pixels already carry the row's darkness, so the blend across adds just the
        // saturation: in a box 100 wide, x = 50 takes the right pixel with weight 127. The edge
        // columns must therefore be finished first.
        const uint32_t left = image.GetPixel(0, y).m_v;
        const uint32_t right = image.GetPixel(w - 1, y).m_v;
        for (int x = 1; x <= w - 2; ++x) {
            uint32_t pixel = left;
            BlendNormalProtect32(pixel, right, static_cast<uint32_t>(x * 255 / w));
            image.SetPixel(x, y, TPixel32{pixel});
        }
    }
}

template <class TImage>
void DrawPickerMarker(TImage& image, int x, int y, double scale)
{
    // Read before anything is drawn, because the discs below cover this pixel.
    const uint32_t picked = image.GetPixel(x, y).m_v;
    TBgr8 bgr;
    bgr.m_b = static_cast<uint8_t>(picked);
    bgr.m_g = static_cast<uint8_t>(picked >> 8);
    bgr.m_r = static_cast<uint8_t>(picked >> 16);
    const uint32_t lum = GetLuminanceBGR(bgr);
    uint32_t rim = kMarkerRim;
    // From luminance 160 up the rim moves towards the darker grey: 200 blends it in with 40 * 255
    // / 95 = 107, and 255 with the full 255.
    if (lum >= 160)
        BlendNormalProtect32(rim, kGrey, (lum - 160) * 255 / 95);
    // The discs go from large to small, each covering the middle of the one before. At scale 1
    // that leaves a rim 1 pixel wide, a white ring 2 wide and a core of radius 4.
    FillSampledDisc(image, TPixel32{rim}, 255, x, y, 7 * scale, true, 8);
    FillSampledDisc(image, TPixel32{kWhite}, 255, x, y, 6 * scale, true, 8);
    FillSampledDisc(image, TPixel32{picked}, 255, x, y, 4 * scale, true, 8);
}

template <class TImage>
void DrawForeBackColor(TImage& image, uint32_t fore, uint32_t back, int size, int d, bool active, double scale)
{
    const int t = FrameThickness(scale);
    // The back square is drawn first so that the fore square covers the overlap: with size 40 and
    // d 28 it starts at 12, and 16 x 16 pixels are shared.
    const int o = size - d;
    image.BlendRect(o, o, d, d, TPixel32{back}, 255);
    DrawRectOutlines(image, o, o, d, d, TPixel32{kBlack}, 128, t);
    image.FillRect(0, 0, d, d, TPixel32{fore});
    if (active) {
        DrawRectOutlines(image, 0, 0, d, d, TPixel32{kRed}, 255, t);
        DrawRectOutlines(image, t, t, d - 2 * t, d - 2 * t, TPixel32{kRed}, 255, t);
    } else {
        DrawRectOutlines(image, 0, 0, d, d, TPixel32{kBlack}, 128, t);
    }
}

template <class TImage>
void DrawTransparentColor(TImage& image, int margin, bool selected, double scale)
{
    const int t = FrameThickness(scale);
    const int w = image.GetWidth() - 2 * margin;
    const int h = image.GetHeight() - 2 * margin;
    image.FillCheckerRect(margin, margin, w, h, TPixel32{kWhite}, TPixel32{kCheckerLight}, 2 * CheckerCell(scale),
                          margin, margin);
    DrawRectOutlines(image, margin, margin, w, h, TPixel32{kGrey}, 255, t);
    if (selected)
        DrawRectOutlines(image, 0, 0, image.GetWidth(), image.GetHeight(), TPixel32{kRed}, 255, 2 * t);
}

template <class TImage>
void DrawTransparentBadge(TImage& image, double scale)
{
    DrawTransparentColor(image, 0, false, scale);
}

template <class TImage>
void DrawColorBadge(TImage& image, uint32_t color, double scale)
{
    image.Fill(TPixel32{color});
    DrawRectOutlines(image, 0, 0, image.GetWidth(), image.GetHeight(), TPixel32{kBlack}, 128,
                     FrameThickness(scale));
}

#define VASK_PICKER_IMAGE(T)                                                                                       \
    template void DrawPickerMarker<T>(T&, int, int, double);                                                       \
    template void DrawForeBackColor<T>(T&, uint32_t, uint32_t, int, int, bool, double);                           \
    template void DrawTransparentColor<T>(T&, int, bool, double);                                                 \
    template void DrawTransparentBadge<T>(T&, double);                                                             \
    template void DrawColorBadge<T>(T&, uint32_t, double);
// The templates are defined in this source file, so other sources can link just the image types
// instantiated here; a new type needs its own line.
VASK_PICKER_IMAGE(CImage32)
VASK_PICKER_IMAGE(CImageView)
#undef VASK_PICKER_IMAGE

// ---- the model ----

CColorPicker::CColorPicker()
    : m_active(0), m_kind(0), m_colors{kBlack, kBlack}, m_view(), m_scale(1.0), m_hueBar(1, 1), m_box(1, 1),
      m_hueBarMarked(1, 1), m_boxMarked(1, 1), m_ringMask(1, 1), m_ring(1, 1), m_initialised(false),
      m_hueRow{0, 0}, m_boxX{0, 0}, m_boxY{0, 0}, m_hueAngle{0, 0}, m_dragBox(false), m_dragHue(false),
      m_searchPending(false)
{
}

CColorPicker::~CColorPicker() = default;

int CColorPicker::RingThickness(int s)
{
    // The floor of 18 holds for s below 190; a wheel of 250 gets a ring 25 thick and, from that,
    // an inner radius of 100.
    return std::max(18, s / 10);
}

int CColorPicker::RingInnerRadius(int s)
{
    return s / 2 - RingThickness(s);
}

int CColorPicker::RingMarkerRadius(int s)
{
    // The middle of the ring, 125 - 12 = 113 for s = 250. Below s = 180 the ring is 18 thick and 9
    // more is taken off, which puts the marker's centre on the inner edge: 50 - 9 - 9 = 32 for s =
    // 100.
    const int r = s / 2 - RingThickness(s) / 2;
    return s / 10 <= 17 ? r - 9 : r;
}

int CColorPicker::WheelBoxSide(int s)
{
    // The divisor is slightly above the square root of 2, so the corners stay within the ring's
    // inner edge: s = 250 gives 200 / 1.43 = 139, with a diagonal near 197. For s up to 36 the
    // result is zero or negative, and the layout has to raise it.
    return static_cast<int>((s / 2 - RingThickness(s)) * 2 / 1.43);
}

void CColorPicker::Reset()
{
    m_dragBox = false;
    m_dragHue = false;
    ResetMarkers();
}

void CColorPicker::ResetMarkers()
{
    m_hueRow[0] = 0;
    m_boxX[0] = 0;
    // The bottom row depends on the laid-out height, which is why Resize runs this again after a
    // layout as long as nothing has been picked.
    m_boxY[0] = m_boxMarked.GetHeight() - 1;
    m_hueAngle[0] = 0;
    m_hueRow[1] = 0;
    m_boxX[1] = 0;
    m_boxY[1] = 0;
    m_hueAngle[1] = 0;
    m_active = 0;
    UpdateImages(true);
}

void CColorPicker::SetKind(int kind)
{
    m_kind = ClampInt(kind, 0, 1);
}

void CColorPicker::Resize(int w, int h, double scale)
{
    m_scale = scale;
    if (w < 1 || h < 1)
        return;
    m_view.Resize(w, h);
    // Both kinds pass this test. At scale 1 a width of 24 or less resizes the view but keeps the
    // previous layout and markers.
    const int squareWidth = w - static_cast<int>(kBarWidth * scale) - kBarGap;
    if (squareWidth <= 0)
        return;
    if (m_kind == 0)
        LayoutBar(w, h);
    else
        LayoutWheel(w, h);
    // Once a press or SetColor has set m_initialised, a new layout keeps the markers, clamped to
    // the new size. A pending search comes before a plain update because its markers do not match
    // the stored colour yet.
    if (!m_initialised)
        ResetMarkers();
    else if (m_searchPending)
        SearchMarkers();
    else
        UpdateImages(true);
}

void CColorPicker::LayoutBar(int w, int h)
{
    const int bar = static_cast<int>(kBarWidth * m_scale);
    const int square = w - bar - kBarGap;
    m_boxRect.Set(0, 0, square, h);
    m_hueBarRect.Set(w - bar, 0, bar, h);
    m_box.Resize(square, h);
    m_boxMarked.Resize(square, h);
    m_hueBar.Resize(bar, h);
    m_hueBarMarked.Resize(bar, h);
    // Hue falls from 3600 in the top row: with h = 200, row 50 has 2700 and the last row 18.
    // SearchMarkers inverts this mapping, so the two must change together.
    for (int y = 0; y < h; ++y)
        m_hueBar.FillRect(0, y, bar, 1, TPixel32{HueColor(kFullTurn - kFullTurn * y / h)});
    ClampMarkers(square, h, h);
}

void CColorPicker::LayoutWheel(int w, int h)
{
    const int s = std::min(w, h);
    const int half = s / 2;
    // A wheel too small for its ring still gets a one-pixel square.
    const int side = std::max(1, WheelBoxSide(s));
    m_ringMask.Resize(s, s);
    m_ringMask.Fill(TPixel8{0});
    // A full disc with a smaller one cut out leaves the ring's coverage, soft at both edges. The
    // mask is kept afterwards because its width serves as the wheel's size in drawing, hit tests
    // and angles.
    FillSampledDisc(m_ringMask, TPixel8{255}, 255, half, half, half, true, 8);
    FillSampledDisc(m_ringMask, TPixel8{0}, 255, half, half, RingInnerRadius(s), true, 8);
    m_box.Resize(side, side);
    m_boxMarked.Resize(side, side);
    m_ring.Resize(s, s);
    m_ring.Fill(TPixel32{0});
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            // Coverage becomes the alpha of the ring pixel, so Render can blend the ring's edges
            // over any background; pixels without coverage stay fully transparent.
            const uint32_t m = m_ringMask.GetPixel(x, y).m_v;
            if (m > 0)
                m_ring.SetPixel(x, y, TPixel32{(GetHueColorAt(x - half, y - half) & 0xFFFFFFu) | m << 24});
        }
    }
    m_boxRect.Set(half - side / 2, half - side / 2, side, side);
    // Markers of a larger wheel stay inside the smaller square; the bar's
    // rows are not the wheel's business.
    ClampMarkers(side, side, std::numeric_limits<int>::max());
}

void CColorPicker::ClampMarkers(int boxW, int boxH, int barH)
{
    // Both slots are clamped, not just the active one, since the markers index image pixels as
    // soon as their slot becomes active.
    for (int i = 0; i < 2; ++i) {
        m_hueRow[i] = ClampInt(m_hueRow[i], 0, barH - 1);
        m_boxX[i] = ClampInt(m_boxX[i], 0, boxW - 1);
        m_boxY[i] = ClampInt(m_boxY[i], 0, boxH - 1);
    }
}

void CColorPicker::UpdateImages(bool rebuild)
{
    const int a = m_active;
    if (m_kind == 0) {
        // A move inside the square leaves the hue alone, so the square is not refilled for it; the
        // marked copies are made afresh to wipe the old marker.
        if (rebuild || m_dragHue)
            FillColorBox(m_hueBar.GetPixel(0, m_hueRow[a]).m_v, m_box);
        m_boxMarked.Copy(m_box);
        DrawPickerMarker(m_boxMarked, m_boxX[a], m_boxY[a], m_scale);
        m_hueBarMarked.Copy(m_hueBar);
        DrawPickerMarker(m_hueBarMarked, m_hueBar.GetWidth() / 2, m_hueRow[a], m_scale);
        return;
    }
    if (rebuild || m_dragHue)
        FillColorBox(GetHueColorOfAngle(m_hueAngle[a]), m_box);
    // No marker is drawn here for the wheel: Render paints both on the view, where they can reach
    // over the square's edge.
    m_boxMarked.Copy(m_box);
}

void CColorPicker::Render(uint32_t background)
{
    m_view.Fill(TPixel32{background});
    if (m_kind == 0) {
        m_view.CopyAt(m_boxRect.x, m_boxRect.y, m_boxMarked);
        m_view.CopyAt(m_hueBarRect.x, m_hueBarRect.y, m_hueBarMarked);
        return;
    }
    const int a = m_active;
    TPaintContext32 keepAlpha(PAINT_PROTECT_NORMAL);
    keepAlpha.m_opacity = 255;
    m_view.BltAll(keepAlpha, 0, 0, m_ring);
    const int ox = m_ringMask.GetWidth() / 2 - m_box.GetWidth() / 2;
    const int oy = m_ringMask.GetHeight() / 2 - m_box.GetHeight() / 2;
    m_view.CopyAt(ox, oy, m_boxMarked);
    const int s = m_ringMask.GetWidth();
    const double r = RingMarkerRadius(s);
    // Each marker samples the view for its core colour, so the ring and the square must already be
    // in place. At angle 0 with s = 250 the hue marker sits at x = 125 + 113 = 238.
    DrawPickerMarker(m_view, s / 2 + static_cast<int>(r * std::cos(m_hueAngle[a])),
                     s / 2 + static_cast<int>(r * std::sin(m_hueAngle[a])), m_scale);
    DrawPickerMarker(m_view, ox + m_boxX[a], oy + m_boxY[a], m_scale);
}

namespace {

bool Contains(const TRect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

} // namespace

// Decides what the press drags; the flags last until MouseUp, so a drag goes on outside the area
// it began in. A press on neither part changes no marker.
void CColorPicker::MouseDown(int x, int y)
{
    m_initialised = true;
    if (Contains(m_boxRect, x, y))
        m_dragBox = true;
    if (m_kind == 0) {
        if (Contains(m_hueBarRect, x, y))
            m_dragHue = true;
    } else {
        const int s = m_ringMask.GetWidth();
        const double dx = x - s / 2;
        const double dy = y - s / 2;
        const int d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        // The distance is truncated first, so with s = 250 the values 102 to 125 count as a hit on
        // the ring.
        if (RingInnerRadius(s) + 1 < d && d < s / 2 + 1)
            m_dragHue = true;
    }
    // Applies the press position at once, so a click without movement already picks a colour.
    MouseMove(x, y);
}

void CColorPicker::MouseMove(int x, int y)
{
    if (!m_dragBox && !m_dragHue)
        return;
    if (m_kind == 0)
        MoveBar(x, y);
    else
        MoveWheel(x, y);
    // Must follow the move: a hue drag has just refilled m_box, and the unchanged box position now
    // shows a different colour.
    m_colors[m_active] = GetBoxColor();
}

void CColorPicker::MoveBar(int x, int y)
{
    const int cx = ClampInt(x - m_boxRect.x, 0, m_boxRect.w - 1);
    // One clamped row serves both parts, because the square and the bar share their top and
    // height.
    const int cy = ClampInt(y - m_boxRect.y, 0, m_boxRect.h - 1);
    if (m_dragBox) {
        m_boxX[m_active] = cx;
        m_boxY[m_active] = cy;
        UpdateImages(false);
    }
    if (m_dragHue) {
        m_hueRow[m_active] = cy;
        UpdateImages(true);
    }
}

void CColorPicker::MoveWheel(int x, int y)
{
    if (m_dragHue) {
        m_hueAngle[m_active] = GetAngleAt(x, y);
        UpdateImages(true);
    }
    if (m_dragBox) {
        m_boxX[m_active] = ClampInt(x - m_boxRect.x, 0, m_boxRect.w - 1);
        m_boxY[m_active] = ClampInt(y - m_boxRect.y, 0, m_boxRect.h - 1);
        UpdateImages(false);
    }
}

void CColorPicker::MouseUp()
{
    m_dragBox = false;
    m_dragHue = false;
}

uint32_t CColorPicker::GetBoxColor() const
{
    return m_box.GetPixel(m_boxX[m_active], m_boxY[m_active]).m_v | kOpaque;
}

uint32_t CColorPicker::GetHueColorOfAngle(double angle) const
{
    const double half = m_ringMask.GetWidth() / 2.0;
    // The angle passes through whole-pixel offsets at the ring's radius, so the hue comes in steps
    // that are finer on a larger wheel: with half = 125, angle 0.004 gives (124, 0) and hue 0.
    return GetHueColorAt(static_cast<int>(half * std::cos(angle)), static_cast<int>(half * std::sin(angle)));
}

double CColorPicker::GetAngleAt(int x, int y) const
{
    return Atan2(y - m_ringMask.GetHeight() / 2, x - m_ringMask.GetWidth() / 2);
}

void CColorPicker::SetColor(uint32_t color)
{
    m_initialised = true;
    // Stored as given, so GetColor returns this exact value, not the nearest one the square can
    // show, until a drag replaces it.
    m_colors[m_active] = color;
    // Before the first layout the bar has no rows to search.
    m_searchPending = m_boxRect.w <= 0;
    if (!m_searchPending)
        SearchMarkers();
}

bool CColorPicker::FindInBox(uint32_t hueColor, uint32_t color, CImage32& work, uint32_t& best, int& x,
                             int& y) const
{
    FillColorBox(hueColor, work);
    bool found = false;
    for (int j = 0; j < work.GetHeight(); ++j) {
        for (int i = 0; i < work.GetWidth(); ++i) {
            const uint32_t d = GetColorDistanceSq(work.GetPixelUnchecked(i, j), TPixel32{color});
            // On a tie the first pixel in row order stays. Since best is carried from call to
            // call, squares of several hues compete, and x and y are untouched when none of this
            // square's pixels is nearer.
            if (d < best) {
                best = d;
                x = i;
                y = j;
                found = true;
            }
        }
    }
    return found;
}

void CColorPicker::SearchMarkers()
{
    m_searchPending = false;
    const int a = m_active;
    const uint32_t color = m_colors[a];
    // The same size as m_box, so positions found in it are valid markers; m_box itself is not used
    // for the trials.
    CImage32 work(m_box.GetWidth(), m_box.GetHeight());
    int32_t hue = 0;
    int32_t saturation = 0;
    int32_t value = 0;
    RgbToHsv(color, hue, saturation, value);
    uint32_t best = std::numeric_limits<uint32_t>::max();
    if (m_kind == 0) {
        const int n = m_hueBarRect.h;
        // The estimate can be a row off through integer division: with n = 200, hue 900 gives 149
        // while the bar has 900 in row 150. The two rows tried on either side absorb that.
        const int centre = n - 1 - hue * n / kFullTurn;
        for (int k = centre - 2; k <= centre + 2; ++k) {
            // Wraps round the bar's ends, where the hues meet: with n = 200, hue 0 tries rows 197,
            // 198, 199, 0 and 1. Adding n handles negative k, as -2 becomes 198.
            const int row = ((k % n) + n) % n;
            if (FindInBox(m_hueBar.GetPixel(1, row).m_v, color, work, best, m_boxX[a], m_boxY[a]))
                m_hueRow[a] = row;
        }
    } else {
        // The angle follows directly from the hue, so one square is enough. It runs from 0 up to a
        // full turn here but is negative for the upper half in GetAngleAt; cosine and sine give
        // the same direction for both.
        m_hueAngle[a] = DegToRad(hue / 10.0);
        FindInBox(GetHueColorOfAngle(m_hueAngle[a]), color, work, best, m_boxX[a], m_boxY[a]);
    }
    UpdateImages(true);
}

} // namespace vask
