/*
 * Turns a page description held in mixed units into pixels, and places printer's crop marks around
 * that page on an image. Lengths go through one conversion helper with the dpi the caller passes;
 * m_dpi is not read here. The marks are first built as a list of line ends in drawing order and
 * then drawn one by one, so the list can be used without drawing. Two small functions translate
 * unit numbers to names and back.
 */
#include "_manga/document/comic_guide.h"

#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/raster/line_draw.h"

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

const double kMinOuterCm = 0.1;
const double kInnerMargin = 0.15;
const double kCropMarkCm = 2.0;
const uint32_t kCropMarkColor = 0xFF000000;

// Any unit other than 1 or 2 counts as pixels, and dpi then has no effect.
double ToPixels(double length, int32_t unit, int32_t dpi)
{
    if (unit == 1)
        return CmToPixelF(length, dpi);
    if (unit == 2)
        return InchToPixel(length, dpi);
    return length;
}

// Marks of one page side: vertical marks leave the bleed limits upward (top)
// or downward (bottom), horizontal ones leave xl leftward or xr rightward.
struct TMarkFrame {
    // yt and yb are the bleed limits, not the page edges. Rows grow downward, so Top subtracts len
    // and Bottom adds it.
    double yt;
    double yb;
    double len;
    std::vector<TCropMark>* marks;

    void Top(double x) const { marks->push_back({x, yt, x, yt - len}); }
    void Bottom(double x) const { marks->push_back({x, yb, x, yb + len}); }
    void Left(double xl, double y) const { marks->push_back({xl, y, xl - len, y}); }
    void Right(double xr, double y) const { marks->push_back({xr, y, xr + len, y}); }
};

} // namespace

TComicGuide::TComicGuide()
    : m_visible(0), m_configured(0), m_dpi(600), m_spread(0), m_bleed(0.3), m_spineWidth(0.0), m_innerWidth(5.0),
      m_innerHeight(5.0), m_outerWidth(10.0), m_outerHeight(10.0), m_innerWidthUnit(1), m_innerHeightUnit(1),
      m_outerWidthUnit(1), m_outerHeightUnit(1)
{
}

void TComicGuide::FitToDocument(const CMangaDoc& doc)
{
    m_outerWidth = std::max(kMinOuterCm, PixelToCm(doc.GetWidth(), doc.GetDpi()) - 2.0 * m_bleed);
    m_outerHeight = std::max(kMinOuterCm, PixelToCm(doc.GetHeight(), doc.GetDpi()) - 2.0 * m_bleed);
    m_innerWidthUnit = m_innerHeightUnit = m_outerWidthUnit = m_outerHeightUnit = 1;
    // One margin serves both directions: a 20 x 30 cm page gives d = 3 and an inner area of 17 x
    // 27 cm.
    const double d = std::min(m_outerWidth, m_outerHeight) * kInnerMargin;
    m_innerWidth = m_outerWidth - d;
    m_innerHeight = m_outerHeight - d;
}

double TComicGuide::GetOuterWidthPx(int32_t dpi) const
{
    return ToPixels(m_outerWidth, m_outerWidthUnit, dpi);
}

double TComicGuide::GetOuterHeightPx(int32_t dpi) const
{
    return ToPixels(m_outerHeight, m_outerHeightUnit, dpi);
}

double TComicGuide::GetInnerWidthPx(int32_t dpi) const
{
    return ToPixels(m_innerWidth, m_innerWidthUnit, dpi);
}

double TComicGuide::GetInnerHeightPx(int32_t dpi) const
{
    return ToPixels(m_innerHeight, m_innerHeightUnit, dpi);
}

int32_t TComicGuide::GetOuterWidthWithBleedPx(int32_t dpi) const
{
    return TruncToInt32(std::round(GetOuterWidthPx(dpi) + 2.0 * CmToPixelF(m_bleed, dpi)));
}

int32_t TComicGuide::GetOuterHeightWithBleedPx(int32_t dpi) const
{
    return TruncToInt32(std::round(GetOuterHeightPx(dpi) + 2.0 * CmToPixelF(m_bleed, dpi)));
}

std::vector<TCropMark> TComicGuide::GetCropMarks(int32_t dpi, int32_t width, int32_t height) const
{
    return GetCropMarks(dpi, width, height, CmToPixelF(kCropMarkCm, dpi));
}

