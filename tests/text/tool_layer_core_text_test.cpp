/*
 * Checks rows of the text tables that a caller could trip over: inserted file names, marks left
 * for the caller, English fallbacks, empty ids and odd spacing. A LanguageScope chooses the
 * language on the shared UILanguage object, and the table functions read that object at the moment
 * of the lookup. Texts to be compared across languages are therefore copied out before the scope
 * changes. Lookups made outside a scope expect English. Engine texts arrive as vask::WString and
 * pass through Wide where they are compared with Qt strings.
 */
#include "_manga/core/text_encoding.h"
#include "_manga/pixel/blend.h"
#include "text/core_text.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The values are the language ids handed to LanguageScope, so the order must follow the ids of
// UILanguage.
enum Column { EN, JA, ZH_HANS, ZH_HANT, KO, PT, ES, DE, FR, RU, HI, BN, PL };
// Loops below this bound cover EN to RU, ids 0 to 9. HI, BN and PL lie beyond it, and the rows
// checked for them here read as English.
constexpr int kColumns = 10;

// Stores the message parameter for one test and clears it afterwards.
class ParamScope
{
public:
    // The parameter lives in the one shared UILanguage object, so a value left behind would show
    // up in the texts of later tests.
    explicit ParamScope(const QString& param) { UILanguage::instance()->setParam(param); }
    ~ParamScope() { UILanguage::instance()->setParam(QString()); }
    // A copy would clear the parameter at its own end, while the first scope still needs it.
    ParamScope(const ParamScope&) = delete;
    ParamScope& operator=(const ParamScope&) = delete;
};

// Turns an engine string into a QString, which can be compared with literals and blendModeTextId.
QString Wide(const vask::WString& text)
{
    return vask::ToQString(text);
}

}  // namespace

TEST(ToolTextTest, AlreadyOpenQuestionNamesTheFileWhereItsTextDoes)
{
    ParamScope param("a.png");
    struct Case
    {
        int language;
        bool enabled;
        const char* expected;
    };
    // The sentence decides whether the name appears: the Japanese, Korean and Traditional Chinese
    // rows leave it out although the parameter is set. Polish reads the English row, and so does
    // Japanese with localisation off, this time with the name.
    const Case cases[] = {
        {EN, true, "a.png is already opened, proceed?"},
        {DE, true, "a.png ist bereits geöffnet.  Weitermachen?"},
        {ES, true, "a.png Ya está abierto. ¿Desea continuar?"},
        {RU, true, "a.png уже открыт. Продолжить?"},
        {JA, true, "既に開いていますが、続行しますか？"},
        {KO, true, "이미 열려 있는 파일입니다. 계속하시겠습니까?"},
        {ZH_HANT, true, "已開啟，確定繼續執行嗎？"},
        {PL, true, "a.png is already opened, proceed?"},
        {JA, false, "a.png is already opened, proceed?"},
    };
    for (const Case& c : cases) {
        LanguageScope scope(c.language, c.enabled);
        EXPECT_EQ(textTool(52), QString::fromUtf8(c.expected)) << c.language << " " << c.enabled;
    }
}

TEST(ToolTextTest, AlreadyOpenQuestionTakesTheParameterAsItIs)
{
    LanguageScope scope(EN);
    {
        // The braces matter: with round brackets the line would declare a function taking a
        // function, and no parameter would be stored.
        ParamScope param{QString()};
        EXPECT_EQ(textTool(52), " is already opened, proceed?");
    }
    // A file name may itself contain "%1". It must go in unchanged, so the inserted text may not
    // be searched for marks again.
    ParamScope param("%1%1.png");
    EXPECT_EQ(textTool(52), "%1%1.png is already opened, proceed?");
}

TEST(ToolTextTest, OtherPlaceholdersStayForTheCaller)
{
    // The stored parameter belongs to rows such as 52. Rows 92 and 604 must ignore it and keep
    // "%1", because their callers fill in a value of their own.
    ParamScope param("a.png");
    for (int column = 0; column < kColumns; ++column) {
        LanguageScope scope(column);
        EXPECT_TRUE(textTool(92).contains("%1")) << column;
        EXPECT_TRUE(textTool(604).contains("%1")) << column;
        EXPECT_FALSE(textTool(92).contains("a.png")) << column;
    }
}

