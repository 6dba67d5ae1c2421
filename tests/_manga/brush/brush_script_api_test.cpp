/*
 * Runs small Lua texts against the brush script functions and checks what they return, draw or
 * leave in the engine's state. The first fixture binds a 64 by 64 layer of a chosen depth to one
 * engine, prepares script slot 0, and then runs text in that slot's Lua state; a test has to call
 * Bind before it runs any script. Results come back through small global Lua functions, and
 * drawing is checked on the layer, the work images and the slot's bounds. The second fixture
 * writes a script file and reads the brush's parameters and name from it. Both rely on errors
 * being returned as text, where an empty string means success.
 */
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/maths.h"
#include "_manga/pixel/blend.h"
#include "_manga/brush/brush_script_host.h"
#include "_manga/brush/script_sandbox.h"
#include "tests/support/script_clock.h"
#include "tests/support/script_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vask {
namespace {

// Valid pixel coordinates run from 0 to 63, which is why the tests use -1 and 64 as positions
// outside a layer.
constexpr int32_t kSize = 64;

// An engine drawing on layers of every depth, with slot 0 prepared (no
// script file) so that test text runs in its state with the host functions.
class BrushScriptApiTest : public ::testing::Test {
protected:
    // The brush becomes a program brush and is attached to the stroke here, because Bind later
    // hands both to the engine when it prepares the script.
    BrushScriptApiTest()
        : m_layer64(kSize, kSize), m_copy64(kSize, kSize), m_layer32(kSize, kSize), m_copy32(kSize, kSize),
          m_layer16(kSize, kSize), m_copy16(kSize, kSize), m_layer8(kSize, kSize), m_copy8(kSize, kSize),
          m_layer1(kSize, kSize), m_copy1(kSize, kSize)
    {
        m_brush.SetTypeProgram();
        m_stroke.SetBrush(&m_brush);
        m_buffer.Resize(kSize, kSize);
    }

    // May be called again within a test to change depth, selection or erase mode; the engine stays
    // the same, so buffers that belong to it carry over. A null mask means no selection.
    void Bind(int32_t kind, CImageTile8* mask = nullptr)
    {
        switch (kind) {
        case kTarget64:
            m_engine.SetTarget64(nullptr, &m_layer64, &m_copy64, mask, &m_buffer, &m_brush);
            break;
        case kTarget32:
            m_engine.SetTarget32(nullptr, &m_layer32, &m_copy32, mask, &m_buffer, &m_brush);
            break;
        case kTarget16:
            m_engine.SetTarget16(nullptr, &m_layer16, &m_copy16, mask, &m_buffer, &m_brush);
            break;
        case kTarget8:
            m_engine.SetTarget8(nullptr, &m_layer8, &m_copy8, mask, &m_buffer, &m_brush);
            break;
        default:
            m_engine.SetTarget1(nullptr, &m_layer1, &m_copy1, mask, &m_buffer, &m_brush);
            break;
        }
        m_engine.PrepareScript(m_stroke);
        // A failed ASSERT leaves just this helper and not the calling test, but the test is still
        // marked as failed.
        ASSERT_NE(Slot().m_lua, nullptr);
    }
    TBrushScriptSlot& Slot() { return m_engine.GetScriptSlot(0); }
    // Runs the text in slot 0's state; the error, empty when it ran.
    std::string Run(const std::string& text)
    {
        std::string error;
        RunBrushScriptText(Slot().m_lua, text, error);
        return error;
    }
    // The values of the expression list (numbers; booleans as 0 and 1).
    std::vector<double> Values(const std::string& expressions, int32_t count)
    {
        // The expressions are wrapped in a global function, since a call can hand back results
        // while a plain run yields just an error text. Each use redefines values_of, so nothing is
        // left over from the previous one.
        EXPECT_EQ(Run("function values_of() return " + expressions + " end"), "");
        TScriptCall call;
        call.m_name = "values_of";
        // The caller states how many results it wants. Asking for fewer than the function returns
        // is fine: the rotation test takes two of the four region values.
        call.m_resultCount = count;
        std::string error;
        EXPECT_EQ(CallBrushScript(Slot().m_lua, call, error), kScriptRan) << error;
        std::vector<double> out;
        for (const TScriptValue& v : call.m_results)
            out.push_back(v.m_type == 1 ? (v.m_truth ? 1.0 : 0.0) : v.m_number);
        return out;
    }
    std::string Text(const std::string& expression)
    {
        EXPECT_EQ(Run("function text_of() return " + expression + " end"), "");
        TScriptCall call;
        call.m_name = "text_of";
        call.m_resultCount = 1;
        std::string error;
        EXPECT_EQ(CallBrushScript(Slot().m_lua, call, error), kScriptRan) << error;
        // The empty check keeps a failed call from indexing into an empty list; the failure has
        // already been recorded above.
        return call.m_results.empty() ? std::string() : call.m_results[0].m_text;
    }

