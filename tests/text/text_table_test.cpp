/*
 * Checks the text tables as a whole against a hand-kept description of each one: which ids have a
 * row, and in which languages a row shows the English text. Specs() holds these descriptions,
 * built from id ranges by the small helpers before it, and most tests loop over table, language
 * and id. The language is global state, set through LanguageScope just before a table is called
 * and put back to English when the scope ends. A separate test compares the tables with the cells
 * of a JSON fixture, and the last ones pin single texts and the form of the layer menu rows.
 */
#include "_manga/core/text_encoding.h"
#include "text/core_text.h"
#include "text/text_lookup.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "net/web_host.h"

#include "tests/text/language_scope.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Table = QString (*)(int);
using Ranges = std::vector<std::pair<int, int>>;  // inclusive id ranges

// The index is the language id given to setLanguage and the column number used in the coverage
// lists, so "ja" must stay at 1 and "ru" at 9. The codes are also the ones the fixture cells
// carry.
const char* const kCodes[] = {"en", "ja", "zh_Hans", "zh_Hant", "ko",
                              "pt", "es", "de",      "fr",      "ru"};
// Lies above the highest listed id, 4403 in textGeneral, so the scan also covers the ids after the
// last row. It has to grow if a table gets rows beyond it.
constexpr int kHighestTestedId = 4500;

// Expands the ranges to single ids, both ends included: {0, 2} and {10, 11} give 0, 1, 2, 10 and
// 11. Since the result is a set, ranges that overlap or repeat count each id once, and a range
// whose end lies below its start adds nothing.
std::set<int> Ids(const Ranges& ranges)
{
    std::set<int> ids;
    for (const auto& r : ranges) {
        for (int id = r.first; id <= r.second; ++id)
            ids.insert(id);
    }
    return ids;
}

// Rows that show the English text, per language column 1..9.
using Coverage = std::map<int, Ranges>;

// Gives the same rows to each translated column except the skipped ones. The loop starts at 1
// because English is what the others are compared with. A skipped column gets no entry at all,
// which the coverage test reads as "no row shows English".
Coverage EveryLanguageBut(const Ranges& rows, std::set<int> skipped = {})
{
    Coverage coverage;
    for (int column = 1; column < kTextLanguageCount; ++column) {
        if (!skipped.count(column))
            coverage[column] = rows;
    }
    return coverage;
}

// Joins two lists column by column. The first is taken by value, so the caller's own stays as it
// was, and a column found only in the second is created by the index operator. Ranges are appended
// without sorting or removing repeats, which does no harm because Ids() turns them into a set.
Coverage Merge(Coverage a, const Coverage& b)
{
    for (const auto& entry : b)
        a[entry.first].insert(a[entry.first].end(), entry.second.begin(), entry.second.end());
    return a;
}

// Numbers the translated columns as kCodes does; English, column 0, has no name here and is
// written as 0.
enum Column { JA = 1, ZH_HANS, ZH_HANT, KO, PT, ES, DE, FR, RU };

// The tool rows that show English: ids below 100, then the rows from 100 on.
Coverage ToolCoverage()
{
    // Differs from the common list below by the rows 301 and 320 to 321 only.
    const Ranges chineseKoreanSpanish = {
        {134, 134}, {141, 141}, {260, 260}, {301, 301}, {313, 315}, {320, 321}, {330, 331},
        {440, 440}, {450, 451}, {502, 503}, {510, 510}, {600, 605}};
    const Ranges common = {{134, 134}, {141, 141}, {260, 260}, {313, 315}, {330, 331},
                           {440, 440}, {450, 451}, {502, 503}, {510, 510}, {600, 605}};
    Coverage high = EveryLanguageBut(common, {JA});
    // This assignment replaces the common list of these four columns instead of adding to it, so
    // the longer list has to repeat the common rows.
    for (int column : {ZH_HANS, ZH_HANT, KO, ES})
        high[column] = chineseKoreanSpanish;
    // Rows on top of the common list. Portuguese and French get 301 here, while German and Russian
    // have a text of their own at that id.
    const Coverage extra = {
        {PT, {{301, 301}}},
        {DE, {{115, 115}, {137, 137}, {182, 182}, {200, 200}, {213, 213}, {232, 232}}},
        {FR, {{114, 115}, {137, 137}, {182, 182}, {201, 201}, {213, 213}, {240, 241}, {301, 301}}},
        {RU, {{182, 182}, {185, 185}}}};
    const Coverage low = {
        {ZH_HANS, {{39, 39}}},
        {ZH_HANT, {{39, 39}}},
        {PT, {{30, 30}, {39, 39}, {48, 49}, {57, 58}, {76, 76}, {84, 84}}},
        {ES, {{31, 31}, {40, 40}, {47, 49}, {84, 84}, {98, 99}}},
        {DE, {{35, 36}, {38, 39}, {43, 43}, {46, 49}, {57, 58}, {75, 76}, {84, 84}}},
        {FR, {{29, 29}, {34, 35}, {38, 39}, {46, 49}, {57, 58}, {71, 71}, {76, 76}}},
        {RU, {{84, 84}}}};
    // None of the three parts has an entry for Japanese, so each tool row must differ from the
    // English text there.
    return Merge(Merge(low, high), extra);
}

