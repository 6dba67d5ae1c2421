// The vector objects of a vector layer: a marked list of at most 1024
// objects. The objects are created and removed; the queries still answer as
// for a list without objects and the render draws nothing: the objects'
// geometry and rendering come with the vector objects.
#pragma once

#include "_manga/core/marked_list.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/vector_object.h"

#include <cstdint>

namespace vask {

class CVectorList : public TMarkedList<CVectorObject> {
public:
    // Union of the bounds of every object (empty without objects).
    TRect GetBounds() const { return TRect(); }
    // A visible, movable object that is not a comic guide carries the list's mark.
    bool HasMovableObject() const { return false; }
    // A marked object is a path (object kinds 2, 5, 9 or 10).
    bool HasEditablePathObject() const { return false; }
    // Renders every visible object into target at the document size with the
    // anti-alias setting, moved by (moveX, moveY).
    void RenderAll(int32_t, int32_t, CImageTile32&, int32_t, int32_t, int32_t) {}
    // Moves every object; moves every object and renders its thumbnail
    // afresh. Nothing yet: the vector objects fill them.
    void MoveAll(int32_t, int32_t) {}
    void OffsetAll(int32_t, int32_t) {}
};

} // namespace vask
