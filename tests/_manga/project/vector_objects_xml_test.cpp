/*
 * Writes vector objects into a "Layer" element and reads them back, covering shapes, strokes,
 * bitmaps, text, comics and 3D stages. TVectorCanvas supplies a layer to write from or read into.
 * WriteLayerXml and ReadLayerXml pass the XML on as text, while bitmap data travels separately
 * through a chunk archive whose entry names start with the given prefix. The archive has to be
 * closed by the writer before a reader opens it, and either side may get a null archive. The
 * remaining tests feed handwritten XML to pin down defaults, limits and malformed values.
 */
#include "_manga/project/vector_objects_xml.h"

#include "_manga/core/chunk.h"
#include "_manga/core/lexical.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/_manga/project/project_xml_test_util.h"
#include "tests/support/rect_print.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace vask {
namespace {

// A vector layer in a document of its own.
struct TVectorCanvas {
    TVectorCanvas() : m_doc(&m_env)
    {
        m_doc.SetSize(400, 300);
        m_layer.Init(7, 400, 300, &m_doc);
    }
    // m_layer and its objects point at this canvas's m_doc, so a copy would still refer to the
    // document of the source.
    TVectorCanvas(const TVectorCanvas&) = delete;
    TVectorCanvas& operator=(const TVectorCanvas&) = delete;

    CVectorList& List() { return m_layer.GetVectorList(); }
    CVectorObject& Add()
    {
        CVectorObject* object = List().InsertNew(-1);
        // The object goes in through the list and not through the document, so its document
        // pointer is set by hand.
        object->m_doc = &m_doc;
        return *object;
    }
    CVectorObject& At(int32_t i) { return *List().GetItem(i); }

    // The order matters: m_doc takes the address of m_env and m_layer that of m_doc, and
    // destruction runs in reverse.
    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaLayer m_layer;
};

// The "Layer" element the objects were written into, as text.
std::string WriteLayerXml(TVectorCanvas& canvas, CChunkWriter* writer, const std::string& prefix = "layer3vector")
{
    TiXmlElement layer("Layer");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns void.
    EXPECT_TRUE(WriteVectorObjects(canvas.m_layer, &layer, writer, prefix));
    return PrintElement(layer);
}

void ReadLayerXml(TVectorCanvas& canvas, const std::string& xml, CChunkReader* reader = nullptr,
                  const std::string& prefix = "layer3vector")
{
    // The parsed document stays in a local because the root element belongs to it.
    auto doc = ParseXml(xml);
    EXPECT_TRUE(ReadVectorObjects(canvas.m_layer, doc->RootElement(), reader, prefix, nullptr, nullptr));
}

// An archive of count empty entries "v0", "v1", ..., opened in reader.
void OpenEmptyEntries(CProjectFolder& folder, CChunkReader& reader, int count)
{
    // The entries exist but hold no bytes, so tests can reach the handling of sizes and positions
    // without real pixel data. An ASSERT that fails here leaves just this helper, not the calling
    // test.
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(folder.Path("a.bin")));
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(writer.WriteChunk(nullptr, 0, "v" + IntToStr(i), kChunkZlib));
    ASSERT_TRUE(writer.Close());
    ASSERT_TRUE(reader.Open(folder.Path("a.bin")));
}

// Adds seven scene objects, and the round trip test finds them by index: box 0, roof 1, stairway
// 2, plane 3, camera 4, mesh 5 and an object without a kind at 6. Inserting one in between means
// changing those checks.
void AddStage(CVectorObject& object)
{
    object.Set3D(u"stage");
    object.m_rect.Set(5, 6, 64, 48);
    object.m_camera.m_culling = true;
    object.m_camera.m_rz = 0.25;
    C3DScene& scene = *object.m_scene;
    scene.m_boxCount = 3;
    scene.m_stairwayCount = 1;
    C3DObject* box = scene.AddObject();
    box->SetBox(100, 50.5, 30);
    box->m_position = TPoint3D(1, 2, 3);
    box->m_color = 0xFF123456u;
    box->m_name = u"\u7bb1";
    box->m_billboard = true;
    scene.AddObject()->SetRoof(100, 20, 30, 0.25);
    scene.AddObject()->SetStairway(100, 20, 20, 5);
    C3DObject* plane = scene.AddObject();
    plane->SetPlane(200, 300, 1, 1);
    plane->m_stage = true;
    plane->m_divLong = 4;
    C3DCamera view;
    // Reset gives the other camera fields defined values before the distance is changed.
    view.Reset();
    view.m_distance = 123.5;
    C3DObject* camera = scene.AddObject();
    camera->SetCamera(view);
    camera->m_camera.isDefault = true;
    C3DMesh vertices;
    vertices.AddVertex(0, 0, 0);
    vertices.AddVertex(10, 0, 0);
    vertices.AddVertex(10, 10, 0);
    vertices.AddVertex(0, 10, 5);
    C3DFaceList faces;
    // Face indexes refer to the vertices in the order added above, so they have to stay within 0
    // to 3.
    faces.AddTriangle(0, 1, 2);
    faces.AddQuad(0, 1, 2, 3);
    scene.AddObject()->SetMesh(vertices, faces, 20, 20, 10);
    scene.AddObject()->m_visible = false;
}

