#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_incremental.h"
#include "_manga/project/project_save_info.h"
#include "tests/_manga/project/project_doc_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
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
        return SaveProjectIncremental(doc, m_info, previous, m_folder.Path("part.kzq"), m_folder.Path("part.kzqbin"),
                                      target);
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
    EXPECT_EQ(4u, m_info.m_phaseTimes.size());
    // Layers 1..5 and 8 have pixels; layer 4 also a mask; vector, folder, pen
    // and adjustment layers copy nothing.
    EXPECT_EQ(6u, m_info.m_copyTimes.size());
    for (const char* name : {"layer0img", "layer1img", "layer2img", "layer3img", "layer3mask", "layer4img", "layer7img"})
        EXPECT_EQ(StoredEntry(previous, name), StoredEntry(target, name)) << name;
    EXPECT_FALSE(StoredEntry(target, "layer3img").empty());
    EXPECT_EQ(LoadedPixel(previous, 3), LoadedPixel(target, 3));
    EXPECT_NE(0xFF00FF00u, LoadedPixel(target, 3));
    EXPECT_FALSE(FileExists(m_folder.Path("part.kzq")));
    EXPECT_FALSE(FileExists(m_folder.Path("part.kzqbin")));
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
    EXPECT_EQ(1u, m_info.m_copyTimes.size());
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
    EXPECT_TRUE(m_info.m_copyTimes.empty());
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(target, 0));
    // An older writer's file (no save identifier) is never copied from either.
    const WString old = Saved(mine.m_doc, "old.kzp");
    ReplaceInXmlPart(old, "saveId=", "oldId=");
    RecordProjectFile(mine.m_doc, old, "");
    ASSERT_TRUE(SaveAgain(mine.m_doc, old, m_folder.Path("after_old.kzp")));
    EXPECT_TRUE(m_info.m_copyTimes.empty());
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

TEST_F(ProjectIncremental, SamePathIsRefusedAndMissingPreviousSavesInFull)
{
    TProjectDoc project(200, 150);
    AddFilled(project, 1, 0xFFFF0000u);
    const WString previous = Saved(project.m_doc, "previous.kzp");
    const TBytes before = ReadFileBytes(previous);
    project.m_doc.GetLayer(0)->SetModified();
    const QString dir = QString::fromStdString(WStringToUtf8(m_folder.Path("")));
    QDir(dir).mkdir("sub");
    for (const WString& alias : {previous, m_folder.Path("sub/../previous.kzp")}) {
        EXPECT_FALSE(SaveAgain(project.m_doc, previous, alias));
        EXPECT_EQ(before, ReadFileBytes(previous));
        EXPECT_TRUE(project.m_doc.GetLayer(0)->IsModified());
    }
    EXPECT_TRUE(m_info.m_phaseTimes.empty());

    const WString full = m_folder.Path("full.kzp");
    ASSERT_TRUE(SaveAgain(project.m_doc, m_folder.Path("missing.kzp"), full));
    EXPECT_TRUE(VerifyProject(full));
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(full, 0));
}

TEST_F(ProjectIncremental, FastSaveNamesItsFilesInTheFolder)
{
    TProjectDoc project(200, 150);
    AddFilled(project, 1, 0xFFFF0000u);
    const WString previous = Saved(project.m_doc, "previous.kzp");
    const WString folder = m_folder.Path("");
    WString created;
    ASSERT_TRUE(SaveProjectFast(project.m_doc, m_info, previous, folder, created));
    const std::string name = WStringToUtf8(created.substr(folder.size()));
    EXPECT_EQ(0u, name.find("tmp_")) << name;
    EXPECT_EQ(name.size() - 4, name.rfind(".kzp")) << name;
    EXPECT_EQ(0xFFFF0000u, LoadedPixel(created, 0));
    const QStringList files = QDir(QString::fromStdString(WStringToUtf8(folder))).entryList(QDir::Files);
    EXPECT_EQ(2, files.size()) << files.join(",").toStdString();
}

} // namespace
} // namespace vask
