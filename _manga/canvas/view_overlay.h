// The view's overlay painter: the rulers with the pointer marks, the grids,
// the guides, the comic page guide with its crop marks, the on-canvas image
// buttons (view_overlay.cpp, view_rulers.cpp), and the marks of the snap
// ruler, the symmetry ruler and the edit tools with the diagnostic views
// (view_overlay_marks.cpp, snap_ruler_marks.cpp). The update pipeline calls
// the painters in a fixed order and on fixed conditions. Document-space
// marks go into the work image, view-space marks into the view's overlay
// image. Colours are 0xAARRGGBB, opacities 0..255. The painters are virtual
// so that a replacement painter (CMangaView::SetOverlay) can take their place.
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/image/image_draw.h"
#include "_manga/image/image_fwd.h"
#include "_manga/text_render/text_image_cache.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vask {

class CBrushInfo;
class CGridSettings;
class CMangaLayer;
class CMangaView;
class CPenStroke;
class CSymmetryRuler;
struct TDab;
struct TSymmetryPlacement;

// An image button on the canvas.
struct TViewMark {
    typedef void (*TAction)(TViewMark* mark);
    typedef void (*TPlainAction)(int32_t argument);

    TAction m_action = nullptr;
    TPlainAction m_plainAction = nullptr;
    int32_t m_argument = 0;
    CImage32 m_image;
    // Where the image stands, view pixels.
    TRect m_rect;
    bool m_visible = true;
    // A disabled button is drawn but takes no click.
    bool m_enabled = true;

    bool HasAction() const { return m_action != nullptr || m_plainAction != nullptr; }
    bool IsEnabled() const { return m_enabled; }
    // The action with the mark, else the plain action with the argument.
    void Click();
};

// What the columns of one family of grid lines are made from: lines i at
// scale, step and origin within the clip's columns, each over the rows oy ..
// bottom of a width x height target. A width of -1 matches nothing.
struct TGridFamilyKey {
    double m_scale = 0.0;
    double m_step = 0.0;
    double m_bottom = 0.0;
    int32_t m_origin = 0;
    int32_t m_oy = 0;
    int32_t m_count = 0;
    int32_t m_clipX = 0;
    int32_t m_clipW = 0;
    int32_t m_width = -1;
    int32_t m_height = 0;
    int32_t m_opacity = 0;
    uint32_t m_colour = 0;
};

// One family's set-up and what it was made from.
struct TGridFamily {
    TGridFamilyKey m_key;
    CColumnRunSet m_set;
};

// The set-ups of the grid's column batches (the finer lines, then the
// coarser ones over them), kept from one band of work rows to the next.
struct TGridColumns {
    TGridFamily m_fine;
    TGridFamily m_coarse;
};

// One ruler label as drawn: its number and its box in the ruler image.
struct TRulerLabel {
    int32_t m_value;
    TRect m_box;
};

class CViewOverlay {
public:
    static constexpr int32_t kMaterialIcons = 5;
    static constexpr int32_t kTextCacheCapacity = 200;

    explicit CViewOverlay(CMangaView* view);
    virtual ~CViewOverlay();
    CViewOverlay(const CViewOverlay&) = delete;
    CViewOverlay& operator=(const CViewOverlay&) = delete;

    // The rulers to w x S(20) and S(35) x h.
    void Resize(int32_t w, int32_t h);
    bool IsEnabled() const { return m_enabled != 0; }
    void SetEnabled(bool on) { m_enabled = on ? 1 : 0; }
    CMangaView* GetView() const { return m_view; }
    // Indices above 4 are ignored.
    void SetMaterialIcon(int32_t index, const CImage32& image);
    // Where the material operation bar was last drawn (view pixels).
    const TRect& GetMaterialBarRect() const { return m_materialBar; }
    void SetPointerMark(int32_t x, int32_t y);
    // A new visible mark at the end of the list, owned by the overlay.
    TViewMark* AddMark();
    // The first visible mark whose rectangle holds the point; null for none.
    TViewMark* HitMark(int32_t x, int32_t y) const;
    // The mark at the index of the list; out of range throws.
    TViewMark* GetMark(int32_t index) const { return m_marks.at(static_cast<size_t>(index)).get(); }
    int32_t GetMarkCount() const { return static_cast<int32_t>(m_marks.size()); }
    // The labels of the last ruler redraw.
    const std::vector<TRulerLabel>& GetLabelsH() const { return m_labelsH; }
    const std::vector<TRulerLabel>& GetLabelsV() const { return m_labelsV; }

