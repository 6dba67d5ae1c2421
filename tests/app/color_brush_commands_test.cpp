// test-program: own (makes its own Qt application object, one per process)
// The Color and Brush menus' commands, the default palette, the swatch files
// of the palettes and the list files of the sizes and the colour history.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_engine.h"
#include "app/main_window.h"
#include "controls/settings_lists.h"
#include "controls/swatch_list.h"
#include "host/app_context.h"
#include "panels/brush_size_steps.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/window_test_main.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Big-endian 16-bit words of a swatch file.
QByteArray words(std::initializer_list<int> values)
{
    // Each value becomes two bytes, high byte first, and bits above the low 16 are dropped: 0x8040
    // gives 0x80, 0x40, and 'A' gives 0x00, 0x41.
    QByteArray bytes;
    for (int v : values) {
        bytes.append(static_cast<char>((v >> 8) & 0xFF));
        bytes.append(static_cast<char>(v & 0xFF));
    }
    return bytes;
}

// A version 2 section of one RGB colour named "A".
QByteArray version2Section()
{
    // The first seven words are version 2, a count of one, colour space 0 (RGB) and the four
    // component words of pure red. The rest is the name: a zero word, the length 2, which counts
    // the closing zero, then 'A' and that zero. That makes 11 words or 22 bytes.
    return words({2, 1, 0, 0xFFFF, 0, 0, 0}) + words({0, 2, 'A', 0});
}

// A failed ASSERT_TRUE leaves only this helper, and the calling test runs on. The file is flushed
// and closed when it goes out of scope, so the bytes are on disk when the caller next opens the
// path.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Leaves out the names, so one comparison of the result covers the number, the order and the
// values of the colours.
std::vector<uint32_t> colorsOf(const std::vector<PaletteEntry>& entries)
{
    std::vector<uint32_t> colors;
    for (const PaletteEntry& entry : entries)
        colors.push_back(entry.m_color);
    return colors;
}

// Call this before the command that opens the dialog, because the command does not return while
// the modal dialog is up.
void answerFileDialog(const QString& path)
{
    answerModal<QFileDialog>([path](QFileDialog* dialog) {
        // "fileNameEdit" is the object name inside Qt's own file dialog, so this works only while
        // the native dialog is not used; otherwise findChild() finds nothing to type into.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        // QFileDialog::done() is protected, so the call goes through the public QDialog one and
        // still reaches the override. Calling done() also passes by QFileDialog::accept(), which
        // could ask about overwriting a file that exists.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
}

// One main window serves the whole suite, so palettes, brush sizes and swatch scale changed by one
// test are still changed in the next. Only the temporary folder is new for each test.
class ColorBrushCommandsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startAfresh(); }

    // The main window of a first start: its data folder empty.
    static void startAfresh()
    {
        // On the first call the pointer is null and the delete does nothing. Later the old window
        // has to go before the folder is emptied, so that nothing it might still write ends up in
        // the new start's data.
        delete s_window;
        const QString folder = AppContext::instance()->m_dataFolder;
        QDir(folder).removeRecursively();
        // removeRecursively() takes away the folder itself as well, so it is made again before the
        // window looks for it.
        QDir().mkpath(folder);
        s_window = new MainWindow;
    }

    static void TearDownTestSuite()
    {
        delete s_window;
        // A repeated run of the suite enters startAfresh() again, whose delete needs null here and
        // not the old address.
        s_window = nullptr;
    }

    // A fatal failure in SetUp() keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    MainWindow& window() { return *s_window; }
    // Gives the panel's own list, so tests fill a palette by writing to it directly. The index is
    // not checked and must be 0 to 15. The reference dies with the window, so take it again after
    // startAfresh().
    std::vector<PaletteEntry>& palette(int n) { return window().widgetPalette->m_list->m_palettes[static_cast<size_t>(n)]; }
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    static MainWindow* s_window;
    QTemporaryDir m_dir;
};

MainWindow* ColorBrushCommandsTest::s_window = nullptr;

// ---- default palette ----

