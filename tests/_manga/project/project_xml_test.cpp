/*
 * Tests how the XML part of a project file is written and read back. Most tests pass hand-written
 * XML to the fixture, which packs it into a project file, loads it into a document and keeps the
 * load's report for checking. The others save a document and look at the XML, the stored entries
 * or the reloaded pixels. Much of the expected behaviour concerns bad input: which values are
 * clamped, which fall back to a default, which end the reading of their element and which fail the
 * whole load.
 */
#include "_manga/core/chunk.h"
#include "_manga/core/text_encoding.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/support/rect_print.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace vask {
namespace {

// The hand-written documents in these tests begin with this declaration.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";

// The XML part of a project file, and where its binary part starts.
std::string XmlPartOf(const WString& path, int64_t& binStart)
{
    // Failure is reported with EXPECT because ASSERT needs a function returning void; the caller
    // then gets whatever text was read.
    std::string xml;
    int64_t binEnd = 0;
    EXPECT_TRUE(ReadProjectXmlPart(path, xml, binStart, binEnd));
    return xml;
}

// GoogleTest builds a new fixture for each test, so nothing carries over between tests. Within one
// test, repeated loads go into the same document.
class ProjectXml : public ::testing::Test {
protected:
    // Loads hand-written XML into a fresh 100 x 100 document.
    bool LoadXml(const std::string& xml, TProjectLoadInfo info = PixelLoad())
    {
        // The load fills in m_info, so a test can read missing layers and layer times from it
        // afterwards. The next call overwrites them.
        m_info = info;
        return LoadProject(m_project.m_doc, PackXmlProject(m_folder, xml), nullptr, m_info, nullptr);
    }
    // A document of three 32-bit layers inside "Ostrel" with the given "Layers" attributes.
    static std::string ThreeLayers(const std::string& layersAttributes)
    {
        // The layers get the ids 1 to 3 from the bottom up and name no pixel entry.
        std::string xml = kHead + "<Ostrel width=\"100\" height=\"80\"><Layers " + layersAttributes + ">";
        for (int i = 1; i <= 3; ++i) {
            xml += "<Layer name=\"L" + std::to_string(i) + "\" width=\"100\" height=\"80\" id=\"" + std::to_string(i) +
                   "\" type=\"32bpp\"/>";
        }
        return xml + "</Layers></Ostrel>";
    }