// The environment rows that show English.
Coverage EnvCoverage()
{
    // Only Japanese has texts of its own for these rows.
    const Ranges japaneseOnly = {{12, 15},   {47, 49},   {84, 85},   {140, 141},
                                 {150, 151}, {160, 160}, {170, 170}, {180, 181},
                                 {190, 193}, {200, 201}, {210, 211}, {1000, 1002}};
    Coverage english = EveryLanguageBut(japaneseOnly, {JA});
    // Here the skipped columns are those with their own texts: Spanish, German and Russian at 71
    // and 72, but only German and Russian at 73. Japanese is not skipped and so shows English at
    // all three rows.
    english = Merge(english, EveryLanguageBut({{71, 72}}, {ES, DE, RU}));
    english = Merge(english, EveryLanguageBut({{73, 73}}, {DE, RU}));
    english = Merge(english, {{PT, {{11, 11}}}, {DE, {{11, 11}}}, {FR, {{11, 11}}}, {RU, {{11, 11}}}});
    // Row 80 shows English in these five columns; Portuguese, German, French and Russian translate
    // it.
    for (int column : {JA, ZH_HANS, ZH_HANT, KO, ES})
        english[column].push_back({80, 80});
    return english;
}

// The ranges of `ranges` that start at `first` or above.
Ranges From(const Ranges& ranges, int first)
{
    // Keeps or drops whole ranges by their start and never cuts one: with first = 1000, a range
    // {990, 1010} would be dropped altogether. The id lists therefore need a range that begins at
    // or after the wanted limit, as {1000, 1003} does for the brush editor and {3700, 3700} for
    // the general rows.
    Ranges out;
    for (const auto& r : ranges) {
        if (r.first >= first)
            out.push_back(r);
    }
    return out;
}

// The rows of textBrushEdit. The gaps matter as much as the ranges, because an id outside them
// must give an empty text. Rows 1463, 1466 and 1486 are listed although their text is empty, so
// they count as rows and are named again as empty ones. BrushEditCoverage() takes its upper part
// from this list, so a new range from 1000 on is at once expected to show English in all columns
// but Japanese.
const Ranges kBrushEditIds = {
    {0, 58},      {60, 84},     {90, 91},     {100, 104},   {110, 111},   {1000, 1003},
    {1010, 1012}, {1020, 1025}, {1030, 1030}, {1040, 1042}, {1050, 1054}, {1100, 1102},
    {1110, 1113}, {1120, 1124}, {1130, 1131}, {1140, 1144}, {1150, 1151}, {1160, 1160},
    {1170, 1171}, {1180, 1180}, {1190, 1192}, {1200, 1200}, {1210, 1210}, {1220, 1226},
    {1230, 1231}, {1240, 1244}, {1250, 1251}, {1260, 1268}, {1270, 1276}, {1280, 1281},
    {1290, 1292}, {1300, 1300}, {1310, 1316}, {1320, 1323}, {1325, 1325}, {1340, 1342},
    {1350, 1353}, {1360, 1364}, {1370, 1372}, {1380, 1381}, {1390, 1394}, {1400, 1403},
    {1410, 1412}, {1420, 1425}, {1430, 1435}, {1440, 1444}, {1450, 1458}, {1460, 1470},
    {1475, 1486}, {1500, 1504}, {1520, 1520}, {1600, 1601}, {2000, 2002}, {3000, 3002},
    {3010, 3012}, {3020, 3020}};

// The brush editor rows that show English: every language but Japanese from
// 1000 on, and all but Japanese and Russian at 111.
Coverage BrushEditCoverage()
{
    const Ranges high = From(kBrushEditIds, 1000);
    // A copy, because Russian needs the list without 111.
    Ranges highAndNewEngine = high;
    highAndNewEngine.push_back({111, 111});
    Coverage english = EveryLanguageBut(highAndNewEngine, {JA, RU});
    english[RU] = high;
    // These three rows are empty in each language, so Japanese equals English there too. The other
    // columns already have them through the range list.
    english[JA] = {{1463, 1463}, {1466, 1466}, {1486, 1486}};
    return english;
}

// The rows of textGeneral, including the empty ones 2007 to 2009, 2021 and 3139. The part from
// 3700 on also feeds GeneralCoverage(), so a row added there is expected to show English
// everywhere but in Japanese.
const Ranges kGeneralIds = {
    {0, 2},       {10, 17},     {20, 21},     {30, 46},     {100, 105},   {800, 818},
    {900, 901},   {1700, 1701}, {1800, 1804}, {2000, 2013}, {2020, 2028}, {2100, 2114},
    {2200, 2201}, {2205, 2207}, {2300, 2301}, {2400, 2401}, {2500, 2501}, {2600, 2600},
    {2602, 2604}, {2680, 2682}, {2700, 2705}, {2800, 2801}, {2900, 2902}, {3000, 3001},
    {3005, 3006}, {3010, 3012}, {3015, 3016}, {3020, 3025}, {3029, 3038}, {3040, 3045},
    {3050, 3053}, {3055, 3065}, {3100, 3151}, {3200, 3202}, {3300, 3302}, {3400, 3402},
    {3500, 3502}, {3600, 3604}, {3700, 3700}, {3800, 3800}, {3810, 3813}, {3900, 3902},
    {3905, 3907}, {3910, 3910}, {3920, 3922}, {3930, 3935}, {3940, 3941}, {3950, 3953},
    {3960, 3962}, {3970, 3974}, {3976, 3977}, {3980, 3981}, {3990, 3990}, {4100, 4101},
    {4200, 4201}, {4220, 4220}, {4300, 4301}, {4400, 4403}};

