// Feeds arbitrary bytes as the previous project file of an incremental save.
// The document is loaded from those bytes (as a window opens a file, which
// records the file), every other layer is marked changed, and the document
// is saved incrementally with the bytes as the previous file. Whatever the
// bytes, nothing may crash, a save that succeeds verifies, and the new file
// holds exactly the document's pixels: copied entries are taken only when
// they are the ones the document was read from.
#include <cstdint>
#include <cstdlib>

#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_incremental.h"
#include "_manga/project/project_xml.h"
#include "fuzz/fuzz_gui_app.h"
#include "fuzz/fuzz_scratch_file.h"
#include "fuzz/fuzz_tiles.h"

namespace {

// Saving encodes every tile of a layer that is not blank, so documents are
// kept to this many layer pixels in all (a huge declared layer would only
// time out).
const int64_t kMaxLayerPixels = int64_t(1) << 24;

int64_t CountLayerPixels(const vask::CMangaDoc& doc)
{
    int64_t pixels = 0;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const vask::CMangaLayer& layer = *doc.GetLayer(i);
        pixels += static_cast<int64_t>(layer.GetWidth()) * layer.GetHeight();
        if (layer.HasMask())
            pixels += static_cast<int64_t>(layer.GetMask()->m_image.m_width) * layer.GetMask()->m_image.m_height;
    }
    return pixels;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool SameLayerPixels(const vask::CMangaLayer& a, const vask::CMangaLayer& b)
{
    using fuzz_support::SameTilePixels;
    if (a.GetKind() != b.GetKind() || a.HasMask() != b.HasMask())
        return false;
    if (a.HasMask() && !SameTilePixels(a.GetMask()->m_image, b.GetMask()->m_image))
        return false;
    switch (a.GetKind()) {
    case 1:
        return SameTilePixels(a.m_image1, b.m_image1);
    case 2:
        return SameTilePixels(a.m_image8, b.m_image8);
    case 3:
        return SameTilePixels(a.m_image16, b.m_image16);
    case 4:
    case 8:
        return SameTilePixels(a.m_image32, b.m_image32);
    case 5:
        return SameTilePixels(a.m_image64, b.m_image64);
    default:
        return true;
    }
}

bool LoadWithPixels(vask::CMangaDoc& doc, const vask::WString& path)
{
    vask::TProjectLoadInfo info;
    info.m_loadPixels = true;
    return vask::LoadProject(doc, path, nullptr, info, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::StartQuietGuiApplication();
    static const fuzz_support::CScratchFile previous("qm-incremental-previous-fuzz");
    static const fuzz_support::CScratchFile target("qm-incremental-target-fuzz");
    previous.Fill(data, size);

    vask::TDocEnv env;
    vask::CMangaDoc doc(&env);
    if (!LoadWithPixels(doc, previous.Path()) || CountLayerPixels(doc) > kMaxLayerPixels)
        return 0;
    for (int32_t i = 1; i < doc.GetLayerCount(); i += 2)
        doc.GetLayer(i)->SetModified();
    vask::TIncrementalSaveInfo info;
    if (!vask::SaveProjectIncremental(doc, info, previous.Path(), target.Path()))
        return 0;
    Check(vask::VerifyProject(target.Path()));
    vask::TDocEnv savedEnv;
    vask::CMangaDoc saved(&savedEnv);
    Check(LoadWithPixels(saved, target.Path()));
    Check(saved.GetLayerCount() == doc.GetLayerCount());
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        Check(SameLayerPixels(*doc.GetLayer(i), *saved.GetLayer(i)));
    return 0;
}
