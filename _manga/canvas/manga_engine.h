// The process-wide engine object that owns the brush environment, the
// engine settings, the snap ruler, the tool state and the open documents.
// The owned parts, brush selection and the start-up defaults are declared
// yet; brush selection attaches nothing.
#pragma once

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/snap_ruler.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/tool_state.h"

namespace vask {

class CBrushInfo;

class CMangaEngine {
public:
    CMangaEngine() = default;
    CMangaEngine(const CMangaEngine&) = delete;
    CMangaEngine& operator=(const CMangaEngine&) = delete;

    CToolState* GetToolState() { return &m_toolState; }
    CSnapRuler* GetSnapRuler() { return &m_snapRuler; }
    CBrushEnv* GetBrushEnv() { return &m_brushEnv; }
    CMangaSettings* GetSettings() { return &m_settings; }

    // Attaches the brush (or the environment's tone, liquify or dot brush,
    // by the tool's brush-group sub-kind) to the environment's stroke.
    void SelectBrush(CBrushInfo* brush);

    // The start values of the engine settings that the stored settings may
    // then override: ruler display off, selection highlight 3, wheel not
    // inverted, rotation step 30 degrees, right-button colour pick on, zoom
    // type 1, layer folder type 1; and brush-dirty repainting on.
    void ApplyStartupDefaults();

private:
    CToolState m_toolState;
    CSnapRuler m_snapRuler;
    CBrushEnv m_brushEnv;
    CMangaSettings m_settings;
};

// The process-wide engine, created on the first call (on the GUI thread, at
// start-up) and never freed.
CMangaEngine* GetMangaEngine();

} // namespace vask
