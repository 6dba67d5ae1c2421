// The tool bar under the brush list: its buttons and add menu, what each
// starts on the list, the enable states and the delete question.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_xml.h"
#include "_manga/brush/tool_state.h"
#include "tests/support/answer_modal.h"
#include "tests/panels/brush_panel_hub.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using TCallLog = std::vector<std::string>;

// A brush list that records the operations the tool bar starts instead of
// running them; adding and removing change the list so that the enable
// states can follow.
class RecordingBrushList : public WidgetBrushList
{
public:
    // The log is held by reference, so it must outlive the list. The fixture declares its log
    // before the list for that reason.
    explicit RecordingBrushList(TCallLog& log) : m_log(log) {}

    void addBrush() override { add("addBrush"); }
    void addEraser() override { add("addEraser"); }
    void addBitmapBrushFromFile() override { add("addBitmapBrushFromFile"); }
    // The mode becomes part of the entry, so a test can tell the merged call ("addBrushFromCanvas
    // 0") from the layer call ("addBrushFromCanvas 1").
    void addBrushFromCanvas(int mode) override { add("addBrushFromCanvas " + std::to_string(mode)); }
    void duplicateBrush() override { add("duplicateBrush"); }
    // Unlike the other additions this one only logs. The brush count stays as it is, so a new
    // group cannot change the enable state of delete.
    void addGroup(const QString& name) override { m_log.push_back("addGroup " + name.toStdString()); }
    void removeActiveBrush() override
    {
        m_log.push_back("removeActiveBrush");
        // Needs a non-empty list with a valid active index. With "Pencil" and "Pen" and index 1,
        // "Pencil" is left.
        m_brushes.erase(m_brushes.begin() + currentIndex());
    }

private:
    void add(const std::string& call)
    {
        m_log.push_back(call);
        // The entry goes to the end whatever is active, since the tool bar tests look at the count
        // and not at the order.
        m_brushes.push_back(namedBrush(u"New"));
    }

    TCallLog& m_log;
};

// Turns the refresh of the control strip into a log entry. It shares its log with the list and the
// preview, so the order across the three objects can be checked with one comparison.
class RecordingControl : public WidgetBrushControl
{
public:
    explicit RecordingControl(TCallLog& log) : m_log(log) {}
    void updateControl() override { m_log.push_back("updateControl"); }

private:
    TCallLog& m_log;
};

// Logs the two preview renderings separately, so that a refresh which leaves one out or swaps them
// fails the comparison.
class RecordingPreview : public WidgetBrushPreview
{
public:
    explicit RecordingPreview(TCallLog& log) : m_log(log) {}
    void renderStroke() override { m_log.push_back("renderStroke"); }
    void renderSize() override { m_log.push_back("renderSize"); }

private:
    TCallLog& m_log;
};

// Answers the next pop-up menu from a timer once it is up.
void answerPopup(std::function<void(QMenu*)> answer)
{
    // The timer has no parent and lives until it has found a menu, then deletes itself. It must be
    // started before the call that opens the menu, because that call returns only after the menu
    // is closed.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Ticks that come before the menu is on screen are passed over, and the timer tries again
        // 10 ms later.
        if (menu == nullptr || !menu->isVisible())
            return;
        // Stopped before the answer runs. An answer that lets events through would otherwise be
        // called a second time by the next tick.
        timer->stop();
        // Deleted later and not at once, because this lambda belongs to the timer's connection and
        // is still running, with the answer among its captures.
        timer->deleteLater();
        answer(menu);
    });
    timer->start(10);
}

// Each entry's text and whether it is enabled, one line each; "-" for a separator.
std::string menuEntries(const QMenu* menu)
{
    std::string text;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            text += "-\n";
        else
            text += action->text().toStdString() + (action->isEnabled() ? "\n" : " (off)\n");
    }
    return text;
}

