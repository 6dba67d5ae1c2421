/*
 * Drives a key history with a hand-set clock and checks which keys count as held and which presses
 * count as taps. Accepted presses and releases advance a position in a ring of 64 events, while
 * rejected ones leave it alone. Tap durations come from the clock function given to the
 * constructor, so a test sets g_nowMs before each event whose time matters.
 */
#include "_manga/core/key_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace vask;

// Shared by the tests and not reset between them, so a test that measures time has to set it
// first.
uint32_t g_nowMs = 0;

uint32_t TestClock()
{
    return g_nowMs;
}

constexpr int kCtrl = 17;
constexpr int kNoConversion = 29;
constexpr int kSpace = 32;

TEST(KeyStateTest, FreshHistoryHoldsNothing)
{
    CKeyState keys(TestClock);
    // A value that no tap produces here, to show that a failed WasTapped leaves the output
    // untouched.
    uint32_t duration = 77;
    EXPECT_TRUE(keys.IsNoKeyHeld());
    EXPECT_TRUE(keys.IsHeldSet({}));
    EXPECT_FALSE(keys.WasTapped(0, duration));
    EXPECT_EQ(duration, 77u);
    EXPECT_EQ(keys.GetPos(), 0);
}

TEST(KeyStateTest, AutoRepeatAndStrayReleasesAreIgnored)
{
    CKeyState keys(TestClock);
    EXPECT_TRUE(keys.KeyDown(kCtrl));
    EXPECT_FALSE(keys.KeyDown(kCtrl));
    EXPECT_EQ(keys.GetPos(), 1);
    EXPECT_TRUE(keys.IsHeldOnly(kCtrl));

    EXPECT_FALSE(keys.KeyUp(kSpace));
    EXPECT_EQ(keys.GetPos(), 1);
    EXPECT_TRUE(keys.IsHeldOnly(kCtrl));
}

TEST(KeyStateTest, HeldSetIgnoresOrder)
{
    CKeyState keys(TestClock);
    keys.KeyDown(kCtrl);
    keys.KeyDown(kSpace);
    EXPECT_TRUE(keys.IsHeldSet({kSpace, kCtrl}));
    EXPECT_TRUE(keys.IsHeldSet({kCtrl, kSpace}));
    EXPECT_FALSE(keys.IsHeldOnly(kCtrl));
    // This set has the right size but a wrong member, and the next one holds an extra key. Both
    // must fail, since the sets have to match exactly.
    EXPECT_FALSE(keys.IsHeldSet({kCtrl, 16}));
    EXPECT_FALSE(keys.IsHeldSet({kCtrl, kSpace, 16}));

    EXPECT_TRUE(keys.KeyUp(kCtrl));
    EXPECT_TRUE(keys.IsHeldOnly(kSpace));
    EXPECT_EQ(keys.GetHeld(), std::vector<int>{kSpace});
    EXPECT_TRUE(keys.KeyUp(kSpace));
    EXPECT_TRUE(keys.IsNoKeyHeld());
}

TEST(KeyStateTest, TapIsAPressFollowedDirectlyByItsRelease)
{
    CKeyState keys(TestClock);
    uint32_t duration = 0;
    g_nowMs = 1000;
    keys.KeyDown(kNoConversion);
    EXPECT_FALSE(keys.WasTapped(kNoConversion, duration));
    g_nowMs = 1150;
    keys.KeyUp(kNoConversion);
    EXPECT_TRUE(keys.WasTapped(kNoConversion, duration));
    EXPECT_EQ(duration, 150u);
    EXPECT_FALSE(keys.WasTapped(kSpace, duration));

    // Another key's event in between.
    keys.KeyDown(kNoConversion);
    // The event just before the release is now the press of Space, so the release does not
    // complete a tap.
    keys.KeyDown(kSpace);
    keys.KeyUp(kNoConversion);
    duration = 5;
    EXPECT_FALSE(keys.WasTapped(kNoConversion, duration));
    EXPECT_EQ(duration, 5u);
}

TEST(KeyStateTest, TapDurationSurvivesTheClockWrapping)
{
    CKeyState keys(TestClock);
    uint32_t duration = 0;
    g_nowMs = 0xFFFFFF00u;
    keys.KeyDown(kCtrl);
    // The unsigned difference 0x40 - 0xFFFFFF00 wraps to 0x140, or 320 ms.
    g_nowMs = 0x40;
    keys.KeyUp(kCtrl);
    EXPECT_TRUE(keys.WasTapped(kCtrl, duration));
    EXPECT_EQ(duration, 0x140u);
}

TEST(KeyStateTest, RingWrapsAfterSixtyFourEvents)
{
    CKeyState keys(TestClock);
    keys.KeyDown(kCtrl);
    // One press of Ctrl and 31 pairs make 63 events, so the next press is the 64th and brings the
    // position back to 0.
    for (int i = 0; i < 31; ++i) {
        g_nowMs = 100 * i;
        keys.KeyDown('A');
        g_nowMs += 20;
        keys.KeyUp('A');
    }
    g_nowMs = 5000;
    keys.KeyDown(kSpace);
    EXPECT_EQ(keys.GetPos(), 0);
    EXPECT_TRUE(keys.IsHeldSet({kCtrl, kSpace}));

    // The tap looks back across the end of the ring.
    g_nowMs = 5040;
    keys.KeyUp(kSpace);
    EXPECT_EQ(keys.GetPos(), 1);
    EXPECT_EQ(keys.GetEvent(0).m_key, kSpace);
    EXPECT_FALSE(keys.GetEvent(0).m_down);
    uint32_t duration = 0;
    EXPECT_FALSE(keys.WasTapped('A', duration));
    EXPECT_TRUE(keys.WasTapped(kSpace, duration));
    EXPECT_EQ(duration, 40u);
    // Ctrl went down 64 events before the newest one and must still count as held, so the held
    // keys cannot depend on its press staying in the ring.
    EXPECT_TRUE(keys.IsHeldOnly(kCtrl));
}

TEST(KeyStateTest, ClearForgetsHeldKeys)
{
    CKeyState keys(TestClock);
    keys.KeyDown(kCtrl);
    keys.KeyDown(kSpace);
    keys.Clear();
    EXPECT_EQ(keys.GetPos(), 0);
    EXPECT_TRUE(keys.IsNoKeyHeld());
    // After Clear this release has no matching press and is refused, while the press that follows
    // counts as new rather than as auto-repeat.
    EXPECT_FALSE(keys.KeyUp(kCtrl));
    EXPECT_TRUE(keys.KeyDown(kCtrl));
    EXPECT_TRUE(keys.IsHeldOnly(kCtrl));
}

TEST(KeyStateTest, KeyNames)
{
    // The cases sit on the edges of the named ranges: 96 to 105 for the number pad and 112 to 135
    // for F1 to F24, with 106 and 136 just outside. Letters, digits and unknown codes give an
    // empty name.
    const struct {
        int key;
        const char16_t* name;
    } cases[] = {
        {8, u"BackSpace"}, {12, u""},       {13, u"Enter"},  {17, u"Ctrl"},   {18, u"Alt"},
        {29, u"\u7121\u5909\u63db"},        {32, u"Space"},  {36, u"Home"},   {46, u"Delete"},
        {65, u""},         {48, u""},       {96, u"Num0"},   {105, u"Num9"},  {106, u""},
        {107, u"+"},       {109, u"-"},     {112, u"F1"},    {121, u"F10"},   {135, u"F24"},
        {136, u""},        {-1, u""},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(GetKeyName(c.key) == c.name) << c.key;
}

} // namespace
