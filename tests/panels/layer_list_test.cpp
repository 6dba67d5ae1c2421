// The layer list engine: rows and hit tests, eye clicks and drags, drops and
// layer moves, over a small document and a real scroll bar.
#include "panels/layer_list.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "host/update_flags.h"
#include "tests/support/colour_contrast.h"
#include "tests/support/layer_stack.h"

#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vask {
namespace {

// Layer kinds: 4 a 32-bit layer, 6 a folder.
const int32_t kLayer = 4;
const int32_t kFolder = 6;

// The fixture drives the list engine directly through its mouse and paint calls. Build makes the
// stack and lays out the list, Press and Release play the pointer, and Ids and Visible read the
// outcome back from the document. Layer indexes and row positions both count from the bottom,
// while list y runs down from the top, so RowY has to turn the order round.
class LayerListTest : public ::testing::Test {
protected:
    // The modifier state belongs to the application and not to the fixture, so a Shift or Alt
    // still held at the end of one test would change the clicks of the next. The plain key press
    // clears it and the release then pairs with the presses made by Hold.
    void TearDown() override
    {
        Hold(Qt::NoModifier);
        QTest::keyRelease(&m_keys, Qt::Key_F24, Qt::NoModifier);
    }

    // The specs run from the bottom of the stack to the top, each with id, parent id (-1 for the
    // top level) and kind, while current is an index. At 40 pixels a row the 400 pixel list holds
    // ten rows, so the small stacks used here fit without scrolling and y maps straight to a row.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current)
    {
        BuildSizedDoc(m_doc, 64, 64, specs);
        m_doc.SetCurrentLayer(current);
        m_list.SetScrollBar(&m_bar, 0);
        m_list.Layout(&m_view, 300, 400);
    }

    // The modifier state Qt reports, as a key event of the application sets it.
    void Hold(Qt::KeyboardModifiers modifiers)
    {
        QTest::keyPress(&m_keys, Qt::Key_F24, modifiers);
    }

    // Counted anew on each call, because opening or closing a folder changes the number of rows
    // and RowY depends on it. With three rows, position 0 at the default dy gives (3 - 1 - 0) * 40
    // + 20 = 100, and position 2 gives 20.
    int32_t Rows() const
    {
        std::vector<CMangaLayer*> layers;
        std::vector<int32_t> rows;
        GetLayerListRows(&m_view, layers, rows);
        return static_cast<int32_t>(rows.size());
    }
    // List y of a point dy pixels into the row at position p.
    int32_t RowY(int32_t p, int32_t dy = 20) const { return (Rows() - 1 - p) * 40 + dy; }

    // The action is filled in by the same call that returns the update flags, so a test can read
    // m_action right after the press.
    uint32_t Press(int32_t x, int32_t y)
    {
        return m_list.MouseDown(nullptr, &m_edit, x, y, kButtonLeft, m_action);
    }
    // The move comes first, as it does with a real pointer, so a whole drag can be written as one
    // Press and one Release at another place.
    uint32_t Release(int32_t x, int32_t y)
    {
        m_list.MouseMove(&m_view, x, y);
        return m_list.MouseUp(&m_edit, x, y, m_action);
    }
    // Ids travel with their layers while indexes shift, so this list shows the stacking order
    // after a move, bottom first.
    std::vector<int32_t> Ids() const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            ids.push_back(m_doc.GetLayer(i)->GetId());
        return ids;
    }
    // One entry for each layer of the document, by index, so layers inside a closed folder are
    // included although they have no row.
    std::vector<bool> Visible() const
    {
        std::vector<bool> shown;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            shown.push_back(m_doc.GetLayer(i)->IsVisible());
        return shown;
    }

    // The order of these members matters: the document takes the environment, the view and the
    // undo take the document, and the edit takes the view and the undo. C++ builds them in this
    // order and destroys them in reverse, so each object outlives those that hold a pointer to it.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
    QScrollBar m_bar{Qt::Vertical};
    // Receives the key events through which Hold sets the modifiers; no test looks at the widget
    // itself.
    QWidget m_keys;
    CLayerList m_list;
    // Shared by Press and Release, so after a release it holds what the last of the two calls left
    // there.
    TLayerListAction m_action;
};

