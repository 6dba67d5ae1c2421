// The two rulers of a view with their ticks, labels and pointer marks.
#include "_manga/canvas/view_overlay.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/line_draw.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace vask {

namespace {

// Ruler units of the settings: 0 centimetres, 1 inches, 2 pixels.
const int32_t kRulerInch = 1;
const int32_t kRulerPixels = 2;
// Far below any position on a ruler, so the distance test against the last tick passes for the
// first one. Zero would suppress ticks close to the ruler's start.
const int32_t kUnitFirstTick = -9999999;
const int32_t kPixelFirstLabel = -99999;

// Widens the digits one by one, which works because decimal digits and the minus sign are plain
// ASCII.
WString ToWString(int32_t value)
{
    const std::string digits = std::to_string(value);
    return WString(digits.begin(), digits.end());
}

} // namespace

// One ruler: its thickness across, its length, the view position of the
// document origin along it, the document extent and the direction of tick
// numbers (-1 on a mirrored horizontal ruler).
struct CViewOverlay::TRulerAxis {
    bool m_vertical;
    int32_t m_thickness;
    int32_t m_length;
    // In view pixels and possibly negative or past the ruler's end, when the document origin is
    // scrolled out of sight.
    double m_origin;
    int32_t m_extent;
    int32_t m_direction;
    uint32_t m_ink;
    // Measured width of "9999" in the label font; the pixel ruler spaces its ticks by it.
    int32_t m_labelWidth;
    TFontSpec m_font;
};

void CViewOverlay::UpdateRulers()
{
    // The ticks must be finished first, because the marks are drawn on a copy of these images.
    DrawRulers();
    DrawRulerMarks();
}

void CViewOverlay::DrawRulers()
{
    // Draws only into images that already have the scaled thickness. After a change of UI scale
    // nothing happens until they have been resized.
    if (m_rulerH.GetHeight() != ScaleUI(20) || m_rulerV.GetWidth() != ScaleUI(35))
        return;
    const CMangaDoc* doc = m_view->GetDocConst();
    const CViewTransform* transform = m_view->GetViewTransform();
    const bool mirrored = transform->IsMirrored();
    const bool dark = IsDarkTheme();
    const uint32_t ink = dark ? 0xffe0e0e0 : 0xff000000;
    m_rulerH.Fill(TPixel32{mirrored ? 0xff202020 : (dark ? 0xff404040 : 0xffffffff)});
    m_rulerV.Fill(TPixel32{dark ? 0xff404040u : 0xffffffffu});
    const int32_t h = ScaleUI(20);
    const int32_t w = ScaleUI(35);
    const TPixel32 hBorder{mirrored ? 0xffe0e0e0 : ink};
    m_rulerH.BlendHLine(0, m_rulerH.GetWidth() - 1, h - 1, hBorder, 255);
    m_rulerH.BlendHLine(0, m_rulerH.GetWidth() - 1, h - 2, hBorder, 255);
    m_rulerV.BlendVLine(w - 1, 0, m_rulerV.GetHeight() - 1, TPixel32{ink}, 255);
    m_rulerV.BlendVLine(w - 2, 0, m_rulerV.GetHeight() - 1, TPixel32{ink}, 255);

    TRulerAxis axis;
    axis.m_ink = ink;
    axis.m_font.m_source = FONT_SOURCE_DEFAULT_GUI;
    axis.m_font.m_height = ScaleUI(12);
    axis.m_font.m_color = ink;
    CImage8 sample;
    bool hit = false;
    // Drawn only to learn its width; the glyphs themselves are not put on a ruler.
    m_textCache.Draw(axis.m_font, sample, u"9999", hit);
    axis.m_labelWidth = sample.GetWidth();
    double ox = 0.0;
    double oy = 0.0;
    // The view position of document point (0, 0) gives both rulers their zero.
    m_view->CanvasToView(0.0, 0.0, ox, oy);

    axis.m_vertical = false;
    axis.m_thickness = h;
    axis.m_length = m_rulerH.GetWidth();
    axis.m_origin = ox;
    axis.m_extent = doc->GetWidth();
    // A mirrored view counts leftwards from the origin, while the vertical ruler below keeps
    // counting downwards.
    axis.m_direction = mirrored ? -1 : 1;
    DrawRuler(m_rulerH, axis, m_labelsH);
    axis.m_vertical = true;
    axis.m_thickness = w;
    axis.m_length = m_rulerV.GetHeight();
    axis.m_origin = oy;
    axis.m_extent = doc->GetHeight();
    axis.m_direction = 1;
    DrawRuler(m_rulerV, axis, m_labelsV);
}