// One object of every kind that survives a save and load as it is.
void AddEveryKind(TVectorCanvas& canvas)
{
    // The round trip test relies on this order: the stroke is 0, the polygon 4, the three bitmaps
    // 7 to 9, the text 10, the comic 11 and the stage 12.
    CVectorObject& curve = canvas.Add();
    curve.SetStroke({{1, 2, 0.5}, {3.25, 4, 1}}, 3, 0.75, true);
    curve.m_prop.m_alpha = 128;
    // The alpha byte 0x80 doesn't survive saving; the colour reads back as 0xFFFF8000.
    curve.m_prop.m_color = 0x80FF8000u;
    CVectorObject& rect = canvas.Add();
    rect.SetRect(10, 20, 30, 40);
    rect.m_prop.m_round = true;
    rect.m_prop.m_roundRate = 0.3;
    rect.m_prop.m_name = u"\u56db\u89d2 & <x>";
    canvas.Add().SetEllipse(-5, 6, 70, 80);
    canvas.Add().SetRectFrame(1, 2, 3, 4, 5);
    CVectorObject& poly = canvas.Add();
    // The last point has more decimals than the XML keeps. With three of them, 1.23456 returns as
    // 1.235 and 2.00004 as 2.
    poly.SetPolygon({{1, 2}, {3.5, 4}, {1.23456, 2.00004}}, true, 0.5);
    poly.m_prop.m_oddEven = true;
    poly.m_prop.m_visible = false;
    canvas.Add().SetFrame({{0, 0}, {100, 0}, {100, 50}}, 7);
    canvas.Add().SetLine({{0, 0}, {10, 10}}, false, 0.5, 2);
    CVectorObject& image = canvas.Add();
    CImageTile32 picture(20, 10);
    picture.FillRect(2, 3, 5, 4, TPixel32{0xFF00FF00u});
    image.CopyBitmap32(picture, 7);
    image.SetPosition(-7, 9);
    image.m_prop.m_dpi = 350;
    image.m_prop.m_zoomX = 1.5;
    image.m_prop.m_zoomY = 0.25;
    image.m_prop.m_repeatX = 3;
    CVectorObject& gray = canvas.Add();
    CImageTile8 ink(9, 130);
    // Rows 128 and 129 lie past the first 128-pixel tile, so a save that handled just the first
    // tile row would lose them.
    ink.FillRect(0, 128, 9, 2, TPixel8{77});
    gray.CopyBitmap8(ink, 7);
    CVectorObject& bits = canvas.Add();
    CImageTile1 mask(200, 3);
    // Column 150 likewise falls in the second tile across.
    mask.SetPixel(150, 1, TPixel1{1});
    bits.CopyBitmap1(mask, 7);
    CVectorObject& text = canvas.Add();
    text.SetText(u"\u65e5\u672c");
    text.m_textInfo.AddLine(u"\u65e5\u672c");
    // This line needs a surrogate pair in UTF-16 and holds characters that XML has to escape.
    text.m_textInfo.AddLine(u"\U0001F600 & < \"");
    CImageTile32 rendered(12, 8);
    rendered.FillRect(0, 0, 3, 3, TPixel32{0xFF0000FFu});
    text.CopyBitmap32(rendered, 8);
    text.SetPosition(33, 44);
    CVectorObject& comic = canvas.Add();
    comic.SetComic(u"page");
    comic.m_prop.m_paper.m_open = true;
    comic.m_prop.m_paper.m_openOffset = 1.5;
    AddStage(canvas.Add());
}

