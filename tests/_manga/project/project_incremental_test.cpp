#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_incremental.h"
#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace vask {
namespace {

// A 32-bit layer of the id filled with one colour.
CMangaLayer* AddFilled(TProjectDoc& project, int32_t id, uint32_t colour)
{
    CMangaLayer* layer = project.Add(4);
    layer->SetId(id);
    layer->m_image32.FillRect(0, 0, 200, 150, TPixel32{colour});
    return layer;
}

// The XML part of a project file without what differs from save to save
// (the identifier and the revision).
std::string ComparableXmlPart(const WString& path)
{
    const TBytes bytes = ReadFileBytes(path);
    const std::string xml = WithoutSaveId(TBytes(bytes.begin() + 20, bytes.begin() + 20 + WordAt(bytes, 12)));
    return std::regex_replace(xml, std::regex(" rev=\"[0-9]+\""), " rev=\"\"");
}

class ProjectIncremental : public ::testing::Test {
protected:
    WString Saved(CMangaDoc& doc, const char* name)
    {
        const WString path = SaveInFolder(m_folder, doc, name);
        EXPECT_FALSE(path.empty()) << name;
        return path;
    }

    bool SaveAgain(CMangaDoc& doc, const WString& previous, const WString& target)
    {
        return SaveProjectIncremental(doc, m_info, previous, target);
    }

    uint32_t LoadedPixel(const WString& path, int32_t index)
    {
        TLoadedProject loaded(path);
        EXPECT_TRUE(loaded.m_opened);
        EXPECT_TRUE(loaded.m_load.m_missingLayers.empty());
        return loaded.m_doc.GetLayer(index)->m_image32.GetPixel(10, 10).m_v;
    }

    CFixedProjectClock m_clock;
    CProjectFolder m_folder;
    TIncrementalSaveInfo m_info;
};

TEST_F(ProjectIncremental, UneditedDocumentCopiesEveryEntryAndEncodesNone)
{
    TProjectDoc source(300, 290);
    BuildRichDocument(source);
    const WString previous = Saved(source.m_doc, "previous.kzp");
    // Pixels changed behind the flags' back: only a copy keeps the saved ones.
    source.m_doc.GetLayer(3)->m_image32.FillRect(0, 0, 300, 290, TPixel32{0xFF00FF00u});
    source.m_doc.GetLayer(3)->GetMask()->m_image.FillRect(0, 0, 300, 290, TPixel16{7});
    const WString target = m_folder.Path("next.kzp");
    ASSERT_TRUE(SaveAgain(source.m_doc, previous, target));
    EXPECT_TRUE(VerifyProject(target));
    EXPECT_EQ(5u, m_info.m_phaseTimes.size());
    // Layers 1..5 and 8 have pixels; layer 4 also a mask; vector, folder, pen
    // and adjustment layers copy nothing.
    EXPECT_EQ(7, m_info.m_copiedEntries);
    for (const char* name : {"layer0img", "layer1img", "layer2img", "layer3img", "layer3mask", "layer4img", "layer7img"})
        EXPECT_EQ(StoredEntry(previous, name), StoredEntry(target, name)) << name;
    EXPECT_FALSE(StoredEntry(target, "layer3img").empty());
    EXPECT_EQ(LoadedPixel(previous, 3), LoadedPixel(target, 3));
    EXPECT_NE(0xFF00FF00u, LoadedPixel(target, 3));
    // Nothing is left beside the two files.
    EXPECT_EQ(QStringList({"next.kzp", "previous.kzp"}), m_folder.Files());
}

TEST_F(ProjectIncremental, EntriesFollowTheLayerIdNotTheIndex)
{
    TProjectDoc first(200, 150);
    AddFilled(first, 11, 0xFFFF0000u);
    first.Add(2)->SetId(12);
    AddFilled(first, 13, 0xFF0000FFu);
    const WString previous = Saved(first.m_doc, "previous.kzp");
    // The element of id 12 becomes a kind nobody reads: it makes no layer, so
    // the layer of id 13 is the second one loaded while its entry is the third.
    ReplaceInXmlPart(previous, "type=\"8bpp\"", "type=\"mystery\"");

    // The document as reopened, its layers in the other order and without
    // their pixels: whatever arrives came from the previous file.
    TProjectDoc reopened(200, 150);
    reopened.Add(4)->SetId(13);
    reopened.Add(4)->SetId(11);
    reopened.m_doc.ClearLayerModifiedFlags();
    RecordProjectFile(reopened.m_doc, previous, first.m_doc.GetProjectFileStamp().m_saveId);
    const WString target = m_folder.Path("next.kzp");
    ASSERT_TRUE(SaveAgain(reopened.m_doc, previous, target));
    EXPECT_EQ(0xFF0000FFu, LoadedPixel(target, 0));
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(target, 1));
}