    // Declared first, so the clock is constructed before the document and destroyed after it.
    CFixedProjectClock m_clock;
    CProjectFolder m_folder;
    TProjectDoc m_project{100, 100};
    TProjectLoadInfo m_info;
};

// The longer side sets the scale: 1000 x 500 becomes 256 x 128.
TEST_F(ProjectXml, ThumbnailFitsTheDocumentInto256Square)
{
    TProjectDoc project(1000, 500);
    CMangaLayer* layer = project.Add(4);
    layer->m_image32.FillRect(0, 0, 1000, 500, TPixel32{0xFF336699u});
    layer->UpdateLevelsRect(0, 0, 1000, 500);
    const WString path = m_folder.Path("thumb.kzp");
    TProjectSaveInfo info;
    ASSERT_TRUE(SaveProject(project.m_doc, path, info));
    int64_t binStart = 0;
    EXPECT_NE(XmlPartOf(path, binStart).find("<Thumb width=\"256\" height=\"128\" bin=\"thumb\""), std::string::npos);
    TChunkHeader header;
    uint8_t* data = nullptr;
    ASSERT_TRUE(ReadChunkFromFile(path, binStart, "thumb", header, data));
    // 256 * 128 pixels of 4 bytes each.
    EXPECT_EQ(131072, header.m_rawSize);
    // Index 1000 is column 232 of row 3 (3 * 256 + 232). The source is one flat colour, so scaling
    // must leave it unchanged.
    EXPECT_EQ(0xFF336699u, reinterpret_cast<const uint32_t*>(data)[1000]);
    // The buffer belongs to the caller and is released with free, not delete.
    std::free(data);
}

TEST_F(ProjectXml, SettingsReadAsTheFormatSays)
{
    // Twelve radial sets and the vanishing one below make 13, more than a document keeps.
    std::string snaps;
    for (int i = 0; i < 12; ++i)
        snaps += "<Snap name=\"s" + std::to_string(i) + "\" type=\"radial\" x=\"4.9\" y=\"-3.5\"/>";
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"300\" height=\"200\" dpi=\"0\" bgColorR=\"258\" bgColorG=\"x\">" +
                        "<CreateTime time=\"4102444800\"/><UpdateTime rev=\"41\"/><Snaps>" + snaps +
                        "<Snap type=\"vanish\"><point x=\"1\" y=\"2\"/><point x=\"3\"/></Snap></Snaps>" +
                        "<Guides><Guide colorR=\"300\" colorG=\"7.9\" pos=\"2.5\" dir=\"1\"/></Guides>" +
                        "<ICCProfiles renderingIntent=\"Perceptual\"/><Animation onionSkin=\"true\" fps=\"0\"/>" +
                        "</Ostrel>"));
    CMangaDoc& doc = m_project.m_doc;
    EXPECT_EQ(300, doc.GetWidth());
    // A resolution of 0 is replaced by 600.
    EXPECT_EQ(600, doc.GetDpi());
    EXPECT_TRUE(doc.IsCheckerBG());
    EXPECT_FALSE(doc.IsCheckerDark());
    // Colour parts keep their low byte: 258 & 255 = 2. Red sits in bits 16 to 23.
    EXPECT_EQ(2u, (doc.GetBackgroundColor() >> 16) & 255u);
    EXPECT_EQ(int64_t(4102444800), doc.GetCreateTime()); // beyond 2038
    EXPECT_EQ(41, doc.GetRevision());
    // The first ten sets are kept in file order, so the last one is "s9" and the vanishing set is
    // dropped.
    ASSERT_EQ(10u, doc.GetSavedSnaps().size());
    EXPECT_EQ(SNAP_RADIAL, doc.GetSavedSnaps()[9].m_kind);
    // Fractions are cut towards zero: 4.9 gives 4 and -3.5 gives -3, not -4.
    EXPECT_EQ(4, doc.GetSavedSnaps()[9].m_centerX);
    EXPECT_EQ(-3, doc.GetSavedSnaps()[9].m_centerY);
    ASSERT_EQ(1u, doc.GetGuides().size());
    EXPECT_EQ(0xFF2C07E0u, doc.GetGuides()[0].m_color); // 300 & 255 = 44, 7.9 -> 7, blue kept
    EXPECT_EQ(1, doc.GetGuides()[0].m_direction);
    EXPECT_EQ(0, doc.GetColorManager()->GetRenderingIntent());
    // There is no "enabled" attribute here, so onionSkin="true" is enough to switch the animation
    // on.
    EXPECT_TRUE(doc.GetAnime()->IsEnabled());
    EXPECT_EQ(1, doc.GetAnime()->GetFps());
    EXPECT_EQ(1, doc.GetLayerCount()); // no "Layers": one new 32-bit layer
    EXPECT_TRUE(doc.GetLayer(0)->IsKind32());
}

// A point without "y" still counts, and its missing coordinate reads as 0.
TEST_F(ProjectXml, VanishPointsCountWhatWasRead)
{
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"10\" height=\"10\"><Snaps><Snap type=\"vanish\">" +
                        "<point x=\"1\" y=\"2\"/><point x=\"3\"/></Snap></Snaps></Ostrel>"));
    const TSavedSnap& snap = m_project.m_doc.GetSavedSnaps().at(0);
    EXPECT_EQ(SNAP_VANISH, snap.m_kind);
    EXPECT_EQ(2, snap.m_vanishCount);
    EXPECT_EQ(3.0, snap.m_vanish[1].x);
    EXPECT_EQ(0.0, snap.m_vanish[1].y);
}

