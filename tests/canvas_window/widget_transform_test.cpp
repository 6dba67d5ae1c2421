// The free-transform and mesh-transform bars.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/core/maths.h"
#include "_manga/canvas/transform_session.h"
#include "host/app_context.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "canvas_window/widget_central.h"
#include "canvas_window/widget_transform.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The session belongs to the canvas's view; the tests borrow the pointer and never delete it.
vask::CTransformSession* sessionOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetTransformSession();
}

// Builds the expected label, such as "30 Degree", with the unit taken from the text table. The
// angle test checks that word itself once.
QString degrees(const char* number)
{
    return QLatin1String(number) + QLatin1Char(' ') + textRotate(2);
}

TEST(TransformBarTest, AngleTextTruncatesToATenthWithinHalfATurn)
{
    // Angles above 180 turn negative: 190 - 360 = -170, while 180 itself stays positive. 12.57 is
    // cut to 12.5, where rounding would give 12.6, and 90.04 shows no ".0".
    const struct {
        double degrees;
        const char* text;
    } cases[] = {
        {190.0, "-170"}, {12.57, "12.5"}, {-0.05, "0"}, {0.0, "0"}, {315.0, "-45"}, {180.0, "180"}, {90.04, "90"},
    };
    for (const auto& c : cases) {
        double radians = vask::DegToRad(c.degrees);
        // Brings a negative angle into the range from zero to a full turn. Only -0.05 needs it: it
        // becomes 359.95 degrees and must come out as "0", not "-0".
        if (radians < 0.0)
            radians += 2.0 * 3.14159265358979323846;
        EXPECT_EQ(WidgetTransform::angleText(radians), degrees(c.text)) << c.degrees;
    }
    EXPECT_EQ(textRotate(2), QStringLiteral("Degree"));
}

TEST(TransformBarTest, LabelEmptyOutsideFreeMode)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetTransform bar;
    vask::CTransformSession* session = sessionOf(canvas);
    session->BeginCommand();
    session->SetAngle(vask::DegToRad(30.0));
    bar.updateAngle();
    // Shows that the label had text in free mode, so that the empty label in the other modes means
    // something.
    EXPECT_EQ(bar.angleLabel->text(), degrees("30"));
    for (const int mode : {vask::TRANSFORM_CORNER, vask::TRANSFORM_MESH}) {
        // The mode is set directly on the running session; the label changes only when updateAngle
        // is called.
        session->m_mode = mode;
        bar.updateAngle();
        EXPECT_TRUE(bar.angleLabel->text().isEmpty()) << mode;
    }
    session->End();
    closeMainCanvases();
}

// The main window's bar follows the session at every pointer move and
// release over the canvas, not only when the transform starts.
TEST(TransformBarTest, PointerMovesAndReleasesRefreshTheMainBarsAngle)
{
    WidgetCanvas* canvas = openPlacedMainCanvas(200, 150);
    WidgetTransform* bar = UIHub::instance()->m_widgetCentral->transformBar();
    vask::CTransformSession* session = sessionOf(canvas);
    session->BeginCommand();
    for (const QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        session->SetAngle(vask::DegToRad(type == QEvent::MouseMove ? 30.0 : 45.0));
        // Emptied before each event, so the expected text can only have been written by that
        // event. The angle differs too, 30 for the move and 45 for the release.
        bar->angleLabel->clear();
        // As in Qt's own events, a move names no button and a release names the one let go, which
        // is no longer among the held buttons.
        QMouseEvent event(type, QPointF(20, 20), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &event);
        EXPECT_EQ(bar->angleLabel->text(), degrees(type == QEvent::MouseMove ? "30" : "45"));
    }
    session->End();
    closeMainCanvases();
}

TEST(TransformBarTest, ControlsWithoutACanvasChangeOnlyThemselves)
{
    closeMainCanvases();
    AppContext* context = AppContext::instance();
    const int filter = context->m_transformFilter;
    const int anchor = context->m_transformAnchor;
    WidgetTransform bar;
    EXPECT_EQ(bar.angleLabel->text(), QStringLiteral("0 deg"));
    EXPECT_TRUE(bar.perspectiveBox->isChecked());
    // Both calls choose a value other than the current one: the filter goes on by one within 0 to
    // 2, the anchor swaps 0 and 1. A write to the context would therefore show.
    bar.onFilterSelect((filter + 1) % 3);
    bar.onAnchorSelect(1 - anchor);
    bar.onFlip(true);
    EXPECT_EQ(context->m_transformFilter, filter);
    EXPECT_EQ(context->m_transformAnchor, anchor);
}

