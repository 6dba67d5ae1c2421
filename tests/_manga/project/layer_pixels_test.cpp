/*
 * Checks how the pixels and masks of layers travel through the binary part of a project. Layers of
 * several kinds are painted, written as named entries through a chunk writer, read back by name
 * and compared, either pixel by pixel or as whole files written twice. The save options decide
 * which entries are left out. The second fixture stores one mask in two codings and rebuilds it
 * from the attributes of a "LayerMask" element, including attributes that are absent or make no
 * sense. Entry names tie the two sides together, so a writer and its reader must agree on them.
 */
#include "_manga/project/layer_pixels.h"

#include "_manga/core/chunk.h"
#include "_manga/core/mem_stream.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/tile_rows.h"
#include "_manga/project/tile_stream.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/tile_count.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vask {
namespace {

// The layer kinds with a pixel entry and the bitmap each one writes.
const int32_t kPixelKinds[] = {1, 2, 3, 4, 5, 8};

void PaintLayer(CMangaLayer& layer)
{
    switch (layer.GetKind()) {
    case 1:
        PaintTestImage(layer.m_image1);
        break;
    case 2:
        PaintTestImage(layer.m_image8);
        break;
    case 3:
        PaintTestImage(layer.m_image16);
        break;
    case 5:
        PaintTestImage(layer.m_image64);
        break;
    // Kinds 4 and 8 belong here. Kinds 6, 7, 9 and 10 end up here too, in the test which expects
    // them to write no image entry.
    default:
        PaintTestImage(layer.m_image32);
        break;
    }
}

std::unique_ptr<CMangaLayer> MakeLayer(int32_t kind, bool withMask)
{
    std::unique_ptr<CMangaLayer> layer(new CMangaLayer());
    // The size is not square, so a mix-up of width and height would show in the comparisons.
    layer->Init(kind, 300, 290, nullptr);
    PaintLayer(*layer);
    if (withMask) {
        CLayerMask* mask = layer->CreateMask(false);
        PaintTestImage(mask->m_image);
        mask->m_image.Optimize();
    }
    // All five bitmaps are optimized whatever the kind, though PaintLayer has filled just one of
    // them.
    layer->m_image1.Optimize();
    layer->m_image8.Optimize();
    layer->m_image16.Optimize();
    layer->m_image32.Optimize();
    layer->m_image64.Optimize();
    return layer;
}

// The payload of the entry, or empty when it is missing.
TBytes ReadEntry(CChunkReader& reader, const std::string& name)
{
    TChunkHeader header;
    uint8_t* data = nullptr;
    // An absent entry and one without bytes look the same to the caller, which is enough for the
    // tests that only ask whether something was written.
    if (!reader.ReadChunk(name, header, data))
        return TBytes();
    // The buffer comes from the reader but belongs to the caller, who must release it with free.
    // It is copied first, so the result stays usable after later reads.
    TBytes bytes(data, data + header.m_rawSize);
    std::free(data);
    return bytes;
}

class LayerPixels : public ::testing::Test {
protected:
    // Writes the entries of the layers ("layer" N "img" and "layer" N "mask").
    void WriteEntries(const std::vector<CMangaLayer*>& layers, const TProjectSaveInfo& info, const char* name)
    {
        CChunkWriter writer;
        ASSERT_TRUE(writer.Open(m_folder.Path(name)));
        for (size_t n = 0; n < layers.size(); ++n) {
            const std::string prefix = "layer" + std::to_string(n);
            // A layer with nothing to write still gives true: kinds without a bitmap, layers
            // without a mask and entries skipped by the options all count as success.
            EXPECT_TRUE(WriteLayerPixels(writer, prefix + "img", *layers[n], info));
            EXPECT_TRUE(WriteLayerMaskPixels(writer, prefix + "mask", *layers[n], info));
        }
        // Closing comes before any reading, as the callers open the same file straight afterwards.
        EXPECT_TRUE(writer.Close());
    }

