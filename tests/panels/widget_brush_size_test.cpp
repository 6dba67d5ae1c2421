// The brush-size panel over the main window's size list: the grid's layout,
// the wheel, clicks, the size steps and the list's editor; and the preset
// brush dialog adding to the main window's brush list.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/text_encoding.h"
#include "panels/brush_presets.h"
#include "controls/settings_lists.h"
#include "panels/dialog_brush_preset.h"
#include "dialogs/dialog_brush_size.h"
#include "tests/support/answer_modal.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "panels/widget_brush.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_size.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Tests the grid of brush sizes and the preset dialog against state that belongs to the main
// window. The grid reads its sizes from the window's list and writes a clicked one into the
// current stroke brush, so the fixture saves both and puts them back. Events go straight to the
// panel's handlers, and layouts are requested by hand because the panels made here are not shown.
// Modal dialogs are answered by a helper set up before the call that opens them.
class BrushSizePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_window = theWindowHost();
        m_saved = m_window->brushSizeList();
        // A known list, on which the expected rows and cells below depend.
        m_window->setBrushSizeList(defaultBrushSizes());
        m_brush = vask::GetMangaEngine()->GetBrushEnv()->GetStrokeBrush();
        ASSERT_NE(m_brush, nullptr);
        // The test reads the size through this pointer, so it must be the same brush that the
        // panels treat as current.
        ASSERT_EQ(m_brush, currentBrush());
        m_savedSize = m_brush->m_curR;
    }

    void TearDown() override
    {
        m_window->setBrushSizeList(m_saved);
        m_brush->m_curR = m_savedSize;
    }

    // Calls the handler directly with a vertical angle alone; the position has no part in these
    // tests.
    static void wheel(WidgetBrushSize& panel, int delta)
    {
        QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        panel.wheelEvent(&event);
    }

    // Moves carry no button and so count as hovering; a press and a release both carry theirs.
    static void mouse(WidgetBrushSize& panel, QEvent::Type type, int x, int y, Qt::MouseButton button)
    {
        QMouseEvent event(type, QPointF(x, y), button, type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button),
                          Qt::NoModifier);
        if (type == QEvent::MouseMove)
            panel.mouseMoveEvent(&event);
        else if (type == QEvent::MouseButtonPress)
            panel.mousePressEvent(&event);
        else
            panel.mouseReleaseEvent(&event);
    }

    CWindowHost* m_window = nullptr;
    std::vector<double> m_saved;
    vask::CBrushInfo* m_brush = nullptr;
    double m_savedSize = 0;
};

TEST_F(BrushSizePanelTest, TheGridFitsTheWidthAndTheWheelScrollsHalfARowANotch)
{
    WidgetBrushSize panel;
    EXPECT_EQ(panel.sizeHint(), QSize(260, 200));
    panel.resize(260, 100);
    // Brings the layout up to date by hand, as the panel is not shown.
    panel.relayout();
    // The scroll bar takes 20 of the 260 px, and the remaining 240 hold six cells of 40.
    EXPECT_EQ(panel.m_sizeView.m_columns, 6);
    EXPECT_EQ(panel.m_sizeView.m_rows, 5);
    EXPECT_EQ(panel.m_scrollBar->geometry(), QRect(240, 0, 20, 100));
    // Five rows of 50 px less the 100 px in view leave 150 px to scroll.
    EXPECT_EQ(panel.m_scrollBar->maximum(), 5 * 50 - 100);
    EXPECT_EQ(panel.m_scrollBar->singleStep(), 50);

    wheel(panel, -120);
    EXPECT_EQ(panel.m_scrollBar->value(), 25);
    // Half a notch is kept in a running total and moves nothing. The second half completes 120,
    // scrolls another 25 px and brings the total back to 0.
    wheel(panel, -60);
    EXPECT_EQ(panel.m_scrollBar->value(), 25);
    wheel(panel, -60);
    EXPECT_EQ(panel.m_scrollBar->value(), 50);
    EXPECT_EQ(panel.m_wheelTotal, 0);
    wheel(panel, 0);
    EXPECT_EQ(panel.m_scrollBar->value(), 50);
    wheel(panel, 120);
    EXPECT_EQ(panel.m_scrollBar->value(), 25);
}