// A set with more vanishing points than the ruler holds is dropped; numbers
// that do not parse ("nan", "inf") end a set's reading as elsewhere.
TEST_F(ProjectXml, SnapSetsWithTooManyVanishingPointsAreDropped)
{
    // One more than the four points a set can hold. The elements are identical, so cutting a fifth
    // of the string for "d" removes exactly one and leaves a full set that must be kept.
    std::string five;
    for (int i = 0; i < 5; ++i)
        five += "<point x=\"1\" y=\"2\"/>";
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"10\" height=\"10\"><Snaps>" +
                        "<Snap name=\"a\" type=\"vanish\">" + five + "</Snap>" +
                        "<Snap name=\"b\" type=\"curve\"><point x=\"1\" y=\"nan\"/></Snap>" +
                        "<Snap name=\"c\" type=\"para\" rad=\"inf\"/>" +
                        "<Snap name=\"d\" type=\"vanish\">" + five.substr(five.size() / 5) + "</Snap></Snaps></Ostrel>"));
    const std::vector<TSavedSnap>& snaps = m_project.m_doc.GetSavedSnaps();
    // "a" is dropped whole, not shortened to four points, so "b", "c" and "d" move to indices 0 to
    // 2.
    ASSERT_EQ(3u, snaps.size());
    EXPECT_EQ(u"b", snaps[0].m_name);
    // The set itself survives; the point with the unreadable coordinate is not added.
    EXPECT_TRUE(snaps[0].m_curve.empty());
    EXPECT_EQ(0.0, snaps[1].m_angle);
    EXPECT_EQ(4, snaps[2].m_vanishCount);
}

TEST_F(ProjectXml, FramesPerSecondAndAnimationFlags)
{
    // The rate is held between 1 and 120 and is 24 when absent. An explicit enabled="false" wins
    // over onionSkin="true".
    const struct {
        const char* attributes;
        int fps;
        bool enabled;
    } cases[] = {{"fps=\"500\"", 120, false},
                 {"", 24, false},
                 {"enabled=\"false\" onionSkin=\"true\"", 24, false},
                 {"fps=\"0\" onionSkin=\"true\"", 1, true}};
    // Every case loads into the same document, so a value left over from the case before would
    // show: 24 is expected right after 120.
    for (const auto& c : cases) {
        ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"10\" height=\"10\"><Animation " + c.attributes +
                            "/></Ostrel>"));
        EXPECT_EQ(c.fps, m_project.m_doc.GetAnime()->GetFps()) << c.attributes;
        EXPECT_EQ(c.enabled, m_project.m_doc.GetAnime()->IsEnabled()) << c.attributes;
    }
}

TEST_F(ProjectXml, ActiveBeyondTheStackMakesTheTopLayerCurrent)
{
    ASSERT_TRUE(LoadXml(ThreeLayers("active=\"5\"")));
    EXPECT_EQ(3, m_project.m_doc.GetLayerCount());
    // Index 5 lies past the top of three layers, so the current one becomes the last, index 2.
    EXPECT_EQ(2, m_project.m_doc.GetCurrentIndex());
    EXPECT_EQ(3, static_cast<int>(m_info.m_missingLayers.size())); // no pixel entries
    // A time is recorded for each layer even though its pixels are missing.
    EXPECT_EQ(3u, m_info.m_layerTimes.size());
}

