#include "_manga/core/file.h"
#include "_manga/core/sha1.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_info.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/peak_memory.h"
#include "tests/support/scoped_env.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/thread_setting.h"

#include <QDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vask {
namespace {

std::string RawText(const TBytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string Sha1Of(const std::string& bytes)
{
    uint8_t digest[kSha1DigestSize];
    Sha1Digest(bytes, digest);
    return std::string(reinterpret_cast<const char*>(digest), kSha1DigestSize);
}

// The names in the folder other than the ones given.
QStringList OtherFiles(const CProjectFolder& folder, const QStringList& known)
{
    QStringList names = QDir(QString::fromStdString(WStringToUtf8(folder.Path("")))).entryList(QDir::Files);
    for (const QString& name : known)
        names.removeAll(name);
    return names;
}

TProjectImport Import(CMangaDoc& doc, const WString& path)
{
    TProjectLoadInfo info;
    return ImportProject(doc, path, info);
}

class ProjectFile : public ::testing::Test {
protected:
    // A copy of the file, named copy in the test's folder, with one bit
    // flipped a third of the way into the entry; empty when the file has no
    // such entry.
    WString DamagedCopy(const WString& path, const char* entry, const char* copy)
    {
        const std::string stored = StoredEntry(path, entry);
        if (stored.empty())
            return WString();
        TBytes bytes = ReadFileBytes(path);
        bytes[RawText(bytes).find(stored) + stored.size() / 3] ^= 0x04;
        const WString damaged = m_folder.Path(copy);
        WriteFileBytes(damaged, bytes);
        return damaged;
    }

    // The peak memory growth of a child that opens the file and checks what
    // it opened, with the open's time and the growth on stderr: negative when
    // the open or the check failed.
    static int64_t OpenedPeakGrowth(const WString& path, const std::string& what,
                                    const std::function<bool(TLoadedProject&)>& check)
    {
        const int64_t growth = ChildPeakGrowth([&] {
            const auto start = std::chrono::steady_clock::now();
            TLoadedProject loaded(path);
            if (!loaded.m_opened)
                return false;
            std::fprintf(stderr, "%s: %.3f s\n", what.c_str(),
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            return check(loaded);
        });
        std::fprintf(stderr, "peak +%lld KB\n", static_cast<long long>(growth / 1024));
        return growth;
    }

    CFixedProjectClock m_clock;
    CProjectFolder m_folder;
};

TEST_F(ProjectFile, SaveLoadSaveGivesTheSameFile)
{
    TProjectDoc source(300, 290);
    BuildRichDocument(source);
    const WString first = SaveInFolder(m_folder, source.m_doc, "first.kzp");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(VerifyProject(first));

    TLoadedProject loaded(first);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_TRUE(loaded.m_load.m_missingLayers.empty());
    EXPECT_EQ(10, loaded.m_doc.GetLayerCount());
    EXPECT_EQ(4, loaded.m_doc.GetCurrentIndex());
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(i + 1, loaded.m_doc.GetLayer(i)->GetKind());
    ExpectSamePixels(source.m_doc.GetLayer(2)->m_image16, loaded.m_doc.GetLayer(2)->m_image16);
    ExpectSamePixels(source.m_doc.GetLayer(4)->m_image64, loaded.m_doc.GetLayer(4)->m_image64);
    EXPECT_TRUE(loaded.m_doc.GetColorManager()->HasRgbProfile());

    const WString second = SaveInFolder(m_folder, loaded.m_doc, "second.kzp");
    ASSERT_FALSE(second.empty());
    const TBytes a = ReadFileBytes(first);
    const TBytes b = ReadFileBytes(second);
    EXPECT_EQ(WithoutSaveId(a), ReplaceAll(WithoutSaveId(b), "rev=\"2\"", "rev=\"1\""));
}

// A file of a few kilobytes may name 3D cards of any bitmap size on a small
// page: what the open allocates stays in proportion to the page. The child
// reports its peak growth and time.
TEST_F(ProjectFile, HugeThreeDCardsOpenInProportionToThePage)
{
    const int32_t side = 8000;
    for (int cards : {1, 3}) {
        TProjectDoc project(400, 300);
        CMangaLayer* layer = project.Add(7);
        for (int i = 0; i < cards; ++i) {
            CVectorObject* card = project.m_doc.InsertVectorObject(layer, -1);
            card->Set3D(u"stage");
            card->m_rect.Set(-100 * i, -50, side, side);
        }
        const WString path = SaveInFolder(m_folder, project.m_doc, "cards.kzp");
        ASSERT_FALSE(path.empty());
        ASSERT_LT(ReadFileBytes(path).size(), 16384u);
        const int status = RunInChild([&] {
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            const auto start = std::chrono::steady_clock::now();
            TLoadedProject loaded(path);
            if (!loaded.m_opened)
                return 2;
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            const long growthKb = after.ru_maxrss - before.ru_maxrss;
            std::fprintf(stderr, "%d card(s) of %d x %d: peak +%ld KB, %.3f s\n", cards, side, side, growthKb,
                         seconds);
            // The page's part of every card is drawn.
            const CVectorList& objects = loaded.m_doc.GetLayer(0)->GetVectorList();
            for (int i = 0; i < cards; ++i) {
                if (objects.GetCount() != cards || !(objects.GetItem(i)->m_picturePart == TRect(100 * i, 50, 400, 300)))
                    return 3;
            }
            return growthKb < 64 * 1024 ? 0 : 1;
        });
        EXPECT_EQ(0, status) << cards;
    }
}

// A flat 16000 x 16000 picture packs into about a megabyte: as an image
// object or a bitmap material, the open decodes it without holding the whole
// inflated data or a copy of it, and its flat tiles cost nothing. The child
// reports its peak growth and time.
TEST_F(ProjectFile, HugeFlatPicturesOpenInProportionToThePage)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "the sanitizer's own memory hides the peak";
    const int32_t side = 16000;
    const uint32_t colour = 0xFF3366CCu;
    CImageTile32 picture(side, side);
    picture.Fill(TPixel32{colour});
    for (const bool material : {false, true}) {
        TProjectDoc project(400, 300);
        if (material) {
            project.Add(4)->GetMaterials().AddTiledImage(picture, TMaterialParam(), true);
        } else {
            CVectorObject* object = project.m_doc.InsertVectorObject(project.Add(7), -1);
            object->CopyBitmap32(picture, 7);
            object->SetPosition(-100, -50);
        }
        const WString path = SaveInFolder(m_folder, project.m_doc, "flat.kzp");
        ASSERT_FALSE(path.empty());
        ASSERT_LT(ReadFileBytes(path).size(), 2u << 20);
        const std::string what = std::string(material ? "material" : "image object") + " of " +
                                 std::to_string(side) + " x " + std::to_string(side);
        const int64_t growth = OpenedPeakGrowth(path, what, [&](TLoadedProject& loaded) {
            CMangaLayer* layer = loaded.m_doc.GetLayer(0);
            const CImageTile32* image = nullptr;
            if (material && layer->GetMaterials().GetCount() == 1)
                image = &layer->GetMaterials().GetItem(0)->m_image;
            else if (!material && layer->GetVectorList().GetCount() == 1)
                image = &layer->GetVectorList().GetItem(0)->m_image32;
            return image != nullptr && image->m_width == side && image->m_height == side &&
                   image->GetPixel(0, 0).m_v == colour && image->GetPixel(side - 1, side - 1).m_v == colour;
        });
        ASSERT_GE(growth, 0) << material;
        EXPECT_LT(growth, int64_t{64} << 20) << material;
    }
}

// Four lines of MMMM in a 5000-pixel font: a text box of 14824 x 20000
// pixels.
void HugeGlyphs(CTextInfo& info)
{
    info.SetFont(u"DejaVu Sans", 0);
    info.m_unit = 1;
    info.m_charSize = 5000.0;
    for (int i = 0; i < 4; ++i)
        info.AddLine(u"MMMM");
}

// The pixels of the page (the object at (x, y) on it) that differ from the
// other bitmap's, -1 when the page shows fewer than 1000 drawn pixels.
int32_t PageDifferences(const CVectorObject& object, const CImageTile32& other)
{
    int32_t differ = 0;
    int32_t drawn = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            const int32_t bx = x - object.GetX();
            const int32_t by = y - object.GetY();
            const uint32_t v = object.m_image32.GetPixel(bx, by).m_v;
            differ += v != other.GetPixel(bx, by).m_v;
            drawn += v != 0;
        }
    return drawn >= 1000 ? differ : -1;
}

// A text object a file stores without its bitmap is drawn at the open. A
// 5000-pixel font in four lines makes a box far beyond a 400 x 300 page,
// turned it is larger still: the open draws the text's part on the page,
// warns of nothing, and allocates in proportion to the page. The child
// reports its time.
TEST_F(ProjectFile, HugeTextObjectsOpenInProportionToThePage)
{
    if (!kPeakMemoryMeasurable)
        GTEST_SKIP() << "the sanitizer's own memory hides the peak";
    ASSERT_TRUE(LoadPinnedFonts());
    struct TCase {
        const char* name;
        bool antiAlias;
        double rotation;
    };
    for (const TCase& c : {TCase{"mask", false, 0.0}, TCase{"32-bit", true, 0.0}, TCase{"turned", true, 0.7}}) {
        TProjectDoc project(400, 300);
        CMangaLayer* layer = project.Add(7);
        layer->SetName(u"captions");
        CVectorObject* text = project.m_doc.InsertVectorObject(layer, -1);
        text->SetText(u"MMMM");
        HugeGlyphs(text->GetTextInfo());
        text->GetTextInfo().m_rotRad = c.rotation;
        text->m_prop.m_aa = c.antiAlias;
        // The page shows the first M's left stem, at (900, 2650) of the
        // upright 14824 x 20000 text, wherever the turn takes it.
        ASSERT_TRUE(text->RenderText());
        const double cs = std::cos(c.rotation);
        const double sn = std::sin(c.rotation);
        const double du = 900 - 14824 / 2;
        const double dv = 2650 - 20000 / 2;
        const int32_t stemX = text->m_rect.w / 2 + static_cast<int32_t>(cs * du - sn * dv);
        const int32_t stemY = text->m_rect.h / 2 + static_cast<int32_t>(sn * du + cs * dv);
        text->SetPosition(200 - stemX, 150 - stemY);
        // Drawn in part, the text is stored without its bitmap and drawn at the open.
        ASSERT_TRUE(text->IsTextPartial());
        const WString path = SaveInFolder(m_folder, project.m_doc, "text.kzp");
        ASSERT_FALSE(path.empty());
        ASSERT_LT(ReadFileBytes(path).size(), 16384u);
        const std::string what = std::string("text of 4 x MMMM at 5000 px (") + c.name + ")";
        const int64_t growth = OpenedPeakGrowth(path, what, [&](TLoadedProject& loaded) {
            const CVectorList& objects = loaded.m_doc.GetLayer(0)->GetVectorList();
            if (objects.GetCount() != 1 || !loaded.m_load.m_oversizedTexts.empty())
                return false;
            const CVectorObject& object = *objects.GetItem(0);
            int32_t drawn = 0;
            for (int32_t y = 0; y < 300; ++y)
                for (int32_t x = 0; x < 400; ++x)
                    drawn += (object.m_bpp == 1 ? object.m_image1.GetPixel(x - object.GetX(), y - object.GetY()).m_v
                                                : object.m_image32.GetPixel(x - object.GetX(), y - object.GetY()).m_v) != 0;
            std::fprintf(stderr, "%d pixels of the page drawn\n", drawn);
            return object.m_rect == text->m_rect && object.IsTextPartial() && drawn > 1000;
        });
        ASSERT_GE(growth, 0) << c.name;
        EXPECT_LT(growth, int64_t{64} << 20) << c.name;
    }
}

// Only a text whose edges would need work images far beyond the page even
// for its part on it (two 5000-pixel edges: a margin of 10000 pixels all
// round) is still refused: the open leaves it blank and names its layer.
TEST_F(ProjectFile, TextsOfHugeEdgesAreRefusedAndNamed)
{
    ASSERT_TRUE(LoadPinnedFonts());
    TProjectDoc project(200, 200);
    CMangaLayer* layer = project.Add(7);
    layer->SetName(u"edges");
    CVectorObject* text = project.m_doc.InsertVectorObject(layer, -1);
    text->SetText(u"A");
    CTextInfo& info = text->GetTextInfo();
    info.SetFont(u"DejaVu Sans", 0);
    info.AddLine(u"A");
    info.m_edgePixel[0] = 5000;
    info.m_edgePixel[1] = 5000;
    text->m_prop.m_aa = true;
    EXPECT_FALSE(text->RenderText());
    EXPECT_EQ(1, text->m_image32.m_width);
    EXPECT_EQ(1, text->m_image32.m_height);
    const WString path = SaveInFolder(m_folder, project.m_doc, "edges.kzp");
    ASSERT_FALSE(path.empty());
    TLoadedProject loaded(path);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_EQ(std::vector<WString>{u"edges"}, loaded.m_load.m_oversizedTexts);
    ASSERT_EQ(1, loaded.m_doc.GetLayer(0)->GetVectorList().GetCount());
    EXPECT_EQ(u"A", loaded.m_doc.GetLayer(0)->GetVectorList().GetItem(0)->GetTextInfo().GetFirstLine());
}

// A file may store sizes the text dialog does not take (above 1024 pt). At
// 600 dpi one of 2000 pt, 16666 pixels, is drawn at the open at its size; one
// of 3000 pt, 25000 pixels, is too large for any text box: a text object of
// it, stored without its bitmap, is left blank, a text layer keeps the
// pixels the file holds, and both are named with their size, never drawn
// smaller.
TEST_F(ProjectFile, SizesBeyondTheTextDialogsOpenAtTheirSizeOrAreNamed)
{
    ASSERT_TRUE(LoadPinnedFonts());
    TProjectDoc project(400, 300);
    CMangaLayer* vectors = project.Add(7);
    vectors->SetName(u"captions");
    const auto addLetter = [&](double size) {
        CVectorObject* text = project.m_doc.InsertVectorObject(vectors, -1);
        text->SetText(u"B");
        CTextInfo& info = text->GetTextInfo();
        info.SetFont(u"DejaVu Sans", 0);
        info.m_unit = 0;
        info.m_charSize = 12.0;
        info.AddLine(u"B");
        text->m_prop.m_aa = true;
        EXPECT_TRUE(text->RenderText());
        // The page shows the B's stem.
        text->SetPosition(-1800, -5850);
        info.m_charSize = size;
        return text;
    };
    CVectorObject* drawable = addLetter(2000.0);
    ASSERT_TRUE(drawable->RenderText());
    ASSERT_TRUE(drawable->IsTextPartial());
    CVectorObject* refused = addLetter(3000.0);
    EXPECT_FALSE(refused->RenderText());
    CMangaLayer* layer = project.Add(8);
    layer->SetName(u"title");
    CTextInfo& title = layer->GetText().GetTextObject();
    title.SetFont(u"DejaVu Sans", 0);
    title.m_charSize = 12.0;
    title.AddLine(u"B");
    ASSERT_TRUE(layer->RenderText());
    const int32_t storedWidth = layer->m_image32.m_width;
    title.m_charSize = 3000.0;
    const WString path = SaveInFolder(m_folder, project.m_doc, "sizes.kzp");
    ASSERT_FALSE(path.empty());

    TLoadedProject loaded(path);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_TRUE(loaded.m_load.m_oversizedTexts.empty());
    const std::vector<TTextSizeRefusal>& sizes = loaded.m_load.m_textSizes;
    ASSERT_EQ(2u, sizes.size());
    const std::pair<const char16_t*, const TTextSizeRefusal*> named[] = {{u"captions", &sizes[0]},
                                                                          {u"title", &sizes[1]}};
    for (const auto& n : named) {
        EXPECT_EQ(WString(n.first), n.second->m_name);
        EXPECT_EQ(3000.0, n.second->m_size);
        EXPECT_EQ(0, n.second->m_unit);
        EXPECT_EQ(25000.0, n.second->m_pixels);
        EXPECT_EQ(600, n.second->m_dpi);
    }
    const CVectorList& objects = loaded.m_doc.GetLayer(0)->GetVectorList();
    ASSERT_EQ(2, objects.GetCount());
    const CVectorObject& opened = *objects.GetItem(0);
    EXPECT_EQ(16666 + 3, opened.m_image32.m_height);
    EXPECT_EQ(drawable->m_rect, opened.m_rect);
    EXPECT_EQ(0, PageDifferences(opened, drawable->m_image32));
    EXPECT_EQ(1, objects.GetItem(1)->m_image32.m_width);
    EXPECT_EQ(1, objects.GetItem(1)->m_image32.m_height);
    const CMangaLayer& openedTitle = *loaded.m_doc.GetLayer(1);
    EXPECT_EQ(3000.0, openedTitle.GetText().m_charSize);
    EXPECT_EQ(storedWidth, openedTitle.m_image32.m_width);
}

// A text layer far larger than the page keeps its drawn part; taken into a
// wider page with edges too wide for any part of it, that page's part is
// refused and the layer is named like a vector layer's text. The plain open
// keeps what its page showed.
TEST_F(ProjectFile, TextLayerOfHugeEdgesRefusedAtImportIsNamed)
{
    ASSERT_TRUE(LoadPinnedFonts());
    TProjectDoc project(200, 200);
    CMangaLayer* layer = project.Add(8);
    layer->SetName(u"huge layer");
    AddLongLines(layer->GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(layer->RenderText());
    ASSERT_TRUE(layer->GetText().m_partial);
    layer->GetText().GetTextObject().m_edgePixel[0] = 5000;
    layer->GetText().GetTextObject().m_edgePixel[1] = 5000;
    const WString path = SaveInFolder(m_folder, project.m_doc, "edges_layer.kzp");
    ASSERT_FALSE(path.empty());

    TLoadedProject loaded(path);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_TRUE(loaded.m_load.m_oversizedTexts.empty());

    TProjectDoc wide(3000, 200);
    TProjectLoadInfo load;
    ASSERT_EQ(PROJECT_IMPORT_DONE, ImportProject(wide.m_doc, path, load));
    EXPECT_EQ(std::vector<WString>{u"huge layer"}, load.m_oversizedTexts);
}

// Save and open again: a text object drawn in part is stored without its
// bitmap and drawn again, its page pixels those of an ordinary render; a
// text layer keeps its drawn part and draws the part a move brings on; a
// text an earlier version stored as a blank 1 x 1 bitmap draws again.
TEST_F(ProjectFile, HugeTextsSurviveSaveAndReopen)
{
    ASSERT_TRUE(LoadPinnedFonts());
    TProjectDoc project(200, 200);
    CMangaLayer* vectors = project.Add(7);
    CVectorObject* text = project.m_doc.InsertVectorObject(vectors, -1);
    text->SetText(u"M");
    AddLongLines(text->GetTextInfo(), kLongLineRepeats);
    text->m_prop.m_aa = true;
    text->SetPosition(-600, -40);
    ASSERT_TRUE(text->RenderText());
    ASSERT_TRUE(text->IsTextPartial());
    CVectorObject* placeholder = project.m_doc.InsertVectorObject(vectors, -1);
    placeholder->SetText(u"M");
    AddLongLines(placeholder->GetTextInfo(), kLongLineRepeats);
    placeholder->m_prop.m_aa = true;
    placeholder->SetImage32(CImage32(1, 1), 8);
    placeholder->SetPosition(-600, -40);
    CMangaLayer* layer = project.Add(8);
    AddLongLines(layer->GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(layer->RenderText());
    ASSERT_TRUE(layer->GetText().m_partial);

    CVectorObject normal;
    normal.m_doc = &project.m_doc;
    normal.SetText(u"M");
    AddLongLines(normal.GetTextInfo(), 40);
    normal.m_prop.m_aa = true;
    ASSERT_TRUE(normal.RenderText());
    ASSERT_EQ(0, PageDifferences(*text, normal.m_image32));

    const WString path = SaveInFolder(m_folder, project.m_doc, "texts.kzp");
    ASSERT_FALSE(path.empty());
    TLoadedProject loaded(path);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_TRUE(loaded.m_load.m_oversizedTexts.empty());
    const CVectorList& objects = loaded.m_doc.GetLayer(0)->GetVectorList();
    ASSERT_EQ(2, objects.GetCount());
    for (int32_t i = 0; i < 2; ++i) {
        const CVectorObject& object = *objects.GetItem(i);
        EXPECT_TRUE(object.IsTextPartial()) << i;
        EXPECT_EQ(text->m_rect, object.m_rect) << i;
        EXPECT_EQ(0, PageDifferences(object, normal.m_image32)) << i;
    }
    CMangaLayer& textLayer = *loaded.m_doc.GetLayer(1);
    ASSERT_TRUE(textLayer.IsText());
    EXPECT_TRUE(textLayer.GetText().m_partial);
    EXPECT_EQ(layer->GetText().m_drawnPart, textLayer.GetText().m_drawnPart);
    textLayer.Move(-1000, 0);
    int32_t drawn = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 1000; x < 1200; ++x)
            drawn += textLayer.m_image32.GetPixel(x, y).m_v != 0;
    EXPECT_GT(drawn, 1000);
}

// The layers of a file taken into a document of a wider page: a text layer
// drawn in part for the file's page draws what the wider page shows, as a
// text rendered for that page does.
TEST_F(ProjectFile, HugeTextLayerImportedIntoAWiderPageDrawsItsPart)
{
    ASSERT_TRUE(LoadPinnedFonts());
    TProjectDoc project(200, 200);
    CMangaLayer* layer = project.Add(8);
    AddLongLines(layer->GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(layer->RenderText());
    ASSERT_TRUE(layer->GetText().m_partial);
    const WString path = SaveInFolder(m_folder, project.m_doc, "text_layer.kzp");
    ASSERT_FALSE(path.empty());

    TProjectDoc wide(3000, 200);
    TProjectLoadInfo load;
    ASSERT_EQ(PROJECT_IMPORT_DONE, ImportProject(wide.m_doc, path, load));
    const CMangaLayer* imported = nullptr;
    for (int32_t i = 0; i < wide.m_doc.GetLayerCount(); ++i)
        if (wide.m_doc.GetLayer(i)->IsText())
            imported = wide.m_doc.GetLayer(i);
    ASSERT_NE(nullptr, imported);
    CMangaLayer fresh;
    fresh.Init(8, 3000, 200, &wide.m_doc);
    AddLongLines(fresh.GetText().GetTextObject(), kLongLineRepeats);
    ASSERT_TRUE(fresh.RenderText());
    int32_t differ = 0;
    int32_t drawn = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 3000; ++x) {
            differ += imported->m_image32.GetPixel(x, y).m_v != fresh.m_image32.GetPixel(x, y).m_v;
            drawn += x >= 2000 && fresh.m_image32.GetPixel(x, y).m_v != 0;
        }
    ASSERT_GT(drawn, 1000);
    EXPECT_EQ(0, differ);
}

// Open, save, open: an image object of each depth keeps every pixel, its
// place, zoom and repeats, and the page shows it as before.
TEST_F(ProjectFile, ImageObjectsRoundTripExactly)
{
    TProjectDoc project(200, 150);
    CMangaLayer* layer = project.Add(7);
    std::mt19937 random(7);
    CImageTile32 colour(300, 260);
    CImageTile8 grey(140, 130);
    CImageTile1 bits(129, 257);
    for (int32_t y = 0; y < 260; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            // Opaque and part-transparent pixels, flat stretches between.
            const uint32_t v = x < 128 && y < 128 ? 0xFF102030u : static_cast<uint32_t>(random());
            colour.SetPixel(x, y, TPixel32{(v >> 24) == 0 ? 0u : v});
            grey.SetPixel(x, y, TPixel8{static_cast<uint8_t>(v)});
            bits.SetPixel(x, y, TPixel1{static_cast<uint8_t>(v & 1)});
        }
    }
    CVectorObject* a = project.m_doc.InsertVectorObject(layer, -1);
    a->CopyBitmap32(colour, 7);
    a->SetPosition(-60, 40);
    a->m_prop.m_zoomX = 1.5;
    a->m_prop.m_zoomY = 0.75;
    CVectorObject* b = project.m_doc.InsertVectorObject(layer, -1);
    b->CopyBitmap8(grey, 7);
    b->SetPosition(150, -20);
    b->m_prop.m_repeatX = 2;
    CVectorObject* c = project.m_doc.InsertVectorObject(layer, -1);
    c->CopyBitmap1(bits, 7);
    c->SetPosition(10, 100);
    const WString first = SaveInFolder(m_folder, project.m_doc, "first.kzp");
    ASSERT_FALSE(first.empty());
    TLoadedProject loaded(first);
    ASSERT_TRUE(loaded.m_opened);
    const WString second = SaveInFolder(m_folder, loaded.m_doc, "second.kzp");
    ASSERT_FALSE(second.empty());
    TLoadedProject again(second);
    ASSERT_TRUE(again.m_opened);
    for (const TLoadedProject* doc : {&loaded, &again}) {
        const CVectorList& objects = doc->m_doc.GetLayer(0)->GetVectorList();
        ASSERT_EQ(3, objects.GetCount());
        ExpectSamePixels(colour, objects.GetItem(0)->m_image32);
        ExpectSamePixels(grey, objects.GetItem(1)->m_image8);
        ExpectSamePixels(bits, objects.GetItem(2)->m_image1);
        EXPECT_EQ(a->m_rect, objects.GetItem(0)->m_rect);
        EXPECT_EQ(1.5, objects.GetItem(0)->m_prop.m_zoomX);
        EXPECT_EQ(b->m_rect, objects.GetItem(1)->m_rect);
        EXPECT_EQ(c->m_rect, objects.GetItem(2)->m_rect);
    }
    CImageTile32 before(200, 150);
    CImageTile32 after(200, 150);
    layer->GetVectorList().Render(200, 150, before, 0, 0, 0);
    again.m_doc.GetLayer(0)->GetVectorList().Render(200, 150, after, 0, 0, 0);
    EXPECT_TRUE(before.HasContent());
    ExpectSamePixels(before, after);
}

TEST_F(ProjectFile, VerificationChecksEntriesAndTheChunkRun)
{
    CProjectFolder& folder = m_folder;
    // No "Layers", no entries: sound.
    EXPECT_TRUE(VerifyProject(PackXmlProject(folder, "<Ostrel width=\"3\" height=\"3\"/>")));
    // A 32-bit layer whose entry is missing.
    EXPECT_FALSE(VerifyProject(PackXmlProject(
        folder, "<Ostrel><Layers><Layer width=\"3\" height=\"3\" bin=\"layer0img\" type=\"32bpp\"/></Layers></Ostrel>")));
    // Folders, vectors and pens name no entry.
    EXPECT_TRUE(VerifyProject(PackXmlProject(
        folder, "<Ostrel><Layers><Layer bin=\"layer0img\" type=\"folder\"/><Layer bin=\"layer1img\" type=\"pen\"/>"
                "</Layers></Ostrel>")));

    TProjectDoc project(64, 64);
    project.Add(4);
    const WString path = SaveInFolder(m_folder, project.m_doc, "sound.kzp");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(VerifyProject(path));
    // Trailing bytes inside the binary part that are no chunk.
    TBytes bytes = ReadFileBytes(path);
    bytes.insert(bytes.end(), {'P', 'A', 'C'});
    const uint32_t binLength = WordAt(bytes, 16) + 3;
    for (int i = 0; i < 4; ++i)
        bytes[16 + i] = static_cast<uint8_t>(binLength >> (8 * i));
    WriteFileBytes(path, bytes);
    EXPECT_TRUE(CheckProjectFile(path));
    EXPECT_FALSE(VerifyProject(path));
}

// Whatever the verification of a save accepts, the load accepts too: both
// read the creation time, the size, the resolution and the revision through
// one check.
TEST_F(ProjectFile, VerifyAndLoadAgreeOnTheDocumentNumbers)
{
    const struct {
        const char* name;
        std::string attributes;
        bool sound;
    } cases[] = {
        {"a time as saved", "<CreateTime time=\"1767303045\"/>", true},
        {"no time", "<CreateTime/>", true},
        {"time 0 and a negative time", "<CreateTime time=\"0\"/><UpdateTime time=\"-5\" rev=\"3\"/>", true},
        {"the widest time", "<CreateTime time=\"9223372036854775807\"/>", true},
        {"a bracket inside the digits", "<CreateTime time=\"17673]3045\"/>", false},
        {"a control byte after the digits", std::string("<CreateTime time=\"1767303045") + '\x01' + "\"/>", false},
        {"a time beyond 64 bits", "<CreateTime time=\"9223372036854775808\"/>", false},
        {"a revision that is no number", "<UpdateTime rev=\"x\"/>", false},
    };
    for (const auto& c : cases) {
        const WString path = PackXmlProject(m_folder, "<Ostrel width=\"3\" height=\"3\">" + c.attributes + "</Ostrel>");
        EXPECT_EQ(c.sound, VerifyProject(path)) << c.name;
        EXPECT_EQ(c.sound, TLoadedProject(path).m_opened) << c.name;
    }
}

TEST_F(ProjectFile, SaveReplacesTheTargetInOneStep)
{
    TProjectDoc project(200, 100);
    project.Add(4)->m_image32.FillRect(0, 0, 50, 50, TPixel32{0xFF0000FFu});
    const WString target = m_folder.Path("real.kzp");
    const WString link = m_folder.Path("link.kzp");
    const WString hardLink = m_folder.Path("hard.kzp");
    WriteFileBytes(target, TBytes{'o', 'l', 'd'});
    ASSERT_EQ(0, ::chmod(WStringToUtf8(target).c_str(), 0640));
    ASSERT_EQ(0, ::symlink("real.kzp", WStringToUtf8(link).c_str()));
    ASSERT_EQ(0, ::link(WStringToUtf8(target).c_str(), WStringToUtf8(hardLink).c_str()));

    TProjectSaveInfo info;
    ASSERT_TRUE(SaveProject(project.m_doc, link, info));
    EXPECT_EQ(0u, info.m_error);
    struct stat status;
    ASSERT_EQ(0, ::lstat(WStringToUtf8(link).c_str(), &status));
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(0, ::stat(WStringToUtf8(target).c_str(), &status));
    EXPECT_EQ(0640u, status.st_mode & 07777u);
    EXPECT_TRUE(VerifyProject(target));
    EXPECT_EQ((TBytes{'o', 'l', 'd'}), ReadFileBytes(hardLink));
    EXPECT_TRUE(OtherFiles(m_folder, {"real.kzp", "link.kzp", "hard.kzp"}).isEmpty());
    EXPECT_FALSE(project.m_doc.GetLayer(0)->NeedsSave());
}

TEST_F(ProjectFile, FileSizeLimitFailsTheSaveAndKeepsTheOldFile)
{
    TProjectDoc project(1200, 1200);
    CMangaLayer* layer = project.Add(4);
    for (int32_t y = 0; y < 1200; y += 3)
        layer->m_image32.FillRect(0, y, 1200, 1, TPixel32{0xFF000000u | static_cast<uint32_t>(y * 7919)});
    const WString target = SaveInFolder(m_folder, project.m_doc, "limit.kzp");
    ASSERT_FALSE(target.empty());
    const std::string old = Sha1Of(RawText(ReadFileBytes(target)));
    layer->SetModified();
    layer->m_image32.FillRect(0, 0, 1200, 1200, TPixel32{0xFF00FF00u});
    for (int32_t y = 0; y < 1200; y += 2)
        layer->m_image32.FillRect(y % 7, y, 900, 1, TPixel32{0xFF000000u | static_cast<uint32_t>(y * 104729)});
    for (const rlim_t limit : {rlim_t(20), rlim_t(4096), rlim_t(16384)}) {
        const int status = RunInChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit bytes{limit, limit};
            setrlimit(RLIMIT_FSIZE, &bytes);
            TProjectSaveInfo info;
            const bool saved = SaveProject(project.m_doc, target, info);
            const uint32_t e = info.m_error;
            const bool known = e == 100 || e == 301 || e == 302 || e == 500;
            return !saved && known && layer->NeedsSave() ? 0 : 1;
        });
        EXPECT_EQ(0, status) << limit;
        EXPECT_EQ(old, Sha1Of(RawText(ReadFileBytes(target)))) << limit;
        EXPECT_TRUE(OtherFiles(m_folder, {"limit.kzp"}).isEmpty()) << limit;
    }
}

