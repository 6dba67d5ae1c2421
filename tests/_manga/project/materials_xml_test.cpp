/*
 * Writes frame and bitmap materials of one layer as XML attributes plus entries in a binary chunk
 * file, then reads both back into a second layer and compares. The XML text and the chunk file
 * belong together: the prefix given when writing names the entries, and the same prefix is given
 * when reading. Several tests edit the written XML in between, so that the reader meets values
 * which the writer did not produce. The rest checks defaults, skipped elements, clamped
 * coordinates and what stays loaded when a number cannot be parsed.
 */
#include "_manga/project/materials_xml.h"

#include "_manga/core/chunk.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_item.h"
#include "_manga/layer/material_list.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/_manga/project/project_xml_test_util.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace vask {
namespace {

class MaterialsXmlTest : public ::testing::Test {
protected:
    MaterialsXmlTest()
    {
        // Both layers get the same kind and size, so a difference after a round trip can only come
        // from the materials.
        m_layer.Init(4, 200, 150, nullptr);
        m_loaded.Init(4, 200, 150, nullptr);
    }

    CMaterialList& Source() { return m_layer.GetMaterials(); }
    CMaterialList& Loaded() { return m_loaded.GetMaterials(); }

    // Writes the source's materials with the prefix of layer 3.
    std::string Write(const char* file, CMangaLayer& layer)
    {
        // The chunk file has to be closed before Read opens it by the same name. An empty material
        // list still leaves a file that the reader can open.
        CChunkWriter writer;
        EXPECT_TRUE(writer.Open(m_folder.Path(file)));
        TiXmlElement element("Layer");
        WriteMaterials(layer, &element, writer, "layer3overlay");
        EXPECT_TRUE(writer.Close());
        return PrintElement(element);
    }

    // Adds to what m_loaded already holds, as a second call in one test does not clear the first
    // result. Exceptions from ReadMaterials pass through to the caller, which the malformed number
    // test relies on.
    void Read(const char* file, const std::string& xml)
    {
        CChunkReader reader;
        ASSERT_TRUE(reader.Open(m_folder.Path(file)));
        auto doc = ParseXml(xml);
        ReadMaterials(m_loaded, doc->RootElement(), reader, "layer3overlay");
    }

