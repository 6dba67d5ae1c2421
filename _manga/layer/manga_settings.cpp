/*
 * Fills the engine's option record with its defaults and carries out the few changes to it that
 * are more than a plain store. The clipboard members work as a group: the origin of the last cut
 * is handed out only to the document whose pointer is remembered, and forgetting that pointer
 * switches the origin off. The other setters replace or clamp a value before storing it, and the
 * preset overwrites a fixed set of view and input options. Nothing here redraws or notifies, so a
 * change takes effect when a reader next looks at the record.
 */
#include "_manga/layer/manga_settings.h"

#include <algorithm>
#include <iterator>

namespace vask {

namespace {

const int32_t kDefaultClipDpi = 600;

// Below 1 each power of two is followed by 1.33 times it; from 1 up the
// factors alternate 1.5 and 4/3.
const double kZoomSteps[] = {0.015625, 0.02078125, 0.03125, 0.0415625, 0.0625, 0.083125, 0.125, 0.16625, 0.25,
                             0.3325, 0.5, 0.665, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64};

} // namespace

// m_clipDoc starts null, so GetClipOrigin answers (0, 0) until a source document is set. m_grid
// and m_monoDither take their own defaults, and the members from m_selectErase on take theirs from
// the class definition.
CMangaSettings::CMangaSettings()
    : m_clipX(0), m_clipY(0), m_clipDpi(kDefaultClipDpi), m_clipDoc(nullptr), m_showSelection(1), m_viewOption1(0),
      m_viewOption2(0), m_viewOption3(1), m_debugUpdateRegion(0), m_debugShowStroke(0), m_debugShowFragment(0),
      m_debugLayerBound(0), m_debugLayerTile(0), m_debugLayerTileEditCount(0), m_debugCopyTile(0), m_docCoordStroke(0),
      m_strokeMode(0), m_selectionOutlineMode(1), m_checkerLight1(0xfff8f8f8), m_checkerLight2(0xffe8e8e8),
      m_checkerLightSize(16), m_checkerDark1(0xff404040), m_checkerDark2(0xff202020), m_checkerDarkSize(16),
      m_frameGapX(2), m_frameGapY(6), m_frameUnit(0), m_showRuler(1), m_rulerType(0), m_showGuides(1),
      m_showBrushSize(0), m_rotateStep(30), m_rotateSnap(1), m_doubleTapUndo(1), m_tripleTapRedo(1), m_thumbSize(36),
      m_layerThumbMin(0), m_layerFolderType(0), m_wheel(0), m_wheelSmooth(0), m_envSlider(100), m_zoomType(0),
      m_zoomDir(0), m_rightSpoit(0), m_undoLayerVisible(1), m_viewOption4(0), m_rulerEnabled(1), m_viewValue(20),
      m_outsideColor(0xff707070), m_showSnapGuide(1), m_snapGuideAlways(0), m_snapGuideColor1(0xffff0000),
      m_snapGuideColor2(0xffffffff), m_eventThread(0), m_tabletApi(0), m_wintabSens(0), m_handleRadius(7.0),
      m_zoomSteps(std::begin(kZoomSteps), std::end(kZoomSteps)), m_onionColorNext(0xff00ff00),
      m_onionColorPrev(0xffff0000), m_onionOpacity(64), m_penRenderByArea(1), m_virtualShift(0), m_virtualCtrl(0),
      m_rightHanded(1), m_simplePreset(0), m_channel16(0), m_excludeClipping(0),
      m_canvasOverlays(1), m_progressiveDisplay(0), m_progressiveBudget(20), m_smoothingOff(0), m_smoothingForced(0),
      m_transformFrame(1), m_selectionPenMode(0), m_selectionInsideColor(0xffff0000), m_selectionInsideOpacity(96),
      m_selectionOutsideColor(0xff77abd3), m_selectionOutsideOpacity(128), m_tiledDisplay(0)
{
}

void CMangaSettings::SetClipDpi(int32_t dpi)
{
    // Only 0 is replaced; any other value is kept as given.
    m_clipDpi = dpi != 0 ? dpi : kDefaultClipDpi;
}

void CMangaSettings::GetClipOrigin(int32_t& x, int32_t& y, const CMangaDoc* doc) const
{
    // The null test matters because m_clipDoc is itself null before a cut and after ForgetClipDoc:
    // without it a null doc would match and receive a leftover origin.
    const bool sameDoc = doc != nullptr && doc == m_clipDoc;
    x = sameDoc ? m_clipX : 0;
    y = sameDoc ? m_clipY : 0;
}

void CMangaSettings::ForgetClipDoc(const CMangaDoc* doc)
{
    // Another document going away leaves the source alone. m_clipX and m_clipY keep their values,
    // which GetClipOrigin no longer hands out.
    if (m_clipDoc == doc)
        m_clipDoc = nullptr;
}

void CMangaSettings::SetTabletApi(int32_t v)
{
    // For example 5 becomes 2 and -1 becomes 0. Within 0..2 at least one of UsesWintab and
    // UsesPointerApi is true, so a pen interface stays selected.
    m_tabletApi = std::clamp(v, 0, 2);
}

void CMangaSettings::ApplySimplePreset(bool strong)
{
    // The previous values are not kept, so the preset cannot be undone from here.
    m_showRuler = 0;
    m_grid.SetGridVisible(false);
    m_selectionOutlineMode = 3;
    m_wheel = 0;
    m_rotateStep = 30;
    m_rightSpoit = 1;
    m_zoomType = 1;
    m_layerFolderType = 1;
    // A later call with strong false does not take these three back: m_simplePreset stays 1.
    if (strong) {
        m_grid.SetPixelGridVisible(false);
        m_rulerEnabled = 0;
        m_simplePreset = 1;
    }
}

} // namespace vask
