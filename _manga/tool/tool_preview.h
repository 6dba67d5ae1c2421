// The outline previews of the tools (drag lines, rectangles, shapes,
// polylines, curves) drawn on the view's overlay. Nothing is drawn yet: the
// previews come with the tool previews and picking.
#pragma once

namespace vask {

class CMangaEdit;

class CToolPreview {
public:
    // The edit context is not owned.
    explicit CToolPreview(CMangaEdit* owner) : m_owner(owner) {}

private:
    CMangaEdit* m_owner;
};

} // namespace vask
