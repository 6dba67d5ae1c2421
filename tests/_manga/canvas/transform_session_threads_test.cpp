// test-labels: threads
#include "_manga/canvas/transform_session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace vask {
namespace {

// The panels resize the mesh and flip (GUI thread) while drags move points
// and turn the mesh (canvas thread) and the preview copies the geometry:
// every copy holds a whole mesh of the size it records.
TEST(TransformSessionThreads, PanelsDragsAndThePreviewShareTheGeometry)
{
    CTransformSession s(nullptr);
    s.BeginCommand();
    s.m_rectW = 100;
    s.m_rectH = 80;
    s.SetMeshSize(4, 4);
    std::atomic<bool> stop{false};
    std::thread panels([&] {
        for (int32_t i = 0; i < 300; ++i) {
            s.SetMeshSize(2 + i % 5, 3 + i % 4);
            s.PushState();
            s.SetFlipH(i % 2 == 0);
        }
    });
    std::thread drags([&] {
        while (!stop) {
            auto lock = s.Lock();
            TPointD* p = s.GetMeshPoint(1, 1);
            p->x += 1.0;
            s.RotateMesh(50, 40, 0.01);
            s.TranslateMesh(0.5, 0.0);
        }
    });
    bool whole = true;
    for (int32_t copies = 1; copies <= 300; ++copies) {
        const TTransformPreview preview = s.CopyPreview();
        const TTransformState& g = preview.m_state;
        whole = whole && g.m_mesh.size() == static_cast<size_t>(g.m_meshColumns * g.m_meshRows);
        bool cancel = false;
        if (copies % 7 == 0)
            s.PopState(cancel);
    }
    panels.join();
    stop = true;
    drags.join();
    EXPECT_TRUE(whole);
}

} // namespace
} // namespace vask
