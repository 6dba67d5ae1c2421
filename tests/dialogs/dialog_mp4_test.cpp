// test-program: own (makes its own Qt application object, one per process)
// The MP4 export's frame-rate dialog.
#include "dialogs/dialog_mp4.h"

#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(DialogMP4Test, StartsAtTwelveAndShowsAnyRateSet)
{
    DialogMP4 dialog;
    EXPECT_EQ(12, dialog.frameRate());
    EXPECT_EQ(QStringLiteral("MP4 Settings"), dialog.windowTitle());
    dialog.setFrameRate(15);
    EXPECT_EQ(QStringLiteral("15"), dialog.findChild<QComboBox*>()->currentText());
    EXPECT_EQ(15, dialog.frameRate());
}

TEST(DialogMP4Test, TypedRatesAreReadWithinOneTo120)
{
    const struct {
        const char* typed;
        // Text that is no number, the empty one included, gives 8 and not the starting 12. Numbers
        // are clamped: 0 and -5 become 1, 121 becomes 120.
        int fps;
    } cases[] = {{"abc", 8}, {"0", 1}, {"-5", 1}, {"121", 120}, {"120", 120}, {"7", 7}, {"", 8}};
    DialogMP4 dialog;
    QComboBox* box = dialog.findChild<QComboBox*>();
    ASSERT_NE(nullptr, box);
    for (const auto& c : cases) {
        // The text goes in through the line edit without choosing a list entry, so frameRate() has
        // to read what is typed.
        box->lineEdit()->setText(QLatin1String(c.typed));
        EXPECT_EQ(c.fps, dialog.frameRate()) << c.typed;
    }
}

TEST(DialogMP4Test, ReopensWhereTheLastOneWasHidden)
{
    // The expected point is read back from the first dialog after its move, so the test holds even
    // if the window system adjusts 123, 77.
    QPoint where;
    {
        DialogMP4 first;
        first.show();
        first.move(123, 77);
        where = first.pos();
        first.hide();
    }
    DialogMP4 second;
    second.show();
    EXPECT_EQ(where, second.pos());
    second.hide();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
