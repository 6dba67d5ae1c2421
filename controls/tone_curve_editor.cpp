#include "controls/tone_curve_editor.h"

#include "_manga/raster/line_draw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

const double kNearPixels = 7.0;
const double kOrderGap = 0.0001;
const TPixel32 kChannelColours[4] = {TPixel32{0xFF000000u}, TPixel32{0xFFFF0000u}, TPixel32{0xFF00FF00u},
                                     TPixel32{0xFF0000FFu}};

bool IsNear(double distance, double threshold)
{
    return distance >= 0 && distance < threshold;
}

void DrawCurveGrid(CImage32& image)
{
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    image.Fill(TPixel32{0xFFFFFFFFu});
    DrawLine<CImage32>(image, w / 2, 0, w / 2, h, TPixel32{0xFF000000u}, 32);
    DrawLine<CImage32>(image, 0, h / 2, w, h / 2, TPixel32{0xFF000000u}, 32);
}

} // namespace

TPointD CCurvePointEditor::EditPoint(int x, int y) const
{
    return TPointD(static_cast<double>(x) / m_width, static_cast<double>(m_height - y - 1) / m_height);
}

TPointD CCurvePointEditor::HoverPoint(int x, int y) const
{
    return TPointD(static_cast<double>(x) / m_width, 1.0 - static_cast<double>(y) / m_height);
}

void CCurvePointEditor::Press(CToneCurve& curve, int x, int y)
{
    const TPointD p = EditPoint(x, y);
    const double threshold = kNearPixels / m_width;
    int segment = 0;
    if (IsNear(curve.FindNearestOnCurve(p.x, p.y, segment), threshold)) {
        int nearest = 0;
        if (curve.FindNearestPoint(p.x, p.y, nearest) < threshold) {
            m_index = nearest;
        } else {
            m_index = nearest + (p.x > curve.GetPoints()[nearest].x ? 1 : 0);
            curve.InsertPoint(p.x, p.y, m_index);
        }
        m_dragging = true;
        Drag(curve, x, y);
    }
    m_pressed = true;
}

void CCurvePointEditor::Drag(CToneCurve& curve, int x, int y)
{
    if (!m_dragging)
        return;
    TPointD p = EditPoint(x, y);
    const bool outside = p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1;
    if (outside && curve.IsInnerIndex(m_index)) {
        curve.RemovePoint(m_index);
        m_dragging = false;
        return;
    }
    const std::vector<TPointD>& points = curve.GetPoints();
    p.x = std::min(std::max(p.x, 0.0), 1.0);
    if (m_index > 0 && p.x <= points[m_index - 1].x)
        p.x = points[m_index - 1].x + kOrderGap;
    if (m_index + 1 < static_cast<int>(points.size()) && p.x >= points[m_index + 1].x)
        p.x = points[m_index + 1].x - kOrderGap;
    curve.SetPoint(p.x, std::min(std::max(p.y, 0.0), 1.0), m_index);
}

bool CCurvePointEditor::IsNearPoint(const CToneCurve& curve, int x, int y) const
{
    const TPointD p = HoverPoint(x, y);
    int index = 0;
    return IsNear(curve.FindNearestPoint(p.x, p.y, index) * 256, kNearPixels);
}

bool CCurvePointEditor::IsNearCurve(const CToneCurve& curve, int x, int y) const
{
    const TPointD p = HoverPoint(x, y);
    int segment = 0;
    return IsNear(curve.FindNearestOnCurve(p.x, p.y, segment) * 256, kNearPixels);
}

void CToneCurveEditor::SetSize(int width, int height)
{
    m_editor.m_width = width;
    m_editor.m_height = height;
}

void CToneCurveEditor::Reset()
{
    m_channel = 0;
    for (CToneCurve& curve : m_curves)
        curve.Reset();
}

void CToneCurveEditor::MouseDown(int x, int y)
{
    m_editor.Press(m_curves[m_channel], x, y);
}

void CToneCurveEditor::MouseMove(int x, int y)
{
    if (m_channel == 0)
        CopyMasterToChannels();
    m_editor.Drag(m_curves[m_channel], x, y);
}

void CToneCurveEditor::MouseUp()
{
    m_editor.m_pressed = false;
    m_editor.m_dragging = false;
}

void CToneCurveEditor::CopyMasterToChannels()
{
    for (int i = 1; i < 4; ++i)
        m_curves[i] = m_curves[0];
}

void CToneCurveEditor::Render(CImage32& image) const
{
    DrawCurveGrid(image);
    for (int i = 0; i < 4; ++i)
        DrawToneCurve(image, m_curves[i], kChannelColours[i], i == m_channel ? 255 : 32);
    DrawCurvePoints(image, m_curves[m_channel]);
}

void DrawToneCurve(CImage32& image, const CToneCurve& curve, TPixel32 colour, uint32_t opacity)
{
    std::vector<double> table;
    curve.BuildTable256(table);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    int previous = 0;
    for (int j = 0; j < w; ++j) {
        const double r = std::round(table[static_cast<int>(static_cast<double>(j) / w * 255)]);
        const int y = static_cast<int>(h * (255 - r) / 255);
        if (j == 0 || std::abs(y - previous) <= 1) {
            image.BlendPixelOpaque(j, y, colour, opacity);
        } else {
            const int step = y > previous ? 1 : -1;
            for (int row = previous + step; row != y + step; row += step)
                image.BlendPixelOpaque(j, row, colour, opacity);
        }
        previous = y;
    }
}

void DrawCurvePoints(CImage32& image, const CToneCurve& curve)
{
    const std::vector<TPointD>& points = curve.GetPoints();
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (size_t i = 0; i < points.size(); ++i) {
        const int x = static_cast<int>(w * points[i].x);
        const int y = h - static_cast<int>(h * points[i].y);
        image.FillRect(x - 3, y - 3, 6, 6, TPixel32{0xFF000000u});
        if (i == 0 || i + 1 == points.size())
            image.FillRect(x - 1, y - 1, 2, 2, TPixel32{0xFFFFFFFFu});
    }
}

} // namespace vask
