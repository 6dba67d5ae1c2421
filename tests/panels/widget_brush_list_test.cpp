// The brush list panel: activation of the active entry, search, pointer,
// wheel and timer input, the context menus and the brush groups.
#include "tests/panels/blocked_brush_folder.h"
#include "tests/panels/brush_list_fixture.h"
#include "tests/support/answer_modal.h"
#include "tests/support/colour_contrast.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/brush/tool_state.h"
#include "panels/dialog_brush_edit.h"
#include "dialogs/dialog_brush_group_name.h"
#include "controls/ui_hub.h"
#include "panels/brush_presets.h"
#include "_manga/core/timing.h"
#include "_manga/pixel/global_options.h"
#include "tests/panels/brush_panel_hub.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "text/text_tables.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Drives a brush list widget with hand-built Qt events and direct handler calls, then compares its
// rows, its bound vectors and the engine's brush environment. The fixture stands its own control
// strip in the hub, so activations can be counted as updates. Brush environment and tool state
// belong to the engine and outlive a test, which is why set-up and tear-down put both into a known
// state. A derived fixture adds named groups for the tests of group deletion, moving and naming.
// Pointer comparisons matter here: the environment refers to entries inside the list's vectors,
// not to copies.
class CountingBrushControl : public WidgetBrushControl
{
public:
    void updateControl() override { ++m_updates; }
    int m_updates = 0;
};

vask::CBrushEnv* env()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

vask::CToolState* tools()
{
    return vask::GetMangaEngine()->GetToolState();
}

// A list of 40 numbered brushes (rows of 20 px in a 200 x 300 panel) bound
// for the brush tool, with a counting control strip in the hub.
class BrushListPanel : public ::testing::Test
{
protected:
    // The tool comes first because activation depends on the tool in use, and the vectors are
    // filled before the list is bound and an entry is selected.
    void SetUp() override
    {
        // The panels of a main window that other tests made stay out of it.
        m_hub.clear(&m_control);
        tools()->SetBrushTool();
        // At 20 px a row, 300 px show 15 of the 40 brushes, so the scrolling tests have rows left
        // to move to.
        m_list.resize(200, 300);
        m_list.m_brushes = numberedBrushes(40);
        m_list.m_erasers = numberedBrushes(3);
        m_list.setListKind(0);
        m_list.selectBrush(0);
        // Cleared last, so that activations made by the set-up itself do not count in a test.
        m_control.m_updates = 0;
    }

    // Runs while the list member still exists. The environment may point into the list's vectors
    // at this moment, so it is moved to its own default slot before the members are destroyed.
    void TearDown() override
    {
        tools()->SetBrushTool();
        env()->SetBrush(env()->GetDefaultBrush());
        m_hub.restore();
    }

    // A move with the default button stands for a drag with the left button held, and a move with
    // NoButton for plain hovering.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Qt reports the buttons still down after the event, so a release carries none while a
        // press carries its own button.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, m_list.mapToGlobal(at), button, held, Qt::NoModifier);
        // sendEvent delivers at once and leaves ownership with the caller, so the event can live
        // on the stack and the result can be checked on the next line.
        QApplication::sendEvent(&m_list, &event);
    }

    // Starts with a hover move, so the list has seen the pointer at the point before the press
    // arrives there.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        mouse(QEvent::MouseMove, at, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }

    // The angle is in eighths of a degree, 120 to a usual notch. The pixel delta stays empty, so
    // the angle is the sole source of movement.
    void wheel(QPoint angle)
    {
        QWheelEvent event(QPointF(50, 50), m_list.mapToGlobal(QPoint(50, 50)), QPoint(), angle, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_list, &event);
    }

    // Hands the list a timer event carrying its own timer id, so a test decides when a tick
    // happens instead of waiting for the clock.
    void tick()
    {
        QTimerEvent event(m_list.m_timerId);
        QApplication::sendEvent(&m_list, &event);
    }

    // Right-clicks at the point and hands the context menu's actions, by
    // text, to the check before the menu closes.
    void contextMenuAt(QPoint at, std::function<void(const QList<QAction*>&)> check)
    {
        bool shown = false;
        // Queued before the click, because the click does not return until the open menu is
        // closed. The callback runs inside that wait, which also keeps the locals it captures by
        // reference alive.
        QTimer::singleShot(20, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // An assertion here leaves just the callback. The flag then stays false and the check
            // after the click fails as well.
            ASSERT_NE(menu, nullptr);
            shown = true;
            check(menu->actions());
            // Ends the menu, so that the click that opened it can return.
            menu->close();
        });
        click(at, Qt::RightButton);
        EXPECT_TRUE(shown);
    }

    // Members are destroyed in reverse order, so the list goes first, while the control strip and
    // the hub helper still exist.
    BrushPanelHub m_hub;
    CountingBrushControl m_control;
    WidgetBrushList m_list;
};