TEST_F(BrushSizePanelTest, AClickOnACellSetsItsSizeAndCellsPastTheListSetNothing)
{
    WidgetBrushSize panel;
    panel.resize(260, 200);
    panel.relayout();
    // A value different from the sizes under test, so that a write, or its absence, shows.
    m_brush->m_curR = 33;
    // Row 1, column 3: the tenth size.
    mouse(panel, QEvent::MouseMove, 3 * 40 + 5, 60, Qt::NoButton);
    // x 125 is column 3 and y 60 is row 1, so the index is 1 * 6 + 3 = 9, the tenth size.
    EXPECT_DOUBLE_EQ(panel.hoveredSize(), 10);
    mouse(panel, QEvent::MouseButtonPress, 3 * 40 + 5, 60, Qt::LeftButton);
    EXPECT_TRUE(panel.m_sizeView.m_pressed);
    EXPECT_DOUBLE_EQ(m_brush->m_curR, 10);
    mouse(panel, QEvent::MouseButtonRelease, 3 * 40 + 5, 60, Qt::LeftButton);
    EXPECT_FALSE(panel.m_sizeView.m_pressed);

    // Two sizes leave four of the six cells in the first row empty.
    m_window->setBrushSizeList({3, 4});
    panel.relayout();
    m_brush->m_curR = 33;
    mouse(panel, QEvent::MouseMove, 5 * 40 + 5, 10, Qt::NoButton);
    // The hover index follows the grid, not the list: cell 5 is recorded although it has no size.
    // A hovered size of 0 means none, and the press then leaves the brush at 33.
    EXPECT_EQ(panel.m_sizeView.m_hover, 5);
    EXPECT_DOUBLE_EQ(panel.hoveredSize(), 0);
    mouse(panel, QEvent::MouseButtonPress, 5 * 40 + 5, 10, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(m_brush->m_curR, 33);
    QEvent leave(QEvent::Leave);
    panel.leaveEvent(&leave);
    EXPECT_EQ(panel.m_sizeView.m_hover, -1);
}

TEST_F(BrushSizePanelTest, TheEditorReplacesTheListOnOkOnly)
{
    // The main window's own panel, not a new one, since the editor is opened through it.
    WidgetBrushSize& panel = *UIHub::instance()->m_widgetBrushSize;
    // Unsorted on purpose: the editor must show the sizes in list order and not rearrange them.
    m_window->setBrushSizeList({20, 5, 10});
    {
        DialogAnswer<DialogBrushSize> answer([](DialogBrushSize* dialog) {
            EXPECT_EQ(dialog->m_text->toPlainText(), QStringLiteral("20\n5\n10"));
            // Reset fills the dialog's text only. The rejection that follows must leave the
            // window's list as it was.
            dialog->m_reset->click();
            EXPECT_EQ(dialog->getSizes(), defaultBrushSizes());
            dialog->reject();
        });
        panel.onMenuEdit();
        // Without this check the test could pass although no dialog ever appeared.
        EXPECT_TRUE(answer.m_shown);
    }
    EXPECT_EQ(m_window->brushSizeList(), (std::vector<double>{20, 5, 10}));
    {
        DialogAnswer<DialogBrushSize> answer([](DialogBrushSize* dialog) {
            // An empty text is a valid answer: it gives an empty list and a grid of no rows.
            dialog->m_text->setPlainText(QString());
            dialog->accept();
        });
        panel.onMenuEdit();
        EXPECT_TRUE(answer.m_shown);
    }
    EXPECT_TRUE(m_window->brushSizeList().empty());
    EXPECT_EQ(panel.m_sizeView.m_rows, 0);
}

// ---- the preset brush dialog ----

TEST(BrushPresetDialogTest, OkInsertsTheChosenPresetAfterTheActiveBrushAndCancelNothing)
{
    theWindowHost();  // the brush panel is the main window's
    WidgetBrushList* list = UIHub::instance()->m_widgetBrush->list;
    // The list belongs to the main window and may hold brushes already, so the checks count from
    // here.
    const int count = list->brushCount();
    const int active = list->currentIndex();
    {
        DialogAnswer<DialogBrushPreset> answer([](DialogBrushPreset* dialog) { dialog->reject(); });
        runBrushPresetDialog();
        EXPECT_TRUE(answer.m_shown);
    }
    {
        // Closing the dialog window has to count as a cancel, just like a rejection.
        DialogAnswer<DialogBrushPreset> answer([](DialogBrushPreset* dialog) { dialog->close(); });
        runBrushPresetDialog();
        EXPECT_TRUE(answer.m_shown);
    }
    EXPECT_EQ(list->brushCount(), count);
    {
        DialogAnswer<DialogBrushPreset> answer([](DialogBrushPreset* dialog) { dialog->accept(); });
        runBrushPresetDialog();
    }
    ASSERT_EQ(list->brushCount(), count + 1);
    std::vector<vask::CBrushInfo>& brushes = list->boundBrushes();
    // Accepting without a choice takes preset 0, which goes directly behind the active brush.
    EXPECT_EQ(vask::ToQString(brushes[static_cast<size_t>(active + 1)].m_name), presetBrushName(0));
    {
        DialogAnswer<DialogBrushPreset> answer([](DialogBrushPreset* dialog) {
            dialog->m_combo->setCurrentIndex(3);
            // Called directly after the index is set, so the choice is handled whether or not the
            // combo box reports a change made by code.
            dialog->onComboSelect(3);
            dialog->accept();
        });
        runBrushPresetDialog();
    }
    ASSERT_EQ(list->brushCount(), count + 2);
    // The first insert became the active brush, so the second one goes behind it, at active + 2,
    // and is active in turn.
    EXPECT_EQ(list->currentIndex(), active + 2);
    EXPECT_EQ(vask::ToQString(list->boundBrushes()[static_cast<size_t>(active + 2)].m_name), presetBrushName(3));
}

} // namespace
