// test-labels: threads
// Loading on the worker threads: each layer's pixel entry is read while the
// layer before it decodes, and every layer gets its own pixels.
#include "_manga/project/project_file.h"

#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// This makes 12 x 12 = 144 tiles of 128 x 128 pixels in each raster layer.
const int32_t kSide = 128 * 12; // enough tiles for the decode to go parallel

// Writes a sparse grid whose start and colours both depend on the seed, so pixels that land in the
// wrong layer show up as differences. Seed 1 starts at row 1, column (3 + 1) % 7 = 4, with the
// value 1 * 4 + 1 = 5, giving 0xFF000005. At this image size x * y stays below 2^24, so the sum
// never carries into the alpha byte.
template <class TTile>
void Speckle(TTile& image, uint32_t seed)
{
    for (int32_t y = seed % 5; y < image.m_height; y += 5) {
        for (int32_t x = (y * 3 + seed) % 7; x < image.m_width; x += 13)
            image.SetPixel(x, y, MakeTestPixel<TTile>(0xFF000000u | (static_cast<uint32_t>(x * y) + seed)));
    }
}

// 32-bit layers of distinct pixels with a folder, a grey layer, a mask and a
// hidden layer between them.
void BuildLayers(TProjectDoc& project)
{
    // Each call takes its own seed, the mask included, so no two images hold the same pattern.
    Speckle(project.Add(4)->m_image32, 1);
    project.Add(6);
    Speckle(project.Add(2)->m_image8, 2);
    CMangaLayer* masked = project.Add(4);
    Speckle(masked->m_image32, 3);
    Speckle(masked->CreateMask(false)->m_image, 4);
    CMangaLayer* hidden = project.Add(4);
    Speckle(hidden->m_image32, 5);
    hidden->SetVisible(false);
    Speckle(project.Add(4)->m_image32, 6);
}

TEST(ProjectLoadThreads, EveryLayerGetsItsOwnPixels)
{
    CProjectFolder folder;
    TProjectDoc saved(kSide, kSide);
    BuildLayers(saved);
    const WString path = folder.Path("layers.kzp");
    TProjectSaveInfo saveInfo;
    ASSERT_TRUE(SaveProject(saved.m_doc, path, saveInfo));
    const CMangaDoc& expected = saved.m_doc;
    for (const bool visibleOnly : {false, true}) {
        SCOPED_TRACE(visibleOnly ? "visible layers only" : "every layer");
        CThreadSetting threads(8);
        TProjectDoc loaded(1, 1);
        TProjectLoadInfo info;
        info.m_loadPixels = true;
        info.m_visibleOnly = visibleOnly;
        ASSERT_TRUE(LoadProject(loaded.m_doc, path, nullptr, info, nullptr));
        const CMangaDoc& doc = loaded.m_doc;
        ASSERT_EQ(expected.GetLayerCount(), doc.GetLayerCount());
        // A layer skipped because it is hidden must not be reported as missing.
        EXPECT_TRUE(info.m_missingLayers.empty());
        int32_t compared = 0;
        for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
            const CMangaLayer& from = *expected.GetLayer(i);
            const CMangaLayer& back = *doc.GetLayer(i);
            ASSERT_EQ(from.GetKind(), back.GetKind()) << i;
            if (visibleOnly && !from.IsVisible()) {
                // The hidden layer still takes its place in the stack, but no tile may have been
                // created for it.
                EXPECT_EQ(0, CountPresentTiles(back.m_image32)) << i;
                continue;
            }
            if (from.IsKind8())
                ExpectSamePixels(from.m_image8, back.m_image8);
            else if (from.IsKind32())
                ExpectSamePixels(from.m_image32, back.m_image32);
            ASSERT_EQ(from.HasMask(), back.HasMask()) << i;
            if (from.HasMask())
                ExpectSamePixels(from.GetMask()->m_image, back.GetMask()->m_image);
            compared += from.IsKind8() || from.IsKind32();
        }
        // Of the six layers the folder has no pixels, which leaves 5; skipping the hidden one
        // leaves 4. The count also catches a loop that passed without comparing anything.
        EXPECT_EQ(visibleOnly ? 4 : 5, compared);
    }
}