    CProjectFolder m_folder;
    CMangaLayer m_layer;
    CMangaLayer m_loaded;
};

TEST_F(MaterialsXmlTest, RectangleBitmapPolygonRoundTrip)
{
    TMaterialParam rect;
    rect.SetFrameRect(1.5, 2, 30, 40, 3);
    // The XML has red, green and blue but no alpha: 0x40102030 is written as 16, 32, 48 and comes
    // back opaque as 0xFF102030.
    rect.m_frameColor.m_v = 0x40102030u;
    Source().Add(rect, true, false);
    CImage32 picture(5, 4);
    picture.Fill(TPixel32{0x80FF0000u});
    TMaterialParam placement;
    // Bitmap positions are cut towards zero when written: 10.7 becomes 10 and -3.2 becomes -3, not
    // -4. The scale and rotation factors keep their fractions.
    placement.SetPlacement(10.7, -3.2, 0.5, 2, 0.25);
    Source().AddImage(picture, placement, false);
    TMaterialParam poly;
    poly.SetFramePolygon({{0, 0}, {10.25, 0}, {5, 8}}, 6);
    Source().Add(poly, false, false);

    const std::string xml = Write("a.bin", m_layer);
    // The attribute order is part of the expected text. The bitmap's pixels are not in the XML:
    // bin names their chunk entry, the prefix followed by 1, which equals the bitmap's index in
    // the list here.
    EXPECT_EQ("<Layer><Material type=\"frameRect\" x0=\"1.5\" y0=\"2\" x1=\"30\" y1=\"40\" fw=\"3\" red=\"16\" "
              "green=\"32\" blue=\"48\" /><Material type=\"bitmap\" width=\"5\" height=\"4\" bpp=\"32\" x=\"10\" "
              "y=\"-3\" mulx=\"0.5\" muly=\"2\" rot=\"0.25\" bin=\"layer3overlay1\" /><Material type=\"framePoly\" "
              "num=\"3\" x0=\"0\" y0=\"0\" x1=\"10.25\" y1=\"0\" x2=\"5\" y2=\"8\" fw=\"6\" red=\"0\" green=\"0\" "
              "blue=\"0\" /></Layer>",
              xml);
    Read("a.bin", xml);
    ASSERT_EQ(3, Loaded().GetCount());
    const CMaterialItem& bitmap = *Loaded().GetItem(1);
    EXPECT_EQ(CMaterialItem::TYPE_BITMAP, bitmap.m_type);
    EXPECT_EQ(10.0, bitmap.m_param.m_x);
    EXPECT_EQ(-3.0, bitmap.m_param.m_y);
    EXPECT_EQ(0x80FF0000u, bitmap.m_image.GetPixel(4, 3).m_v);
    EXPECT_EQ(0xFF102030u, Loaded().GetItem(0)->m_param.m_frameColor.m_v);
    EXPECT_EQ(CMaterialItem::TYPE_FRAME_POLYGON, Loaded().GetItem(2)->m_type);
    // The first write already dropped the fractions and the alpha, so writing the loaded layer
    // must give the same text and the same chunk bytes.
    EXPECT_EQ(xml, Write("b.bin", m_loaded));
    EXPECT_EQ(ReadFileBytes(m_folder.Path("a.bin")), ReadFileBytes(m_folder.Path("b.bin")));
}

TEST_F(MaterialsXmlTest, ReadingDefaultsAndMissingBitmaps)
{
    Write("empty.bin", m_layer);
    // Three of these six elements become materials: the plain frameRect, the polygon of 3 points
    // and the bitmap. A polygon of 0 points, an unknown type and a point count of 2147483647 are
    // skipped without stopping the read.
    Read("empty.bin", "<Layer><Material type=\"frameRect\"/><Material type=\"framePoly\" num=\"0\"/>"
                      "<Material type=\"framePoly\" num=\"3\"/><Material type=\"other\"/>"
                      "<Material type=\"bitmap\" width=\"9\" height=\"9\" x=\"4.5\" muly=\"3\"/>"
                      "<Material type=\"framePoly\" num=\"2147483647\"/></Layer>");
    ASSERT_EQ(3, Loaded().GetCount());
    const TMaterialParam& rect = Loaded().GetItem(0)->m_param;
    EXPECT_EQ(TRect(0, 0, 100, 100), rect.GetFrameRect());
    EXPECT_EQ(4, rect.m_frameWidth);
    EXPECT_EQ(0xFF000000u, rect.m_frameColor.m_v);
    const TMaterialParam& triangle = Loaded().GetItem(1)->m_param;
    // The polygon names no coordinates, so its three points all read as 0, 0.
    ASSERT_EQ(3u, triangle.m_polygon.size());
    EXPECT_EQ(TPointD(0, 0), triangle.m_polygon[2]);
    const CMaterialItem& bitmap = *Loaded().GetItem(2);
    // Without a bin entry the declared 9 x 9 is not used: the material stays in the list with a
    // single transparent pixel, and its placement is still read.
    EXPECT_EQ(1, bitmap.m_image.m_width);
    EXPECT_EQ(1, bitmap.m_image.m_height);
    EXPECT_EQ(0u, bitmap.m_image.GetPixel(0, 0).m_v);
    EXPECT_EQ(4.5, bitmap.m_param.m_x);
    EXPECT_EQ(3.0, bitmap.m_param.m_muly);
    EXPECT_EQ(1.0, bitmap.m_param.m_mulx);
}

// A picture is centred on its position and a frame spans its corners: both
// are held where the int range still holds the whole picture or frame.
TEST_F(MaterialsXmlTest, PlacesBeyondTheIntRangeAreHeldInside)
{
    CImage32 picture(4, 6);
    picture.Fill(TPixel32{0xFF0000FFu});
    Source().AddImage(picture, TMaterialParam(), false);
    std::string xml = Write("a.bin", m_layer);
    const std::string place = "x=\"0\" y=\"0\"";
    // If the writer stopped printing this text, find would return npos and replace would throw, so
    // the test cannot pass on unedited XML.
    xml.replace(xml.find(place), place.size(), "x=\"-2147483648\" y=\"1e300\"");
    xml.replace(xml.find("</Layer>"), 8,
                "<Material type=\"frameRect\" x0=\"-1e20\" y0=\"2\" x1=\"1e20\" y1=\"2147483648\"/></Layer>");
    Read("a.bin", xml);
    ASSERT_EQ(2, Loaded().GetCount());
    const TMaterialParam& bitmap = Loaded().GetItem(0)->m_param;
    // The margin is the picture's whole size: x is held at -2147483648 + 4 and y at 2147483647 -
    // 6.
    EXPECT_EQ(-2147483644.0, bitmap.m_x);
    EXPECT_EQ(2147483641.0, bitmap.m_y);
    const TMaterialParam& frame = Loaded().GetItem(1)->m_param;
    EXPECT_EQ(-2147483648.0, frame.m_x0);
    EXPECT_EQ(2147483647.0, frame.m_x1);
    EXPECT_EQ(2147483647.0, frame.m_y1);
    const TRect rect = frame.GetFrameRect();
    // The frame spans more than an int can count, so its width is held at 2147483647: -2147483648
    // + 2147483647 = -1. The sum is taken in 64 bits to keep the check itself from overflowing.
    EXPECT_EQ(-1, int64_t{rect.x} + rect.w);
    EXPECT_EQ(2147483647, int64_t{rect.y} + rect.h);
    EXPECT_NE(Loaded().GetRenderedCacheLevel(0), nullptr);
}

TEST_F(MaterialsXmlTest, OversizedBitmapIsTransparentAndBadNumbersThrow)
{
    CImage32 picture(3, 3);
    picture.Fill(TPixel32{0xFF0000FFu});
    Source().AddImage(picture, TMaterialParam(), false);
    std::string xml = Write("a.bin", m_layer);
    const std::string size = "width=\"3\" height=\"3\"";
    // Only the declared width changes; the chunk entry still holds 3 x 3 pixels. The material is
    // kept with a 1 pixel wide image.
    xml.replace(xml.find(size), size.size(), "width=\"32761\" height=\"3\"");
    Read("a.bin", xml);
    ASSERT_EQ(1, Loaded().GetCount());
    EXPECT_EQ(1, Loaded().GetItem(0)->m_image.m_width);

    EXPECT_THROW(Read("a.bin", "<Layer><Material type=\"frameRect\"/><Material type=\"frameRect\" fw=\"1.5\"/>"
                               "</Layer>"),
                 boost::bad_lexical_cast);
    // One bitmap from the first read plus the frame before the bad fw: a throw does not undo the
    // materials already added.
    EXPECT_EQ(2, Loaded().GetCount());
}

} // namespace
} // namespace vask