    // ---- document-space marks into the work image (scale: the tile
    // factor; (ox, oy): the document origin there; clip: the redrawn part) ----
    virtual void DrawGrid(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    // DrawGrid of this class; columns (may be null) keeps the set-up of its
    // column batches from one band of rows of target to the next.
    void DrawGridWith(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                      TGridColumns* columns);
    virtual void DrawSnapRuler(CImage32* target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    // DrawSnapRuler draws something: the guide is shown for the current
    // tool, and a ruler is set or the brush's script has a guide point.
    bool DrawsSnapMarks() const;

    // ---- view-space marks into the overlay image ----
    virtual void DrawPathMarks(CMangaLayer* layer);
    // The line between two document points in the colour, then its twin one
    // pixel across in white; the black form at the given opacity.
    void DrawDocLine(const TPointD& a, const TPointD& b, uint32_t colour, int32_t opacity);
    virtual void DrawDocLineBlack(const TPointD& a, const TPointD& b, int32_t opacity);
    virtual void DrawSquareHandle(const TPointD& p, bool selected);
    // Discs of 0.6 k and 0.36 k times the handle size at a document point.
    void DrawRoundHandle(const TPointD& p, uint32_t outer, uint32_t inner, double k);
    void DrawBoxHandle(const TPointD& p);
    virtual void DrawPolyline(const std::vector<TPointD>& points, int32_t opacity);
    virtual void DrawMaterials(CMangaLayer* layer);
    // The part of the overlay image being redrawn (the comic guide's lines
    // outside it are skipped); empty: no clipping.
    virtual void SetClipRect(const TRect& rect);
    virtual void DrawComicGuide();
    virtual void DrawPenStrokes(CMangaLayer* layer);
    virtual void DrawStrokeBounds(CMangaLayer* layer);
    virtual void DrawSelectedStrokeSamples(CMangaLayer* layer);
    virtual void DrawPenStroke(CMangaLayer* layer, int32_t index);
    virtual void DrawStrokeSamples(CMangaLayer* layer, int32_t index);
    virtual void DrawLayerRegions(CMangaLayer* layer);
    virtual void DrawSymmetry();
    virtual void DrawCurveRuler();
    virtual void DrawGuides();
    // Diagnostic views.
    virtual void DrawBrushPoints(const std::vector<TDab>& dabs);
    virtual void DrawPointHandles(const CPenStroke& stroke);
    virtual void DrawDocRect(const TRect& rect, uint32_t colour);
    // Every tile cell of the layer's bitmap: its outline and its edit-count label.
    virtual void DrawTileEditCounts(CMangaLayer* layer);
    virtual void DrawMarks();

    // ---- rulers ----
    // Both rulers and their pointer marks redrawn.
    virtual void UpdateRulers();
    void DrawRulers();
    // The pointer marks on the marked copies of the rulers.
    virtual void DrawRulerMarks();
    // The marked copies of the rulers (null until the rulers have a size).
    virtual const CImage32* GetRulerH() const;
    virtual const CImage32* GetRulerV() const;

private:
    struct TRulerAxis;

    // ---- grids (work image) ----
    // The grid painters of the record's unit; forced draws them with the grid
    // switched off (the grid ruler's marks).
    // columns (may be null) keeps the set-up of the column batches.
    void DrawGridUnit(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip, uint32_t colour,
                      bool forced, TGridColumns* columns);
    void DrawSpacingGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip, double px,
                         double py, uint32_t colour, bool pixelGrid);
    void DrawCmGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip, uint32_t colour,
                    TGridColumns* columns);
    void DrawMmGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip, uint32_t colour,
                    TGridColumns* columns);
    // Grid lines 1..nx at ox + scale step x across and 1..ny down, each over the document.
    void DrawLineFamily(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip, double stepX,
                        double stepY, uint32_t colour, int32_t opacity, TGridFamily* shared);
    void DrawDivisionGrid(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip,
                          uint32_t colour);

    // ---- rulers ----
    void DrawRuler(CImage32& ruler, const TRulerAxis& axis, std::vector<TRulerLabel>& labels);
    void DrawUnitTicks(CImage32& ruler, const TRulerAxis& axis, int32_t sign, std::vector<TRulerLabel>& labels);
    void DrawPixelTicks(CImage32& ruler, const TRulerAxis& axis, int32_t sign, std::vector<TRulerLabel>& labels);
    void DrawTick(CImage32& ruler, const TRulerAxis& axis, int32_t p, int32_t length, bool wide);
    void DrawLabel(CImage32& ruler, const TRulerAxis& axis, int32_t p, int32_t value,
                   std::vector<TRulerLabel>& labels);

    // ---- comic guide ----
    void DrawGuideRect(double cx, double cy, double w, double h);
    void DrawGuideCross(double cx, double cy, double half);
    void DrawGuideLine(double x0, double y0, double x1, double y1);
    void DrawComicPage(double cx, double cy, double bleedShift, double bleedW, double bleedH);

    // ---- snap-ruler marks (work image) ----
    bool IsSnapGuideShown() const;
    // The current brush when its script sets a guide point, else null.
    const CBrushInfo* GetScriptGuideBrush() const;
    // The guide point a script brush's script set, as a cross with two squares.
    void DrawScriptGuide(CImage32& target, double scale, int32_t ox, int32_t oy);
    void DrawParallelRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    void DrawCrisscross(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    void DrawVanishingRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    void DrawRadialRuler(CImage32& target, double scale, int32_t ox, int32_t oy);
    void DrawCircleRuler(CImage32& target, double scale, int32_t ox, int32_t oy, const TRect& clip);
    void DrawCurveBox(const std::vector<TPointD>& points);

    // ---- symmetry ----
    // The ruler the current tool draws with, or null.
    const CSymmetryRuler* GetSymmetryForTool() const;
    void DrawSymmetryLine(double x0, double y0, double x1, double y1, int32_t opacity);
    void DrawSymmetryCross(double x, double y);
    // The points placed on the view, while a symmetry centre is placed (else null).
    void DrawMirrorMarks(const CSymmetryRuler& ruler, const TSymmetryPlacement* placing);
    void DrawRotationMarks(const CSymmetryRuler& ruler, bool edit);
    void DrawTilingMarks(const CSymmetryRuler& ruler);

    // The glyph coverage blended in the ink with its top-left corner at (x, y).
    static void BlendGlyphs(CImage32& target, const CImage8& glyphs, int32_t x, int32_t y, uint32_t ink);
    // The text in the font's colour at (x, y) of the overlay image, on an
    // opaque white box two pixels larger on every side.
    void DrawTextBox(const TFontSpec& font, const WString& text, int32_t x, int32_t y);
    // A disc with coverage-weighted edges into the overlay image.
    void FillDisc(const TPointD& centre, double radius, uint32_t colour);
    // A document point in view pixels.
    TPointD ToView(const TPointD& p) const;
    CImage32& Overlay() const;

    CMangaView* m_view; // not owned
    TRect m_materialBar;
    uint8_t m_enabled;
    CImage32 m_materialIcons[kMaterialIcons];
    CImage32 m_rulerH;
    CImage32 m_rulerV;
    CImage32 m_rulerHMarked;
    CImage32 m_rulerVMarked;
    // The marked copies hold rulers drawn at the current size.
    uint8_t m_rulersReady;
    int32_t m_markX;
    int32_t m_markY;
    std::vector<std::unique_ptr<TViewMark>> m_marks;
    CTextImageCache m_textCache;
    TRect m_clip;
    std::vector<TRulerLabel> m_labelsH;
    std::vector<TRulerLabel> m_labelsV;
};

} // namespace vask
