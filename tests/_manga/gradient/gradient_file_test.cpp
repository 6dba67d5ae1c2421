/*
 * Checks how gradients are written to and read from XML, as a whole list and as single exported
 * files. Each test works in a temporary folder of its own and compares files as raw text, so a
 * change in spacing or attribute order shows up too. A list file holds the working and the source
 * state of each gradient, while an import takes the working state alone and uses it for both. The
 * failure tests hold the code to keeping the user's data: an unreadable list is moved aside, and a
 * failed save changes neither the file nor the list.
 */
#include "_manga/gradient/gradient_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/gradient_shape.h"
#include "tests/support/file_size_limit.h"

namespace vask {
namespace {

class GradientFileTest : public ::testing::Test {
protected:
    WString PathOf(const char* name) const { return FromQString(m_folder.path()) + u"/" + Utf8ToWString(name); }

    // Gives an empty string for a file that cannot be loaded as well as for an empty one, so a
    // test that must tell them apart also needs FileExists.
    std::string ReadText(const WString& path) const
    {
        CMemBlock block;
        if (!block.LoadFile(path))
            return std::string();
        return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
    }

    // Returns void because ASSERT_TRUE needs it. A failure ends this helper, not the test that
    // called it.
    void WriteText(const WString& path, const std::string& text) const
    {
        ASSERT_TRUE(SaveFileReplacing(path, text));
    }

    // QDir sorts by name, so expected lists are written in that order. A leftover temporary file
    // would appear as an extra entry, unless it is hidden.
    QStringList FolderEntries() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    // Two gradients in different states. The first has a source and unsaved edits, a name outside
    // ASCII, a foreground stop and an import file name; the second has no source yet, as if newly
    // made.
    static std::vector<CGradient> MakeList()
    {
        std::vector<CGradient> list(2);
        list[0].Init(u"Fore \u2192 Back", GRADIENT_LINEAR, GRADIENT_REPEAT_NONE);
        list[0].AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
        list[0].AddColorStop(0xFFFFFFFFu, 0.5, GRADIENT_CURVE_SMOOTH, 1.0);
        list[0].GetStop(0)->colorType = GRADIENT_COLOR_FORE;
        list[0].m_importFileName = u"fore.kzg";
        list[1].Init(u"New", GRADIENT_CIRCULAR, GRADIENT_REFLECT);
        list[1].AddColorStop(0xFF336699u, 1.0, GRADIENT_CURVE_CUBIC, 0.0);
        list[1].AddColorStop(0xFF996633u, 1.0, GRADIENT_CURVE_FLAT, 1.0);
        list[1].SetHasSource(false);
        return list;
    }

