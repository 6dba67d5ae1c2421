// The vector objects of a vector layer: a marked list of at most 1024
// objects in drawing order (index 0 drawn first), the mark of an object
// telling that it is selected, and a counter of the objects ever created
// for naming them. It renders its visible objects into the layer's 32-bit
// image, serially or in parallel bands of 128 rows with the same pixels.
#pragma once

#include "_manga/core/marked_list.h"
#include "_manga/core/rect.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/work_items.h"

#include <cstdint>
#include <vector>

namespace vask {

class CVectorList : public TMarkedList<CVectorObject> {
public:
    static constexpr int32_t kBandRows = 128;

    TMarkedList<CVectorObject>& GetObjects() { return *this; }
    const TMarkedList<CVectorObject>& GetObjects() const { return *this; }

    // Union of the bounds of every object (empty without objects).
    TRect GetBounds() const;
    // A visible, marked object that is not a comic guide.
    bool HasMovableObject() const;
    // A marked object has points (object kinds 2, 5, 9 or 10).
    bool HasEditablePathObject() const;
    bool HasTextObject() const;
    // The number of marked objects with points, and the mean of their centres
    // ((0, 0) for none).
    int32_t GetSelectedPointsCenter(double& x, double& y) const;

    // Moves every object (the layer's move).
    void MoveAll(int32_t dx, int32_t dy);
    // Moves every object for a crop of the layer and renders its thumbnails afresh.
    void OffsetAll(int32_t dx, int32_t dy);
    // Renders the 3D picture of every object afresh.
    void Render3DAll();

    void SetObjectCounter(int32_t n) { m_objectCounter = n; }
    int32_t GetObjectCounter() const { return m_objectCounter; }
    // Counts one more object and returns the count.
    int32_t NextObjectNumber() { return ++m_objectCounter; }

    // Where a new object goes: after the topmost marked one when two or
    // more are marked, else after the current one (0 for an empty list).
    int32_t GetInsertIndex() const;
    // Marks exactly the valid listed indices; the first of them becomes
    // current (the current object alone for none).
    void SelectByIndices(const std::vector<int32_t>& indices);

    // Draw every visible object into target, scaled from a width x height
    // document to the target's size; marked objects moved by (moveX,
    // moveY). aaMode: 0 each object's own anti-aliasing, 1 on, 2 off.
    // Nothing for a width or height below 1.
    void Render(int32_t width, int32_t height, CImageTile32& target, int32_t aaMode, int32_t moveX, int32_t moveY);
    // The same pixels, rendered in bands of 128 target rows on the worker
    // threads after every object's outline cache was built here.
    void RenderParallel(int32_t width, int32_t height, CImageTile32& target, int32_t aaMode, int32_t moveX,
                        int32_t moveY);
    void RenderParallel(int32_t width, int32_t height, CImageTile32& target, int32_t aaMode)
    {
        RenderParallel(width, height, target, aaMode, 0, 0);
    }

    // The render parameters of object index for a render of the call's
    // scale, move and anti-aliasing, with the frame highlight of its document.
    TVectorRenderParam GetRenderParam(int32_t index, double sx, double sy, int32_t aaMode, int32_t moveX,
                                      int32_t moveY) const;

private:
    int32_t m_objectCounter = 0;
};

// Draws every visible object of the item's list from its prepared outline
// cache into a band image of 128 rows and ORs the band, unless empty, into
// the item's rows of the destination; threadIndex is the worker slot whose
// row buffer the blit uses. A band image that cannot be had is skipped.
void RenderVectorBand(const TVectorBandItem& item, int32_t threadIndex);

} // namespace vask
