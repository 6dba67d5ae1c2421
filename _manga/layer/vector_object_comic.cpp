// The comic guide (kind 11): the manuscript guide of a page or a two-page
// spread over the whole document: blue outlines of the inner frame, the
// finished page and the bleed with a cross at each page centre (unless
// decorations are off), and always the black crop marks around the bleed.
#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/layer/guide_lines.h"
#include "_manga/raster/line_draw.h"

#include <vector>

namespace vask {

namespace {

const TPixel32 kOutlineColour{0xFF0040FFu};
const uint8_t kOutlineOpacity = 96;
const TPixel32 kMarkColour{0xFF000000u};
const uint8_t kMarkOpacity = 255;
const double kMarkLengthCm = 2.0;
const double kCrossHalfCm = 1.0;

// The guide's lengths in target pixels.
struct TComicGuideSizes {
    double m_cutX;
    double m_cutY;
    double m_mark;
    double m_outerW;
    double m_outerH;
    double m_innerW;
    double m_innerH;
    double m_bleedW;
    double m_bleedH;
    double m_gap;
    double m_cross;
};

int32_t Trunc(double v)
{
    return TruncToInt32(v);
}

// A w x h outline centred on (cx, cy), drawn twice, the second a pixel larger.
void DrawCentredOutline(CImageTile32& target, double cx, double cy, double w, double h)
{
    const int32_t x = Trunc(cx - w / 2);
    const int32_t y = Trunc(cy - h / 2);
    const int32_t iw = Trunc(w);
    const int32_t ih = Trunc(h);
    DrawRectOutline(target, x, y, iw, ih, kOutlineColour, kOutlineOpacity);
    DrawRectOutline(target, x - 1, y - 1, iw + 2, ih + 2, kOutlineColour, kOutlineOpacity);
}

void DrawPageDecorations(CImageTile32& target, const TComicGuideSizes& s, double cx, double cy)
{
    DrawCentredOutline(target, cx, cy, s.m_innerW, s.m_innerH);
    DrawCentredOutline(target, cx, cy, s.m_outerW, s.m_outerH);
    DrawCentredOutline(target, cx, cy, s.m_bleedW, s.m_bleedH);
    DrawGuideLineH2(target, Trunc(cx - s.m_cross), Trunc(cy), Trunc(cx + s.m_cross), Trunc(cy), kOutlineColour,
                    kOutlineOpacity);
    DrawGuideLineV2(target, Trunc(cx), Trunc(cy - s.m_cross), Trunc(cx), Trunc(cy + s.m_cross), kOutlineColour,
                    kOutlineOpacity);
}

void MarkH(CImageTile32& target, double x1, double y, double x2)
{
    DrawGuideLineH3(target, Trunc(x1), Trunc(y), Trunc(x2), Trunc(y), kMarkColour, kMarkOpacity);
}

void MarkV(CImageTile32& target, double x, double y1, double y2)
{
    DrawGuideLineV3(target, Trunc(x), Trunc(y1), Trunc(x), Trunc(y2), kMarkColour, kMarkOpacity);
}

// The two marks of one corner of the bleed rectangle (edge x, edge y):
// sx and sy are +1 towards the right and the bottom, -1 towards the left and
// the top; the marks point outward, the second of each pair on the finished edge.
void DrawCornerMarks(CImageTile32& target, const TComicGuideSizes& s, double x, double y, double sx, double sy)
{
    const double xf = x - sx * s.m_cutX;
    const double yf = y - sy * s.m_cutY;
    MarkV(target, x, y, y + sy * s.m_mark);
    MarkV(target, xf, y, y + sy * s.m_mark);
    MarkH(target, x, y, x + sx * s.m_mark);
    MarkH(target, x, yf, x + sx * s.m_mark);
}

} // namespace

void CVectorObject::RenderComicGuide(CImageTile32& target, const TVectorRenderParam& param, int32_t bandY) const
{
    const int32_t dpi = GetDocDpi();
    const TComicPaper& paper = m_prop.m_paper;
    const double sx = param.m_scaleX;
    const double sy = param.m_scaleY;
    TComicGuideSizes s;
    s.m_cutX = CmToPixelF(paper.m_cutSize, dpi) * sx;
    s.m_cutY = CmToPixelF(paper.m_cutSize, dpi) * sy;
    s.m_mark = CmToPixelF(kMarkLengthCm, dpi) * sx;
    s.m_outerW = CmToPixelF(paper.m_outerWidth, dpi) * sx;
    s.m_outerH = CmToPixelF(paper.m_outerHeight, dpi) * sy;
    s.m_innerW = CmToPixelF(paper.m_innerWidth, dpi) * sx;
    s.m_innerH = CmToPixelF(paper.m_innerHeight, dpi) * sy;
    s.m_bleedW = CmToPixelF(paper.m_outerWidth + 2 * paper.m_cutSize, dpi) * sx;
    s.m_bleedH = CmToPixelF(paper.m_outerHeight + 2 * paper.m_cutSize, dpi) * sy;
    s.m_gap = paper.m_open ? CmToPixelF(paper.m_openOffset, dpi) * sx : 0.0;
    s.m_cross = CmToPixelF(kCrossHalfCm, dpi) * sx;

    const double cx = sx * GetDocWidth() / 2 + param.m_offsetX;
    const double cy = sy * GetDocHeight() / 2 + param.m_offsetY + bandY;
    std::vector<double> pageX;
    double halfWidth = s.m_outerW / 2;
    if (paper.m_open) {
        pageX = {cx - s.m_outerW / 2 - s.m_gap, cx + s.m_outerW / 2 + s.m_gap};
        halfWidth = s.m_outerW + s.m_gap;
    } else {
        pageX = {cx};
    }
    if (!param.m_noDecorations) {
        for (double x : pageX)
            DrawPageDecorations(target, s, x, cy);
    }

    const double left = cx - halfWidth - s.m_cutX;
    const double right = cx + halfWidth + s.m_cutX;
    const double top = cy - s.m_outerH / 2 - s.m_cutY;
    const double bottom = cy + s.m_outerH / 2 + s.m_cutY;
    DrawCornerMarks(target, s, left, top, -1.0, -1.0);
    DrawCornerMarks(target, s, right, top, 1.0, -1.0);
    DrawCornerMarks(target, s, left, bottom, -1.0, 1.0);
    DrawCornerMarks(target, s, right, bottom, 1.0, 1.0);
    MarkH(target, left, cy, left - s.m_mark);
    MarkH(target, right, cy, right + s.m_mark);
    for (double x : pageX) {
        MarkV(target, x, top, top - s.m_mark);
        MarkV(target, x, bottom, bottom + s.m_mark);
    }
}

} // namespace vask
