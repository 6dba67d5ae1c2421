// test-program: own (makes its own Qt application object, one per process)
// The built-in brushes: preset kinds, the default brush set read from its
// folder, the default erasers and their restore.
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_info.h"
#include "_manga/document/brush_preview.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "_manga/project/project_brush_images.h"
#include "panels/brush_presets.h"
#include "host/debug_log.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_debug.h"

#include "tests/panels/blocked_brush_folder.h"
#include "tests/support/file_size_limit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Converts to UTF-8 std::string, so names compare with plain literals and a failed check prints
// them readably.
std::string nameOf(const vask::CBrushInfo& brush)
{
    return vask::ToQString(brush.m_name).toStdString();
}

// Brush folders of a temporary settings folder while the object lives.
class TemporaryBrushFolders
{
public:
    // The three folders are created before the setters name them. The settings are reached through
    // free functions, not through this object, so a test makes one of these before it makes,
    // writes or reads brushes.
    TemporaryBrushFolders()
    {
        for (const char* name : {"brush_bitmap", "brush_script", "brush_texture"})
            QDir(m_dir.path()).mkdir(QLatin1String(name));
        // From here on a preset made in the test puts its tip in this temporary folder, which is
        // where path() looks for it.
        vask::SetBrushBitmapFolder(folder("brush_bitmap"));
        vask::SetBrushScriptFolder(folder("brush_script"));
        vask::SetBrushTextureFolder(folder("brush_texture"));
    }
    // Overwrites the settings with a fixed value instead of putting back what was there before, so
    // two of these objects must not overlap: the end of the inner one would take the folders from
    // the outer. The body runs before m_dir is destroyed, so the settings stop naming the
    // directory before it is deleted.
    ~TemporaryBrushFolders()
    {
        vask::SetBrushBitmapFolder(u"");
        vask::SetBrushScriptFolder(u"");
        vask::SetBrushTextureFolder(u"");
    }

    // With a null QString as file the result is the folder itself with a trailing slash, which is
    // how the refusal test lists a whole folder.
    QString path(const char* folderName, const QString& file) const
    {
        return m_dir.filePath(QLatin1String(folderName) + QLatin1Char('/') + file);
    }

private:
    // Ends the path with a slash, the same form the tests below build by hand so that folder +
    // file name is a complete path.
    vask::WString folder(const char* name) const
    {
        return vask::FromQString(m_dir.filePath(QLatin1String(name)) + QLatin1Char('/'));
    }

    // Deletes the directory and all the copied tips, scripts and textures when the object goes.
    QTemporaryDir m_dir;
};

// Whether any pixel of the image has some alpha.
bool hasInk(const vask::CImage32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            // Alpha is the top byte of the pixel value: 0x01000000 shifts down to 1 and counts as
            // ink, while 0x00FFFFFF shifts down to 0 and does not, whatever its colour bits say.
            if ((image.GetPixel(x, y).m_v >> 24) != 0)
                return true;
        }
    }
    return false;
}