void CViewOverlay::DrawRuler(CImage32& ruler, const TRulerAxis& axis, std::vector<TRulerLabel>& labels)
{
    // Cleared once, before the passes, so that the labels of both directions end up in the list.
    labels.clear();
    // A unit the settings file brought that is none of the three draws centimetres.
    const int32_t unit = m_view->GetDocConst()->GetSettings()->m_rulerType;
    const bool rotated = m_view->GetViewTransform()->GetAngle() != 0.0;
    // With a rotated view the document can lie on both sides of its origin, so a second pass runs
    // the numbers the other way. Both passes write positive values and both draw the zero.
    for (int32_t pass = 0; pass < (rotated ? 2 : 1); ++pass) {
        const int32_t sign = pass == 0 ? axis.m_direction : -axis.m_direction;
        if (unit == kRulerPixels)
            DrawPixelTicks(ruler, axis, sign, labels);
        else
            DrawUnitTicks(ruler, axis, sign, labels);
    }
}

void CViewOverlay::DrawUnitTicks(CImage32& ruler, const TRulerAxis& axis, int32_t sign,
                                 std::vector<TRulerLabel>& labels)
{
    const CMangaDoc* doc = m_view->GetDocConst();
    const bool cm = doc->GetSettings()->m_rulerType != kRulerInch;
    const double unitPixels = cm ? CmToPixelF(1.0, doc->GetDpi()) : doc->GetDpi();
    const double zoom = m_view->GetViewTransform()->GetZoom();
    // View pixels per centimetre or inch. At 300 dpi in inches and zoom 0.5 this is 150, so the
    // tenths lie 15 view pixels apart.
    const double U = unitPixels * zoom;
    const double step = U / 10.0;
    const bool rotated = m_view->GetViewTransform()->GetAngle() != 0.0;
    const double extent = (rotated ? 1.5 : 1.0) * axis.m_extent;
    // Counts tenths of a unit: 3000 document pixels at 300 dpi are 10 inches, so k runs from 0 to
    // 100. A rotated view goes half as far again, to 150.
    const int32_t count = static_cast<int32_t>(extent * 10.0 / unitPixels);
    const bool labelsShown = U >= ScaleUI(12);
    const bool longOnly = U < ScaleUI(50);
    int32_t lastTick = kUnitFirstTick;
    int32_t lastLabel = kUnitFirstTick;
    for (int32_t k = 0; k <= count; ++k) {
        // Floor, not a plain cast, keeps rounding even across zero: -0.5 becomes -1 and is
        // skipped, where a cast would put it on pixel 0.
        const int32_t p = static_cast<int32_t>(std::floor(sign * k * step + axis.m_origin));
        if (p < 0 || p > axis.m_length)
            continue;
        const bool isLong = k % 10 == 0;
        const bool wide = k % 100 == 0;
        const bool qualifies = !longOnly || isLong;
        // Zero and each tenth whole unit are drawn however crowded they are. Other ticks need more
        // than 4 scaled pixels from the last one drawn, and when a unit is under 50 scaled pixels
        // only whole units qualify.
        if (k == 0 || wide || (qualifies && std::abs(p - lastTick) > ScaleUI(4))) {
            DrawTick(ruler, axis, p, isLong ? ScaleUI(15) : (k % 5 == 0 ? ScaleUI(8) : ScaleUI(4)), wide);
            lastTick = p;
        }
        // Labels keep their own last position, because they need more room than ticks. Here k
        // counts tenths, so k = 30 is labelled 3.
        if (labelsShown && (k == 0 || (isLong && std::abs(p - lastLabel) > ScaleUI(20)))) {
            DrawLabel(ruler, axis, p, k / 10, labels);
            lastLabel = p;
        }
    }
}

void CViewOverlay::DrawPixelTicks(CImage32& ruler, const TRulerAxis& axis, int32_t sign,
                                  std::vector<TRulerLabel>& labels)
{
    const double zoom = m_view->GetViewTransform()->GetZoom();
    const bool rotated = m_view->GetViewTransform()->GetAngle() != 0.0;
    const int32_t count = static_cast<int32_t>((rotated ? 1.5 : 1.0) * axis.m_extent);
    // The least room for a label, with a quarter to spare. A sample width of 28 gives 35: at zoom
    // 1 the hundreds show (100 >= 35) but not the tens (10 < 35), and at zoom 4 the tens show as
    // well (40 >= 35).
    const int32_t W = static_cast<int32_t>(1.25 * axis.m_labelWidth);
    const bool fine = zoom >= W;
    int32_t lastLabel = kPixelFirstLabel;
    for (int32_t k = 0; k <= count; ++k) {
        const bool isLong = k % 100 == 0;
        const bool medium = k % 10 == 0;
        const bool always = k % 1000 == 0;
        // Each tick class appears once its own spacing reaches W. Multiples of 1000 skip the test,
        // so a far zoomed out ruler still has ticks.
        const bool shown = always || (isLong ? 100 * zoom >= W : (medium ? 10 * zoom >= W : fine));
        if (!shown)
            continue;
        const int32_t p = static_cast<int32_t>(std::floor(sign * k * zoom + axis.m_origin));
        if (p < 0 || p > axis.m_length)
            continue;
        DrawTick(ruler, axis, p, isLong ? ScaleUI(15) : (medium ? ScaleUI(8) : ScaleUI(4)),
                 always || (medium && fine));
        // When single pixels have ticks, labels go to multiples of 5 only; otherwise any tick
        // shown may carry one if it is more than 30 scaled pixels from the last.
        if (std::abs(p - lastLabel) > ScaleUI(30) && (!fine || k % 5 == 0)) {
            DrawLabel(ruler, axis, p, k, labels);
            lastLabel = p;
        }
    }
}

