// test-program: own (makes its own Qt application object, one per process)
// The small dialogs of the layer commands: merge all, opacity, layer id, the
// rotation dial and the comic panel dialogs, on a canvas of the main window.
#include "_manga/engine/manga_canvas.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_merge_ops.h"
#include "_manga/layer/manga_layer.h"
#include "dialogs/dialog_layer_id.h"
#include "canvas_dialogs/dialog_layer_merge.h"
#include "dialogs/dialog_layer_opacity.h"
#include "canvas_dialogs/dialog_layer_rotate.h"
#include "dialogs/dialog_material_divide.h"
#include "canvas_dialogs/dialog_material_koma.h"
#include "canvas_dialogs/dialog_material_prop.h"
#include "panels/widget_color_layer.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the small layer dialogs and checks their fields, their defaults and the values they give
// back. Every test gets a fresh 300 x 200 canvas, whose document the tests change before they
// build a dialog, because the expected sizes, pictures and millimetre texts follow from that
// document. Where focus or a running dialog matters, the checks sit in a lambda given to execWith,
// which ends by accepting or rejecting the dialog. Drags on the rotation dial are made of
// synthetic mouse events. The last merge options and the remembered opacity percent outlive a
// dialog, so tests set them first.
class LayerDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { canvas = openPlacedMainCanvas(300, 200); }
    void TearDown() override { closeMainCanvases(); }

    // The document belongs to the canvas, so the pointer must not be kept past TearDown.
    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }

    WidgetCanvas* canvas = nullptr;
};

// ---- merge all ----

TEST_F(LayerDialogsTest, MergeBoxesStartFromTheLastMergeAndLoseTheBackgroundWhenTransparent)
{
    // The options outlive the dialogs and the tests, so they are put back to the defaults here and
    // again at the end. Without that the result would depend on which test ran before.
    vask::LastMergeAllOptions() = vask::TMergeAllOptions{};
    doc()->SetCheckerBG(false);
    {
        DialogLayerMerge dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Merge All Layers"));
        EXPECT_FALSE(dialog.m_keepHidden->isChecked());
        EXPECT_FALSE(dialog.m_keepText->isChecked());
        EXPECT_TRUE(dialog.m_background->isChecked());
        ASSERT_FALSE(doc()->IsCheckerBG());
        execWith(dialog, [&dialog] {
            EXPECT_TRUE(dialog.m_background->isEnabled());
            EXPECT_TRUE(dialog.m_background->isChecked());
            dialog.accept();
        });
    }
    // The stored options now ask for the background, while the document is made transparent. The
    // two disagree on purpose: the transparent document must win.
    vask::LastMergeAllOptions() = vask::TMergeAllOptions{true, false, true};
    doc()->SetCheckerBG(true);
    DialogLayerMerge dialog;
    EXPECT_TRUE(dialog.m_keepHidden->isChecked());
    execWith(dialog, [&dialog] {
        EXPECT_FALSE(dialog.m_background->isEnabled());
        EXPECT_FALSE(dialog.m_background->isChecked());
        dialog.accept();
    });
    // The dialog is already closed here. The result must follow the cleared box and not the stored
    // options, which had the background on.
    EXPECT_FALSE(dialog.options().includeBackground);
    EXPECT_TRUE(dialog.options().keepHidden);
    vask::LastMergeAllOptions() = vask::TMergeAllOptions{};
}

// ---- opacity ----

