// The bs_* functions brush scripts call. Each acts on the current brush
// engine of the calling thread and takes its N parameters from the last N
// values of its argument list; integers are the nearest, ties to even.
//
// Lua raises errors by a long jump, so a function body never raises one
// itself: it returns a failure code, and the wrapper raises the error once
// the body's objects are gone. No C++ exception leaves a function.
#include "_manga/brush/brush_script_host.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/core/maths.h"
#include "_manga/core/timing.h"
#include "_manga/pixel/blend.h"
#include "_manga/brush/script_sandbox.h"
#include "_manga/brush/script_shapes.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace vask {

namespace {

// Points of the polygon buffer and segments of the Bezier buffer a script may hold.
constexpr size_t kBufferLimit = 1000000;

// The codes are negative so that they cannot be mistaken for a count of Lua results, which is 0 or
// more. HostFunction tells the two apart by the sign alone, so a new code must be negative too and
// needs a case in FailureText unless the memory text fits it.
enum THostFailure : int {
    kNoEngine = -1,
    kBufferFull = -2,
    kNoMemory = -3,
    kLogFull = -4,
};

// Returns string literals, so the pointer stays valid while the Lua error is raised. kNoMemory has
// no case of its own and takes the default.
const char* FailureText(int failure)
{
    switch (failure) {
    case kNoEngine:
        return "no brush engine is drawing";
    case kBufferFull:
        return "too many points";
    case kLogFull:
        return "the debug log is full";
    default:
        return "not enough memory";
    }
}

// The last count values of the argument list; missing ones read as nil.
class TArgs {
public:
    // The base is fixed from the stack height at construction, so a TArgs must be built before the
    // body pushes a result. With five values on the stack and a count of 2 the base is 3, and
    // arguments 1 and 2 are read from stack indexes 4 and 5.
    TArgs(lua_State* state, int count) : m_state(state), m_base(lua_gettop(state) - count) {}