// The general rows that show English.
Coverage GeneralCoverage()
{
    // Applied below to each column but Japanese and Russian. Russian gets the same rows from its
    // own list, except 2603 and 2604, which it translates.
    const Ranges chineseKorean = {{2, 2}, {2028, 2028}, {2112, 2114}, {2603, 2604}};
    Coverage english = Merge(EveryLanguageBut(From(kGeneralIds, 3700), {JA}),
                             EveryLanguageBut(chineseKorean, {JA, RU}));
    // Rows that one language adds to the shared lists, either untranslated or worded like the
    // English text. The comparison cannot tell the two cases apart, so both are listed.
    const Coverage extra = {
        {JA, {{3042, 3045}}},
        {ZH_HANS, {{3045, 3045}}},
        {ZH_HANT, {{3045, 3045}}},
        {KO, {{3042, 3045}}},
        {PT, {{809, 809}, {2205, 2207}, {3010, 3011}, {3041, 3041}, {3102, 3103}, {3107, 3109},
              {3602, 3603}}},
        {ES, {{36, 36}, {2105, 2105}, {2200, 2200}, {3011, 3011}, {3033, 3033}, {3102, 3103},
              {3105, 3109}, {3145, 3145}, {3147, 3148}, {3602, 3603}}},
        {DE, {{2501, 2501}, {3005, 3005}, {3010, 3011}, {3031, 3031}, {3038, 3038}, {3041, 3041},
              {3045, 3045}, {3102, 3102}, {3106, 3108}, {3113, 3113}, {3119, 3119}, {3128, 3128},
              {3145, 3145}, {3148, 3148}, {3151, 3151}, {3302, 3302}, {3603, 3604}}},
        {FR, {{12, 12}, {35, 35}, {810, 810}, {1804, 1804}, {3011, 3011}, {3031, 3031},
              {3038, 3038}, {3045, 3045}, {3065, 3065}, {3101, 3101}, {3103, 3103}, {3105, 3105},
              {3108, 3109}, {3112, 3113}, {3142, 3142}, {3144, 3144}, {3302, 3302}, {3601, 3604}}},
        {RU, {{2, 2}, {2023, 2023}, {2028, 2028}, {2112, 2114}, {2205, 2207}}}};
    return Merge(english, extra);
}

// What the tests expect of one table. The entries in Specs() are filled by position, so a new
// field belongs at the end with a default value, or each entry has to be changed.
struct TableSpec
{
    // Must be the table name the fixture cells use, because FindSpec() looks it up by this text.
    const char* name;
    Table table;
    Ranges ids;
    // Written down apart from the ranges, as a check on them: {0, 32} has to come to 33 ids.
    // Adding a row means changing both.
    size_t rowCount;
    // Rows whose text equals the English one, per column. A column without an entry must have no
    // such row beyond the empty and same-word rows below.
    Coverage english;
    bool lineBreaks = false;  // messages with "\n" in them
    Ranges emptyRows = {};    // rows whose text is empty in every language
    // Kept apart from the untranslated rows for the reader; the coverage test adds both lists
    // together.
    Coverage sameWord = {};   // own texts that are the English word itself
};

// Gives textCore the signature the other tables have, so that it fits into a TableSpec; its result
// needs converting to QString first.
QString CoreText(int id)
{
    return vask::ToQString(textCore(id));
}