// A brush panel whose list records, with the brushes "Pencil" and "Pen"
// ("Pen" active), bound for the brush tool, and a main window without canvases.
class BrushToolBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWindowHost* window = theWindowHost();
        closeMainCanvases();
        // The hub is cleared before the window and the preview are entered, so these two entries
        // stand whatever the clearing does. TearDown gives the hub back with restore().
        m_hub.clear(&m_control);
        UIHub::instance()->m_mainWindow = window;
        UIHub::instance()->m_widgetBrushPreview = &m_preview;
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_panel.list = &m_list;
        // The brushes have to be in place before the list kind is set and a brush is selected, as
        // index 1 must exist by then.
        m_list.m_brushes = {namedBrush(u"Pencil"), namedBrush(u"Pen")};
        m_list.setListKind(0);
        m_list.selectBrush(1);
        // Emptied last, so that whatever the selection above has logged does not show up in a
        // test's expected calls.
        m_log.clear();
    }

    void TearDown() override
    {
        closeMainCanvases();
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
        // The environment must not keep a brush of m_list, which is destroyed together with the
        // fixture, so it goes back to its own default brush.
        env->SetBrush(env->GetDefaultBrush());
        m_hub.restore();
    }

    // The enable states of store, add, group, duplicate and delete.
    std::string buttonStates() const
    {
        // One digit per button in the order of the list below, so "11110" means that all but
        // delete are enabled.
        std::string states;
        for (const QAction* action : {m_bar->actStore, m_bar->actAdd, m_bar->actFolder, m_bar->actDuplicate,
                                      m_bar->actRemove})
            states += action->isEnabled() ? '1' : '0';
        return states;
    }

    // The add button's menu, as shown, closed without a choice.
    std::string addMenuEntries()
    {
        std::string entries;
        // Capturing the local string by reference is enough here, since the menu is answered
        // before onAdd() returns.
        answerPopup([&entries](QMenu* menu) {
            entries = menuEntries(menu);
            menu->close();
        });
        m_bar->onAdd();
        return entries;
    }

    // Declared first, thus built first and destroyed last: the control, the preview and the list
    // below keep references to it.
    TCallLog m_log;
    BrushPanelHub m_hub;
    RecordingControl m_control{m_log};
    RecordingPreview m_preview{m_log};
    RecordingBrushList m_list{m_log};
    WidgetBrush m_panel;
    // Taken from the panel while the fixture is built, so it has to stay declared after m_panel.
    WidgetBrushBottom* m_bar = m_panel.bottom;
};

TEST_F(BrushToolBar, ButtonsInOrderWithTheirTipsAndTheMenuTexts)
{
    const QList<QAction*> actions = m_bar->toolBar->actions();
    // An assertion and not an expectation, because the lines below index into the list up to 5.
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[0], m_bar->actStore);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2], m_bar->actAdd);
    EXPECT_EQ(actions[3], m_bar->actFolder);
    EXPECT_EQ(actions[4], m_bar->actDuplicate);
    EXPECT_EQ(actions[5], m_bar->actRemove);
    // The tips are compared as whole strings, once as tool tip and once as status tip.
    const struct {
        const QAction* action;
        const char* tip;
    } tips[] = {
        {m_bar->actStore, "Show Brush Store (Get a brush)"}, {m_bar->actAdd, "Add Brush"},
        {m_bar->actFolder, "Add Brush Group"},               {m_bar->actDuplicate, "Duplicate Brush"},
        {m_bar->actRemove, "Delete Brush"},
    };
    for (const auto& t : tips) {
        // The buttons carry an icon and no text, which leaves the tip as the only wording a user
        // gets.
        EXPECT_TRUE(t.action->text().isEmpty()) << t.tip;
        EXPECT_EQ(t.action->toolTip(), QString::fromLatin1(t.tip));
        EXPECT_EQ(t.action->statusTip(), QString::fromLatin1(t.tip));
        EXPECT_FALSE(t.action->icon().isNull()) << t.tip;
    }
    EXPECT_EQ(m_bar->toolBar->iconSize(), QSize(20, 20));
}