// Appended layers get fresh ids. The file's ids only link its layers to its
// own folders: an id the document also uses (a hostile -1 lands on the
// highest id when shifted), a parent outside the file and an id the file
// gives twice never move the document's layers; a plain load keeps the
// stored ids.
TEST_F(ProjectXml, AppendGivesFreshIdsLinkedOnlyToTheFileFolders)
{
    // The document's highest id is 7 and its folder holds "member". The file below reuses 7 as a
    // parent id, so linking by raw ids would pull "stray" into that folder.
    CMangaDoc& doc = m_project.m_doc;
    CMangaLayer* member = m_project.Add(4);
    CMangaLayer* folder = m_project.Add(6);
    member->SetId(2);
    folder->SetId(7);
    member->SetParentId(7);
    doc.UpdateParentIndices();
    doc.SetCurrentLayer(1);
    const std::string layer = "<Layer width=\"50\" height=\"50\" ";
    // "A" comes before its folder "F", so parents can be resolved only once all layers are read.
    // "in" names id 6, which both "D1" and "D2" claim.
    const std::string xml = kHead + "<Ostrel width=\"50\" height=\"50\"><Layers>" +
                            layer + "name=\"A\" id=\"3\" parentId=\"1\" type=\"32bpp\"/>" +
                            layer + "name=\"F\" id=\"1\" type=\"folder\"/>" +
                            layer + "name=\"stray\" id=\"8\" parentId=\"7\" type=\"vector\"/>" +
                            layer + "name=\"neg\" id=\"-1\" type=\"folder\"/>" +
                            layer + "name=\"in\" id=\"5\" parentId=\"6\" type=\"vector\"/>" +
                            layer + "name=\"D1\" id=\"6\" type=\"folder\"/>" +
                            layer + "name=\"D2\" id=\"6\" type=\"folder\"/>" +
                            layer + "name=\"B\" id=\"4\" type=\"8bpp\"/>" + "</Layers></Ostrel>";
    TProjectLoadInfo info;
    info.m_append = true;
    ASSERT_TRUE(LoadXml(xml, info));
    EXPECT_EQ(100, doc.GetWidth()); // settings not read
    // The file has no "CreateTime" element, and the load reports that.
    EXPECT_EQ(1, m_info.m_noCreateTime);
    // Two layers of the document plus eight from the file. The document's own keep indices 0 and
    // 1, and the file's follow from index 2.
    ASSERT_EQ(10, doc.GetLayerCount());
    EXPECT_EQ(member, doc.GetLayer(0));
    EXPECT_EQ(2, member->GetId());
    EXPECT_EQ(7, member->GetParentId());
    EXPECT_EQ(7, folder->GetId());
    std::set<int32_t> ids;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        ids.insert(doc.GetLayer(i)->GetId());
    // A set drops duplicates, so ten entries mean that no two layers share an id.
    EXPECT_EQ(10u, ids.size());
    const struct {
        int32_t index;
        const char16_t* name;
        int32_t parentIndex; // -1 top level
    } expected[] = {{2, u"A", 3}, {3, u"F", -1}, {4, u"stray", -1}, {5, u"neg", -1},
                    {6, u"in", -1}, {7, u"D1", -1}, {8, u"D2", -1}, {9, u"B", -1}};
    for (const auto& e : expected) {
        const CMangaLayer* imported = doc.GetLayer(e.index);
        EXPECT_EQ(e.name, imported->GetName());
        // Fresh ids are not known in advance, so the expected parent is given as a stack index and
        // turned into its id here.
        EXPECT_EQ(e.parentIndex < 0 ? -1 : doc.GetLayer(e.parentIndex)->GetId(), imported->GetParentId())
            << WStringToUtf8(e.name);
    }
    // The topmost appended layer becomes the current one.
    EXPECT_EQ(9, doc.GetCurrentIndex());
    EXPECT_EQ(100, doc.GetLayer(9)->GetWidth()); // fitted to the document

    // The same file loaded without appending replaces the stack, so the indices now start at 0
    // with "A".
    ASSERT_TRUE(LoadXml(xml));
    ASSERT_EQ(8, doc.GetLayerCount());
    EXPECT_EQ(3, doc.GetLayer(0)->GetId());
    EXPECT_EQ(1, doc.GetLayer(0)->GetParentId());
    // The first layer to give an id keeps it; "D2" repeats 6 and gets another.
    EXPECT_EQ(6, doc.GetLayer(5)->GetId());
    EXPECT_NE(6, doc.GetLayer(6)->GetId());
    // Because 6 is given twice, "in" is linked to neither folder and stays at the top level.
    EXPECT_EQ(-1, doc.GetLayer(4)->GetParentId());
}

