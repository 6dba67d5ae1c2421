// The brush environment: everything a pen stroke needs besides the document.
// A stroke holding the current brush, the four brush slots (default, tone,
// liquify and dot brush), a stroke renderer, the tip and texture images of
// the current brush, the foreground and background colours, the installed
// ICC profiles and the option values of the canvas tools. The canvas engine
// owns one for the whole run; previews, conversions and temporary documents
// build private ones on the stack.
//
// The settings are shared by every canvas; the canvases' strokes do not draw
// through this stroke and renderer: each edit context has a pen stroke and a
// brush engine of its own and takes a copy of the current brush, its images,
// the colours and the tool options at a stroke's press
// (CMangaEdit::TakeStrokeBrush), so that canvas threads draw at once and the
// panels may change them meanwhile.
//
// No lock of its own: the GUI thread and, with threaded drawing, canvas
// threads use it. The colours are written on the GUI thread and read on the
// canvas threads, and the symmetry-centre switch is written on both, so
// they are relaxed atomics.
#pragma once

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_options.h"
#include "_manga/core/geometry_d.h"
#include "_manga/core/tone_curve.h"
#include "_manga/core/wstring.h"
#include "_manga/gradient/gradient.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CColorManager;
class CImage32;

// The installed ICC profiles; the n-th description belongs to the n-th path
// of the same colour space.
struct TIccProfileList {
    std::vector<WString> m_rgbPaths;
    std::vector<std::string> m_rgbDescriptions;
    std::vector<WString> m_cmykPaths;
    std::vector<std::string> m_cmykDescriptions;
    // The SHA-1 of every listed profile's bytes.
    std::vector<std::string> m_digests;

    // Reads the file and files it under its colour space; a file that cannot
    // be read, is no profile, is neither RGB nor CMYK, or holds the bytes of
    // a listed profile (the same profile found in two folders) adds nothing.
    // Different files of one description are told apart by their file names:
    // "sRGB (srgb.icc)" beside "sRGB (sRGB2014.icc)", and files of one name
    // by their folders: "sRGB (icc/sRGB.icc)" beside "sRGB (colord/sRGB.icc)".
    void AddProfileFile(const WString& path);
};

// Whether the placement a count of CBrushEnv::GetSymmetryPlacement names
// is under way (odd) or over (even).
inline bool IsSymmetryPlacing(uint32_t placement) { return (placement & 1) != 0; }

class CBrushEnv : public TStrokeToolOptions {
public:
    // Every member at its start value, the default brush attached to the
    // stroke, the fixed brushes set up and the five roundness points added.
    CBrushEnv();
    CBrushEnv(const CBrushEnv&) = delete;
    CBrushEnv& operator=(const CBrushEnv&) = delete;

    // ---- stroke and brushes ----
    CPenStroke& GetStroke() { return m_stroke; }
    // The brush attached to the stroke, or null.
    CBrushInfo* GetStrokeBrush() const { return m_stroke.GetBrush(); }
    CBrushEnv* GetBrushEnv() { return this; }
    // The brush attached to the stroke, or the default brush when none is.
    CBrushInfo* GetCurrentBrush();
    // Attaches the brush to the stroke; null detaches it.
    void SetBrush(CBrushInfo* brush) { m_stroke.SetBrush(brush); }
    CBrushInfo* GetDefaultBrush() { return &m_defaultBrush; }
    // The fixed brush of the tone tool (the pattern brush, type 17).
    CBrushInfo* GetPatternBrush() { return &m_toneBrush; }
    CBrushInfo* GetLiquifyBrush() { return &m_liquifyBrush; }
    CBrushInfo* GetDotBrush() { return &m_dotBrush; }
    CBrushEngine& GetEngine() { return m_engine; }
    TBrushImages& GetBrushImages() { return m_images; }

    // ---- colours (0xAARRGGBB) ----
    // The stored colours with alpha 0xFF.
    uint32_t GetForeColor() const;
    uint32_t GetBackColor() const;
    // 0 while the transparent colour is chosen, else the foreground.
    uint32_t GetPaintColor() const;
    bool IsTransparentColor() const { return m_transparentColor.load(std::memory_order_relaxed); }
    // Alpha 0 only chooses the transparent colour (the stored foreground
    // stays); any other value is stored with alpha 0xFF and clears the choice.
    void SetForeColor(uint32_t color);
    // Stored with alpha 0xFF; the transparent choice stays.
    void SetBackColor(uint32_t color);
    // Exchanges the stored colours; the transparent choice stays.
    void SwapColors();
    // Black on white, the transparent choice cleared.
    void ResetColors();
    // The stored foreground, each byte times 257 (alpha as stored).
    TPixel64 GetForeColor64() const;
    // 255 minus the integer mean of B, G and R.
    int32_t GetForeInverseGrey() const;
    int32_t GetBackInverseGrey() const;
    // The integer mean of the foreground's B, G and R is below 128.
    bool IsForeDark() const;
    // The colours and tool options a stroke pressed now draws with.
    TStrokeOptions GetStrokeOptions() const;