// Above 100 counts as 100; a negative number or text that is no whole
// number gives no opacity (-1) and keeps the remembered percent.
TEST_F(LayerDialogsTest, OpacityPercentToAlphaAndTheRememberedPercent)
{
    // The order of the rows matters, since the remembered percent carries over from one row to the
    // next. Row "40" comes last among the accepted ones, so each refused text after it must still
    // find 40. The alpha is percent x 255 / 100, rounded: 66 gives 168.3 and so 168, 50 gives
    // 127.5 and so 128.
    const struct {
        const char* text;
        int alpha;
        int remembered;
    } cases[] = {{"66", 168, 66},   {"50", 128, 50},   {"100", 255, 100}, {"150", 255, 100}, {"40", 102, 40},
                 {"-3", -1, 40},    {"x", -1, 40},     {"", -1, 40},      {"nan", -1, 40},   {"inf", -1, 40},
                 {"1e2", -1, 40},   {"99999999999", -1, 40}};
    for (const auto& c : cases) {
        // A new dialog for each row shows that the percent is remembered outside the dialog.
        DialogLayerOpacity dialog;
        dialog.m_edit->setText(QLatin1String(c.text));
        EXPECT_EQ(dialog.getOpacity(), c.alpha) << c.text;
        EXPECT_EQ(layerCustomOpacity(), c.remembered) << c.text;
    }
    // The loop left 40 behind. A new dialog must start with the 66 set here, and rejecting it must
    // not change that number.
    setLayerCustomOpacity(66);
    DialogLayerOpacity dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Specify Opacity"));
    EXPECT_EQ(dialog.m_edit->text(), QStringLiteral("66"));
    execWith(dialog, [&dialog] {
        EXPECT_EQ(dialog.focusWidget(), dialog.m_edit);
        dialog.reject();
    });
    EXPECT_EQ(layerCustomOpacity(), 66);
}

// ---- layer id ----