    CBrushInfo m_brush;
    CPenStroke m_stroke;
    CStrokeBuffer m_buffer;
    CImageTile64 m_layer64, m_copy64;
    CImageTile32 m_layer32, m_copy32;
    CImageTile16 m_layer16, m_copy16;
    CImageTile8 m_layer8, m_copy8;
    CImageTile1 m_layer1, m_copy1;
    // Declared last and so destroyed first: the engine is given pointers to the layers, the buffer
    // and the brush above, which must outlive it.
    CBrushEngine m_engine;
};

TEST_F(BrushScriptApiTest, TheSeventySixFunctionsInTableOrder)
{
    // The order matters as much as the names, because each entry is compared with the host table
    // at the same index. A function added in the middle of that table needs its name at the same
    // place here, and the count of 76 changed.
    const char* const names[] = {
        "bs_param1", "bs_param2", "bs_param3", "bs_param4", "bs_param5", "bs_param6", "bs_param7", "bs_param8",
        "bs_param9", "bs_param10", "bs_setmode", "bs_setguide", "bs_setinterval", "bs_preview", "bs_lang",
        "bs_canvas_width", "bs_canvas_height", "bs_canvas_dpi", "bs_canvas_angle", "bs_canvas_zoom", "bs_width",
        "bs_width_max", "bs_width_min", "bs_opaque", "bs_opacity", "bs_distance", "bs_atan", "bs_rotate",
        "bs_srand", "bs_rand", "bs_grand", "bs_ms", "bs_count", "bs_base", "bs_dir", "bs_normal", "bs_fore",
        "bs_bg", "bs_forebg", "bs_pixel_get", "bs_pixel_get_alpha", "bs_pixel_get_layer", "bs_pixel_set",
        "bs_rect", "bs_ellipse", "bs_circle_average", "bs_circle_average_f", "bs_rect_average", "bs_polygon",
        "bs_polygon_move", "bs_polygon_move_center", "bs_polygon_rotate", "bs_polygon_mul", "bs_polygon_region",
        "bs_polygon_clear", "bs_bezier_begin", "bs_bezier_m", "bs_bezier_c", "bs_bezier_v", "bs_bezier_y",
        "bs_bezier_l", "bs_bezier_svgpath", "bs_bezier_move", "bs_bezier_move_center", "bs_bezier_rotate",
        "bs_bezier_mul", "bs_bezier_region", "bs_bezier_clear", "bs_fill", "bs_reset", "bs_debug_log", "bs_left",
        "bs_top", "bs_stroke_length", "bs_app_name", "bs_app_version"};
    ASSERT_EQ(GetBrushScriptApiCount(), 76);
    Bind(kTarget32);
    for (int32_t i = 0; i < 76; ++i) {
        EXPECT_STREQ(GetBrushScriptApiName(i), names[i]);
        EXPECT_EQ(Run(std::string("assert(type(") + names[i] + ") == 'function')"), "") << names[i];
    }
    // One past the last valid index gives null, so a caller can walk the table until it meets
    // null.
    EXPECT_EQ(GetBrushScriptApiName(76), nullptr);
}

TEST_F(BrushScriptApiTest, SettingsTakeNearestIntegersAndTheLastArguments)
{
    // Script parameters count from 1 and the brush's array from 0, so bs_param3 reads index 2.
    m_brush.m_params.m_value[2] = 40;
    Bind(kTarget32);
    const struct {
        const char* argument;
        int32_t mode;
    } modes[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"'7'", 7}, {"{}", 0}};
    // Halves go to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. A numeric
    // string is converted, and a table counts as 0 instead of raising an error.
    for (const auto& c : modes) {
        EXPECT_EQ(Run(std::string("bs_setmode(") + c.argument + ")"), "");
        EXPECT_EQ(GetScriptMode(), c.mode) << c.argument;
    }
    const struct {
        double argument, stored;
    } intervals[] = {{0.0, 0.01}, {5.0, 1.0}, {0.5, 0.5}, {-3.0, 0.01}};
    // The interval is held between 0.01 and 1, so 0 and -3 both become 0.01 and 5 becomes 1.
    for (const auto& c : intervals) {
        EXPECT_EQ(Run("bs_setinterval(" + std::to_string(c.argument) + ")"), "");
        EXPECT_DOUBLE_EQ(GetScriptInterval(), c.stored);
    }
    // Just the last argument counts: 9 is ignored and 3.5 rounds to the even 4.
    EXPECT_EQ(Run("bs_setguide(9, 3.5)"), "");
    EXPECT_EQ(GetScriptGuide(), 4);