// The list is built at the first call and then kept for the whole run, so the references and
// pointers handed out to its entries stay valid.
const std::vector<TableSpec>& Specs()
{
    static const std::vector<TableSpec> specs = {
        {"textMenuFile", textMenuFile, {{0, 32}}, 33, EveryLanguageBut({{31, 32}}, {JA})},
        {"textMenuEdit", textMenuEdit, {{0, 16}}, 17,
         Merge(EveryLanguageBut({{14, 16}}, {JA}), EveryLanguageBut({{13, 13}}, {JA, RU}))},
        {"textMenuSelect", textMenuSelect, {{0, 14}}, 15, EveryLanguageBut({{13, 14}}, {JA})},
        {"textMenuLayer", textMenuLayer, {{0, 53}, {55, 86}, {100, 103}, {200, 202}}, 93,
         {{JA, {{80, 80}}},
          {ZH_HANS, {{80, 86}}},
          {ZH_HANT, {{53, 53}, {80, 86}}},
          {KO, {{80, 86}}},
          {PT, {{24, 24}, {35, 42}, {80, 86}}},
          {ES, {{24, 24}, {80, 86}}},
          {DE, {{24, 24}, {32, 34}, {80, 86}}},
          {FR, {{33, 33}, {35, 42}, {80, 86}}},
          {RU, {{35, 42}, {58, 58}, {80, 86}, {201, 201}}}}},
        {"textMenuView", textMenuView, {{0, 14}, {21, 25}, {27, 36}, {40, 42}}, 33,
         Merge(Merge({{DE, {{23, 23}}}}, EveryLanguageBut({{28, 29}})),
               EveryLanguageBut({{40, 42}}, {JA}))},
        {"textMenuWindow", textMenuWindow, {{0, 11}, {13, 19}}, 19,
         Merge({{ES, {{3, 3}, {11, 11}}}, {DE, {{7, 7}, {9, 9}, {11, 11}}}, {FR, {{9, 9}, {11, 11}}}},
               EveryLanguageBut({{19, 19}}, {JA}))},
        {"textMenuTool", textMenuTool, {{0, 19}}, 20,
         {{DE, {{0, 0}, {13, 14}}}, {FR, {{16, 16}}}, {PT, {{19, 19}}}}},
        {"textMenuSnap", textMenuSnap, {{0, 10}, {12, 17}}, 17,
         Merge({{KO, {{1, 1}}}, {PT, {{5, 5}}}, {FR, {{5, 5}}}}, EveryLanguageBut({{17, 17}}, {JA}))},
        {"textMenuColor", textMenuColor, {{0, 15}}, 16, {{ES, {{0, 0}}}, {DE, {{5, 5}}}, {FR, {{5, 5}}}}},
        {"textMenuAnimation", textMenuAnimation, {{0, 0}, {15, 21}, {30, 36}}, 15,
         Merge(EveryLanguageBut({{21, 21}, {33, 36}}, {JA}), {{DE, {{0, 0}, {18, 18}}}, {FR, {{0, 0}}}})},
        {"textMenuHelp", textMenuHelp, {{0, 13}, {200, 200}}, 15,
         EveryLanguageBut({{9, 9}, {11, 13}}, {JA})},
        // French 1305 is a text of its own that is spelled like the English one.
        {"textKoma", textKoma, {{0, 2}, {1300, 1308}}, 12, {{FR, {{1305, 1305}}}}},
        {"textNewCanvas", textNewCanvas,
         {{0, 16}, {18, 30}, {40, 43}, {54, 57}, {60, 64}, {70, 73}}, 47,
         {{ZH_HANS, {{16, 16}, {70, 73}}},
          {ZH_HANT, {{7, 7}, {16, 16}, {70, 73}}},
          {KO, {{16, 16}, {70, 73}}},
          {PT, {{7, 7}, {16, 16}, {18, 18}, {70, 73}}},
          {ES, {{16, 16}, {18, 18}, {70, 73}}},
          {DE, {{7, 7}, {10, 11}, {16, 16}, {20, 20}, {23, 23}, {60, 60}, {70, 73}}},
          {FR, {{7, 7}, {10, 10}, {15, 16}, {18, 18}, {23, 23}, {60, 60}, {70, 73}}},
          {RU, {{16, 16}, {70, 73}}}}},
        {"textNavigator", textNavigator, {{0, 7}}, 8, {{PT, {{7, 7}}}, {DE, {{7, 7}}}, {FR, {{7, 7}}}}},
        {"textPalette", textPalette, {{0, 3}, {100, 104}, {200, 202}}, 12, {{DE, {{102, 102}}}}},
        {"textSaveOption", textSaveOption, {{0, 5}, {14, 14}}, 7,
         Merge(EveryLanguageBut({{2, 2}}), {{FR, {{1, 1}}}, {PT, {{14, 14}}}})},
        {"textPrint", textPrint, {{0, 5}}, 6, {{DE, {{0, 3}}}}},
        {"textFilter", textFilter,
         {{0, 3}, {100, 104}, {200, 201}, {300, 304}, {310, 314}, {400, 400}, {500, 503},
          {600, 602}, {700, 702}, {800, 803}, {900, 901}, {1000, 1018}, {1050, 1058},
          {1100, 1112}, {1200, 1208}, {1300, 1309}, {1400, 1400}, {1500, 1500}, {1600, 1604},
          {1700, 1703}, {1800, 1801}, {1900, 1900}, {1910, 1915}, {1920, 1921}, {1930, 1931}},
         122,
         {{ZH_HANS, {{104, 104}}},
          {ZH_HANT, {{104, 104}}},
          {KO, {{104, 104}}},
          {RU, {{104, 104}}},
          {PT, {{104, 104}, {1013, 1013}, {1016, 1016}}},
          {ES, {{104, 104}, {1013, 1013}, {1016, 1016}, {1603, 1603}}},
          {DE, {{104, 104}, {501, 501}, {801, 801}, {1002, 1004}, {1008, 1008}, {1010, 1010},
                {1013, 1016}, {1051, 1051}, {1058, 1058}}},
          {FR, {{101, 101}, {104, 104}, {1002, 1004}, {1010, 1010}, {1013, 1016}, {1057, 1057},
                {1109, 1109}, {1602, 1602}, {1604, 1604}}}}},
        {"textLayer", textLayer,
         {{0, 8}, {10, 12}, {100, 112}, {120, 130}, {200, 205}, {300, 308}, {310, 335},
          {350, 354}, {400, 430}},
         113,
         {{ZH_HANS, {{112, 112}, {334, 335}, {428, 430}}},
          {ZH_HANT, {{112, 112}, {334, 335}, {428, 430}}},
          {KO, {{112, 112}, {334, 335}, {428, 430}}},
          {PT, {{112, 112}, {305, 306}, {310, 310}, {334, 335}, {429, 430}}},
          {ES, {{112, 112}, {310, 310}, {323, 323}, {325, 325}, {334, 335}, {403, 403}, {429, 430}}},
          {DE, {{112, 112}, {125, 125}, {310, 310}, {334, 335}, {400, 400}, {429, 430}}},
          {FR, {{112, 112}, {125, 125}, {305, 306}, {310, 310}, {324, 324}, {329, 329},
                {335, 335}, {429, 430}}},
          {RU, {{11, 11}, {112, 112}, {305, 306}, {335, 335}, {429, 430}}}}},
        {"textTool", textTool,
         {{1, 24}, {27, 52}, {54, 58}, {60, 68}, {70, 73}, {75, 99}, {110, 141}, {150, 150},
          {160, 160}, {162, 165}, {170, 177}, {180, 185}, {190, 192}, {200, 208}, {210, 215},
          {219, 219}, {221, 224}, {230, 232}, {240, 244}, {249, 249}, {260, 260}, {300, 301},
          {310, 315}, {320, 321}, {330, 331}, {425, 427}, {440, 440}, {450, 451}, {500, 503},
          {510, 510}, {600, 605}},
         207, ToolCoverage(), true},
        {"textCore", CoreText, {{0, 10}, {12, 44}}, 44,
         Merge(EveryLanguageBut({{6, 10}, {12, 12}}), {{PT, {{2, 2}}}, {DE, {{2, 2}}}, {FR, {{2, 2}}}})},
        {"text3D", text3D, {{0, 7}, {10, 16}, {20, 24}, {30, 35}, {40, 41}}, 28,
         {{ZH_HANS, {{6, 7}}}, {DE, {{6, 7}}}}},
        {"textBorder", textBorder, {{0, 3}}, 4, {}},
        {"textBrushGroup", textBrushGroup, {{0, 1}}, 2, {}},
        {"textBrushMenu", textBrushMenu, {{0, 12}, {20, 21}, {30, 31}, {40, 40}}, 18,
         Merge(EveryLanguageBut({{12, 12}}, {JA}), {{ZH_HANS, {{40, 40}}}})},
        {"textEnv", textEnv,
         {{0, 22}, {26, 26}, {41, 54}, {56, 56}, {60, 63}, {70, 73}, {80, 85}, {90, 91},
          {100, 102}, {110, 110}, {120, 121}, {130, 132}, {140, 141}, {150, 151}, {160, 160},
          {170, 170}, {180, 181}, {190, 193}, {200, 201}, {210, 211}, {1000, 1002}},
         83, EnvCoverage()},
        {"textBrushPanel", textBrushPanel,
         {{0, 13}, {30, 34}, {40, 44}, {100, 107}, {115, 122}, {1000, 1100}}, 141,
         Merge(EveryLanguageBut({{1000, 1000}, {1100, 1100}}),
               {{ZH_HANS, {{13, 13}, {34, 34}, {1001, 1006}, {1093, 1093}}},
                {ZH_HANT, {{13, 13}, {34, 34}, {1001, 1006}, {1093, 1093}}},
                {KO, {{13, 13}, {34, 34}}},
                {PT, {{13, 13}, {34, 34}, {122, 122}}},
                {ES, {{13, 13}, {34, 34}, {103, 103}, {105, 105}, {122, 122}, {1047, 1048}}},
                {DE, {{12, 13}, {34, 34}, {100, 100}, {105, 105}, {107, 107}, {122, 122},
                      {1015, 1015}, {1047, 1048}}},
                {FR, {{13, 13}, {34, 34}, {105, 105}, {122, 122}, {1047, 1048}}},
                {RU, {{13, 13}, {30, 30}, {34, 34}}}}),
         false, {{1000, 1000}}},
        {"textBrushEdit", textBrushEdit, kBrushEditIds, 291, BrushEditCoverage(), false,
         {{1463, 1463}, {1466, 1466}, {1486, 1486}},
         {{DE, {{0, 0}, {17, 17}, {49, 49}, {81, 81}, {104, 104}}},
          {FR, {{1, 1}, {11, 11}, {16, 17}, {49, 49}, {60, 60}}},
          {PT, {{17, 17}, {81, 81}, {104, 104}}},
          {ES, {{104, 104}}}}},
        {"textGeneral", textGeneral, kGeneralIds, 298, GeneralCoverage(), false,
         {{2007, 2009}, {2021, 2021}, {3139, 3139}}},
        {"textFile", textFile, {{0, 0}, {2, 42}}, 42, {{DE, {{24, 24}}}, {FR, {{24, 24}}}}, true},
        {"textRaster", textRaster, {{0, 11}, {20, 23}}, 16, {{ES, {{2, 2}}}, {FR, {{10, 10}}}}},
        {"textCanvasSize", textCanvasSize, {{0, 8}, {10, 11}, {13, 13}, {15, 16}}, 14, {}},
        {"textImageSize", textImageSize, {{0, 1}, {4, 5}}, 4, {}},
        {"textRotate", textRotate, {{0, 2}}, 3, {{FR, {{1, 1}}}}},
        {"textShortcut", textShortcut, {{0, 10}}, 11, {{FR, {{7, 7}}}}},
        {"textTextEdit", textTextEdit, {{0, 14}, {16, 20}, {30, 31}, {35, 37}, {40, 42}}, 28,
         {{PT, {{13, 13}}}, {ES, {{13, 13}}}, {DE, {{31, 31}}}, {FR, {{13, 13}}}}},
        // Id 1 ("Ok") has a text of its own only in Chinese, ids 20 and 21 only in Japanese.
        {"textTransform", textTransform, {{0, 7}, {10, 21}}, 20,
         Merge(Merge(EveryLanguageBut({{1, 1}}, {ZH_HANS, ZH_HANT}), EveryLanguageBut({{20, 21}}, {JA})),
               {{FR, {{4, 4}}}})},
        // No Portuguese texts at all.
        {"textColorBalance", textColorBalance, {{200, 207}}, 8,
         {{PT, {{200, 207}}}, {DE, {{204, 205}}}, {FR, {{204, 204}}}}},
    };
    return specs;
}