TEST_F(ProjectXml, BadNumbersEndTheirElementOrTheLoad)
{
    // A layer: what was read before the bad number stays, the rest is skipped.
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"40\" height=\"40\"><Layers>" +
                        "<Layer name=\"bad id\" width=\"40\" height=\"40\" id=\"x\" type=\"32bpp\"/>" +
                        "<Layer name=\"bad alpha\" width=\"40\" height=\"40\" id=\"5\" alpha=\"?\" type=\"8bpp\"/>" +
                        "<Layer name=\"huge\" width=\"70000\" height=\"40\" id=\"6\" type=\"32bpp\"/>" +
                        "<Layer name=\"16\" width=\"40\" height=\"40\" id=\"7\" type=\"16bpp\"/>" +
                        "<Layer name=\"vec\" width=\"40\" height=\"40\" id=\"8\" vectorCount=\"z\" type=\"vector\"/>" +
                        "</Layers></Ostrel>"));
    CMangaDoc& doc = m_project.m_doc;
    // Of the five elements, "bad alpha" and "vec" become layers. The unreadable id, the width of
    // 70000 and the type "16bpp" each leave no layer behind.
    ASSERT_EQ(2, doc.GetLayerCount());
    EXPECT_EQ(u"bad alpha", doc.GetLayer(0)->GetName());
    EXPECT_NE(5, doc.GetLayer(0)->GetId()); // ids not applied after the bad number
    EXPECT_TRUE(doc.GetLayer(1)->IsVector());
    EXPECT_EQ(4u, m_info.m_layerTimes.size()); // all but the oversized one

    // The document: a size that is not a number fails the load, document untouched.
    TProjectDoc untouched(64, 48);
    untouched.Add(4);
    CProjectFolder folder;
    // Exponent notation is not accepted as a size, and 9999999999 does not fit in 32 bits.
    for (const char* root : {"width=\"1e3\" height=\"10\"", "width=\"10\" height=\"10\" dpi=\"9999999999\""}) {
        TProjectLoadInfo info;
        EXPECT_FALSE(LoadProject(untouched.m_doc, PackXmlProject(folder, kHead + "<Ostrel " + root + "/>"), nullptr,
                                 info, nullptr));
        EXPECT_EQ(64, untouched.m_doc.GetWidth());
        EXPECT_EQ(1, untouched.m_doc.GetLayerCount());
    }
    TProjectLoadInfo info;
    // An unreadable creation time fails the whole load, whereas a bad number inside a layer ends
    // just that layer's element.
    EXPECT_FALSE(LoadProject(untouched.m_doc,
                             PackXmlProject(folder, kHead + "<Ostrel width=\"1\" height=\"1\"><CreateTime time=\"t\"/>"
                                                            "</Ostrel>"),
                             nullptr, info, nullptr));
}

// A small file of thousands of elements whose sizes do not parse loads as
// the one blank layer, recording no element's time (how long such a load
// takes as the count grows: load_unreadable in bench/project_file_bench.cpp).
TEST_F(ProjectXml, ThousandsOfUnreadableElementsMakeNoLayer)
{
    std::string xml = kHead + "<Ostrel width=\"40\" height=\"40\"><Layers>";
    for (int i = 0; i < 3000; ++i)
        xml += "<Layer name=\"L\" width=\"x\" height=\"40\" bin=\"layer0img\" type=\"32bpp\"/>";
    xml += "</Layers></Ostrel>";
    ASSERT_TRUE(LoadXml(xml));
    // This is the same single blank layer that a file without a "Layers" element gives.
    EXPECT_EQ(1, m_project.m_doc.GetLayerCount());
    EXPECT_TRUE(m_info.m_layerTimes.empty());
    // Each element names a pixel entry, but its reading ends at the width, so nothing is reported
    // as missing.
    EXPECT_TRUE(m_info.m_missingLayers.empty());
}