    // ---- tool helpers ----
    // The symmetry-centre placing switch and the placement it runs. The
    // points a placement collects belong to the view they are placed on
    // (CMangaView::GetSymmetryPlacement), and every toggle starts a new
    // placement, so the points placed before it count for nothing.
    // The option bars toggle it on the GUI thread; the press that finishes
    // a placement ends it on the thread running that view's input, unless
    // the switch was toggled since that placement began.
    void ToggleSymmetryCenterMode();
    bool IsSymmetryCenterMode() const { return IsSymmetryPlacing(GetSymmetryPlacement()); }
    uint32_t GetSymmetryPlacement() const { return m_symmetryPlacement.load(std::memory_order_relaxed); }
    void EndSymmetryPlacement(uint32_t placement);
    // The superellipse exponent of roundness A, B or C (30 square .. 2 ellipse).
    double GetShapeExponentA() const { return m_roundnessMap.Map(m_roundnessA, 1); }
    double GetShapeExponentB() const { return m_roundnessMap.Map(m_roundnessB, 1); }
    double GetShapeExponentC() const { return m_roundnessMap.Map(m_roundnessC, 1); }
    TIccProfileList& GetIccProfileList() { return m_iccProfiles; }
    // The shape options of the fill and selection tools: square (width and
    // height made equal) and from the centre (the press point is the centre).
    bool IsFillSquare() const { return m_fillSquare; }
    bool IsFillFromCentre() const { return m_fillFromCenter; }
    bool IsSelectSquare() const { return m_selectSquare; }
    bool IsSelectFromCentre() const { return m_selectFromCenter; }
    // The eyedropper: 0 samples the canvas, 1 the current layer (Shift
    // swaps them); the radius of the averaged square (0 one pixel).
    int32_t GetSpoitSource() const { return m_spoitSource; }
    int32_t GetSpoitRadius() const { return m_spoitRadius; }

private:
    CPenStroke m_stroke;
    CBrushInfo m_defaultBrush;
    CBrushInfo m_toneBrush;
    CBrushInfo m_liquifyBrush;
    CBrushInfo m_dotBrush;
    CBrushEngine m_engine;
    TBrushImages m_images;
    TIccProfileList m_iccProfiles;
    CValueMap m_roundnessMap;
    std::atomic<uint32_t> m_foreColor;
    std::atomic<uint32_t> m_backColor;
    std::atomic<bool> m_transparentColor;
    // Odd while a symmetry centre is placed; each toggle and each finished
    // placement adds one. One word, so that a toggle and a finished
    // placement on another thread never leave the switch half changed.
    std::atomic<uint32_t> m_symmetryPlacement{0};

public:
    // ---- tool options: written by the tool-option panel, read by the
    // canvas tools and edit operations; the ones strokes draw with come
    // from TStrokeToolOptions ----
    int32_t m_brushMode = 0;
    // With brush mode 4 acts like a held Shift key.
    bool m_brushShiftFlag = false;
    // Brush shape modes 4 to 6 start from the centre; mode 4 rounds its corners.
    bool m_brushFromCentre = false;
    bool m_brushRounded = false;
    // The fill and selection rectangles round their corners.
    bool m_fillRounded = false;
    bool m_tabletOption = false;
    double m_roundnessC = 1.0;
    bool m_tabletActive = false;
    // Tablet events only update the tablet state; the mouse draws.
    bool m_mouseCoordinates = false;
    // A pointer-message pen feeds the stroke.
    bool m_pointerPenStroke = false;
    // The pen's barrel button is held.
    bool m_barrelButton = false;
    bool m_spoitIgnoreLayerColor = false;
    bool m_spoitIgnoreDraft = false;
    bool m_spoitDrag = false;
    bool m_spoitTransparent = false;
    bool m_fillAA = false;
    // The polygon fill uses the even-odd rule (else non-zero winding).
    bool m_fillEvenOdd = false;
    bool m_vectorOption1 = false;
    double m_shapeWidth = 10.0;
    int32_t m_shapeOption3 = 255;
    bool m_shapeOption4 = false;
    bool m_vectorOption2 = false;
    bool m_shapeOption5 = false;
    double m_roundnessA = 1.0;
    int32_t m_shapeOption6 = 0;
    bool m_shapeOption7 = true;
    bool m_shapeOption8 = false;
    bool m_shapeOption9 = true;
    bool m_bucketAA = false;
    // The bucket refuses a press on pure black composite pixels unless Ctrl is held.
    bool m_bucketBlackGuard = true;
    // Pixels to grow the filled area.
    int32_t m_bucketExtend = 0;
    // Gap closing: 0 off, else the gap size.
    int32_t m_bucketGap = 0;
    int32_t m_bucketThre = 1;
    // The bucket's reference: 0 the canvas, 1 the current layer, 2 the reference layers.
    int32_t m_bucketReference = 0;
    // The bucket erases (fills with colour 0).
    bool m_bucketErase = false;
    // Dragging the bucket fills every area of the press colour it passes.
    bool m_bucketDragFill = false;
    bool m_shapeOption10 = false;
    int32_t m_shapeOption11 = 0;
    int32_t m_shapeOption12 = 0;
    int32_t m_shapeOption13 = 255;
    bool m_fillLassoNarrow = true;
    bool m_fillLassoOption1 = true;
    int32_t m_fillLassoOption2 = 0;
    int32_t m_fillLassoGap = 0;
    int32_t m_fillLassoThre = 1;
    bool m_shapeOption14 = false;
    int32_t m_gradOption1 = 1;
    int32_t m_gradOption2 = 0;
    int32_t m_gradOption3 = 0;
    std::vector<TPointD> m_gradPoints;
    // Set and read by the gradation operations only.
    const void* m_gradOption4 = nullptr;
    const void* m_gradOption5 = nullptr;
    bool m_gradOption6 = true;
    std::vector<CGradient> m_gradList;
    // The current gradient rendered with the foreground and background
    // colours, with its shape, spread and anti-aliasing; the custom
    // gradation draws from these.
    TGradientTable32 m_gradTable32;
    TGradientTable64 m_gradTable64;
    // Selection combine mode: 0 new, 1 add, 2 subtract, 3 intersect.
    int32_t m_selectMode = 0;
    bool m_selectAA = true;
    bool m_vectorOption3 = false;
    bool m_vectorOption4 = false;
    double m_roundnessB = 1.0;
    // The selection rectangle and polygon get rounded corners (ratio m_roundnessB).
    bool m_selectRoundCorners = false;
    int32_t m_wandOption1 = 0;
    int32_t m_wandExtend = 0;
    int32_t m_wandGap = 0;
    bool m_wandOption2 = true;
    int32_t m_wandThre = 1;
    bool m_wandAA = false;
    bool m_vectorOption5 = false;
    bool m_frameOption0 = true;
    bool m_vectorOption6 = false;
    // Moving pushes one undo record per step.
    bool m_moveUndoEach = true;
    // The move tool picks the layer under the pointer first.
    bool m_moveAutoPick = false;
    // Layer moves keep to the axis of the larger movement.
    bool m_moveConstrain = false;
    // The move tool's second move flag without Ctrl held.
    bool m_moveSecond = false;
    // The move tool transforms the selection wherever a raster layer is pressed.
    bool m_moveTransformSelection = false;
    // A press inside the selection starts no selection move.
    bool m_selectMoveOff = false;
    bool m_vectorOption7 = false;
    bool m_vectorOption8 = false;
    bool m_vectorOption9 = false;
    bool m_frameOption1 = true;
    // Comic frame division: the gaps between pieces side by side and above
    // each other, and the unit of each (0 pixels, any other value mm).
    int32_t m_divideGapX = 4;
    int32_t m_divideGapY = 8;
    int32_t m_divideUnitX = 0;
    int32_t m_divideUnitY = 0;
    // Set and read by the comic frame division only.
    const void* m_frameOption4 = nullptr;
    const void* m_frameOption5 = nullptr;
    bool m_pathIgnoreDraft = true;
    // ---- shape and eyedropper options ----
    bool m_fillSquare = false;
    bool m_fillFromCenter = false;
    bool m_selectSquare = false;
    bool m_selectFromCenter = false;
    // Where the eyedropper reads: 0 the canvas, 1 the active layer.
    int32_t m_spoitSource = 0;
    // Half the side of the eyedropper's averaging square; 0 a single pixel.
    int32_t m_spoitRadius = 0;
    // ---- option-bar settings ----
    // The dot tool's size (the dot brush's dot size follows it).
    int32_t m_dotPixel = 0;
    // The dot opacity and anti-aliasing, the liquify strength and the
    // liquify result fixed per stroke: kept for the option bars, no tool
    // reads them.
    double m_dotAlpha = 0.0;
    // 1 anti-aliased dots, 2 plain dots.
    int32_t m_dotAAMode = 0;
    int32_t m_liquifyStrength = 0;
    bool m_liquifyFixed = false;
    int32_t m_fillAlpha = 255;
    int32_t m_fillLassoAlpha = 255;
    bool m_fillLassoClosed = false;
    bool m_fillLassoAA = true;
    // 0 transparent and white, 1 transparent, 2 white, 3 all.
    int32_t m_fillLassoTarget = 0;
    // 0 the canvas, 1 the active layer, 2 the specified layers.
    int32_t m_fillLassoRef = 0;
    // Pixels to grow the filled area, -3..3.
    int32_t m_fillLassoExpand = 0;
};

// Converts the image for display when the manager's colour management is
// on (true); otherwise leaves it and returns false.
bool ApplyDisplayProfile(CColorManager& manager, CImage32& image);

} // namespace vask