TEST_F(ProjectFile, KilledSaveLeavesTheOldOrTheNewFile)
{
    TProjectDoc project(1200, 1200);
    CMangaLayer* layer = project.Add(4);
    std::mt19937 random(7);
    for (int32_t y = 0; y < 1200; ++y) {
        for (int32_t x = 0; x < 1200; x += 4)
            layer->m_image32.SetPixel(x, y, TPixel32{0xFF000000u | static_cast<uint32_t>(random() & 0xFFFFFFu)});
    }
    const WString target = SaveInFolder(m_folder, project.m_doc, "target.kzp");
    ASSERT_FALSE(target.empty());
    const std::string old = Sha1Of(WithoutSaveId(ReadFileBytes(target)));
    // The bytes a save of this state writes, and how long it takes on one thread.
    const int64_t revision = project.m_doc.GetRevision();
    int64_t micros = 0;
    WString fresh;
    {
        CThreadSetting serial(1);
        const auto start = std::chrono::steady_clock::now();
        fresh = SaveInFolder(m_folder, project.m_doc, "fresh.kzp");
        micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    }
    ASSERT_FALSE(fresh.empty());
    project.m_doc.SetRevision(static_cast<int32_t>(revision));
    const std::string complete = Sha1Of(WithoutSaveId(ReadFileBytes(fresh)));
    RemoveFile(fresh);
    int sawOld = 0;
    int sawNew = 0;
    for (int step = 0; step <= 8; ++step) {
        RunInChild(
            [&] {
                TProjectSaveInfo childInfo;
                return SaveProject(project.m_doc, target, childInfo) ? 0 : 1;
            },
            static_cast<int>(micros * step / 8));
        const std::string now = Sha1Of(WithoutSaveId(ReadFileBytes(target)));
        EXPECT_TRUE(now == old || now == complete) << step;
        sawOld += now == old;
        sawNew += now == complete;
    }
    EXPECT_GT(sawOld, 0);
}