// Finds a description by table name, or gives null for an unknown one. The pointer leads into the
// static list and must not be freed.
const TableSpec* FindSpec(const QString& name)
{
    for (const TableSpec& spec : Specs()) {
        if (name == spec.name)
            return &spec;
    }
    return nullptr;
}

// Turns a text into bytes that gtest can both compare and print readably in a failure message.
std::string Utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

// An unreadable file and one that holds no JSON array both give an empty array, so a caller has to
// check the size before it trusts a loop over the cells.
QJsonArray LoadBindingCells()
{
    const char* root = std::getenv("QM_SOURCE_DIR");
    QFile file(QDir(root ? root : ".").filePath("tests/text/fixtures/binding_cells.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array();
}

}  // namespace

// Opens no scope, so it reads the tables in the current language, which is English after any
// LanguageScope has ended.
TEST(TextTableTest, EachTableHoldsExactlyItsRows)
{
    for (const TableSpec& spec : Specs()) {
        const std::set<int> ids = Ids(spec.ids);
        // Ids() drops repeats, so overlapping ranges show up here as a count that is too low.
        EXPECT_EQ(ids.size(), spec.rowCount) << spec.name;
        const std::set<int> empty = Ids(spec.emptyRows);
        for (int id = -3; id <= kHighestTestedId; ++id) {
            const QString text = spec.table(id);
            // Compares two booleans and so checks both ways: a listed row must have text unless it
            // is named as empty, and an id outside the list must have none.
            EXPECT_EQ(ids.count(id) == 1 && !empty.count(id), !text.isEmpty())
                << spec.name << " " << id;
        }
    }
}

TEST(TextTableTest, MissingIdsGiveAnEmptyNonNullStringInEveryLanguage)
{
    // Several of these sit right beside real rows: 54, 104 and 203 follow or split ranges of
    // textMenuLayer, and 1309 comes after the last row of textKoma.
    const int missing[] = {-1, -100, 54, 104, 203, 1309, 100000};
    for (int column = 0; column <= 13; ++column) {
        for (bool enabled : {true, false}) {
            LanguageScope scope(column, enabled);
            for (const TableSpec& spec : Specs()) {
                for (int id : missing) {
                    // An id missing in one table can be a row in another, as 1309 is in
                    // textFilter, so it is skipped there.
                    if (Ids(spec.ids).count(id))
                        continue;
                    const QString text = spec.table(id);
                    EXPECT_TRUE(text.isEmpty() && !text.isNull()) << spec.name << " " << id;
                }
            }
        }
    }
}

TEST(TextTableTest, BindingCellsMatchByteForByte)
{
    const QJsonArray cells = LoadBindingCells();
    // Also stops the test when the fixture could not be read: the array is empty then, and the
    // loop below would pass without comparing anything.
    ASSERT_EQ(cells.size(), 6678) << "fixture tests/text/fixtures/binding_cells.json";
    // Tool text 52 fills in the parameter; "%1" leaves the stored text as it is.
    UILanguage::instance()->setParam("%1");
    for (const QJsonValue& value : cells) {
        const QJsonArray cell = value.toArray();
        const TableSpec* spec = FindSpec(cell[0].toString());
        ASSERT_NE(spec, nullptr) << Utf8(cell[0].toString());
        const int id = cell[1].toInt();
        // Turns the language code into a column: "zh_Hant" stops at 3. An unknown code runs to
        // kTextLanguageCount, which the assertion after the loop rejects before it is used as a
        // language or as an index into kCodes.
        int column = 0;
        while (column < kTextLanguageCount && cell[2].toString() != kCodes[column])
            ++column;
        ASSERT_LT(column, kTextLanguageCount);
        LanguageScope scope(column);
        // The fixture has a mark in place of the web host, so the host can change without touching
        // the cells.
        const QString expected = cell[3].toString().replace("{HOST}", kWebHost);
        EXPECT_EQ(Utf8(spec->table(id)), Utf8(expected))
            << spec->name << " " << id << " " << kCodes[column];
    }
    // The parameter lives in the same global object as the language, but LanguageScope does not
    // reset it, so the test does.
    UILanguage::instance()->setParam(QString());
}

// Finds the rows that really equal the English text and wants the same set as listed. It fails for
// a translation that went missing and also for a listed row that has since been translated, so the
// lists have to follow each change of the tables.
TEST(TextTableTest, EnglishShownRowsAreExactlyEachCoverageList)
{
    for (const TableSpec& spec : Specs()) {
        for (int column = 1; column < kTextLanguageCount; ++column) {
            // A column without an entry means that no row is listed, not that the column goes
            // unchecked.
            const auto listed = spec.english.find(column);
            std::set<int> expected =
                listed == spec.english.end() ? std::set<int>() : Ids(listed->second);
            const auto same = spec.sameWord.find(column);
            if (same != spec.sameWord.end()) {
                for (int id : Ids(same->second))
                    expected.insert(id);
            }
            // An empty row reads the same in every language.
            for (int id : Ids(spec.emptyRows))
                expected.insert(id);
            std::set<int> shown;
            for (int id : Ids(spec.ids)) {
                QString english;
                {
                    // English is read through a scope of its own, which leaves English set when it
                    // ends. The column's scope therefore has to be opened after it and for each id
                    // anew; one opened outside this loop would be undone at the first row.
                    LanguageScope scope(0);
                    english = spec.table(id);
                }
                LanguageScope scope(column);
                if (spec.table(id) == english)
                    shown.insert(id);
            }
            // Comparing whole sets shows the surplus and the missing ids of a column in one
            // failure.
            EXPECT_EQ(shown, expected) << spec.name << " " << kCodes[column];
        }
    }
}

TEST(TextTableTest, EnglishWheneverNoTranslatedLanguageIsActive)
{
    // Localisation off, Hindi, Bengali, Polish and unknown ids all show English.
    const std::pair<int, bool> settings[] = {{1, false}, {7, false}, {10, true}, {11, true},
                                             {12, true}, {13, true}, {-1, true}};
    for (const TableSpec& spec : Specs()) {
        for (int id : Ids(spec.ids)) {
            QString english;
            {
                LanguageScope scope(0);
                english = spec.table(id);
            }
            for (const auto& s : settings) {
                LanguageScope scope(s.first, s.second);
                EXPECT_EQ(spec.table(id), english) << spec.name << " " << id << " " << s.first;
            }
        }
    }
}

TEST(TextTableTest, NoTextIsLeftOpenOrBrokenInAnyLanguage)
{
    // Looks at the listed rows only, in English as well, since the English text is what the
    // languages without a column show.
    for (int column = 0; column < kTextLanguageCount; ++column) {
        LanguageScope scope(column);
        for (const TableSpec& spec : Specs()) {
            for (int id : Ids(spec.ids)) {
                const QString text = spec.table(id);
                EXPECT_FALSE(text.contains("implementer", Qt::CaseInsensitive))
                    << spec.name << " " << id << " " << kCodes[column];
                // U+FFFD is what a decoder puts in place of bytes that are not valid UTF-8, so its
                // presence means that a stored text was damaged.
                EXPECT_FALSE(text.contains(QChar::ReplacementCharacter))
                    << spec.name << " " << id << " " << kCodes[column];
                EXPECT_FALSE(text.contains('\t')) << spec.name << " " << id;
                // Line breaks are allowed only in the tables marked for them, textTool and
                // textFile.
                EXPECT_TRUE(spec.lineBreaks || !text.contains('\n')) << spec.name << " " << id;
            }
        }
    }
}

// The numbers a message is filled with ("%1", "%2", ...) stand in every
// language's text as often as in the English one, so that QString::arg
// fills each of them.
TEST(TextTableTest, EveryLanguageKeepsTheEnglishPlaceholders)
{
    // Takes a percent sign with one digit after it, so "%1" is found while the sign in "100%" or
    // "(50%)" is not.
    const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    auto placeholders = [&placeholder](const QString& text) {
        QStringList found;
        for (QRegularExpressionMatchIterator it = placeholder.globalMatch(text); it.hasNext();)
            found.append(it.next().captured());
        // Translations may put the numbers in another order. Sorted, "%2 of %1" and "%1: %2" both
        // give "%1", "%2", while a repeated number stays in the list and is counted.
        found.sort();
        return found;
    };
    for (const TableSpec& spec : Specs()) {
        for (int id : Ids(spec.ids)) {
            QStringList english;
            {
                LanguageScope scope(0);
                english = placeholders(spec.table(id));
            }
            for (int column = 1; column < kTextLanguageCount; ++column) {
                // Opened after the English text was read, because the end of that scope sets
                // English again.
                LanguageScope scope(column);
                EXPECT_EQ(placeholders(spec.table(id)), english) << spec.name << " " << id << " " << kCodes[column];
            }
        }
    }
}

// Checks the source files as bytes on disk, since a damaged literal could otherwise show up only
// as odd text in one language.
TEST(TextTableTest, DataFilesAreValidUtf8)
{
    const char* root = std::getenv("QM_SOURCE_DIR");
    const QDir dir(QDir(root ? root : ".").filePath("text"));
    const QStringList files = dir.entryList({"*.cpp", "*.h"}, QDir::Files);
    // Guards against a wrong folder: with no files found, the loop below would pass without
    // checking anything.
    ASSERT_GE(files.size(), 17);
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Utf8(name);
        const QByteArray bytes = file.readAll();
        // With a state passed in, the codec counts the invalid bytes there. It must be a fresh one
        // for each file, or the count and any unfinished sequence would carry over.
        QTextCodec::ConverterState state;
        const QString decoded = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        EXPECT_EQ(state.invalidChars, 0) << Utf8(name);
        // Catches what the count alone may not: a byte order mark dropped in decoding, or a
        // sequence cut off at the end of the file and held back in the state.
        EXPECT_EQ(decoded.toUtf8(), bytes) << Utf8(name);
    }
}