TEST_F(BrushToolBar, TheAddMenuOffersTheCanvasEntriesOnlyWhereTheyApply)
{
    // The entries before and after the two canvas entries stay the same in all three states, so
    // only the middle part is spelled out each time.
    const std::string head = "Add Brush...\nAdd Bitmap Brush (File)...\n";
    const std::string tail = "Add Script Brush (File)...\n-\nAdd Old Preset Brush...\n";
    // Without a canvas both canvas entries are listed but off. They are disabled, not left out, so
    // the menu keeps its length.
    EXPECT_EQ(addMenuEntries(), head +
                                    "Add Bitmap Brush (Canvas)... (off)\n"
                                    "Add Bitmap Brush (Layer, Multiple Materials)... (off)\n" +
                                    tail);

    WidgetCanvas* canvas = openMainCanvas();
    // The next expectation rests on this: with exactly one layer the canvas entry is on while the
    // entry for several materials stays off.
    ASSERT_EQ(canvas->mangaCanvas()->GetDoc()->GetLayerCount(), 1);
    EXPECT_EQ(addMenuEntries(), head +
                                    "Add Bitmap Brush (Canvas)...\n"
                                    "Add Bitmap Brush (Layer, Multiple Materials)... (off)\n" +
                                    tail);

    // The second layer is the only change since the last menu, so it alone must switch the
    // remaining entry on.
    ASSERT_NE(vask::AddLayerOfKind(*canvas->mangaCanvas()->GetDoc(), 4), nullptr);
    EXPECT_EQ(addMenuEntries(), head +
                                    "Add Bitmap Brush (Canvas)...\n"
                                    "Add Bitmap Brush (Layer, Multiple Materials)...\n" +
                                    tail);
    // The menu was opened three times and closed without a choice, and that must not start an
    // operation or a refresh.
    EXPECT_TRUE(m_log.empty());

    // A chosen entry runs its operation, then the refresh.
    answerPopup([this](QMenu* menu) {
        // The action is triggered directly and the menu closed by hand, as a trigger from code
        // does not close the menu by itself.
        m_bar->actAddCanvasLayer->trigger();
        menu->close();
    });
    m_bar->onAdd();
    EXPECT_EQ(m_log, (TCallLog{"addBrushFromCanvas 1", "updateControl", "renderStroke", "renderSize"}));
}