TEST_F(LayerListTest, RowsHitPartsAndIndexes)
{
    // 0 layer, 1 clipping layer, 2 layer in folder 4, 3 folder 4 (open), 4 top layer.
    Build({{1, -1, kLayer}, {2, -1, kLayer}, {3, 4, kLayer}, {4, -1, kFolder}, {5, -1, kLayer}}, 0);
    m_doc.GetLayer(1)->SetClipping(true);
    m_doc.GetLayer(3)->SetFolderOpen(true);
    // The indent adds up from the layer's place: a clipping layer is set in by 10 pixels and a
    // layer inside one folder by 20. The hit tests below shift by the same amounts.
    EXPECT_EQ(0, GetRowIndent(&m_doc, 0));
    EXPECT_EQ(10, GetRowIndent(&m_doc, 1));
    EXPECT_EQ(20, GetRowIndent(&m_doc, 2));
    // Positions outside the rows give the two ends of the stack: below the bottom row index 0, and
    // past the top row the layer count, here 5.
    EXPECT_EQ(0, RowToLayerIndex(&m_view, -1));
    EXPECT_EQ(5, RowToLayerIndex(&m_view, 5));
    // The eye cell starts at the row's indent, and a folder's icon follows it up to x 65 when the
    // indent is 0. At y 100 the row is layer 2 with indent 20, so x 10 is still indent and x 25 is
    // the eye. Five rows end at y 199, which makes y 200 the first point without a row.
    const struct {
        int32_t x, y, row, part;
    } cases[] = {
        {5, 20, 4, CLayerList::kPartEye},          {25, 20, 4, CLayerList::kPartBody},
        {5, 60, 3, CLayerList::kPartEye},          {20, 60, 3, CLayerList::kPartFolderIcon},
        {65, 60, 3, CLayerList::kPartFolderIcon},  {66, 60, 3, CLayerList::kPartBody},
        {10, 100, 2, CLayerList::kPartIndent},     {25, 100, 2, CLayerList::kPartEye},
        {5, 140, 1, CLayerList::kPartIndent},      {10, 140, 1, CLayerList::kPartEye},
        {10, 199, 0, CLayerList::kPartEye},        {10, 200, -1, CLayerList::kPartNone},
        {10, -1, -1, CLayerList::kPartNone},       {10, 400, -1, CLayerList::kPartNone},
    };
    // HoveredRow and HitPart take no point of their own; they answer for the place of the last
    // MouseMove.
    for (const auto& c : cases) {
        m_list.MouseMove(&m_view, c.x, c.y);
        EXPECT_EQ(c.row, m_list.HoveredRow(&m_view)) << c.x << "," << c.y;
        EXPECT_EQ(c.part, m_list.HitPart(&m_view)) << c.x << "," << c.y;
    }
    // Closing the folder takes layer 2 out of the rows, so the positions map to layers 0, 1, 3 and
    // 4. Position 3 therefore means layer 4, which shows that a position is not an index once a
    // folder is closed.
    m_doc.GetLayer(3)->SetFolderOpen(false);
    EXPECT_EQ(4, Rows());
    EXPECT_EQ(4, RowToLayerIndex(&m_view, 3));
}

TEST_F(LayerListTest, ALayerMovesOnlyAfterHalfARowOfVerticalTravel)
{
    // Three rows cover y 0 to 119, with layer 0 at 80 to 119. Half a row is 20 pixels, and the
    // first drag stays one short of it.
    Build({{1, -1, kLayer}, {2, -1, kLayer}, {3, -1, kLayer}}, 0);
    const int32_t before = m_undo.m_index;
    // Sideways far, 19 pixels down: a click.
    Press(60, RowY(0, 21));
    // The pointer goes from y 101 to y 82. Its 220 pixels of sideways travel do not count towards
    // a move, so order and history have to stay as they were.
    EXPECT_EQ(0, Release(280, RowY(0, 21) - 19) & UpdateFlags::LAYER_R);
    EXPECT_NE(TLayerListAction::kMoved, m_action.m_action);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), Ids());
    EXPECT_EQ(before, m_undo.m_index);
    // The bottom layer onto the top row's upper third: above it.
    Press(60, RowY(0));
    // From y 100 to y 5, which is more than half a row and ends in the top part of the top row.
    const uint32_t flags = Release(60, RowY(2, 5));
    EXPECT_EQ(TLayerListAction::kMoved, m_action.m_action);
    EXPECT_EQ(UpdateFlags::NAVI_R | UpdateFlags::CHILD | UpdateFlags::LAYER_R, flags);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 1}), Ids());
    EXPECT_EQ(before + 1, m_undo.m_index);
    // m_index stands one past the last step done, so the newest record is at m_index - 1.
    EXPECT_EQ("Layer (Insert)", m_undo.GetRecord(m_undo.m_index - 1)->caption);
    EXPECT_EQ(0, m_list.m_debugInsertSrc);
    // The destination is a gap in the stack as it was before the move: 3 is the place above the
    // last of three layers, although the moved layer ends up at index 2.
    EXPECT_EQ(3, m_list.m_debugInsertDest);
    EXPECT_EQ(DEST_TOP, m_list.m_debugInsertDestType);
    EXPECT_EQ(-1, m_list.m_debugInsertParent);
}