TEST_F(ProjectFile, AnEntryThatDoesNotDecodeWholeReportsItsLayer)
{
    TProjectDoc source(300, 290);
    CMangaLayer* layer = source.Add(4);
    layer->SetName(u"painted");
    PaintTestImage(layer->m_image32);
    PaintTestImage(layer->CreateMask(false)->m_image);
    const WString path = SaveInFolder(m_folder, source.m_doc, "fixture.kzp");
    ASSERT_FALSE(path.empty());
    for (const char* name : {"layer0img", "layer0mask"}) {
        SCOPED_TRACE(name);
        // One flipped byte, a third into the entry: the load still succeeds
        // with what can be read, and the layer is named; so does an import.
        const WString copy = DamagedCopy(path, name, "damaged.kzp");
        ASSERT_FALSE(copy.empty());
        TLoadedProject loaded(copy);
        ASSERT_TRUE(loaded.m_opened);
        EXPECT_EQ(std::vector<WString>{u"painted"}, loaded.m_load.m_missingLayers);
        TProjectLoadInfo import;
        EXPECT_EQ(PROJECT_IMPORT_DAMAGED, ImportProject(loaded.m_doc, copy, import));
        EXPECT_EQ(std::vector<WString>{u"painted"}, import.m_missingLayers);
    }
}

