// Which filter commands a document state enables: one row per state, the
// names of the enabled predicates compared as a whole.
#include "_manga/filter/filter_availability.h"
#include "tests/support/filter_canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace vask {
namespace {

typedef std::function<bool(const CMangaCanvas*)> TPredicate;

// Pairs each command's name with its predicate. Cloud and Sand share one predicate and differ in
// the mode passed, 0 or 1, which is why they need a lambda.
const std::vector<std::pair<std::string, TPredicate>>& Predicates()
{
    static const std::vector<std::pair<std::string, TPredicate>> list = {
        {"Level", CanFilterLevel},
        {"Brightness", CanFilterBrightness},
        {"Hue", CanFilterHue},
        {"HLS", CanFilterHLS},
        {"HCL", CanFilterHCL},
        {"ToneCurve", CanFilterToneCurve},
        {"ToneCurve2", CanFilterToneCurve2},
        {"Poster", CanFilterPoster},
        {"NegaPosi", CanFilterNegaPosi},
        {"Mono", CanFilterMono},
        {"ChannelOp", CanFilterChannelOp},
        {"ChromaticAb", CanFilterChromaticAb},
        {"GradMap", CanFilterGradMap},
        {"Balance", CanFilterBalance},
        {"UnsharpMask", CanFilterUnsharpMask},
        {"Gauss", CanFilterGauss},
        {"Median", CanFilterMedian},
        {"Mosaic", CanFilterMosaic},
        {"LineExt", CanFilterLineExt},
        {"Swirl", CanFilterSwirl},
        {"Wave", CanFilterWave},
        {"Cloud", [](const CMangaCanvas* c) { return CanFilterCloud(c, 0); }},
        {"Sand", [](const CMangaCanvas* c) { return CanFilterCloud(c, 1); }},
        {"Wagara", CanFilterWagara},
        {"Noise", CanFilterNoise},
        {"Align", CanLayerAlign},
    };
    return list;
}

// Returns a set, so the order of the predicate list has no influence on the comparison.
std::set<std::string> Enabled(const CMangaCanvas* canvas)
{
    std::set<std::string> names;
    for (const auto& p : Predicates())
        if (p.second(canvas))
            names.insert(p.first);
    return names;
}

// Median, Swirl and Wave have predicates but appear neither here nor in any row, so a state that
// enables one of them fails its row.
const std::set<std::string> kAllColour = {
    "Level", "Brightness", "Hue", "HLS", "HCL", "ToneCurve", "ToneCurve2", "Poster", "NegaPosi", "Mono",
    "ChannelOp", "ChromaticAb", "GradMap", "Balance", "UnsharpMask", "Gauss", "Mosaic", "LineExt", "Cloud",
    "Sand", "Wagara", "Noise", "Align"};

// Works on its own copy of the names, which leaves kAllColour as it is for the other rows. A
// removed name that is not in the set is passed over.
std::set<std::string> Without(std::set<std::string> names, const std::set<std::string>& removed)
{
    for (const std::string& name : removed)
        names.erase(name);
    return names;
}

// Layers 0: 32-bit, 1: 8-bit, 2: 1-bit, 3: 16-bit grey, 4: 64-bit, 5: 32-bit.
struct TRow {
    const char* name;
    // Runs on a newly built canvas, before the predicates are asked.
    std::function<void(CFilterCanvas&)> setup;
    // The exact set: a command too many fails the row just as a missing one does.
    std::set<std::string> enabled;
};

TEST(FilterAvailabilityTest, EnabledCommandsByDocumentState)
{
    const std::vector<TRow> rows = {
        {"only 1-bit", [](CFilterCanvas& f) { f.Mark(2, {}); }, {"NegaPosi", "Noise", "Wagara", "Align"}},
        {"only 8-bit", [](CFilterCanvas& f) { f.Mark(1, {}); },
         {"Level", "Brightness", "ToneCurve", "ToneCurve2", "Poster", "UnsharpMask", "Gauss", "Mosaic", "Cloud",
          "Sand", "NegaPosi", "Wagara", "Noise", "Align"}},
        {"16-bit grey counts as 8", [](CFilterCanvas& f) { f.Mark(3, {}); },
         {"Level", "Brightness", "ToneCurve", "ToneCurve2", "Poster", "UnsharpMask", "Gauss", "Mosaic", "Cloud",
          "Sand", "NegaPosi", "Wagara", "Noise", "Align"}},
        {"only 32-bit", [](CFilterCanvas& f) { f.Mark(0, {}); }, kAllColour},
        {"only 64-bit", [](CFilterCanvas& f) { f.Mark(4, {}); }, kAllColour},
        {"mask edited",
         [](CFilterCanvas& f) {
             f.Mark(0, {});
             // The layer is the 32-bit one of the "only 32-bit" row, yet with this mask seven
             // commands remain, all of them also in the 8-bit row.
             f.Layer(0).CreateMask(true);
         },
         {"Level", "Poster", "Gauss", "Mosaic", "NegaPosi", "Noise", "Align"}},
        {"selection",
         [](CFilterCanvas& f) {
             f.Mark(0, {});
             // A selection of 4 x 4 pixels is enough to take ChannelOp away, and nothing else.
             f.Selection().FillRect(0, 0, 4, 4, TPixel8{255});
         },
         Without(kAllColour, {"ChannelOp"})},
        {"two colour layers", [](CFilterCanvas& f) { f.Mark(0, {5}); },
         Without(kAllColour, {"GradMap", "Cloud", "Sand"})},
        {"hidden colour layer beside a 1-bit one",
         [](CFilterCanvas& f) {
             f.Mark(2, {0});
             // Hidden, the colour layer adds no command: the expected set equals that of the 1-bit
             // layer alone. The locked layer in the next row counts the same way.
             f.Layer(0).SetVisible(false);
         },
         {"NegaPosi", "Noise", "Wagara", "Align"}},
        {"locked colour layer beside a 1-bit one",
         [](CFilterCanvas& f) {
             f.Mark(2, {0});
             f.Layer(0).SetLocked(true);
         },
         {"NegaPosi", "Noise", "Wagara", "Align"}},
    };
    for (const TRow& row : rows) {
        // Built anew for each row, so marks, masks and locks do not carry over. The third number
        // of each entry is the layer's kind: 4 is 32-bit, 2 is 8-bit, 1 is 1-bit, 3 is 16-bit grey
        // and 5 is 64-bit.
        CFilterCanvas f(200, 100, {{1, -1, 4}, {2, -1, 2}, {3, -1, 1}, {4, -1, 3}, {5, -1, 5}, {6, -1, 4}});
        row.setup(f);
        EXPECT_EQ(row.enabled, Enabled(f.Canvas())) << row.name;
    }
}

TEST(FilterAvailabilityTest, CloudRefusesAModeAbove3)
{
    CFilterCanvas f(64, 64, {{1, -1, 4}});
    // Mode 3 is the last one accepted. The canvas is the same for both calls, so only the mode can
    // cause the refusal of 4.
    EXPECT_TRUE(CanFilterCloud(f.Canvas(), 3));
    EXPECT_FALSE(CanFilterCloud(f.Canvas(), 4));
}

} // namespace
} // namespace vask