std::vector<TCropMark> TComicGuide::GetCropMarks(int32_t dpi, int32_t width, int32_t height, double length) const
{
    std::vector<TCropMark> marks;
    // Integer halves put the centre on a whole pixel: a width of 101 gives cx = 50.
    const double cx = width / 2;
    const double cy = height / 2;
    const double w = GetOuterWidthPx(dpi);
    const double h = GetOuterHeightPx(dpi);
    const double b = CmToPixelF(m_bleed, dpi);
    const TMarkFrame m{cy - h / 2 - b, cy + h / 2 + b, length, &marks};
    const double top = cy - h / 2;
    const double bottom = cy + h / 2;
    // One page: each corner gets a pair of marks in both directions, for bleed limit and page
    // edge, and the centre lines add four, 20 in all. With cx 500, w 600 and b 20 the limits are
    // 180 and 820, the edges 200 and 800.
    if (m_spread == 0) {
        const double xl = cx - w / 2 - b;
        const double xr = cx + w / 2 + b;
        m.Top(xl);
        m.Top(cx - w / 2);
        m.Left(xl, m.yt);
        m.Left(xl, top);
        m.Top(xr);
        m.Top(cx + w / 2);
        m.Right(xr, m.yt);
        m.Right(xr, top);
        m.Bottom(xl);
        m.Bottom(cx - w / 2);
        m.Left(xl, m.yb);
        m.Left(xl, bottom);
        m.Bottom(xr);
        m.Bottom(cx + w / 2);
        m.Right(xr, m.yb);
        m.Right(xr, bottom);
        m.Top(cx);
        m.Bottom(cx);
        m.Left(xl, cy);
        m.Right(xr, cy);
        return marks;
    }
    // In a spread w is one page, and the bleed is added only on the outer sides, not at the spine.
    // With cx 500, s 20, w 300 and b 10, xl is 180, xr is 820 and the page centres lie at 340 and
    // 660.
    const double s = CmToPixelF(m_spineWidth, dpi);
    const double xl = cx - s / 2 - w - b;
    const double xr = cx + s / 2 + w + b;
    m.Top(cx);
    m.Bottom(cx);
    // Without a spine both of its edges would fall on cx, which is already marked.
    if (m_spineWidth > 0) {
        m.Top(cx + s / 2);
        m.Bottom(cx + s / 2);
        m.Top(cx - s / 2);
        m.Bottom(cx - s / 2);
    }
    m.Top(xl);
    m.Top(cx - s / 2 - w);
    m.Left(xl, m.yt);
    m.Left(xl, top);
    m.Bottom(xl);
    m.Bottom(cx - s / 2 - w);
    m.Left(xl, m.yb);
    m.Left(xl, bottom);
    m.Top(cx - s / 2 - w / 2);
    m.Bottom(cx - s / 2 - w / 2);
    m.Left(xl, cy);
    m.Top(xr);
    m.Top(cx + s / 2 + w);
    m.Right(xr, m.yt);
    m.Right(xr, top);
    m.Bottom(xr);
    m.Bottom(cx + s / 2 + w);
    m.Right(xr, m.yb);
    m.Right(xr, bottom);
    m.Top(cx + s / 2 + w / 2);
    m.Bottom(cx + s / 2 + w / 2);
    m.Right(xr, cy);
    return marks;
}

void TComicGuide::DrawCropMarks(CImageTile32& image, int32_t dpi) const
{
    // The marks are centred on the image's own size, and m_visible is not consulted.
    for (const TCropMark& mark : GetCropMarks(dpi, image.m_width, image.m_height))
        DrawLine2(image, mark.x1, mark.y1, mark.x2, mark.y2, kCropMarkColor, 255);
}

std::string GetComicUnitName(int32_t unit)
{
    if (unit == 1)
        return "cm";
    if (unit == 2)
        return "inch";
    return "px";
}

int32_t GetComicUnitFromName(const std::string& name)
{
    // The comparison is exact, so "Inch" or "CM" ends up as pixels.
    if (name == "inch")
        return 2;
    if (name == "cm")
        return 1;
    return 0;
}

} // namespace vask