    // When a script passes too few values, the leading parameters are the missing ones:
    // bs_distance(5) has base -1, so argument 1 maps to index 0 and reads 0.0, while argument 2
    // maps to index 1 and reads 5. The check is needed because Lua counts negative indexes from
    // the top of the stack. A value that is not convertible to a number also reads as 0.
    double Number(int i) const
    {
        const int index = m_base + i;
        return index >= 1 ? lua_tonumber(m_state, index) : 0.0;
    }
    int32_t Integer(int i) const { return ScriptInteger(Number(i)); }
    int32_t Truncated(int i) const { return TruncToInt32(Number(i)); }
    // The text of a string or number; null for anything else.
    const char* Text(int i, size_t& length) const
    {
        const int index = m_base + i;
        length = 0;
        if (index < 1 || !lua_isstring(m_state, index))
            return nullptr;
        // The characters belong to Lua and stay valid while the value is on the stack, so a body
        // has to use them before it returns. The length is passed along because a Lua string may
        // contain zero bytes. A number is turned into a string in its stack slot by this call.
        return lua_tolstring(m_state, index, &length);
    }
    // Reads four arguments in a row as red, green, blue and alpha, so Color(5) takes arguments 5
    // to 8. Each is rounded by ScriptInteger, and none is limited to 0..255 here.
    TScriptColor Color(int first) const
    {
        TScriptColor c;
        c.m_r = Integer(first);
        c.m_g = Integer(first + 1);
        c.m_b = Integer(first + 2);
        c.m_a = Integer(first + 3);
        return c;
    }

private:
    lua_State* m_state;
    int m_base;
};

// A body returns the number of values it pushed, or one of the THostFailure codes.
typedef int (*THostBody)(lua_State*, CBrushEngine&);

// The work a host function counts in the run's limits before its body: a
// step, or for the functions that draw, scan or transform a buffer (work in
// proportion to the layer or the buffer, which the instruction hook does not
// see) a look at the deadline.
constexpr size_t kHostStep = 1;
constexpr size_t kHostDrawing = CBrushScriptLimits::kStepsPerCheck;

// Turns a body into a plain Lua C function. Being a template over the body, each instance has the
// signature Lua expects and needs no upvalue to find its body. The flow is: count the work, find
// the thread's current engine, run the body, then either hand its result count to Lua or raise the
// error text of its failure code.
template <THostBody kBody, size_t kSteps = kHostStep>
int HostFunction(lua_State* state)
{
    // This stands outside the try block and before the body, at a point where no object with a
    // destructor exists, so leaving the function from here skips no cleanup.
    CountBrushScriptWork(state, kSteps);
    int results = kNoEngine;
    if (CBrushEngine* engine = GetCurrentBrushEngine()) {
        try {
            results = kBody(state, *engine);
        } catch (...) {
            // Whatever a body throws, for example from a growing vector, ends up as the "not
            // enough memory" error; the exception must not pass through Lua's own frames.
            results = kNoMemory;
        }
    }
    // Lua takes this many values from the top of the stack as results, so the arguments still
    // lying below them do no harm.
    if (results >= 0)
        return results;
    // luaL_error does not return; the return statement only gives this path a value.
    return luaL_error(state, "%s", FailureText(results));
}

TBrushScriptState& View(CBrushEngine& engine)
{
    return engine.GetScriptState();
}

int PushNumbers(lua_State* state, double a, double b)
{
    lua_pushnumber(state, a);
    lua_pushnumber(state, b);
    return 2;
}

// Pushes four values in the order of m_v. With integers set, the cast drops any fraction still
// left, so 127.9 would reach the script as 127.
int PushRgba(lua_State* state, const TScriptRgba& rgba, bool integers)
{
    for (double v : rgba.m_v) {
        if (integers)
            lua_pushinteger(state, static_cast<lua_Integer>(v));
        else
            lua_pushnumber(state, v);
    }
    return 4;
}

// Splits the packed colour into three results and leaves out the top byte: 0xFFE8A010 gives 232,
// 160, 16.
int PushRgb(lua_State* state, uint32_t argb)
{
    lua_pushinteger(state, (argb >> 16) & 0xFF);
    lua_pushinteger(state, (argb >> 8) & 0xFF);
    lua_pushinteger(state, argb & 0xFF);
    return 3;
}

// The script receives position and size, not two corners: x, y, width, height.
int PushRegion(lua_State* state, const TRectD& box)
{
    lua_pushnumber(state, box.x);
    lua_pushnumber(state, box.y);
    lua_pushnumber(state, box.w);
    lua_pushnumber(state, box.h);
    return 4;
}

// ---- script settings ----

template <int kIndex>
int BsParam(lua_State* state, CBrushEngine& engine)
{
    // The template index is 0-based while the script names start at 1: bs_param1 is BsParam<0> and
    // bs_param10 is BsParam<9>, the last element of the ten in m_params.
    lua_pushinteger(state, View(engine).m_params[kIndex]);
    return 1;
}

int BsSetMode(lua_State* state, CBrushEngine&)
{
    SetScriptMode(TArgs(state, 1).Integer(1));
    return 0;
}

int BsSetGuide(lua_State* state, CBrushEngine&)
{
    SetScriptGuide(TArgs(state, 1).Integer(1));
    return 0;
}

int BsSetInterval(lua_State* state, CBrushEngine&)
{
    SetScriptInterval(TArgs(state, 1).Number(1));
    return 0;
}

int BsPreview(lua_State* state, CBrushEngine&)
{
    lua_pushboolean(state, IsScriptPreview() ? 1 : 0);
    return 1;
}

int BsLang(lua_State* state, CBrushEngine&)
{
    const std::string code = GetScriptLanguageCode();
    // Lua makes its own copy of the bytes, so the local string may end with this function.
    lua_pushlstring(state, code.data(), code.size());
    return 1;
}

// ---- canvas and brush state ----

int BsCanvasWidth(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetCanvasWidth());
    return 1;
}

int BsCanvasHeight(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetCanvasHeight());
    return 1;
}

int BsCanvasDpi(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetCanvasDpi());
    return 1;
}

int BsCanvasAngle(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetViewAngle());
    return 1;
}

int BsCanvasZoom(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetViewZoom());
    return 1;
}

int BsWidth(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, View(engine).m_width);
    return 1;
}

int BsWidthMax(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, View(engine).m_widthMax);
    return 1;
}

int BsWidthMin(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, View(engine).m_widthMin);
    return 1;
}

int BsOpacity(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, View(engine).m_opacity);
    return 1;
}