TEST_F(LayerListTest, EyeClicksAltShiftAndDrags)
{
    // Layers 1 and 2 belong to the folder at index 3. Once it is closed they have no row, yet
    // their visibility can still be compared through Visible.
    Build({{1, -1, kLayer}, {2, 4, kLayer}, {3, 4, kLayer}, {4, -1, kFolder}, {5, -1, kLayer}}, 4);
    m_doc.GetLayer(3)->SetFolderOpen(false);
    ASSERT_EQ(3, Rows());  // 0, folder, 4

    // Alt with an eye click is a row click: no visibility change.
    Hold(Qt::AltModifier);
    Press(5, RowY(0));
    Release(5, RowY(0));
    EXPECT_EQ((std::vector<bool>{true, true, true, true, true}), Visible());

    // Shift: every other layer flips, closed folder contents included; no eye drag.
    Hold(Qt::ShiftModifier);
    // The change shows right after the press, without waiting for the release. The clicked layer 4
    // keeps its state and the other four turn invisible.
    Press(5, RowY(2));
    EXPECT_FALSE(m_list.IsEyeDrag());
    EXPECT_EQ((std::vector<bool>{false, false, false, false, true}), Visible());
    Release(5, RowY(2));
    Hold(Qt::NoModifier);
    // Shift left layer 4 visible and hid the four below it, so only those four need to be set back
    // before the drag starts.
    for (int32_t i = 0; i < 4; ++i)
        m_doc.GetLayer(i)->SetVisible(true);

    // A drag from the top eye over every row, back and forth: each row toggled once.
    const uint32_t flags = Press(5, RowY(2));
    EXPECT_EQ(UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::OBJECT_R | UpdateFlags::CHILD, flags);
    EXPECT_TRUE(m_list.IsEyeDrag());
    // Once the drag has begun at an eye, the x position no longer matters: at 150 the pointer is
    // over the row's body and the eye still toggles.
    EXPECT_EQ(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R, m_list.MouseMove(&m_view, 150, RowY(1)));
    // A second move inside the same row has nothing to toggle and so asks for no update.
    EXPECT_EQ(0u, m_list.MouseMove(&m_view, 150, RowY(1, 30)));
    m_list.MouseMove(&m_view, 150, RowY(0));
    m_list.MouseMove(&m_view, 150, RowY(2));
    m_list.MouseMove(&m_view, 150, RowY(0));
    Release(150, RowY(0));
    // Layers 0, 3 and 4 have rows and were each switched off once, although the pointer crossed
    // some of them again. The folder's members at 1 and 2 keep their own state, since the drag
    // toggles the folder's eye and not its contents.
    EXPECT_EQ((std::vector<bool>{false, true, true, false, false}), Visible());
    EXPECT_FALSE(m_list.IsEyeDrag());
}

TEST_F(LayerListTest, AnEyeClickOnAMarkedLayerSetsEveryMarkedLayer)
{
    // The current layer 2 counts as marked along with layer 1, which is marked by hand and starts
    // out hidden so that the two states differ.
    Build({{1, -1, kLayer}, {2, -1, kLayer}, {3, -1, kLayer}}, 2);
    m_doc.GetLayer(1)->SetVisible(false);
    m_doc.GetLayerList().SetMarked(1, true);
    Press(5, RowY(2));
    Release(5, RowY(2));
    // The clicked layer's new state goes to the whole marked group. Layer 1 stays hidden; had each
    // layer been toggled on its own, it would have become visible.
    EXPECT_EQ((std::vector<bool>{true, false, false}), Visible());
}

