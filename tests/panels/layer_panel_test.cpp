// The layer panel's button bar and property strip over the main window's own
// layer panel and a canvas window.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "controls/ui_hub.h"
#include "controls/widget_trackbar_simple.h"
#include "dialogs/dialog_layer_opacity.h"
#include "panels/widget_layer.h"
#include "tests/support/answer_modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Exercises the main window's layer panel in two directions: a test changes the document and
// checks the widgets, or calls a panel handler and checks the layer and the undo records. The
// widgets come from UIHub and are shared by the tests, while the canvas is opened anew for each
// one. Tests that change the document directly call updatePanel() for the buttons or
// updateControl() for the strip before they look. Two tests close the canvas midway and from then
// on use only the widgets, because doc() and undo() go through m_canvas.
class LayerPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Canvases left open by an earlier test go first, so the one opened next has to be the
        // current canvas that the shared panel follows.
        closeMainCanvases();
        m_canvas = openMainCanvas();
        ASSERT_EQ(m_canvas, theWindowHost()->currentCanvas());
        m_layer = UIHub::instance()->m_widgetLayer;
        m_strip = m_layer->panel;
        m_bar = m_layer->bottom;
    }
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetEdit()->GetUndo(); }
    // m_index stands one past the latest applied record, hence the - 1. At least one step must
    // have been recorded before this is called.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // Appends layers of the kind up to count, the last one current.
    void fill(int count, int kind = 4)
    {
        // Counts the layers already there, so fill(2) on the one-layer document adds one layer and
        // a document already at count gains none.
        while (doc()->GetLayerCount() < count) {
            const int id = doc()->GetNewLayerId();
            vask::CMangaLayer* layer = doc()->InsertLayer(-1);
            layer->Init(kind, doc()->GetWidth(), doc()->GetHeight(), doc());
            layer->SetId(id);
        }
        doc()->UpdateParentIndices();
    }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayer* m_layer = nullptr;
    WidgetLayerPanel* m_strip = nullptr;
    WidgetLayerBottom* m_bar = nullptr;
};

TEST_F(LayerPanelTest, TheButtonsFollowTheDocumentsChecks)
{
    const std::vector<QAction*> placed = {m_bar->actionAdd,       m_bar->actionAdd8,  m_bar->actionAdd1,
                                          m_bar->actionAddFolder, m_bar->actionDuplicate, m_bar->actionMerge,
                                          m_bar->actionRemove};
    EXPECT_EQ(m_bar->toolBar->actions().size(), 10) << "seven buttons and three separators";
    EXPECT_FALSE(m_bar->toolBar->actions().contains(m_bar->actionAddLM));

    fill(2);
    ASSERT_TRUE(doc()->SetCurrentLayer(0));
    m_bar->updatePanel();
    EXPECT_TRUE(m_bar->actionAdd->isEnabled());
    EXPECT_FALSE(m_bar->actionMerge->isEnabled()) << "the bottom layer is current";
    ASSERT_TRUE(doc()->SetCurrentLayer(1));
    m_bar->updatePanel();
    EXPECT_TRUE(m_bar->actionMerge->isEnabled());

    // Tops up the two layers to the document's limit. At the limit whatever would add a layer is
    // off, and removing stays possible.
    fill(vask::CMangaDoc::kMaxLayers);
    m_bar->updatePanel();
    for (QAction* action : {m_bar->actionAdd, m_bar->actionAdd8, m_bar->actionAdd1, m_bar->actionAddFolder})
        EXPECT_FALSE(action->isEnabled()) << action->toolTip().toStdString();
    EXPECT_FALSE(m_bar->actionDuplicate->isEnabled()) << "the copy would not fit";
    EXPECT_TRUE(m_bar->actionRemove->isEnabled());

    // The actions belong to the bar and not to the canvas, so the pointers in placed can still be
    // read after this.
    closeMainCanvases();
    m_bar->updatePanel();
    for (QAction* action : placed)
        EXPECT_FALSE(action->isEnabled()) << action->toolTip().toStdString();
}