// ---- arithmetic, random numbers and time ----

int BsDistance(lua_State* state, CBrushEngine&)
{
    const TArgs args(state, 2);
    const double dx = args.Number(1);
    const double dy = args.Number(2);
    const double squared = dx * dx + dy * dy;
    // The comparison is also false for NaN, so an undefined input gives 0 instead of spreading
    // into the script's arithmetic. For 3 and 4 the result is the root of 25, which is 5.
    lua_pushnumber(state, squared > 0.0 ? std::sqrt(squared) : 0.0);
    return 1;
}

int BsAtan(lua_State* state, CBrushEngine&)
{
    const TArgs args(state, 2);
    // Scripts pass x first and y second, while Atan2 gets them in the usual y, x order, hence the
    // swap.
    lua_pushnumber(state, Atan2(args.Number(2), args.Number(1)));
    return 1;
}

int BsRotate(lua_State* state, CBrushEngine&)
{
    const TArgs args(state, 3);
    TPointD p(args.Number(1), args.Number(2));
    // bs_polygon_rotate uses the same TPointD::Rotate, so an angle has the same unit and direction
    // in both functions.
    p.Rotate(args.Number(3));
    return PushNumbers(state, p.x, p.y);
}

int BsSrand(lua_State* state, CBrushEngine&)
{
    // A negative seed wraps modulo 2^32 in the cast, so -1 seeds with 4294967295.
    SRand(static_cast<uint32_t>(TArgs(state, 1).Integer(1)));
    return 0;
}

int BsRandInt(lua_State* state, CBrushEngine&)
{
    lua_pushinteger(state, Rand());
    return 1;
}

int BsGrand(lua_State* state, CBrushEngine&)
{
    const TArgs args(state, 2);
    lua_pushnumber(state, RandGauss(args.Number(1), args.Number(2)));
    return 1;
}

int BsMs(lua_State* state, CBrushEngine&)
{
    lua_pushinteger(state, static_cast<lua_Integer>(GetTimeMs()));
    return 1;
}

int BsCount(lua_State* state, CBrushEngine&)
{
    lua_pushinteger(state, GetProgramStrokeCount());
    return 1;
}

// ---- stroke geometry ----

int BsBase(lua_State* state, CBrushEngine& engine)
{
    const TBrushScriptState& view = View(engine);
    // The pair -1, -1 means that there is no base point and is passed on unchanged, so that
    // scripts can test for it. Shifting it by the area origin would make it look like a real
    // position. Any other base is converted: with the origin at 100, 40 a base of 130, 90 becomes
    // 30, 50.
    if (view.m_baseX == -1.0 && view.m_baseY == -1.0)
        return PushNumbers(state, -1.0, -1.0);
    return PushNumbers(state, view.m_baseX - engine.GetAreaOriginX(), view.m_baseY - engine.GetAreaOriginY());
}

int BsDir(lua_State* state, CBrushEngine& engine)
{
    return PushNumbers(state, View(engine).m_dirX, View(engine).m_dirY);
}

int BsNormal(lua_State* state, CBrushEngine& engine)
{
    return PushNumbers(state, View(engine).m_normalX, View(engine).m_normalY);
}

// ---- colours ----

int BsFore(lua_State* state, CBrushEngine& engine)
{
    return PushRgb(state, View(engine).m_foreColor.m_v);
}

int BsBg(lua_State* state, CBrushEngine& engine)
{
    return PushRgb(state, View(engine).m_backColor.m_v);
}

int BsForeBg(lua_State* state, CBrushEngine& engine)
{
    // The ratio is scaled to a weight of 0..255 and only the low byte is kept. Scripts should stay
    // within 0..1: a ratio of 1.0 gives 255, but 2.0 gives 510, which the mask turns into 254.
    const uint32_t k = static_cast<uint32_t>(TruncToInt32(TArgs(state, 1).Number(1) * 255.0)) & 0xFF;
    // The blend starts from a copy of the background colour and mixes the foreground into it in
    // place, so the engine's two colours stay as they are.
    uint32_t blended = View(engine).m_backColor.m_v;
    BlendNormalProtect32(blended, View(engine).m_foreColor.m_v, k);
    return PushRgb(state, blended);
}

// ---- pixels ----

