/*
 * Exercises the gradient object itself: its defaults, its stop list, and the live state held
 * beside a saved copy. Edits go to the live side; Commit copies it to the saved side, Revert
 * copies it back, and IsModified compares the two. The later tests change the stop list by pinning
 * its ends, inserting, removing and mirroring, and check which fields move with a stop and what
 * happens with an empty list, a single stop or a bad index.
 */
#include "_manga/gradient/gradient.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// A stop of the given colour type (the record's own order: pos, colorType, color, alpha, interp).
TGradientStop MakeStop(double pos, uint32_t color, int interp, int colorType = GRADIENT_COLOR_SPEC, double alpha = 1.0)
{
    return TGradientStop{pos, colorType, color, alpha, interp};
}

TEST(Gradient, NewGradientIsUnmodifiedWithDefaults)
{
    const CGradient gradient;
    EXPECT_TRUE(gradient.GetName().empty());
    EXPECT_EQ(0, gradient.GetType());
    EXPECT_EQ(0, gradient.GetSpread());
    EXPECT_TRUE(gradient.GetAntiAlias());
    EXPECT_EQ(0, gradient.GetHue());
    EXPECT_EQ(1, gradient.GetRepeat());
    EXPECT_TRUE(gradient.GetHasSource());
    EXPECT_EQ(0, gradient.GetStopCount());
    // A new gradient equals its saved copy, so it counts as unmodified without a Commit.
    EXPECT_FALSE(gradient.IsModified());
    EXPECT_EQ(nullptr, gradient.GetStop(0));
}

TEST(Gradient, CommitRevertAndTheSavedCopy)
{
    CGradient gradient;
    gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    EXPECT_TRUE(gradient.IsModified());
    EXPECT_TRUE(gradient.CanRevert());
    gradient.Commit();
    EXPECT_FALSE(gradient.IsModified());

    // Each compared field alone makes the copies differ.
    gradient.GetStop(0)->alpha = 0.5;
    EXPECT_TRUE(gradient.IsModified());
    gradient.Revert();
    EXPECT_FALSE(gradient.IsModified());
    // The stop is fetched again after Revert, because restoring the list may leave earlier
    // pointers stale.
    EXPECT_EQ(1.0, gradient.GetStop(0)->alpha);
    gradient.SetHue(10);
    EXPECT_TRUE(gradient.IsModified());
    // Putting the hue back to its saved value leaves the name as the one difference.
    gradient.SetHue(0);
    gradient.SetName(u"x");
    EXPECT_TRUE(gradient.IsModified());

    gradient.SetHasSource(false);
    EXPECT_FALSE(gradient.CanRevert());
    // CanRevert just reports. Revert still restores the saved, empty name when it says no.
    gradient.Revert();
    EXPECT_TRUE(gradient.GetName().empty());
}

TEST(Gradient, StopAccessAndExportName)
{
    CGradient gradient;
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    EXPECT_NE(nullptr, gradient.GetStop(0));
    EXPECT_EQ(nullptr, gradient.GetStop(1));
    EXPECT_EQ(nullptr, gradient.GetStop(-1));
    gradient.SetName(u"Sky");
    EXPECT_EQ(u"Sky", gradient.GetExportName());
    // The import file name takes precedence over the gradient's own name once it is set.
    gradient.SetImportFileName(u"sky.kzg");
    EXPECT_EQ(u"sky.kzg", gradient.GetExportName());
}

TEST(Gradient, NormalizeEndsPinsTheEndsAndPassesAFlatColour)
{
    CGradient gradient;
    std::vector<TGradientStop> stops = {MakeStop(0.2, 0xFF111111u, GRADIENT_CURVE_LINEAR),
                                        MakeStop(0.5, 0xFF222222u, GRADIENT_CURVE_FLAT),
                                        MakeStop(0.7, 0xFF333333u, GRADIENT_CURVE_LINEAR, GRADIENT_COLOR_BG, 0.4)};
    // The first stop goes to 0.0 and the last to 1.0 while the middle one stays. As the middle
    // stop is flat, the last takes over its colour 0xFF222222 but keeps its own colour type and
    // alpha.
    gradient.NormalizeEnds(stops, false);
    EXPECT_EQ(0.0, stops[0].pos);
    EXPECT_EQ(0.5, stops[1].pos);
    EXPECT_EQ(1.0, stops[2].pos);
    EXPECT_EQ(0xFF222222u, stops[2].color);
    EXPECT_EQ(GRADIENT_COLOR_BG, stops[2].colorType);
    EXPECT_EQ(0.4, stops[2].alpha);

    gradient.m_controls = stops;
    // Passing true commits after pinning, so the live list and the saved copy agree.
    gradient.NormalizeEnds(gradient.m_controls, true);
    EXPECT_FALSE(gradient.IsModified());

    // One stop: nothing, not even the commit.
    CGradient single;
    single.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_FLAT, 0.3);
    single.NormalizeEnds(single.m_controls, true);
    EXPECT_EQ(0.3, single.GetStop(0)->pos);
    EXPECT_TRUE(single.IsModified());
}

TEST(GradientStops, InitKeepsTheSavedCopy)
{
    CGradient gradient;
    gradient.SetHue(30);
    gradient.SetRepeat(4);
    gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 0.0);
    gradient.Commit();
    // Init resets the live properties and empties the live stops, but the one committed stop stays
    // in m_controlsSrc, so the gradient counts as modified.
    gradient.Init(u"New", 1, 2);
    EXPECT_EQ(u"New", gradient.GetName());
    EXPECT_EQ(1, gradient.GetType());
    EXPECT_EQ(2, gradient.GetSpread());
    EXPECT_EQ(0, gradient.GetHue());
    EXPECT_EQ(1, gradient.GetRepeat());
    EXPECT_EQ(0, gradient.GetStopCount());
    EXPECT_EQ(1u, gradient.m_controlsSrc.size());
    EXPECT_TRUE(gradient.IsModified());
}

