#pragma once
// The scene a new 3D layer starts with: a 364 x 273 stage plane divided
// 4 x 3 (object 0) and a 100 cube standing on it (object 1, current).
#include "_manga/perspective/scene_3d.h"

namespace vask {

inline void BuildDefault3DScene(C3DScene& scene)
{
    C3DObject* stage = scene.AddObject();
    stage->SetPlane(364, 273, 1, 1);
    stage->m_color = Default3DStageColor();
    stage->m_name = u"Stage";
    stage->m_divLong = 4;
    stage->m_divShort = 3;
    stage->Ground(0);
    stage->m_stage = true;
    C3DObject* box = scene.AddObject();
    box->SetBox(100, 100, 100);
    box->m_color = Default3DObjectColor();
    box->m_name = u"Box1";
    box->Ground(0);
}

} // namespace vask