    CProjectFolder m_folder;
};

TEST_F(LayerPixels, EveryBitmapKindWritesItsImageAndMaskAndOthersNothing)
{
    std::vector<std::unique_ptr<CMangaLayer>> owned;
    std::vector<CMangaLayer*> layers;
    // The six kinds with a bitmap come first, so n < 6 below tells which layers must have an
    // image. Kind 2 has both image and mask, while kind 6 has a mask alone, which shows that the
    // mask entry does not depend on the image.
    for (const int32_t kind : {1, 2, 3, 4, 5, 8, 6, 7, 9, 10}) {
        owned.push_back(MakeLayer(kind, kind == 2 || kind == 6));
        layers.push_back(owned.back().get());
    }
    WriteEntries(layers, TProjectSaveInfo(), "entries.kzqbin");
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(m_folder.Path("entries.kzqbin")));
    for (size_t n = 0; n < layers.size(); ++n) {
        const CMangaLayer& layer = *layers[n];
        SCOPED_TRACE(layer.GetKind());
        const TBytes image = ReadEntry(reader, "layer" + std::to_string(n) + "img");
        const TBytes mask = ReadEntry(reader, "layer" + std::to_string(n) + "mask");
        EXPECT_EQ(n < 6, !image.empty());
        EXPECT_EQ(layer.HasMask(), !mask.empty());
        if (layer.HasMask()) {
            // The target takes its size from the mask, since the tile records have to fit the
            // image they are read into.
            CImageTile16 back(layer.GetMask()->GetWidth(), layer.GetMask()->GetHeight());
            EXPECT_TRUE(ReadTileStream(back, mask.data(), static_cast<int64_t>(mask.size())));
            ExpectSamePixels(layer.GetMask()->m_image, back);
        }
    }
    // Index 2 is kind 3, whose 16-bit bitmap is decoded as a sample of the image entries.
    const TBytes kind3 = ReadEntry(reader, "layer2img");
    CImageTile16 grey(300, 290);
    EXPECT_TRUE(ReadTileStream(grey, kind3.data(), static_cast<int64_t>(kind3.size())));
    ExpectSamePixels(layers[2]->m_image16, grey);
}

TEST_F(LayerPixels, SaveOptionsSkipEntries)
{
    std::unique_ptr<CMangaLayer> layer = MakeLayer(4, true);
    TProjectSaveInfo noPixels;
    // With pixels switched off, neither image nor mask is written, so the file has a length of 0.
    noPixels.m_writePixels = false;
    WriteEntries({layer.get()}, noPixels, "none.kzqbin");
    EXPECT_EQ(0, GetFileLength(m_folder.Path("none.kzqbin")));

    TProjectSaveInfo onlyModified;
    onlyModified.m_onlyModified = true;
    // The flag is cleared by hand, as the test cannot rely on its state after painting.
    // SetModified then brings back both entries, although neither the image nor the mask has been
    // painted again.
    layer->SetModifiedFlag(false);
    WriteEntries({layer.get()}, onlyModified, "unchanged.kzqbin");
    EXPECT_EQ(0, GetFileLength(m_folder.Path("unchanged.kzqbin")));
    layer->SetModified();
    WriteEntries({layer.get()}, onlyModified, "changed.kzqbin");
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(m_folder.Path("changed.kzqbin")));
    EXPECT_FALSE(ReadEntry(reader, "layer0img").empty());
    EXPECT_FALSE(ReadEntry(reader, "layer0mask").empty());
}

