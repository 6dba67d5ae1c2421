/*
 * Prints the pen strokes of a layer as a Pen element and reads such elements into another layer,
 * comparing the text and the stroke records. Each stroke is an Obj with its size, antialias flag
 * and colour, holding brush settings and one V per sample. Values at their default may be left out
 * of the text, so the tests also read sparse elements and check what fills the gaps. Sizes outside
 * the limits are clamped, while text that is no number throws.
 */
#include "_manga/project/pen_strokes_xml.h"

#include "_manga/brush/brush_info.h"
#include "tests/_manga/project/project_xml_test_util.h"
#include "tests/support/pen_layer.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace vask {
namespace {

std::string WritePen(CMangaLayer& layer)
{
    TiXmlElement pen("Pen");
    WritePenStrokesXml(layer, &pen);
    return PrintElement(pen);
}

// ReadPenStrokesXml takes the parent and looks for Pen inside it, hence the Layer wrapper. An
// empty penXml gives a layer without a Pen element.
void ReadPen(CMangaLayer& layer, const std::string& penXml)
{
    auto doc = ParseXml("<Layer>" + penXml + "</Layer>");
    ReadPenStrokesXml(layer, doc->RootElement());
}

TEST(PenStrokesXmlTest, StrokesWithEraserAndPressuresRoundTrip)
{
    TPenCanvas source(256, 256);
    AddPenStroke(source.Strokes(), {{10, 20}, {30.5, 40}}, 6.0);
    AddPenStroke(source.Strokes(), {{50, 60}}, 3.0);
    TStrokeRecord& second = source.Strokes().m_items[1];
    second.m_color.m_erase = 1;
    second.m_color.m_fore = 0xFF102030u;
    second.m_color.m_antiAlias = 0;
    // The second stroke has one sample, so this sets the pressure of the whole stroke.
    second.m_samples.GetSamples()[0].m_state.m_pressure = 0.25;
    const std::string xml = WritePen(source.m_layer);
    EXPECT_EQ(std::string::npos, xml.find("name="));
    // Index 1 is just after the opening bracket of the text, which pins this Obj as the first
    // child of a Pen without attributes. The first stroke is no eraser and gets no eraser
    // attribute.
    EXPECT_EQ(1u, xml.find("Pen><Obj width=\"6\" aa=\"true\" r=\"0\" g=\"0\" b=\"0\"><Info "));
    EXPECT_NE(std::string::npos,
              xml.find("<Obj width=\"3\" aa=\"false\" r=\"16\" g=\"32\" b=\"48\" eraser=\"true\"><Info "));
    // A sample printed without p reads back with pressure 1, so only a differing value such as
    // 0.25 has to be written.
    EXPECT_NE(std::string::npos, xml.find("<V x=\"30.5\" y=\"40\" /></Obj>"));
    EXPECT_NE(std::string::npos, xml.find("<V x=\"50\" y=\"60\" p=\"0.25\" /></Obj>"));

    TPenCanvas loaded(256, 256);
    ReadPen(loaded.m_layer, xml);
    ASSERT_EQ(2, loaded.Strokes().GetCount());
    const TStrokeRecord& read = loaded.Strokes().m_items[1];
    EXPECT_EQ(1, read.m_color.m_erase);
    EXPECT_EQ(0xFF102030u, read.m_color.m_fore);
    EXPECT_EQ(3.0, read.m_brush.GetSize());
    EXPECT_EQ(0.25, read.m_samples.GetSample(0).m_state.m_pressure);
    EXPECT_EQ(xml, WritePen(loaded.m_layer));
    // Reading fills the stroke records; RenderAll then draws them, which shows that the loaded
    // strokes are complete enough to paint.
    loaded.RenderAll();
    EXPECT_TRUE(loaded.m_layer.m_image32.HasContent());
}

TEST(PenStrokesXmlTest, ReadingDefaultsAndSizeLimits)
{
    TPenCanvas canvas(64, 64);
    // Three sizes: 5000 is held at 2000, 0 is raised to 0.1 and a missing width gives 1.
    ReadPen(canvas.m_layer, "<Pen><Obj width=\"5000\"><V/></Obj><Obj width=\"0\"/><Obj/></Pen>");
    ASSERT_EQ(3, canvas.Strokes().GetCount());
    const TStrokeRecord& big = canvas.Strokes().m_items[0];
    EXPECT_EQ(2000.0, big.m_brush.GetSize());
    // The size is kept in the brush and in the colour record, and both must hold the clamped
    // value.
    EXPECT_EQ(2000.0, big.m_color.m_size);
    EXPECT_EQ(1, big.m_color.m_antiAlias);
    EXPECT_EQ(0xFF000000u, big.m_color.m_fore);
    ASSERT_EQ(1, big.m_samples.GetCount());
    EXPECT_EQ(1.0, big.m_samples.GetSample(0).m_state.m_pressure);
    EXPECT_EQ(0.1, canvas.Strokes().m_items[1].m_brush.GetSize());
    // An Obj without V children still becomes a stroke, with no samples.
    EXPECT_EQ(0, canvas.Strokes().m_items[1].m_samples.GetCount());
    EXPECT_EQ(CBrushInfo().GetType(), canvas.Strokes().m_items[2].m_brush.GetType());
    EXPECT_EQ(1.0, canvas.Strokes().m_items[2].m_brush.GetSize());
}

TEST(PenStrokesXmlTest, EmptyPenAndMalformedNumbers)
{
    TPenCanvas empty(64, 64);
    EXPECT_EQ("<Pen />", WritePen(empty.m_layer));
    ReadPen(empty.m_layer, "<Pen/>");
    ReadPen(empty.m_layer, "");
    EXPECT_EQ(0, empty.Strokes().GetCount());

    TPenCanvas canvas(64, 64);
    // The bad pressure sits in the second of three strokes. The first stays loaded, the failing
    // one is not added and the third is not reached, so the count is 1.
    auto doc = ParseXml("<Layer><Pen><Obj r=\"7\"/><Obj><V x=\"1\" p=\"high\"/></Obj><Obj/></Pen></Layer>");
    EXPECT_THROW(ReadPenStrokesXml(canvas.m_layer, doc->RootElement()), boost::bad_lexical_cast);
    ASSERT_EQ(1, canvas.Strokes().GetCount());
    EXPECT_EQ(0xFF070000u, canvas.Strokes().m_items[0].m_color.m_fore);
}

} // namespace
} // namespace vask