// In either style the edit icon of the selected row stands out (3:1) from
// the selection it is drawn on.
TEST_F(BrushListPanel, TheSelectedRowsEditIconStandsOutInBothStyles)
{
    for (const bool dark : {false, true}) {
        vask::SetDarkTheme(dark);
        // Grabbing the widget paints it, so the view's picture is in the theme just set before
        // pixels are read from it.
        m_list.grab();
        const vask::CImageView& image = m_list.m_listView.GetView();
        ASSERT_NE(nullptr, m_list.m_listView.m_editIcon);
        const vask::CImage32& icon = *m_list.m_listView.m_editIcon;
        const int32_t rowH = m_list.m_listView.GetRowHeight();
        // The icon's place in row 0, which the set-up selected: 4 px in from the right edge and
        // one pixel below the middle. With a 20 px row, an icon 16 px high would start at 10 - 8 +
        // 1 = 3.
        const vask::TRect at(image.m_width - icon.m_width - 4, rowH / 2 - icon.m_height / 2 + 1, icon.m_width,
                             icon.m_height);
        // A pixel 6 px left of the icon at mid-row height is plain selection colour, the
        // background to measure the contrast against.
        const uint32_t selection = image.GetPixel(at.x - 6, rowH / 2).m_v;
        EXPECT_GE(vask::InkContrast(image, at, selection), 3.0) << "dark " << dark;
    }
    // The theme is global, so it goes back to light for the tests that follow.
    vask::SetDarkTheme(false);
}

TEST_F(BrushListPanel, SelectionClampsIntoTheListAndTheEnvironmentPointsAtTheEntry)
{
    // Out-of-range indexes go to the nearest end: -5 gives 0, and 43 gives 39 in a list of 40. The
    // last case leaves entry 7 active, from which the next step must reach 8.
    const struct {
        int index;
        int active;
    } cases[] = {{-5, 0}, {43, 39}, {7, 7}};
    for (const auto& c : cases) {
        m_list.selectBrush(c.index);
        EXPECT_EQ(m_list.m_brushActive, c.active) << c.index;
        // Compares addresses: an edit through the environment has to reach the list's own entry.
        EXPECT_EQ(env()->GetCurrentBrush(), &m_list.m_brushes[c.active]) << c.index;
        EXPECT_EQ(currentBrush(), &m_list.m_brushes[c.active]) << c.index;
    }
    m_list.nextBrush();
    EXPECT_EQ(m_list.m_brushActive, 8);
    m_list.selectBrush(39);
    m_list.nextBrush();
    EXPECT_EQ(m_list.m_brushActive, 39) << "no wrap-around";
    m_list.selectBrush(0);
    m_list.prevBrush();
    EXPECT_EQ(m_list.m_brushActive, 0);
}

TEST_F(BrushListPanel, TheSameEntryForTheSameToolIsNotActivatedAgain)
{
    // Entry 0 is already active for the brush tool since the set-up, so nothing is refreshed.
    m_list.selectBrush(0);
    EXPECT_EQ(m_control.m_updates, 0) << "Brush Not Changed";
    // Activation depends on the pair of entry and tool. With the tool changed, index 0 counts as
    // new once, and index 3 then gives the second update.
    tools()->SetDotTool();
    m_list.selectBrush(0);
    EXPECT_EQ(m_control.m_updates, 1) << "another tool activates again";
    EXPECT_EQ(env()->GetStrokeBrush(), env()->GetDotBrush()) << "the dot tool keeps its own slot";
    m_list.selectBrush(3);
    EXPECT_EQ(m_control.m_updates, 2);
}