TEST_F(ProjectIncremental, NewAndModifiedLayersAreEncodedAnew)
{
    TProjectDoc project(200, 150);
    AddFilled(project, 1, 0xFFFF0000u);
    CMangaLayer* edited = AddFilled(project, 2, 0xFF00FF00u);
    const WString previous = Saved(project.m_doc, "previous.kzp");
    edited->m_image32.FillRect(0, 0, 200, 150, TPixel32{0xFF123456u});
    edited->SetModified();
    // New, but its new flag cleared by other means: its id is not in the file.
    AddFilled(project, 3, 0xFF0000FFu)->SetModifiedFlag(false);
    const WString target = m_folder.Path("next.kzp");
    ASSERT_TRUE(SaveAgain(project.m_doc, previous, target));
    EXPECT_EQ(1, m_info.m_copiedEntries);
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(target, 0));
    EXPECT_EQ(0xFF123456u, LoadedPixel(target, 1));
    EXPECT_EQ(0xFF0000FFu, LoadedPixel(target, 2));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(project.m_doc.GetLayer(i)->NeedsSave()) << i;
}

TEST_F(ProjectIncremental, UnchangedVectorLayerKeepsItsMask)
{
    TProjectDoc project(200, 150);
    CMangaLayer* vector = project.Add(7);
    vector->CreateMask(false);
    vector->GetMask()->m_image.FillRect(5, 5, 20, 20, TPixel16{30000});
    const WString previous = Saved(project.m_doc, "previous.kzp");
    const WString target = m_folder.Path("next.kzp");
    ASSERT_TRUE(SaveAgain(project.m_doc, previous, target));
    EXPECT_EQ(StoredEntry(previous, "layer0mask"), StoredEntry(target, "layer0mask"));
    EXPECT_FALSE(StoredEntry(target, "layer0mask").empty());
}

TEST_F(ProjectIncremental, AnotherDocumentSavedOverThePreviousFileMeansAFullEncode)
{
    TProjectDoc mine(200, 150);
    AddFilled(mine, 1, 0xFFFF0000u);
    const WString previous = Saved(mine.m_doc, "previous.kzp");
    // Another window saves its own layer of id 1 to the same path.
    TProjectDoc other(200, 150);
    AddFilled(other, 1, 0xFF0000FFu);
    Saved(other.m_doc, "previous.kzp");
    const WString target = m_folder.Path("next.kzp");
    ASSERT_TRUE(SaveAgain(mine.m_doc, previous, target));
    EXPECT_EQ(0, m_info.m_copiedEntries);
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(target, 0));
    // An older writer's file (no save identifier) is never copied from either.
    const WString old = Saved(mine.m_doc, "old.kzp");
    ReplaceInXmlPart(old, "saveId=", "oldId=");
    RecordProjectFile(mine.m_doc, old, "");
    m_info = TIncrementalSaveInfo();
    ASSERT_TRUE(SaveAgain(mine.m_doc, old, m_folder.Path("after_old.kzp")));
    EXPECT_EQ(0, m_info.m_copiedEntries);
}