// Packs the entries behind an XML part, reads every entry back from the
// project file at its binary start, decodes and re-encodes them: the binary
// part must come out byte for byte.
TEST_F(LayerPixels, ProjectEntriesWriteReadWriteIdentically)
{
    for (const bool zlib : {true, false}) {
        SCOPED_TRACE(zlib ? "zlib" : "snappy");
        std::vector<std::unique_ptr<CMangaLayer>> owned;
        std::vector<CMangaLayer*> layers;
        for (const int32_t kind : kPixelKinds) {
            owned.push_back(MakeLayer(kind, true));
            layers.push_back(owned.back().get());
        }
        WriteEntries(layers, TProjectSaveInfo(zlib, nullptr), "first.kzqbin");
        // Filler in place of real XML; packing does not parse it. With these bytes in front,
        // entries can no longer be found by offsets counted from the start of the file.
        WriteFileBytes(m_folder.Path("part.kzq"), TBytes(33, 'x'));
        ASSERT_TRUE(PackProject(m_folder.Path("part.kzq"), m_folder.Path("first.kzqbin"), m_folder.Path("p.kzp")));
        int64_t binStart = 0;
        int64_t binEnd = 0;
        std::string xml;
        ASSERT_TRUE(ReadProjectXmlPart(m_folder.Path("p.kzp"), xml, binStart, binEnd));
        CChunkReader reader;
        ASSERT_TRUE(reader.Open(m_folder.Path("p.kzp")));
        // Has to come before the first read: the entries were written to a file of their own and
        // lie at binStart inside the project.
        reader.SetBaseOffset(binStart);

        std::vector<std::unique_ptr<CMangaLayer>> loaded;
        std::vector<CMangaLayer*> again;
        for (size_t n = 0; n < layers.size(); ++n) {
            // The unique_ptr in "loaded" owns the layer, so the raw pointer kept in "again" stays
            // valid while the vector grows.
            loaded.emplace_back(new CMangaLayer());
            CMangaLayer& layer = *loaded.back();
            layer.Init(layers[n]->GetKind(), 300, 290, nullptr);
            const TBytes image = ReadEntry(reader, "layer" + std::to_string(n) + "img");
            const int64_t size = static_cast<int64_t>(image.size());
            // The kind decides which bitmap is decoded, in the same grouping as PaintLayer. A kind
            // added to one switch needs its case in the other as well.
            switch (layer.GetKind()) {
            case 1:
                EXPECT_TRUE(ReadTileStream(layer.m_image1, image.data(), size));
                break;
            case 2:
                EXPECT_TRUE(ReadTileStream(layer.m_image8, image.data(), size));
                break;
            case 3:
                EXPECT_TRUE(ReadTileStream(layer.m_image16, image.data(), size));
                break;
            case 5:
                EXPECT_TRUE(ReadTileStream(layer.m_image64, image.data(), size));
                break;
            default:
                EXPECT_TRUE(ReadTileStream(layer.m_image32, image.data(), size));
                break;
            }
            const TBytes mask = ReadEntry(reader, "layer" + std::to_string(n) + "mask");
            CLayerMask* loadedMask = layer.CreateMask(false);
            EXPECT_TRUE(ReadTileStream(loadedMask->m_image, mask.data(), static_cast<int64_t>(mask.size())));
            again.push_back(&layer);
        }
        WriteEntries(again, TProjectSaveInfo(zlib, nullptr), "second.kzqbin");
        // Stricter than comparing pixels: it also catches a change in tile order, in compression
        // or in which tiles are stored.
        EXPECT_EQ(ReadFileBytes(m_folder.Path("first.kzqbin")), ReadFileBytes(m_folder.Path("second.kzqbin")));
    }
}

class LayerMaskElement : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_source = MakeLayer(4, true);
        // A flat tile with a known value, filled after MakeLayer has optimized the mask, gives the
        // level check below a number to look for.
        m_source->GetMask()->m_image.FillTile(2, 2, TPixel16{0x1234});
        CChunkWriter writer;
        ASSERT_TRUE(writer.Open(m_folder.Path("mask.kzqbin")));
        ASSERT_TRUE(WriteLayerMaskPixels(writer, "layer0mask", *m_source, TProjectSaveInfo(false, nullptr)));
        // The same mask goes into the file twice: as a tile stream under "layer0mask" and row by
        // row under "rows". Both must decode to the same pixels.
        CMemStream rows(1024);
        ASSERT_TRUE(WriteTileRows(m_source->GetMask()->m_image, rows));
        // The write position is the count of bytes in the stream, which can be less than its
        // buffer holds.
        ASSERT_TRUE(writer.WriteChunk(rows.m_data, rows.m_bytePos, "rows", kChunkZlib));
        ASSERT_TRUE(writer.Close());
        ASSERT_TRUE(m_reader.Open(m_folder.Path("mask.kzqbin")));
    }

    // Reads a layer whose "LayerMask" element has the attributes given as
    // name, value pairs.
    std::unique_ptr<CMangaLayer> Read(const std::vector<std::pair<const char*, const char*>>& attributes)
    {
        TiXmlElement layerElement("Layer");
        TiXmlElement maskElement("LayerMask");
        for (const auto& attribute : attributes)
            maskElement.SetAttribute(attribute.first, attribute.second);
        // TinyXML inserts a copy of the element, so all attributes have to be set before this
        // line.
        layerElement.InsertEndChild(maskElement);
        std::unique_ptr<CMangaLayer> layer(new CMangaLayer());
        layer->Init(4, 300, 290, nullptr);
        ReadLayerMask(*layer, &layerElement, m_reader, "layer0mask");
        return layer;
    }

    CProjectFolder m_folder;
    std::unique_ptr<CMangaLayer> m_source;
    CChunkReader m_reader;
};