TEST_F(LayerListTest, DropTargetsByZone)
{
    // 0 layer, 1 and 2 in closed folder 4 (index 3), 4 layer, 5 open folder 7 (index 6) holding 5.
    Build({{1, -1, kLayer}, {2, 4, kLayer}, {3, 4, kLayer}, {4, -1, kFolder}, {5, -1, kLayer}, {6, 7, kLayer},
           {7, -1, kFolder}},
          0);
    m_doc.GetLayer(3)->SetFolderOpen(false);
    m_doc.GetLayer(6)->SetFolderOpen(true);
    // The folder states changed after Build had laid out the list, so it is laid out again for the
    // five rows that remain.
    m_list.Layout(&m_view, 300, 400);
    ASSERT_EQ(5, Rows());  // positions: 0 -> 0, 1 -> 3, 2 -> 4, 3 -> 5, 4 -> 6
    // dst is the gap the layer goes into and parent the id of the folder it joins, -1 for none.
    // Going into a folder gives the folder's own index, the gap right below it: folder 7 at index
    // 6 gives dst 6. Dropped low on layer 5, the lowest member of the open folder 7, both zones
    // give gap 5, but dy 30 keeps the layer inside the folder and dy 35 puts it below, at the top
    // level.
    const struct {
        int32_t position, dy, zone, dst, parent;
    } cases[] = {
        // DEST_TOP of the row right below a closed folder: above that row, not the folder's index.
        {0, 5, DEST_TOP, 1, -1},
        {1, 5, DEST_TOP, 4, -1},
        // DEST_CENTER of a folder: into it.
        {4, 20, DEST_CENTER, 6, 7},
        {1, 20, DEST_CENTER, 3, 4},
        {3, 30, DEST_BOTTOM_ABOVE, 5, 7},
        {3, 35, DEST_BOTTOM_BELOW, 5, -1},
        {0, 35, DEST_BOTTOM_BELOW, 0, -1},
    };
    for (const auto& c : cases) {
        // Each case drags layer 0 from the middle of its row. GetDropTarget does not wait for half
        // a row of travel: the cases on position 0 move by just 15 pixels and still have a target.
        Press(150, RowY(0));
        m_list.MouseMove(&m_view, 150, RowY(c.position, c.dy));
        // -1 is a valid parent, so parent starts at -2 to tell an answer of top level from a value
        // that was left alone.
        int32_t slot = -1, dst = -1, zone = -1, parent = -2;
        ASSERT_TRUE(m_list.GetDropTarget(&m_edit, slot, dst, zone, parent)) << c.position << "," << c.dy;
        EXPECT_EQ(c.zone, zone) << c.position << "," << c.dy;
        EXPECT_EQ(c.dst, dst) << c.position << "," << c.dy;
        EXPECT_EQ(c.parent, parent) << c.position << "," << c.dy;
        TLayerListAction ignored;
        // The drag is ended far below the rows, where it has no target. A real drop would reorder
        // the stack and shift the indexes that the following cases expect.
        m_list.MouseMove(&m_view, 150, 9999);
        m_list.MouseUp(&m_edit, 150, 9999, ignored);
    }
}

TEST_F(LayerListTest, ADropIntoAFolderCentreMovesTheLayerInsideWithOneRecord)
{
    Build({{1, -1, kLayer}, {2, 3, kLayer}, {3, -1, kFolder}, {4, -1, kLayer}}, 3);
    m_doc.GetLayer(2)->SetFolderOpen(true);
    const int32_t before = m_undo.m_index;
    // With four rows this is a drag from y 20 to y 60, the middle of the open folder's row.
    Press(150, RowY(3));
    Release(150, RowY(2, 20));
    EXPECT_EQ(TLayerListAction::kMoved, m_action.m_action);
    // Looked up by id, because the moved layer no longer has to be at index 3. The new place and
    // the new parent together make one undo step.
    EXPECT_EQ(3, m_doc.FindLayerById(4)->GetParentId());
    EXPECT_EQ(before + 1, m_undo.m_index);
}

