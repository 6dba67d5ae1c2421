// The layer list's context menu: which entries it offers for the
// right-clicked layer and what its commands do to the document.
#include "tests/widgets/main_window_canvas.h"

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
#include "widgets/ui_hub.h"
#include "widgets/widget_layer.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Opens one canvas with three layers for each test and drives the real layer list, through mouse
// events for the choice of row and through direct calls for the menu commands. Rows run from the
// top down, so row 0 is layer 2 and row 2 is layer 0.
class LayerMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Canvases left from elsewhere are closed first, so the new one is the only main canvas
        // the list can follow.
        closeMainCanvases();
        m_canvas = openMainCanvas();
        m_list = UIHub::instance()->m_widgetLayer->list;
        m_list->resize(320, 400);
        // Layers 0 (32-bit, current), 1 (8-bit) and 2 (1-bit); the top row shows layer 2.
        for (int kind : {2, 1}) {
            const int id = doc()->GetNewLayerId();
            vask::CMangaLayer* layer = doc()->InsertLayer(-1);
            layer->Init(kind, doc()->GetWidth(), doc()->GetHeight(), doc());
            layer->SetId(id);
        }
        doc()->UpdateParentIndices();
        // The tests count on layer 0 being current, since the insertions may have moved the
        // choice.
        ASSERT_TRUE(doc()->SetCurrentLayer(0));
        // The document was changed directly, so the list is brought up to date before a test
        // clicks on its rows.
        m_list->updateList();
    }
    void TearDown() override
    {
        // The debug switch is global. Clearing it here also works when a test stops early at a
        // failed assertion.
        vask::SetDebugLayer(false);
        closeMainCanvases();
    }

    // Reached through the canvas on each call, so this and undo() are for use only while the
    // canvas is open.
    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetEdit()->GetUndo(); }
    // m_index stands one past the newest applied record, so the caption is found at m_index - 1.
    // At least one record must exist.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // A right press on the row (0 at the top), or above every row for -1.
    void rightPress(int row)
    {
        const int h = vask::ScaleUI(40);
        // Aims at the middle of the row: with a row height of 40, row 1 is pressed at y = 60. For
        // -1 the point lies five pixels above the list's top edge.
        const QPoint pos(vask::ScaleUI(150), row < 0 ? -5 : row * h + h / 2);
        // The pointer moves to the place with no button held before it presses, as a real one
        // would. sendEvent handles both events before it returns, so the result can be read
        // straight away.
        QMouseEvent move(QEvent::MouseMove, pos, m_list->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &move);
        QMouseEvent press(QEvent::MouseButtonPress, pos, m_list->mapToGlobal(pos), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &press);
    }

    // Finds an entry by its exact English text and returns null when there is none. Checks that
    // call isEnabled() directly on the result need the entry to exist.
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
    // The colour entries are the last eleven of the menu and are counted from its end. Without
    // this check a shorter menu would give a negative index.
    ASSERT_GE(actions.size(), 11);
    for (int n = 0; n < 11; ++n) {
        QAction* colour = actions[actions.size() - 11 + n];
        EXPECT_TRUE(colour->isEnabled()) << n;
        // The colour set above belongs to entry 3, so that entry alone is checked; entry 0 stands
        // for no colour.
        EXPECT_EQ(colour->isChecked(), n == 3) << n;
    }
    EXPECT_EQ(actions[actions.size() - 11]->text(), QStringLiteral("None (UI Color)"));
    EXPECT_EQ(entry(menu.get(), QStringLiteral("Edit Layer ID...")), nullptr) << "only with the debug switch";

    // A press above the rows clears the remembered layer, so the colour entries are neither
    // enabled nor checked.
    rightPress(-1);
    EXPECT_EQ(m_list->rightClickedLayer(), -1);
    menu = m_list->prepareLayerMenu();
    for (int n = 0; n < 11; ++n) {
        QAction* colour = menu->actions()[menu->actions().size() - 11 + n];
        EXPECT_FALSE(colour->isEnabled() || colour->isChecked()) << n;
    }
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Set layer color as foreground color"))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Convert Text Layer to Image Layer"))->isEnabled());

    vask::SetDebugLayer(true);
    // The switch is read while the menu is built, so a new menu is needed to see the entry.
    menu = m_list->prepareLayerMenu();
    ASSERT_NE(entry(menu.get(), QStringLiteral("Edit Layer ID...")), nullptr);
}

TEST_F(LayerMenuTest, EntriesFollowTheDocumentsChecks)
{
    // The top row is layer 2, the 1-bit layer.
    rightPress(0);
    std::unique_ptr<QMenu> menu = m_list->prepareLayerMenu();
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Set layer color as foreground color"))->isEnabled())
        << "a 1-bit layer with a selected raster layer";
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Merge Selected Layers"))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Ungroup Layers"))->isEnabled());
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Combine In Folder"))->isEnabled());
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Import an Image as a New Layer..."))->isEnabled());
    EXPECT_FALSE(entry(menu.get(), QStringLiteral("Import As Selection"))->isEnabled()) << "an empty layer";

    // Two marked layers are what merging needs. The entries are set when the menu is built, so it
    // is prepared again after the marks.
    doc()->GetLayerList().SetMarked(0, true);
    doc()->GetLayerList().SetMarked(1, true);
    menu = m_list->prepareLayerMenu();
    EXPECT_TRUE(entry(menu.get(), QStringLiteral("Merge Selected Layers"))->isEnabled());

    // The menu must also be built without a document, and then nothing in it may be usable.
    // Separators are skipped because they are actions too and count as enabled.
    closeMainCanvases();
    menu = m_list->prepareLayerMenu();
    for (QAction* action : menu->actions())
        EXPECT_FALSE(action->isEnabled() && !action->isSeparator()) << action->text().toStdString();
}

