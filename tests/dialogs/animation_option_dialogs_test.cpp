// test-program: own (makes its own Qt application object, one per process)
// The onion-skin colour dialog.
#include "canvas_dialogs/dialog_onion_color.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QColorDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>


namespace {

const uint32_t kRed = 0xFFFF0000u;
const uint32_t kGreen = 0xFF00FF00u;
const uint32_t kBlue = 0xFF0000FFu;

// ---- onion colours ----

class OnionColorTest : public ::testing::Test
{
protected:
    // The colours are shared state that outlives a dialog, so each test starts again from red for
    // index 0 and green for index 1.
    void SetUp() override
    {
        theWindowHost();
        onionColor(0) = kRed;
        onionColor(1) = kGreen;
    }

    // Clicks the swatch and picks the colour in the colour chooser.
    static void choose(DialogOnionColor* dialog, int index, uint32_t colour)
    {
        // The answer must exist before the click: the click opens a modal chooser, and control
        // comes back here only once this callback has accepted it.
        DialogAnswer<QColorDialog> chooser([colour](QColorDialog* d) {
            d->setCurrentColor(QColor::fromRgba(colour));
            d->accept();
        });
        // Swatches are matched by their own index, not by their place among the children. If none
        // matches, no chooser opens and the last check fails.
        for (WidgetOnionColor* swatch : dialog->findChildren<WidgetOnionColor*>())
            if (swatch->colorIndex() == index)
                QTest::mouseClick(swatch, Qt::LeftButton);
        EXPECT_TRUE(chooser.m_shown);
    }
};

TEST_F(OnionColorTest, CancelGivesBackTheColoursOfBefore)
{
    openMainCanvas();
    DialogAnswer<DialogOnionColor> answer([](DialogOnionColor* dialog) {
        choose(dialog, 0, kBlue);
        // The choice reaches the shared colour while the dialog is still open, so reject() has to
        // put the old one back.
        EXPECT_EQ(onionColor(0), kBlue) << "shown at once";
        dialog->reject();
    });
    runOnionColorDialog();
    ASSERT_TRUE(answer.m_shown);
    EXPECT_EQ(onionColor(0), kRed);
    EXPECT_EQ(onionColor(1), kGreen);
    closeMainCanvases();
}

TEST_F(OnionColorTest, OkKeepsTheLastChoiceAlsoWithoutACanvas)
{
    // With every canvas closed, the dialog must still run and store its colours.
    closeMainCanvases();
    DialogAnswer<DialogOnionColor> answer([](DialogOnionColor* dialog) {
        choose(dialog, 1, kBlue);
        // Choosing twice shows that the later colour replaces the earlier one and that accept()
        // leaves it in place.
        choose(dialog, 1, 0xFF123456u);
        dialog->accept();
    });
    runOnionColorDialog();
    ASSERT_TRUE(answer.m_shown);
    EXPECT_EQ(onionColor(0), kRed);
    EXPECT_EQ(onionColor(1), 0xFF123456u);
}

TEST_F(OnionColorTest, ASwatchShowsItsColourInsideTwoFrames)
{
    DialogOnionColor dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Onion Skin Settings"));
    QStringList labels;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        labels.append(label->text());
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Previous Frame Color"), QStringLiteral("Next Frame Color")}));
    // value() yields a null pointer when there are fewer than two swatches, which the next check
    // catches before it is used.
    WidgetOnionColor* swatch = dialog.findChildren<WidgetOnionColor*>().value(1);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->colorIndex(), 1);
    EXPECT_EQ(swatch->sizeHint(), QSize(24, 24));
    const QImage shot = swatch->grab().toImage();
    const int right = shot.width() - 1;
    const int bottom = shot.height() - 1;
    // From the edge inwards: one pixel of blue frame, one of white, then the colour from pixel 2
    // on, which for index 1 is the green set in SetUp. The far edges are measured from the grabbed
    // image.
    const struct {
        int x;
        int y;
        QRgb colour;
    } pixels[] = {{0, 0, 0xFF3399FFu},          {right, bottom / 2, 0xFF3399FFu}, {1, 1, 0xFFFFFFFFu},
                  {right - 1, bottom - 1, 0xFFFFFFFFu}, {right / 2, bottom / 2, kGreen}, {2, 2, kGreen}};
    for (const auto& p : pixels)
        EXPECT_EQ(shot.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
