// test-program: own (makes its own Qt application object, one per process)
// The playback window's frame-rate list.
#include "dialogs/dialog_onion_play.h"

#include "tests/support/window_test_main.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

TEST(FpsComboTest, ListsThirteenRatesAndMapsIndexesAndRates)
{
    QComboBox combo;
    fillFpsCombo(&combo);
    ASSERT_EQ(combo.count(), 13);
    EXPECT_EQ(combo.currentIndex(), 5);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    // The milliseconds are 1000 / fps cut to a whole number: 1000 / 60 gives 16. Rates of one
    // digit get a leading space so that they line up.
    EXPECT_EQ(combo.itemText(0), QStringLiteral("60 fps (16 ms)"));
    EXPECT_EQ(combo.itemText(6), QStringLiteral(" 8 fps (125 ms)"));
    EXPECT_EQ(combo.itemText(12), QStringLiteral(" 1 fps (1000 ms)"));

    const struct {
        int index;
        // Index 13 is one past the last entry and -1 means no selection; both fall back to 8 fps.
        int fps;
    } rates[] = {{0, 60}, {2, 24}, {3, 15}, {4, 12}, {12, 1}, {13, 8}, {-1, 8}};
    for (const auto& r : rates)
        EXPECT_EQ(fpsFromIndex(r.index), r.fps) << r.index;

    setFpsComboIndex(&combo, 24);
    EXPECT_EQ(combo.currentIndex(), 2);
    // A rate that is not in the list leaves the selection alone, so index 2 from the 24 above
    // stays.
    for (const int missing : {7, 0, 120}) {
        setFpsComboIndex(&combo, missing);
        EXPECT_EQ(combo.currentIndex(), 2) << missing;
    }
}

TEST(DialogOnionPlayTest, ShowsARateSetAndKeepsItsChoiceWithoutACanvas)
{
    DialogOnionPlay play;
    EXPECT_EQ(play.fpsIndex(), 5);
    play.setFps(30);
    EXPECT_EQ(play.fpsIndex(), 1);
    // 9 fps is not listed either, so the entry chosen for 30 stays.
    play.setFps(9);
    EXPECT_EQ(play.fpsIndex(), 1);
    play.setFpsIndex(12);
    EXPECT_EQ(play.fpsIndex(), 12);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