TEST(VectorObjectsXmlTest, EveryKindRoundTripsToTheSameXml)
{
    CProjectFolder folder;
    TVectorCanvas source;
    AddEveryKind(source);
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(folder.Path("a.bin")));
    const std::string first = WriteLayerXml(source, &writer);
    // Closing completes the archive, which the reader opens next.
    ASSERT_TRUE(writer.Close());

    CChunkReader reader;
    ASSERT_TRUE(reader.Open(folder.Path("a.bin")));
    TVectorCanvas loaded;
    ReadLayerXml(loaded, first, &reader);
    ASSERT_EQ(source.List().GetCount(), loaded.List().GetCount());
    CChunkWriter again;
    ASSERT_TRUE(again.Open(folder.Path("b.bin")));
    // Saving what was loaded has to give the same XML, and below the same archive bytes, so
    // loading lost nothing that was written. It can't reveal a value that writing itself drops or
    // rounds, which is why single values are compared afterwards.
    EXPECT_EQ(first, WriteLayerXml(loaded, &again));
    ASSERT_TRUE(again.Close());
    EXPECT_EQ(ReadFileBytes(folder.Path("a.bin")), ReadFileBytes(folder.Path("b.bin")));

    for (int32_t i = 0; i < source.List().GetCount(); ++i)
        EXPECT_EQ(source.At(i).GetKind(), loaded.At(i).GetKind()) << i;
    // The filled area starts at (2, 3) and is 5 by 4, so (3, 4) lies inside it.
    EXPECT_EQ(0xFF00FF00u, loaded.At(7).m_image32.GetPixel(3, 4).m_v);
    EXPECT_EQ(TRect(-7, 9, 20, 10), loaded.At(7).m_rect);
    EXPECT_EQ(77, loaded.At(8).m_image8.GetPixel(4, 129).m_v);
    EXPECT_EQ(1, loaded.At(9).m_image1.GetPixel(150, 1).m_v);
    EXPECT_EQ(TRect(33, 44, 12, 8), loaded.At(10).m_rect);
    EXPECT_EQ(WString(u"\u65e5\u672c"), loaded.At(10).m_prop.m_name);
    // Just the RGB part is stored, and reading makes the colour opaque.
    EXPECT_EQ(0xFF8000u | 0xFF000000u, loaded.At(0).m_prop.m_color);
    EXPECT_EQ(1.235, loaded.At(4).m_points[2].x);
    EXPECT_EQ(2.0, loaded.At(4).m_points[2].y);
    const C3DScene& scene = *loaded.At(12).m_scene;
    ASSERT_EQ(7, scene.GetCount());
    EXPECT_EQ(6, scene.GetCurrentIndex());
    EXPECT_EQ(1, scene.GetObject(3)->m_planeNx);
    EXPECT_EQ(1, scene.GetObject(3)->m_planeNz);
    EXPECT_EQ(0xFFFF0000u, scene.GetObject(4)->m_color);
    EXPECT_EQ(2, scene.GetObject(5)->m_faces.GetCount());
    EXPECT_EQ(C3DObject::KIND_NONE, scene.GetObject(6)->m_kind);
    EXPECT_TRUE(loaded.At(12).m_image32.HasContent());
}

TEST(VectorObjectsXmlTest, WritesTheDocumentedForms)
{
    // Comparing the whole string fixes attribute names, order and number format. Polygon points
    // are written as x,y pairs and stroke points as x,y,pressure triples. A stroke has no type
    // attribute.
    TVectorCanvas canvas;
    canvas.Add().SetPolygon({{1, 2}, {3.5, 4}}, false, 1.0);
    canvas.Add().SetStroke({{1, 2, 0.5}, {3, 4, 1}}, 2, 0, true);
    canvas.Add();
    const std::string xml = WriteLayerXml(canvas, nullptr);
    EXPECT_EQ("<Layer><S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"poly\" oddEven=\"false\" "
              "p=\"1,2,3.5,4\" /><S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" r=\"2\" "
              "p=\"1,2,0.5,3,4,1\" /><S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" /></Layer>",
              xml);
    TVectorCanvas loaded;
    ReadLayerXml(loaded, xml);
    ASSERT_EQ(3, loaded.List().GetCount());
    // The third object was written without a type, which reads as a stroke, so it returns as kind
    // 9 with no points and width 0.
    EXPECT_EQ(9, loaded.At(2).GetKind());
    EXPECT_EQ(0, loaded.At(2).m_prop.m_width);
    EXPECT_TRUE(loaded.At(2).m_strokePoints.empty());
    EXPECT_EQ(2, loaded.List().m_current);
}