TEST_F(LayerMenuTest, LayerColourToForegroundTakesTheRightClickedLayer)
{
    doc()->GetLayer(1)->SetColor(0xFF123456u);
    rightPress(1);
    ASSERT_EQ(doc()->GetCurrentIndex(), 1);
    // The right press also made layer 1 current. Going back to layer 0 separates the two, so the
    // colour can only come from the right-clicked layer.
    ASSERT_TRUE(doc()->SetCurrentLayer(0));
    const int before = undo()->GetCount();
    m_list->onMenuLc2Fore();
    // The mask drops the alpha byte, leaving 0x123456 to compare. Taking a colour does not change
    // the document, so no undo record may appear.
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() & 0xFFFFFFu, 0x123456u);
    EXPECT_EQ(undo()->GetCount(), before);
}

TEST_F(LayerMenuTest, LabelColoursGoToTheMarkedLayersInOneStep)
{
    doc()->GetLayerList().SetMarked(0, true);
    doc()->GetLayerList().SetMarked(2, true);
    const int before = undo()->GetCount();
    m_list->setUIColor(8);
    // Two layers change colour but one record is added, so a single Undo covers both. Layer 1 is
    // not marked and keeps 0.
    EXPECT_EQ(undo()->GetCount(), before + 1);
    EXPECT_EQ(lastCaption(), "UI Color");
    EXPECT_EQ(doc()->GetLayer(0)->GetUiColor(), 0xFF79C07Eu);
    EXPECT_EQ(doc()->GetLayer(1)->GetUiColor(), 0u);
    EXPECT_EQ(doc()->GetLayer(2)->GetUiColor(), 0xFF79C07Eu);
}

// An id another layer holds or a parent id that loops back to the layer
// keeps the old value; Undo gives back both ids.
TEST_F(LayerMenuTest, EditLayerIdRefusesRepeatsAndLoopsAndUndoes)
{
    const int32_t id = doc()->GetLayer(0)->GetId();
    const int32_t parent = doc()->GetLayer(0)->GetParentId();
    const int32_t other = doc()->GetLayer(1)->GetId();
    // Layer 1 becomes a child of layer 0, so naming layer 1 as the parent of layer 0 would close a
    // loop.
    doc()->GetLayer(1)->SetParentId(id);
    // The first three cases are refused: an id in use, a parent that is the layer's own child, and
    // the layer as its own parent. The last is accepted, with "x" read as parent 0.
    const struct {
        QString id;
        QString parent;
        int32_t newId;
        int32_t newParent;
    } cases[] = {
        {QString::number(other), QString::number(parent), id, parent},
        {QString::number(id), QString::number(other), id, parent},
        {QString::number(id), QString::number(id), id, parent},
        {QStringLiteral("600"), QStringLiteral("x"), 600, 0},
    };
    for (const auto& c : cases) {
        // The answer is set up before the command because the dialog is modal and the command does
        // not return until it is closed.
        answerModal<DialogLayerID>([&c](DialogLayerID* dialog) {
            dialog->m_editId->setText(c.id);
            dialog->m_editParentId->setText(c.parent);
            dialog->accept();
        });
        m_list->onMenuEditID();
        EXPECT_EQ(doc()->GetLayer(0)->GetId(), c.newId) << c.id.toStdString();
        EXPECT_EQ(doc()->GetLayer(0)->GetParentId(), c.newParent) << c.parent.toStdString();
        // Only the accepted case has a change to take back, and one Undo must restore both
        // numbers.
        if (c.newId != id) {
            theMainWindow()->onEditUndo();
            EXPECT_EQ(doc()->GetLayer(0)->GetId(), id);
            EXPECT_EQ(doc()->GetLayer(0)->GetParentId(), parent);
        }
    }
}

TEST_F(LayerMenuTest, EditLayerIdStoresBothNumbersAfterOneRecord)
{
    const int before = undo()->GetCount();
    answerModal<DialogLayerID>([](DialogLayerID* dialog) {
        // The dialog opens with the layer's present parent, -1 here.
        EXPECT_EQ(dialog->m_editParentId->text(), QStringLiteral("-1"));
        dialog->m_editId->setText(QStringLiteral("77"));
        // A digit after a letter does not count: "x9" as a whole is no number.
        dialog->m_editParentId->setText(QStringLiteral("x9"));
        dialog->accept();
    });
    m_list->onMenuEditID();
    EXPECT_EQ(doc()->GetLayer(0)->GetId(), 77);
    EXPECT_EQ(doc()->GetLayer(0)->GetParentId(), 0) << "no number reads as 0";
    EXPECT_EQ(undo()->GetCount(), before + 1);
    EXPECT_EQ(lastCaption(), "");

    // Cancelling must add no record, so the count stays at the one from the accepted edit.
    answerModal<DialogLayerID>([](DialogLayerID* dialog) { dialog->reject(); });
    m_list->onMenuEditID();
    EXPECT_EQ(undo()->GetCount(), before + 1);
}

} // namespace