// Folder 20 holding folder 30 holding layer 10: the entries as read, or
// refused (an empty text means accepted).
TEST_F(LayerDialogsTest, LayerIdEntriesAreReadOrRefused)
{
    int32_t index = 0;
    vask::CMangaLayer* outer = doc()->AddFolder(&index, false);
    vask::CMangaLayer* middle = doc()->AddFolder(&index, false);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(middle, nullptr);
    // The test uses layer 0 as the innermost one. The folders are held by the pointers AddFolder
    // returned, so their positions in the list play no part below.
    vask::CMangaLayer* inner = doc()->GetLayer(0);
    outer->SetId(20);
    outer->SetParentId(-1);
    middle->SetId(30);
    middle->SetParentId(20);
    inner->SetId(10);
    inner->SetParentId(30);
    // The nesting was made by writing ids and parent ids directly, so this call has to follow the
    // last SetParentId and come before the checks.
    doc()->UpdateParentIndices();
    const struct {
        vask::CMangaLayer* layer;
        const char* id;
        const char* parent;
        bool accepted;
        // The two read values are compared in accepted rows alone; the zeros in refused rows are
        // fillers. The accepted rows show that blanks around a number are dropped, that a layer
        // may keep its own id, and that 2147483647, the largest int32_t, still fits while one more
        // is refused. "0x1E" would be 30, an existing folder, yet hexadecimal is not read.
        int32_t readId;
        int32_t readParent;
    } cases[] = {
        {inner, " 11 ", " -1 ", true, 11, -1},
        {inner, "10", "20", true, 10, 20},
        {outer, "2147483647", "-1", true, 2147483647, -1},
        {outer, "20", "30", false, 0, 0},  // inside its own member
        {outer, "20", "10", false, 0, 0},  // inside a member's member, which is no folder
        {middle, "31", "31", false, 0, 0}, // its own new id
        {inner, "12", "0x1E", false, 0, 0},
        {inner, "2147483648", "-1", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t id = 0;
        int32_t parent = 0;
        const QString problem =
            CheckLayerIds(*doc(), *c.layer, QLatin1String(c.id), QLatin1String(c.parent), id, parent);
        EXPECT_EQ(c.accepted, problem.isEmpty()) << c.id << " " << c.parent;
        if (c.accepted) {
            EXPECT_EQ(c.readId, id) << c.id;
            EXPECT_EQ(c.readParent, parent) << c.parent;
        }
    }

    DialogLayerID dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Layer ID"));
    EXPECT_EQ(dialog.sizeHint().height(), 1);
}

// ---- rotation ----

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at)
{
    // The fourth argument is the set of buttons held once the event has happened, so a release
    // reports none, while a press or a move reports the left button as still down.
    QMouseEvent event(type, at, Qt::LeftButton, type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so the event can live on the stack
    // and the angle can be read right after a drag.
    QApplication::sendEvent(widget, &event);
}

// A drag through the points, each relative to the dial's centre.
void dragDial(WidgetLayerRotate* dial, const std::vector<QPointF>& points)
{
    // Integer halves of the size hint: 280 x 193 gives the centre (140, 96). The points list must
    // not be empty, because its first and last entries are read without a check.
    const QPointF centre(dial->sizeHint().width() / 2, dial->sizeHint().height() / 2);
    sendMouse(dial, QEvent::MouseButtonPress, centre + points.front());
    for (size_t i = 1; i < points.size(); ++i)
        sendMouse(dial, QEvent::MouseMove, centre + points[i]);
    // The release happens where the last move ended, so it brings no turn of its own.
    sendMouse(dial, QEvent::MouseButtonRelease, centre + points.back());
}

TEST_F(LayerDialogsTest, RotateFieldAndDial)
{
    DialogLayerRotate dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Designate Rotate Degree"));
    // The 300 x 200 canvas is scaled to a width of 260, and 200 x 260 / 300 = 173.3 becomes 173.
    // The extra 20 in both directions gives 280 x 193.
    EXPECT_EQ(dialog.m_dial->sizeHint(), QSize(280, 193)) << "the 260 x 173 picture + 20";
    execWith(dialog, [&dialog] {
        EXPECT_EQ(dialog.focusWidget(), dialog.m_field);
        QTest::keyClicks(dialog.m_field, QStringLiteral("3"));
        EXPECT_EQ(dialog.angle(), 3.0);
        QTest::keyClicks(dialog.m_field, QStringLiteral("x"));
        EXPECT_EQ(dialog.angle(), 3.0) << "\"3x\" is no number";

        dialog.m_field->clear();
        // Typing 0 after the clear gives the drag a known starting angle, so the expected values
        // are the turn alone.
        QTest::keyClicks(dialog.m_field, QStringLiteral("0"));
        // 0 to atan2(225, 1000) = 12.68 degrees.
        dragDial(dialog.m_dial, {{1000, 0}, {1000, 225}});
        EXPECT_NEAR(dialog.angle(), 12.680, 0.001);
        // The field shows whole degrees while angle() keeps the fraction. Writing the rounded 13
        // into the field must not feed back into the angle.
        EXPECT_EQ(dialog.m_field->text(), QStringLiteral("13"));

        // Across the point opposite the start: +20.4, not -339.6.
        dialog.m_field->clear();
        QTest::keyClicks(dialog.m_field, QStringLiteral("0"));
        dragDial(dialog.m_dial, {{-100, 18}, {-100, -18}});
        // The drag goes from 169.8 to -169.8 degrees, a plain difference of -339.6. Brought into
        // the half turn on either side of zero, it is 360 - 339.6 = 20.4.
        EXPECT_NEAR(dialog.angle(), 360.0 - 2.0 * vask::RadToDeg(std::atan2(18.0, -100.0)), 1e-9);

        // Two clockwise turns in 30-degree steps.
        dialog.m_field->clear();
        QTest::keyClicks(dialog.m_field, QStringLiteral("0"));
        std::vector<QPointF> turns;
        // 25 points make 24 moves of about 30 degrees, 720 in total. Rounding to whole pixels
        // bends single steps, (87, 50) lying at 29.9 degrees, but the errors cancel because the
        // first and last points are both (100, 0). Widget y grows downwards, so a growing angle
        // turns clockwise.
        for (int step = 0; step <= 24; ++step) {
            const double a = vask::DegToRad(step * 30.0);
            turns.emplace_back(std::round(100 * std::cos(a)), std::round(100 * std::sin(a)));
        }
        dragDial(dialog.m_dial, turns);
        EXPECT_NEAR(dialog.angle(), 720.0, 1e-9);
        EXPECT_EQ(dialog.m_field->text(), QStringLiteral("720"));
        dialog.accept();
    });
}

// Only colour and grey layers have a picture; a text layer has no dial.
TEST_F(LayerDialogsTest, RotateDialPictureByLayerKind)
{
    using TAdder = vask::CMangaLayer* (*)(vask::CMangaDoc*, int32_t*);
    const struct {
        const char* name;
        // The adders take different arguments, so each is wrapped in a lambda without captures,
        // which converts to the plain function pointer TAdder.
        TAdder add;
    } kinds[] = {
        {"1-bit", [](vask::CMangaDoc* d, int32_t* i) { return d->AddLayer1(i, false); }},
        {"16-bit", [](vask::CMangaDoc* d, int32_t* i) { return d->AddLayer16(i, false, 0); }},
        {"64-bit", [](vask::CMangaDoc* d, int32_t* i) { return d->AddLayer64(i, false, false); }},
        {"folder", [](vask::CMangaDoc* d, int32_t* i) { return d->AddFolder(i, false); }},
        {"vector", [](vask::CMangaDoc* d, int32_t* i) { return d->AddVectorLayer(i, false); }},
    };
    for (const auto& kind : kinds) {
        int32_t index = 0;
        ASSERT_NE(kind.add(doc(), &index), nullptr) << kind.name;
        // The dialog is built after the new layer has become the current one, as its dial depends
        // on that layer's kind. The layers pile up in the same document from row to row.
        doc()->SetCurrentLayer(index);
        DialogLayerRotate dialog;
        // The same 20 as around a picture, plus 1.
        EXPECT_EQ(dialog.m_dial->sizeHint(), QSize(21, 21)) << kind.name;
        // isHidden() is asked and not isVisible(), since this dialog is never shown and
        // isVisible() would be false for a dial of any kind.
        EXPECT_FALSE(dialog.m_dial->isHidden()) << kind.name;
    }
    int32_t index = 0;
    ASSERT_NE(doc()->AddTextLayer(&index, false), nullptr);
    doc()->SetCurrentLayer(index);
    DialogLayerRotate text;
    EXPECT_TRUE(text.m_dial->isHidden());
}

// A grey layer shows grey over white, a colour layer its pixels over the
// checkerboard.
TEST_F(LayerDialogsTest, RotateDialShowsTheLayer)
{
    doc()->GetLayer(0)->m_image32.FillRect(0, 0, 300, 200, vask::TPixel32{0xFF2040C0u});
    doc()->GetLayer(0)->UpdateAll();
    DialogLayerRotate colour;
    const QImage shot = colour.m_dial->grab().toImage();
    // (140, 96) is the centre of the 280 x 193 dial and so lies inside the picture.
    EXPECT_EQ(shot.pixel(140, 96), 0xFF2040C0u);
    // The corner lies in the border around the picture. Its alpha is forced to opaque before
    // comparing, so the colour alone counts.
    EXPECT_EQ(shot.pixel(0, 0) | 0xFF000000u, 0xFFF0F0F0u) << "the checkerboard around it";

    int32_t index = 0;
    ASSERT_NE(doc()->AddLayer8(&index, false, 0), nullptr);
    doc()->SetCurrentLayer(index);
    DialogLayerRotate grey;
    EXPECT_EQ(grey.grab().isNull(), false);
    EXPECT_EQ(grey.m_dial->grab().toImage().pixel(140, 96), 0xFFFFFFFFu) << "an empty grey layer";
}

// ---- comic panels ----

TEST_F(LayerDialogsTest, LineWidthReadoutInMillimetres)
{
    // Millimetres are width x 25.4 / dpi with at most two decimals and no trailing zeros: 10 x
    // 25.4 / 600 = 0.423 reads "0.42 mm", and 100 pixels at 254 dpi read "10 mm".
    const struct {
        int dpi;
        int width;
        const char* text;
    } cases[] = {{600, 10, "0.42 mm"}, {350, 10, "0.73 mm"}, {254, 100, "10 mm"}, {254, 25, "2.5 mm"}};
    for (const auto& c : cases) {
        doc()->SetDpi(c.dpi);
        DialogMaterialKoma koma;
        EXPECT_EQ(koma.m_mm->text(), QStringLiteral("1 mm")) << "until shown";
        koma.setLineWidth(c.width);
        EXPECT_EQ(koma.m_mm->text(), QLatin1String(c.text)) << c.dpi;
        DialogMaterialProp prop;
        prop.setLineWidth(c.width);
        EXPECT_EQ(prop.m_mm->text(), QLatin1String(c.text)) << c.dpi;
    }
}

TEST_F(LayerDialogsTest, PanelDialogsControls)
{
    DialogMaterialDivide divide;
    EXPECT_EQ(divide.windowTitle(), QStringLiteral("Divide Comic Panel"));
    int horizontal = 0;
    int vertical = 0;
    divide.divisions(horizontal, vertical);
    EXPECT_EQ(horizontal, 2);
    EXPECT_EQ(vertical, 2);
    EXPECT_EQ(divide.m_horizontal->maximum(), 20);
    EXPECT_EQ(divide.m_vertical->minimum(), 1);

    DialogMaterialKoma koma;
    EXPECT_EQ(koma.windowTitle(), QStringLiteral("Comic Panel Property"));
    // Switching the position on or off also changes the chosen text, so both are checked after
    // each call.
    koma.setPositionEnabled(true);
    EXPECT_TRUE(koma.m_position->isEnabled());
    EXPECT_EQ(koma.m_position->currentText(), QStringLiteral("Safe Line"));
    koma.setPositionEnabled(false);
    EXPECT_FALSE(koma.m_position->isEnabled());
    EXPECT_EQ(koma.m_position->currentText(), QStringLiteral("Unspecified"));
    // 130 is above the top of the range and is brought down to 100.
    koma.setLineWidth(130);
    EXPECT_EQ(koma.lineWidth(), 100);
    // An emptied or unfinished entry keeps the width.
    for (const char* typed : {"", "0", "-"}) {
        // The width is set again for every entry, so one row cannot lean on the result of the row
        // before.
        koma.setLineWidth(30);
        QLineEdit* entry = koma.m_width->findChild<QLineEdit*>();
        // The old text is selected and deleted first; otherwise the typed characters would join
        // the 30 already there.
        entry->selectAll();
        QTest::keyClick(entry, Qt::Key_Backspace);
        QTest::keyClicks(entry, QLatin1String(typed));
        EXPECT_EQ(koma.lineWidth(), 30) << typed;
    }
    EXPECT_FALSE(koma.isForegroundColor());
    koma.m_color->setCurrentIndex(1);
    EXPECT_TRUE(koma.isForegroundColor());

    // The frame's colour shows on the picker and the layer's colour stays.
    const uint32_t layerColour = doc()->GetLayer(0)->GetProp().m_color;
    DialogMaterialProp prop;
    prop.setColor(0xFF3366CCu);
    execWith(prop, [&prop] {
        EXPECT_EQ(prop.focusWidget(), prop.m_width);
        EXPECT_EQ(prop.color(), 0xFF3366CCu);
        // Applying the picker's colour is the step that could reach the current layer, so it is
        // done before the layer's colour is compared with the value read earlier.
        prop.m_picker->applyColor();
        prop.accept();
    });
    EXPECT_EQ(doc()->GetLayer(0)->GetProp().m_color, layerColour);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