// Samples kinds from across the range, then the first number outside it at either end.
TEST(BrushPresetsTest, PresetKindsHaveTheirNamesAndTypesAndOthersAreEmpty)
{
    TemporaryBrushFolders folders;
    // One list is passed to every call and looked at once at the end, so a refusal by any single
    // kind fails the test.
    TUnsavedFiles refused;
    const struct {
        int kind;
        const char* name;
        int type;
    } cases[] = {
        {0, "Pen", vask::kBrushPen},
        {3, "Pencil (Canvas)", vask::kBrushAir},
        {9, "Watercolor (Bleeding)", vask::kBrushWatercolor},
        {13, "Mix2", vask::kBrushMix},
        {15, "Edge Pen2", vask::kBrushEdge2},
        {18, "Leaf2", vask::kBrushScatterWc},
        {33, "Symmetry Rotate 2", vask::kBrushProgram},
        {38, "Quillmoss", vask::kBrushBitmap},
        {40, "Quillmoss3", vask::kBrushRoller},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presetBrushName(c.kind), QString::fromLatin1(c.name)) << c.kind;
        vask::CBrushInfo brush;
        EXPECT_TRUE(makePresetBrush(brush, c.kind, refused)) << c.kind;
        EXPECT_EQ(brush.GetType(), c.type) << c.kind;
    }
    vask::CBrushInfo pen;
    EXPECT_TRUE(makePresetBrush(pen, 0, refused));
    EXPECT_EQ(pen.m_curR, 15.0);
    EXPECT_EQ(nameOf(pen), "Pen");

    // A brush straight from its constructor is the measure of "empty" for the two kinds out of
    // range.
    const vask::CBrushInfo reset;
    // Valid kinds run from 0 to kPresetBrushKinds - 1, so these two are the nearest numbers on the
    // wrong side of each bound.
    for (int kind : {-1, kPresetBrushKinds}) {
        EXPECT_TRUE(presetBrushName(kind).isEmpty()) << kind;
        vask::CBrushInfo brush;
        // Given a type and a name first, so that a call which merely left the brush alone would
        // still show the old name below.
        brush.SetTypeAir();
        brush.m_name = u"Kept?";
        // True even though no preset has this number. False is what the call returns when a
        // preset's file could not be copied, as the refusal test below shows, so callers cannot
        // use the result to tell whether a kind exists.
        EXPECT_TRUE(makePresetBrush(brush, kind, refused));
        EXPECT_EQ(brush.GetType(), reset.GetType()) << kind;
        EXPECT_TRUE(brush.m_name == reset.m_name) << kind;
        EXPECT_EQ(brush.m_curR, reset.m_curR) << kind;
    }
    EXPECT_TRUE(refused.isEmpty());
}

TEST(BrushPresetsTest, WithoutTheFolderTheListGetsThePresetKindsAndLogsEveryMissingFile)
{
    TemporaryBrushFolders folders;
    showDebugLog();
    // Cleared before the call, so the lines counted below can only come from this test.
    debugLogWindow()->onClear(false);  // the window outlives the test
    QTemporaryDir dir;
    std::vector<vask::CBrushInfo> brushes;
    TUnsavedFiles refused;
    // The brush_preset folder is never created inside dir, so no file of the set can be found and
    // the list falls back to the preset kinds.
    appendDefaultBrushSet(brushes, dir.filePath(QStringLiteral("brush_preset/")), refused);
    // A missing file to read is only logged. The refused list is for files that could not be
    // written.
    EXPECT_TRUE(refused.isEmpty());
    // Must be an ASSERT: the loop below indexes brushes by kind and would run past the end of a
    // shorter list.
    ASSERT_EQ(brushes.size(), static_cast<size_t>(kPresetBrushKinds));
    for (int kind = 0; kind < kPresetBrushKinds; ++kind)
        EXPECT_EQ(vask::ToQString(brushes[kind].m_name), presetBrushName(kind)) << kind;
    // One line for each of the 100 names in defaultBrushFiles(), so the reading goes through the
    // whole list and does not give up at the first missing file.
    EXPECT_EQ(debugLogWindow()->logText().count(QStringLiteral("path not found: ")), 100);
    debugLogWindow()->hide();
}

// The default set read while the tip folder cannot take files (its path
// runs through a file): the brushes whose tips it would hold stay out, the
// others come in, and the folder is named once, with the reason.
TEST(BrushPresetsTest, ADefaultSetTheTipFolderCannotTakeNamesTheFolderOnce)
{
    TemporaryBrushFolders folders;
    TUnsavedFiles refused;
    vask::CBrushInfo pen;
    vask::CBrushInfo tipped;
    ASSERT_TRUE(makePresetBrush(pen, 0, refused));
    // Kind 38 uses a bitmap tip. It has to be made while the tip folder still works, because
    // making it copies the tip there.
    ASSERT_TRUE(makePresetBrush(tipped, 38, refused));
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QStringList& files = defaultBrushFiles();
    // Even indexes get the plain pen and odd ones the tipped brush, so 100 files split into 50 and
    // 50.
    for (int i = 0; i < files.size(); ++i)
        ASSERT_TRUE(vask::WriteBrushFile(vask::FromQString(folder + files[i]), i % 2 == 0 ? pen : tipped,
                                         vask::GetBrushBitmapFolder(), vask::GetBrushTextureFolder()));
    std::vector<vask::CBrushInfo> brushes;
    // Comes after the files are written, since writing takes the tip from the folder the getter
    // names at that moment. Blocking it earlier would spoil the set itself rather than the reading
    // of it.
    const CBlockedBrushFolder blocked(vask::GetBrushBitmapFolder, vask::SetBrushBitmapFolder);
    appendDefaultBrushSet(brushes, folder, refused);
    // The 50 pens only. The 50 tipped brushes are left out one by one without stopping the rest.
    EXPECT_EQ(brushes.size(), 50u);
    // The whole list is compared, so 50 refusals of the same folder must come down to this single
    // line. ENOTDIR is the reason because a part of the path is a file, and strerror gives text in
    // the local encoding, hence fromLocal8Bit.
    EXPECT_EQ(unsavedFileLines(refused),
              QStringList{blocked.path() + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(ENOTDIR)) +
                          QLatin1Char(')')});
}