TEST_F(LayerMaskElement, TileStreamAndRowCodedMasksReadBack)
{
    for (const char* type : {"2", "1"}) {
        SCOPED_TRACE(type);
        // binType 2 goes with the tile stream and 1 with the row coding, so "bin" has to name the
        // matching entry. The other values differ from the defaults (offset 0, linked, enabled) to
        // show that they are really read.
        const std::unique_ptr<CMangaLayer> layer =
            Read({{"width", "300"}, {"height", "290"}, {"ofsx", "-128"}, {"ofsy", "256"}, {"link", "false"},
                  {"enabled", "false"}, {"binType", type}, {"bin", type[0] == '2' ? "layer0mask" : "rows"}});
        ASSERT_TRUE(layer->HasMask());
        const CLayerMask& mask = *layer->GetMask();
        ExpectSamePixels(m_source->GetMask()->m_image, mask.m_image);
        EXPECT_EQ(-128, mask.GetOfsX());
        EXPECT_EQ(256, mask.GetOfsY());
        EXPECT_EQ(0, layer->m_prop.m_maskLinked);
        EXPECT_FALSE(mask.IsEnabled());
        // The levels are sized and rebuilt from the decoded image.
        const CImageTile16* level1 = mask.m_levels.GetLevel<CImageTile16>(1);
        ASSERT_NE(nullptr, level1);
        EXPECT_EQ(150, level1->m_width);
        // Level 1 is half the size, 150 for a width of 300, so its pixel (140, 140) stands for the
        // area around (280, 280), inside the flat tile (2, 2). Levels not rebuilt after decoding
        // would not show 0x1234 here.
        EXPECT_EQ(0x1234, level1->GetPixel(140, 140).m_v);
    }
}

TEST_F(LayerMaskElement, MissingAndMalformedAttributesGiveTheDefaults)
{
    // Each case gives the attributes, the size of the resulting mask and how many tiles hold
    // pixels. Widths and heights end up between 1 and 32760: 2147483647 is cut to 32760, while -5,
    // an absent value and "1e9x" become 1. In the last case "bin" names an unknown entry, and the
    // mask stays without pixels even though "layer0mask", passed as an argument, exists.
    struct TCase {
        const char* what;
        std::vector<std::pair<const char*, const char*>> attributes;
        int32_t width;
        int32_t height;
        int32_t presentTiles;
    } cases[] = {
        {"no binType: no pixels", {{"width", "300"}, {"height", "290"}, {"bin", "layer0mask"}}, 300, 290, 0},
        // Tile (0, 0) is decoded; the next record lies outside the 1 x 1 mask.
        {"no size", {{"binType", "2"}, {"bin", "layer0mask"}}, 1, 1, 1},
        {"texts that are not numbers", {{"width", "wide"}, {"height", "1e9x"}, {"binType", "two"}, {"ofsx", "?"}}, 1, 1, 0},
        {"sizes beyond any layer", {{"width", "2147483647"}, {"height", "-5"}, {"binType", "2"}}, 32760, 1, 0},
        {"entry missing", {{"width", "64"}, {"height", "32"}, {"binType", "2"}, {"bin", "nothing"}}, 64, 32, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<CMangaLayer> layer = Read(c.attributes);
        // However poor the attributes are, the element's presence is enough to create a mask.
        ASSERT_TRUE(layer->HasMask());
        const CLayerMask& mask = *layer->GetMask();
        EXPECT_EQ(c.width, mask.GetWidth());
        EXPECT_EQ(c.height, mask.GetHeight());
        EXPECT_EQ(c.presentTiles, CountPresentTiles(mask.m_image));
        EXPECT_EQ(0, mask.GetOfsX());
        EXPECT_EQ(1, layer->m_prop.m_maskLinked);
        EXPECT_TRUE(mask.IsEnabled());
    }
    // Without a "LayerMask" child no mask is created, even though the entry named in the call can
    // be read.
    TiXmlElement bare("Layer");
    CMangaLayer layer;
    layer.Init(4, 10, 10, nullptr);
    ReadLayerMask(layer, &bare, m_reader, "layer0mask");
    EXPECT_FALSE(layer.HasMask());
}

} // namespace
} // namespace vask
