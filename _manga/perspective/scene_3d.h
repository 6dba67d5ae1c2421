// The scene of a 3D perspective object: up to 1024 owned objects (cameras,
// boxes, planes, roofs, stairways, meshes) with a current object, a
// selection flag per object and the naming counters of the editor.
//
// Selection rule kept by every operation that adds, duplicates, deletes or
// copies: with no flag set the current object becomes the only selected
// one; when the current object's flag is not set, the highest-indexed
// selected object becomes current.
#pragma once

#include "_manga/perspective/object_3d.h"

#include <cstdint>
#include <memory>

namespace vask {

class C3DScene {
public:
    static constexpr int32_t kMaxObjects = 1024;

    C3DScene();
    ~C3DScene();
    C3DScene(const C3DScene&) = delete;
    C3DScene& operator=(const C3DScene&) = delete;

    // A new object of kind 0 appended, current and alone selected; its
    // index goes to index. Null when the scene is full.
    C3DObject* AddObject(int32_t* index = nullptr);
    // A 100 x 100 x 100 box standing on the ground in the colour (alpha
    // forced to 0xFF); null when full.
    C3DObject* AddBox(uint32_t color);
    // A 200 x 200 plane of 1 x 1 divisions, as AddBox.
    C3DObject* AddPlane(uint32_t color);
    // A 100 x 20 x 30 roof with its ridge in the middle, as AddBox.
    C3DObject* AddRoof(uint32_t color);
    // Five steps of 20 x 20, 100 wide, as AddBox.
    C3DObject* AddStairway(uint32_t color);
    // A copy of the current object inserted after it, current and alone
    // selected; null when the scene is full or has no current object.
    C3DObject* Duplicate(int32_t* index = nullptr);
    // Removes the current object. The current index stays (the new last one
    // when it was the last, 0 when negative); a deleted default camera hands
    // the default to the first remaining camera.
    void Delete();
    // Destroys every object; counts and naming counters 0.
    void Clear();
    // This becomes a deep copy of other, its current object current and
    // alone selected. Nothing for this scene itself.
    void Copy(const C3DScene& other);
    int32_t CountKind(int32_t kind) const;
    // Every camera's default flag becomes (its index == index).
    void SetDefaultCamera(int32_t index);
    // First default camera, first stage plane; -1 when none.
    int32_t FindDefaultCamera() const;
    int32_t FindStage() const;
    // A current camera hands the current object over to object 0.
    void LeaveCamera();
    // Frees the objects and their table (teardown of a failed construction).
    void ReleaseObjects();
    // Bytes the scene holds beyond itself, from the element counts: the
    // object and flag tables, the objects and their vertex and face lists.
    uint64_t GetMemoryUsage() const;

    int32_t GetCount() const { return m_count; }
    // Null out of range.
    C3DObject* GetObject(int32_t index) const;
    // The current object, or null when the index is not valid.
    C3DObject* GetCurrentObject() const { return GetObject(m_current); }
    int32_t GetCurrentIndex() const { return m_current; }
    bool IsSelected(int32_t index) const;
    void SetSelected(int32_t index, bool selected);
    // A valid index becomes current and the only selected object.
    void SelectOnly(int32_t index);
    // The object at from, with its selection flag, moves to index to (the
    // objects between shift by one) and becomes current. Nothing unless
    // both indices are valid.
    void MoveObject(int32_t from, int32_t to);

    // Naming counters of the editor, stored in the project file.
    int32_t m_cameraCount = 0;
    int32_t m_boxCount = 0;
    int32_t m_planeCount = 0;
    int32_t m_roofCount = 0;
    int32_t m_stairwayCount = 0;

private:
    // An empty object and flag at index, later entries moved up by one.
    C3DObject* InsertObject(int32_t index);
    // Places a new object of the kind's default sizes on the ground.
    C3DObject* AddShaped(uint32_t color, void (*shape)(C3DObject&));
    void RestoreSelection();

    int32_t m_count = 0;
    std::unique_ptr<std::unique_ptr<C3DObject>[]> m_objects;
    int32_t m_current = 0;
    int32_t m_flagCount = 0;
    std::unique_ptr<std::unique_ptr<bool>[]> m_flags;
    int32_t m_currentFlag = 0;
};

} // namespace vask