    EXPECT_EQ(Values("bs_param3()", 1), std::vector<double>{40.0});
    // With three arguments the last two are used, so the result is the root of 4 + 9 and the
    // leading 1 has no effect.
    EXPECT_EQ(Values("bs_distance(1, 2, 3)", 1), std::vector<double>{std::sqrt(13.0)});
    EXPECT_EQ(Values("bs_distance()", 1), std::vector<double>{0.0});
    // The script passes x before y, the reverse of std::atan2: (0, 5) points straight along y and
    // gives half of pi.
    EXPECT_EQ(Values("bs_atan(0, 0), bs_atan(0, 5)", 2), (std::vector<double>{0.0, std::atan2(5.0, 0.0)}));
    // Main chunk values of a fresh preparation, and a fresh engine's canvas.
    EXPECT_EQ(Values("bs_width(), bs_width_max(), bs_width_min(), bs_opacity(), bs_opaque()", 5),
              (std::vector<double>{1.0, 1.0, 0.5, 1.0, 1.0}));
    EXPECT_EQ(Values("bs_canvas_width(), bs_canvas_height(), bs_canvas_dpi(), bs_canvas_angle(), bs_canvas_zoom()", 5),
              (std::vector<double>{100.0, 100.0, 600.0, 0.0, 1.0}));
    // select('#', ...) counts values, so 0 means that the function returns nothing at all, not
    // even nil.
    EXPECT_EQ(Values("select('#', bs_rect_average(0, 0, 10, 10))", 1), std::vector<double>{0.0});
    EXPECT_EQ(Values("bs_preview()", 1), std::vector<double>{0.0});
    EXPECT_EQ(Text("bs_app_name()"), "Quillmoss");
    EXPECT_EQ(Text("bs_app_version()"), "2.13.26");
    EXPECT_EQ(Text("bs_lang()"), "en");

    // A base point is moved into layer coordinates; none stays (-1, -1).
    m_engine.SetAreaOrigin(128, 256);
    EXPECT_EQ(Values("bs_base()", 2), (std::vector<double>{-1.0, -1.0}));
    m_engine.GetScriptState().m_baseX = 200.0;
    m_engine.GetScriptState().m_baseY = 300.0;
    // The area origin is subtracted: 200 - 128 = 72 and 300 - 256 = 44. The same shift gives 130 -
    // 128 = 2 and 250 - 256 = -6 below, so results may be negative.
    EXPECT_EQ(Values("bs_base()", 2), (std::vector<double>{72.0, 44.0}));
    EXPECT_EQ(Values("bs_left(130), bs_top(250)", 2), (std::vector<double>{2.0, -6.0}));
}

TEST_F(BrushScriptApiTest, RandomNumbersShareTheProcessGenerator)
{
    Bind(kTarget32);
    // The expected numbers are drawn first, then the script sets the same seed and must draw in
    // the same order and number. A single extra draw on either side would shift all later values.
    SRand(77);
    const double first = (Rand() % 32767) / 32767.0;
    const int second = Rand();
    // The remainder is at most 32766, so the fraction stays below 1 and the result lies between 1
    // and 6.
    const double third = std::floor((Rand() % 32767) / 32767.0 * 6) + 1;
    EXPECT_EQ(Run("math.randomseed(77)"), "");
    EXPECT_EQ(Values("math.random(), bs_rand(), math.random(6)", 3),
              (std::vector<double>{first, static_cast<double>(second), third}));
    SRand(5);
    const double gauss = RandGauss(10.0, 2.0);
    EXPECT_EQ(Run("bs_srand(5)"), "");
    EXPECT_EQ(Values("bs_grand(10, 2)", 1), std::vector<double>{gauss});
    // With one argument the range runs from 1 to that number, so 0 leaves no value to choose and
    // the call raises an error.
    EXPECT_NE(Run("math.random(0)").find("interval is empty"), std::string::npos);
}

TEST_F(BrushScriptApiTest, ForeBgBlendsAtTruncatedOpacityModulo256)
{
    Bind(kTarget32);
    m_engine.GetScriptState().m_foreColor = TPixel32{0xFF000000u};
    m_engine.GetScriptState().m_backColor = TPixel32{0xFFFFFFFFu};
    // The strength is t * 255 cut to an integer and then kept to its low byte: 0.5 gives 127.5 and
    // so 127, 2 gives 510 and so 254, and 1.01 gives 257 and so 1. Values just above 1 therefore
    // fall back almost to the background.
    const struct {
        const char* t;
        uint32_t k;
    } cases[] = {{"0.5", 127}, {"2", 254}, {"1.01", 1}, {"0", 0}, {"1", 255}};
    for (const auto& c : cases) {
        uint32_t expected = 0xFFFFFFFFu;
        BlendNormalProtect32(expected, 0xFF000000u, c.k);
        // Black over white stays grey, so the low byte stands for all three channels.
        const double v = expected & 0xFF;
        EXPECT_EQ(Values(std::string("bs_forebg(") + c.t + ")", 3), (std::vector<double>{v, v, v})) << c.t;
    }
    m_engine.GetScriptState().m_foreColor = TPixel32{0xFF102030u};
    EXPECT_EQ(Values("bs_fore()", 3), (std::vector<double>{0x10, 0x20, 0x30}));
}