TEST_F(LayerPanelTest, WithoutACanvasTheStripIsOff)
{
    closeMainCanvases();
    m_strip->updateControl();
    EXPECT_EQ(m_strip->m_opacityLabel->text(), QStringLiteral("---"));
    EXPECT_FALSE(m_strip->m_opacityLabel->isEnabled());
    EXPECT_FALSE(m_strip->m_blendCombo->isEnabled());
    EXPECT_FALSE(m_strip->m_opacityBar->m_model.m_enabled);
    for (QCheckBox* box : m_strip->findChildren<QCheckBox*>())
        EXPECT_FALSE(box->isEnabled() || box->isChecked()) << box->text().toStdString();
    // Calls the handlers directly, past the disabled controls. Nothing is compared afterwards; the
    // point is that both return with no canvas to work on.
    m_strip->onActAlpha(4);
    m_strip->modeChange(3);
}

TEST_F(LayerPanelTest, TheBlendListHasPassThroughOnlyForFolders)
{
    struct Case {
        int kind;
        int mode;
        const char* shown;
        int rows;
    };
    // Mode numbers are not row numbers: mode 24 is shown by a list of 22 rows. Kind 6 is the
    // folder, whose extra row makes 23. Modes 6 and 16 have no row of their own here and fall back
    // to Normal.
    const Case cases[] = {{4, 2, "Multiply", 22},  {4, 6, "Normal", 22},       {4, 16, "Normal", 22},
                          {4, 24, "Hard Mix", 22}, {6, 0, "Pass Through", 23}, {6, 1, "Normal", 23}};
    for (const Case& c : cases) {
        doc()->GetLayer(0)->SetKind(c.kind);
        doc()->GetLayer(0)->GetProp().m_mode = c.mode;
        m_strip->updateControl();
        EXPECT_EQ(m_strip->m_blendCombo->count(), c.rows) << c.kind << "/" << c.mode;
        EXPECT_EQ(m_strip->m_blendCombo->currentText().toStdString(), c.shown) << c.kind << "/" << c.mode;
    }
    doc()->GetLayer(0)->SetKind(6);
    doc()->GetLayer(0)->GetProp().m_mode = 2;
    // Fills the list with the folder's rows first, since modeChange() takes a row and row 0 means
    // mode 0 only for a folder. Starting from mode 2 makes the change visible.
    m_strip->updateControl();
    m_strip->modeChange(0);
    EXPECT_EQ(doc()->GetLayer(0)->GetMode(), 0) << "a folder's first row passes through";
    EXPECT_EQ(lastCaption(), "Layer Property (Blend)");
}

TEST_F(LayerPanelTest, LowOpacitiesShowTheirOwnPercentOverTheBarsMinimum)
{
    struct Case {
        int alpha;
        const char* label;
        double bar;
    };
    // The label rounds alpha * 100 / 255: alpha 2 is 0.78, shown as 1 %, and 128 is 50.2, shown as
    // 50 %. The bar works in alpha units and stops at 3, so 0 and 2 both sit there.
    const Case cases[] = {{0, "0 %", 3}, {2, "1 %", 3}, {128, "50 %", 128}, {255, "100 %", 255}};
    for (const Case& c : cases) {
        doc()->GetLayer(0)->SetAlpha(static_cast<uint8_t>(c.alpha));
        m_strip->updateControl();
        EXPECT_EQ(m_strip->m_opacityLabel->text().toStdString(), c.label);
        EXPECT_DOUBLE_EQ(m_strip->m_opacityBar->m_model.GetValue(0), c.bar);
    }
    EXPECT_TRUE(m_strip->m_opacityBar->m_model.m_enabled);
}