TEST_F(BrushToolBar, TheEraserToolAddsAnEraserWithoutAMenu)
{
    // The tool is changed in the shared engine, and TearDown switches back to the brush tool.
    vask::GetMangaEngine()->GetToolState()->SetEraserTool();
    bool menuShown = false;
    QTimer watch;
    // Closes whatever pops up, so that a menu shown by mistake makes the test fail instead of
    // leaving it waiting in onAdd().
    QObject::connect(&watch, &QTimer::timeout, [&menuShown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    watch.start(5);
    m_bar->onAdd();
    // Lets events run once more after the call, so that a pop-up left open behind it can still be
    // noticed.
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(m_log, (TCallLog{"addEraser", "updateControl", "renderStroke", "renderSize"}));
}

// Each button runs its list operation and then refreshes the buttons, the
// control strip and the preview, in that order.
TEST_F(BrushToolBar, EachButtonRunsItsOperationThenTheRefresh)
{
    // The slots are called through member pointers, which keeps the operation and its expected log
    // entry side by side in one table.
    const struct {
        void (WidgetBrushBottom::*slot)();
        const char* call;
    } cases[] = {
        {&WidgetBrushBottom::onAddNormal, "addBrush"},
        {&WidgetBrushBottom::onAddBitmap, "addBitmapBrushFromFile"},
        {&WidgetBrushBottom::onAddCanvasMerged, "addBrushFromCanvas 0"},
        {&WidgetBrushBottom::onAddCanvasLayer, "addBrushFromCanvas 1"},
        {&WidgetBrushBottom::onAddEraser, "addEraser"},
        {&WidgetBrushBottom::onFolder, "addGroup Untitled"},
        {&WidgetBrushBottom::onDuplicate, "duplicateBrush"},
    };
    for (const auto& c : cases) {
        void (WidgetBrushBottom::*slot)() = c.slot;
        // Only the log starts afresh for each case. The list keeps the brushes added by the cases
        // before.
        m_log.clear();
        (m_bar->*slot)();
        EXPECT_EQ(m_log, (TCallLog{c.call, "updateControl", "renderStroke", "renderSize"})) << c.call;
    }
}

TEST_F(BrushToolBar, TheEnableStatesFollowTheBrushCountAndTheSearch)
{
    // An add lands before the buttons are refreshed: one brush enables delete after it.
    m_list.m_brushes.resize(1);
    // Index 1, active since SetUp, went with the cut to one brush, so the remaining one is
    // selected anew.
    m_list.selectBrush(0);
    m_bar->updatePanel();
    // With a single brush only delete is off; duplicating it is still possible.
    EXPECT_EQ(buttonStates(), "11110");
    m_bar->onAddNormal();
    EXPECT_EQ(buttonStates(), "11111");

    m_list.m_brushes.clear();
    m_bar->updatePanel();
    // Without any brush there is nothing to duplicate either, so the last two digits are off,
    // while store, add and group stay on.
    EXPECT_EQ(buttonStates(), "11100");

    // The search gets two results on purpose. By the count alone delete and duplicate would be on,
    // so the zeros below come from the search being active.
    m_list.m_filteredBrushes = {namedBrush(u"Pen"), namedBrush(u"Pencil")};
    m_list.setFiltered(1);
    m_list.setListKind(0);
    m_bar->updatePanel();
    EXPECT_EQ(buttonStates(), "00000");
    // Takes the list back to its unfiltered state before TearDown runs.
    m_list.setFiltered(0);
    m_list.setListKind(0);
}

TEST_F(BrushToolBar, DeleteAsksWithTheBrushNameAndOnlyOkRemoves)
{
    // Cancel has to come first: it leaves both brushes, so the Ok pass asks about "Pen" again. The
    // checks after the loop read the state the Ok pass leaves.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        // The box is expected to have an empty title. Starting from "unset" makes the check fail
        // if no box appears, where an empty start value would pass unnoticed.
        QString title = QStringLiteral("unset");
        QString text;
        QMessageBox::StandardButtons buttons;
        // Set up before onRemove(), which does not return until the box is answered. The
        // properties are copied before the click, while the box is still open.
        answerModal<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            box->button(answer)->click();
        });
        // Cleared in each pass, so that after the loop the log holds the calls of the Ok pass
        // alone.
        m_log.clear();
        m_bar->onRemove();
        EXPECT_TRUE(title.isEmpty());
        EXPECT_EQ(text, QStringLiteral("Delete this brush?\n\nPen"));
        EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) {
            EXPECT_TRUE(m_log.empty());
            EXPECT_EQ(m_list.brushCount(), 2);
        }
    }
    // The strip is left to the list's activation.
    EXPECT_EQ(m_log, (TCallLog{"removeActiveBrush", "renderStroke", "renderSize"}));
    EXPECT_EQ(m_list.brushCount(), 1);
    // No updatePanel() is called here, so the removal itself must have brought the buttons up to
    // date.
    EXPECT_EQ(buttonStates(), "11110");

    // The last brush is never offered for deletion.
    bool asked = false;
    QTimer watch;
    // Rejects a question that appears by mistake, so onRemove() comes back and the flag reports
    // it.
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = true;
            box->reject();
        }
    });
    watch.start(5);
    // The slot is called directly, past the disabled button, so it has to refuse the last brush by
    // itself.
    m_bar->onRemove();
    EXPECT_FALSE(asked);
    EXPECT_EQ(m_list.brushCount(), 1);
}

} // namespace