int BsPixelGet(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    // The CScriptShapes object is built for this one call and is gone before HostFunction can
    // raise an error.
    return PushRgba(state, CScriptShapes(engine).GetPixel(args.Integer(1), args.Integer(2)), true);
}

int BsPixelGetAlpha(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    lua_pushinteger(state, CScriptShapes(engine).GetPixelAlpha(args.Integer(1), args.Integer(2)));
    return 1;
}

int BsPixelGetLayer(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 3);
    const TScriptRgba rgba = CScriptShapes(engine).GetLayerPixel(args.Integer(1), args.Integer(2), args.Integer(3));
    return PushRgba(state, rgba, true);
}

int BsPixelSet(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 6);
    // The position goes through TruncToInt32 while the colour uses the rounding of ScriptInteger,
    // unlike bs_pixel_get, which rounds its position too.
    CScriptShapes(engine).SetPixel(args.Truncated(1), args.Truncated(2), args.Color(3));
    return 0;
}

// ---- shapes and averages ----

int BsRect(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 8);
    CScriptShapes(engine).DrawRect(args.Integer(1), args.Integer(2), args.Integer(3), args.Integer(4), args.Color(5));
    return 0;
}

int BsEllipse(lua_State* state, CBrushEngine& engine)
{
    // The five geometry values keep their fractions, whereas bs_rect rounds its four. The colour
    // therefore starts at argument 6 here and at argument 5 there.
    const TArgs args(state, 9);
    CScriptShapes(engine).DrawEllipse(args.Number(1), args.Number(2), args.Number(3), args.Number(4), args.Number(5),
                                      args.Color(6));
    return 0;
}

int BsCircleAverage(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 3);
    return PushRgba(state, CScriptShapes(engine).GetCircleAverage(args.Number(1), args.Number(2), args.Number(3), false),
                    true);
}

int BsCircleAverageF(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 3);
    // The two flags change together: GetCircleAverage gets true where bs_circle_average passes
    // false, and PushRgba keeps the fractions where the other pushes integers.
    return PushRgba(state, CScriptShapes(engine).GetCircleAverage(args.Number(1), args.Number(2), args.Number(3), true),
                    false);
}

int BsRectAverage(lua_State*, CBrushEngine&)
{
    return 0;
}

// ---- polygon buffer ----

int BsPolygon(lua_State* state, CBrushEngine& engine)
{
    std::vector<TPointD>& points = View(engine).m_polygon;
    // Checked before adding, so the buffer can hold exactly 1,000,000 points; the next call raises
    // "too many points" and leaves the stored ones unchanged. The points outlive the call and the
    // stroke, so a script has to clear them before it builds a new shape.
    if (points.size() >= kBufferLimit)
        return kBufferFull;
    const TArgs args(state, 2);
    points.emplace_back(args.Number(1), args.Number(2));
    return 0;
}

int BsPolygonMove(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    const double dx = args.Number(1);
    const double dy = args.Number(2);
    // The stored points themselves are changed, so transforms add up: moving by 5, 0 twice shifts
    // the polygon by 10.
    for (TPointD& p : View(engine).m_polygon) {
        p.x += dx;
        p.y += dy;
    }
    return 0;
}

int BsPolygonMoveCenter(lua_State*, CBrushEngine& engine)
{
    CenterScriptPoints(View(engine).m_polygon);
    return 0;
}

int BsPolygonRotate(lua_State* state, CBrushEngine& engine)
{
    const double angle = TArgs(state, 1).Number(1);
    // Rotate gets an angle but no pivot, so a script that wants to turn the shape about another
    // point has to move the points first.
    for (TPointD& p : View(engine).m_polygon)
        p.Rotate(angle);
    return 0;
}

int BsPolygonMul(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    const double sx = args.Number(1);
    const double sy = args.Number(2);
    // Scaling is relative to 0, 0, so it shifts a shape that lies away from the origin: with
    // factors 2 and 0.5 the point 10, -4 becomes 20, -2. A negative factor mirrors, and a factor
    // of 0 collapses that axis for good.
    for (TPointD& p : View(engine).m_polygon) {
        p.x *= sx;
        p.y *= sy;
    }
    return 0;
}

