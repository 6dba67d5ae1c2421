// Feeds arbitrary bytes as a vector-object list file, read onto a fresh
// vector layer. Nothing may crash, hang or allocate without bound; what was
// read saves and reads back as as many objects, and from the second save on
// the text stays the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "_manga/core/file.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/project/vector_list_file.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

using namespace vask;

constexpr int32_t kVectorLayer = 7;
constexpr int32_t kSide = 64;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string FileText(const WString& path)
{
    CMemBlock block;
    Check(block.LoadFile(path));
    return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
}

// Saves the layer's objects and reads them back onto the fresh layer, as
// many objects; the text saved.
std::string SaveAndReload(CMangaLayer& layer, const fuzz_support::CScratchFile& file, CMangaLayer& reloaded)
{
    Check(SaveVectorListFile(kSide, kSide, layer, file.Path()));
    reloaded.Init(kVectorLayer, kSide, kSide, nullptr);
    Check(LoadVectorListFile(reloaded, file.Path(), nullptr, nullptr));
    Check(reloaded.GetVectorList().GetCount() == layer.GetVectorList().GetCount());
    return FileText(file.Path());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::StartQuietGuiApplication("vector_list_fuzz");
    static const fuzz_support::CScratchFile file("vector-list", ".xml");
    static const fuzz_support::CScratchFile again("vector-list-again", ".xml");
    if (size > 1 << 20)
        return 0;
    file.Fill(data, size);
    CMangaLayer layer;
    layer.Init(kVectorLayer, kSide, kSide, nullptr);
    if (!LoadVectorListFile(layer, file.Path(), nullptr, nullptr))
        return 0;
    // Image objects save without their picture and read back bare, so the
    // text settles from the second save on.
    CMangaLayer once;
    CMangaLayer twice;
    CMangaLayer thrice;
    SaveAndReload(layer, again, once);
    const std::string second = SaveAndReload(once, again, twice);
    Check(SaveAndReload(twice, again, thrice) == second);
    return 0;
}
