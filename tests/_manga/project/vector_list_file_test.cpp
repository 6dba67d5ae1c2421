/*
 * Writes a layer's vector objects to an XML file of their own and loads them into another layer.
 * The fixture supplies the source layer and a temporary folder, and the round trip loads into a
 * second document so that nothing can come from the source. Loading appends to what the layer
 * holds, and a file it can't read gives false.
 */
#include "_manga/core/file.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/project/vector_list_file.h"
#include "tests/_manga/project/project_doc_fixture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace vask {
namespace {

class VectorListFile : public ::testing::Test {
protected:
    // Index -1 appends, so list order is the order of the calls.
    CVectorObject& Add() { return *m_project.m_doc.InsertVectorObject(m_layer, -1); }

    CProjectFolder m_folder;
    TProjectDoc m_project{400, 300};
    // Initialised from m_project, so it has to stay declared after it.
    CMangaLayer* m_layer = m_project.Add(7);
};

TEST_F(VectorListFile, RoundTripKeepsEveryObjectButImageBitmaps)
{
    Add().SetRect(10, 20, 30, 40);
    Add().SetPolygon({{1, 2}, {3.5, 4}, {9, 2}}, true, 0.5);
    Add().SetComic(u"page");
    CVectorObject& image = Add();
    CImageTile32 picture(20, 10);
    picture.FillRect(2, 3, 5, 4, TPixel32{0xFF00FF00u});
    image.CopyBitmap32(picture, 7);
    image.m_prop.m_dpi = 350;
    image.m_prop.m_zoomX = 1.5;
    image.m_prop.m_repeatY = 3;
    const WString path = m_folder.Path("objects.xml");
    ASSERT_TRUE(SaveVectorListFile(640, 480, *m_layer, path));
    const TBytes bytes = ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    // The size in the root element comes from the arguments, 640 by 480, not from the 400 by 300
    // document.
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<VL w=\"640\" h=\"480\">")) << text;
    EXPECT_EQ(std::string::npos, text.find("bin=")) << text;

    TProjectDoc other(400, 300);
    CMangaLayer* loaded = other.Add(7);
    // An object is already present, so the four loaded ones land at indexes 1 to 4 and the count
    // is 5.
    other.m_doc.InsertVectorObject(loaded, -1)->SetEllipse(0, 0, 5, 5);
    ASSERT_TRUE(LoadVectorListFile(*loaded, path, nullptr, nullptr));
    CVectorList& list = loaded->GetVectorList();
    ASSERT_EQ(5, list.GetCount());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_layer->GetVectorList().GetItem(i)->GetKind(), list.GetItem(i + 1)->GetKind()) << i;
    EXPECT_EQ(TRect(10, 20, 30, 40), list.GetItem(1)->m_rect);
    EXPECT_EQ(3.5, list.GetItem(2)->m_points[1].x);
    // Without its bitmap the image returns with kind 0, yet its resolution, zoom and repeat values
    // are kept.
    const CVectorObject& bare = *list.GetItem(4);
    EXPECT_EQ(0, bare.GetKind());
    EXPECT_EQ(350, bare.m_prop.m_dpi);
    EXPECT_EQ(1.5, bare.m_prop.m_zoomX);
    EXPECT_EQ(3, bare.m_prop.m_repeatY);
}

TEST_F(VectorListFile, OnlyAVlRootIsRead)
{
    const WString path = m_folder.Path("list.xml");
    ASSERT_TRUE(SaveVectorListFile(3, 4, *m_layer, path));
    const TBytes bytes = ReadFileBytes(path);
    EXPECT_NE(std::string::npos, std::string(bytes.begin(), bytes.end()).find("<VL w=\"3\" h=\"4\" />"));
    EXPECT_TRUE(LoadVectorListFile(*m_layer, path, nullptr, nullptr));

    // Nothing is appended without a "VL" root; a number that does not parse
    // ends the reading as false instead of leaving through the caller.
    for (const char* text : {"<Root><VL><S type=\"rect\"/></VL></Root>", "<VL>", "",
                             "<VL><S type=\"rect\" x=\"wide\"/></VL>"}) {
        // Checked ahead of the load, so a round confirms that the previous text added nothing.
        EXPECT_EQ(0, m_layer->GetVectorList().GetCount());
        WriteFileBytes(path, TBytes(text, text + std::strlen(text)));
        EXPECT_FALSE(LoadVectorListFile(*m_layer, path, nullptr, nullptr)) << text;
    }
    EXPECT_FALSE(LoadVectorListFile(*m_layer, m_folder.Path("missing.xml"), nullptr, nullptr));

    const WString unwritable = m_folder.Path("no/such/folder/list.xml");
    // A save that can't open its target has to report false and leave no file behind.
    EXPECT_FALSE(SaveVectorListFile(3, 4, *m_layer, unwritable));
    EXPECT_FALSE(FileExists(unwritable));
}

} // namespace
} // namespace vask
