// The layer list's context menu: which entries it offers for the
// right-clicked layer and what its commands do to the document.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "dialogs/dialog_layer_id.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The fixture works on the application's own layer list with a real canvas open, and so goes
// through the same widget, menu and undo as the user. rightPress chooses the layer,
// prepareLayerMenu builds the menu for it, and the commands are called directly on the list.
class LayerMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Canvases and the layer list are shared by the whole test program, so a canvas that is
        // still open is closed before the new one becomes the main one.
        closeMainCanvases();
        m_canvas = openMainCanvas();
        m_list = UIHub::instance()->m_widgetLayer->list;
        m_list->resize(320, 400);
        // Layers 0 (32-bit, current), 1 (8-bit) and 2 (1-bit); the top row shows layer 2.
        for (int kind : {2, 1}) {
            // Inserting at -1 puts each layer on top of the stack, so kind 2 becomes layer 1 and
            // kind 1 becomes layer 2.
            const int id = doc()->GetNewLayerId();
            vask::CMangaLayer* layer = doc()->InsertLayer(-1);
            layer->Init(kind, doc()->GetWidth(), doc()->GetHeight(), doc());
            layer->SetId(id);
        }
        doc()->UpdateParentIndices();
        ASSERT_TRUE(doc()->SetCurrentLayer(0));
        m_list->updateList();
    }
    void TearDown() override
    {
        // Some tests switch the debug entries on and leave them on, even when an ASSERT ends the
        // test early, so they are switched off here.
        vask::SetDebugLayer(false);
        closeMainCanvases();
    }

    // doc, undo and lastCaption go through m_canvas, so they can be used only while that canvas is
    // open.
    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetEdit()->GetUndo(); }
    // There has to be at least one step done, since m_index - 1 is the place of the newest one.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // A right press on the row (0 at the top), or above every row for -1.
    void rightPress(int row)
    {
        // Sizes follow the UI scale. At scale 1 a row is 40 pixels high, and row 1 is pressed at y
        // 40 + 20 = 60. The move goes first so that the list knows the pointer's place when the
        // press arrives; sendEvent returns after the event has been handled.
        const int h = vask::ScaleUI(40);
        const QPoint pos(vask::ScaleUI(150), row < 0 ? -5 : row * h + h / 2);
        QMouseEvent move(QEvent::MouseMove, pos, m_list->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &move);
        QMouseEvent press(QEvent::MouseButtonPress, pos, m_list->mapToGlobal(pos), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &press);
    }

    // Looks for the exact text and returns null when there is no such entry, which is how the
    // tests tell a missing entry from a disabled one.
    QAction* entry(QMenu* menu, const QString& text)
    {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayerList* m_list = nullptr;
};

TEST_F(LayerMenuTest, TheRightClickedLayersLabelColourCarriesTheCheck)
{
    doc()->GetLayer(1)->SetUiColor(0xFFD497F7u);
    rightPress(1);
    ASSERT_EQ(m_list->rightClickedLayer(), 1);
    std::unique_ptr<QMenu> menu = m_list->prepareLayerMenu();
    const QList<QAction*> actions = menu->actions();
    ASSERT_GE(actions.size(), 11);
    // The eleven label colours end the menu, so they are counted from its end and entries added
    // further up do not disturb the check. The colour set above is the fourth of them, hence n ==
    // 3.
    for (int n = 0; n < 11; ++n) {
        QAction* colour = actions[actions.size() - 11 + n];
        EXPECT_TRUE(colour->isEnabled()) << n;
        EXPECT_EQ(colour->isChecked(), n == 3) << n;
    }
    EXPECT_EQ(actions[actions.size() - 11]->text(), QStringLiteral("None (UI Color)"));
    EXPECT_EQ(entry(menu.get(), QStringLiteral("Edit Layer ID...")), nullptr) << "only with the debug switch";

    // A press above the rows leaves no clicked layer, and then no colour may be checked or
    // enabled, not even the None entry.
    rightPress(-1);
    EXPECT_EQ(m_list->rightClickedLayer(), -1);
    menu = m_list->prepareLayerMenu();
    for (int n = 0; n < 11; ++n) {
        QAction* colour = menu->actions()[menu->actions().size() - 11 + n];
        EXPECT_FALSE(colour->isEnabled() || colour->isChecked()) << n;
    }
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Set layer color as foreground color"))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Convert Text Layer to Image Layer"))->isEnabled());

    // The menu is built from the state at the time of the call, so the switch shows in the next
    // menu and not in one prepared earlier.
    vask::SetDebugLayer(true);
    menu = m_list->prepareLayerMenu();
    ASSERT_NE(entry(menu.get(), QStringLiteral("Edit Layer ID...")), nullptr);
}

