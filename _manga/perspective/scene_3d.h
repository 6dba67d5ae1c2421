// The scene of a 3D perspective object: its objects (cameras, boxes, planes,
// roofs, stairways, meshes) with their selection. Only the empty scene and
// its copy exist yet; the objects come with the 3D subsystem.
#pragma once

namespace vask {

class C3DScene {
public:
    C3DScene() = default;
    C3DScene(const C3DScene&) = delete;
    C3DScene& operator=(const C3DScene&) = delete;

    // This becomes a deep copy of other's objects.
    void Copy(const C3DScene&) {}
};

} // namespace vask