TEST_F(BrushListPanel, ABrushMovedIntoTheActiveStorageIsActivated)
{
    // Drag row 0 onto row 5: the moved brush takes storage 5 and is activated
    // and refreshed although the active storage was 5 before.
    m_list.selectBrush(5);
    m_control.m_updates = 0;
    // The id identifies the brush after the move, since index and address belong to the storage
    // and not to the brush.
    const int32_t movedId = m_list.m_brushes[0].GetId();
    mouse(QEvent::MouseMove, QPoint(50, 5), Qt::NoButton);
    mouse(QEvent::MouseButtonPress, QPoint(50, 5));
    // Ten moves of 10 px lead the pointer through the rows between. It ends at y 105, and 105 / 20
    // gives row 5.
    for (int y = 15; y <= 105; y += 10)
        mouse(QEvent::MouseMove, QPoint(50, y));
    mouse(QEvent::MouseButtonRelease, QPoint(50, 105));
    EXPECT_EQ(m_list.m_brushes[5].GetId(), movedId);
    EXPECT_EQ(m_list.m_brushActive, 5);
    EXPECT_EQ(env()->GetCurrentBrush()->GetId(), movedId);
    // A lower bound, as the drag may refresh the strip more than once.
    EXPECT_GE(m_control.m_updates, 1);
}

TEST_F(BrushListPanel, AnEmptyEraserListPaintsWithTheEnvironmentsOwnSlot)
{
    // With no eraser there is no entry to point at. Both the environment and the current brush
    // then fall back to the default slot, so callers still get a usable brush.
    m_list.m_erasers.clear();
    tools()->SetEraserTool();
    m_list.setListKind(1);
    m_list.activateBrush();
    EXPECT_EQ(env()->GetStrokeBrush(), env()->GetDefaultBrush());
    EXPECT_EQ(currentBrush(), env()->GetDefaultBrush());
}

TEST_F(BrushListPanel, AListThatGoesAwayLeavesTheEnvironmentOnItsOwnSlot)
{
    {
        // The inner scope destroys this list while one of its entries is the stroke brush. The
        // list has to take the environment back to the default slot, or the pointer would refer to
        // freed memory.
        WidgetBrushList other;
        other.m_brushes = numberedBrushes(2);
        other.setListKind(0);
        other.selectBrush(1);
        EXPECT_EQ(env()->GetStrokeBrush(), &other.m_brushes[1]);
    }
    EXPECT_EQ(env()->GetStrokeBrush(), env()->GetDefaultBrush());
}

TEST_F(BrushListPanel, RestoringTheBuiltInBrushesReplacesBothListsAndKeepsTheGroups)
{
    // The expected set is built by the same function that supplies the defaults, so the test does
    // not depend on how many brushes there are.
    std::vector<vask::CBrushInfo> builtIn;
    TUnsavedFiles refused;
    appendDefaultBrushSet(builtIn, brushPresetFolder(), refused);
    m_list.m_brushGroups.resize(2);
    // Starts away from entry 0, so the later check shows that restoring resets the selection.
    m_list.selectBrush(7);
    // The second round shows that restoring replaces the lists: appending would double their
    // sizes.
    for (int round = 0; round < 2; ++round) {
        m_list.restoreDefaultBrushes();
        ASSERT_EQ(m_list.m_brushes.size(), builtIn.size());
        EXPECT_TRUE(m_list.m_brushes.front().m_name == builtIn.front().m_name);
        EXPECT_EQ(m_list.m_erasers.size(), 7u);
        EXPECT_EQ(m_list.m_brushGroups.size(), 2u);
        EXPECT_EQ(m_list.currentIndex(), 0);
        EXPECT_EQ(env()->GetStrokeBrush(), &m_list.m_brushes[0]);
    }
}

