// The brush control strip over the environment's default brush: typed,
// stepped, wheeled and dragged sizes, the shown texts, the stabilizer list
// and the option rows.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "controls/ui_hub.h"
#include "controls/widget_trackbar_simple.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Tests the strip on its own: the hub has no main window, brush panel or preview while a test
// runs. The brush being changed is the environment's default brush, which outlives the tests, so
// its contents are saved and put back.
class BrushControlStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UIHub* hub = UIHub::instance();
        // The three entries are remembered before they are set to null, so that TearDown leaves
        // the hub as it was found.
        m_savedWindow = hub->m_mainWindow;
        m_savedBrush = hub->m_widgetBrush;
        m_savedPreview = hub->m_widgetBrushPreview;
        hub->m_mainWindow = nullptr;
        hub->m_widgetBrush = nullptr;
        hub->m_widgetBrushPreview = nullptr;
        m_env->SetBrush(m_env->GetDefaultBrush());
        // A copy of the whole brush, not a pointer. The tests write size, opacity, stabilizer and
        // options straight into the default brush.
        m_saved = *brush();
        // A fixed size and a shown strip give the bars a laid-out width, from which the mouse test
        // works out its positions.
        m_strip.resize(240, 300);
        m_strip.show();
    }

    // The saved contents are written back into the same brush object, so pointers to the default
    // brush held elsewhere stay valid.
    void TearDown() override
    {
        *brush() = m_saved;
        UIHub* hub = UIHub::instance();
        hub->m_mainWindow = m_savedWindow;
        hub->m_widgetBrush = m_savedBrush;
        hub->m_widgetBrushPreview = m_savedPreview;
    }

    vask::CBrushInfo* brush() { return m_env->GetDefaultBrush(); }

    void type(const QString& text)
    {
        m_strip.m_sizeEdit->setText(text);
        // Setting the text from code does not count as typing in Qt, so the handler for an edit is
        // called by hand.
        m_strip.onEditChange();
    }

    // Sends a vertical wheel event with an angle only and no pixel distance. Qt counts 120 units
    // for one notch of an ordinary wheel.
    void wheel(int delta)
    {
        QWheelEvent event(QPointF(10, 10), m_strip.mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&m_strip, &event);
    }

    // The event goes straight to the bar without a hit test, so x may lie left or right of it, as
    // it does when a drag leaves the bar.
    void barMouse(QWidget* bar, QEvent::Type type, int x)
    {
        // Qt reports the buttons still held after the event. A release therefore names none, while
        // a press and a move name the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPoint(x, 5), bar->mapToGlobal(QPoint(x, 5)), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }

    vask::CBrushEnv* m_env = vask::GetMangaEngine()->GetBrushEnv();
    vask::CBrushInfo m_saved;
    CWindowHost* m_savedWindow = nullptr;
    WidgetBrush* m_savedBrush = nullptr;
    WidgetBrushPreview* m_savedPreview = nullptr;
    // Built with the fixture and thus before SetUp empties the hub; the tests run it only after
    // that.
    WidgetBrushControl m_strip;
};

