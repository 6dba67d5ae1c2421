// The comic guide of a document: the printed page inside a larger canvas
// (finished "outer" size, safe "inner" area, the bleed around the page and,
// for a two-page spread, the spine between the pages), drawn by the view as
// frame lines and by the rasterizing command as printer's crop marks. And the
// user's straight guide lines of the canvas.
//
// Lengths are in the unit of their unit member: 0 pixels, 1 centimetres, 2
// inches; the bleed and the spine are always centimetres.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CMangaDoc;

// One crop mark: a two-pixel line from (x1, y1) to (x2, y2).
struct TCropMark {
    double x1;
    double y1;
    double x2;
    double y2;
};

struct TComicGuide {
    uint8_t m_visible;
    // Set up by the comic-guide dialog or the new-comic page, or read from a project.
    uint8_t m_configured;
    int32_t m_dpi;
    uint8_t m_spread;
    double m_bleed;
    double m_spineWidth;
    double m_innerWidth;
    double m_innerHeight;
    // For a spread, the width of one page.
    double m_outerWidth;
    double m_outerHeight;
    int32_t m_innerWidthUnit;
    int32_t m_innerHeightUnit;
    int32_t m_outerWidthUnit;
    int32_t m_outerHeightUnit;

    // Hidden, 600 dpi, one page, bleed 0.3 cm, inner 5 x 5 cm, outer 10 x 10 cm.
    TComicGuide();

    // The page becomes the canvas minus the bleed on every side (at least
    // 0.1 cm a side), the safe area that page minus 15% of its smaller side,
    // all in centimetres. Visibility, spread, spine and dpi stay.
    void FitToDocument(const CMangaDoc& doc);

    // The lengths in pixels at dpi.
    double GetOuterWidthPx(int32_t dpi) const;
    double GetOuterHeightPx(int32_t dpi) const;
    double GetInnerWidthPx(int32_t dpi) const;
    double GetInnerHeightPx(int32_t dpi) const;
    // The outer length plus twice the bleed in pixels, rounded half away from zero.
    int32_t GetOuterWidthWithBleedPx(int32_t dpi) const;
    int32_t GetOuterHeightWithBleedPx(int32_t dpi) const;

    // The crop marks of the page (or spread) centred on a width x height
    // image, in drawing order, each 2 cm long at dpi.
    std::vector<TCropMark> GetCropMarks(int32_t dpi, int32_t width, int32_t height) const;
    // The same marks of the given length in pixels.
    std::vector<TCropMark> GetCropMarks(int32_t dpi, int32_t width, int32_t height, double length) const;
    // Draws GetCropMarks in opaque black with DrawLine2.
    void DrawCropMarks(CImageTile32& image, int32_t dpi) const;
};

// "px", "cm", "inch" for 0, 1, 2; any other unit is written "px".
std::string GetComicUnitName(int32_t unit);
// 2 for "inch", 1 for "cm", 0 for any other text.
int32_t GetComicUnitFromName(const std::string& name);

struct TGuide {
    // 1 horizontal line, 0 vertical line.
    int32_t m_direction;
    // Where the line lies across its direction.
    double m_position;
    // 0xAARRGGBB.
    uint32_t m_color;

    TGuide() : m_direction(0), m_position(0.0), m_color(0xFF00E0E0) {}
};

} // namespace vask