// The preset canvases a texture folder cannot take (its path runs through a
// file) are named once in the panel's warning, each with the reason.
TEST_F(BrushListPanel, CanvasesTheTextureFolderCannotTakeAreNamedOnce)
{
    // Has to be in place before the copies are reported, since it makes the texture folder one
    // that cannot be written to.
    const CBlockedBrushFolder blocked(vask::GetBrushTextureFolder, vask::SetBrushTextureFolder);
    WidgetBrushList other;
    MessageBoxesAnswered boxes;
    other.warnRefusedCopies();
    // The repeated call must stay silent; a second box would make the count of texts 2.
    other.warnRefusedCopies();
    QStringList lines;
    for (const char* name :
         {"preset_canvas.kzp", "preset_cloth.kzp", "preset_noise.kzp", "preset_noise2.kzp", "preset_sketch.kzp"})
        lines.append(blocked.refusedLine(name));
    ASSERT_EQ(boxes.m_texts.size(), 1);
    // The message is the heading text, a blank line and one line per refused file, in the order of
    // the names above.
    EXPECT_EQ(boxes.m_texts[0].toStdString(),
              (textTool(67) + QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'))).toStdString());
}

TEST_F(BrushListPanel, SearchIsCaseInsensitiveAndFallsBackToTheActiveBrushes)
{
    // Three of the four names contain "pen" in some case. "Marker" does not, which makes it a good
    // active entry for telling a fallback from a match.
    m_list.m_brushes = {namedBrush(u"1 Pencil", 0), namedBrush(u"4 Pen", 0), namedBrush(u"Marker"),
                        namedBrush(u"Pen (no pressure)")};
    m_list.m_brushGroups.assign(1, vask::TBrushGroup());
    m_list.m_brushActive = 2;
    m_list.m_eraserActive = 1;
    QLineEdit field;
    // The list is lent a field that lives on this test's stack, so the pointer is cleared again
    // before the field goes.
    m_list.m_searchEdit = &field;
    const struct {
        const char* text;
        std::string brushes;
        std::string erasers;
    } cases[] = {{"PEN", "1 Pencil 4 Pen Pen (no pressure) ", "1 "},
                 {"zzz", "Marker ", "1 "},
                 {"", "Marker ", "1 "}};
    for (const auto& c : cases) {
        field.setText(QString::fromLatin1(c.text));
        m_list.search();
        EXPECT_EQ(brushNames(m_list.m_filteredBrushes), c.brushes) << c.text;
        EXPECT_EQ(brushNames(m_list.m_filteredErasers), c.erasers) << c.text;
        EXPECT_EQ(m_list.m_brushActive, 2) << c.text;
        EXPECT_EQ(m_list.m_eraserActive, 1) << c.text;
    }
    field.setText(QStringLiteral("pen"));
    m_list.search();
    // A result is a copy linked to its source by id. Its group is -1 although the source is in
    // group 0, so results are listed without groups.
    EXPECT_EQ(m_list.m_filteredBrushes[1].GetId(), m_list.m_brushes[1].GetId());
    EXPECT_EQ(m_list.m_filteredBrushes[1].m_group, -1);

    // An edit of a search result goes back to its brush, which keeps its group.
    m_list.setFiltered(1);
    m_list.setListKind(0);
    m_list.selectBrush(1);
    EXPECT_EQ(currentBrush(), &m_list.m_filteredBrushes[1]);
    currentBrush()->m_curR = 33.0;
    // Finds the source through the id and writes the edit back. Copying the whole entry would
    // overwrite group 0 with the copy's -1.
    m_list.syncFiltered();
    EXPECT_EQ(m_list.m_brushes[1].m_curR, 33.0);
    EXPECT_EQ(m_list.m_brushes[1].m_group, 0);
    // Must come before the end of the test: the field is destroyed there, while the list lives on
    // in the fixture.
    m_list.m_searchEdit = nullptr;
}

TEST_F(BrushListPanel, TheWheelScrollsOneRowStepPerEvent)
{
    // Starts away from both ends, so a step in either direction is not cut short.
    m_list.m_scrollBar->setValue(100);
    const int step = m_list.m_listView.GetRowHeight();
    // The rows run on from one another: with a 20 px step the bar goes 100, 80, 100, 120, 100. A
    // sideways turn of 120 scrolls down, and a small delta of 15 still moves a full step.
    const struct {
        QPoint angle;
        int value;
    } cases[] = {{{0, 120}, 100 - step}, {{0, -120}, 100}, {{120, 0}, 100 + step}, {{0, 15}, 100}};
    for (const auto& c : cases) {
        wheel(c.angle);
        EXPECT_EQ(m_list.m_scrollBar->value(), c.value) << c.angle.x() << "," << c.angle.y();
    }
}

TEST_F(BrushListPanel, AReleaseOnTheGearOpensTheEditorElsewhereItOnlySelects)
{
    // y 45 is in row 2, and x 50 is on the name, away from the gear.
    click(QPoint(50, 45));
    EXPECT_EQ(m_list.m_brushActive, 2);
    // The editor is created on first use, so a null pointer proves that it was not opened.
    EXPECT_EQ(m_list.m_brushEdit, nullptr);
    // x 175 lies on the gear of row 3 (65 / 20), so this click both selects the row and opens the
    // editor on that same entry.
    click(QPoint(175, 65));
    EXPECT_EQ(m_list.m_brushActive, 3);
    ASSERT_NE(m_list.m_brushEdit, nullptr);
    EXPECT_TRUE(m_list.m_brushEdit->isVisible());
    EXPECT_EQ(m_list.m_brushEdit->editedBrush(), &m_list.m_brushes[3]);
    m_list.m_brushEdit->hide();
}

TEST_F(BrushListPanel, ADragBelowTheBottomScrollsOneRowStepPerTick)
{
    mouse(QEvent::MouseMove, QPoint(50, 5), Qt::NoButton);
    mouse(QEvent::MouseButtonPress, QPoint(50, 5));
    // 40 px below the 300 px panel. The move itself does not scroll; each tick that follows adds
    // one step, 20 and then 40.
    mouse(QEvent::MouseMove, QPoint(50, 340));
    const int step = m_list.m_listView.GetRowHeight();
    tick();
    EXPECT_EQ(m_list.m_scrollBar->value(), step);
    tick();
    EXPECT_EQ(m_list.m_scrollBar->value(), 2 * step);
    // Back inside the list with the button still held: the drag goes on, but a tick no longer
    // scrolls.
    mouse(QEvent::MouseMove, QPoint(50, 150));
    tick();
    EXPECT_EQ(m_list.m_scrollBar->value(), 2 * step) << "inside the list nothing scrolls";
    mouse(QEvent::MouseButtonRelease, QPoint(50, 150));
}

TEST_F(BrushListPanel, ContextMenuEntriesFollowTheGroupsToolAndView)
{
    // Three groups: brushes 0 and 1 in group 0, group 1 empty, group 2 last.
    m_list.m_brushes[0].m_group = 0;
    m_list.m_brushes[1].m_group = 0;
    m_list.m_brushGroups.assign(3, vask::TBrushGroup());
    // The groups were changed behind the widget's back, so its rows have to be rebuilt before a
    // click can find them.
    m_list.updateList();
    // Turns a menu into one string, "+" for an enabled entry and "-" for a disabled one, so a
    // comparison checks texts, states and order together. Separators are left out.
    auto enabledTexts = [](const QList<QAction*>& actions) {
        std::string text;
        for (QAction* action : actions) {
            if (!action->isSeparator())
                text += (action->isEnabled() ? "+" : "-") + action->text().toStdString() + " ";
        }
        return text;
    };
    // The headers are rows 0, 1 and 2, so the two brushes of group 0 take up no rows here. Group 0
    // cannot be deleted because it holds brushes; the first group cannot move up and the last
    // cannot move down.
    const struct {
        int y;
        std::string menu;
    } headers[] = {
        {5, "+Edit Group Name... -Delete Group -Move Upper +Move Lower "},
        {25, "+Edit Group Name... +Delete Group +Move Upper +Move Lower "},
        {45, "+Edit Group Name... +Delete Group +Move Upper -Move Lower "},
    };
    for (const auto& h : headers)
        contextMenuAt(QPoint(50, h.y), [&](const QList<QAction*>& a) { EXPECT_EQ(enabledTexts(a), h.menu) << h.y; });

    // Leaves one empty group. The brushes are set to -1 so that none refers to a group; the header
    // can then be deleted but moved neither way.
    m_list.m_brushGroups.resize(1);
    m_list.m_brushes[0].m_group = -1;
    m_list.m_brushes[1].m_group = -1;
    m_list.updateList();
    contextMenuAt(QPoint(50, 5), [&](const QList<QAction*>& a) {
        EXPECT_EQ(enabledTexts(a), "+Edit Group Name... +Delete Group -Move Upper -Move Lower ");
    });

    // With a single header in row 0, y 45 now falls on a brush and gives the file menu.
    contextMenuAt(QPoint(50, 45), [&](const QList<QAction*>& a) {
        EXPECT_EQ(enabledTexts(a), "+Export Brush File... +Import Brush Files... ");
    });
    tools()->SetEraserTool();
    contextMenuAt(QPoint(50, 45), [&](const QList<QAction*>& a) {
        EXPECT_EQ(enabledTexts(a), "+Export Brush File... -Import Brush Files... ");
    });
    tools()->SetBrushTool();
    // In the search view even the top row gives the file menu instead of a group's, and import is
    // off although the brush tool is active.
    m_list.setFiltered(1);
    m_list.setListKind(0);
    contextMenuAt(QPoint(50, 5), [&](const QList<QAction*>& a) {
        EXPECT_EQ(enabledTexts(a), "+Export Brush File... -Import Brush Files... ");
    });
}

// Three groups; brush i belongs to the group given.
class BrushGroups : public BrushListPanel
{
protected:
    void SetUp() override
    {
        // The base set-up prepares hub, tool and list first; its 40 brushes are then replaced.
        BrushListPanel::SetUp();
        m_list.m_brushes = numberedBrushes(5, {0, 2, 0, -1, 2});
        m_list.m_brushGroups.assign(3, vask::TBrushGroup());
        for (int g = 0; g < 3; ++g)
            m_list.m_brushGroups[g].m_name = std::u16string(1, u'A' + g);
        // Replacing the vector invalidated the entry that the environment pointed at, so the list
        // is bound and an entry selected again.
        m_list.setListKind(0);
        m_list.selectBrush(0);
    }

    // Narrows each UTF-16 unit to a char, which is enough for the ASCII names used here, and ends
    // each name with a space.
    std::string groupNames() const
    {
        std::string names;
        for (const vask::TBrushGroup& g : m_list.m_brushGroups)
            names += std::string(g.m_name.begin(), g.m_name.end()) + " ";
        return names;
    }

    // The group number of each brush in list order, with -1 for a brush outside all groups.
    std::vector<int> brushGroups() const
    {
        std::vector<int> groups;
        for (const vask::CBrushInfo& b : m_list.m_brushes)
            groups.push_back(b.m_group);
        return groups;
    }
};

TEST_F(BrushGroups, DeletingAGroupLowersTheLaterGroupsOfTheBrushes)
{
    // Stands for the group whose header was right-clicked, so the handler can be called without
    // opening a menu.
    m_list.m_menuGroup = 1;
    m_list.onMenuGroupDelete();
    EXPECT_EQ(groupNames(), "A C ");
    // Group 1 was empty. Numbers above it drop by one, so 2 becomes 1, while 0 and -1 stay.
    EXPECT_EQ(brushGroups(), (std::vector<int>{0, 1, 0, -1, 1}));
}

TEST_F(BrushGroups, MovingAGroupSwapsTheGroupNumbersOfBothGroupsBrushes)
{
    // The cases build on each other. The first two hit an end and change nothing. Lowering B swaps
    // numbers 1 and 2 and gives A C B; raising group 1, now C, swaps 0 and 1, so {0, 1, 0, -1, 1}
    // becomes {1, 0, 1, -1, 0}.
    const struct {
        int group;
        bool lower;
        std::string names;
        std::vector<int> brushes;
    } cases[] = {
        {0, false, "A B C ", {0, 2, 0, -1, 2}},
        {2, true, "A B C ", {0, 2, 0, -1, 2}},
        {1, true, "A C B ", {0, 1, 0, -1, 1}},
        {1, false, "C A B ", {1, 0, 1, -1, 0}},
    };
    for (const auto& c : cases) {
        m_list.m_menuGroup = c.group;
        if (c.lower)
            m_list.onMenuGroupLower();
        else
            m_list.onMenuGroupUpper();
        EXPECT_EQ(groupNames(), c.names) << c.group << c.lower;
        EXPECT_EQ(brushGroups(), c.brushes) << c.group << c.lower;
    }
}

TEST_F(BrushGroups, TheNameDialogNamesNewAndExistingGroupsAsTyped)
{
    // The answer is prepared before the call that opens the dialog, since that call waits until
    // the dialog is closed.
    answerModal<DialogBrushFolder>([](DialogBrushFolder* d) {
        EXPECT_EQ(d->getName(), QStringLiteral("Untitled"));
        d->m_name->clear();
        d->accept();
    });
    m_list.addGroup(QStringLiteral("Untitled"));
    ASSERT_EQ(m_list.m_brushGroups.size(), 4u);
    // An empty name is accepted as it is and not replaced by the proposed "Untitled".
    EXPECT_TRUE(m_list.m_brushGroups[3].m_name.empty());
    EXPECT_TRUE(m_list.m_brushGroups[3].m_expand);

    answerModal<DialogBrushFolder>([](DialogBrushFolder* d) {
        EXPECT_EQ(d->getName(), QStringLiteral("B"));
        d->m_name->setText(QStringLiteral("  "));
        d->accept();
    });
    m_list.m_menuGroup = 1;
    m_list.onMenuGroupName();
    // Blanks are kept: the name is not trimmed.
    EXPECT_EQ(m_list.m_brushGroups[1].m_name, u"  ");

    answerModal<DialogBrushFolder>([](DialogBrushFolder* d) {
        d->m_name->setText(QStringLiteral("X"));
        d->reject();
    });
    m_list.addGroup(QStringLiteral("Untitled"));
    EXPECT_EQ(m_list.m_brushGroups.size(), 4u) << "a cancelled dialog adds nothing";
}

TEST(BrushListThumbnails, WaitWhileTheCanvasDrawsAndForASecondAfterARelease)
{
    // Starts without any canvas, so the one opened next is the one the list looks at.
    closeMainCanvases();
    WidgetCanvas* canvas = openMainCanvas();
    WidgetBrushList* list = UIHub::instance()->m_widgetBrush->list;
    const int64_t now = vask::GetTimeMs();
    // The clock runs on while the rows are checked: a busy row keeps a margin
    // below the second a busy machine may take from it.
    const struct {
        int64_t sinceRelease;
        bool busy;
    } rows[] = {{0, true}, {900, true}, {1000, false}, {60000, false}};
    for (const auto& row : rows) {
        // Moves the release into the past instead of sleeping. By the time of the check 1000 ms or
        // slightly more have passed, which already counts as free.
        canvas->lastReleaseTime = now - row.sinceRelease;
        EXPECT_EQ(list->canvasBusy(), row.busy) << row.sinceRelease << " ms after the release";
    }
    closeMainCanvases();
    // With no canvas open there is no drawing to wait for.
    EXPECT_FALSE(list->canvasBusy());
}

TEST(BrushFolderDialog, ProposesANumberBelow999AndReturnsTheNameAsTyped)
{
    DialogBrushFolder dialog;
    bool ok = false;
    // The proposed name must be a plain number, so the conversion itself is part of the check.
    const int number = dialog.getName().toInt(&ok);
    EXPECT_TRUE(ok);
    EXPECT_GE(number, 0);
    EXPECT_LT(number, 999);
    EXPECT_EQ(dialog.sizeHint().height(), 1);
    dialog.setName(QStringLiteral(" a "));
    EXPECT_EQ(dialog.getName(), QStringLiteral(" a "));
}

} // namespace
