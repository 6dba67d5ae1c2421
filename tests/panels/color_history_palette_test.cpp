// The colour-history and palette panels.
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "controls/ui_hub.h"
#include "panels/widget_color_history.h"
#include "panels/widget_palette.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// The brush environment belongs to the engine and is shared by the tests, so a fore colour set in
// one is still there in the next. Tests that depend on it set it first.
vask::CBrushEnv* foreEnv()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// Reduces entries to their colours, so that a comparison ignores the names.
std::vector<uint32_t> colorsOf(const std::vector<PaletteEntry>& entries)
{
    std::vector<uint32_t> colors;
    for (const PaletteEntry& e : entries)
        colors.push_back(e.m_color);
    return colors;
}

// addColor takes no argument: it records the current fore colour, which therefore has to be set
// before the call.
void paint(WidgetColorHistory& history, uint32_t color)
{
    foreEnv()->SetForeColor(color);
    history.addColor();
}

// Has to be called before the action that opens the box. A modal box holds its caller until it is
// answered, so a call placed after the action would come too late.
void answerMessageBox(QMessageBox::StandardButton button)
{
    answerModal<QMessageBox>([button](QMessageBox* box) { box->button(button)->click(); });
}

// After the first two colours the list is BB, AA, and AA gets a name. Painting AA moves it up to
// give AA, BB, and painting BB gives BB, AA again. There are still two entries, the front one has
// the default name, and it is selected.
TEST(ColorHistoryTest, RepeatedColoursMoveToTheFront)
{
    theWindowHost();
    WidgetColorHistory history;
    EXPECT_FALSE(history.m_actClear->isEnabled());
    paint(history, 0xFF0000AAu);
    paint(history, 0xFF0000BBu);
    history.m_list->m_entries[1].m_name = u"named";
    paint(history, 0xFF0000AAu);
    paint(history, 0xFF0000BBu);
    EXPECT_EQ(colorsOf(history.m_list->m_entries), (std::vector<uint32_t>{0xFF0000BBu, 0xFF0000AAu}));
    EXPECT_EQ(history.m_list->m_entries[0].m_name, u"NONAME");
    EXPECT_EQ(history.m_list->m_list.m_selected, 0);
    EXPECT_TRUE(history.m_actDelete->isEnabled());
}

TEST(ColorHistoryTest, NeverMoreThan256Entries)
{
    theWindowHost();
    WidgetColorHistory history;
    std::vector<PaletteEntry>& entries = history.m_list->m_entries;
    // Fills the list to its limit with the colours 0xFF000000 to 0xFF0000FF, so that the low byte
    // of each is its starting index.
    entries.resize(256);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].m_color = 0xFF000000u + static_cast<uint32_t>(i);
    // A colour already at index 100 moves to the front: nothing is dropped.
    paint(history, 0xFF000064u);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[0].m_color, 0xFF000064u);
    EXPECT_EQ(entries[255].m_color, 0xFF0000FFu);
    // This colour is not in the list. It goes in front and the last entry, 0xFF0000FF, drops off,
    // which leaves 0xFF0000FE at the end.
    paint(history, 0xFFABCDEFu);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[0].m_color, 0xFFABCDEFu);
    EXPECT_EQ(entries[255].m_color, 0xFF0000FEu);
    // A longer list read from a file shrinks to the limit at the next colour.
    entries.resize(1000);
    paint(history, 0xFF123123u);
    EXPECT_EQ(entries.size(), 256u);
}

TEST(ColorHistoryTest, DeleteAndClear)
{
    theWindowHost();
    WidgetColorHistory history;
    paint(history, 0xFF000001u);
    paint(history, 0xFF000002u);
    // Adding a colour also selects it, so the selection has to be removed to reach the case where
    // onDelete has nothing to delete.
    history.m_list->m_list.ClearMarks();
    history.onDelete();  // no selection
    EXPECT_EQ(history.m_list->m_entries.size(), 2u);
    // New colours go in front, so index 1 is the one painted first, 0xFF000001.
    history.m_list->m_list.Select(1);
    history.onDelete();
    EXPECT_EQ(colorsOf(history.m_list->m_entries), (std::vector<uint32_t>{0xFF000002u}));
    answerMessageBox(QMessageBox::Cancel);
    history.onClear();
    EXPECT_EQ(history.m_list->m_entries.size(), 1u);
    answerMessageBox(QMessageBox::Ok);
    history.onClear();
    EXPECT_TRUE(history.m_list->m_entries.empty());
    EXPECT_FALSE(history.m_actDelete->isEnabled());
}

TEST(ColorHistoryTest, ClickPicksTheSwatch)
{
    theWindowHost();
    WidgetColorHistory history;
    history.resize(200, 80);
    paint(history, 0xFF000001u);
    paint(history, 0xFF00FF00u);
    // Rendering the hidden widget applies its pending size and layout, so the click below meets
    // swatches at their real places.
    history.m_list->grab();
    // A fore colour of 0 is the transparent choice. Picking a swatch has to end it as well as set
    // the colour.
    foreEnv()->SetForeColor(0);
    // 14 pixels is the step from one swatch to the next, so this point is in the second one, which
    // holds the older colour.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(14 + 5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(history.m_list, &down);
    EXPECT_FALSE(foreEnv()->IsTransparentColor());
    EXPECT_EQ(foreEnv()->GetForeColor(), 0xFF000001u);
    EXPECT_EQ(history.m_list->m_list.m_selected, 1);
}