TEST(TransformBarTest, FreeBarControlsWriteTheSession)
{
    WidgetCanvas* canvas = openMainCanvas();
    vask::CTransformSession* session = sessionOf(canvas);
    session->BeginCommand();
    WidgetTransform bar;
    // onFlip(false) toggles the horizontal flip, so a second call takes it back.
    bar.onFlip(false);
    EXPECT_TRUE(session->IsFlipH());
    bar.onFlip(false);
    EXPECT_FALSE(session->IsFlipH());
    // onPersp takes no argument; the box has to be set before the call.
    bar.perspectiveBox->setChecked(false);
    bar.onPersp();
    EXPECT_FALSE(session->IsPerspective());
    // Anchor 1 turns the fixed centre off and 0 turns it on. With a canvas open the choice is also
    // stored in the context, unlike in the test above.
    bar.onAnchorSelect(1);
    EXPECT_FALSE(session->IsFixCenter());
    EXPECT_EQ(AppContext::instance()->m_transformAnchor, 1);
    bar.onAnchorSelect(0);
    EXPECT_TRUE(session->IsFixCenter());
    bar.onFilterSelect(0);
    EXPECT_EQ(AppContext::instance()->m_transformFilter, 0);
    bar.onFilterSelect(2);
    EXPECT_EQ(AppContext::instance()->m_transformFilter, 2);
    // Cancel ends the session itself, so no End call follows here.
    bar.onButtonCancel();
    EXPECT_FALSE(session->IsActive());
    closeMainCanvases();
}

TEST(MeshBarTest, DefaultIsFourByFourCells)
{
    WidgetTransformMesh bar;
    // Entry 0 reads "1", so an index is one less than its number of cells.
    ASSERT_EQ(bar.columnList->count(), 12);
    EXPECT_EQ(bar.columnList->itemText(0), QStringLiteral("1"));
    EXPECT_EQ(bar.columnList->itemText(11), QStringLiteral("12"));
    EXPECT_EQ(bar.columnList->currentText(), QStringLiteral("4"));
    EXPECT_EQ(bar.rowList->currentText(), QStringLiteral("4"));

    WidgetCanvas* canvas = openMainCanvas();
    bar.applyDivisions();
    // The session counts grid lines, not cells: 4 cells need 5 lines each way.
    EXPECT_EQ(sessionOf(canvas)->m_meshColumns, 5);
    EXPECT_EQ(sessionOf(canvas)->m_meshRows, 5);
    closeMainCanvases();
}

TEST(MeshBarTest, OneCellEachWayIsNeverChosen)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetTransformMesh bar;
    bar.rowList->setCurrentIndex(0);
    EXPECT_EQ(bar.rowList->currentIndex(), 0);
    // The rows already stand at 1, so this would make a single cell. The box just changed keeps
    // its value and the other moves on to 2 cells: 1 by 2 cells, stored as 2 and 3 lines.
    bar.columnList->setCurrentIndex(0);
    EXPECT_EQ(bar.rowList->currentIndex(), 1);
    EXPECT_EQ(sessionOf(canvas)->m_meshColumns, 2);
    EXPECT_EQ(sessionOf(canvas)->m_meshRows, 3);

    bar.columnList->setCurrentIndex(0);
    // The same from the other side: the rows go from 2 cells to 1, and now the columns give way
    // and become 2.
    bar.rowList->setCurrentIndex(0);
    EXPECT_EQ(bar.columnList->currentIndex(), 1);
    EXPECT_EQ(sessionOf(canvas)->m_meshColumns, 3);
    EXPECT_EQ(sessionOf(canvas)->m_meshRows, 2);
    closeMainCanvases();
}

TEST(MeshBarTest, BoxesSetTheSessionFlags)
{
    WidgetCanvas* canvas = openMainCanvas();
    vask::CTransformSession* session = sessionOf(canvas);
    WidgetTransformMesh bar;
    bar.symmetryXBox->setChecked(true);
    // Only the X box is checked, so the vertical symmetry must stay off: the flags follow the
    // boxes, not the argument alone.
    bar.onCheckSymm(true);
    EXPECT_TRUE(session->IsMeshSymmetryH());
    EXPECT_FALSE(session->IsMeshSymmetryV());
    bar.symmetryYBox->setChecked(true);
    bar.symmetryXBox->setChecked(false);
    // Takes over both boxes at once, switching one flag off and the other on.
    bar.applySymmetry();
    EXPECT_FALSE(session->IsMeshSymmetryH());
    EXPECT_TRUE(session->IsMeshSymmetryV());
    bar.onCheckLock(true);
    EXPECT_TRUE(session->IsLockMoveRotate());
    // The mesh bar stores its filter in m_meshFilter, apart from the m_transformFilter of the free
    // bar.
    bar.onFilterSelect(1);
    EXPECT_EQ(AppContext::instance()->m_meshFilter, 1);
    closeMainCanvases();
}

} // namespace