TEST_F(BrushScriptApiTest, PolygonAndBezierBuffers)
{
    // The runs below share one stroke's budget, and the capped call is slow
    // under the sanitizers: a clock that stands still keeps the budget whole
    // whatever the machine's speed.
    CSteppingScriptClock stoppedClock(0);
    Bind(kTarget32);
    EXPECT_EQ(Values("bs_polygon_region()", 4), (std::vector<double>{0, 0, -1, -1}));
    EXPECT_EQ(Run("bs_polygon(3, 4)"), "");
    EXPECT_EQ(Values("bs_polygon_region()", 4), (std::vector<double>{3, 4, 0, 0}));
    EXPECT_EQ(Run("bs_polygon(7, 10) bs_polygon_move_center()"), "");
    // The points (3, 4) and (7, 10) have their centre at (5, 7), so the box moves to (-2, -3) and
    // keeps its extent of 4 by 6. The last two numbers are extents, zero for a single point and -1
    // for an empty polygon.
    EXPECT_EQ(Values("bs_polygon_region()", 4), (std::vector<double>{-2, -3, 4, 6}));
    EXPECT_EQ(Run("bs_polygon_mul(2, -1) bs_polygon_move(1, 1)"), "");
    // Doubling x gives -4 to 4, and the negative factor flips y but leaves its range at -3 to 3.
    // The move by (1, 1) then puts the corner at (-3, -2).
    EXPECT_EQ(Values("bs_polygon_region()", 4), (std::vector<double>{-3, -2, 8, 6}));
    EXPECT_EQ(Run("bs_polygon_clear() bs_polygon(1, 0) bs_polygon_rotate(math.pi / 2)"), "");
    const std::vector<double> turned = Values("bs_polygon_region()", 2);
    // A quarter turn takes (1, 0) to (0, 1), but the cosine of a rounded pi / 2 is not exactly 0,
    // hence the tolerance.
    EXPECT_NEAR(turned[0], 0.0, 1e-12);
    EXPECT_NEAR(turned[1], 1.0, 1e-12);
    // The buffer belongs to the engine: a new preparation keeps it.
    m_engine.PrepareScript(m_stroke);
    EXPECT_EQ(m_engine.GetScriptState().m_polygon.size(), 1u);

    EXPECT_EQ(Values("bs_bezier_region()", 4), (std::vector<double>{0, 0, -1, -1}));
    EXPECT_EQ(Run("bs_bezier_begin(1, 1) bs_bezier_l(3, 1) bs_bezier_c(4, 1, 5, 2, 5, 5)"), "");
    EXPECT_EQ(Values("bs_bezier_region()", 4), (std::vector<double>{1, 1, 4, 4}));
    // Transforms move the segments, not the current point.
    EXPECT_EQ(Run("bs_bezier_move(10, 0) bs_bezier_l(5, 9)"), "");
    // A reference into the engine's state, so the checks further down see the path as later
    // scripts change it.
    const CPath& path = m_engine.GetScriptState().m_path;
    ASSERT_EQ(path.GetSegmentCount(), 3);
    // The second segment ended at x = 5 and was moved to 15, yet the third starts at 5: a line
    // added after a move does not join the moved outline.
    EXPECT_EQ(path.GetXCubic(2)->p0, 5.0);
    EXPECT_EQ(path.GetXCubic(1)->p3, 15.0);
    EXPECT_EQ(Run("bs_bezier_svgpath('M0 0 L4 0 L4 4 Z')"), "");
    // The box ends at 4, though the old segments reached 15, so an SVG path replaces the current
    // path and is not appended to it.
    EXPECT_EQ(Values("bs_bezier_region()", 4), (std::vector<double>{0, 0, 4, 4}));
    EXPECT_EQ(Run("bs_bezier_svgpath({}) bs_bezier_clear()"), "");
    EXPECT_EQ(path.GetSegmentCount(), 0);

    // The buffers are capped; the error leaves a usable program.
    const std::string error = Run("bs_bezier_svgpath('M0 0' .. string.rep(' L1 1', 1000001))");
    EXPECT_NE(error.find("too many points"), std::string::npos);
    // The path is empty after the error, so no partial outline remains for a later fill to pick
    // up.
    EXPECT_EQ(path.GetSegmentCount(), 0);
    EXPECT_EQ(Run("bs_bezier_begin(1, 2) bs_bezier_l(3, 4)"), "");
    EXPECT_EQ(path.GetSegmentCount(), 1);
}