TEST(VectorObjectsXmlTest, ReadsTheDocumentedValues)
{
    TVectorCanvas canvas;
    ReadLayerXml(canvas, "<Layer>"
                         "<S type=\"frect\" x=\"50\" y=\"5\" w=\"-10\" h=\"4\" r=\"2.9\"/>"
                         "<S type=\"poly\" p=\",1,,2,\"/>"
                         "<S type=\"line\" round=\"true\" roundRate=\"3\" p=\"1,2,3\"/>"
                         "<S type=\"rect\" rot=\"0.5\" c=\"80ff00\" alpha=\"x\" round=\"true\"/>"
                         "<S type=\"comic\" name=\"c\" open=\"True\" innerWidth=\"3\"/>"
                         "<S type=\"unknown\" visible=\"no\" alpha=\"300\"/>"
                         "<S p=\"1,2,3,4\" m=\"0.5\" r=\"-2.7\" a=\"9\"/>"
                         "</Layer>");
    ASSERT_EQ(7, canvas.List().GetCount());
    // A negative width is turned round: x 50 with w -10 becomes x 40 with width 10.
    EXPECT_EQ(TRect(40, 5, 10, 4), canvas.At(0).m_rect);
    // Fractions are cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(2, canvas.At(0).m_prop.m_width);
    // Empty fields between commas are skipped, so ",1,,2," is the single point (1, 2).
    ASSERT_EQ(1u, canvas.At(1).m_points.size());
    EXPECT_EQ(TPointD(1, 2), canvas.At(1).m_points[0]);
    // A line doesn't take over the round flag, whereas the rect below does. Its roundRate of 3
    // comes back as 0.5.
    EXPECT_FALSE(canvas.At(2).m_prop.m_round);
    EXPECT_EQ(0.5, canvas.At(2).m_prop.m_roundRate);
    // A coordinate without a partner is dropped: "1,2,3" leaves one point.
    EXPECT_EQ(1u, canvas.At(2).m_points.size());
    EXPECT_EQ(0.5, canvas.At(3).m_rotation);
    EXPECT_EQ(0xFF80FF00u, canvas.At(3).m_prop.m_color);
    // An alpha that isn't a number falls back to 255 without an exception, unlike the malformed
    // coordinates in the next test.
    EXPECT_EQ(255, canvas.At(3).m_prop.m_alpha);
    EXPECT_TRUE(canvas.At(3).m_prop.m_round);
    EXPECT_EQ(11, canvas.At(4).GetKind());
    EXPECT_EQ(WString(u"c"), canvas.At(4).m_prop.m_name);
    // The comparison is case-sensitive, so "True" doesn't count as true.
    EXPECT_FALSE(canvas.At(4).m_prop.m_paper.m_open);
    EXPECT_EQ(0.0, canvas.At(4).m_prop.m_paper.m_outerWidth);
    EXPECT_EQ(0, canvas.At(5).GetKind());
    EXPECT_FALSE(canvas.At(5).m_prop.m_visible);
    // Alpha keeps the low eight bits: 300 - 256 = 44.
    EXPECT_EQ(44, canvas.At(5).m_prop.m_alpha);
    EXPECT_EQ(9, canvas.At(6).GetKind());
    // Stroke points take three numbers, so the fourth one is left over and dropped.
    EXPECT_EQ(1u, canvas.At(6).m_strokePoints.size());
    // Cutting off goes towards zero: -2.7 becomes -2.
    EXPECT_EQ(-2, canvas.At(6).m_prop.m_width);
    EXPECT_EQ(0.5, canvas.At(6).m_prop.m_strokeParam);
    EXPECT_EQ(255, canvas.At(6).m_prop.m_alpha);
}