TEST_F(LayerListTest, APlainPressOnAMarkedLayerDefersTheCurrentLayerUntilRelease)
{
    // The stack is built anew for each round, since the first release changes the current layer.
    for (const bool insideRows : {true, false}) {
        Build({{1, -1, kLayer}, {2, -1, kLayer}, {3, -1, kLayer}}, 0);
        m_doc.GetLayerList().SetMarked(2, true);
        Press(150, RowY(2));
        EXPECT_EQ(0, m_doc.GetCurrentIndex());
        // The current layer 0 reads as marked without having been marked by hand, and the press
        // leaves both marks in place.
        EXPECT_TRUE(m_doc.IsLayerMarked(0) && m_doc.IsLayerMarked(2));
        // Three rows end at y 119, so y 300 is below them and the release there leaves layer 0
        // current.
        Release(150, insideRows ? RowY(2) : 300);
        EXPECT_EQ(insideRows ? 2 : 0, m_doc.GetCurrentIndex()) << insideRows;
    }
}

TEST_F(LayerListTest, ModifiedRowClicksReportActions)
{
    // 0 layer, 1 in folder 3, 2 folder 3 inside folder 4, 3 folder 4.
    Build({{1, -1, kLayer}, {2, 3, kLayer}, {3, 4, kFolder}, {4, -1, kFolder}}, 0);
    m_doc.GetLayer(2)->SetFolderOpen(true);
    m_doc.GetLayer(3)->SetFolderOpen(true);
    // A plain click left of a folder's eye opens or closes it.
    const uint32_t folderFlags = Press(10, RowY(2));
    EXPECT_EQ(UpdateFlags::LAYER_R | UpdateFlags::OBJECT_R | UpdateFlags::LAYER, folderFlags);
    EXPECT_FALSE(m_doc.GetLayer(2)->IsFolderOpen());
    Release(10, RowY(2));
    // With the inner folder closed, the rows are layers 0, 2 and 3, so position 1 in the cases
    // below is layer 2.
    ASSERT_EQ(3, Rows());
    // x 150 is the row's body. x 50 lies on the folder icon, which runs from 40 to 85 at indent
    // 20, so Ctrl there asks for the layer's pixels and not for a mark. The target names the layer
    // whose pixels are meant; when pixels are added, no layer is reported beside it.
    const struct {
        Qt::KeyboardModifiers modifiers;
        int32_t x, action, layer, target;
    } cases[] = {
        {Qt::ShiftModifier, 150, TLayerListAction::kMarkRange, 2, -1},
        {Qt::ControlModifier, 150, TLayerListAction::kToggleMark, 2, -1},
        {Qt::ControlModifier, 50, TLayerListAction::kSelectPixels, 2, 2},
        {Qt::ControlModifier | Qt::ShiftModifier, 50, TLayerListAction::kAddPixels, -1, 2},
    };
    for (const auto& c : cases) {
        Hold(c.modifiers);
        m_list.MouseMove(&m_view, c.x, RowY(1));
        Press(c.x, RowY(1));
        EXPECT_EQ(c.action, m_action.m_action) << c.x;
        EXPECT_EQ(c.layer, m_action.m_layer) << c.x;
        EXPECT_EQ(c.target, m_action.m_target) << c.x;
        Release(c.x, RowY(1));
    }
}