TEST_F(ProjectXml, LayerAttributesAndDefaults)
{
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"40\" height=\"40\"><Layers>" +
                        "<Layer name=\"m\" width=\"40\" height=\"40\" mode=\"add\" visible=\"no\" type=\"1bpp\"/>" +
                        "<Layer name=\"g\" width=\"40\" height=\"40\" mode=\"what\" color=\"FF000000\" " +
                        "halftoneType=\"circle\" halftoneLine=\"x\" halftoneDensityType=\"step\" type=\"8bpp\"/>" +
                        "<Layer name=\"v\" width=\"40\" height=\"40\" type=\"vector\"><S type=\"rect\"/></Layer>" +
                        "</Layers></Ostrel>"));
    CMangaDoc& doc = m_project.m_doc;
    ASSERT_EQ(3, doc.GetLayerCount());
    const CMangaLayer* mono = doc.GetLayer(0);
    // The mode "add" is held as two values, mode 3 together with m_lumi set to 1.
    EXPECT_EQ(3, mono->GetMode());
    EXPECT_EQ(1, mono->GetProp().m_lumi);
    // "no" does not hide a layer; a save marks a hidden one with visible="false".
    EXPECT_TRUE(mono->IsVisible());
    EXPECT_EQ(255, mono->GetAlpha());
    EXPECT_EQ(0u, mono->GetColor());
    const CMangaLayer* grey = doc.GetLayer(1);
    // An unknown mode name falls back to 1.
    EXPECT_EQ(1, grey->GetMode());
    EXPECT_EQ(0xFF000000u, grey->GetColor());
    EXPECT_EQ(1, grey->GetHalftoneType());
    // An unreadable line count leaves 60.
    EXPECT_EQ(60, grey->GetHalftoneLine());
    EXPECT_EQ(10, grey->GetProp().m_halftoneDensityValue);
    // The shape counts as an object although it has no attribute besides its type.
    EXPECT_EQ(1, doc.GetLayer(2)->GetVectorList().GetObjectCounter());
}

// Offsets whose far edge (offset + size) would leave the int range move
// back inside it: a layer's, a text's and a mask's.
TEST_F(ProjectXml, OffsetsBeyondTheIntRangeAreHeldInside)
{
    const std::string far = "ofsx=\"2147483647\" ofsy=\"-2147483648\"";
    ASSERT_TRUE(LoadXml(kHead + "<Ostrel width=\"40\" height=\"30\"><Layers>" +
                        "<Layer name=\"v\" width=\"40\" height=\"30\" " + far + " type=\"vector\"/>" +
                        "<Layer name=\"t\" width=\"40\" height=\"30\" " + far +
                        " tofsx=\"2147483647\" tofsy=\"-2147483648\" type=\"text\"/>" +
                        "<Layer name=\"m\" width=\"40\" height=\"30\" type=\"vector\">" +
                        "<LayerMask width=\"40\" height=\"30\" ofsx=\"2147483647\" ofsy=\"2147483640\"/></Layer>" +
                        "</Layers></Ostrel>"));
    CMangaDoc& doc = m_project.m_doc;
    ASSERT_EQ(3, doc.GetLayerCount());
    CMangaLayer& vector = *doc.GetLayer(0);
    CMangaLayer& text = *doc.GetLayer(1);
    // The right edge may not pass 2147483647, so x becomes 2147483647 - 40 = 2147483607. The
    // lowest y plus 30 is still in range and stays as given.
    EXPECT_EQ(TRect(2147483607, -2147483648, 40, 30),
              TRect(vector.GetOfsX(), vector.GetOfsY(), vector.GetWidth(), vector.GetHeight()));
    EXPECT_EQ(TRect(2147483607, -2147483648, 40, 30),
              TRect(text.GetOfsX(), text.GetOfsY(), text.GetWidth(), text.GetHeight()));
    // The text has offsets of its own (tofsx, tofsy), which are limited in the same way.
    EXPECT_EQ(TRect(2147483607, -2147483648, 40, 30), text.GetText().GetTextRect(text.m_image32));
    ASSERT_TRUE(doc.GetLayer(2)->HasMask());
    const CLayerMask& mask = *doc.GetLayer(2)->GetMask();
    // Here both axes overflow: 2147483640 + 30 is too large, so y becomes 2147483647 - 30 =
    // 2147483617.
    EXPECT_EQ(TRect(2147483607, 2147483617, 40, 30),
              TRect(mask.GetOfsX(), mask.GetOfsY(), mask.GetWidth(), mask.GetHeight()));
}