// Pins texts character by character, including unusual spellings, doubled marks and blanks at
// either end, so tidying such a text in the table makes this test fail.
TEST(TextTableTest, ValuesThatStandOut)
{
    {
        LanguageScope scope(0);
        EXPECT_EQ(textMenuSelect(1), "Add(&A)");
        EXPECT_EQ(textMenuLayer(71), "Aling Bottom Right");
        // The ideographic space is written as an escape because it can hardly be told from an
        // ordinary blank in the source.
        EXPECT_EQ(textMenuFile(19), QString::fromUtf8("Export\u3000Animation (APNG)..."));
        EXPECT_EQ(textNewCanvas(61), QString::fromUtf8("Create Folder\u3000for Frame"));
    }
    {
        LanguageScope scope(DE);
        EXPECT_EQ(textMenuView(36), "Pinsel-Cursor ausblenden(&C)(&C)");
        // Ends in two blanks; the next two texts have one at the end and one in front.
        EXPECT_EQ(textMenuTool(16), "Lasso  ");
        EXPECT_EQ(textMenuTool(11), "Radierer wählen ");
        EXPECT_EQ(textMenuLayer(102), " Ebenenmaske anwenden");
        EXPECT_EQ(textMenuLayer(32), "Filter(&R)");
    }
    // Includes the ids outside the table columns, -1 and 10 to 13, because these three texts must
    // read the same whatever language is set.
    for (int column = -1; column <= 13; ++column) {
        LanguageScope scope(column);
        EXPECT_EQ(textMenuLayer(80), "ZTK") << column;
        EXPECT_EQ(textMenuView(28), "100%") << column;
        EXPECT_EQ(textSaveOption(2), "24-bit PNG") << column;
    }
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textMenuSnap(12), QString::fromUtf8("3D-перспектива"));
        EXPECT_EQ(textNewCanvas(56), QString::fromUtf8("Выбрать RGB-профильe"));
    }
    {
        LanguageScope scope(JA);
        EXPECT_EQ(textMenuFile(14), QString::fromUtf8("画像をレイヤーとして開く..."));
        EXPECT_EQ(textMenuSelect(1), QString::fromUtf8("全て選択(&A)"));
    }
}