TEST_F(LayerMenuTest, EntriesFollowTheDocumentsChecks)
{
    // Row 0 is the top row and therefore layer 2, the 1-bit one.
    rightPress(0);
    std::unique_ptr<QMenu> menu = m_list->prepareLayerMenu();
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Set layer color as foreground color"))->isEnabled())
        << "a 1-bit layer with a selected raster layer";
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Merge Selected Layers"))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Ungroup Layers"))->isEnabled());
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Combine In Folder"))->isEnabled());
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Import an Image as a New Layer..."))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Import As Selection"))->isEnabled()) << "an empty layer";

    // Merging needs more than one selected layer, so the entry that was disabled above becomes
    // enabled in a new menu.
    doc()->GetLayerList().SetMarked(0, true);
    doc()->GetLayerList().SetMarked(1, true);
    menu = m_list->prepareLayerMenu();
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Merge Selected Layers"))->isEnabled());

    // The list outlives the canvas and can still be asked for its menu. With no document, all
    // entries have to be disabled; separators are left out, as they are no commands.
    closeMainCanvases();
    menu = m_list->prepareLayerMenu();
    for (QAction* action : menu->actions())
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << action->text().toStdString();
}

TEST_F(LayerMenuTest, LayerColourToForegroundTakesTheRightClickedLayer)
{
    doc()->GetLayer(1)->SetColor(0xFF123456u);
    rightPress(1);
    // The right press also makes its layer current. Layer 0 is then made current again, so the
    // command gets the right colour only if it uses the clicked layer.
    ASSERT_EQ(doc()->GetCurrentIndex(), 1);
    ASSERT_TRUE(doc()->SetCurrentLayer(0));
    const int before = undo()->GetCount();
    m_list->onMenuLc2Fore();
    // The alpha byte is masked off and only the colour itself is compared. Taking a colour changes
    // no layer, so no undo step may appear.
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(undo()->GetCount(), before);
}

TEST_F(LayerMenuTest, LabelColoursGoToTheMarkedLayersInOneStep)
{
    doc()->GetLayerList().SetMarked(0, true);
    doc()->GetLayerList().SetMarked(2, true);
    const int before = undo()->GetCount();
    // The argument is the colour's number. Layer 1 lies between the two marked layers and has to
    // keep 0, the value for no label colour.
    m_list->setUIColor(8);
    EXPECT_EQ(undo()->GetCount(), before + 1);
    EXPECT_EQ(lastCaption(), "UI Color");
    EXPECT_EQ(doc()->GetLayer(0)->GetUiColor(), 0xFF79C07Eu);
    EXPECT_EQ(doc()->GetLayer(1)->GetUiColor(), 0u);
    EXPECT_EQ(doc()->GetLayer(2)->GetUiColor(), 0xFF79C07Eu);
}

// Layer 0 at the top level; a folder on top (current) holding layer 1 and
// an inner folder.
class LayerMenuIdTest : public LayerMenuTest {
protected:
    void SetUp() override
    {
        LayerMenuTest::SetUp();
        // The outer folder is added after the inner one and above it, so the index in m_inner
        // stays valid.
        m_inner = vask::AddCurrentLayer(*doc(), 6);
        m_folder = vask::AddCurrentLayer(*doc(), 6);
        for (const int member : {1, m_inner})
            doc()->GetLayer(member)->SetParentId(id(m_folder));
        // Membership is stored as the folder's id, and the parent indexes are worked out from the
        // ids, so they have to be brought up to date after the ids are set. The modified mark is
        // cleared last, so that it later speaks for the command alone.
        doc()->UpdateParentIndices();
        doc()->ClearModified();
    }

    // Read from the document each time, because the commands under test change ids.
    int32_t id(int index) const { return doc()->GetLayer(index)->GetId(); }
    // Adds the undone steps to those done, so a test can compare the length of the history before
    // and after a command.
    int records() const { return undo()->m_index + undo()->m_undone; }
    // Runs the command on the current layer with the two entries; the texts
    // of the messages it showed.
    QStringList editIds(const QString& newId, const QString& newParent)
    {
        // Both helpers have to be in place before the command starts, because its dialog and
        // messages are modal and would otherwise wait for a user. The lambda may hold references
        // to the two texts, as it runs inside onMenuEditID, before this function returns.
        const MessageBoxesAnswered boxes;
        answerModal<DialogLayerID>([&newId, &newParent](DialogLayerID* dialog) {
            dialog->m_editId->setText(newId);
            dialog->m_editParentId->setText(newParent);
            dialog->accept();
        });
        m_list->onMenuEditID();
        return boxes.m_texts;
    }