TEST_F(BrushScriptApiTest, PixelsTruncateAndRectanglesRoundToEven)
{
    Bind(kTarget32);
    // Pixel positions are cut towards zero, so 2.7 becomes 2 and -0.5 becomes 0, which is still
    // inside the layer. Rounding down would give -1 and lose the pixel.
    EXPECT_EQ(Run("bs_setmode(2) bs_pixel_set(2.7, -0.5, 255, 0, 0, 255)"), "");
    EXPECT_EQ(m_layer32.GetPixel(2, 0).m_v, 0xFFFF0000u);
    EXPECT_EQ(Slot().m_bounds, TRect(2, 0, 1, 1));

    const struct {
        const char* x;
        int32_t first;
    } cases[] = {{"2.5", 2}, {"3.5", 4}};
    for (const auto& c : cases) {
        // The layer is cleared for each case because the spans overlap: the first rectangle covers
        // 2 to 4, and the second case expects pixel 3 to be empty.
        m_layer32.Clear();
        EXPECT_EQ(Run(std::string("bs_rect(") + c.x + ", 10, 3, 1, 0, 0, 255, 255)"), "");
        EXPECT_EQ(m_layer32.GetPixel(c.first - 1, 10).m_v, 0u) << c.x;
        EXPECT_EQ(m_layer32.GetPixel(c.first, 10).m_v, 0xFF0000FFu) << c.x;
        EXPECT_EQ(m_layer32.GetPixel(c.first + 3, 10).m_v, 0u) << c.x;
    }
    EXPECT_EQ(Values("bs_pixel_get(4, 10)", 4), (std::vector<double>{0, 0, 255, 255}));
    EXPECT_EQ(Values("bs_pixel_get(-1, 10)", 4), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Values("bs_pixel_get_alpha(4, 10)", 1), std::vector<double>{255});
}

TEST_F(BrushScriptApiTest, ReadingEightAndOneBitLayers)
{
    m_layer8.SetPixel(5, 6, TPixel8{200});
    Bind(kTarget8);
    // An 8-bit layer holds ink, not brightness: 200 reads as the grey 255 - 200 = 55 with a fourth
    // value of 255. The ink itself comes from bs_pixel_get_alpha. Outside the layer the colour is
    // white and the ink 0.
    EXPECT_EQ(Values("bs_pixel_get(5, 6)", 4), (std::vector<double>{55, 55, 55, 255}));
    EXPECT_EQ(Values("bs_pixel_get_alpha(5, 6)", 1), std::vector<double>{200});
    EXPECT_EQ(Values("bs_pixel_get(64, 6)", 4), (std::vector<double>{255, 255, 255, 255}));
    EXPECT_EQ(Values("bs_pixel_get_alpha(-1, 6)", 1), std::vector<double>{0});
    EXPECT_EQ(Values("bs_circle_average(5, 6, 1)", 4), (std::vector<double>{0, 0, 0, 0}));
    // Without a document there is no other layer.
    EXPECT_EQ(Values("bs_pixel_get_layer(5, 6, 0)", 4), (std::vector<double>{0, 0, 0, 0}));

    m_layer1.Fill(TPixel1{0});
    m_layer1.SetPixel(1, 1, TPixel1{1});
    Bind(kTarget1);
    // A set bit reads as black and a clear one as white, both with a fourth value of 255; the
    // alpha function is what tells them apart as 255 and 0.
    EXPECT_EQ(Values("bs_pixel_get(1, 1)", 4), (std::vector<double>{0, 0, 0, 255}));
    EXPECT_EQ(Values("bs_pixel_get_alpha(1, 1), bs_pixel_get_alpha(2, 1)", 2), (std::vector<double>{255, 0}));
    EXPECT_EQ(Values("bs_pixel_get(2, 1)", 4), (std::vector<double>{255, 255, 255, 255}));
    // Opacity 0 still writes the bit.
    EXPECT_EQ(Run("bs_pixel_set(3, 3, 0, 0, 0, 0)"), "");
    EXPECT_EQ(m_layer1.GetPixel(3, 3).m_v, 1);
}