TEST(VectorObjectsXmlTest, MalformedNumbersThrowKeepingEarlierObjects)
{
    for (const char* bad : {"<S type=\"poly\" p=\"1, 2\"/>", "<S type=\"rect\" x=\"nan\"/>",
                            "<S type=\"img\" dpi=\"1.5\"/>", "<S type=\"3d\"><Camera ax=\"q\"/></S>"}) {
        TVectorCanvas canvas;
        auto doc = ParseXml(std::string("<Layer><S type=\"ellipse\"/>") + bad + "<S/></Layer>");
        EXPECT_THROW(ReadVectorObjects(canvas.m_layer, doc->RootElement(), nullptr, "", nullptr, nullptr),
                     boost::bad_lexical_cast)
            << bad;
        // The count is 2 because the ellipse was complete and the failing object was already in
        // the list when its attribute threw. The last element is not reached.
        EXPECT_EQ(2, canvas.List().GetCount()) << bad;
    }
}

TEST(VectorObjectsXmlTest, ListHoldsAtMost1024Objects)
{
    std::string xml = "<Layer>";
    // x carries the element's number, so the checks can tell which elements made it into the list.
    for (int i = 0; i < 1030; ++i)
        xml += "<S type=\"rect\" x=\"" + IntToStr(i) + "\"/>";
    xml += "</Layer>";
    TVectorCanvas empty;
    ReadLayerXml(empty, xml);
    ASSERT_EQ(1024, empty.List().GetCount());
    // Elements 0 to 1023 fit and the last six are ignored.
    EXPECT_EQ(1023, empty.At(1023).m_rect.x);

    TVectorCanvas partly;
    for (int i = 0; i < 1000; ++i)
        partly.Add();
    ReadLayerXml(partly, xml);
    ASSERT_EQ(1024, partly.List().GetCount());
    // The limit counts objects already present: after 1000 of them there is room for 24, so the
    // last one read has x 23.
    EXPECT_EQ(23, partly.At(1023).m_rect.x);
}

TEST(VectorObjectsXmlTest, ImageWithoutItsEntryKeepsKindZeroWithItsValues)
{
    CProjectFolder folder;
    CChunkWriter writer;
    ASSERT_TRUE(writer.Open(folder.Path("a.bin")));
    // The archive is valid but has no entry for the image, which has to give the same result as no
    // archive.
    ASSERT_TRUE(writer.WriteChunk("x", 1, "other0", kChunkStored));
    ASSERT_TRUE(writer.Close());
    CChunkReader reader;
    ASSERT_TRUE(reader.Open(folder.Path("a.bin")));
    const std::string image = "<S type=\"img\" x=\"5\" y=\"6\" width=\"4\" height=\"4\" bpp=\"32\" "
                              "zoomx=\"2\" repeaty=\"3\"/>";
    // The cast gives both list elements the same type; a bare nullptr would stop the list's type
    // from being deduced.
    for (CChunkReader* r : {static_cast<CChunkReader*>(nullptr), &reader}) {
        TVectorCanvas canvas;
        ReadLayerXml(canvas, "<Layer>" + image + "</Layer>", r, "layer0vector");
        const CVectorObject& object = canvas.At(0);
        EXPECT_EQ(0, object.GetKind());
        // Position and size are not taken over when the bitmap is missing, though zoom and repeat
        // are.
        EXPECT_EQ(TRect(0, 0, 0, 0), object.m_rect);
        EXPECT_EQ(2.0, object.m_prop.m_zoomX);
        // Absent attributes have their own defaults: 0 for zoom and resolution, but 1 for repeat.
        EXPECT_EQ(0.0, object.m_prop.m_zoomY);
        EXPECT_EQ(0, object.m_prop.m_dpi);
        EXPECT_EQ(1, object.m_prop.m_repeatX);
        EXPECT_EQ(3, object.m_prop.m_repeatY);
    }
}

TEST(VectorObjectsXmlTest, BitmapSizesOutsideTheLimitsCountAsMissing)
{
    CProjectFolder folder;
    CChunkReader reader;
    // Entries v0 to v3 all exist, so an image can be refused for its size alone. A side of 32761
    // is one too long. 20000 by 20000 has sides within the limit but 400,000,000 pixels, which is
    // too many. Zero width is refused too, while a side of exactly 32760 passes.
    OpenEmptyEntries(folder, reader, 4);
    TVectorCanvas canvas;
    ReadLayerXml(canvas,
                 "<Layer><S type=\"img\" width=\"32761\" height=\"1\" bpp=\"8\"/>"
                 "<S type=\"img\" width=\"20000\" height=\"20000\" bpp=\"1\"/>"
                 "<S type=\"img\" width=\"0\" height=\"5\" bpp=\"32\"/>"
                 "<S type=\"img\" width=\"32760\" height=\"3\" bpp=\"1\" x=\"4\"/></Layer>",
                 &reader, "v");
    EXPECT_EQ(0, canvas.At(0).GetKind());
    EXPECT_EQ(0, canvas.At(1).GetKind());
    EXPECT_EQ(0, canvas.At(2).GetKind());
    EXPECT_EQ(7, canvas.At(3).GetKind());
    EXPECT_EQ(TRect(4, 0, 32760, 3), canvas.At(3).m_rect);
}