    int m_inner = -1;
    int m_folder = -1;
};

// Entries that would break the stack are refused with a message, and
// nothing changes: ids, history and the modified mark.
TEST_F(LayerMenuIdTest, EntriesThatWouldBreakTheStackAreRefused)
{
    // The parent cases enter the folder's present id, so that the parent entry alone can be the
    // reason for the refusal.
    const QString own = QString::number(id(m_folder));
    const struct {
        QString id;
        QString parent;
        const char* why;
    } cases[] = {
        {QString::number(id(0)), QStringLiteral("-1"), "another layer's id"},
        {QStringLiteral("-5"), QStringLiteral("-1"), "negative"},
        {QStringLiteral("99999999999"), QStringLiteral("-1"), "beyond 32 bits"},
        {QStringLiteral("abc"), QStringLiteral("-1"), "no number"},
        {QString(), QStringLiteral("-1"), "empty"},
        {QStringLiteral("1e3"), QStringLiteral("-1"), "not a whole number"},
        {own, QStringLiteral("x9"), "parent no number"},
        {own, QString(), "parent empty"},
        {own, QStringLiteral("-2"), "parent below -1"},
        {own, own, "its own parent"},
        {own, QString::number(id(m_inner)), "inside its own member"},
        {own, QString::number(id(1)), "a layer that is no folder"},
        {own, QStringLiteral("4242"), "no such layer"},
    };
    // Taken once for all cases, so a change left behind by one refused entry would also show in
    // those after it.
    const std::string before = vask::Fingerprint(*doc());
    const int done = records();
    for (const auto& c : cases) {
        const QStringList messages = editIds(c.id, c.parent);
        EXPECT_EQ(1, messages.size()) << c.why;
        EXPECT_EQ(before, vask::Fingerprint(*doc())) << c.why;
        EXPECT_EQ(done, records()) << c.why;
        EXPECT_FALSE(doc()->IsModified()) << c.why;
    }
    // A cancelled dialog is no error either; it just must not leave a record.
    answerModal<DialogLayerID>([](DialogLayerID* dialog) { dialog->reject(); });
    m_list->onMenuEditID();
    EXPECT_EQ(done, records());
}

// A folder's new id is followed by its members, so that they stay inside
// it; a new parent id moves a layer into that folder. Each is one step that
// marks the document modified, and Undo and Redo give back exactly the
// states before and after.
TEST_F(LayerMenuIdTest, MembersFollowTheirFolderAndUndoRedoAreExact)
{
    // The cases build on each other. The first gives the folder the id 900, so the next two have
    // to name 900 as their parent, which is why the table holds layer indexes and the ids are read
    // in the loop.
    const struct {
        int layer;
        int32_t newId;
        int parentLayer;  // -1 the top level
    } cases[] = {{m_folder, 900, -1}, {0, 901, m_folder}, {m_inner, 902, m_folder}};
    for (const auto& c : cases) {
        doc()->SetCurrentLayer(c.layer);
        doc()->ClearModified();
        const std::string before = vask::Fingerprint(*doc());
        const int done = records();
        const int32_t newParent = c.parentLayer < 0 ? -1 : id(c.parentLayer);
        // Collected before the command, while the members still carry the old id. For the outer
        // folder these are layer 1 and the inner folder; the other two cases have no members.
        std::vector<int> members;
        for (int i = 0; i < doc()->GetLayerCount(); ++i)
            if (doc()->GetLayer(i)->GetParentId() == id(c.layer))
                members.push_back(i);
        EXPECT_TRUE(editIds(QString::number(c.newId), QString::number(newParent)).isEmpty()) << c.newId;
        EXPECT_EQ(c.newId, id(c.layer));
        EXPECT_EQ(newParent, doc()->GetLayer(c.layer)->GetParentId()) << c.newId;
        EXPECT_EQ(c.parentLayer, doc()->GetLayer(c.layer)->GetParentIndex()) << c.newId;
        for (const int member : members) {
            EXPECT_EQ(c.newId, doc()->GetLayer(member)->GetParentId()) << c.newId << " member " << member;
            EXPECT_EQ(c.layer, doc()->GetLayer(member)->GetParentIndex()) << c.newId << " member " << member;
        }
        EXPECT_TRUE(doc()->IsModified()) << c.newId;
        // Changing the folder's id and the parent ids of its members has to be one step, or a
        // single Undo would leave members that point to an id no layer has.
        EXPECT_EQ(done + 1, records()) << c.newId;
        EXPECT_EQ("", lastCaption());
        const std::string after = vask::Fingerprint(*doc());
        EXPECT_TRUE(runWindowCommand("onEditUndo"));
        EXPECT_EQ(before, vask::Fingerprint(*doc())) << c.newId;
        // The parent indexes are worked out from the ids, so they are checked on their own after
        // Undo in addition to the fingerprint.
        for (const int member : members)
            EXPECT_EQ(c.layer, doc()->GetLayer(member)->GetParentIndex()) << c.newId << " member " << member;
        EXPECT_TRUE(runWindowCommand("onEditRedo"));
        EXPECT_EQ(after, vask::Fingerprint(*doc())) << c.newId;
        EXPECT_EQ(c.parentLayer, doc()->GetLayer(c.layer)->GetParentIndex()) << c.newId;
    }
    // Entries left as they were change nothing.
    doc()->ClearModified();
    const int done = records();
    // Entering the present values is accepted without a message, yet it must add no step and leave
    // the document unmodified.
    EXPECT_TRUE(editIds(QString::number(id(m_inner)), QString::number(id(m_folder))).isEmpty());
    EXPECT_EQ(done, records());
    EXPECT_FALSE(doc()->IsModified());
}