TEST_F(ColorBrushCommandsTest, AFirstStartGivesPaletteZeroTheDefaultSwatchesAndLeavesTheOthersEmpty)
{
    startAfresh();  // the other tests change the palettes
    // Taken after startAfresh(), which deletes the window that an earlier reference would point
    // into.
    const std::vector<PaletteEntry>& first = palette(0);
    // Fatal on purpose: the lines below index up to 109 and would read past a shorter list.
    ASSERT_EQ(110u, first.size());
    EXPECT_EQ(0xFF000000u, first[0].m_color);
    EXPECT_EQ(0xFFE5E5E5u, first[9].m_color);
    EXPECT_EQ(0xFFFFF6DFu, first[10].m_color);
    EXPECT_EQ(0xFFFF0000u, first[103].m_color);
    EXPECT_EQ(0xFFFFFFFFu, first[109].m_color);
    // Three neighbouring pairs repeat a colour, each a swatch of its own.
    for (int i : {17, 20, 79})
        EXPECT_EQ(first[static_cast<size_t>(i)].m_color, first[static_cast<size_t>(i) + 1].m_color) << i;
    for (const PaletteEntry& entry : first) {
        EXPECT_EQ(u"NONAME", entry.m_name);
        // The top byte is the alpha, so each default swatch is opaque.
        EXPECT_EQ(0xFFu, entry.m_color >> 24);
    }
    for (int n = 1; n < 16; ++n)
        EXPECT_TRUE(palette(n).empty()) << n;
    // Appending keeps what the list held.
    std::vector<PaletteEntry> entries(2);
    // The two entries already there keep indexes 0 and 1. The 110 defaults follow, which makes 112
    // and puts the first default, black, at index 2.
    MainWindow::appendDefaultPalette(entries);
    EXPECT_EQ(112u, entries.size());
    EXPECT_EQ(0xFF000000u, entries[2].m_color);
}

// ---- swatch files ----

TEST_F(ColorBrushCommandsTest, SwatchImportTakesTheFirstSectionsRgbAndGreyOrRefusesTheFile)
{
    // The colour the palette holds before each import; a refused file must leave exactly this one.
    const std::vector<uint32_t> kept = {0xFF123456u};
    // RGB 0x80/0x40/0x20 (words 0x8080...), grey at no ink (white), a CMYK swatch skipped.
    const QByteArray first = words({1, 3, 0, 0x8080, 0x4040, 0x2020, 0, 8, 0, 0, 0, 0, 2, 1, 2, 3, 4});
    // A record is five words after the version and the count. "short" announces two records and
    // holds one, and it is refused whole, although its first record is complete. "no_colour"
    // announces none, and "only_cmyk" has nothing that can be taken over. In "then_version2" the
    // second section adds no swatch.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool accepted;
        std::vector<uint32_t> colors;
    } const cases[] = {
        {"rgb_grey_cmyk", first, true, {0xFF804020u, 0xFFFFFFFFu}},
        {"then_version2", first + version2Section(), true, {0xFF804020u, 0xFFFFFFFFu}},
        {"version2_only", version2Section(), false, kept},
        {"no_colour", words({1, 0}), false, kept},
        {"only_cmyk", words({1, 1, 2, 1, 2, 3, 4}), false, kept},
        {"short", words({1, 2, 0, 1, 2, 3, 0}), false, kept},
        {"empty", QByteArray(), false, kept},
    };
    for (const Case& c : cases) {
        // Filled again for each case, since an accepted import replaces the contents and the next
        // refusal needs a known colour and name to keep.
        palette(5).assign(1, PaletteEntry{kept[0], u"Kept"});
        writeBytes(path(c.name), c.bytes);
        EXPECT_EQ(c.accepted, window().importAco(path(c.name), 5)) << c.name;
        EXPECT_EQ(c.colors, colorsOf(palette(5))) << c.name;
        // The name tells the two outcomes apart as well: imported swatches are called NONAME,
        // while a refused file leaves "Kept".
        EXPECT_EQ(c.accepted ? u"NONAME" : u"Kept", palette(5)[0].m_name) << c.name;
    }
    EXPECT_FALSE(window().importAco(path("missing"), 5));
    // This file was accepted for palette 5 above, so the index 16, one past the last palette, is
    // what gets it refused.
    EXPECT_FALSE(window().importAco(path("rgb_grey_cmyk"), 16));
}