// A box whose far edge (x + w or y + h) would leave the int range is held
// inside it: shapes are shortened, boxes of a fixed size (bitmaps and 3D
// pictures) moved, also when a later attribute ends the object's reading.
TEST(VectorObjectsXmlTest, FarEdgesBeyondTheIntRangeAreHeldInside)
{
    CProjectFolder folder;
    CChunkReader reader;
    OpenEmptyEntries(folder, reader, 8);
    // Shapes keep their origin and lose length: x 2 leaves 2147483647 - 2 = 2147483645 for the
    // width. Downwards, y -2 allows a height of -2147483646, which ends at the lowest int.
    // Coordinates such as 1e12 are first held to 2147483647, which leaves a length of 0. Fixed
    // sizes move instead: a 4 wide image goes to 2147483643 and a 64 wide stage to 2147483583.
    const struct {
        const char* element;
        TRect rect;
    } cases[] = {
        {"<S type=\"rect\" x=\"2\" y=\"0\" w=\"2147483647\" h=\"10\"/>", TRect(2, 0, 2147483645, 10)},
        {"<S type=\"ellipse\" x=\"-5\" y=\"-2\" w=\"10\" h=\"-2147483648\"/>",
         TRect(-5, -2, 10, -2147483646)},
        {"<S type=\"frect\" r=\"3\" x=\"2\" y=\"1e12\" w=\"2147483647\" h=\"10\"/>",
         TRect(2, 2147483647, 2147483645, 0)},
        {"<S type=\"rect\" x=\"1e10\" w=\"5\" h=\"5\" roundRate=\"x\"/>", TRect(2147483647, 0, 0, 5)},
        {"<S type=\"img\" x=\"2147483647\" y=\"-2147483648\" width=\"4\" height=\"3\" bpp=\"32\"/>",
         TRect(2147483643, -2147483648, 4, 3)},
        {"<S type=\"img\" x=\"2147483646\" width=\"4\" height=\"3\" bpp=\"8\" zoomx=\"x\"/>",
         TRect(2147483643, 0, 4, 3)},
        {"<S type=\"text\" ofsx=\"2147483647\" ofsy=\"5\" width=\"4\" height=\"3\" bpp=\"32\"/>",
         TRect(2147483643, 5, 4, 3)},
        {"<S type=\"3d\" x=\"2147483647\" y=\"7\" w=\"64\" h=\"48\"/>", TRect(2147483583, 7, 64, 48)},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        SCOPED_TRACE(cases[i].element);
        TVectorCanvas canvas;
        auto doc = ParseXml(std::string("<Layer>") + cases[i].element + "</Layer>");
        // Two cases carry a malformed zoomx or roundRate and do throw. The box is checked either
        // way, because the object stays in the list after the exception.
        try {
            ReadVectorObjects(canvas.m_layer, doc->RootElement(), &reader, "v", nullptr, nullptr);
        } catch (const boost::bad_lexical_cast&) {
        }
        ASSERT_EQ(1, canvas.List().GetCount());
        EXPECT_EQ(cases[i].rect, canvas.At(0).m_rect);
        canvas.At(0).ResetThumb();
        // Drawing runs the box through further arithmetic, where a far edge beyond the int range
        // would be signed overflow, which is undefined in C++.
        canvas.At(0).RenderThumb();
    }
}

