// The free transform of the current layer or layers, owned by a canvas view.
// Only its construction, the active test and the steps the canvas's undo
// takes exist yet: no transform runs.
#pragma once

namespace vask {

class CMangaView;

class CTransformSession {
public:
    explicit CTransformSession(CMangaView* view) : m_view(view) {}

    bool IsActive() const { return false; }
    // Mode 0 (free) with its move offset.
    bool IsFreeMode() const { return true; }
    double GetMoveX() const { return 0.0; }
    double GetMoveY() const { return 0.0; }
    // Set when a free transform begins.
    bool IsPreview() const { return false; }
    // Pops the last recorded state; noEarlier when none was left.
    void StepBack(bool& noEarlier) { noEarlier = true; }
    // The transformed layers' pixels from before the transform back.
    void Restore() {}
    // Frees the saved copies and ends the transform.
    void End() {}

private:
    CMangaView* m_view; // not owned
};

} // namespace vask