TEST(GradientStops, InsertStopAfterTakesTheMeanOfItsNeighbours)
{
    CGradient gradient;
    gradient.m_controls = {MakeStop(0.0, 0xFF000000u, GRADIENT_CURVE_SMOOTH, GRADIENT_COLOR_FORE, 0.5),
                           MakeStop(1.0, 0xFFFFFFFFu, GRADIENT_CURVE_LINEAR)};
    // Index 1 is the last stop and has no right neighbour; -1 and 5 are out of range. In these
    // cases nothing is inserted.
    for (int i : {1, -1, 5})
        gradient.InsertStopAfter(i, 0xFF000000u, 0xFFFFFFFFu);
    ASSERT_EQ(2, gradient.GetStopCount());
    // The left stop's fore colour is resolved through the argument to black, and its mean with
    // white is 255 / 2 = 127, or 0x7F per channel. Alpha is (0.5 + 1.0) / 2 = 0.75, the position
    // is halfway, and the curve comes from the left stop.
    gradient.InsertStopAfter(0, 0xFF000000u, 0xFFFFFFFFu);
    ASSERT_EQ(3, gradient.GetStopCount());
    const TGradientStop& added = *gradient.GetStop(1);
    // A mixed colour belongs to neither neighbour, so the new stop holds it as its own.
    EXPECT_EQ(GRADIENT_COLOR_SPEC, added.colorType);
    EXPECT_EQ(0xFF7F7F7Fu, added.color);
    EXPECT_EQ(0.75, added.alpha);
    EXPECT_EQ(0.5, added.pos);
    EXPECT_EQ(GRADIENT_CURVE_SMOOTH, added.interp);

    CGradient empty;
    empty.InsertStopAfter(0, 0, 0);
    EXPECT_EQ(0, empty.GetStopCount());
}

TEST(GradientStops, RemoveStopLeavesTheEndsWhereTheyAre)
{
    CGradient gradient;
    for (double pos : {0.0, 0.4, 1.0})
        gradient.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, pos);
    gradient.RemoveStop(3);
    gradient.RemoveStop(-1);
    EXPECT_EQ(3, gradient.GetStopCount());
    // Removing the first stop does not pin the next one to 0; it keeps 0.4.
    gradient.RemoveStop(0);
    ASSERT_EQ(2, gradient.GetStopCount());
    EXPECT_EQ(0.4, gradient.GetStop(0)->pos);
}

TEST(GradientStops, InvertMirrorsPositionsAndKeepsFlatStretches)
{
    CGradient gradient;
    gradient.AddColorStop(0xFF0000FFu, 1.0, GRADIENT_CURVE_SMOOTH, 0.0);
    gradient.AddColorStop(0xFF00FF00u, 1.0, GRADIENT_CURVE_CUBIC, 0.3);
    gradient.AddColorStop(0xFFFF0000u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    gradient.Invert();
    ASSERT_EQ(3, gradient.GetStopCount());
    // A stop at p moves to 1 - p and the order is reversed, so 0.3 becomes 0.7. Colours and curves
    // travel with their stops here.
    const double positions[] = {0.0, 0.7, 1.0};
    const uint32_t colors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    const int curves[] = {GRADIENT_CURVE_LINEAR, GRADIENT_CURVE_CUBIC, GRADIENT_CURVE_SMOOTH};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(positions[i], gradient.GetStop(i)->pos) << i;
        EXPECT_EQ(colors[i], gradient.GetStop(i)->color) << i;
        EXPECT_EQ(curves[i], gradient.GetStop(i)->interp) << i;
    }

    // A flat red stretch from 0 to 0.25 stays red from 0.75 to 1.
    CGradient flat;
    flat.AddColorStop(0xFFFF0000u, 0.5, GRADIENT_CURVE_FLAT, 0.0);
    flat.AddColorStop(0xFF0000FFu, 1.0, GRADIENT_CURVE_LINEAR, 0.25);
    flat.AddColorStop(0xFF00FF00u, 1.0, GRADIENT_CURVE_LINEAR, 1.0);
    flat.Invert();
    // The blue stop at 0.25 lands at 0.75 but takes the colour, alpha and flat curve of the red
    // stop that was on its left. Otherwise the stretch up to 1 would blend from blue to red.
    const TGradientStop& start = *flat.GetStop(1);
    EXPECT_EQ(0.75, start.pos);
    EXPECT_EQ(0xFFFF0000u, start.color);
    EXPECT_EQ(0.5, start.alpha);
    EXPECT_EQ(GRADIENT_CURVE_FLAT, start.interp);
    EXPECT_EQ(0xFFFF0000u, flat.GetStop(2)->color);
    EXPECT_EQ(0xFF00FF00u, flat.GetStop(0)->color);

    CGradient single;
    single.AddColorStop(0xFF000000u, 1.0, GRADIENT_CURVE_LINEAR, 0.2);
    single.Invert();
    // A lone stop is mirrored as well, and an empty list stays empty.
    EXPECT_DOUBLE_EQ(0.8, single.GetStop(0)->pos);
    CGradient none;
    none.Invert();
    EXPECT_EQ(0, none.GetStopCount());
}

} // namespace
} // namespace vask