// Three speckled 32-bit layers "a", "b" and "c", saved.
WString SaveThreeLayers(const CProjectFolder& folder, TProjectDoc& saved)
{
    for (const char16_t* name : {u"a", u"b", u"c"}) {
        CMangaLayer* layer = saved.Add(4);
        layer->SetName(name);
        // The first letter is the seed (97, 98, 99), so the three layers differ in pattern and
        // colour.
        Speckle(layer->m_image32, static_cast<uint32_t>(name[0]));
    }
    const WString path = folder.Path("three.kzp");
    TProjectSaveInfo saveInfo;
    EXPECT_TRUE(SaveProject(saved.m_doc, path, saveInfo));
    return path;
}

// Entries read ahead answer as entries read in turn: layers naming one
// entry all get its pixels, and an entry cut short anywhere in the last
// layer (the file's lengths made to agree) names only that layer.
TEST(ProjectLoadThreads, SharedAndCutEntriesReadAsWithoutReadingAhead)
{
    CThreadSetting threads(8);
    CProjectFolder folder;
    TProjectDoc saved(kSide, kSide);
    const WString path = SaveThreeLayers(folder, saved);
    const WString copy = folder.Path("copy.kzp");
    // Reads the copy each time, so a case only has to rewrite that file before calling this.
    auto load = [&](TProjectDoc& loaded, TProjectLoadInfo& info) {
        info.m_loadPixels = true;
        return LoadProject(loaded.m_doc, copy, nullptr, info, nullptr);
    };
    {
        WriteFileBytes(copy, ReadFileBytes(path));
        // The closing quote is part of the pattern, so the whole entry name has to match. The
        // entries of layers 1 and 2 stay in the binary part with nothing naming them.
        ReplaceInXmlPart(copy, "bin=\"layer1img\"", "bin=\"layer0img\"");
        ReplaceInXmlPart(copy, "bin=\"layer2img\"", "bin=\"layer0img\"");
        TProjectDoc loaded(1, 1);
        TProjectLoadInfo info;
        ASSERT_TRUE(load(loaded, info));
        EXPECT_TRUE(info.m_missingLayers.empty());
        for (int32_t i = 0; i < 3; ++i)
            ExpectSamePixels(saved.m_doc.GetLayer(0)->m_image32, loaded.m_doc.GetLayer(i)->m_image32);
    }
    const TBytes good = ReadFileBytes(path);
    const std::string entry = StoredEntry(path, "layer2img");
    // The search finds where the entry's stored bytes begin; stepping back by the header size
    // gives the start of its chunk header.
    const size_t header = std::string(good.begin(), good.end()).find(entry) - kChunkHeaderSize;
    // The word at offset 12 is the length of the XML, which starts at offset 20, so the binary
    // part begins right after it.
    const uint32_t binStart = 20 + WordAt(good, 12);
    // The cuts fall before the header, after its first byte, one byte short of its end, right
    // after it, halfway through the data and one byte before the data ends.
    for (const size_t cut : {size_t{0}, size_t{1}, size_t{kChunkHeaderSize - 1}, size_t{kChunkHeaderSize},
                             kChunkHeaderSize + entry.size() / 2, kChunkHeaderSize + entry.size() - 1}) {
        SCOPED_TRACE(cut);
        TBytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(header + cut));
        const uint32_t binLength = static_cast<uint32_t>(bytes.size() - binStart);
        // Stores the shortened binary length at offsets 16 to 19, lowest byte first, so the load
        // meets a short entry and not a file whose lengths disagree.
        for (int i = 0; i < 4; ++i)
            bytes[16 + i] = static_cast<uint8_t>(binLength >> (8 * i));
        WriteFileBytes(copy, bytes);
        TProjectDoc loaded(1, 1);
        TProjectLoadInfo info;
        ASSERT_TRUE(load(loaded, info));
        // The load as a whole still succeeds; the damage shows in this list, and "a" and "b" keep
        // their pixels.
        EXPECT_EQ(std::vector<WString>{u"c"}, info.m_missingLayers);
        for (int32_t i = 0; i < 2; ++i)
            ExpectSamePixels(saved.m_doc.GetLayer(i)->m_image32, loaded.m_doc.GetLayer(i)->m_image32);
    }
}

} // namespace
} // namespace vask
