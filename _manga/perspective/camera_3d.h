// The view camera of a 3D perspective object: where the viewer stands and
// looks, and the drawing of its scene. For now it holds its settings and its
// scene; the projection and drawing come with the 3D subsystem.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/image/image.h"
#include "_manga/perspective/scene_3d.h"

namespace vask {

class C3DCamera {
public:
    C3DCamera() = default;
    C3DCamera(const C3DCamera&) = delete;
    // The view and the culling and shadowing flags; not the scene.
    C3DCamera& operator=(const C3DCamera& other)
    {
        m_culling = other.m_culling;
        m_shadowing = other.m_shadowing;
        return *this;
    }

    void SetScene(C3DScene* scene) { m_scene = scene; }
    C3DScene* GetScene() const { return m_scene; }
    // Draws every visible object of the scene into picture and, with
    // shadowing on, its shadow into shadow; nothing without a scene.
    void DrawScene(CImage32&, CImage32&, const TRect& rect) { m_viewRect = rect; }

    C3DScene* m_scene = nullptr; // not owned
    // Objects other than the current one drawn faded.
    bool m_dimOthers = false;
    // Drawn as a perspective guide (the snap ruler is in its 3D mode).
    bool m_guideMode = false;
    bool m_culling = false;
    bool m_shadowing = true;
    TRect m_viewRect = TRect(0, 0, 640, 480);
};

} // namespace vask
