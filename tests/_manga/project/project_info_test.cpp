/*
 * Writes small project files from literal XML, some with a binary part, and checks what the
 * header, layer name and thumbnail readers return for them. Helpers put the parts into the test's
 * folder and pack them into one file, whose path goes to the reader under test. Two header tests
 * also count temporary XML parts before and after, so a reader that leaves one behind fails.
 * Damaged input must give false, or an empty string for layer names.
 */
#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_info.h"
#include "tests/_manga/project/project_doc_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vask {
namespace {

// A project file of the XML text and a binary part holding "thumb" with the
// given payload.
WString PackWithThumb(const CProjectFolder& folder, const std::string& xml, const TBytes& payload)
{
    // The names are fixed, so a second call in the same test replaces the first call's file.
    // Finish with one returned path before packing another.
    const WString bin = folder.Path("thumb.kzqbin");
    CChunkWriter writer;
    EXPECT_TRUE(writer.Open(bin));
    EXPECT_TRUE(writer.WriteChunk(payload.data(), static_cast<int>(payload.size()), "thumb", kChunkZlib));
    // Closed before PackProject, which takes the binary part by its path.
    EXPECT_TRUE(writer.Close());
    const WString xmlPath = folder.Path("thumb.kzq");
    WriteFileBytes(xmlPath, TBytes(xml.begin(), xml.end()));
    const WString path = folder.Path("thumb.kzp");
    EXPECT_TRUE(PackProject(xmlPath, bin, path));
    return path;
}

// The temporary XML part files left in the temporary folder.
int CountTemporaryParts()
{
    // The folder may hold parts from elsewhere, so callers compare two counts instead of expecting
    // zero.
    return QDir(QString::fromStdString(WStringToUtf8(GetTempFolder())))
        .entryList(QStringList() << "_ostrel_kzq_tmp_*", QDir::Files)
        .size();
}

// The sizes are text so that a case can pass "two" or "-2". The project's own 30 by 20 differs
// from the thumbnail sizes used, so a mix-up of the two shows.
std::string ThumbXml(const char* w, const char* h)
{
    return std::string("<Ostrel width=\"30\" height=\"20\"><Thumb width=\"") + w + "\" height=\"" + h +
           "\" bin=\"thumb\"/></Ostrel>";
}

class ProjectInfo : public ::testing::Test {
protected:
    CProjectFolder m_folder;
};

TEST_F(ProjectInfo, HeaderCountsLayersAndComicObjects)
{
    const int before = CountTemporaryParts();
    // Two comic objects count: those in the vector layers. The rect and the comic in the 32bpp
    // layer do not. The frame values come from the last counted one, so innerWidth is 7, not 1.
    const WString path = PackXmlProject(
        m_folder, "<Ostrel width=\"10\" height=\"20\"><Layers>"
                  "<Layer type=\"vector\"><S type=\"comic\" innerWidth=\"1\"/><S type=\"rect\"/></Layer>"
                  "<Layer type=\"32bpp\"><S type=\"comic\"/></Layer>"
                  "<Layer type=\"vector\"><S type=\"comic\" innerWidth=\"7\" cutSize=\"2\" open=\"true\"/></Layer>"
                  "</Layers></Ostrel>");
    TProjectInfo info;
    ASSERT_TRUE(ReadProjectHeader(path, info));
    EXPECT_EQ(10, info.m_width);
    EXPECT_EQ(20, info.m_height);
    // An absent dpi reads as 0, not as the 600 of a default TProjectInfo.
    EXPECT_EQ(0, info.m_dpi);
    EXPECT_EQ(3, info.m_layerCount);
    EXPECT_EQ(2, info.m_comicCount);
    EXPECT_EQ(7.0, info.m_comicFrame.m_innerWidth);
    EXPECT_EQ(2.0, info.m_comicFrame.m_cutSize);
    EXPECT_TRUE(info.m_comicFrame.m_open);
    EXPECT_EQ(0, info.m_comicGuide.m_configured);
    EXPECT_EQ(TComicGuide().m_dpi, info.m_comicGuide.m_dpi);

    // The same info is read into again: the width must fall from 10 to 0, so nothing survives from
    // the earlier file.
    ASSERT_TRUE(ReadProjectHeader(
        PackXmlProject(m_folder, "<Ostrel dpi=\"350\"><ComicGuide dpi=\"300\" spread=\"true\"/></Ostrel>"), info));
    EXPECT_EQ(350, info.m_dpi);
    EXPECT_EQ(0, info.m_width);
    EXPECT_EQ(1, info.m_comicGuide.m_configured);
    EXPECT_EQ(300, info.m_comicGuide.m_dpi);
    EXPECT_EQ(1, info.m_comicGuide.m_spread);
    EXPECT_EQ(before, CountTemporaryParts());
}

TEST_F(ProjectInfo, TheReducedFormSetsTheCountsAndKeepsTheFrameAndGuideDefaults)
{
    const TProjectInfo plain;
    EXPECT_EQ(1, plain.m_width);
    EXPECT_EQ(1, plain.m_height);
    EXPECT_EQ(600, plain.m_dpi);
    EXPECT_EQ(0, plain.m_layerCount);
    EXPECT_EQ(0, plain.m_comicCount);
    const TProjectInfo reduced(800, 600, 350, 4, 2);
    EXPECT_EQ(800, reduced.m_width);
    EXPECT_EQ(600, reduced.m_height);
    EXPECT_EQ(350, reduced.m_dpi);
    EXPECT_EQ(4, reduced.m_layerCount);
    EXPECT_EQ(2, reduced.m_comicCount);
    for (const TProjectInfo* info : {&plain, &reduced}) {
        EXPECT_EQ(TComicPaper().m_innerWidth, info->m_comicFrame.m_innerWidth);
        EXPECT_EQ(0, info->m_comicGuide.m_configured);
        EXPECT_EQ(TComicGuide().m_dpi, info->m_comicGuide.m_dpi);
    }
}

TEST_F(ProjectInfo, UnreadableHeadersAreFalse)
{
    const int before = CountTemporaryParts();
    TProjectInfo info;
    // In turn: a width that is no number, the same inside the guide, a foreign root element,
    // cut-off XML and empty text.
    for (const char* xml : {"<Ostrel width=\"wide\"/>", "<Ostrel><ComicGuide dpi=\"x\"/></Ostrel>",
                            "<Other width=\"3\"/>", "<Ostrel", ""})
        EXPECT_FALSE(ReadProjectHeader(PackXmlProject(m_folder, xml), info)) << xml;
    EXPECT_FALSE(ReadProjectHeader(m_folder.Path("missing.kzp"), info));
    EXPECT_EQ(before, CountTemporaryParts());
}

TEST_F(ProjectInfo, LayerNamesPreferTheFirstMarker)
{
    const WString path = PackXmlProject(
        m_folder, "<Ostrel><Layers><Layer name=\"en:Ink\"/><Layer name=\"ja:Sumi\"/></Layers></Ostrel>");
    struct TCase {
        const char16_t* a;
        const char16_t* b;
        const char16_t* expected;
    };
    // The first marker wins even though its layer comes second; then the second marker is tried;
    // with neither found, the result is the first layer's whole name, prefix included.
    const TCase cases[] = {{u"ja:", u"en:", u"Sumi"}, {u"fr:", u"en:", u"Ink"}, {u"fr:", u"de:", u"en:Ink"}};
    for (const TCase& c : cases)
        EXPECT_EQ(WString(c.expected), ReadProjectLayerNames(path, c.a, c.b)) << WStringToUtf8(c.a);
    // A marker may stand inside the name: what precedes it is dropped with it, so "x en:Ink" gives
    // "Ink".
    const WString middle = PackXmlProject(m_folder, "<Ostrel><Layers><Layer name=\"x en:Ink\"/></Layers></Ostrel>");
    EXPECT_EQ(u"Ink", ReadProjectLayerNames(middle, u"ja:", u"en:"));
    const WString junk = m_folder.Path("junk.kzp");
    WriteFileBytes(junk, TBytes(100, 'j'));
    EXPECT_EQ(u"", ReadProjectLayerNames(junk, u"ja:", u"en:"));
}

TEST_F(ProjectInfo, ThumbnailNeedsItsWholePayload)
{
    // Six pixels of 4 bytes, 24 in all, exactly fill 3 by 2. Each has its own colour, so a
    // misplaced pixel shows.
    TBytes payload;
    for (uint32_t i = 0; i < 6; ++i)
        AppendWord(payload, 0xFF000000u | i * 0x010203u);
    CImage32 image;
    int32_t width = 0;
    int32_t height = 0;
    const WString path = PackWithThumb(m_folder, ThumbXml("3", "2"), payload);
    ASSERT_TRUE(ReadProjectThumbnail(image, path, width, height));
    // The size handed back is the project's, while the image has the thumbnail's.
    EXPECT_EQ(30, width);
    EXPECT_EQ(20, height);
    ASSERT_EQ(3, image.m_width);
    ASSERT_EQ(2, image.m_height);
    // Rows are stored one after another: (1, 1) is pixel 1 * 3 + 1 = 4, colour 0xFF04080C.
    EXPECT_EQ(0xFF000000u | 4 * 0x010203u, image.GetPixel(1, 1).m_v);

    // From parts unpacked before: the file must end where the header says.
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    ASSERT_TRUE(ReadProjectXmlPart(path, xml, binStart, binEnd));
    const WString xmlPath = m_folder.Path("part.kzq");
    WriteFileBytes(xmlPath, TBytes(xml.begin(), xml.end()));
    CImage32 parts;
    EXPECT_TRUE(ReadThumbnailFromParts(parts, xmlPath, path, binStart, binEnd, width, height));
    EXPECT_EQ(image.GetPixel(2, 1).m_v, parts.GetPixel(2, 1).m_v);
    EXPECT_FALSE(ReadThumbnailFromParts(parts, xmlPath, path, binStart, binEnd + 1, width, height));

    struct TCase {
        const char* w;
        const char* h;
        size_t bytes;
    };
    // The first case is one byte short of 24. The 4097 by 1 case would need 16388 bytes. The
    // others have a zero, negative or non-numeric side.
    const TCase bad[] = {{"3", "2", 23}, {"0", "2", 24}, {"4097", "1", 24}, {"3", "-2", 24}, {"3", "two", 24}};
    for (const TCase& c : bad) {
        // Starts at 5 by 5, a size no case asks for, to show that a failed read leaves the
        // caller's image size alone.
        CImage32 untouched(5, 5);
        const WString damaged = PackWithThumb(m_folder, ThumbXml(c.w, c.h), TBytes(payload.begin(), payload.begin() + c.bytes));
        EXPECT_FALSE(ReadProjectThumbnail(untouched, damaged, width, height)) << c.w << " " << c.h << " " << c.bytes;
        EXPECT_EQ(5, untouched.m_width);
    }
    // A project without a Thumb element is a failure too, not an empty image.
    EXPECT_FALSE(ReadProjectThumbnail(image, PackXmlProject(m_folder, "<Ostrel/>"), width, height));
}

} // namespace
} // namespace vask
