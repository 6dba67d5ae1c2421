// The engine-wide options the core reads while it draws, edits and displays
// documents: view, input and layer-panel options, the clipboard's source,
// comic-frame gutters, onion-skin colours, the grey-to-one-bit rule and a few
// debugging switches. The engine owns one record that every document refers
// to; temporary documents get a default-constructed record of their own. The
// record only stores: the settings file's keys and their load-time clamps
// belong to the settings loader. Used on the GUI thread; no lock.
#pragma once

#include "_manga/ruler/grid_settings.h"
#include "_manga/kernel/mono_dither.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;

class CMangaSettings {
public:
    CMangaSettings();
    CMangaSettings(const CMangaSettings&) = delete;
    CMangaSettings& operator=(const CMangaSettings&) = delete;

    // Stores dpi, or 600 for 0.
    void SetClipDpi(int32_t dpi);
    // (m_clipX, m_clipY) when doc is the document of the last cut, else (0, 0).
    void GetClipOrigin(int32_t& x, int32_t& y, const CMangaDoc* doc) const;
    // Called by a document that goes away: m_clipDoc never names a dead document.
    void ForgetClipDoc(const CMangaDoc* doc);

    // Pen interface: 0 both, 1 Wintab only, 2 pointer input only; stores
    // values clamped to 0..2.
    int32_t GetTabletApi() const { return m_tabletApi; }
    void SetTabletApi(int32_t v);
    bool UsesWintab() const { return m_tabletApi < 2; }
    bool UsesPointerApi() const { return m_tabletApi == 0 || m_tabletApi == 2; }

    // Kinds of new colour and grey layers: 5 and 3 while m_channel16 is 1, else 4 and 2.
    int32_t GetColorLayerKind() const { return m_channel16 == 1 ? 5 : 4; }
    int32_t GetGreyLayerKind() const { return m_channel16 == 1 ? 3 : 2; }

    // The simplified engine preset (the grid off among others); strong also
    // turns the pixel grid off, clears m_rulerEnabled and sets m_simplePreset.
    void ApplySimplePreset(bool strong);

    // ---- clipboard source ----
    int32_t m_clipX;
    int32_t m_clipY;
    int32_t m_clipDpi;
    CMangaDoc* m_clipDoc; // not owned
    // ---- view drawing options (m_showSelection is the first of the block the view reads) ----
    uint8_t m_showSelection;
    uint8_t m_viewOption1;
    uint8_t m_viewOption2;
    uint8_t m_viewOption3;
    // ---- debug overlays ----
    uint8_t m_debugUpdateRegion;
    uint8_t m_debugShowStroke;
    uint8_t m_debugShowFragment;
    uint8_t m_debugLayerBound;
    uint8_t m_debugLayerTile;
    uint8_t m_debugLayerTileEditCount;
    uint8_t m_debugCopyTile;
    // ---- tools ----
    uint8_t m_docCoordStroke;
    int32_t m_strokeMode;
    int32_t m_selectionOutlineMode;
    // ---- transparency checkerboards ----
    uint32_t m_checkerLight1;
    uint32_t m_checkerLight2;
    int32_t m_checkerLightSize;
    uint32_t m_checkerDark1;
    uint32_t m_checkerDark2;
    int32_t m_checkerDarkSize;
    // ---- comic frame gutters (millimetres, pixels when m_frameUnit is 1) ----
    int32_t m_frameGapX;
    int32_t m_frameGapY;
    int32_t m_frameUnit;
    // ---- view ----
    uint8_t m_showRuler;
    int32_t m_rulerType;
    CGridSettings m_grid;
    uint8_t m_showGuides;
    uint8_t m_showBrushSize;
    // ---- input and layer panel ----
    int32_t m_rotateStep;
    uint8_t m_rotateSnap;
    uint8_t m_doubleTapUndo;
    uint8_t m_tripleTapRedo;
    int32_t m_thumbSize;
    uint8_t m_layerThumbMin;
    int32_t m_layerFolderType;
    uint8_t m_wheel;
    uint8_t m_wheelSmooth;
    int32_t m_envSlider;
    int32_t m_zoomType;
    int32_t m_zoomDir;
    uint8_t m_rightSpoit;
    uint8_t m_undoLayerVisible;
    uint8_t m_viewOption4;
    uint8_t m_rulerEnabled;
    int32_t m_viewValue;
    uint32_t m_outsideColor;
    uint8_t m_showSnapGuide;
    uint8_t m_snapGuideAlways;
    uint32_t m_snapGuideColor1;
    uint32_t m_snapGuideColor2;
    uint8_t m_eventThread;
    int32_t m_tabletApi;
    uint8_t m_wintabSens;
    double m_handleRadius;
    // 25 ascending zoom steps; the view clamps its zoom to the first and last.
    std::vector<double> m_zoomSteps;
    CMonoDither m_monoDither;
    // ---- animation ----
    uint32_t m_onionColorNext;
    uint32_t m_onionColorPrev;
    // Opacity of the nearest onion skin.
    int32_t m_onionOpacity;
    // ---- pen layers and tools ----
    int32_t m_penRenderByArea;
    uint8_t m_virtualShift;
    uint8_t m_virtualCtrl;
    uint8_t m_rightHanded;
    uint8_t m_simplePreset;
    // Debug switch: 1 makes new colour layers 64-bit and new grey layers 16-bit.
    int32_t m_channel16;
    // The rectangle hit test of layers may leave out clipping layers.
    uint8_t m_excludeClipping;
    // ---- canvas view display ----
    // Off: neither the document-space nor the view-space overlays are drawn.
    uint8_t m_canvasOverlays;
    // Progressive display and the milliseconds one pass may render tiles.
    uint8_t m_progressiveDisplay;
    uint32_t m_progressiveBudget;
    // Bilinear display sampling switched off / forced on for quick updates.
    uint8_t m_smoothingOff;
    uint8_t m_smoothingForced;
    // The free-transform frame and handles are drawn.
    uint8_t m_transformFrame;
    // Set while the selection pen or eraser is the current tool: the
    // selection shows as the inside tint (m_selectionOutlineMode 2 and 3
    // tint the outside otherwise).
    uint8_t m_selectionPenMode;
    uint32_t m_selectionInsideColor;
    int32_t m_selectionInsideOpacity;
    uint32_t m_selectionOutsideColor;
    int32_t m_selectionOutsideOpacity;
    // Filter previews redraw through the display tile cache (off: a full
    // invalidation and redraw).
    uint8_t m_tiledDisplay;
    // ---- selection pen and filter preview ----
    // 0 selection pen, 1 selection eraser.
    int32_t m_selectErase = 0;
    // The selection tools combine by these toggles before the held keys:
    // add, subtract, both on intersect.
    uint8_t m_selectionAdd = 0;
    uint8_t m_selectionSubtract = 0;
    // Filter dialogs preview their result live on the canvas.
    uint8_t m_liveFilterPreview = 1;
    // Guide-ruler strokes lock onto the nearest document guide.
    uint8_t m_snapToGuides = 0;
    // ---- layer deletion ----
    // On by default; "Delete Draft" clears it while it removes the draft
    // layers and sets it again when they are gone.
    uint8_t m_deleteDraftLayers = 1;
};

} // namespace vask
