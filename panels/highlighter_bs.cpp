/*
 * Colours brush scripts in the editor by running a list of patterns over each line of text. The
 * constructor fills the list once, and highlightBlock applies it in that order to every block Qt
 * hands over. A later rule overwrites an earlier one on the same characters, so the order of the
 * rules is their priority: words first, then strings, then comments.
 */
#include "panels/highlighter_bs.h"

#include "_manga/pixel/global_options.h"

#include <QFont>
#include <QRegularExpressionMatchIterator>

#include <iterator>

namespace {

// The host functions and entry points scripts use, and the fourteen image
// helpers of older scripts.
const char* const kApiWords[] = {
    "main", "last", "bs_setmode", "bs_setguide", "bs_setinterval", "bs_preview", "bs_lang", "bs_width",
    "bs_width_max", "bs_width_min", "bs_distance", "bs_atan", "bs_rotate", "bs_ms", "bs_count", "bs_base",
    "bs_srand", "bs_rand", "bs_grand", "bs_canvas_width", "bs_canvas_height", "bs_canvas_dpi", "bs_canvas_angle",
    "bs_fore", "bs_bg", "bs_forebg", "bs_opaque", "bs_opacity", "bs_dir", "bs_normal", "bs_pixel_get",
    "bs_pixel_get_alpha", "bs_pixel_get_layer", "bs_pixel_set", "bs_polygon", "bs_polygon_move",
    "bs_polygon_move_center", "bs_polygon_rotate", "bs_polygon_mul", "bs_polygon_clear", "bs_polygon_region",
    "bs_bezier_begin", "bs_bezier_c", "bs_bezier_v", "bs_bezier_y", "bs_bezier_l", "bs_bezier_m",
    "bs_bezier_svgpath", "bs_bezier_move", "bs_bezier_move_center", "bs_bezier_rotate", "bs_bezier_mul",
    "bs_bezier_clear", "bs_bezier_region", "bs_fill", "bs_rect", "bs_ellipse", "default_name", "default_size",
    "use_base", "bs_reset", "bs_debug_log", "bs_left", "bs_top", "bs_stroke_length", "bs_img32_resize",
    "bs_img32_width", "bs_img32_height", "bs_img32_copy", "bs_img32_crop", "bs_img32_clear", "bs_img32_fill_copy",
    "bs_img32_fill_normal", "bs_img32_fill_rect_copy", "bs_img32_fill_rect_normal", "bs_img32_pixel_set_copy",
    "bs_img32_pixel_set_normal", "bs_img32_blt_copy", "bs_img32_blt_normal", "param1", "param2", "param3",
    "param4", "param5", "param6", "param7", "param8", "param9", "param10", "bs_param1", "bs_param2", "bs_param3",
    "bs_param4", "bs_param5", "bs_param6", "bs_param7", "bs_param8", "bs_param9", "bs_param10"};

// The reserved words of Lua. Each becomes a rule of its own, so the order within the list does not
// matter.
const char* const kKeywordWords[] = {"and",   "break", "do",   "else", "elseif", "end",    "false",
                                     "for",   "function", "if", "in",   "local",  "nil",    "not",
                                     "or",    "repeat", "return", "then", "true", "until", "while"};

// The names are matched together with their table: "math.floor" is coloured as a whole, while
// "math" alone stays plain.
const char* const kLibraryWords[] = {
    "math.abs", "math.acos", "math.asin", "math.atan", "math.atan2", "math.ceil", "math.cos", "math.cosh",
    "math.deg", "math.exp", "math.floor", "math.fmod", "math.frexp", "math.huge", "math.ldexp", "math.log",
    "math.log10", "math.max", "math.min", "math.modf", "math.pi", "math.pow", "math.rad", "math.random",
    "math.randomseed", "math.sin", "math.sinh", "math.sqrt", "math.tan", "math.tanh", "string.byte",
    "string.char", "string.dump", "string.find", "string.format", "string.gmatch", "string.gsub", "string.len",
    "string.lower", "string.match", "string.rep", "string.reverse", "string.sub", "string.upper", "table.concat",
    "table.insert", "table.maxn", "table.remove", "table.sort", "coroutine.create", "coroutine.resume",
    "coroutine.running", "coroutine.status", "coroutine.wrap", "coroutine.yield"};

// Change the numbers along with the lists. The check also catches a forgotten comma, which would
// join two neighbouring words into one string and leave the list one entry short.
static_assert(std::size(kApiWords) == 99 && std::size(kKeywordWords) == 21 && std::size(kLibraryWords) == 55,
              "rule lists");

} // namespace

// The theme is read once, here, so the colours stay fixed for the life of this highlighter. In the
// dark theme the host functions and the library names look alike, both bold cyan.
HighlighterBS::HighlighterBS(QTextDocument* document) : QSyntaxHighlighter(document)
{
    const bool dark = vask::IsDarkTheme();
    apiFormat.setForeground(dark ? Qt::cyan : Qt::darkBlue);
    apiFormat.setFontWeight(QFont::Bold);
    addWordRules(kApiWords, static_cast<int>(std::size(kApiWords)), apiFormat);

    keywordFormat.setForeground(dark ? Qt::magenta : Qt::darkMagenta);
    keywordFormat.setFontWeight(QFont::Bold);
    addWordRules(kKeywordWords, static_cast<int>(std::size(kKeywordWords)), keywordFormat);

    libraryFormat.setForeground(dark ? Qt::cyan : Qt::darkCyan);
    libraryFormat.setFontWeight(QFont::Bold);
    addWordRules(kLibraryWords, static_cast<int>(std::size(kLibraryWords)), libraryFormat);

    stringFormat.setForeground(dark ? Qt::green : Qt::darkGreen);
    // Must come after the word rules: in x = "end" the word is first coloured as a keyword, then
    // this rule replaces that format, bold weight included, with plain green.
    rules.append({QRegularExpression(QStringLiteral("\".*\"")), stringFormat});

    commentFormat.setForeground(Qt::gray);
    // Last, so that it wins over all other rules: in "-- for bs_rand" the keyword and the function
    // name both end up gray. The match runs to the end of the line.
    rules.append({QRegularExpression(QStringLiteral("--[^\n]*")), commentFormat});
}

HighlighterBS::~HighlighterBS() = default;

// The boundaries at both ends keep a word from matching inside a longer one. Digits and
// underscores count as word characters, so "param1" does not match in "param10" or "bs_param1",
// nor "bs_width" in "bs_width_max".
void HighlighterBS::addWordRules(const char* const* words, int count, const QTextCharFormat& format)
{
    for (int i = 0; i < count; ++i)
        rules.append({QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(words[i]))), format});
}

// No block state is set, so each line is coloured on its own and an edit does not make Qt recolour
// the lines after it.
void HighlighterBS::highlightBlock(const QString& text)
{
    // A const copy shares its data with the member, so the loop neither duplicates the rules nor
    // detaches the vector.
    const QVector<Rule> current = rules;
    for (const Rule& rule : current) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // setFormat replaces the whole format of the range instead of merging with it, which
            // is what lets the rule order decide.
            setFormat(match.capturedStart(), match.capturedLength(), rule.format);
        }
    }
}