// An import as an undoable step of a document with a step undone: a damaged
// file's layers are taken back and nothing else changes (the history with
// its redo step, the modified mark); a whole file's import is one step that
// undo takes back.
TEST_F(ProjectFile, AFailedImportTakesBackOnlyWhatItAdded)
{
    TProjectDoc source(300, 290);
    PaintTestImage(source.Add(4)->m_image32);
    const WString path = SaveInFolder(m_folder, source.m_doc, "fixture.kzp");
    ASSERT_FALSE(path.empty());
    const WString copy = DamagedCopy(path, "layer0img", "damaged.kzp");
    ASSERT_FALSE(copy.empty());

    TProjectDoc target(300, 290);
    CMangaDoc& doc = target.m_doc;
    CMangaUndo undo(&doc);
    ASSERT_TRUE(undo.PushDpi(72, 144, "Resolution"));
    ASSERT_TRUE(undo.PushDpi(144, 300, "Resolution"));
    UndoStep(&doc, nullptr, &undo, nullptr);
    doc.ClearModified();
    const int32_t layers = doc.GetLayerCount();
    TProjectLoadInfo info;
    EXPECT_EQ(PROJECT_IMPORT_DAMAGED, ImportProjectStep(doc, undo, copy, info));
    EXPECT_EQ(layers, doc.GetLayerCount());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(undo.CanRedo());
    EXPECT_EQ(2, undo.GetCount());

    EXPECT_EQ(PROJECT_IMPORT_DONE, ImportProjectStep(doc, undo, path, info));
    EXPECT_EQ(layers + 1, doc.GetLayerCount());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(undo.CanRedo());
    UndoStep(&doc, nullptr, &undo, nullptr);
    EXPECT_EQ(layers, doc.GetLayerCount());
}