int BsPolygonRegion(lua_State* state, CBrushEngine& engine)
{
    return PushRegion(state, GetScriptPointsRegion(View(engine).m_polygon));
}

int BsPolygonClear(lua_State*, CBrushEngine& engine)
{
    View(engine).m_polygon.clear();
    return 0;
}

// ---- Bezier buffer ----

CPath& PathOf(CBrushEngine& engine)
{
    return View(engine).m_path;
}

// The functions that append a curve or a line ask this before they touch the path, so a full path
// stays as it was when the error is raised.
bool IsPathFull(CBrushEngine& engine)
{
    return static_cast<size_t>(PathOf(engine).GetSegmentCount()) >= kBufferLimit;
}

int BsBezierBegin(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    // Clearing first is what sets this apart from bs_bezier_m, which calls MoveTo on the path as
    // it stands and keeps the segments already there.
    PathOf(engine).Clear();
    PathOf(engine).MoveTo(args.Number(1), args.Number(2));
    return 0;
}

int BsBezierM(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    PathOf(engine).MoveTo(args.Number(1), args.Number(2));
    return 0;
}

int BsBezierC(lua_State* state, CBrushEngine& engine)
{
    if (IsPathFull(engine))
        return kBufferFull;
    const TArgs args(state, 6);
    PathOf(engine).CubicTo(args.Number(1), args.Number(2), args.Number(3), args.Number(4), args.Number(5),
                           args.Number(6));
    return 0;
}

int BsBezierV(lua_State* state, CBrushEngine& engine)
{
    if (IsPathFull(engine))
        return kBufferFull;
    const TArgs args(state, 4);
    PathOf(engine).CurveToV(args.Number(1), args.Number(2), args.Number(3), args.Number(4));
    return 0;
}

int BsBezierY(lua_State* state, CBrushEngine& engine)
{
    if (IsPathFull(engine))
        return kBufferFull;
    const TArgs args(state, 4);
    PathOf(engine).CurveToY(args.Number(1), args.Number(2), args.Number(3), args.Number(4));
    return 0;
}

int BsBezierL(lua_State* state, CBrushEngine& engine)
{
    if (IsPathFull(engine))
        return kBufferFull;
    const TArgs args(state, 2);
    PathOf(engine).LineTo(args.Number(1), args.Number(2));
    return 0;
}

int BsBezierSvgPath(lua_State* state, CBrushEngine& engine)
{
    size_t length = 0;
    const char* text = TArgs(state, 1).Text(1, length);
    CPath& path = PathOf(engine);
    // The old path is dropped even when the argument is not text, so bs_bezier_svgpath(nil) leaves
    // an empty path and raises no error.
    path.Clear();
    if (text != nullptr)
        path.SetSvgPath(std::string(text, length));
    // The number of segments is known only after the text has been parsed, so the limit is tested
    // afterwards. Exactly 1,000,000 segments pass; with more, the whole path is cleared rather
    // than cut short, and the script gets "too many points".
    if (static_cast<size_t>(path.GetSegmentCount()) <= kBufferLimit)
        return 0;
    path.Clear();
    return kBufferFull;
}

int BsBezierMove(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    PathOf(engine).Offset(args.Number(1), args.Number(2));
    return 0;
}

int BsBezierMoveCenter(lua_State*, CBrushEngine& engine)
{
    PathOf(engine).Center();
    return 0;
}

int BsBezierRotate(lua_State* state, CBrushEngine& engine)
{
    PathOf(engine).Rotate(TArgs(state, 1).Number(1));
    return 0;
}

int BsBezierMul(lua_State* state, CBrushEngine& engine)
{
    const TArgs args(state, 2);
    PathOf(engine).Scale(args.Number(1), args.Number(2));
    return 0;
}

int BsBezierRegion(lua_State* state, CBrushEngine& engine)
{
    return PushRegion(state, GetScriptPathRegion(PathOf(engine)));
}

int BsBezierClear(lua_State*, CBrushEngine& engine)
{
    PathOf(engine).Clear();
    return 0;
}

// ---- fill, reset, log, coordinates and information ----

int BsFill(lua_State* state, CBrushEngine& engine)
{
    CScriptShapes(engine).Fill(TArgs(state, 4).Color(1));
    return 0;
}

int BsReset(lua_State*, CBrushEngine& engine)
{
    CScriptShapes(engine).Reset();
    return 0;
}

