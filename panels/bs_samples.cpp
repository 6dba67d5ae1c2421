/*
 * Holds the sample scripts as arrays of lines and joins the one asked for into a single text. Each
 * array ends with nullptr, which stops the joining loop, so no length is stored. The two tables
 * after the scripts are both indexed by kind and must stay in the same order. The scripts are Lua:
 * lines outside functions run when the script is loaded, before main can be called.
 */
#include "panels/bs_samples.h"

#include <QStringList>

namespace {

const char* const kSimpleMain[] = {
    "function main( x, y, p )",
    "  local red = math.random() * 255",
    "  local green = math.random() * 255",
    "  local blue = math.random() * 255",
    "  local w = bs_width_max()",
    "  bs_ellipse( x, y, w, w, 0, red, green, blue, 255 )",
    "  return 1",
    "end",
    "",
    "math.randomseed( bs_count() )",
    nullptr};

// Spaces its ellipses: a call is skipped while the distance to the last one is below half of both
// widths together. With w 10 and lastW 6, that is 8. firstDraw bypasses the test while there is no
// last position. The pixel comes before the test, so skipped calls set it too.
const char* const kInterval[] = {
    "function main( x, y, p )",
    "  bs_pixel_set( x, y, 255, 0, 0, 255 )",
    "  local w = bs_width()",
    "  if w < 1 then",
    "    w = 1",
    "  end",
    "  if not firstDraw then",
    "    local distance = bs_distance( lastDrawX - x, lastDrawY - y )",
    "    if distance < w/2 + lastW/2 then",
    "      return 0",
    "    end",
    "  end",
    "  local red, green, blue = bs_fore()",
    "  local alpha = bs_opacity() * 255",
    "  bs_ellipse( x, y, w, w, 0, red, green, blue, alpha )",
    "  lastDrawX = x",
    "  lastDrawY = y",
    "  lastW = w",
    "  firstDraw = false",
    "  return 1",
    "end",
    "",
    "lastDrawX = 0",
    "lastDrawY = 0",
    "lastW = 0",
    "firstDraw = true",
    nullptr};

// The corners lie w/3 to either side along the normal and w ahead along the direction: for w 30,
// factors of 10, -10 and 30.
const char* const kTriangle[] = {
    "function main( x, y, p )",
    "  local w = bs_width()",
    "  if w < 5 then",
    "    w = 5",
    "  end",
    "  if not firstDraw then",
    "    local distance = bs_distance( lastDrawX - x, lastDrawY - y )",
    "    if distance < w then",
    "      return 0",
    "    end",
    "  end",
    "  local dx, dy = bs_dir()",
    "  local nx, ny = bs_normal()",
    "  bs_polygon( x + nx * w/3, y + ny * w/3 )",
    "  bs_polygon( x - nx * w/3, y - ny * w/3 )",
    "  bs_polygon( x + dx * w, y + dy * w )",
    "  local r, g, b = bs_fore()",
    "  bs_fill( r, g, b, 255 )",
    "  lastDrawX = x",
    "  lastDrawY = y",
    "  firstDraw = false",
    "  return 1",
    "end",
    "",
    "lastDrawX = 0",
    "lastDrawY = 0",
    "firstDraw = true",
    nullptr};

// The later width tests override the earlier spacing: width 20 gives 20/4 = 5, width 40 gives 4
// and width 140 gives 10. The Japanese label relies on the fromUtf8 in brushScriptSample.
const char* const kPen[] = {
    "function default_size()",
    "  return 12, 0.1",
    "end",
    "",
    "function param1()",
    "  local n = \"Opacity by Pressure\"",
    "  if bs_lang() == \"ja\" then",
    "    n = \"筆圧透明度\"",
    "  end",
    "  return n, 0, 1, 0",
    "end",
    "",
    "function main( x, y, p )",
    "  if firstDraw then",
    "    firstDrawX = x",
    "    firstDrawY = y",
    "  end",
    "  local w = bs_width()",
    "  if w < 0.25 then",
    "    w = 0.25",
    "  end",
    "  local updateDist = w / 4",
    "  if w > 20 then",
    "    updateDist = w / 10",
    "  end",
    "  if w > 100 then",
    "    updateDist = w / 14",
    "  end",
    "  if not firstDraw then",
    "    local distance = bs_distance( lastDrawX - x, lastDrawY - y )",
    "    if distance < updateDist then",
    "      return 0",
    "    end",
    "  end",
    "  local a = bs_opacity() * 255",
    "  if bs_param1() == 1 then",
    "    a = a * p",
    "  end",
    "  bs_ellipse( x, y, w, w, 0, 0, 0, 0, a )",
    "  lastDrawX = x",
    "  lastDrawY = y",
    "  firstDraw = false",
    "  return 1",
    "end",
    "",
    "bs_setmode( 1 )",
    "lastDrawX = 0",
    "lastDrawY = 0",
    "firstDraw = true",
    nullptr};

// The two adjacent literals without a comma between them form one script line. s is taken before
// the count goes up, so the first call logs 0.
const char* const kDebugOutput[] = {
    "function main( x, y, p )",
    "  local s = tostring( mainCount )",
    "  mainCount = mainCount + 1",
    "  bs_debug_log( \"main called: \" .. s )",
    "  bs_debug_log( \"sx: \" .. math.floor( x ) .. \" sy: \" .. math.floor( y ) .. \" sp: \" .. "
    "math.floor( 1024 * p ) )",
    "  bs_debug_log( \"\" )",
    "  local w = bs_width_max()",
    "  bs_ellipse( x, y, w, w, 0, red, green, blue, 255 )",
    "  return 1",
    "end",
    "",
    "mainCount = 0",
    "bs_setmode( 1 )",
    "bs_debug_log( \"initializer called\" )",
    "bs_debug_log( \"\" )",
    nullptr};

// main only collects points; last walks them with ipairs, in the order they were added, and fills
// the polygon.
const char* const kLast[] = {
    "function main( x, y, p )",
    "  table.insert( pts, { x = x, y = y } );",
    "  return 1",
    "end",
    "",
    "function last( x, y, p )",
    "  for i, pt in ipairs( pts ) do",
    "    bs_polygon( pt.x, pt.y )",
    "  end",
    "  local r, g, b = bs_fore()",
    "  bs_fill( r, g, b, 255 )",
    "  return 1",
    "end",
    "",
    "pts = {}",
    nullptr};

// Counts the calls of main, so that the log shows the effect of bs_setinterval next to the stroke
// length.
const char* const kSetInterval[] = {
    "function main( x, y, p )",
    "  bs_pixel_set( x, y, 0, 0, 0, 10 )",
    "  count = count + 1",
    "  return 1",
    "end",
    "",
    "function last( x, y, p )",
    "  bs_debug_log( \"count -> \" .. count )",
    "  bs_debug_log( \"stroke length -> \" .. bs_stroke_length() )",
    "  return 1",
    "end",
    "",
    "count = 0",
    "--If bs_setinterval() is not specified, the main function will be",
    "--called at the appropriate interval according to the brush size.",
    "",
    "--The main() function is called about every 1 pixel.",
    "bs_setinterval( 1 )",
    "",
    "--The main() function is called about every 0.1 pixel.",
    "--bs_setinterval( 0.1 )",
    "",
    "--The main() function is called about every 0.01 pixel.",
    "--bs_setinterval( 0.01 )",
    nullptr};

const char* const kOthers[] = {
    "function main( x, y, p )",
    "  return 1",
    "end",
    "",
    "local app_name = bs_app_name()",
    "bs_debug_log( app_name )",
    "local app_version = bs_app_version()",
    "bs_debug_log( app_version )",
    nullptr};

// Not in kSamples: only kBsTemplate reaches it.
const char* const kTemplate[] = {
    "function main( x, y, p )",
    "",
    "  bs_pixel_set( x,y, 0, 0, 0, 255 )",
    "  return 1",
    "end",
    nullptr};

// The position is the kind. A missing entry would be nullptr and give an empty text.
const char* const* const kSamples[kBsSampleCount] = {kSimpleMain, kInterval,    kTriangle,    kPen,
                                                     kDebugOutput, kLast,       kSetInterval, kOthers};

// Looked up rather than computed, since the ids jump: kind 3 has 2013, kind 4 has 2025.
const int kSampleTextIds[kBsSampleCount] = {2010, 2011, 2012, 2013, 2025, 2026, 2027, 2028};

} // namespace

QString brushScriptSample(int kind)
{
    const char* const* lines = nullptr;
    if (kind == kBsTemplate)
        lines = kTemplate;
    else if (kind >= 0 && kind < kBsSampleCount)
        lines = kSamples[kind];
    QString text;
    // An empty string is a blank line of the script, not its end. For an unknown kind lines is
    // still null and the loop never runs.
    for (; lines != nullptr && *lines != nullptr; ++lines)
        text += QString::fromUtf8(*lines) + QLatin1Char('\n');
    return text;
}

int brushScriptSampleTextId(int kind)
{
    // 0 for kinds outside 0 to 7, the template's 999 included.
    return kind >= 0 && kind < kBsSampleCount ? kSampleTextIds[kind] : 0;
}
