// The canvas buttons' pop-up menus: which entries they enable, and the
// sharing actions while the web addresses are not set.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/popup_entries.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Each test gets its own 300 by 200 main canvas, and popupEntries gives a menu as a map from entry
// text to enabled state, looked up by the text tables.
class CanvasButtonMenusTest : public ::testing::Test
{
protected:
    void SetUp() override { canvas = openMainCanvas(300, 200); }
    void TearDown() override
    {
        // Runs after every test, recording or not, and while the canvas is still open.
        canvas->fileLapseEnd(false);
        closeMainCanvases();
    }

    bool clearEnabled()
    {
        // A text missing from the menu also reads as false, because operator[] inserts a default
        // value.
        return popupEntries([this] { WidgetCanvas::showProductMenuOfCurrent(0); })[textGeneral(30)];
    }

    WidgetCanvas* canvas = nullptr;
};

TEST_F(CanvasButtonMenusTest, ClearLayerNeedsARasterLayerHoldingSomething)
{
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // Kind 4 is tried both empty and filled; kind 3 enables the entry with no fill at all.
    const struct {
        int kind;
        uint32_t fill;
        bool enabled;
    } cases[] = {{4, 0, false}, {4, 0xFF336699u, true}, {1, 0, false}, {2, 0, false},
                 {3, 0, true},  {5, 0, false},          {6, 0, false},  {8, 0, false}};
    for (const auto& c : cases) {
        vask::BuildSizedDoc(*doc, 300, 200, {{1, -1, c.kind}});
        doc->SetCurrentLayer(0);
        // A fill of 0 leaves the layer as built.
        if (c.fill != 0)
            doc->GetLayer(0)->m_image32.Fill(vask::TPixel32{c.fill});
        EXPECT_EQ(c.enabled, clearEnabled()) << c.kind << " " << c.fill;
    }
    // A single painted pixel makes a tile.
    vask::BuildSizedDoc(*doc, 300, 200, {{1, -1, 4}});
    doc->SetCurrentLayer(0);
    vask::FillLayerRect32(*doc->GetLayer(0), 250, 150, 1, 1, 0xFF000000u);
    EXPECT_TRUE(clearEnabled());
}

TEST_F(CanvasButtonMenusTest, RecordingSwapsTheTimeLapseEntries)
{
    // Destroyed when the test body returns, before TearDown, so the recording must end in the
    // body.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const bool recording : {false, true}) {
        if (recording) {
            ASSERT_TRUE(canvas->startLapse(folder.filePath(QStringLiteral("lapse.png"))));
        }
        std::map<QString, bool> entries = popupEntries([this] { canvas->showProductMenu(); });
        EXPECT_EQ(!recording, entries[textGeneral(42)]);
        EXPECT_EQ(recording, entries[textGeneral(43)]);
        // The lookups above insert a missing text, so a six-entry menu lacking one of them would
        // count 7 here.
        EXPECT_EQ(6u, entries.size());
    }
    // Ended while its folder is there: a recording whose file went is told.
    canvas->fileLapseEnd(false);
}

TEST_F(CanvasButtonMenusTest, SharingWithoutAnAddressSaysNotSetUp)
{
    const std::map<QString, bool> entries = popupEntries([this] { canvas->showPixivMenu(); });
    EXPECT_EQ(2u, entries.size());
    // Unlike operator[], at() throws if the entry is absent.
    EXPECT_TRUE(entries.at(textGeneral(34)));
    for (QAction* action : {canvas->actShare, canvas->actShareWeb, canvas->actPixivShare}) {
        // Made anew for each action, so the list compared below holds that action's message alone.
        MessageBoxesAnswered boxes;
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(QStringList{textGeneral(44)}, boxes.m_texts);
    }
}

} // namespace