TEST_F(ColorBrushCommandsTest, SwatchExportWritesVersionOneAndReadsBack)
{
    palette(6) = {PaletteEntry{0xFF0A141Eu, u"One"}, PaletteEntry{0xFFFFFFFFu, u"Two"}};
    ASSERT_TRUE(window().exportAco(path("out.aco"), 6));
    QFile file(path("out.aco"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each colour byte fills both halves of its word, so 0x0A becomes 0x0A0A, and the fourth
    // component is 0. The names One and Two are not written.
    EXPECT_EQ(words({1, 2, 0, 0x0A0A, 0x1414, 0x1E1E, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0}), file.readAll());
    // Read into another palette, so the comparison cannot pass on what palette 6 already held.
    ASSERT_TRUE(window().importAco(path("out.aco"), 7));
    EXPECT_EQ(colorsOf(palette(6)), colorsOf(palette(7)));
    EXPECT_FALSE(window().exportAco(path("sixteen.aco"), 16));
    // The index is turned down without leaving an empty file behind.
    EXPECT_FALSE(QFile::exists(path("sixteen.aco")));
}

TEST_F(ColorBrushCommandsTest, PaletteExportsThatCannotBeWrittenWarnAndKeepTheOldFile)
{
    // The export commands take no index and write the current palette, so it has to be the one
    // filled on the next line.
    window().widgetPalette->setCurrentPalette(3);
    // Forty swatches make the output outgrow the limit of 64 set below: the swatch file alone
    // needs 4 + 40 * 10 = 404 bytes.
    palette(3).assign(40, PaletteEntry{0xFF102030u, u"Swatch"});
    const struct {
        const char* name;
        // A pointer to the menu command, so both exports go through the same steps.
        void (MainWindow::*command)();
        QString warning;
    } cases[] = {
        {"out.ini", &MainWindow::onColorExportPalette, textFile(3) + QStringLiteral("\n\n") + path("out.ini")},
        {"out.aco", &MainWindow::onColorExportACO, QStringLiteral("Save ACO Failed")},
    };
    for (const auto& c : cases) {
        // Written before the limit applies; these are the contents the failed export has to leave
        // alone.
        writeBytes(path(c.name), "old contents");
        answerFileDialog(path(c.name));
        // Has to exist before the command runs, as it answers the warning and records its text.
        MessageBoxesAnswered boxes;
        {
            // The inner block ends the limit right after the command, so the checks below and the
            // next case's setup run without it.
            const vask::CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            (window().*c.command)();
        }
        EXPECT_EQ(QStringList{c.warning}, boxes.m_texts) << c.name;
        QFile file(path(c.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("old contents"), file.readAll()) << c.name;
        // The folder holds the target alone, so the failed export left no half-written or
        // temporary file beside it.
        EXPECT_EQ(QStringList(QLatin1String(c.name)), QDir(m_dir.path()).entryList(QDir::Files)) << c.name;
        // The next case lists the same folder and expects only its own file there.
        file.remove();
    }
}

TEST_F(ColorBrushCommandsTest, ImportCommandWarnsAboutARefusedFileAndKeepsThePalette)
{
    window().widgetPalette->setCurrentPalette(2);
    palette(2).assign(1, PaletteEntry{0xFF010203u, u"Kept"});
    // A file with a version 2 section alone, which importAco() refuses.
    writeBytes(path("v2.aco"), version2Section());
    answerFileDialog(path("v2.aco"));
    MessageBoxesAnswered boxes;
    window().onColorImportACO();
    EXPECT_EQ(QStringList{QStringLiteral("Not supported ACO format")}, boxes.m_texts);
    EXPECT_EQ(std::vector<uint32_t>{0xFF010203u}, colorsOf(palette(2)));
}

TEST_F(ColorBrushCommandsTest, ColorMenuSwitchesThePanelsPickerKind)
{
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(0xFFFF0000u);
    WidgetColor* panel = window().widgetColor;
    EXPECT_EQ(panel->pickerMode(), 1);  // a wheel from the start
    window().onColorBar();
    EXPECT_EQ(panel->pickerMode(), 0);
    window().onColorWheel();
    // The panel is back on the wheel it started with, as the shared window goes on to other tests.
    EXPECT_EQ(panel->pickerMode(), 1);
}

TEST_F(ColorBrushCommandsTest, LargePaletteAndLockFromTheColorMenu)
{
    // The test needs the large swatches on entry. It switches size twice and the lock twice, so it
    // leaves both as it found them.
    WidgetPalette* palette = window().widgetPalette;
    WidgetColorHistory* history = window().widgetColorHistory;
    // Without "color/largePalette" the start shows the large swatches.
    window().onColorLargePalette();
    EXPECT_EQ(palette->swatchScale(), 1.0);
    EXPECT_EQ(history->m_list->m_list.GetScale(), 1.0);
    window().onColorLargePalette();
    EXPECT_EQ(palette->swatchScale(), 1.3);
    EXPECT_EQ(history->m_list->m_list.CellSize(), 18);
    window().onColorLockPalette();
    EXPECT_TRUE(palette->isLocked());
    window().onColorLockPalette();
    EXPECT_FALSE(palette->isLocked());
}

TEST_F(ColorBrushCommandsTest, LargeDisplayTogglesBothSwatchLists)
{
    // A reference to the panel's live list, so GetScale() below reads the scale after each
    // command.
    const vask::CSwatchList& history = window().widgetColorHistory->m_list->m_list;
    // A first start shows the large swatches; each command switches both lists.
    bool large = window().widgetPalette->swatchScale() > 1.0;
    // An even number of steps brings the shared window back to the size it had. The start is read
    // from the panel above, so the test does not depend on which size that was.
    for (int step = 0; step < 4; ++step) {
        window().onColorLargePalette();
        large = !large;
        const double expected = large ? 1.3 : 1.0;
        EXPECT_DOUBLE_EQ(expected, window().widgetPalette->swatchScale());
        EXPECT_DOUBLE_EQ(expected, history.GetScale());
    }
}

// ---- list files ----

TEST_F(ColorBrushCommandsTest, TwelveBrushSizesRoundTripAndAHistoryGapEndsTheColours)
{
    // Each of these values, 89.25 included, has an exact binary form, so the lists can be compared
    // without a tolerance.
    const std::vector<double> sizes = {0.5, 1, 1.5, 2, 3, 5, 8, 13, 21, 34, 55, 89.25};
    window().brushSizes = sizes;
    window().saveBrushSizes();
    EXPECT_EQ(sizes, readBrushSizeIni(window().brushSizeIniPath));
    // Sections 1 to 4 have only r, and the absent g and b count as 0, so [4] gives 0xFF050000.
    // Section 5 has no r and ends the list, so [6] is not reached and five colours remain.
    writeBytes(path("history.ini"), "[0]\nr=1\ng=1\nb=1\n[1]\nr=2\n[2]\nr=3\n[3]\nr=4\n[4]\nr=5\n[5]\ng=6\nb=6\n"
                                    "[6]\nr=7\n");
    const std::vector<PaletteEntry> history = readColorHistoryIni(path("history.ini"), 1000);
    ASSERT_EQ(5u, history.size());
    EXPECT_EQ(0xFF050000u, history[4].m_color);
}

// ---- brush commands ----

TEST(BrushSizeSteps, StepsMoveToTheNeighbouringPreset)
{
    const std::vector<double> presets = {1, 2, 5, 10};
    // A size between presets goes to its nearest neighbour: 3 steps to 2 or 5. A size on a preset
    // moves past it: 5 steps to 2 or 10. With no preset further on, the size stays, so 20 up
    // remains 20, while 20 down enters the list at 10.
    struct Case {
        double size;
        bool up;
        double expected;
    } const cases[] = {
        {1, false, 1},  {1, true, 2},   {3, false, 2},  {3, true, 5},  {5, false, 2},   {5, true, 10},
        {10, true, 10}, {10, false, 5}, {0.5, true, 1}, {0.5, false, 0.5}, {20, true, 20}, {20, false, 10},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.expected, stepBrushSize(c.size, presets, c.up)) << c.size << (c.up ? " up" : " down");
    // Without presets the size comes back unchanged in both directions.
    EXPECT_DOUBLE_EQ(7, stepBrushSize(7, {}, true));
    EXPECT_DOUBLE_EQ(7, stepBrushSize(7, {}, false));
    EXPECT_DOUBLE_EQ(4, stepBrushSize(3, {4}, true));
    EXPECT_DOUBLE_EQ(4, stepBrushSize(4, {4}, true));
}

TEST_F(ColorBrushCommandsTest, SizeCommandsStepTheCurrentBrushAndInitBaseResetsItsBasePoint)
{
    vask::CBrushInfo* brush = vask::GetMangaEngine()->GetBrushEnv()->GetStrokeBrush();
    ASSERT_NE(nullptr, brush);
    // 25 lies between two presets, so next gives 40 and previous 20; a second previous starts on
    // 20 and gives 10.
    window().brushSizes = {10, 20, 40};
    brush->SetSize(25, true);
    window().onBrushNextSize();
    EXPECT_DOUBLE_EQ(40, brush->GetSize());
    // Set back to 25, because from the 40 reached above the step down would give 20 as well and
    // would not show the search from between two presets.
    brush->SetSize(25, true);
    window().onBrushPrevSize();
    EXPECT_DOUBLE_EQ(20, brush->GetSize());
    window().onBrushPrevSize();
    EXPECT_DOUBLE_EQ(10, brush->GetSize());

    // No document is open.
    brush->SetPointerPos(12.5, 30);
    // The base point becomes -1, -1 and does not take the pointer position 12.5, 30 set just
    // before.
    window().onBrushInitBase();
    EXPECT_DOUBLE_EQ(-1.0, brush->m_params.m_basePointX);
    EXPECT_DOUBLE_EQ(-1.0, brush->m_params.m_basePointY);
}

TEST_F(ColorBrushCommandsTest, PreviousAndNextTakeTheNearestSizeBelowAndAbove)
{
    vask::CBrushInfo* brush = vask::GetMangaEngine()->GetBrushEnv()->GetStrokeBrush();
    ASSERT_NE(brush, nullptr);
    // The brush belongs to the engine and outlives this test, so its size is put back at the end.
    const double savedSize = brush->m_curR;
    QLineEdit* sizeEdit = window().widgetBrushControl->m_sizeEdit;
    const std::vector<double> builtIn = defaultBrushSizes();
    // Deliberately unsorted: from 10 the commands must find 5 and 20 by value, not by position in
    // the list.
    const std::vector<double> typed = {20, 5, 10};
    // expected -1: nothing is set.
    struct Case {
        const std::vector<double>* list;
        double size;
        bool next;
        double expected;
    } const cases[] = {
        {&builtIn, 6, true, 7},    {&builtIn, 6, false, 5},    {&builtIn, 7, true, 10},  {&builtIn, 7, false, 5},
        {&builtIn, 2000, true, 2000}, {&builtIn, 0.5, false, 0.5}, {&builtIn, 0.3, false, -1}, {&builtIn, 0.3, true, 0.5},
        {&builtIn, 2500, true, -1}, {&typed, 10, false, 5},    {&typed, 10, true, 20},   {&typed, 5, true, 10},
        {&typed, 20, false, 10},   {&typed, 12, false, 10},    {&typed, 4, false, -1},   {&typed, 20, true, 20},
    };
    for (const Case& c : cases) {
        window().brushSizes = *c.list;
        brush->m_curR = c.size;
        // No command writes this text, so finding it afterwards proves that the field was left
        // alone even where the size is the same.
        sizeEdit->setText(QStringLiteral("untouched"));
        if (c.next)
            window().onBrushNextSize();
        else
            window().onBrushPrevSize();
        const bool set = c.expected >= 0;
        EXPECT_DOUBLE_EQ(brush->m_curR, set ? c.expected : c.size) << c.size << (c.next ? " next" : " previous");
        EXPECT_EQ(sizeEdit->text(), set ? QString::number(c.expected) : QStringLiteral("untouched")) << c.size;
    }
    // With an empty list both commands leave the brush as it is.
    window().brushSizes.clear();
    brush->m_curR = 7;
    window().onBrushNextSize();
    window().onBrushPrevSize();
    EXPECT_DOUBLE_EQ(brush->m_curR, 7);
    brush->m_curR = savedSize;
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