TEST_F(BrushScriptApiTest, AveragesOfAColourLayer)
{
    m_layer32.FillRect(0, 0, kSize, kSize, TPixel32{0xFF336699u});
    Bind(kTarget32);
    EXPECT_EQ(Values("bs_circle_average(20, 20, 10)", 4), (std::vector<double>{0x33, 0x66, 0x99, 255}));
    const std::vector<double> f = Values("bs_circle_average_f(20, 20, 10)", 4);
    // The average is held in single precision, so the expected 51 / 255 takes the same route
    // through float; a plain double 0.2 would not compare equal.
    EXPECT_EQ(f[0], static_cast<double>(static_cast<float>(0x33 / 255.0)));
    EXPECT_EQ(f[3], 1.0);
    EXPECT_EQ(Values("bs_circle_average(20, 20, 1.5)", 4), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(BrushScriptApiTest, CirclesUpTo2000AndPolygonsBeyond)
{
    Bind(kTarget32);
    EXPECT_EQ(Run("bs_setmode(2) bs_ellipse(0, 0, 2000, 2000, 0, 0, 0, 0, 255)"), "");
    // Half of 2000 is 1000, and one more pixel is marked on every side, so the box starts at -1001
    // and is 2002 wide.
    EXPECT_EQ(Slot().m_bounds, TRect(-1001, -1001, 2002, 2002));
    Slot().m_bounds.Clear();
    EXPECT_EQ(Run("bs_ellipse(0, 0, 2001, 2001, 0, 0, 0, 0, 255)"), "");
    EXPECT_EQ(Slot().m_bounds.x, -1002);
    EXPECT_EQ(m_layer32.GetPixel(30, 30).m_v, 0xFF000000u);

    // A small circle is anti-aliased on its rim and solid inside.
    m_layer32.Clear();
    EXPECT_EQ(Run("bs_ellipse(20, 20, 10, 10, 0, 255, 255, 255, 255)"), "");
    EXPECT_EQ(m_layer32.GetPixel(20, 20).m_v, 0xFFFFFFFFu);
    // The size of 10 is a diameter: this pixel is 7 away from the centre, well outside the radius
    // of 5 and its soft rim.
    EXPECT_EQ(m_layer32.GetPixel(20, 27).m_v, 0u);
}

TEST_F(BrushScriptApiTest, StarFillsItsCentreAndNestedSubpathsMakeARing)
{
    Bind(kTarget32);
    // A pentagram drawn as one outline: non-zero winding fills the centre.
    EXPECT_EQ(Run("bs_setmode(2)\n"
                  "for i = 0, 4 do\n"
                  "  local a = i * 4 * math.pi / 5 - math.pi / 2\n"
                  "  bs_polygon(32 + 28 * math.cos(a), 32 + 28 * math.sin(a))\n"
                  "end\n"
                  "bs_fill(255, 0, 0, 255)"),
              "");
    EXPECT_EQ(m_layer32.GetPixel(32, 32).m_v, 0xFFFF0000u);
    // bs_fill uses up the outline, so the next shape starts from an empty buffer.
    EXPECT_TRUE(m_engine.GetScriptState().m_polygon.empty());

    m_layer32.Clear();
    // Both squares run in the same direction, so a non-zero winding rule would fill the middle as
    // it does for the star above. The expected hole shows that nested Bezier subpaths are filled
    // by a different rule from polygons.
    EXPECT_EQ(Run("bs_bezier_begin(4, 4) bs_bezier_l(60, 4) bs_bezier_l(60, 60) bs_bezier_l(4, 60) bs_bezier_l(4, 4)\n"
                  "bs_bezier_m(20, 20) bs_bezier_l(44, 20) bs_bezier_l(44, 44) bs_bezier_l(20, 44) bs_bezier_l(20, 20)\n"
                  "bs_fill(0, 255, 0, 255)"),
              "");
    // The hole stays transparent.
    EXPECT_EQ(m_layer32.GetPixel(32, 32).m_v >> 24, 0u);
    EXPECT_EQ(m_layer32.GetPixel(10, 32).m_v, 0xFF00FF00u);
    EXPECT_EQ(m_engine.GetScriptState().m_path.GetSegmentCount(), 0);

    // Two points fill nothing, but their area is still marked.
    Slot().m_bounds.Clear();
    EXPECT_EQ(Run("bs_polygon(10, 10) bs_polygon(12, 12) bs_fill(0, 0, 255, 255)"), "");
    // The area reaches two pixels beyond the points on each side: from 10 - 2 = 8 up to 12 + 2 =
    // 14, which makes 7 pixels.
    EXPECT_EQ(Slot().m_bounds, TRect(8, 8, 7, 7));
}

TEST_F(BrushScriptApiTest, DrawModesPickTheDestination)
{
    Bind(kTarget32);
    m_engine.SetAreaOrigin(10, 20);
    // Mode 0: the colour work image at document coordinates.
    EXPECT_EQ(Run("bs_setmode(0) bs_rect(1, 2, 1, 1, 255, 0, 0, 255)"), "");
    // The origin (10, 20) is added to the script's position (1, 2), giving (11, 22); the layer
    // itself is not drawn on in this mode.
    EXPECT_EQ(m_buffer.m_color32.GetPixel(11, 22).m_v, 0xFFFF0000u);
    EXPECT_EQ(m_layer32.GetPixel(1, 2).m_v, 0u);
    // Mode 1: rectangles and pixels mark coverage at the same document position.
    EXPECT_EQ(Run("bs_setmode(1) bs_rect(3, 4, 1, 1, 0, 0, 0, 200) bs_pixel_set(5, 4, 0, 0, 0, 100)"), "");
    // The coverage image takes the opacity argument, 200 or 100, and the colour plays no part.
    EXPECT_EQ(m_buffer.m_coverage8.GetPixel(13, 24).m_v, 200);
    EXPECT_EQ(m_buffer.m_coverage8.GetPixel(15, 24).m_v, 100);
    // Any other mode draws nothing but marks the area.
    Slot().m_bounds.Clear();
    EXPECT_EQ(Run("bs_setmode(3) bs_rect(30, 30, 2, 2, 255, 0, 0, 255)"), "");
    EXPECT_EQ(m_layer32.GetPixel(30, 30).m_v, 0u);
    EXPECT_EQ(m_buffer.m_color32.GetPixel(40, 50).m_v, 0u);
    // The marked area stays in layer coordinates: the origin is not added, unlike for the work
    // images.
    EXPECT_EQ(Slot().m_bounds, TRect(30, 30, 2, 2));

    // A selection cuts the shape.
    m_engine.SetAreaOrigin(0, 0);
    CImageTile8 mask(kSize, kSize);
    mask.Fill(TPixel8{0});
    mask.FillRect(0, 0, 16, kSize, TPixel8{255});
    // The selection is handed over together with the target, so it takes effect through a new
    // Bind. The rectangle spans x = 10 to 19 and is cut where the selection ends, before 16.
    Bind(kTarget32, &mask);
    EXPECT_EQ(Run("bs_setmode(2) bs_rect(10, 0, 10, 1, 255, 0, 0, 255)"), "");
    EXPECT_EQ(m_layer32.GetPixel(15, 0).m_v, 0xFFFF0000u);
    EXPECT_EQ(m_layer32.GetPixel(16, 0).m_v, 0u);

    // 16-bit layers are not drawn on.
    Bind(kTarget16);
    EXPECT_EQ(Run("bs_setmode(2) bs_rect(0, 0, 8, 8, 0, 0, 0, 255) bs_pixel_set(1, 1, 0, 0, 0, 255)"), "");
    EXPECT_FALSE(m_layer16.HasContent());
}

TEST_F(BrushScriptApiTest, EightBitValuesAndErasing)
{
    Bind(kTarget8);
    // Shapes use the channel mean, pixels the luminance.
    EXPECT_EQ(Run("bs_rect(0, 0, 1, 1, 30, 60, 90, 255) bs_pixel_set(1, 0, 255, 0, 0, 255)"), "");
    // The mean of 30, 60 and 90 is 60, and the layer stores its inverse, 195, because more ink
    // means a darker pixel.
    EXPECT_EQ(m_layer8.GetPixel(0, 0).m_v, 255 - 60);
    TBgr8 red;
    red.m_r = 255;
    EXPECT_EQ(m_layer8.GetPixel(1, 0).m_v, 255 - GetLuminanceBGR(red));
    // The erase mode is set before binding so that the script is prepared with it already in
    // force; the same full-opacity rectangle now takes ink away down to 0.
    m_engine.SetEraseMode(1);
    Bind(kTarget8);
    EXPECT_EQ(Run("bs_rect(0, 0, 2, 1, 0, 0, 0, 255)"), "");
    EXPECT_EQ(m_layer8.GetPixel(0, 0).m_v, 0);
    EXPECT_EQ(m_layer8.GetPixel(1, 0).m_v, 0);
}

TEST_F(BrushScriptApiTest, ResetRestoresTheLayerAndEmptiesTheWorkImages)
{
    // The copy holds a square that the layer lacks. After the reset, that square appearing in the
    // layer proves that the pixels come from the copy and are not merely cleared.
    m_copy32.FillRect(0, 0, 8, 8, TPixel32{0xFF123456u});
    Bind(kTarget32);
    // The two literals join without a space or newline between them, which Lua accepts because
    // statements need no separator after a closing parenthesis.
    EXPECT_EQ(Run("bs_setmode(2) bs_rect(20, 20, 4, 4, 0, 0, 0, 255)"
                  "bs_setmode(0) bs_rect(30, 30, 4, 4, 0, 0, 0, 255)"),
              "");
    EXPECT_EQ(Run("bs_reset()"), "");
    EXPECT_EQ(m_layer32.GetPixel(21, 21).m_v, 0u);
    EXPECT_EQ(m_layer32.GetPixel(1, 1).m_v, 0xFF123456u);
    EXPECT_FALSE(m_buffer.m_color32.HasContent());
    EXPECT_TRUE(Slot().m_bounds.IsEmpty());
    EXPECT_TRUE(Slot().m_region.IsEmpty());
}

TEST_F(BrushScriptApiTest, DebugLogGoesToTheFirstSlot)
{
    Bind(kTarget32);
    EXPECT_EQ(Run("bs_debug_log('one') bs_debug_log(2) bs_debug_log({}) bs_debug_log('x', 'three')"), "");
    // A number is logged as its text, a table adds no entry, and with several arguments the last
    // one is taken, so four calls leave three lines.
    EXPECT_EQ(Slot().m_log, (std::vector<std::string>{"one", "2", "three"}));
    m_engine.PrepareScript(m_stroke);
    EXPECT_TRUE(Slot().m_log.empty());
}

// ---- reading a brush's description ----

class ReadBrushScriptParamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_brush.SetTypeProgram();
        m_brush.m_params.m_scriptFile = u"p.bs";
    }
    // Replaces the text of p.bs, the file name that SetUp gave the brush; the script is read when
    // the parameters are requested, so this has to come first.
    void UseScript(const std::string& text) { ASSERT_TRUE(m_folder.Write(u"p.bs", text)); }

    CScriptFolder m_folder;
    CBrushInfo m_brush;
};

