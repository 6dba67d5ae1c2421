// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_layer.h"
#include "panels/widget_layer_panel.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <string>

namespace {

class LayerFlagCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        window = theMainWindow();
        canvas = openMainCanvas(64, 48);
        window->onLayerAdd32();  // a second layer: the current one may clip
        ASSERT_EQ(doc()->GetLayerCount(), 2);
    }

    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaLayer* layer() const { return doc()->GetLayer(doc()->GetCurrentIndex()); }
    vask::CMangaUndo* undo() const { return canvas->mangaCanvas()->GetHolder()->GetUndo(); }
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

// Each menu toggle flips the current layer's flag with one undo record of
// its own caption, and the layer strip shows the new state at once.
TEST_F(LayerFlagCommandsTest, TogglesFlipTheFlagWithOneRecordAndRefreshTheStrip)
{
    WidgetLayerPanel* strip = window->widgetLayer->panel;
    // Called through a local pointer: GCC's undefined-behaviour checker
    // misreads the fixture when a member-function pointer is called through
    // one of its members.
    MainWindow* const target = window;
    const struct {
        void (MainWindow::*command)();
        bool (vask::CMangaLayer::*flag)() const;
        QCheckBox* WidgetLayerPanel::*box;
        const char* caption;
    } cases[] = {
        {&MainWindow::onLayerProtectAlpha, &vask::CMangaLayer::IsProtectAlpha, &WidgetLayerPanel::m_protectAlphaBox,
         "ProtectAlpha"},
        {&MainWindow::onLayerClipping, &vask::CMangaLayer::IsClipping, &WidgetLayerPanel::m_clippingBox, "Clipping"},
        {&MainWindow::onLayerLock, &vask::CMangaLayer::IsLocked, &WidgetLayerPanel::m_lockBox, "Locked"},
        {&MainWindow::onLayerDraft, &vask::CMangaLayer::IsDraft, nullptr, "Draft"},
    };
    for (const auto& c : cases) {
        for (const bool expected : {true, false}) {
            const int count = undo()->GetCount();
            (target->*c.command)();
            EXPECT_EQ((layer()->*c.flag)(), expected) << c.caption;
            EXPECT_EQ(undo()->GetCount(), count + 1) << c.caption;
            EXPECT_EQ(lastCaption(), c.caption);
            if (c.box != nullptr) {
                EXPECT_EQ((strip->*c.box)->isChecked(), expected) << c.caption;
            }
        }
    }
}

// The eye command records its change only when the setting asks for it.
TEST_F(LayerFlagCommandsTest, VisibleFlipsAndRecordsOnlyWhenAsked)
{
    vask::CMangaSettings* settings = doc()->GetSettings();
    ASSERT_NE(settings, nullptr);
    const uint8_t saved = settings->m_undoLayerVisible;
    for (const uint8_t recorded : {uint8_t{0}, uint8_t{1}}) {
        settings->m_undoLayerVisible = recorded;
        for (const bool expected : {false, true}) {
            const int count = undo()->GetCount();
            window->onLayerVisible();
            EXPECT_EQ(layer()->IsVisible(), expected);
            EXPECT_EQ(undo()->GetCount(), count + recorded);
            if (recorded != 0) {
                EXPECT_EQ(lastCaption(), "Layer Visible");
            }
        }
    }
    settings->m_undoLayerVisible = saved;
}

// Without a canvas window the commands do nothing (and do not fail).
TEST_F(LayerFlagCommandsTest, WithoutACanvasNothingHappens)
{
    closeMainCanvases();
    // Called through a local pointer: GCC's undefined-behaviour checker
    // misreads the fixture when a member-function pointer is called through
    // one of its members.
    using TCommand = void (MainWindow::*)();
    const TCommand commands[] = {&MainWindow::onLayerVisible, &MainWindow::onLayerProtectAlpha,
                                 &MainWindow::onLayerClipping, &MainWindow::onLayerLock, &MainWindow::onLayerDraft};
    MainWindow* const target = window;
    for (const TCommand command : commands)
        (target->*command)();
    EXPECT_EQ(window->currentCanvas(), nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