void CViewOverlay::DrawTick(CImage32& ruler, const TRulerAxis& axis, int32_t p, int32_t length, bool wide)
{
    const int32_t t = std::max(1, ScaleUI(1));
    const int32_t width = wide ? 2 * t : t;
    // Centres a wide tick on p: a width of 2 starts one pixel before it, and a width of 1 starts
    // on it.
    const int32_t first = p - width / 2;
    const int32_t bottom = axis.m_thickness - 1;
    if (axis.m_vertical)
        ruler.BlendRect(bottom - length, first, length + 1, width, TPixel32{axis.m_ink}, 255);
    else
        ruler.BlendRect(first, bottom - length, width, length + 1, TPixel32{axis.m_ink}, 255);
}

void CViewOverlay::DrawLabel(CImage32& ruler, const TRulerAxis& axis, int32_t p, int32_t value,
                             std::vector<TRulerLabel>& labels)
{
    TFontSpec font = axis.m_font;
    font.m_bold = value == 0;
    CImage8 glyphs;
    bool hit = false;
    m_textCache.Draw(font, glyphs, ToWString(value), hit);
    const int32_t x = axis.m_vertical ? ScaleUI(2) : p + ScaleUI(2);
    const int32_t y = axis.m_vertical ? p + ScaleUI(2) : ScaleUI(2);
    BlendGlyphs(ruler, glyphs, x, y, axis.m_ink);
    // Records where the text was put, in ruler pixels, along with its value.
    labels.push_back(TRulerLabel{value, TRect(x, y, glyphs.GetWidth(), glyphs.GetHeight())});
}

void CViewOverlay::BlendGlyphs(CImage32& target, const CImage8& glyphs, int32_t x, int32_t y, uint32_t ink)
{
    for (int32_t gy = 0; gy < glyphs.GetHeight(); ++gy) {
        for (int32_t gx = 0; gx < glyphs.GetWidth(); ++gx) {
            const uint8_t coverage = glyphs.GetPixel(gx, gy).m_v;
            // Coverage serves as the blend strength, so smooth glyph edges mix with the ruler's
            // background.
            if (coverage != 0)
                target.BlendPixel(x + gx, y + gy, TPixel32{ink}, coverage);
        }
    }
}

void CViewOverlay::DrawRulerMarks()
{
    if (m_rulerH.GetHeight() != ScaleUI(20) || m_rulerV.GetWidth() != ScaleUI(35))
        return;
    // Marks go on copies, so a pointer move needs no new ticks. Drawn on the base images, the half
    // transparent lines of earlier positions would pile up.
    m_rulerHMarked.CopyFrom(m_rulerH);
    m_rulerVMarked.CopyFrom(m_rulerV);
    const bool dark = IsDarkTheme();
    const bool mirrored = m_view->GetViewTransform()->IsMirrored();
    const TPixel32 mark{mirrored || dark ? 0xffe0e0e0 : 0xffff0000};
    const int32_t h = ScaleUI(20);
    const int32_t w = ScaleUI(35);
    for (int32_t i = 0; i < 2; ++i) {
        // Two adjacent lines at about half strength make a mark two pixels wide that leaves the
        // ticks below readable.
        DrawLine(m_rulerHMarked, m_markX + i, 0.0, m_markX + i, h, mark, 128);
        DrawLine(m_rulerVMarked, 0.0, m_markY + i, w, m_markY + i, mark, 128);
    }
    // Painted after the marks, so the corner square covers any mark or label that runs into it.
    m_rulerVMarked.BlendRect(0, 0, w - 1, h - 1, TPixel32{dark ? 0xff404040u : 0xffffffffu}, 255);
    DrawRectOutline(m_rulerVMarked, 0, 0, w - 2, h - 2, TPixel32{dark ? 0xffe0e0e0u : 0xff000000u}, 127);
    // Set after both copies are complete; from here on the getters hand out the marked images.
    m_rulersReady = 1;
}

const CImage32* CViewOverlay::GetRulerH() const
{
    // Points at a member image, so the overlay keeps ownership and the next DrawRulerMarks changes
    // the pixels behind the pointer.
    return m_rulersReady != 0 ? &m_rulerHMarked : nullptr;
}

const CImage32* CViewOverlay::GetRulerV() const
{
    return m_rulersReady != 0 ? &m_rulerVMarked : nullptr;
}

} // namespace vask
