// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "app/main_window.h"
#include "dialogs/dialog_snap.h"
#include "canvas_dialogs/dialog_snap_edit.h"
#include "host/snap_set_label.h"
#include "canvas_window/widget_canvas.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The current document's ruler, which the commands work on.
vask::CSnapRuler* ruler()
{
    return theMainWindow()->snapRuler();
}

// The main window and its ruler are shared by the tests, so state left by one would reach the
// next. Both SetUp() and TearDown() therefore close the canvases and put a default-constructed
// ruler in place.
class SnapCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        window = theMainWindow();
        // The ruler is reset after this call, so whatever closing or opening a canvas did to it is
        // overwritten before the test body runs.
        canvas = openMainCanvas(200, 150);
        *ruler() = vask::CSnapRuler();
    }

    void TearDown() override
    {
        closeMainCanvases();
        *ruler() = vask::CSnapRuler();
    }

    // Returns a reference into the open document, so a test's edits change the very list the
    // commands use. The canvas pointer is not cleared by closeMainCanvases(), so don't call this
    // after closing the canvases.
    std::vector<vask::TSavedSnap>& sets() { return canvas->mangaCanvas()->GetDoc()->GetSavedSnaps(); }
    std::vector<QAction*> snapActions() const
    {
        return {window->snapOff,    window->snapPara,   window->snapXY,    window->snapFour, window->snapRadial,
                window->snapCircle, window->snapCurve, window->snap3D, window->snapGrid, window->snapGuide};
    }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

TEST_F(SnapCommandsTest, SnapNumbersChooseKindsAndOutsideOnesUntickAll)
{
    window->onSnapRadial();
    EXPECT_EQ(ruler()->GetKind(), vask::kSnapRadial);
    EXPECT_TRUE(window->snapRadial->isChecked());
    EXPECT_FALSE(window->snapOff->isChecked());
    // The ten actions take the numbers 1 to 10, so 0 and 11 are the nearest values on either side.
    // Such a number clears the ticks but leaves the ruler's kind as it was, radial here.
    for (const int outside : {0, 11}) {
        window->onSnap(outside);
        for (QAction* action : snapActions())
            EXPECT_FALSE(action->isChecked()) << outside;
        EXPECT_EQ(ruler()->GetKind(), vask::kSnapRadial);
    }
}

// The vanishing point ruler starts its placement until four points stand;
// the curve ruler ends a placement holding points and starts a new one
// while fewer than three are confirmed.
TEST_F(SnapCommandsTest, PlacementStartsWhereTheRulerLacksPoints)
{
    // The reset ruler has no vanishing points, so the command opens a placement and the settings
    // action stays disabled until the points stand.
    window->onSnapFour();
    EXPECT_NE(ruler()->m_editing, 0);
    EXPECT_EQ(ruler()->m_vanishCount, 0);
    EXPECT_FALSE(window->snapSetting->isEnabled());
    // Two lines that meet: (0, 0)-(10, 10) and (0, 10)-(10, 0).
    ruler()->m_editing = 0;
    // The first point, (0, 0), is not written here but taken from the reset ruler; the count of 4
    // below is what marks the set as complete.
    ruler()->m_vanish[1] = {10, 10};
    ruler()->m_vanish[2] = {0, 10};
    ruler()->m_vanish[3] = {10, 0};
    ruler()->m_vanishCount = 4;
    window->onSnapFour();
    EXPECT_EQ(ruler()->m_editing, 0);
    EXPECT_EQ(ruler()->m_vanishCount, 4);
    EXPECT_TRUE(window->snapSetting->isEnabled());

    // A placement is open and holds three points, the minimum, so the command closes it and keeps
    // them.
    ruler()->m_editing = 1;
    ruler()->m_curvePoints = {{1, 1}, {5, 5}, {9, 2}};
    window->onSnapCurve();
    EXPECT_EQ(ruler()->m_editing, 0);
    EXPECT_EQ(ruler()->m_curvePoints.size(), 3u);
    // The placement is closed by now, so these two points count as confirmed but are one too few:
    // the command drops them and starts again.
    ruler()->m_curvePoints = {{1, 1}, {5, 5}};
    window->onSnapCurve();
    EXPECT_NE(ruler()->m_editing, 0);
    EXPECT_TRUE(ruler()->m_curvePoints.empty());
}