TEST(BrushPresetsTest, TheDefaultSetIsNamedFromTheTextTableAndRestoresWhole)
{
    TemporaryBrushFolders folders;
    TUnsavedFiles refused;
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QStringList& files = defaultBrushFiles();
    ASSERT_EQ(files.size(), 100);
    EXPECT_EQ(files.front(), QStringLiteral("001_4pen.kzb"));
    EXPECT_EQ(files.back(), QStringLiteral("100_quillmoss.kzb"));
    // Every file holds this same brush, whose name is in none of the expected results. The names
    // checked below therefore cannot have come from the files.
    vask::CBrushInfo stored;
    stored.m_name = u"Name in the file";
    for (const QString& file : files)
        ASSERT_TRUE(vask::WriteBrushFile(vask::FromQString(folder + file), stored, u"", u""));
    // Starts with one brush already in the list, to show that the set is added behind it: 1 + 100
    // = 101, with the first file at index 1 and the last at index 100.
    std::vector<vask::CBrushInfo> brushes(1);
    appendDefaultBrushSet(brushes, folder, refused);
    ASSERT_EQ(brushes.size(), 101u);
    EXPECT_EQ(nameOf(brushes[1]), "4 Pen");
    EXPECT_EQ(nameOf(brushes[100]), "Quillmoss");
    // Two entries read from files with the same contents must still be told apart by id.
    EXPECT_NE(brushes[1].GetId(), brushes[2].GetId());

    // Restoring twice replaces, never adds: the set beside the program, or
    // the preset kinds where it is missing.
    std::vector<vask::CBrushInfo> erasers(3);
    // The lists go in with 101 brushes and 3 erasers, so appending would show in the sizes. Which
    // of the two brush counts comes out depends on whether the set lies beside the test program,
    // so both are accepted and the second call is held to the first.
    restoreBuiltInBrushes(brushes, erasers, refused);
    const size_t once = brushes.size();
    EXPECT_TRUE(once == 100u || once == static_cast<size_t>(kPresetBrushKinds)) << once;
    restoreBuiltInBrushes(brushes, erasers, refused);
    EXPECT_EQ(brushes.size(), once);
    // Seven after two restores, not 3 + 7 or 3 + 14.
    EXPECT_EQ(erasers.size(), 7u);
    EXPECT_TRUE(refused.isEmpty());
}

