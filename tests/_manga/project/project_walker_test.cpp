/*
 * Checks the project file format from outside, by having a Python script read files written here
 * and compare them with raw pixel dumps. Each test writes a project file and, in the same
 * temporary folder, one .expect file per image, named after the entry it belongs to. The script
 * gets the project path and the folder, and its exit status decides the test. The first test
 * builds the container by hand from single layers, while the second goes through a full save.
 */
#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/layer_pixels.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/_manga/project/project_test_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vask {
namespace {

// The image as the walker's .expect file holds it.
template <class TTile>
void WriteExpectFile(const WString& path, const TTile& image)
{
    // The dump is three little-endian words (bits, width, height) followed by the pixels row by
    // row. A 1-bit pixel takes a whole byte, the others bits / 8 bytes as they lie in memory. A
    // 300 x 290 image takes 12 + 87000 bytes at 1 bit and 12 + 348000 at 32 bits.
    const int bits = TTile::TImageType::kBits;
    TBytes bytes;
    AppendWord(bytes, static_cast<uint32_t>(bits));
    AppendWord(bytes, static_cast<uint32_t>(image.m_width));
    AppendWord(bytes, static_cast<uint32_t>(image.m_height));
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const typename TTile::TPixel pixel = image.GetPixel(x, y);
            const uint8_t* raw = reinterpret_cast<const uint8_t*>(&pixel);
            bytes.insert(bytes.end(), raw, raw + (bits == 1 ? 1 : bits / 8));
        }
    }
    WriteFileBytes(path, bytes);
}

// Dumps the image straight after painting, before any writer has seen it.
template <class TTile>
void PaintAndExpect(TTile& image, const WString& expectPath)
{
    PaintTestImage(image);
    WriteExpectFile(expectPath, image);
}

// An independent reader (Python with its own zlib and snappy) walks a
// project file this program wrote and checks every tile of every entry.
TEST(ProjectWalker, IndependentReaderChecksEveryTile)
{
    CProjectFolder folder;
    std::vector<std::unique_ptr<CMangaLayer>> layers;
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(folder.Path("part.kzqbin")));
    // Kinds 1 to 5 are the 1, 8, 16, 32 and 64-bit images, stored as "layer0" to "layer4".
    for (const int32_t kind : {1, 2, 3, 4, 5}) {
        layers.emplace_back(new CMangaLayer());
        CMangaLayer& layer = *layers.back();
        // Neither side is a multiple of 128, so the last tile column is 44 pixels wide and the
        // last row 34 high.
        layer.Init(kind, 300, 290, nullptr);
        const std::string name = "layer" + std::to_string(layers.size() - 1);
        // The first argument is true for kinds 1, 3 and 5 and false for 2 and 4, so one container
        // holds entries written under both settings.
        const TProjectSaveInfo info(kind % 2 == 1, nullptr);
        const WString expect = folder.Path((name + "img.expect").c_str());
        switch (kind) {
        case 1:
            PaintAndExpect(layer.m_image1, expect);
            break;
        case 2:
            PaintAndExpect(layer.m_image8, expect);
            break;
        case 3:
            PaintAndExpect(layer.m_image16, expect);
            PaintAndExpect(layer.CreateMask(false)->m_image, folder.Path((name + "mask.expect").c_str()));
            break;
        case 4:
            PaintAndExpect(layer.m_image32, expect);
            break;
        default:
            PaintAndExpect(layer.m_image64, expect);
            break;
        }
        ASSERT_TRUE(WriteLayerPixels(writer, name + "img", layer, info));
        // Called for every layer although a mask is created for kind 3 alone, so it has to succeed
        // when there is nothing to write.
        ASSERT_TRUE(WriteLayerMaskPixels(writer, name + "mask", layer, info));
    }
    // The part file must be complete before it is packed.
    ASSERT_TRUE(writer.Close());
    // Ten "<" characters are not well-formed XML; packing has to succeed without parsing them.
    WriteFileBytes(folder.Path("part.kzq"), TBytes(10, '<'));
    ASSERT_TRUE(PackProject(folder.Path("part.kzq"), folder.Path("part.kzqbin"), folder.Path("walk.kzp")));

    const char* source = std::getenv("QM_SOURCE_DIR");
    // Without this variable the script cannot be located, and the test fails here instead of being
    // skipped.
    ASSERT_NE(nullptr, source);
    const std::string command = "/usr/bin/python3 " + std::string(source) + "/tests/_manga/project/walk_project.py " +
                                WStringToUtf8(folder.Path("walk.kzp")) + " " + WStringToUtf8(folder.Path(""));
    // Zero means that the script ran and exited without an error; a missing interpreter also gives
    // a nonzero result.
    EXPECT_EQ(0, std::system(command.c_str()));
}

// The walker runs over a whole saved project: the pixels of every raster
// layer and of the mask, as the saved (compacted) document holds them.
TEST(ProjectWalker, IndependentReaderChecksASavedProject)
{
    CFixedProjectClock clock;
    CProjectFolder folder;
    TProjectDoc project(300, 290);
    BuildRichDocument(project);
    const WString path = folder.Path("saved.kzp");
    TProjectSaveInfo info;
    ASSERT_TRUE(SaveProject(project.m_doc, path, info));
    CMangaDoc& doc = project.m_doc;
    // The dumps are taken after the save, because saving changes how the document holds its tiles.
    // The number in each name is the layer's index in the stack.
    WriteExpectFile(folder.Path("layer0img.expect"), doc.GetLayer(0)->m_image1);
    WriteExpectFile(folder.Path("layer1img.expect"), doc.GetLayer(1)->m_image8);
    WriteExpectFile(folder.Path("layer2img.expect"), doc.GetLayer(2)->m_image16);
    WriteExpectFile(folder.Path("layer3img.expect"), doc.GetLayer(3)->m_image32);
    WriteExpectFile(folder.Path("layer3mask.expect"), doc.GetLayer(3)->GetMask()->m_image);
    WriteExpectFile(folder.Path("layer4img.expect"), doc.GetLayer(4)->m_image64);

    const char* source = std::getenv("QM_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    const std::string command = "/usr/bin/python3 " + std::string(source) + "/tests/_manga/project/walk_project.py " +
                                WStringToUtf8(path) + " " + WStringToUtf8(folder.Path(""));
    EXPECT_EQ(0, std::system(command.c_str()));
}

} // namespace
} // namespace vask
