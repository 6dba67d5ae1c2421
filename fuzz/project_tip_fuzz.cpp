// Feeds arbitrary bytes as a project file to the readers that take projects
// as brush material: tip images (cropped and, for rollers, whole), the 8-bit
// texture of the first layer, one layer as a 32-bit image and the composite
// thumbnail. Whatever the bytes, nothing may crash, hang or allocate without
// bound, and a tip or texture read stays within the tip limits.
#include <cstdint>
#include <cstdlib>

#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/image/image.h"
#include "_manga/project/project_brush_images.h"
#include "_manga/project/project_info.h"
#include "fuzz/fuzz_gui_app.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

// The thumbnail composite has the document's size by design; documents
// within this side are rendered here.
const int32_t kMaxRenderedSide = 2048;

void CheckTipSide(int32_t width, int32_t height)
{
    if (width > vask::kMaxTipSide || height > vask::kMaxTipSide)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::StartQuietGuiApplication();
    static const fuzz_support::CScratchFile project("qm-project-tip-fuzz");
    project.Fill(data, size);

    for (const int32_t type : {0, static_cast<int32_t>(vask::kBrushRoller)}) {
        vask::TTipImageCache cache;
        if (vask::LoadProjectTipImages(cache, project.Path(), type)) {
            double tipSize = 0;
            for (int32_t slot = 0; slot < cache.CountImages(); ++slot) {
                if (const vask::TTipImage* tip = cache.GetImage(slot, tipSize))
                    CheckTipSide(tip->m_color.m_width, tip->m_color.m_height);
            }
        }
    }
    vask::CImage8 texture;
    if (vask::LoadProjectImage8(project.Path(), texture))
        CheckTipSide(texture.m_width, texture.m_height);
    vask::CImage32 layer;
    uint32_t count = 0;
    if (vask::LoadProjectLayerImage(layer, project.Path(), 0, count))
        CheckTipSide(layer.m_width, layer.m_height);

    vask::TProjectInfo info;
    if (vask::ReadProjectHeader(project.Path(), info) && info.m_width <= kMaxRenderedSide &&
        info.m_height <= kMaxRenderedSide) {
        vask::CImage32 composite;
        vask::RenderProjectImage(composite, project.Path());
    }
    return 0;
}