TEST_F(LayerPanelTest, AnOpacityChangeOfMarkedLayersIsOneUndoStep)
{
    fill(3);
    m_strip->updateControl();
    EXPECT_TRUE(m_strip->m_blendCombo->isEnabled());
    // Layers 0 and 1 are marked while layer 2, the last one added, is current. The opacity must
    // reach the current layer as well as the marked ones, and all three share one record.
    doc()->GetLayerList().SetMarked(0, true);
    doc()->GetLayerList().SetMarked(1, true);
    m_strip->updateControl();
    EXPECT_FALSE(m_strip->m_blendCombo->isEnabled()) << "several marked layers";
    const int before = undo()->GetCount();
    m_strip->onActAlpha(4);
    EXPECT_EQ(undo()->GetCount(), before + 1);
    EXPECT_EQ(lastCaption(), "Opacity2");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(doc()->GetLayer(i)->GetAlpha(), 128) << i;
    // No updateControl() comes between, so onActAlpha() has to refresh the label itself.
    EXPECT_EQ(m_strip->m_opacityLabel->text(), QStringLiteral("50 %"));

    // With the marks gone only the current layer is changed, which is recorded under the caption
    // for a single layer.
    doc()->GetLayerList().SetMarked(0, false);
    doc()->GetLayerList().SetMarked(1, false);
    onOpacityTrackRelease();
    EXPECT_EQ(lastCaption(), "Opacity") << "a release without a move still applies";
    EXPECT_EQ(undo()->GetCount(), before + 2);
}

TEST_F(LayerPanelTest, TheEntryDialogClampsAndBecomesTheCustomValue)
{
    EXPECT_EQ(layerCustomOpacity(), 66) << "a new installation";
    struct Case {
        const char* text;
        int alpha;
        int custom;
    };
    // Text that is no whole number, or a negative one, changes nothing:
    // the layer keeps its opacity, nothing is recorded, the custom value stays.
    const Case cases[] = {{"150", 255, 100}, {"abc", 7, 100}, {"inf", 7, 100}, {"", 7, 100},
                          {"-5", 7, 100},    {" 40 ", 102, 40}, {"nan", 7, 40}};
    // The custom value carries over from row to row, so the order of the cases matters: 100 comes
    // from "150" and lasts until " 40 " replaces it. An entry of 40 gives alpha 40 * 255 / 100 =
    // 102.
    for (const Case& c : cases) {
        // 7 differs from both accepted results, 255 and 102, so an unchanged layer can be told
        // from a changed one.
        doc()->GetLayer(0)->SetAlpha(7);
        const int records = undo()->GetCount();
        const QString text = QString::fromLatin1(c.text);
        // Arranged before the dialog opens, because onActAlphaDialog() does not return until the
        // dialog is closed. The text is captured by value for that later call.
        answerModal<DialogLayerOpacity>([text](DialogLayerOpacity* dialog) {
            dialog->m_edit->setText(text);
            dialog->accept();
        });
        m_strip->onActAlphaDialog();
        EXPECT_EQ(doc()->GetLayer(0)->GetAlpha(), c.alpha) << c.text;
        EXPECT_EQ(layerCustomOpacity(), c.custom) << c.text;
        EXPECT_EQ(undo()->GetCount(), records + (c.alpha != 7 ? 1 : 0)) << c.text;
    }
    doc()->GetLayer(0)->SetAlpha(7);
    m_strip->onActAlphaCustom();
    EXPECT_EQ(doc()->GetLayer(0)->GetAlpha(), 102);
    // The custom value outlives the test, and the first check above expects 66, so it is put back
    // for the next run.
    setLayerCustomOpacity(66);
}

TEST_F(LayerPanelTest, FlagBoxesFollowTheLayerAndToggleIt)
{
    m_strip->updateControl();
    EXPECT_TRUE(m_strip->m_protectAlphaBox->isEnabled());
    EXPECT_FALSE(m_strip->m_clippingBox->isEnabled()) << "nothing below to clip to";
    // click() does nothing on a disabled box, so the checks that follow also show that the box was
    // enabled.
    m_strip->m_lockBox->click();
    EXPECT_TRUE(doc()->GetLayer(0)->IsLocked());
    EXPECT_EQ(lastCaption(), "Locked");
    m_strip->updateControl();
    EXPECT_TRUE(m_strip->m_lockBox->isChecked());
    m_strip->m_referenceBox->click();
    EXPECT_TRUE(doc()->GetLayer(0)->IsReference());
    m_strip->m_showActiveBox->click();
    EXPECT_TRUE(doc()->IsShowActiveLayerOnly());

    for (int kind : {1, 2, 3, 6, 7, 8}) {
        doc()->GetLayer(0)->SetKind(kind);
        m_strip->updateControl();
        EXPECT_FALSE(m_strip->m_protectAlphaBox->isEnabled()) << kind;
    }
}

} // namespace