// Cells of the dialog tables that a careless copy would get wrong.
TEST(TextTableTest, DialogTableCellsThatStandOut)
{
    {
        LanguageScope scope(0);
        // Rows 6 and 22 share their English wording but differ in Japanese below, so a copy that
        // takes one for the other shows only there.
        EXPECT_EQ(textRaster(6), "Finish Line");
        EXPECT_EQ(textRaster(22), "Finish Line");
        // Spanish and French have "Magenta" at this row, while German shows the English text, so
        // the expected spelling differs by language.
        EXPECT_EQ(textColorBalance(205), "Mazenda");
    }
    {
        LanguageScope scope(JA);
        EXPECT_EQ(textRaster(6), QString::fromUtf8("外枠まで"));
        EXPECT_EQ(textRaster(22), QString::fromUtf8("外枠"));
    }
    {
        LanguageScope scope(ES);
        EXPECT_EQ(textCanvasSize(15), QString::fromUtf8("Tamaño actual "));
        // The last character is an ideographic space, which a trim or an editor can remove
        // unnoticed.
        EXPECT_TRUE(textShortcut(2).endsWith(QChar(0x3000)));
        EXPECT_EQ(textColorBalance(205), "Magenta");
    }
    {
        LanguageScope scope(FR);
        // Has the typographic apostrophe U+2019; the plain ' would not compare equal.
        EXPECT_EQ(textTransform(0), QString::fromUtf8("Transformer l\u2019image"));
        EXPECT_EQ(textColorBalance(205), "Magenta");
    }
    {
        LanguageScope scope(DE);
        EXPECT_EQ(textColorBalance(205), "Mazenda");
    }
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textRotate(2), QString::fromUtf8("°"));
    }
    for (int column = 0; column < kTextLanguageCount; ++column) {
        LanguageScope scope(column);
        const bool chinese = column == ZH_HANS || column == ZH_HANT;
        // Two booleans again: Chinese must not show "Ok", and each other language must.
        EXPECT_EQ(textTransform(1) == "Ok", !chinese) << kCodes[column];
    }
}