TEST(ToolTextTest, RowsThatStandOut)
{
    // No scope is open here, so this relies on English being current. The gap is an ideographic
    // space (U+3000), which an ordinary space would not match.
    EXPECT_EQ(textTool(183), QString::fromUtf8("Import ACO\u3000Format"));
    {
        LanguageScope scope(KO);
        EXPECT_TRUE(textTool(182).endsWith(";;"));
    }
    {
        LanguageScope scope(PT);
        // The Portuguese row begins with a CJK ideograph, so the check compares the code point.
        EXPECT_EQ(textTool(132).at(0), QChar(0x81EA));
    }
    {
        LanguageScope scope(DE);
        EXPECT_FALSE(textTool(311).endsWith(')'));
        EXPECT_NE(textTool(137), textTool(138));
        EXPECT_EQ(textTool(45), QString::fromUtf8("Pinselprüfung "));
    }
    {
        // These pairs must stay separate rows in Japanese; one shared text for both ids would fail
        // here.
        LanguageScope scope(JA);
        EXPECT_NE(textTool(24), textTool(47));
        EXPECT_NE(textTool(31), textTool(76));
    }
    // Row 602 ends in a space in the ten columns, so trimming the table would break this check.
    for (int column = 0; column < kColumns; ++column) {
        LanguageScope scope(column);
        EXPECT_FALSE(textTool(121).isEmpty()) << column;
        EXPECT_TRUE(textTool(602).endsWith(' ')) << column;
    }
}

TEST(FilterTextTest, PreviewIsFilterRow503InEveryLanguage)
{
    // The range runs past the translated columns on both sides: -1 is no language id, and HI to PL
    // come after RU.
    for (int column = -1; column <= PL; ++column) {
        LanguageScope scope(column);
        EXPECT_EQ(textPreview(), textFilter(503)) << column;
        // Four more ids repeat the preview text, so a change to row 503 has to be made in them
        // too.
        for (int id : {602, 702, 802, 1703})
            EXPECT_EQ(textFilter(id), textFilter(503)) << column << " " << id;
    }
}

TEST(FilterTextTest, UnitRowAndPatternNames)
{
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textFilter(1058), QString::fromUtf8("°"));
    }
    {
        // With localisation off the unit is spelled "deg", even though the language is still
        // Russian.
        LanguageScope scope(RU, false);
        EXPECT_EQ(textFilter(1058), "deg");
    }
    LanguageScope scope(DE);
    for (int id : {1002, 1003, 1004, 1008, 1010, 1013, 1014, 1015, 1016}) {
        const QString german = textFilter(id);
        // The German text is already copied, so turning localisation off makes the same id read as
        // English. It must be on again before the next round, or both sides would be English and
        // the comparison would prove nothing.
        UILanguage::instance()->setEnabled(false);
        EXPECT_EQ(german, textFilter(id)) << id;
        UILanguage::instance()->setEnabled(true);
    }
    EXPECT_EQ(textFilter(1000), "Meer (Seigaiha)");
}

TEST(LayerTextTest, BlendModeNamesByIndex)
{
    // The position in the array is the mode number, so the empty entry at 6 must stay to keep
    // "Divide" at 7 and "Hard Mix" at 24.
    const char* const english[vask::BLEND_MODE_COUNT] = {
        "Pass Through", "Normal",      "Multiply",    "Add/Emission", "Emission",
        "Subtract",     "",            "Divide",      "Overlay",      "Screen",
        "Lighten",      "Darken",      "Difference",  "Exclusion",    "Color Dodge",
        "Color Burn",   "Linear Dodge", "Linear Burn", "Soft Light",  "Hard Light",
        "Hue",          "Saturation",  "Color",       "Luminosity",   "Hard Mix"};
    for (int mode = 0; mode < vask::BLEND_MODE_COUNT; ++mode)
        EXPECT_EQ(blendModeTextId(mode), english[mode]) << mode;
    {
        LanguageScope scope(ES);
        // The Spanish name is stored with a trailing space, which is part of the expected text.
        EXPECT_EQ(blendModeTextId(8), QString::fromUtf8("Superposición "));
    }
    {
        LanguageScope scope(JA);
        EXPECT_EQ(blendModeTextId(3), QString::fromUtf8("加算・発光"));
        EXPECT_EQ(blendModeTextId(4), QString::fromUtf8("発光"));
    }
    for (int column = -1; column <= PL; ++column) {
        LanguageScope scope(column);
        // Mode 6 is a gap inside the range, 25 is the first number past the end, and -1 and 1000
        // lie outside it. Each gives a string that is empty but not null.
        for (int mode : {6, 25, -1, 1000}) {
            const QString text = blendModeTextId(mode);
            EXPECT_TRUE(text.isEmpty() && !text.isNull()) << column << " " << mode;
        }
    }
}

TEST(LayerTextTest, RowsThatStandOut)
{
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textLayer(11), "Add Layer (8 bit)");
        // Ids 12 and 5 share one text in Russian, and id 11 reads as English there.
        EXPECT_EQ(textLayer(12), textLayer(5));
        EXPECT_EQ(textLayer(120), QString::fromUtf8("Нет"));
    }
    for (int column = 0; column < kColumns; ++column) {
        LanguageScope scope(column);
        // The two leading spaces belong to the row and must survive in the ten columns.
        EXPECT_TRUE(textLayer(121).startsWith("  ")) << column;
    }
}