TEST_F(ReadBrushScriptParamsTest, RangesDefaultsAndNames)
{
    // Each function returns a caption, two limits and a start value. For param1 the limits 80 and
    // 20 arrive reversed and are sorted to 20 and 80. For param2, -5 and 300 are cut to 0 and 100,
    // and the start value 400 follows down to 100.
    UseScript("function param1() return 'a', 80, 20, 50 end\n"
              "function param2() return 'b', -5, 300, 400 end\n"
              "function param4() return 'd', 150, 200, 160 end\n"
              "function default_name() return 'Neu' end\n"
              "function use_base() return true end");
    EXPECT_EQ(ReadBrushScriptParams(m_brush, true, true), "");
    const TBrushParams& p = m_brush.m_params;
    // The count is the number of parameter functions found, not the highest index: param3 is
    // absent, yet param4 keeps its own place at index 3. Code that walks the parameters cannot
    // stop at the count.
    EXPECT_EQ(p.m_count, 3);
    EXPECT_EQ(p.m_caption[0], u"a");
    EXPECT_EQ(p.m_min[0], 20);
    EXPECT_EQ(p.m_max[0], 80);
    EXPECT_EQ(p.m_value[0], 50);
    EXPECT_EQ(p.m_min[1], 0);
    EXPECT_EQ(p.m_max[1], 100);
    EXPECT_EQ(p.m_value[1], 100);
    EXPECT_EQ(p.m_caption[3], u"d");
    EXPECT_EQ(p.m_min[3], 150);
    EXPECT_EQ(p.m_max[3], 100);
    EXPECT_EQ(p.m_value[3], 100);
    EXPECT_EQ(p.m_useBase, 1);
    EXPECT_EQ(m_brush.m_curR, 10.0);
    EXPECT_EQ(m_brush.m_R, 10.0);
    EXPECT_EQ(m_brush.m_minR, 0.0);
    EXPECT_EQ(m_brush.m_name, u"Neu");
    // Reading needs a running script, but afterwards no engine may remain registered as the
    // current one.
    EXPECT_EQ(GetCurrentBrushEngine(), nullptr);

    // Other brush types are left alone.
    CBrushInfo pen;
    pen.m_params.m_count = 4;
    EXPECT_EQ(ReadBrushScriptParams(pen, true, true), "");
    EXPECT_EQ(pen.m_params.m_count, 4);
}