// A sound stack: layers 0 and 1 (8-bit) and 2 (1-bit), a folder holding 1
// and 2 above them, and a top-level layer on top.
class LayerMenuSoundTreeTest : public LayerMenuIdTest {
protected:
    void SetUp() override
    {
        // Calls the base fixture's SetUp and skips that of LayerMenuIdTest, whose stack is a
        // different one. The class inherits from it for id, records and editIds; m_inner stays at
        // -1 here.
        LayerMenuTest::SetUp();
        m_folder = vask::AddCurrentLayer(*doc(), 6);
        for (const int member : {1, 2})
            doc()->GetLayer(member)->SetParentId(id(m_folder));
        m_top = vask::AddCurrentLayer(*doc(), 2);
        doc()->UpdateParentIndices();
        doc()->ClearModified();
        // The test claims that the stack stays sound, which would mean little if it did not start
        // out so.
        ASSERT_TRUE(doc()->IsTreeConsistent());
    }

    int m_top = -1;
};

// Ids that would leave a layer outside the block of the folder it names
// are refused: the stack stays sound and nothing changes. A layer directly
// below a folder's block may join it.
TEST_F(LayerMenuSoundTreeTest, IdsThatLeaveALayerOutsideItsFolderAreRefused)
{
    // A folder's members have to lie in one unbroken run right below it. Taking layer 2 to the top
    // level would leave it between layer 1 and the folder. Layer 0 borders on layer 1, so letting
    // it in just extends the run downwards.
    const struct {
        int layer;
        int parentLayer; // -1 the top level
        bool taken;
        const char* why;
    } cases[] = {
        {m_top, m_folder, false, "above the folder"},
        {2, -1, false, "the upper member leaves layer 1 apart from its folder"},
        {0, m_folder, true, "directly below the folder's block"},
    };
    for (const auto& c : cases) {
        doc()->SetCurrentLayer(c.layer);
        const std::string before = vask::Fingerprint(*doc());
        const int done = records();
        const int32_t parent = c.parentLayer < 0 ? -1 : id(c.parentLayer);
        // The layer's own id is entered unchanged, so the outcome depends on the parent alone.
        const QStringList messages = editIds(QString::number(id(c.layer)), QString::number(parent));
        EXPECT_TRUE(doc()->IsTreeConsistent()) << c.why;
        if (c.taken) {
            EXPECT_TRUE(messages.isEmpty()) << c.why;
            EXPECT_EQ(parent, doc()->GetLayer(c.layer)->GetParentId()) << c.why;
            // An accepted change is undone, which also proves that it can be taken back exactly.
            // The checks after this block are for refusals and are skipped.
            EXPECT_TRUE(runWindowCommand("onEditUndo"));
            EXPECT_EQ(before, vask::Fingerprint(*doc())) << c.why;
            continue;
        }
        EXPECT_EQ(1, messages.size()) << c.why;
        EXPECT_EQ(before, vask::Fingerprint(*doc())) << c.why;
        EXPECT_EQ(done, records()) << c.why;
        EXPECT_FALSE(doc()->IsModified()) << c.why;
    }
}

} // namespace