// In either style the folder icon stands out from its row (3:1), plain or
// selected, and the current layer's name from the selection behind it
// (4.5:1, as text).
TEST_F(LayerListTest, TheFolderIconAndTheCurrentLayersNameStandOutInBothStyles)
{
    CImage32 open;
    CImage32 closed;
    ASSERT_TRUE(LoadImageQt(QStringLiteral(":/images/folder_41_open.png"), open));
    ASSERT_TRUE(LoadImageQt(QStringLiteral(":/images/folder_41_close.png"), closed));
    m_list.SetFolderIcon(open, 0);
    m_list.SetFolderIcon(closed, 1);
    // The icon is centred 27 pixels past the 20 pixel eye cell, at x 47, the same column in which
    // the thumbnail test samples its rows.
    const int32_t iconX = 20 + 27 - open.m_width / 2;
    for (const bool dark : {false, true}) {
        SetDarkTheme(dark);
        // The folder's row on top, the current layer's below it.
        Build({{1, -1, kLayer}, {2, -1, kFolder}}, 0);
        m_doc.GetLayer(0)->SetName(u"Inks");
        m_list.Paint(nullptr, &m_edit, &m_view);
        const CImageView& image = m_list.GetListImage();
        // Sampled in the folder's own row but well to the right of the icon and near the upper
        // edge, so the icon is compared with the background as it was painted.
        const uint32_t rowBackground = image.GetPixel(250, 5).m_v;
        EXPECT_GE(InkContrast(image, TRect(iconX, 2, open.m_width, 36), rowBackground), 3.0) << "dark " << dark;
        // The current layer's row starts at y 40, so y 42 is just inside it and x 70 lies left of
        // the name, which is measured from x 74.
        const uint32_t selection = image.GetPixel(70, 42).m_v;
        EXPECT_GE(InkContrast(image, TRect(74, 52, 100, 18), selection), 4.5) << "dark " << dark;
        // The folder current: its icon on the selection.
        m_doc.SetCurrentLayer(1);
        // The list image keeps what was last painted, so the new current layer shows after another
        // Paint.
        m_list.Paint(nullptr, &m_edit, &m_view);
        const uint32_t selectedFolder = m_list.GetListImage().GetPixel(250, 5).m_v;
        EXPECT_GE(InkContrast(m_list.GetListImage(), TRect(iconX, 2, open.m_width, 36), selectedFolder), 3.0)
            << "dark " << dark;
    }
    // The theme is not part of the fixture and would carry over to later tests. The checks in the
    // loop are EXPECTs, which do not leave the test, so a failed contrast still gets here.
    SetDarkTheme(false);
}

// In either style the lock and draft marks stand out (3:1) from the row
// they are drawn on, plain or selected.
TEST_F(LayerListTest, TheLockAndDraftMarksStandOutInBothStyles)
{
    CImage32 lock;
    CImage32 draft;
    ASSERT_TRUE(LoadImageQt(QStringLiteral(":/images/layer_lock.png"), lock));
    ASSERT_TRUE(LoadImageQt(QStringLiteral(":/images/layer_draft.png"), draft));
    m_list.SetLockIcon(lock);
    m_list.SetDraftIcon(draft);
    for (const bool dark : {false, true}) {
        SetDarkTheme(dark);
        // Layer 1 has the top row in both rounds. With current 0 it is plain and with current 1
        // selected, so the same rectangles are measured on both backgrounds.
        for (const int32_t current : {0, 1}) {
            // The top row (layer 1) plain, then selected.
            Build({{1, -1, kLayer}, {2, -1, kLayer}}, current);
            m_doc.GetLayer(1)->SetLocked(true);
            m_doc.GetLayer(1)->SetDraft(true);
            m_list.Paint(nullptr, &m_edit, &m_view);
            const CImageView& image = m_list.GetListImage();
            const uint32_t row = image.GetPixel(250, 5).m_v;
            EXPECT_GE(InkContrast(image, TRect(17, 14, lock.m_width, lock.m_height), row), 3.0)
                << "dark " << dark << " current " << current << " lock";
            // The draft mark hangs on the right edge, 15 pixels in from the 300 pixel width given
            // by Build, while the lock sits at a fixed place on the left.
            EXPECT_GE(InkContrast(image, TRect(300 - 15, 6, draft.m_width, draft.m_height), row), 3.0)
                << "dark " << dark << " current " << current << " draft";
        }
    }
    SetDarkTheme(false);
}

