/*
 * Owns the objects of a scene together with one selection flag for each, held in two parallel
 * arrays of fixed capacity. Inserting, moving and deleting shift both arrays alike, so an index
 * means the same object in each. New objects pass through InsertObject, which also selects them,
 * and the shaped ones are then coloured, rebuilt and set on the ground. Objects sit behind
 * pointers, so their addresses survive a shift of the arrays.
 */
#include "_manga/perspective/scene_3d.h"

#include "_manga/core/vector_bytes.h"

#include <utility>

namespace vask {

C3DScene::C3DScene()
    : m_objects(new std::unique_ptr<C3DObject>[kMaxObjects]), m_flags(new std::unique_ptr<bool>[kMaxObjects])
{
}

C3DScene::~C3DScene() = default;

C3DObject* C3DScene::GetObject(int32_t index) const
{
    return index >= 0 && index < m_count && m_objects ? m_objects[index].get() : nullptr;
}

bool C3DScene::IsSelected(int32_t index) const
{
    return index >= 0 && index < m_flagCount && *m_flags[index];
}

void C3DScene::SetSelected(int32_t index, bool selected)
{
    if (index >= 0 && index < m_flagCount)
        *m_flags[index] = selected;
}

void C3DScene::SelectOnly(int32_t index)
{
    // An index out of range leaves the selection as it is; Copy and RestoreSelection count on this
    // for empty scenes.
    if (index < 0 || index >= m_count)
        return;
    for (int32_t i = 0; i < m_flagCount; ++i)
        *m_flags[i] = i == index;
    m_current = index;
    m_currentFlag = index;
}

void C3DScene::RestoreSelection()
{
    int32_t highest = -1;
    for (int32_t i = 0; i < m_flagCount; ++i) {
        if (*m_flags[i])
            highest = i;
    }
    // Ensures that the current object is a selected one. With flags on 1 and 3 and current 2,
    // current becomes 3; with no flag set, the current object gets one.
    if (highest < 0)
        SelectOnly(m_current);
    else if (!IsSelected(m_current))
        m_current = m_currentFlag = highest;
}

C3DObject* C3DScene::InsertObject(int32_t index)
{
    // Fails when the scene is full and also after ReleaseObjects. The index is not checked and
    // must lie between 0 and m_count.
    if (m_count >= kMaxObjects || !m_objects)
        return nullptr;
    // Runs from the top down so that no slot is overwritten before it has moved on. With 4 objects
    // and index 2, slot 3 goes to 4, then 2 to 3.
    for (int32_t i = m_count; i > index; --i) {
        m_objects[i] = std::move(m_objects[i - 1]);
        m_flags[i] = std::move(m_flags[i - 1]);
    }
    m_objects[index].reset(new C3DObject());
    m_flags[index].reset(new bool(false));
    // Both counts must rise before SelectOnly, which would reject an index equal to the old count.
    ++m_count;
    ++m_flagCount;
    SelectOnly(index);
    return m_objects[index].get();
}

C3DObject* C3DScene::AddObject(int32_t* index)
{
    const int32_t at = m_count;
    C3DObject* object = InsertObject(at);
    if (object != nullptr && index != nullptr)
        *index = at;
    return object;
}

C3DObject* C3DScene::AddShaped(uint32_t color, void (*shape)(C3DObject&))
{
    C3DObject* object = AddObject();
    if (object == nullptr)
        return nullptr;
    shape(*object);
    object->m_color = color | 0xFF000000u;
    // The shape's setter has already built the lists, but in the object's default colour, so they
    // are built again. Ground follows because it measures the lists.
    object->Update();
    object->Ground(0.0);
    return object;
}

C3DObject* C3DScene::AddBox(uint32_t color)
{
    // AddShaped takes a plain function pointer, so the lambda can't capture anything.
    return AddShaped(color, [](C3DObject& o) { o.SetBox(100, 100, 100); });
}

C3DObject* C3DScene::AddPlane(uint32_t color)
{
    return AddShaped(color, [](C3DObject& o) { o.SetPlane(200, 200, 1, 1); });
}

C3DObject* C3DScene::AddRoof(uint32_t color)
{
    return AddShaped(color, [](C3DObject& o) { o.SetRoof(100, 20, 30, 0.5); });
}

C3DObject* C3DScene::AddStairway(uint32_t color)
{
    return AddShaped(color, [](C3DObject& o) { o.SetStairway(100, 20, 20, 5); });
}

C3DObject* C3DScene::Duplicate(int32_t* index)
{
    const C3DObject* source = GetCurrentObject();
    if (source == nullptr)
        return nullptr;
    // The copy goes directly after its source and not to the end.
    const int32_t at = m_current + 1;
    C3DObject* object = InsertObject(at);
    if (object == nullptr)
        return nullptr;
    // The source may have a selection flag in a new place, but insertion moves only pointers, so
    // this one still holds.
    object->Copy(source);
    if (index != nullptr)
        *index = at;
    return object;
}

void C3DScene::MoveObject(int32_t from, int32_t to)
{
    if (GetObject(from) == nullptr || GetObject(to) == nullptr)
        return;
    const int32_t step = to > from ? 1 : -1;
    // Swapping step by step keeps the order of the objects passed: moving 1 to 3 turns A B C D
    // into A C D B.
    for (int32_t i = from; i != to; i += step) {
        std::swap(m_objects[i], m_objects[i + step]);
        std::swap(m_flags[i], m_flags[i + step]);
    }
    m_current = to;
    m_currentFlag = to;
}

void C3DScene::Delete()
{
    if (GetCurrentObject() != nullptr) {
        // Has to be asked before the shift below, which destroys the object.
        const bool wasDefault = FindDefaultCamera() == m_current;
        for (int32_t i = m_current; i + 1 < m_count; ++i) {
            m_objects[i] = std::move(m_objects[i + 1]);
            m_flags[i] = std::move(m_flags[i + 1]);
        }
        --m_count;
        --m_flagCount;
        // Matters when the last object is deleted: the loop then moves nothing, and this reset
        // frees it.
        m_objects[m_count].reset();
        m_flags[m_count].reset();
        if (m_current >= m_count)
            m_current = m_count - 1;
        // Deleting the only object leaves -1 here, so an empty scene ends with current 0.
        if (m_current < 0)
            m_current = 0;
        m_currentFlag = m_current;
        if (wasDefault) {
            // The first remaining camera inherits the default; without one the scene has no
            // default camera.
            for (int32_t i = 0; i < m_count; ++i) {
                if (m_objects[i]->IsCamera()) {
                    SetDefaultCamera(i);
                    break;
                }
            }
        }
    }
    // The deleted object may have held the only flag, so the one now at its index gets selected.
    RestoreSelection();
}

void C3DScene::Clear()
{
    // Frees the objects but keeps both arrays, so the scene can be filled again.
    for (int32_t i = 0; i < m_count && m_objects; ++i)
        m_objects[i].reset();
    for (int32_t i = 0; i < m_flagCount; ++i)
        m_flags[i].reset();
    m_count = 0;
    m_flagCount = 0;
    m_current = 0;
    m_currentFlag = 0;
    m_cameraCount = 0;
    m_boxCount = 0;
    m_planeCount = 0;
    m_roofCount = 0;
    m_stairwayCount = 0;
}

void C3DScene::Copy(const C3DScene& other)
{
    if (&other == this)
        return;
    Clear();
    // Copied by hand, because AddObject below does not touch these counters.
    m_cameraCount = other.m_cameraCount;
    m_boxCount = other.m_boxCount;
    m_planeCount = other.m_planeCount;
    m_roofCount = other.m_roofCount;
    m_stairwayCount = other.m_stairwayCount;
    for (int32_t i = 0; i < other.m_count; ++i) {
        C3DObject* object = AddObject();
        if (object != nullptr)
            object->Copy(other.GetObject(i));
    }
    // The flags of the other scene are not copied; only its current object ends up selected. Each
    // AddObject has moved the selection, so this comes after the loop.
    SelectOnly(other.GetCurrentObject() != nullptr ? other.m_current : -1);
}

int32_t C3DScene::CountKind(int32_t kind) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_count; ++i)
        count += GetObject(i)->m_kind == kind ? 1 : 0;
    return count;
}