// A placement left unfinished ends with its ruler: the next press on the
// canvas draws (the ruler off) or is the new ruler's own, and the new
// ruler's placement button is there.
TEST_F(SnapCommandsTest, AnotherKindEndsTheUnfinishedPlacement)
{
    // Each row opens a placement with one command and interrupts it with another; placeable is the
    // state expected of the settings action afterwards.
    const struct {
        void (MainWindow::*placing)();
        void (MainWindow::*next)();
        int32_t kind;
        bool placeable;
    } cases[] = {
        {&MainWindow::onSnapCurve, &MainWindow::onSnapOff, vask::kSnapOff, false},
        {&MainWindow::onSnapFour, &MainWindow::onSnapOff, vask::kSnapOff, false},
        {&MainWindow::onSnapCurve, &MainWindow::onSnapRadial, vask::kSnapRadial, true},
        {&MainWindow::onSnapFour, &MainWindow::onSnapCircle, vask::kSnapCircle, true},
    };
    // The ruler is renewed per row, since points left by an earlier row could keep the next
    // command from opening a placement.
    for (const auto& c : cases) {
        *ruler() = vask::CSnapRuler();
        (window->*c.placing)();
        // Without an open placement the later check for 0 would pass without proving anything.
        ASSERT_NE(ruler()->m_editing, 0);
        (window->*c.next)();
        EXPECT_EQ(ruler()->GetKind(), c.kind);
        EXPECT_EQ(ruler()->m_editing, 0) << c.kind;
        EXPECT_EQ(window->snapSetting->isEnabled(), c.placeable) << c.kind;
    }
}

TEST_F(SnapCommandsTest, WithoutADocumentTheKindChangesAndSettingsStayOff)
{
    // Closes the canvas SetUp() opened. With a canvas the circle ruler enables the settings
    // action, so the disabled state below comes from the missing document.
    closeMainCanvases();
    window->onSnapCircle();
    EXPECT_EQ(ruler()->GetKind(), vask::kSnapCircle);
    EXPECT_FALSE(window->snapSetting->isEnabled());
}

// Sets go in front, ten at most; a loaded set moves to the front and
// restores both curve lists.
TEST_F(SnapCommandsTest, SavedSetsKeepTenNewestFirst)
{
    ruler()->SetKind(vask::kSnapCircle);
    // Eleven saves with centres 0 to 10 overfill the list by one: centre 0 is dropped, leaving 10
    // in front and 1 at the back.
    for (int i = 0; i < 11; ++i) {
        ruler()->m_centerX = i;
        // The answer is arranged before the command, because the modal dialog runs inside
        // onSnapSave().
        answerModal<DialogSnap>([](DialogSnap* dialog) { dialog->accept(); });
        window->onSnapSave();
    }
    ASSERT_EQ(sets().size(), 10u);
    EXPECT_EQ(sets().front().m_centerX, 10);
    EXPECT_EQ(sets().back().m_centerX, 1);
    EXPECT_EQ(snapSetLabel(sets().front()), QStringLiteral("Circle: Untitled"));

    // The number is a zero-based index: in 10, 9, 8, ... it picks 8, and the list then begins 8,
    // 10, 9.
    window->onSnap2();
    EXPECT_EQ(ruler()->m_centerX, 8);
    EXPECT_EQ(sets()[0].m_centerX, 8);
    EXPECT_EQ(sets()[1].m_centerX, 10);
    EXPECT_EQ(sets()[2].m_centerX, 9);
    EXPECT_TRUE(window->snapCircle->isChecked());

    // With three sets left, index 9 names none, so the command must leave the ruler off.
    sets().resize(3);
    ruler()->SetKind(vask::kSnapOff);
    window->onSnap9();
    EXPECT_EQ(ruler()->GetKind(), vask::kSnapOff);

    vask::TSavedSnap curve;
    curve.m_kind = vask::SNAP_CURVE;
    curve.m_curve = {{0, 0}, {10, 20}, {30, 5}};
    // Placed at index 1, the set that onSnap1() loads. The list holds a copy, so the later changes
    // to the local variable don't reach it.
    sets().insert(sets().begin() + 1, curve);
    window->onSnap1();
    EXPECT_EQ(ruler()->GetKind(), vask::kSnapCurve);
    EXPECT_EQ(ruler()->m_curvePoints.size(), 3u);
    EXPECT_EQ(ruler()->m_referencePoints.size(), 3u);
    EXPECT_EQ(sets()[0].m_kind, vask::SNAP_CURVE);

    // A kind without a label gives an empty text before the colon, and the name is still shown.
    curve.m_kind = 7;
    curve.m_name = u"odd";
    EXPECT_EQ(snapSetLabel(curve), QStringLiteral(": odd"));
}

// The save dialog proposes "Untitled" in a focused field; the typed name is
// the set's, the newer set goes first, and Cancel saves nothing.
TEST_F(SnapCommandsTest, SaveDialogNamesTheSetAndPutsItFirst)
{
    ruler()->SetKind(vask::kSnapCircle);
    const char* const names[] = {"first", "second"};
    for (const char* name : names) {
        answerModal<DialogSnap>([name](DialogSnap* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Specify Name"));
            EXPECT_EQ(dialog->m_editName->text(), QStringLiteral("Untitled"));
            EXPECT_EQ(dialog->focusWidget(), dialog->m_editName);
            dialog->m_editName->setText(QLatin1String(name));
            dialog->accept();
        });
        window->onSnapSave();
    }
    // The third save is cancelled, so the list must stay at two.
    answerModal<DialogSnap>([](DialogSnap* dialog) { dialog->reject(); });
    window->onSnapSave();
    ASSERT_EQ(sets().size(), 2u);
    EXPECT_EQ(sets()[0].m_name, u"second");
    EXPECT_EQ(sets()[1].m_name, u"first");
}