TEST_F(ProjectXml, HiddenLayerPixelsSkippedWithVisibleOnly)
{
    TProjectDoc source(60, 60);
    CMangaLayer* hidden = source.Add(4);
    hidden->SetVisible(false);
    hidden->m_image32.FillRect(0, 0, 60, 60, TPixel32{0xFF00FF00u});
    source.Add(4)->m_image32.FillRect(0, 0, 60, 60, TPixel32{0xFFFF0000u});
    const WString path = m_folder.Path("hidden.kzp");
    TProjectSaveInfo save;
    ASSERT_TRUE(SaveProject(source.m_doc, path, save));
    int64_t binStart = 0;
    EXPECT_NE(std::string::npos, XmlPartOf(path, binStart).find("visible=\"false\""));
    TProjectLoadInfo info = PixelLoad();
    info.m_visibleOnly = true;
    ASSERT_TRUE(LoadProject(m_project.m_doc, path, nullptr, info, nullptr));
    // Skipping the hidden layer is a choice of the caller, not a loss, so it is not listed.
    EXPECT_TRUE(info.m_missingLayers.empty());
    // The hidden layer is still at index 0 but reads as empty instead of green.
    EXPECT_EQ(0u, m_project.m_doc.GetLayer(0)->m_image32.GetPixel(5, 5).m_v);
    EXPECT_EQ(0xFFFF0000u, m_project.m_doc.GetLayer(1)->m_image32.GetPixel(5, 5).m_v);
}

TEST_F(ProjectXml, SaveCompactsUniformTilesAndFillsTheCreationTime)
{
    TProjectDoc project(256, 256);
    CMangaLayer* layer = project.Add(4);
    // Fills the four tiles of the 2 x 2 grid in the order (0, 0), (1, 0), (0, 1), (1, 1). Each is
    // a real tile that happens to hold a single colour.
    for (int32_t n = 0; n < 4; ++n)
        layer->m_image32.GetTileForWrite(n % 2, n / 2)->Fill(TPixel32{0xFF102030u});
    const WString first = m_folder.Path("first.kzp");
    const WString second = m_folder.Path("second.kzp");
    TProjectSaveInfo info;
    ASSERT_TRUE(SaveProject(project.m_doc, first, info));
    // Saving changes the document in memory too: each uniform tile is given up and its pointer
    // becomes null.
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(nullptr, layer->m_image32.m_tiles[n]);
    // The document had no creation time, so the save took it from the fixed clock.
    EXPECT_EQ(FixedProjectClock(), project.m_doc.GetCreateTime());
    EXPECT_EQ(1, project.m_doc.GetRevision());
    ASSERT_TRUE(SaveProject(project.m_doc, second, info));
    // Every save raises the revision by one, even when nothing else has changed.
    EXPECT_EQ(2, project.m_doc.GetRevision());
    TBytes a = ReadFileBytes(first);
    TBytes b = ReadFileBytes(second);
    const std::string revOne = "rev=\"1\"";
    const std::string revTwo = "rev=\"2\"";
    std::string textA = WithoutSaveId(a);
    // The two saves should differ in the save id and the revision alone. Both revision strings
    // have the same length, so the XML length stored in the file header still matches after the
    // replacement.
    textA.replace(textA.find(revOne), revOne.size(), revTwo);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files.
    EXPECT_TRUE(textA == WithoutSaveId(b));
}

} // namespace
} // namespace vask