    QTemporaryDir m_folder;
};

TEST_F(GradientFileTest, ListFileIsWrittenInItsExactForm)
{
    std::vector<CGradient> list(1);
    list[0].Init(u"A", GRADIENT_LINEAR, GRADIENT_REPEAT);
    list[0].AddColorStop(0xFF0A0B0Cu, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    // Makes the source state equal to the working state, which is why Prop and PropSrc, and
    // Controls and ControlsSrc, match in the expected text.
    list[0].Commit();
    const WString path = PathOf("grad.xml");
    ASSERT_TRUE(SaveGradientList(path, list));
    // 0xFF0A0B0C is written as 10, 11 and 12; the alpha attribute comes from the stop's opacity.
    // No importFileName attribute appears, because the gradient has none.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                 "<Root>\n"
                                 "    <Gradients>\n"
                                 "        <Gradient>\n"
                                 "            <Prop name=\"A\" type=\"linear\" spread=\"repeat\" hue=\"0\" aa=\"true\" "
                                 "repeat=\"1\" />\n"
                                 "            <PropSrc name=\"A\" type=\"linear\" spread=\"repeat\" hue=\"0\" "
                                 "aa=\"true\" repeat=\"1\" />\n"
                                 "            <Controls>\n"
                                 "                <Control pos=\"0\" alpha=\"1\" interp=\"linear\" colorType=\"spec\" "
                                 "colorR=\"10\" colorG=\"11\" colorB=\"12\" />\n"
                                 "            </Controls>\n"
                                 "            <ControlsSrc>\n"
                                 "                <Control pos=\"0\" alpha=\"1\" interp=\"linear\" colorType=\"spec\" "
                                 "colorR=\"10\" colorG=\"11\" colorB=\"12\" />\n"
                                 "            </ControlsSrc>\n"
                                 "        </Gradient>\n"
                                 "    </Gradients>\n"
                                 "</Root>\n";
    EXPECT_EQ(expected, ReadText(path));
}

TEST_F(GradientFileTest, ListRoundTripsByteForByteAndCommitsNewGradients)
{
    std::vector<CGradient> list = MakeList();
    const WString first = PathOf("grad.xml");
    ASSERT_TRUE(SaveGradientList(first, list));
    // Saving a list also changes it: a gradient without a source is committed, while edits to one
    // that has a source stay pending.
    EXPECT_TRUE(list[1].GetHasSource());
    EXPECT_FALSE(list[1].IsModified());
    EXPECT_TRUE(list[0].IsModified());

    // One entry is there beforehand, so a size of 2 shows that loading replaces the list and does
    // not append.
    std::vector<CGradient> read(1);
    ASSERT_TRUE(LoadGradientList(first, read));
    ASSERT_EQ(2u, read.size());
    EXPECT_EQ(u"Fore \u2192 Back", read[0].GetName());
    EXPECT_EQ(u"fore.kzg", read[0].GetImportFileName());
    EXPECT_TRUE(read[0].IsModified());
    const WString second = PathOf("again.xml");
    ASSERT_TRUE(SaveGradientList(second, read));
    EXPECT_EQ(ReadText(first), ReadText(second));
    EXPECT_EQ(QStringList({"again.xml", "grad.xml"}), FolderEntries());
}

TEST_F(GradientFileTest, ListReaderCases)
{
    std::vector<CGradient> list = MakeList();
    // A missing file leaves the list.
    EXPECT_TRUE(LoadGradientList(PathOf("none.xml"), list));
    EXPECT_EQ(2u, list.size());
    // Zero gradients, carriage returns and a byte-order mark.
    const WString empty = PathOf("empty.xml");
    WriteText(empty, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Root>\r\n<Gradients/>\r\n</Root>\r\n");
    // A readable list with no gradients is a valid state: it empties the given list, unlike a
    // missing file.
    EXPECT_TRUE(LoadGradientList(empty, list));
    EXPECT_TRUE(list.empty());
}

TEST_F(GradientFileTest, UnreadableListIsKeptBesideTheNewOne)
{
    // Three kinds of unreadable: cut off in the middle, well formed but without the Gradients
    // element, and zero bytes long.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"broken.xml", "<Root><Gradients><Gradient>"},
                 {"single.xml", "<Root><Gradient><Prop name=\"A\"/></Gradient></Root>"},
                 {"empty.xml", ""}};
    for (const auto& c : cases) {
        const WString path = PathOf(c.name);
        {
            // The inner scope closes the file before it is loaded and renamed. With no text,
            // opening it for writing still creates the empty file.
            CFile file;
            ASSERT_TRUE(file.OpenWrite(path));
            if (!c.text.empty())
                file.Write(c.text.data(), static_cast<int>(c.text.size()));
        }
        // Filled beforehand, so that the check below shows that a failed load empties the list.
        std::vector<CGradient> list = MakeList();
        WString keptAs;
        EXPECT_FALSE(LoadGradientList(path, list, &keptAs)) << c.name;
        EXPECT_TRUE(list.empty()) << c.name;
        EXPECT_FALSE(FileExists(path)) << c.name;
        const WString kept = path + u".unreadable";
        EXPECT_TRUE(keptAs == kept) << c.name;
        EXPECT_EQ(c.text, ReadText(kept)) << c.name;
        // Needed for the empty case, where ReadText would give the same result with no file there.
        EXPECT_TRUE(FileExists(kept)) << c.name;
        // The next save goes to the original path with the now empty list. Had the unreadable file
        // stayed there, this would have overwritten it.
        ASSERT_TRUE(SaveGradientList(path, list));
        EXPECT_EQ(c.text, ReadText(kept)) << c.name;
    }
}

TEST_F(GradientFileTest, ExportAndImport)
{
    std::vector<CGradient> list = MakeList();
    const WString path = PathOf("New One.kzg");
    ASSERT_TRUE(SaveGradientFile(path, list[1]));
    // Unlike saving the list, an export does not commit the gradient.
    EXPECT_FALSE(list[1].GetHasSource());
    EXPECT_TRUE(list[1].IsModified());
    const std::string text = ReadText(path);
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Root>\n    <Gradient>\n"));
    EXPECT_EQ(std::string::npos, text.find("importFileName"));
    // The first gradient does have an import file name, so here the missing attribute shows that
    // an export leaves it out.
    ASSERT_TRUE(SaveGradientFile(PathOf("fore.kzg"), list[0]));
    EXPECT_EQ(std::string::npos, ReadText(PathOf("fore.kzg")).find("importFileName"));

    // Index 1 inserts, the size and any index outside appends.
    for (int index : {1, 3, 99, -1}) {
        const size_t before = list.size();
        ASSERT_TRUE(LoadGradientFile(path, list, index)) << index;
        ASSERT_EQ(before + 1, list.size());
        const CGradient& imported = list[index == 1 ? 1 : before];
        EXPECT_EQ(u"New One.kzg", imported.GetImportFileName()) << index;
        EXPECT_EQ(u"New", imported.GetName()) << index;
        EXPECT_FALSE(imported.IsModified()) << index;
    }

    // Only the working state of a file comes in.
    const WString mixed = PathOf("mixed.kzg");
    // Each part that must be ignored has a value that would show: the file name x.kzg, the source
    // name Saved, the empty ControlsSrc and the second gradient. The result takes its file name
    // from the path and both source controls from Controls.
    WriteText(mixed, "<Root><Gradient importFileName=\"x.kzg\"><Prop name=\"Work\"/><PropSrc name=\"Saved\"/>"
                     "<Controls><Control pos=\"0\"/><Control pos=\"1\"/></Controls><ControlsSrc/></Gradient>"
                     "<Gradient><Prop name=\"Ignored\"/></Gradient></Root>");
    std::vector<CGradient> imported;
    ASSERT_TRUE(LoadGradientFile(mixed, imported, 0));
    ASSERT_EQ(1u, imported.size());
    EXPECT_EQ(u"Work", imported[0].m_propSrc.name);
    EXPECT_EQ(2u, imported[0].m_controlsSrc.size());
    EXPECT_EQ(u"mixed.kzg", imported[0].GetImportFileName());

    // A list file is no single-gradient file; a missing file adds nothing.
    ASSERT_TRUE(SaveGradientList(PathOf("grad.xml"), list));
    EXPECT_FALSE(LoadGradientFile(PathOf("grad.xml"), imported, 0));
    // A missing file is a failure here, although the list loader accepts one.
    EXPECT_FALSE(LoadGradientFile(PathOf("none.kzg"), imported, 0));
    EXPECT_EQ(1u, imported.size());
}

// A save that fails once its temporary file exists (here: the file size
// limit) leaves the old file and the list as they were.
TEST_F(GradientFileTest, FailedSaveKeepsTheOldFile)
{
    std::vector<CGradient> list = MakeList();
    const WString path = PathOf("grad.xml");
    const WString single = PathOf("one.kzg");
    ASSERT_TRUE(SaveGradientList(path, list));
    ASSERT_TRUE(SaveGradientFile(single, list[0]));
    const std::string before = ReadText(path);
    const std::string singleBefore = ReadText(single);
    // The successful save above committed this gradient, so the mark is cleared again; otherwise a
    // commit by the failed save would go unnoticed.
    list[1].SetHasSource(false);
    // A name of 4096 characters takes either file well past the 1024 byte limit set below.
    list[1].SetName(std::u16string(4096, u'x'));

    // Both start as true, so that the checks below fail unless the saves really returned false.
    bool listSaved = true;
    bool fileSaved = true;
    {
        // The limit covers the two saves alone; the results are checked after the block.
        const CFileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsSet());
        listSaved = SaveGradientList(path, list);
        fileSaved = SaveGradientFile(single, list[1]);
    }

    EXPECT_FALSE(listSaved);
    EXPECT_FALSE(fileSaved);
    EXPECT_EQ(before, ReadText(path));
    EXPECT_EQ(singleBefore, ReadText(single));
    EXPECT_FALSE(list[1].GetHasSource());
    // No temporary file may remain from either failed save.
    EXPECT_EQ(QStringList({"grad.xml", "one.kzg"}), FolderEntries());
}

} // namespace
} // namespace vask