TEST_F(LayerListTest, PaintingRowsEyesAndFrames)
{
    CLayerList empty;
    // Without a view there are no rows, but Paint still has to fill the whole image with one
    // colour, the same one that shows below the rows further down.
    empty.Layout(nullptr, 60, 50);
    empty.Paint(nullptr, nullptr, nullptr);
    EXPECT_TRUE(empty.GetListImage().IsFilledWith(TPixel32{0xFF808080u}));

    // The two rows cover y 0 to 79. Layer 1 is on top, so its eye cell is read at y 20 and that of
    // layer 0 at y 60.
    Build({{1, -1, kLayer}, {2, -1, kLayer}}, 0);
    m_doc.GetLayer(1)->SetVisible(false);
    m_doc.GetLayer(1)->SetUiColor(0xFF00FF00u);
    m_list.Paint(nullptr, &m_edit, &m_view);
    const CImageView& image = m_list.GetListImage();
    // A hidden layer's eye cell is its UI colour alone; a shown one has the eye.
    EXPECT_EQ(0xFF00FF00u, image.GetPixel(10, 20).m_v);
    EXPECT_EQ(0xFFD7D7D7u, image.GetPixel(10, 60).m_v);
    // Only the bottom row's frame closes at its own lower edge.
    EXPECT_EQ(0xFFFFFFFFu, image.GetPixel(250, 39).m_v);
    EXPECT_EQ(0xFF202020u, image.GetPixel(250, 79).m_v);
    // Below the rows the line colour stays.
    EXPECT_EQ(0xFF808080u, image.GetPixel(150, 200).m_v);
}

TEST_F(LayerListTest, LabelsCarryTheirDecorationsAndTheDebugForm)
{
    // 0 8-bit, 1 16-bit stencil, 2 32-bit reference, 3 pen, 4 folder holding 5 (index 5),
    // 5 32-bit inside it, 6 32-bit claiming the folder but lying above it, 7 clipping 32-bit.
    Build({{1, -1, 2}, {2, -1, 3}, {3, -1, kLayer}, {4, -1, 9}, {6, 5, kLayer}, {5, -1, kFolder},
           {7, 5, kLayer}, {8, -1, kLayer}},
          0);
    const char16_t* names[] = {u"Ink", u"Tone", u"Ref", u"Pen", u"In", u"Dir", u"Stray", u"Clip"};
    // A label shows the modified and histogram states in its debug form, so both are cleared to
    // start every layer from the same state.
    for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i) {
        CMangaLayer* layer = m_doc.GetLayer(i);
        layer->SetName(names[i]);
        layer->SetModifiedFlag(false);
        layer->SetHistogramStale(false);
    }
    CMangaLayer* ink = m_doc.GetLayer(0);
    // 128 of 255 is 50.2 percent, which the label gives as 50%. The halftone line count follows in
    // the same brackets.
    ink->SetAlpha(128);
    ink->GetProp().m_halftoneType = 1;
    ink->GetProp().m_halftoneLine = 60;
    m_doc.GetLayer(1)->SetMasking(true);
    m_doc.GetLayer(1)->SetMaskingType(1);
    m_doc.GetLayer(2)->SetReference(true);
    m_doc.GetLayer(7)->SetClipping(true);
    const WString plain[] = {u"Ink [50% 60L]", u"!!! Tone [Stencil] (16)", u">> Ref", u"Pen [0 ms]",
                             u"In", u"Dir", u"Stray", u"Clip"};
    for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
        EXPECT_EQ(plain[i], LayerListLabel(&m_doc, m_doc.GetLayer(i), i)) << i;

    // This layer gets a different value for each part of the debug label, so a swapped pair would
    // show: 3,-2 for the layer offset, 7,8 for the mask, 5,6 for the pending move and 1,2,3,4 for
    // the filled rectangle.
    CMangaLayer* in = m_doc.GetLayer(4);
    in->SetOfs(3, -2);
    in->CreateMask(false)->SetOfs(7, 8);
    in->SetMoveOffset(5, 6);
    FillLayerRect32(*in, 1, 2, 3, 4, 0xFF000000u);
    in->UpdateBounds();
    in->SetModifiedFlag(true);
    in->SetNew(true);
    m_doc.GetLayerList().SetMarked(4, true);
    SetDebugLayer(true);
    // Layer 0 carries a C as the current layer and layer 4 as a marked one. The folder's range
    // runs from its own index 5 down to its lowest member 4. Layer 6 names folder 5 as parent but
    // lies above it, which earns it the XXX. For the clipping layer 7, cbi gives the folder's
    // index 5 and not that of layer 6 right below it.
    const WString debug[] = {
        u"C [0] id:1 pid:-1 pidx:-1 eid:0 [50% 60L]",
        u"* HCN [4] id:6 pid:5 pidx:5 eid:0 L(3,-2) M(7,8) <5,6> xywh [1,2, 3,4]",
        u" [5] id:5 pid:-1 pidx:-1 eid:0 range2 [5...4]",
        u"XXX  [6] id:7 pid:5 pidx:5 eid:0",
        u" [7] id:8 pid:-1 pidx:-1 eid:0 cbi:5",
    };
    const int32_t indices[] = {0, 4, 5, 6, 7};
    in->SetHistogramStale(true);
    for (int32_t k = 0; k < 5; ++k)
        EXPECT_EQ(debug[k], LayerListLabel(&m_doc, m_doc.GetLayer(indices[k]), indices[k])) << indices[k];
    // The switch acts on labels in general, so it is turned off again for the tests that follow.
    SetDebugLayer(false);
}