TEST(CoreTextTest, EngineBlendModeNamesLeaveOutTheUnlistedModes)
{
    for (int column : {EN, JA, FR}) {
        LanguageScope scope(column);
        // Both ends go one step too far, to -1 and to the count itself, so the range check of
        // GetBlendModeText is tested as well.
        for (int mode = -1; mode <= vask::BLEND_MODE_COUNT; ++mode) {
            // The engine's list leaves modes 0 and 16 empty although blendModeTextId names them
            // "Pass Through" and "Linear Dodge". Mode 6 has no name in either. A null and an empty
            // QString compare equal, so this checks for emptiness only.
            const bool unlisted = mode == 0 || mode == 6 || mode == 16 || mode < 0 || mode > 24;
            const QString expected = unlisted ? QString() : blendModeTextId(mode);
            EXPECT_EQ(Wide(GetBlendModeText(mode)), expected) << column << " " << mode;
        }
    }
    EXPECT_EQ(Wide(GetBlendModeText(1)), "Normal");
    EXPECT_EQ(Wide(GetBlendModeText(3)), "Add/Emission");
    EXPECT_EQ(Wide(GetBlendModeText(4)), "Emission");
    EXPECT_EQ(blendModeTextId(16), "Linear Dodge");
}

// The PSD refusals of a layer count, of a layer's memory and of a file that
// could not be read are translated in every language and keep their marks.
TEST(CoreTextTest, PsdLayerRefusalsInEveryLanguage)
{
    const struct {
        int id;
        bool twoMarks;
    } rows[] = {{42, true}, {43, true}, {44, false}};
    for (const auto& row : rows) {
        QString english;
        {
            // The English text is copied in a scope of its own, which has closed before the loop
            // opens the next one.
            LanguageScope scope(EN);
            english = Wide(textCore(row.id));
        }
        for (int column = 0; column < kColumns; ++column) {
            LanguageScope scope(column);
            const QString text = Wide(textCore(row.id));
            EXPECT_TRUE(text.contains("%1")) << column << " " << row.id;
            EXPECT_EQ(row.twoMarks, text.contains("%2")) << column << " " << row.id;
            // Equality is demanded for EN and refused for the other nine columns, so a row that
            // fell back to English would fail.
            EXPECT_EQ(column == EN, text == english) << column << " " << row.id;
        }
    }
}

TEST(CoreTextTest, ShapeNamesAreEnglishAndIdElevenIsEmpty)
{
    for (int column = -1; column <= PL; ++column) {
        for (bool enabled : {true, false}) {
            LanguageScope scope(column, enabled);
            EXPECT_EQ(Wide(textCore(6)), "Rect");
            EXPECT_EQ(Wide(textCore(10)), "Frame");
            EXPECT_EQ(Wide(textCore(12)), "Stroke");
            // Id 11 is a gap between used ids, -1 lies below the range and 45 comes just after 44,
            // the last PSD refusal tested above.
            for (int id : {11, -1, 45})
                EXPECT_TRUE(textCore(id).empty()) << column << " " << id;
            // GetMessageText must agree with textCore for used, empty and out-of-range ids alike,
            // from -2 to 46.
            for (int id = -2; id <= 46; ++id)
                EXPECT_EQ(GetMessageText(id), textCore(id)) << column << " " << id;
        }
    }
    LanguageScope scope(JA);
    // Id 10 reads "Frame" even in Japanese, whereas id 3 does not, so the two may not be swapped.
    EXPECT_NE(Wide(textCore(3)), "Frame");
}

TEST(CoreTextTest, TextsThatDifferInForm)
{
    {
        LanguageScope scope(FR);
        EXPECT_EQ(Wide(textCore(0)), "Masque");
        // Ids 0 and 4 share the text "Masque" in French.
        EXPECT_EQ(textCore(0), textCore(4));
    }
    const vask::WString zoomIn = textCore(24);
    // The length is asserted first because back() on an empty string is undefined. The 21
    // characters include the trailing space, which the Korean, Portuguese and Spanish rows do not
    // have.
    ASSERT_EQ(zoomIn.size(), 21u);
    EXPECT_EQ(zoomIn.back(), u' ');
    for (int column : {KO, PT, ES}) {
        LanguageScope scope(column);
        EXPECT_NE(textCore(24).back(), u' ') << column;
        EXPECT_NE(textCore(25).back(), u' ') << column;
    }
}

TEST(PerspectiveTextTest, DegreeUnit)
{
    {
        // The unit follows the same rule as filter row 1058: "deg" with localisation off, the
        // degree sign in Russian with it on.
        LanguageScope scope(RU, false);
        EXPECT_EQ(text3D(7), "deg");
    }
    {
        LanguageScope scope(RU);
        EXPECT_EQ(text3D(7), QString::fromUtf8("°"));
    }
    // The language is Hindi, yet the English text is expected.
    LanguageScope scope(HI);
    EXPECT_EQ(text3D(0), "Edit 3D Perspective");
}