TEST(VectorObjectsXmlTest, ImageWithoutResolutionOrZoomRendersSafely)
{
    TVectorCanvas canvas;
    CVectorObject& image = canvas.Add();
    CImageTile32 picture(10, 10);
    picture.FillRect(0, 0, 10, 10, TPixel32{0xFFFF0000u});
    image.CopyBitmap32(picture, 7);
    image.m_prop.m_dpi = 0;
    const std::string xml = WriteLayerXml(canvas, nullptr);
    EXPECT_NE(std::string::npos, xml.find("dpi=\"0\""));

    // With an image resolution of 0 there is no ratio to scale by, so the picture is drawn pixel
    // for pixel even in a 600 dpi document: (9, 9) is filled and (10, 10) is still transparent.
    canvas.m_doc.SetDpi(600);
    CImageTile32 target(400, 300);
    canvas.List().Render(400, 300, target, 0, 0, 0);
    EXPECT_EQ(0xFFFF0000u, target.GetPixel(9, 9).m_v);
    EXPECT_EQ(0u, target.GetPixel(10, 10).m_v >> 24);

    // A zoom of 0 in one direction is enough for nothing to be drawn.
    image.m_prop.m_zoomX = 0.0;
    CImageTile32 none(400, 300);
    canvas.List().Render(400, 300, none, 0, 0, 0);
    EXPECT_FALSE(none.HasContent());
}

TEST(VectorObjectsXmlTest, StageReadsFacesCamerasAndEmptyScenes)
{
    TVectorCanvas empty;
    empty.Add().Set3D(u"s");
    const std::string xml = WriteLayerXml(empty, nullptr);
    // A scene without objects still writes its "Objects" element.
    EXPECT_NE(std::string::npos, xml.find("<Objects /></S>"));

    TVectorCanvas canvas;
    ReadLayerXml(canvas, "<Layer><S type=\"3d\" name=\"n\" w=\"32\" h=\"24\"><Camera ax=\"1\"/><Objects>"
                         "<Object type=\"obj\" x=\"1\" y=\"1\" z=\"1\"><Vertices><Vertex x=\"1\"/><Vertex y=\"2\"/>"
                         "<Vertex z=\"3\"/></Vertices><Mesh><Face num=\"5\"/><Face num=\"4\" idx1=\"1\" idx2=\"2\"/>"
                         "<Face num=\"3\" idx2=\"3\"/><Face num=\"3\" idx0=\"2\"/></Mesh></Object>"
                         "<Object px=\"4\" color=\"00ff00\" divlong=\"3\"/>"
                         "<Object type=\"camera\" color=\"00ff00\" px=\"9\"/>"
                         "</Objects></S></Layer>");
    const CVectorObject& stage = canvas.At(0);
    EXPECT_EQ(12, stage.GetKind());
    EXPECT_EQ(WString(u"n"), stage.m_prop.m_name);
    EXPECT_EQ(TRect(0, 0, 32, 24), stage.m_rect);
    EXPECT_EQ(1.0, stage.m_camera.m_target.x);
    EXPECT_EQ(0.0, stage.m_camera.m_rz);
    EXPECT_FALSE(stage.m_camera.m_shadowing);
    const C3DScene& scene = *stage.m_scene;
    ASSERT_EQ(3, scene.GetCount());
    const C3DFaceList& faces = scene.GetObject(0)->m_faces;
    // Two of the four faces survive. A face with 5 corners is dropped, and so is the one naming
    // index 3, since the three vertices are 0 to 2.
    ASSERT_EQ(2, faces.GetCount());
    EXPECT_EQ(4, faces.GetFace(0)->count);
    // idx3 is absent from the XML and reads as 0.
    EXPECT_EQ(0, faces.GetFace(0)->idx[3]);
    EXPECT_EQ(3, faces.GetFace(1)->count);
    EXPECT_EQ(2, faces.GetFace(1)->idx[0]);
    const C3DObject& none = *scene.GetObject(1);
    // An object without a type is kept, along with its position, colour and divisions.
    EXPECT_EQ(C3DObject::KIND_NONE, none.m_kind);
    EXPECT_EQ(4.0, none.m_position.x);
    EXPECT_EQ(0xFF00FF00u, none.m_color);
    EXPECT_EQ(3, none.m_divLong);
    EXPECT_EQ(0, none.m_divShort);
    const C3DObject& camera = *scene.GetObject(2);
    EXPECT_TRUE(camera.IsCamera());
    // A camera object ignores the color and px attributes that the untyped object above accepted.
    EXPECT_EQ(0xFFFF0000u, camera.m_color);
    EXPECT_EQ(0.0, camera.m_position.x);
    // The XML names no current object, and the index is then 0 rather than that of the last object
    // read.
    EXPECT_EQ(0, scene.GetCurrentIndex());
}

} // namespace
} // namespace vask