// Changes the language inside one scope to show that a table looks it up at each call and keeps no
// earlier answer. The scope still restores English and localisation at the end, since its
// destructor sets both whatever happened in between.
TEST(TextTableTest, AnswersFollowTheLanguageOfEachCall)
{
    LanguageScope scope(JA);
    EXPECT_EQ(textMenuFile(0), QString::fromUtf8("ファイル(&F)"));
    EXPECT_EQ(textMenuFile(0), textMenuFile(0));
    UILanguage::instance()->setLanguage(FR);
    EXPECT_EQ(textMenuFile(0), "Fichier(&F)");
    // French stays selected, yet the switch wins and the English text comes back.
    UILanguage::instance()->setEnabled(false);
    EXPECT_EQ(textMenuFile(0), "File(&F)");
}

// The Layer and Filter menu rows without an explicit ten-language form follow
// the menu rules: the English accelerator group, and "..." where the entry opens
// a dialog, except where a language writes its entries without dots.
TEST(TextTableTest, LayerMenuRowsKeepAcceleratorsAndDots)
{
    // These rows are excused from the accelerator check only; the dots are still checked for them.
    const std::set<int> tenLanguageRows = {0,  6,  15, 16, 19, 21, 23, 32, 41, 44,
                                           45, 46, 47, 48, 49, 50, 51, 52, 53, 76,
                                           77, 78, 79, 100, 101, 102, 103, 200, 201};
    // Rows that end without dots in a language although the English text has them. Japanese and
    // Spanish have no entry and follow the English text throughout, apart from the one Japanese
    // row handled below.
    const std::map<int, Ranges> withoutDots = {
        {ZH_HANS, {{43, 46}, {49, 49}, {52, 52}, {55, 61}, {76, 78}}},
        {ZH_HANT, {{25, 25}, {43, 46}, {49, 49}, {52, 52}, {55, 61}, {76, 77}}},
        {KO, {{25, 25}, {27, 28}, {30, 30}, {43, 46}, {49, 49}, {55, 61}, {76, 77}}},
        {PT, {{30, 30}, {43, 43}, {49, 49}, {56, 56}}},
        {DE, {{43, 43}, {55, 61}, {76, 76}}},
        {FR, {{43, 43}, {55, 61}}},
        {RU, {{43, 43}}}};
    // The name must be in Specs(), since the result is used without a check for null.
    const TableSpec& spec = *FindSpec("textMenuLayer");
    for (int column = 1; column < kTextLanguageCount; ++column) {
        const auto dropped = withoutDots.find(column);
        const std::set<int> noDots =
            dropped == withoutDots.end() ? std::set<int>() : Ids(dropped->second);
        for (int id : Ids(spec.ids)) {
            QString english;
            {
                LanguageScope scope(0);
                english = textMenuLayer(id);
            }
            LanguageScope scope(column);
            const QString text = textMenuLayer(id);
            // A row that shows the English text follows it trivially; whether it may do so is the
            // coverage test's concern.
            if (text == english)
                continue;
            const bool englishDots = english.endsWith("...");
            // Japanese row 82 must end in dots whatever the English text does. Elsewhere dots are
            // expected only if English has them and the language is not listed as dropping them,
            // so listing a row whose English text has no dots changes nothing.
            const bool dots = id == 82 && column == JA ? true : englishDots && !noDots.count(id);
            EXPECT_EQ(text.endsWith("..."), dots) << id << " " << kCodes[column];
            if (tenLanguageRows.count(id))
                continue;
            QString bare = english;
            if (englishDots)
                bare.chop(3);
            // The accelerator group is the last four characters once the dots are off:
            // "Filter(&R)" gives "(&R)". Without such a group at the end it stays empty, and the
            // translation must then have no '&' at all.
            const QString group = bare.endsWith(')') && bare.contains("(&") ? bare.right(4) : "";
            QString translated = text;
            // The dots are cut from the translation on its own account, because it may lack them
            // where English has them.
            if (translated.endsWith("..."))
                translated.chop(3);
            if (group.isEmpty())
                EXPECT_FALSE(translated.contains('&')) << id << " " << kCodes[column];
            else
                EXPECT_TRUE(translated.endsWith(group) && !translated.endsWith(" " + group))
                    << id << " " << kCodes[column];
        }
    }
}