// Every pixel of the layer's bitmap at full coverage (or the colour), its
// levels and thumbnails brought up to date.
void FillWhole(CMangaLayer& layer, uint32_t colour)
{
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            // All four images are written whatever the layer's kind, so one helper serves every
            // depth. An 8-bit channel is widened by 257, which takes 255 to exactly 65535, and the
            // lowest byte of the colour goes to the first component.
            layer.m_image8.SetPixel(x, y, TPixel8{255});
            layer.m_image16.SetPixel(x, y, TPixel16{65535});
            layer.m_image32.SetPixel(x, y, TPixel32{colour});
            layer.m_image64.SetPixel(x, y, TPixel64{uint16_t((colour & 0xFF) * 257), uint16_t(((colour >> 8) & 0xFF) * 257),
                                                    uint16_t(((colour >> 16) & 0xFF) * 257), 0xFFFF});
        }
    }
    layer.UpdateLevelsRect(0, 0, 64, 64);
    layer.UpdateThumb();
}

TEST_F(LayerListTest, ThumbnailsOfEveryDepthAndMaskingSilhouettes)
{
    // Bottom to top: 8-bit in red, 16-bit, 32-bit, 64-bit, 8-bit stencil, 32-bit mask layer.
    Build({{1, -1, 2}, {2, -1, 3}, {3, -1, kLayer}, {4, -1, 5}, {5, -1, 2}, {6, -1, kLayer}}, 0);
    m_doc.GetLayer(0)->SetColor(0xFFFF0000u);
    m_doc.GetLayer(4)->SetMasking(true);
    m_doc.GetLayer(4)->SetMaskingType(1);
    m_doc.GetLayer(5)->SetMasking(true);
    // The 0 entries belong to layers with coverage but no colours of their own; their thumbnails
    // take the layer colour or the masking silhouette.
    const uint32_t colours[] = {0, 0, 0xFF00FF00u, 0xFF0000FFu, 0, 0xFF00FF00u};
    for (int32_t i = 0; i < 6; ++i)
        FillWhole(*m_doc.GetLayer(i), colours[i]);
    m_list.Paint(nullptr, &m_edit, &m_view);
    // Full coverage shows the layer's colour: red where it was set and black for the 16-bit layer.
    // The stencil comes out white and the mask layer black, although its pixels are green.
    const uint32_t expected[] = {0xFFFF0000u, 0xFF000000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu, 0xFF000000u};
    // Without folders each layer has a row, so p serves both as position and as layer index. The
    // sample at indent + 47 is the middle of the thumbnail.
    for (int32_t p = 0; p < 6; ++p) {
        const int32_t indent = GetRowIndent(&m_doc, p);
        EXPECT_EQ(expected[p], m_list.GetListImage().GetPixel(indent + 47, RowY(p)).m_v) << p;
    }
}

TEST_F(LayerListTest, WithoutAViewNothingChanges)
{
    // A new list with no layout, no scroll bar and no view. The press still asks for updates, but
    // the action stays at -1, which means that nothing was requested.
    CLayerList list;
    TLayerListAction action;
    EXPECT_EQ(UpdateFlags::CHILD | UpdateFlags::OBJECT_R | UpdateFlags::LAYER,
              list.MouseDown(nullptr, nullptr, 5, 5, kButtonLeft, action));
    EXPECT_EQ(0u, list.MouseMove(nullptr, 5, 5));
    EXPECT_EQ(0u, list.MouseUp(nullptr, 5, 5, action));
    EXPECT_EQ(-1, action.m_action);
}

} // namespace
} // namespace vask
