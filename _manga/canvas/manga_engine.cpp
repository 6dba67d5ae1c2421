/*
 * Gives the engine's settings their start-up values and hands out the one engine, which the first
 * call builds.
 */
#include "_manga/canvas/manga_engine.h"

#include "_manga/core/global_options.h"

namespace vask {

namespace {

const int32_t kStartSelectionOutlineMode = 3;
const int32_t kStartRotateStep = 30;

} // namespace

void CMangaEngine::SelectBrush(CBrushInfo*)
{
}

void CMangaEngine::ApplyStartupDefaults()
{
    m_settings.m_showRuler = 0;
    m_settings.m_selectionOutlineMode = kStartSelectionOutlineMode;
    m_settings.m_wheel = 0;
    m_settings.m_rotateStep = kStartRotateStep;
    m_settings.m_rightSpoit = 1;
    m_settings.m_zoomType = 1;
    m_settings.m_layerFolderType = 1;
    SetBrushDirty(true);
}

CMangaEngine* GetMangaEngine()
{
    // A local static is initialised once even if first calls overlap, so all callers share one
    // engine.
    static CMangaEngine* engine = new CMangaEngine();
    return engine;
}

} // namespace vask