TEST_F(ProjectIncremental, DamagedPreviousFileMeansAFullEncode)
{
    struct TCase {
        const char* what;
        std::function<void(const WString&)> damage;
    } cases[] = {
        // One byte of the copied entry flipped on the disk.
        {"flipped byte",
         [](const WString& path) {
             TBytes bytes = ReadFileBytes(path);
             const std::string entry = StoredEntry(path, "layer0img");
             bytes[std::string(bytes.begin(), bytes.end()).find(entry) + entry.size() / 2] ^= 0x10;
             WriteFileBytes(path, bytes);
         }},
        {"entry named but missing", [](const WString& path) { ReplaceInXmlPart(path, "\"layer0img\"", "\"gone0img\""); }},
        {"checksum missing", [](const WString& path) { ReplaceInXmlPart(path, "binCrc=", "oldCrc="); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TProjectDoc project(200, 150);
        AddFilled(project, 1, 0xFFFF0000u);
        project.Add(4)->SetId(2);
        const WString previous = Saved(project.m_doc, "previous.kzp");
        const std::string saveId = project.m_doc.GetProjectFileStamp().m_saveId;
        const std::string sound = StoredEntry(previous, "layer0img");
        c.damage(previous);
        // Still the file this document wrote, as far as size, time and identifier
        // tell (damage on the disk leaves them as they were).
        RecordProjectFile(project.m_doc, previous, saveId);
        m_info = TIncrementalSaveInfo();
        const WString target = m_folder.Path("next.kzp");
        ASSERT_TRUE(SaveAgain(project.m_doc, previous, target));
        EXPECT_TRUE(VerifyProject(target));
        EXPECT_EQ(0xFFFF0000u, LoadedPixel(target, 0));
        EXPECT_EQ(sound, StoredEntry(target, "layer0img"));
        EXPECT_FALSE(project.m_doc.GetLayer(0)->NeedsSave());
    }
}

TEST_F(ProjectIncremental, SavedOverThePreviousFileLoadsAsAFullSave)
{
    TProjectDoc project(300, 290);
    BuildRichDocument(project);
    const WString path = Saved(project.m_doc, "doc.kzp");
    CMangaLayer* edited = project.m_doc.GetLayer(3);
    edited->m_image32.FillRect(5, 5, 40, 30, TPixel32{0xFF123456u});
    edited->SetModified();
    ASSERT_TRUE(SaveAgain(project.m_doc, path, path));
    // Every pixel entry but the edited layer's image and mask.
    EXPECT_EQ(5, m_info.m_copiedEntries);
    EXPECT_FALSE(edited->NeedsSave());
    EXPECT_TRUE(IsRecordedProjectFile(project.m_doc, path, m_info.m_saveId));
    EXPECT_EQ(QStringList({"doc.kzp"}), m_folder.Files());
    // The same document saved in full: the same XML but for the save
    // identifier, and the same bytes in every entry.
    const WString full = Saved(project.m_doc, "full.kzp");
    EXPECT_EQ(ComparableXmlPart(full), ComparableXmlPart(path));
    for (const char* name : {"layer0img", "layer1img", "layer2img", "layer3img", "layer3mask", "layer4img",
                             "layer7img", "layer3overlay0", "thumb"})
        EXPECT_EQ(StoredEntry(full, name), StoredEntry(path, name)) << name;
    EXPECT_EQ(0xFF123456u, LoadedPixel(path, 3));
}

TEST_F(ProjectIncremental, MissingPreviousFileSavesInFull)
{
    TProjectDoc project(200, 150);
    AddFilled(project, 1, 0xFFFF0000u);
    const WString full = m_folder.Path("full.kzp");
    ASSERT_TRUE(SaveAgain(project.m_doc, m_folder.Path("missing.kzp"), full));
    EXPECT_TRUE(VerifyProject(full));
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(full, 0));
}

// The new file as the fault hook finds it, before it is read back.
WString g_newFile;
std::function<bool(const WString&)> g_onNewFile;

bool OnNewFile(const WString& path)
{
    g_newFile = path;
    return g_onNewFile(path);
}

// Flips one byte of the file at offset from its start (negative: its end).
void FlipByte(const WString& path, int64_t offset)
{
    TBytes bytes = ReadFileBytes(path);
    bytes[static_cast<size_t>(offset < 0 ? static_cast<int64_t>(bytes.size()) + offset : offset)] ^= 0x10;
    WriteFileBytes(path, bytes);
}

TEST_F(ProjectIncremental, AFailureAfterWritingKeepsTheOldFile)
{
    struct TCase {
        const char* what;
        std::function<bool(const WString&)> fault;
    } cases[] = {
        {"interrupted", [](const WString&) { return false; }},
        // The disk gave back other bytes than were written: in the new XML
        // part, then in a copied entry's header.
        {"XML part damaged", [](const WString& path) { FlipByte(path, 40); return true; }},
        {"copied header damaged",
         [](const WString& path) {
             FlipByte(path, -(static_cast<int64_t>(StoredEntry(path, "layer1img").size()) + 100));
             return true;
         }},
    };
    SetIncrementalFaultHook(&OnNewFile);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        TProjectDoc project(200, 150);
        AddFilled(project, 1, 0xFFFF0000u);
        CMangaLayer* edited = AddFilled(project, 2, 0xFF00FF00u);
        const WString path = Saved(project.m_doc, "doc.kzp");
        const TBytes before = ReadFileBytes(path);
        const TProjectFileStamp stamp = project.m_doc.GetProjectFileStamp();
        edited->m_image32.FillRect(0, 0, 200, 150, TPixel32{0xFF123456u});
        edited->SetModified();
        g_onNewFile = c.fault;
        EXPECT_FALSE(SaveAgain(project.m_doc, path, path));
        EXPECT_EQ(before, ReadFileBytes(path));
        EXPECT_TRUE(edited->IsModified());
        EXPECT_EQ(stamp.m_saveId, project.m_doc.GetProjectFileStamp().m_saveId);
        EXPECT_EQ(QStringList({"doc.kzp"}), m_folder.Files());
        EXPECT_FALSE(g_newFile.empty());
        RemoveFile(path);
    }
    SetIncrementalFaultHook(nullptr);
}

TEST_F(ProjectIncremental, ACopiedPayloadThatReadsBackDamagedIsEncodedAnew)
{
    TProjectDoc project(200, 150);
    AddFilled(project, 1, 0xFFFF0000u);
    const WString path = Saved(project.m_doc, "doc.kzp");
    const std::string sound = StoredEntry(path, "layer0img");
    // The copy lands wrong (the last byte of the file is the copied payload's).
    g_onNewFile = [](const WString& file) { FlipByte(file, -1); return true; };
    SetIncrementalFaultHook(&OnNewFile);
    const bool saved = SaveAgain(project.m_doc, path, path);
    SetIncrementalFaultHook(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(sound, StoredEntry(path, "layer0img"));
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(path, 0));
    EXPECT_FALSE(project.m_doc.GetLayer(0)->NeedsSave());
}

} // namespace
} // namespace vask