// Deletions act on the document at once; OK keeps them, Cancel brings the
// whole list back in its order; a press on an empty list does nothing.
TEST_F(SnapCommandsTest, EditDialogDeletesAtOnceAndCancelRestores)
{
    for (const char16_t* name : {u"a", u"b", u"c", u"d"}) {
        vask::TSavedSnap snap;
        snap.m_kind = vask::SNAP_CIRCLE;
        snap.m_name = name;
        sets().push_back(snap);
    }
    // Joins the names so that one comparison checks both which sets remain and their order. The
    // list is read anew on each call.
    const auto names = [this] {
        std::u16string all;
        for (const vask::TSavedSnap& snap : sets())
            all += snap.m_name;
        return all;
    };
    answerModal<DialogSnapEdit>([this](DialogSnapEdit* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Deleting a Saved Snap"));
        EXPECT_EQ(dialog->deleteButton()->text(), QStringLiteral("Delete"));
        ASSERT_EQ(dialog->listBox()->count(), 4);
        EXPECT_EQ(dialog->listBox()->itemText(0), QStringLiteral("Circle: a"));
        // Index 1 is "b". After its deletion the selection rests on "c", so the second click
        // removes that one and "ad" remains.
        dialog->listBox()->setCurrentIndex(1);
        dialog->deleteButton()->click();
        dialog->deleteButton()->click();
        // Checked while the dialog is still open, before accept(), to show that the deletions
        // don't wait for OK.
        EXPECT_EQ(sets().size(), 2u);
        EXPECT_EQ(dialog->listBox()->count(), 2);
        dialog->accept();
    });
    window->onSnapEdit();
    EXPECT_EQ(names(), u"ad");

    answerModal<DialogSnapEdit>([](DialogSnapEdit* dialog) {
        // Two sets are left, so the third click meets an empty list.
        for (int i = 0; i < 3; ++i)
            dialog->deleteButton()->click();
        EXPECT_EQ(dialog->listBox()->count(), 0);
        dialog->reject();
    });
    window->onSnapEdit();
    EXPECT_EQ(names(), u"ad");

    sets().clear();
    answerModal<DialogSnapEdit>([](DialogSnapEdit* dialog) {
        dialog->deleteButton()->click();
        EXPECT_EQ(dialog->listBox()->count(), 0);
        dialog->accept();
    });
    window->onSnapEdit();
    EXPECT_TRUE(sets().empty());
}

TEST_F(SnapCommandsTest, WithoutACanvasNeitherDialogOpens)
{
    closeMainCanvases();
    // Waiting for the base class QDialog catches either dialog, and rejecting it keeps a wrongly
    // opened one from blocking the test. The object stays in scope across both commands so that
    // m_shown covers them both.
    DialogAnswer<QDialog> answer([](QDialog* dialog) { dialog->reject(); });
    window->onSnapSave();
    window->onSnapEdit();
    EXPECT_FALSE(answer.m_shown);
}

} // namespace

// The test defined below main() runs as well, because TEST registers it during static
// initialization.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

// The curve ruler's title bar shows four buttons; each icon is loaded at the
// button's side, has ink and differs from the others.
TEST(CurveRulerIconsTest, MainWindowLoadsFourDistinctButtonIcons)
{
    ASSERT_NE(theMainWindow(), nullptr);
    std::vector<std::vector<uint32_t>> inks;
    for (int32_t i = 0; i < vask::CSnapRuler::kCurveIcons; ++i) {
        const vask::CImage32& icon = vask::GetCurveIcon(i);
        // Equal sizes also make the comparison of the pixel lists below one of content, not of
        // length.
        ASSERT_EQ(icon.GetWidth(), vask::ScaleUI(20)) << i;
        ASSERT_EQ(icon.GetHeight(), vask::ScaleUI(20)) << i;
        std::vector<uint32_t> pixels;
        int32_t opaque = 0;
        for (int32_t y = 0; y < icon.GetHeight(); ++y) {
            for (int32_t x = 0; x < icon.GetWidth(); ++x) {
                pixels.push_back(icon.GetPixel(x, y).m_v);
                // The top byte is the alpha, so a pixel counts as ink from half opacity:
                // 0x80000000 gives 128 and counts, 0x7F000000 gives 127 and doesn't.
                opaque += (icon.GetPixel(x, y).m_v >> 24) >= 128 ? 1 : 0;
            }
        }
        // More than a twentieth must be ink: a 20 by 20 icon has 400 pixels and needs at least 21.
        EXPECT_GT(opaque, icon.GetWidth() * icon.GetHeight() / 20) << i;
        for (const std::vector<uint32_t>& other : inks)
            EXPECT_NE(other, pixels) << i;
        // Added after the comparison, so an icon is never compared with itself and each pair is
        // checked once.
        inks.push_back(pixels);
    }
}
