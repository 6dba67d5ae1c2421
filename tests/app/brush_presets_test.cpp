// test-program: own (makes its own Qt application object, one per process)
// The built-in brushes: preset kinds, the default brush set read from its
// folder, the default erasers and their restore.
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "app/brush_presets.h"
#include "app/debug_log.h"
#include "app/tool_windows.h"
#include "dialogs/dialog_debug.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// These tests check the built-in brushes at three levels: single preset kinds, the default set
// loaded from a folder of brush files, and the default erasers. When the folder is missing, the
// set is made from the preset kinds instead, so the expected length of the list depends on which
// source was used. The last step of the folder test runs the restore twice on the same lists to
// show that it replaces their contents. Names are compared as plain strings through the small
// helper here.
std::string nameOf(const vask::CBrushInfo& brush)
{
    return vask::ToQString(brush.m_name).toStdString();
}

TEST(BrushPresetsTest, PresetKindsHaveTheirNamesAndTypesAndOthersAreEmpty)
{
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
        {33, "Symmetry Rotate 2", vask::kBrushPen},  // no script resource: the reset brush
        {38, "Quillmoss", vask::kBrushBitmap},
        {40, "Quillmoss3", vask::kBrushRoller},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presetBrushName(c.kind), QString::fromLatin1(c.name)) << c.kind;
        vask::CBrushInfo brush;
        makePresetBrush(brush, c.kind);
        EXPECT_EQ(brush.GetType(), c.type) << c.kind;
    }
    vask::CBrushInfo pen;
    makePresetBrush(pen, 0);
    EXPECT_EQ(pen.m_curR, 15.0);
    EXPECT_EQ(nameOf(pen), "Pen");

    const vask::CBrushInfo reset;
    // Valid kinds run from 0 to kPresetBrushKinds - 1, so these two values lie just outside either
    // end.
    for (int kind : {-1, kPresetBrushKinds}) {
        EXPECT_TRUE(presetBrushName(kind).isEmpty()) << kind;
        vask::CBrushInfo brush;
        // The brush is changed first, so it can match a fresh one only if the call resets it.
        brush.SetTypeAir();
        brush.m_name = u"Kept?";
        makePresetBrush(brush, kind);
        EXPECT_EQ(brush.GetType(), reset.GetType()) << kind;
        EXPECT_TRUE(brush.m_name == reset.m_name) << kind;
        EXPECT_EQ(brush.m_curR, reset.m_curR) << kind;
    }
}

TEST(BrushPresetsTest, WithoutTheFolderTheListGetsThePresetKindsAndLogsEveryMissingFile)
{
    // The log window is opened before the load because the messages are counted in its text at the
    // end.
    showDebugLog();
    QTemporaryDir dir;
    std::vector<vask::CBrushInfo> brushes;
    appendDefaultBrushSet(brushes, dir.filePath(QStringLiteral("brush_preset/")));
    // Stops the test on a wrong size, as the loop below indexes the vector by kind.
    ASSERT_EQ(brushes.size(), static_cast<size_t>(kPresetBrushKinds));
    // A script kind whose script the program does not carry stays a reset brush.
    const QString resetName = vask::ToQString(vask::CBrushInfo().m_name);
    for (int kind = 0; kind < kPresetBrushKinds; ++kind) {
        // One script file stands for the whole group: if it is not in the resources, kinds 29 to
        // 37 are expected to keep the reset name.
        const bool scriptMissing = kind >= 29 && kind <= 37 && !QFile::exists(QStringLiteral(":/bs/marker.bs"));
        EXPECT_EQ(vask::ToQString(brushes[kind].m_name), scriptMissing ? resetName : presetBrushName(kind)) << kind;
    }
    // One line for each of the 100 files of the default set.
    EXPECT_EQ(debugLogWindow()->logText().count(QStringLiteral("path not found: ")), 100);
    debugLogWindow()->hide();
}

TEST(BrushPresetsTest, TheDefaultSetIsNamedFromTheTextTableAndRestoresWhole)
{
    QTemporaryDir dir;
    // File names are appended directly, so the folder must end in a slash.
    const QString folder = dir.path() + QLatin1Char('/');
    const QStringList& files = defaultBrushFiles();
    ASSERT_EQ(files.size(), 100);
    EXPECT_EQ(files.front(), QStringLiteral("001_4pen.kzb"));
    EXPECT_EQ(files.back(), QStringLiteral("100_quillmoss.kzb"));
    vask::CBrushInfo stored;
    // Every file stores this same name, so "4 Pen" and "Quillmoss" below cannot have come from the
    // files.
    stored.m_name = u"Name in the file";
    for (const QString& file : files)
        ASSERT_TRUE(vask::WriteBrushFile(vask::FromQString(folder + file), stored, u"", u""));
    // One brush is already in the list. The set is appended behind it, giving 1 + 100 = 101
    // entries with the first file at index 1.
    std::vector<vask::CBrushInfo> brushes(1);
    appendDefaultBrushSet(brushes, folder);
    ASSERT_EQ(brushes.size(), 101u);
    EXPECT_EQ(nameOf(brushes[1]), "4 Pen");
    EXPECT_EQ(nameOf(brushes[100]), "Quillmoss");
    // Both files were written from one record, yet the loaded brushes have different ids.
    EXPECT_NE(brushes[1].GetId(), brushes[2].GetId());

    // Restoring twice replaces, never adds: the set beside the program, or
    // the preset kinds where it is missing.
    std::vector<vask::CBrushInfo> erasers(3);
    // The lists go in with 101 brushes and 3 erasers, so leftovers would show up in the sizes.
    restoreBuiltInBrushes(brushes, erasers);
    const size_t once = brushes.size();
    EXPECT_TRUE(once == 100u || once == static_cast<size_t>(kPresetBrushKinds)) << once;
    restoreBuiltInBrushes(brushes, erasers);
    EXPECT_EQ(brushes.size(), once);
    EXPECT_EQ(erasers.size(), 7u);
}

TEST(BrushPresetsTest, TheSevenDefaultErasers)
{
    std::vector<vask::CBrushInfo> erasers;
    appendDefaultErasers(erasers);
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
    // Also keeps the index into the table of seven cases within range.
    ASSERT_EQ(erasers.size(), 7u);
    for (size_t i = 0; i < erasers.size(); ++i) {
        const vask::CBrushInfo& e = erasers[i];
        const vask::TUnifiedTip& block = e.m_unified.m_blocks[0];
        EXPECT_EQ(nameOf(e), cases[i].name) << i;
        EXPECT_EQ(e.GetType(), vask::kBrushErase) << i;
        EXPECT_EQ(e.m_curR, cases[i].size) << i;
        // Pressure drives the size of all seven, but the opacity of the soft and textured ones
        // alone.
        EXPECT_TRUE(block.m_sizeControl.m_enabled[vask::kInputPressure]) << i;
        EXPECT_EQ(block.m_opacityControl.m_enabled[vask::kInputPressure], cases[i].pressTrans) << i;
        EXPECT_DOUBLE_EQ(e.m_minR, cases[i].minR) << i;
        // Tests whether the edge is soft at all, not by how much.
        EXPECT_EQ(block.m_tips[0].m_softEdge != 0, cases[i].soft) << i;
        EXPECT_TRUE(block.m_textureFile == cases[i].texture) << i;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any test makes a window.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