void C3DScene::SetDefaultCamera(int32_t index)
{
    for (int32_t i = 0; i < m_count; ++i) {
        C3DObject* object = GetObject(i);
        if (object->IsCamera())
            object->m_camera.isDefault = i == index;
    }
}

int32_t C3DScene::FindDefaultCamera() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        const C3DObject* object = GetObject(i);
        if (object->IsCamera() && object->m_camera.isDefault)
            return i;
    }
    return -1;
}

int32_t C3DScene::FindStage() const
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (GetObject(i)->IsStage())
            return i;
    }
    return -1;
}

void C3DScene::LeaveCamera()
{
    const C3DObject* object = GetCurrentObject();
    if (object != nullptr && object->IsCamera())
        SelectOnly(0);
}

void C3DScene::ReleaseObjects()
{
    // The flags and their count stay, so IsSelected still answers while GetObject returns null.
    // This is why the two counts are kept apart.
    m_objects.reset();
    m_count = 0;
}

uint64_t C3DScene::GetMemoryUsage() const
{
    uint64_t bytes = static_cast<uint64_t>(m_flagCount) * sizeof(bool);
    // The pointer arrays count at full capacity, however few objects there are.
    if (m_objects)
        bytes += kMaxObjects * sizeof(m_objects[0]);
    if (m_flags)
        bytes += kMaxObjects * sizeof(m_flags[0]);
    for (int32_t i = 0; i < m_count; ++i) {
        if (const C3DObject* object = GetObject(i))
            bytes += sizeof(C3DObject) + GetVectorBytes(object->m_vertices.m_vertices) +
                     GetVectorBytes(object->m_faces.m_faces);
    }
    return bytes;
}

} // namespace vask