// Lines go to the first slot whichever slot is current.
int BsDebugLog(lua_State* state, CBrushEngine& engine)
{
    size_t length = 0;
    const char* text = TArgs(state, 1).Text(1, length);
    // A value that is neither string nor number, or an engine without script slots, makes the call
    // do nothing. Only a line that AppendLog refuses raises an error.
    if (text == nullptr || engine.GetScriptSlotCount() == 0)
        return 0;
    return engine.GetScriptSlot(0).AppendLog(text, length) ? 0 : kLogFull;
}

int BsLeft(lua_State* state, CBrushEngine& engine)
{
    // Converts a document x to the area's own coordinates by the same shift as bs_base: with the
    // origin at 100, 130 becomes 30. bs_top does this for y.
    lua_pushnumber(state, TArgs(state, 1).Number(1) - engine.GetAreaOriginX());
    return 1;
}

int BsTop(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, TArgs(state, 1).Number(1) - engine.GetAreaOriginY());
    return 1;
}

int BsStrokeLength(lua_State* state, CBrushEngine& engine)
{
    lua_pushnumber(state, engine.GetStrokeLength(0));
    return 1;
}

int BsAppName(lua_State* state, CBrushEngine&)
{
    lua_pushliteral(state, "Quillmoss");
    return 1;
}

int BsAppVersion(lua_State* state, CBrushEngine&)
{
    lua_pushliteral(state, "2.13.26");
    return 1;
}