TEST(BrushPresetsTest, TheSevenDefaultErasers)
{
    std::vector<vask::CBrushInfo> erasers;
    // Takes no list of refused files, and this test sets up no brush folders: the erasers only
    // name their textures.
    appendDefaultErasers(erasers);
    // Erasers of one name differ by size alone, so the order of the rows matters. Each row is
    // matched by index.
    const struct {
        const char* name;
        double size;
        bool pressTrans;
        double minR;
        bool soft;
        const char16_t* texture;
    } cases[] = {
        {"Eraser", 8.5, false, 0, false, u""},
        {"Eraser", 30, false, 0, false, u""},
        {"Eraser (Soft)", 15, true, 0.6, true, u""},
        {"Eraser (Soft)", 50, true, 0.6, true, u""},
        {"Eraser (Soft)", 150, true, 0.6, true, u""},
        {"Eraser (Canvas)", 50, true, 0.6, true, u"preset_canvas.kzp"},
        {"Eraser (Sketchbook)", 50, true, 0.6, true, u"preset_sketch.kzp"},
    };
    ASSERT_EQ(erasers.size(), 7u);
    for (size_t i = 0; i < erasers.size(); ++i) {
        const vask::CBrushInfo& e = erasers[i];
        // Pressure, tip and texture settings are read from the first block, while size and minimum
        // size are read from the brush itself.
        const vask::TUnifiedTip& block = e.m_unified.m_blocks[0];
        EXPECT_EQ(nameOf(e), cases[i].name) << i;
        EXPECT_EQ(e.GetType(), vask::kBrushErase) << i;
        // Exact comparison works here because 8.5 and the whole numbers have exact binary forms.
        // The 0.6 below has none, so it is compared with EXPECT_DOUBLE_EQ.
        EXPECT_EQ(e.m_curR, cases[i].size) << i;
        EXPECT_TRUE(block.m_sizeControl.m_enabled[vask::kInputPressure]) << i;
        EXPECT_EQ(block.m_opacityControl.m_enabled[vask::kInputPressure], cases[i].pressTrans) << i;
        EXPECT_DOUBLE_EQ(e.m_minR, cases[i].minR) << i;
        EXPECT_EQ(block.m_tips[0].m_softEdge != 0, cases[i].soft) << i;
        EXPECT_TRUE(block.m_textureFile == cases[i].texture) << i;
    }
}