// These tests work on the main window's own palette panel, not a fresh one. SetUp copies the
// palettes before emptying them and TearDown puts the copy back, so colours don't leak between
// tests. Other state that a test changes, such as the lock, is its own to undo.
class PaletteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theWindowHost();
        m_palette = UIHub::instance()->m_widgetPalette;
        m_saved = m_palette->m_list->m_palettes;
        for (std::vector<PaletteEntry>& p : m_palette->m_list->m_palettes)
            p.clear();
        // Comes after the clearing, so the panel is refreshed for a palette that is already empty.
        m_palette->setCurrentPalette(0);
    }
    void TearDown() override
    {
        m_palette->m_list->m_palettes = m_saved;
        m_palette->setCurrentPalette(0);
    }

    std::vector<PaletteEntry>& palette(int n) { return m_palette->m_list->m_palettes[static_cast<size_t>(n)]; }

    WidgetPalette* m_palette = nullptr;
    std::array<std::vector<PaletteEntry>, WidgetPaletteList::kPaletteCount> m_saved;
};

// Entries 1 and 2 have the same colour, and the lower index wins. A colour that is not in the
// palette clears the selection, shows "---" as the name and disables deletion.
TEST_F(PaletteTest, SyncSelectsTheFirstSwatchOfTheSameRgb)
{
    std::vector<PaletteEntry>& colors = palette(0);
    colors.resize(3);
    colors[0].m_color = 0xFF010203u;
    colors[1].m_color = 0xFF0A0B0Cu;
    colors[1].m_name = u"teal";
    colors[2].m_color = 0xFF0A0B0Cu;
    foreEnv()->SetForeColor(0xFF0A0B0Cu);
    m_palette->syncPalette();
    EXPECT_EQ(m_palette->m_list->m_list.m_selected, 1);
    EXPECT_EQ(m_palette->m_nameLabel->text(), QStringLiteral("teal"));
    EXPECT_TRUE(m_palette->m_actDelete->isEnabled());
    foreEnv()->SetForeColor(0xFF999999u);
    m_palette->syncPalette();
    EXPECT_EQ(m_palette->m_list->m_list.m_selected, -1);
    EXPECT_EQ(m_palette->m_nameLabel->text(), QStringLiteral("---"));
    EXPECT_FALSE(m_palette->m_actDelete->isEnabled());
}

TEST_F(PaletteTest, ComboChoosesThePaletteWithoutSelection)
{
    EXPECT_EQ(m_palette->m_combo->count(), 16);
    EXPECT_EQ(m_palette->m_combo->itemText(15), QStringLiteral("#16"));
    palette(2).resize(2);
    // Gives the panel a selection first, so the -1 below shows that changing the palette removed
    // it.
    m_palette->m_list->m_list.Select(0);
    m_palette->onComboSelect(2);
    EXPECT_EQ(m_palette->m_list->currentPalette(), 2);
    EXPECT_EQ(m_palette->m_list->currentPaletteName(), QStringLiteral("#3"));
    EXPECT_EQ(m_palette->m_list->m_list.m_selected, -1);
    EXPECT_EQ(m_palette->m_nameLabel->text(), QStringLiteral("---"));
    EXPECT_TRUE(m_palette->hasColors());
    // Palettes are numbered 0 to 15, with names one higher. Index 16 is out of range and leaves
    // palette 2 shown.
    m_palette->setCurrentPalette(16);
    EXPECT_EQ(m_palette->m_list->currentPalette(), 2);
}

TEST_F(PaletteTest, DeleteAsksAndClearEmptiesTheShownPalette)
{
    // Uses a palette other than the first, so an action that always worked on palette 0 would fail
    // here.
    m_palette->setCurrentPalette(5);
    palette(5).resize(2);
    palette(5)[0].m_color = 0xFF000011u;
    palette(5)[1].m_color = 0xFF000022u;
    m_palette->m_list->m_list.Select(0);
    answerMessageBox(QMessageBox::Cancel);
    m_palette->onDelete();
    EXPECT_EQ(palette(5).size(), 2u);
    answerMessageBox(QMessageBox::Ok);
    m_palette->onDelete();
    EXPECT_EQ(colorsOf(palette(5)), (std::vector<uint32_t>{0xFF000022u}));
    answerMessageBox(QMessageBox::Ok);
    m_palette->clearPalette();
    EXPECT_FALSE(m_palette->hasColors());
}

TEST_F(PaletteTest, LockedPaletteStillPicksButNeverMoves)
{
    m_palette->resize(200, 120);
    palette(0).resize(3);
    for (size_t i = 0; i < 3; ++i)
        palette(0)[i].m_color = 0xFF000010u + static_cast<uint32_t>(i);
    // The lock blocks reordering by drag only: the press still picks the first swatch's colour,
    // and the order is the same after the release.
    m_palette->m_list->m_list.m_locked = true;
    m_palette->m_list->relayout();
    m_palette->m_list->grab();
    QWidget* grid = m_palette->m_list;
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(30, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
    QApplication::sendEvent(grid, &move);
    QApplication::sendEvent(grid, &up);
    EXPECT_EQ(foreEnv()->GetForeColor(), 0xFF000010u);
    EXPECT_EQ(colorsOf(palette(0)), (std::vector<uint32_t>{0xFF000010u, 0xFF000011u, 0xFF000012u}));
    // The panel is shared and TearDown restores only the colours and the current palette, so the
    // lock has to be lifted here.
    m_palette->m_list->m_list.m_locked = false;
}

} // namespace