TEST_F(ProjectFile, DamagedFilesLoadOrFailCleanly)
{
    TProjectDoc source(300, 290);
    BuildRichDocument(source);
    const WString path = SaveInFolder(m_folder, source.m_doc, "fixture.kzp");
    ASSERT_FALSE(path.empty());
    const TBytes good = ReadFileBytes(path);
    const WString damaged = m_folder.Path("damaged.kzp");
    auto load = [&](const TBytes& bytes) {
        WriteFileBytes(damaged, bytes);
        TProjectDoc doc(8, 8);
        TProjectLoadInfo loadInfo = PixelLoad();
        loadInfo.m_updateCaches = true;
        return LoadProject(doc.m_doc, damaged, nullptr, loadInfo, nullptr);
    };
    // Cut anywhere: the lengths no longer match the file.
    for (size_t length = 0; length < good.size(); length += 1 + length / 64)
        EXPECT_FALSE(load(TBytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
    // Cut inside the binary part with the header following the cut.
    const uint32_t binStart = 20 + WordAt(good, 12);
    for (size_t length = binStart; length < good.size(); length += 401) {
        TBytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        const uint32_t binLength = static_cast<uint32_t>(length - binStart);
        for (int i = 0; i < 4; ++i)
            cut[16 + i] = static_cast<uint8_t>(binLength >> (8 * i));
        load(cut);
    }
    // Random bit flips, seeded.
    std::mt19937 random(20260102);
    for (int trial = 0; trial < 60; ++trial) {
        TBytes flipped = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            const size_t at = random() % flipped.size();
            flipped[at] = static_cast<uint8_t>(flipped[at] ^ (1u << (random() % 8)));
        }
        load(flipped);
    }
}

// Importing adds the project's layers above the current layer with their
// pixels, names and modes, the last one current; the document's own size
// and layers stay.
TEST_F(ProjectFile, ImportAddsTheLayersAboveTheCurrentOne)
{
    TProjectDoc source(64, 48);
    CMangaLayer* lower = source.Add(4);
    lower->SetName(u"ink");
    lower->SetMode(2);
    lower->m_image32.FillRect(0, 0, 10, 10, TPixel32{0xFF0000FFu});
    CMangaLayer* upper = source.Add(4);
    upper->SetName(u"tone");
    upper->m_image32.FillRect(20, 20, 5, 5, TPixel32{0xFF00FF00u});
    const WString path = SaveInFolder(m_folder, source.m_doc, "import.kzp");
    ASSERT_FALSE(path.empty());

    TProjectDoc target(64, 48);
    target.Add(4)->SetName(u"bottom");
    target.Add(4)->SetName(u"top");
    target.m_doc.SetCurrentLayer(0);
    ASSERT_EQ(PROJECT_IMPORT_DONE, Import(target.m_doc, path));
    CMangaDoc& doc = target.m_doc;
    ASSERT_EQ(4, doc.GetLayerCount());
    EXPECT_EQ(u"bottom", doc.GetLayer(0)->GetName());
    EXPECT_EQ(u"ink", doc.GetLayer(1)->GetName());
    EXPECT_EQ(u"tone", doc.GetLayer(2)->GetName());
    EXPECT_EQ(u"top", doc.GetLayer(3)->GetName());
    EXPECT_EQ(2, doc.GetCurrentIndex());
    EXPECT_EQ(2, doc.GetLayer(1)->GetMode());
    EXPECT_EQ(0xFF0000FFu, doc.GetLayer(1)->m_image32.GetPixel(5, 5).m_v);
    EXPECT_EQ(0xFF00FF00u, doc.GetLayer(2)->m_image32.GetPixel(22, 22).m_v);
    EXPECT_EQ(64, doc.GetWidth());
    EXPECT_NE(doc.GetLayer(1)->GetId(), doc.GetLayer(0)->GetId());
}

// A file that does not verify, or a current layer inside a folder, adds
// nothing.
TEST_F(ProjectFile, ImportOfADamagedFileAddsNothing)
{
    TProjectDoc source(32, 32);
    source.Add(4)->m_image32.FillRect(0, 0, 8, 8, TPixel32{0xFF0000FFu});
    const WString path = SaveInFolder(m_folder, source.m_doc, "whole.kzp");
    ASSERT_FALSE(path.empty());
    TBytes bytes = ReadFileBytes(path);
    bytes.resize(bytes.size() - 10);
    const WString damaged = m_folder.Path("damaged.kzp");
    WriteFileBytes(damaged, bytes);
    // The pixel entry the XML names is missing: the container is sound.
    const WString missing = PackXmlProject(
        m_folder, "<Ostrel><Layers><Layer width=\"3\" height=\"3\" bin=\"layer0img\" type=\"32bpp\"/></Layers></Ostrel>");

    TProjectDoc target(32, 32);
    target.Add(4);
    for (const WString& file : {damaged, missing, m_folder.Path("absent.kzp")}) {
        EXPECT_EQ(PROJECT_IMPORT_INVALID, Import(target.m_doc, file));
        EXPECT_EQ(1, target.m_doc.GetLayerCount());
    }
    CMangaLayer* folder = target.Add(6);
    CMangaLayer* inside = target.Add(4);
    inside->SetParentId(folder->GetId());
    target.m_doc.UpdateParentIndices();
    target.m_doc.SetCurrentLayer(2);
    EXPECT_EQ(PROJECT_IMPORT_POSITION, Import(target.m_doc, path));
    EXPECT_EQ(3, target.m_doc.GetLayerCount());
}

// The layers are counted against the room left under the 1024-layer limit
// first: a project that does not fit adds none, one that just fits comes in.
TEST_F(ProjectFile, ImportBeyondTheLayerLimitAddsNothing)
{
    auto save = [this](int layers, const char* name) {
        TProjectDoc source(16, 16);
        for (int i = 0; i < layers; ++i)
            source.Add(4);
        const WString path = SaveInFolder(m_folder, source.m_doc, name);
        EXPECT_FALSE(path.empty());
        return path;
    };
    const WString eight = save(8, "eight.kzp");
    const WString four = save(4, "four.kzp");
    TProjectDoc target(16, 16);
    CMangaDoc& doc = target.m_doc;
    while (doc.GetLayerCount() < 1020)
        doc.InsertLayer(-1)->SetId(doc.GetNewLayerId());
    EXPECT_EQ(PROJECT_IMPORT_NO_ROOM, Import(doc, eight));
    EXPECT_EQ(1020, doc.GetLayerCount());
    EXPECT_EQ(1019, doc.GetCurrentIndex());
    EXPECT_EQ(PROJECT_IMPORT_DONE, Import(doc, four));
    EXPECT_EQ(1024, doc.GetLayerCount());
    EXPECT_EQ(PROJECT_IMPORT_NO_ROOM, Import(doc, four)); // full: no room, whatever the position
}

// A project of one colour layer named name, every pixel of the colour.
WString SaveOneColourProject(const CProjectFolder& folder, const char* file, const WString& name, TPixel32 colour)
{
    TProjectDoc project(64, 48);
    CMangaLayer* layer = project.Add(4);
    layer->SetName(name);
    layer->m_image32.FillRect(0, 0, 64, 48, colour);
    return SaveInFolder(folder, project.m_doc, file);
}

// Another project of the same size renamed over the path once the open has
// read the XML part (a sync client, another program's save): the layers come
// from the file the XML came from, never from the one now at the path.
TEST_F(ProjectFile, AProjectIsReadWholeFromTheFileOpenedFirst)
{
    const WString path = SaveOneColourProject(m_folder, "opened.kzp", u"first", TPixel32{0xFF102030});
    const WString other = SaveOneColourProject(m_folder, "other.kzp", u"later", TPixel32{0xFF302010});
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(GetFileLength(path), GetFileLength(other));
    std::string expected;
    {
        TLoadedProject first(path);
        ASSERT_TRUE(first.m_opened);
        expected = Fingerprint(first.m_doc);
    }
    CChunkReader chunks;
    ASSERT_TRUE(chunks.Open(path));
    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    ASSERT_TRUE(ReadProjectXmlPart(chunks.GetFile(), xml, binStart, binEnd));
    ASSERT_TRUE(RenameFile(other, path));
    TProjectDoc loaded(1, 1);
    TProjectLoadInfo info = PixelLoad();
    ASSERT_TRUE(ReadProjectXml(loaded.m_doc, xml, chunks, binStart, binEnd, nullptr, info, nullptr));
    EXPECT_EQ(expected, Fingerprint(loaded.m_doc)) << LineDiff(expected, Fingerprint(loaded.m_doc));
    // The path now leads to the other file: it opens as that one, whole.
    TLoadedProject now(path);
    ASSERT_TRUE(now.m_opened);
    EXPECT_EQ(u"later", now.m_doc.GetLayer(0)->GetName());
}

// A project opens, and its facts read, with no temporary folder to be had.
TEST_F(ProjectFile, ProjectsOpenWithoutATemporaryFolder)
{
    const WString path = PackXmlProject(
        m_folder, "<Ostrel width=\"9\" height=\"7\" dpi=\"350\"><Layers><Layer name=\"page #1\"/></Layers></Ostrel>");
    // A file in place of the temporary folder and of the cache folder that
    // stands in for it: nothing can be made there.
    const CScopedEnv noTemporaryFolder("TMPDIR", WStringToUtf8(path));
    const CScopedEnv noCacheFolder("XDG_CACHE_HOME", WStringToUtf8(path));
    ASSERT_TRUE(GetTempFolder().empty());
    TProjectDoc project(5, 5);
    EXPECT_TRUE(LoadProjectSimple(project.m_doc, path));
    EXPECT_EQ(9, project.m_doc.GetWidth());
    TProjectInfo info;
    ASSERT_TRUE(ReadProjectHeader(path, info));
    EXPECT_EQ(350, info.m_dpi);
    EXPECT_EQ(1, info.m_layerCount);
    EXPECT_EQ(u"1", ReadProjectLayerNames(path, u"#", u"@"));
}

} // namespace
} // namespace vask