TEST(BrushPresetsTest, TipKindsCopyTheirTipIntoTheBitmapFolderAndDrawWithIt)
{
    TemporaryBrushFolders folders;
    // A tip of the same name already there is kept, not replaced.
    const QString ownLeaf = folders.path("brush_bitmap", QStringLiteral("bb_leaf2.png"));
    // Placed before any preset is made, so kind 18, whose tip has this name, finds the file taken.
    QImage own(8, 8, QImage::Format_ARGB32);
    own.fill(Qt::black);
    ASSERT_TRUE(own.save(ownLeaf));
    // The lambda closes the file before the presets are made. If it cannot be opened the result is
    // an empty array, which cannot equal the saved PNG at the end.
    const QByteArray ownBytes = [&] {
        QFile file(ownLeaf);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const struct {
        int kind;
        const char16_t* tip;
        int type;
    } cases[] = {
        {16, u"bb_hirafude_rnd.png", vask::kBrushBitmapWc}, {17, u"bb_leaf.png", vask::kBrushScatterWc},
        {18, u"bb_leaf2.png", vask::kBrushScatterWc},       {19, u"bb_flower.png", vask::kBrushScatter},
        {20, u"bb_particle.png", vask::kBrushScatter},      {21, u"bb_star.png", vask::kBrushScatter},
        {22, u"bb_star2.png", vask::kBrushScatter},         {23, u"bb_star3.png", vask::kBrushScatter},
        {24, u"bb_stalk.png", vask::kBrushRoller},          {25, u"bb_stalk2.png", vask::kBrushRoller},
        {26, u"bb_stalk3.png", vask::kBrushRoller},         {27, u"bb_arrow.png", vask::kBrushRoller},
        {28, u"bb_ramen.png", vask::kBrushRoller},          {38, u"bb_quillmoss.png", vask::kBrushBitmap},
        {39, u"bb_quillmoss2.png", vask::kBrushPattern},    {40, u"bb_quillmoss3.png", vask::kBrushRoller},
    };
    TUnsavedFiles refused;
    for (const auto& c : cases) {
        vask::CBrushInfo brush;
        EXPECT_TRUE(makePresetBrush(brush, c.kind, refused)) << c.kind;
        EXPECT_EQ(brush.GetType(), c.type) << c.kind;
        EXPECT_EQ(vask::ToQString(brush.m_name), presetBrushName(c.kind)) << c.kind;
        // The brush holds the bare file name, without the folder. The next check joins the two to
        // find the copy.
        EXPECT_TRUE(brush.m_unified.m_blocks[0].GetTipAt(0).m_file == c.tip) << c.kind;
        EXPECT_TRUE(QFile::exists(folders.path("brush_bitmap", vask::ToQString(c.tip)))) << c.kind;
        // A new image for each kind, so strokes of the kind before cannot satisfy hasInk.
        vask::CImage32 thumb(96, 48);
        EXPECT_EQ(vask::DrawBrushThumbnail(&brush, thumb, 1), "") << c.kind;
        EXPECT_TRUE(hasInk(thumb)) << c.kind;
    }
    EXPECT_TRUE(refused.isEmpty());
    QFile kept(ownLeaf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Compared byte by byte, so even the same picture saved anew would be noticed.
    EXPECT_EQ(kept.readAll(), ownBytes);
}

TEST(BrushPresetsTest, ScriptKindsBecomeProgramBrushesWithTheirScriptsParameters)
{
    TemporaryBrushFolders folders;
    // The three symmetry kinds, 31 to 33, are the ones with useBase set. Kind 31 declares no
    // parameters, so its caption and value are fillers that are not compared.
    const struct {
        int kind;
        const char16_t* script;
        int params;
        const char16_t* firstCaption;
        int firstValue;
        double size;
        bool useBase;
    } cases[] = {
        {29, u"marker.bs", 2, u"Opacity", 60, 12, false},  {30, u"moco.bs", 2, u"Density", 6, 30, false},
        {31, u"symm_x.bs", 0, u"", 0, 6, true},            {32, u"symm_rot.bs", 1, u"Copies", 6, 6, true},
        {33, u"symm_rot2.bs", 1, u"Copies", 4, 6, true},   {34, u"thorn.bs", 2, u"Length", 50, 10, false},
        {35, u"kakeami.bs", 2, u"Angle", 45, 20, false},   {36, u"mizutama.bs", 1, u"Interval", 50, 20, false},
        {37, u"analog.bs", 2, u"Roughness", 30, 5, false},
    };
    TUnsavedFiles refused;
    for (const auto& c : cases) {
        vask::CBrushInfo brush;
        EXPECT_TRUE(makePresetBrush(brush, c.kind, refused)) << c.kind;
        EXPECT_EQ(brush.GetType(), vask::kBrushProgram) << c.kind;
        EXPECT_EQ(vask::ToQString(brush.m_name), presetBrushName(c.kind)) << c.kind;
        EXPECT_TRUE(brush.m_params.m_scriptFile == c.script) << c.kind;
        EXPECT_TRUE(QFile::exists(folders.path("brush_script", vask::ToQString(c.script)))) << c.kind;
        EXPECT_EQ(brush.m_params.m_count, c.params) << c.kind;
        // With a count of 0, slot 0 belongs to no parameter and its contents are not checked.
        if (c.params > 0) {
            EXPECT_TRUE(brush.m_params.m_caption[0] == c.firstCaption) << c.kind;
            EXPECT_EQ(brush.m_params.m_value[0], c.firstValue) << c.kind;
        }
        EXPECT_EQ(brush.m_curR, c.size) << c.kind;
        EXPECT_EQ(brush.m_params.m_useBase != 0, c.useBase) << c.kind;
        // The script runs in the host and draws the sample stroke.
        vask::CImage32 thumb(96, 48);
        EXPECT_EQ(vask::DrawBrushThumbnail(&brush, thumb, 1), "") << c.kind;
        EXPECT_TRUE(hasInk(thumb)) << c.kind;
    }
    EXPECT_TRUE(refused.isEmpty());
}

TEST(BrushPresetsTest, ThePresetCanvasesAreInstalledAsEightBitTextures)
{
    TemporaryBrushFolders folders;
    TUnsavedFiles refused;
    // Has to run before the pencil is drawn below, which looks for its canvas in this folder.
    installPresetCanvases(refused);
    EXPECT_TRUE(refused.isEmpty());
    for (const char* name :
         {"preset_canvas.kzp", "preset_cloth.kzp", "preset_noise.kzp", "preset_noise2.kzp", "preset_sketch.kzp"}) {
        const QString path = folders.path("brush_texture", QLatin1String(name));
        vask::CImage8 texture;
        // An ASSERT, since the size of an image that failed to load says nothing.
        ASSERT_TRUE(vask::LoadProjectImage8(vask::FromQString(path), texture)) << name;
        EXPECT_EQ(texture.m_width, 256) << name;
        EXPECT_EQ(texture.m_height, 256) << name;
    }
    // The textured pencil finds its canvas there.
    vask::CBrushInfo pencil;
    EXPECT_TRUE(makePresetBrush(pencil, 3, refused));
    vask::CImage32 thumb(96, 48);
    EXPECT_EQ(vask::DrawBrushThumbnail(&pencil, thumb, 1), "");
    EXPECT_TRUE(hasInk(thumb));
}

// Names left in a folder, hidden ones too.
QStringList filesIn(const QString& folder)
{
    // Hidden names count so that a half-written file with a leading dot is seen as well. A folder
    // that does not exist also gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A brush folder that cannot take a preset's tip or script (a full disk, or
// a folder path whose parent is a file, which refuses root too) makes no
// brush and leaves no file there, and the refusal names the file it was to
// be, with the reason; so does a canvas that cannot be copied.
TEST(BrushPresetsTest, APresetWhoseFileCannotBeCopiedIsNotMadeAndIsNamed)
{
    TemporaryBrushFolders folders;
    // One kind with a tip and one with a script, each with the getter and setter of its own
    // folder, so only the folder under test is blocked.
    const struct {
        int kind;
        const char* folder;
        const char* file;
        CBlockedBrushFolder::TGetFolder getFolder;
        CBlockedBrushFolder::TSetFolder setFolder;
    } kinds[] = {{17, "brush_bitmap", "bb_leaf.png", vask::GetBrushBitmapFolder, vask::SetBrushBitmapFolder},
                 {29, "brush_script", "marker.bs", vask::GetBrushScriptFolder, vask::SetBrushScriptFolder}};
    for (const auto& k : kinds) {
        for (const bool fullDisk : {true, false}) {
            vask::CBrushInfo brush;
            // A known type and name, so the checks after the call can show that a refused preset
            // leaves the caller's brush as it was.
            brush.SetTypeAir();
            brush.m_name = u"Kept";
            TUnsavedFiles refused;
            // The line for the full disk: the path of the copy in the ordinary folder and the text
            // for EFBIG, the error of a write past the file size limit. The blocked case replaces
            // it, as its path and reason differ.
            QString expected = folders.path(k.folder, QLatin1String(k.file)) + QStringLiteral(" (") +
                               QString::fromLocal8Bit(std::strerror(EFBIG)) + QLatin1Char(')');
            if (fullDisk) {
                const vask::CFileSizeLimit limit(16);
                // Without the limit in force the copy would go through and the case would test
                // nothing.
                ASSERT_TRUE(limit.IsSet());
                EXPECT_FALSE(makePresetBrush(brush, k.kind, refused)) << k.kind;
            } else {
                const CBlockedBrushFolder blocked(k.getFolder, k.setFolder);
                EXPECT_FALSE(makePresetBrush(brush, k.kind, refused)) << k.kind;
                // Asked for while the blocked folder still exists, and kept in a variable that
                // outlives it for the comparison below.
                expected = blocked.refusedLine(k.file);
            }
            EXPECT_EQ(brush.GetType(), vask::kBrushAir) << k.kind << fullDisk;
            EXPECT_TRUE(brush.m_name == u"Kept") << k.kind << fullDisk;
            // Looks in the ordinary temporary folder in both cases. The null file name makes
            // path() return the folder itself.
            EXPECT_EQ(filesIn(folders.path(k.folder, QString())), QStringList()) << k.kind << fullDisk;
            // Joined into one string, so a second refusal would show up in the comparison and in
            // the failure message.
            EXPECT_EQ(unsavedFileLines(refused).join(QLatin1Char('|')).toStdString(), expected.toStdString());
        }
    }
    TUnsavedFiles refused;
    {
        // The inner block ends the limit's life before the folder and the refused list are
        // examined.
        const vask::CFileSizeLimit limit(16);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(copyToTextureFolder(QStringLiteral(":/images_brush/preset_canvas.kzp"), refused));
    }
    EXPECT_EQ(filesIn(folders.path("brush_texture", QString())), QStringList());
    ASSERT_EQ(refused.size(), 1);
    // The refusal names the copy that was to be made, not the resource it was read from.
    EXPECT_EQ(refused[0].m_path, folders.path("brush_texture", QStringLiteral("preset_canvas.kzp")));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to exist before the first widget, here the debug log window, and to stay until the tests
    // have run. It also takes Qt's own options out of argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