// The order of the entries is visible outside through GetBrushScriptApiName, so moving one changes
// the index of others. The second template argument sets the cost of a call: a new function whose
// work grows with a buffer or the layer needs kHostDrawing. bs_opaque and bs_opacity are two names
// for one body.
const luaL_Reg kBrushScriptApi[] = {
    {"bs_param1", HostFunction<BsParam<0>>},
    {"bs_param2", HostFunction<BsParam<1>>},
    {"bs_param3", HostFunction<BsParam<2>>},
    {"bs_param4", HostFunction<BsParam<3>>},
    {"bs_param5", HostFunction<BsParam<4>>},
    {"bs_param6", HostFunction<BsParam<5>>},
    {"bs_param7", HostFunction<BsParam<6>>},
    {"bs_param8", HostFunction<BsParam<7>>},
    {"bs_param9", HostFunction<BsParam<8>>},
    {"bs_param10", HostFunction<BsParam<9>>},
    {"bs_setmode", HostFunction<BsSetMode>},
    {"bs_setguide", HostFunction<BsSetGuide>},
    {"bs_setinterval", HostFunction<BsSetInterval>},
    {"bs_preview", HostFunction<BsPreview>},
    {"bs_lang", HostFunction<BsLang>},
    {"bs_canvas_width", HostFunction<BsCanvasWidth>},
    {"bs_canvas_height", HostFunction<BsCanvasHeight>},
    {"bs_canvas_dpi", HostFunction<BsCanvasDpi>},
    {"bs_canvas_angle", HostFunction<BsCanvasAngle>},
    {"bs_canvas_zoom", HostFunction<BsCanvasZoom>},
    {"bs_width", HostFunction<BsWidth>},
    {"bs_width_max", HostFunction<BsWidthMax>},
    {"bs_width_min", HostFunction<BsWidthMin>},
    {"bs_opaque", HostFunction<BsOpacity>},
    {"bs_opacity", HostFunction<BsOpacity>},
    {"bs_distance", HostFunction<BsDistance>},
    {"bs_atan", HostFunction<BsAtan>},
    {"bs_rotate", HostFunction<BsRotate>},
    {"bs_srand", HostFunction<BsSrand>},
    {"bs_rand", HostFunction<BsRandInt>},
    {"bs_grand", HostFunction<BsGrand>},
    {"bs_ms", HostFunction<BsMs>},
    {"bs_count", HostFunction<BsCount>},
    {"bs_base", HostFunction<BsBase>},
    {"bs_dir", HostFunction<BsDir>},
    {"bs_normal", HostFunction<BsNormal>},
    {"bs_fore", HostFunction<BsFore>},
    {"bs_bg", HostFunction<BsBg>},
    {"bs_forebg", HostFunction<BsForeBg>},
    {"bs_pixel_get", HostFunction<BsPixelGet>},
    {"bs_pixel_get_alpha", HostFunction<BsPixelGetAlpha>},
    {"bs_pixel_get_layer", HostFunction<BsPixelGetLayer>},
    {"bs_pixel_set", HostFunction<BsPixelSet>},
    {"bs_rect", HostFunction<BsRect, kHostDrawing>},
    {"bs_ellipse", HostFunction<BsEllipse, kHostDrawing>},
    {"bs_circle_average", HostFunction<BsCircleAverage, kHostDrawing>},
    {"bs_circle_average_f", HostFunction<BsCircleAverageF, kHostDrawing>},
    {"bs_rect_average", HostFunction<BsRectAverage, kHostDrawing>},
    {"bs_polygon", HostFunction<BsPolygon>},
    {"bs_polygon_move", HostFunction<BsPolygonMove, kHostDrawing>},
    {"bs_polygon_move_center", HostFunction<BsPolygonMoveCenter, kHostDrawing>},
    {"bs_polygon_rotate", HostFunction<BsPolygonRotate, kHostDrawing>},
    {"bs_polygon_mul", HostFunction<BsPolygonMul, kHostDrawing>},
    {"bs_polygon_region", HostFunction<BsPolygonRegion, kHostDrawing>},
    {"bs_polygon_clear", HostFunction<BsPolygonClear>},
    {"bs_bezier_begin", HostFunction<BsBezierBegin>},
    {"bs_bezier_m", HostFunction<BsBezierM>},
    {"bs_bezier_c", HostFunction<BsBezierC>},
    {"bs_bezier_v", HostFunction<BsBezierV>},
    {"bs_bezier_y", HostFunction<BsBezierY>},
    {"bs_bezier_l", HostFunction<BsBezierL>},
    {"bs_bezier_svgpath", HostFunction<BsBezierSvgPath, kHostDrawing>},
    {"bs_bezier_move", HostFunction<BsBezierMove, kHostDrawing>},
    {"bs_bezier_move_center", HostFunction<BsBezierMoveCenter, kHostDrawing>},
    {"bs_bezier_rotate", HostFunction<BsBezierRotate, kHostDrawing>},
    {"bs_bezier_mul", HostFunction<BsBezierMul, kHostDrawing>},
    {"bs_bezier_region", HostFunction<BsBezierRegion, kHostDrawing>},
    {"bs_bezier_clear", HostFunction<BsBezierClear>},
    {"bs_fill", HostFunction<BsFill, kHostDrawing>},
    {"bs_reset", HostFunction<BsReset, kHostDrawing>},
    {"bs_debug_log", HostFunction<BsDebugLog, kHostDrawing>},
    {"bs_left", HostFunction<BsLeft>},
    {"bs_top", HostFunction<BsTop>},
    {"bs_stroke_length", HostFunction<BsStrokeLength>},
    {"bs_app_name", HostFunction<BsAppName>},
    {"bs_app_version", HostFunction<BsAppVersion>},
};

// The table has no closing null entry, so its length comes from its size, and it cannot be passed
// to Lua functions that look for such an entry.
constexpr int32_t kApiCount = static_cast<int32_t>(sizeof(kBrushScriptApi) / sizeof(kBrushScriptApi[0]));
// Adding or removing an entry stops the build until this number is changed as well.
static_assert(kApiCount == 76, "brush scripts rely on 76 host functions");

} // namespace

void RegisterBrushScriptApi(lua_State* state)
{
    // lua_setfield pops the closure that was just pushed, so the stack is as high after the loop
    // as before it. LUA_GLOBALSINDEX is the globals pseudo-index of the Lua 5.1 interface; Lua 5.2
    // and later do not have it.
    for (const luaL_Reg& entry : kBrushScriptApi) {
        lua_pushcclosure(state, entry.func, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, entry.name);
    }
}

int32_t GetBrushScriptApiCount()
{
    return kApiCount;
}

const char* GetBrushScriptApiName(int32_t index)
{
    // Valid indexes are 0 to 75. The name is a string literal, so the caller need not copy or free
    // it.
    return index >= 0 && index < kApiCount ? kBrushScriptApi[index].name : nullptr;
}

} // namespace vask