TEST_F(ReadBrushScriptParamsTest, FailuresAndStops)
{
    UseScript("x = = 1");
    // A syntax error comes back as the return value, so the caller gets Lua's own message.
    EXPECT_NE(ReadBrushScriptParams(m_brush, false, false).find("unexpected symbol"), std::string::npos);

    // A missing file loads as an empty chunk; calling "main" then fails.
    m_brush.m_params.m_scriptFile = u"missing.bs";
    EXPECT_EQ(ReadBrushScriptParams(m_brush, false, false), "");
    CPenStroke stroke;
    stroke.SetBrush(&m_brush);
    CBrushEngine engine;
    // The call reports failure through its result and leaves the message in the engine's script
    // state, which is why the text is looked up there.
    EXPECT_FALSE(engine.CallMain(stroke));
    EXPECT_NE(engine.GetScriptState().m_error.find("attempt to call a nil value"), std::string::npos);

    // A parameter function that never ends stops the reading at its time
    // limit (script time: a millisecond at every look at the deadline).
    m_brush.m_params.m_scriptFile = u"p.bs";
    UseScript("function param1() return 'a', 0, 10, 5 end\n"
              "function param2() while true do end end\n"
              "function param3() return 'c', 0, 10, 5 end");
    const CSteppingScriptClock clock(1);
    EXPECT_NE(ReadBrushScriptParams(m_brush, true, false).find("script timed out"), std::string::npos);
    // The clock advances as the deadline is looked at, so staying under twice the limit shows that
    // the endless loop was stopped soon after its time ran out.
    EXPECT_LT(clock.GetElapsedMs(), 2 * CBrushScriptLimits::kTimeLimitMs);
    // The functions are read in order: param1 was complete before param2 hung and is kept, while
    // param3 was never reached.
    EXPECT_EQ(m_brush.m_params.m_count, 1);
}

} // namespace
} // namespace vask
