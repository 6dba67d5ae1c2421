// The process-wide engine object that owns the brush environment, the
// engine settings, the snap ruler, the tool state and the open documents.
// Only brush selection is declared yet, and it attaches nothing.
#pragma once

namespace vask {

class CBrushInfo;

class CMangaEngine {
public:
    // Attaches the brush (or the environment's tone, liquify or dot brush,
    // by the tool's brush-group sub-kind) to the environment's stroke.
    void SelectBrush(CBrushInfo* brush);
};

} // namespace vask