TEST_F(BrushControlStrip, TypedSizesAreClampedAndTheFieldKeepsWhatWasTyped)
{
    // The size is held between 0.1 and 2000, and a comma counts as decimal sign. "5000" and "0.05"
    // are replaced by the limit in the field, but an empty field and "0" stay as typed although
    // the size becomes 0.1, so that a user can go on typing.
    const struct {
        const char* typed;
        double size;
        const char* shown;
    } cases[] = {{"2,5", 2.5, "2,5"}, {"5000", 2000.0, "2000"}, {"0.05", 0.1, "0.1"}, {"", 0.1, ""}, {"0", 0.1, "0"}};
    for (const auto& c : cases) {
        type(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(brush()->m_curR, c.size) << c.typed;
        EXPECT_EQ(m_strip.m_sizeEdit->text().toStdString(), c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(m_strip.m_sizeBar->m_model.GetValue(), c.size) << c.typed;
    }
    // The last case typed "0", so the stroke brush must have 0.1. Checking it shows that typing
    // reaches the brush used for drawing too.
    EXPECT_DOUBLE_EQ(m_env->GetStrokeBrush()->m_curR, 0.1) << "the next stroke draws with the typed size";
}

TEST_F(BrushControlStrip, TheFieldShowsOneDecimalBelow15AndTheOpacityInPercent)
{
    // Below 15 the number is rounded to one decimal and a trailing zero is dropped: 14.96 gives
    // "15" and 2.25 gives "2.3". From 15 on the decimals are cut, so 15.9 shows "15".
    const struct {
        double size;
        const char* shown;
    } cases[] = {{14.96, "15"}, {2.25, "2.3"}, {15.9, "15"}, {150.0, "150"}, {0.1, "0.1"}};
    for (const auto& c : cases) {
        // Written past the strip, so the text has to come from updateControl() reading the brush.
        brush()->m_curR = c.size;
        m_strip.updateControl();
        EXPECT_EQ(m_strip.m_sizeEdit->text().toStdString(), c.shown) << c.size;
    }
    // 0.125 is 12.5 percent, a half that must be rounded up to 13.
    brush()->m_alpha = 0.125;
    m_strip.updateControl();
    EXPECT_EQ(m_strip.m_opacityLabel->text(), QStringLiteral("13 %"));
}

TEST_F(BrushControlStrip, SizeStepsStartFromTheShownNumber)
{
    // Steps are 0.1 below 1, 0.5 from 1 up to 15 and 1 from there. At a border the direction
    // decides: 1.0 goes up to 1.5 but down to 0.9. A size of 15.9 is shown as 15, so a step up
    // gives 16 and not 16.9. The limits 0.1 and 2000 hold.
    const struct {
        double size;
        bool decrease;
        double result;
    } cases[] = {{0.9, false, 1.0}, {1.0, false, 1.5}, {1.0, true, 0.9},  {15.0, true, 14.5},
                 {15.0, false, 16.0}, {0.1, true, 0.1}, {2000.0, false, 2000.0}, {15.9, false, 16.0}};
    for (const auto& c : cases) {
        brush()->m_curR = c.size;
        m_strip.updateControl();
        m_strip.stepBrushSize(c.decrease);
        // Compared with a tolerance, as steps of 0.1 have no exact binary value.
        EXPECT_NEAR(brush()->m_curR, c.result, 1e-9) << c.size << (c.decrease ? " down" : " up");
    }
}

TEST_F(BrushControlStrip, TheWheelStepsOncePerNotch)
{
    // Two events of 60 add up to one notch and one step of 0.5, while 100 and -100 cancel out. A
    // single event of 240 still makes one step, to 10.5. The same strip serves all cases, so a
    // remainder carried over would show in the next one.
    const struct {
        std::vector<int> deltas;
        double result;
    } cases[] = {{{60, 60}, 10.5}, {{100, -100}, 10.0}, {{240}, 10.5}, {{-120}, 9.5}};
    for (const auto& c : cases) {
        brush()->m_curR = 10.0;
        m_strip.updateControl();
        for (int delta : c.deltas)
            wheel(delta);
        EXPECT_DOUBLE_EQ(brush()->m_curR, c.result) << c.deltas.size() << " " << c.deltas[0];
    }
}

TEST_F(BrushControlStrip, TheStabilizerListShowsTheNextLowerItem)
{
    // A value without an item of its own falls to the next lower one, and showing it also changes
    // the brush: 45 is shown as "40" and stored as 40.
    const struct {
        int value;
        const char* item;
        int stored;
    } cases[] = {{-1, "Use Global Settings", -1}, {40, "40", 40}, {45, "40", 40}, {100, "100", 100}, {55, "50", 50}};
    for (const auto& c : cases) {
        // Goes through 7 first, so that the list has to move for each case and cannot pass by
        // still showing the right item.
        brush()->m_correction = 7;
        m_strip.updateControl();
        brush()->m_correction = c.value;
        m_strip.updateControl();
        EXPECT_EQ(m_strip.m_stabilizerCombo->currentText().toStdString(), c.item) << c.value;
        EXPECT_EQ(brush()->m_correction, c.stored) << c.value;
    }
    EXPECT_EQ(m_strip.m_stabilizerCombo->count(), 48);
    // Index 42 stands for 50 and index 47 for 100, so the last items go up by ten each; 47 is also
    // the last index of the 48 items.
    EXPECT_EQ(StabilizerFromIndex(42), 50);
    EXPECT_EQ(StabilizerFromIndex(47), 100);
}

TEST_F(BrushControlStrip, OptionRowsFollowTheBrushAndAHeldSliderAppliesAfterItsRest)
{
    // Starts from a brush without options, whatever the default brush had before.
    brush()->m_params.Reset();
    m_strip.updateControl();
    EXPECT_TRUE(m_strip.m_optionArea->isHidden()) << "no options, no option area";

    brush()->m_params.m_count = 2;
    // The range decides the kind of row: 0 to 100 gets a slider with a value label, 0 to 1 a check
    // box. The last number is the current value.
    brush()->m_params.Set(0, u"Strength", 0, 100, 30);
    brush()->m_params.Set(1, u"Switch", 0, 1, 1);
    m_strip.updateControl();
    EXPECT_FALSE(m_strip.m_optionArea->isHidden());
    EXPECT_FALSE(m_strip.m_slider[0]->isHidden());
    EXPECT_TRUE(m_strip.m_check[0]->isHidden());
    EXPECT_TRUE(m_strip.m_slider[1]->isHidden());
    EXPECT_TRUE(m_strip.m_valueLabel[1]->isHidden());
    EXPECT_FALSE(m_strip.m_check[1]->isHidden());
    EXPECT_TRUE(m_strip.m_check[1]->isChecked());
    // Row 2 lies past the count of two, so even its caption must be hidden.
    EXPECT_TRUE(m_strip.m_caption[2]->isHidden());

    // Moving the slider changes the label at once, but the brush keeps its 30 until the slider has
    // rested.
    m_strip.m_slider[0]->setValue(70);
    EXPECT_EQ(m_strip.m_valueLabel[0]->text(), QStringLiteral("70"));
    EXPECT_EQ(brush()->m_params.m_value[0], 30) << "not written while the slider moves";
    m_strip.onTimer();
    EXPECT_EQ(brush()->m_params.m_value[0], 30) << "not yet rested";
    // Moves the start of the wait back by 500 instead of sleeping, so that the next timer call
    // finds the rest time over.
    m_strip.m_optionPendingSince -= 500;
    m_strip.onTimer();
    EXPECT_EQ(brush()->m_params.m_value[0], 70);
    EXPECT_FALSE(m_strip.m_optionPending);

    // A click on a check box is a finished choice and is written without waiting for the timer.
    m_strip.m_check[1]->click();
    EXPECT_EQ(brush()->m_params.m_value[1], 0);
}

TEST_F(BrushControlStrip, TheSizeBarReachesItsEndsAndTheOpacityBarWritesTheOpacity)
{
    QWidget* bar = m_strip.m_sizeBar;
    const int width = bar->width();
    // The positions below are multiples of the width and would mean nothing on a bar that was
    // never laid out.
    ASSERT_GT(width, 10);
    barMouse(bar, QEvent::MouseButtonPress, width / 2);
    // Twice the width lies well past the right end and -30 past the left one. Both must give the
    // exact limits, 2000 and 0.1, and not a value near them.
    barMouse(bar, QEvent::MouseMove, 2 * width);
    EXPECT_DOUBLE_EQ(brush()->m_curR, 2000.0);
    barMouse(bar, QEvent::MouseMove, -30);
    EXPECT_DOUBLE_EQ(brush()->m_curR, 0.1);
    barMouse(bar, QEvent::MouseButtonRelease, -30);
    EXPECT_FALSE(m_strip.isSizeDragging());

    // Setting the size from code obeys the same upper limit as typing and brings the field up to
    // date.
    m_strip.setBrushSize(5000.0);
    EXPECT_DOUBLE_EQ(brush()->m_curR, 2000.0);
    EXPECT_EQ(m_strip.m_sizeEdit->text(), QStringLiteral("2000"));

    QWidget* opacity = m_strip.m_opacityBar;
    // The last pixel inside the bar need not be exactly full opacity, hence the tolerance of 0.02.
    // The label is compared with the percentage of the value actually stored.
    barMouse(opacity, QEvent::MouseButtonPress, opacity->width() - 1);
    barMouse(opacity, QEvent::MouseButtonRelease, opacity->width() - 1);
    EXPECT_NEAR(brush()->m_alpha, 1.0, 0.02);
    EXPECT_EQ(m_strip.m_opacityLabel->text(), QString::number(std::lround(brush()->m_alpha * 100)) + " %");
}

} // namespace
