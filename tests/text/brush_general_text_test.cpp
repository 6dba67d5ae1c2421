/*
 * Checks single cells of the brush, file, environment and general text tables where a wording, an
 * empty row or a blank is easy to lose. Each test sets the one global UI language through
 * LanguageScope, calls the table functions by id and compares the answers, so a result depends on
 * the scope alive at that moment. A scope ends by going back to English, not to the language
 * before it, so the scopes stand side by side in blocks and are not nested. The last test calls no
 * table: it hashes the fixture of expected cells.
 */
#include "net/web_host.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// The values are the ids given to setLanguage, from EN = 0 to PL = 12, so the order must not
// change. HI, BN and PL read as English in the tables.
enum Column { EN, JA, ZH_HANS, ZH_HANT, KO, PT, ES, DE, FR, RU, HI, BN, PL };
// A loop that stops here ends with RU = 9 and leaves out HI, BN and PL.
constexpr int kColumns = 10;
// U+3000 looks like a blank but does not equal ' ', so it has to be compared by its code.
const QChar kIdeographicSpace(0x3000);

QString U8(const char* text)
{
    return QString::fromUtf8(text);
}

// Every language id the object knows, and one past the end.
std::vector<int> EveryLanguage()
{
    std::vector<int> languages;
    // Gives the ids 0 to 13; 13 has no enumerator and takes the part of an unknown language.
    for (int id = EN; id <= PL + 1; ++id)
        languages.push_back(id);
    return languages;
}

}  // namespace

TEST(BrushTextTest, EmptyAndFixedEntriesReadTheSameEverywhere)
{
    for (int language : EveryLanguage()) {
        LanguageScope scope(language);
        for (int id : {1463, 1466, 1486})
            EXPECT_TRUE(textBrushEdit(id).isEmpty()) << id << " " << language;
        EXPECT_TRUE(textBrushPanel(1000).isEmpty()) << language;
        // A null QString is empty too, so the check above cannot tell the two apart; this one
        // demands an empty string that is not null.
        EXPECT_FALSE(textBrushPanel(1000).isNull()) << language;
        EXPECT_EQ(textBrushPanel(1100), "Quillmoss") << language;
        EXPECT_TRUE(textGeneral(3139).isEmpty()) << language;
        for (int id : {2007, 2008, 2009, 2021})
            EXPECT_TRUE(textGeneral(id).isEmpty()) << id << " " << language;
    }
}

TEST(BrushTextTest, EditorRowsOfTheUnifiedTypeAreJapaneseOnly)
{
    {
        LanguageScope scope(JA);
        EXPECT_NE(textBrushEdit(1000), "Drawing Destination");
        EXPECT_NE(textBrushEdit(111), "New Brush Engine");
        // The blank in front is part of the stored text, as it is in the English " (Old Settings)"
        // below.
        EXPECT_EQ(textBrushEdit(110).left(1), " ");
        EXPECT_NE(textBrushEdit(3000), "SVG Path Editing");
    }
    {
        LanguageScope scope(ZH_HANS);
        EXPECT_EQ(textBrushEdit(1000), "Drawing Destination");
        EXPECT_EQ(textBrushEdit(3000), "SVG Path Editing");
    }
    {
        LanguageScope scope(RU);
        // Russian has its own text at 111 yet shows English from 1000 on, so the two groups of
        // rows need separate checks.
        EXPECT_NE(textBrushEdit(111), "New Brush Engine");
        EXPECT_EQ(textBrushEdit(1362), "Image File");
    }
    // HI stands for the ids without a column here: it gives the English text just as the three
    // translated languages do at this row.
    for (int language : {KO, DE, PT, HI}) {
        LanguageScope scope(language);
        EXPECT_EQ(textBrushEdit(111), "New Brush Engine") << language;
    }
    LanguageScope english(EN);
    EXPECT_EQ(textBrushEdit(110), " (Old Settings)");
    // These ids lie in gaps of the table: 59, for instance, falls between the rows that end at 58
    // and those that start at 60.
    for (int id : {59, 85, 89, 92, 99, 105, 109, 112, 1004, 1324, 2003, 3003, 3021})
        EXPECT_TRUE(textBrushEdit(id).isEmpty()) << id;
}

TEST(BrushTextTest, FormsTheOtherLanguagesKeep)
{
    for (int language = JA; language < kColumns; ++language) {
        LanguageScope scope(language);
        // Comparing two booleans checks both directions: Japanese must start with the blank, and
        // the other languages must not.
        EXPECT_EQ(textBrushEdit(110).startsWith(' '), language == JA) << language;
        const QString filter = textBrushPanel(30);
        EXPECT_TRUE(filter.contains("Quillmoss") && filter.endsWith("(*.kzb)")) << language;
        EXPECT_TRUE(textBrushPanel(33).contains("1024")) << language;
        EXPECT_TRUE(textBrushPanel(107).contains("(c)Quelloran")) << language;
        EXPECT_TRUE(textGeneral(2023).endsWith("(*.bs)")) << language;
        EXPECT_TRUE(textEnv(53).contains("Vornel")) << language;
    }
    for (int language : {ZH_HANS, ZH_HANT}) {
        LanguageScope scope(language);
        // Both Chinese columns use one wording for the two ids, so a change to one row has to be
        // made to the other as well.
        EXPECT_EQ(textBrushEdit(54), textBrushEdit(42)) << language;
    }
}

TEST(BrushTextTest, ComposedNamesKeepTheirBlanks)
{
    {
        LanguageScope scope(EN);
        // The parts are joined with nothing between them, so the blank before "(Soft)" has to come
        // from one of the stored texts.
        EXPECT_EQ(textBrushPanel(3) + textBrushPanel(41), "Eraser (Soft)");
        EXPECT_EQ(textBrushMenu(40), "(Old) ");
        EXPECT_EQ(textBrushMenu(12), "Add Brush (KZB File)");
    }
    {
        LanguageScope scope(KO);
        for (int id = 40; id <= 44; ++id)
            EXPECT_NE(textBrushPanel(id).left(1), " ") << id;
        EXPECT_EQ(textBrushMenu(12), "Add Brush (KZB File)");
    }
    {
        LanguageScope scope(JA);
        EXPECT_EQ(textBrushMenu(12), U8("ブラシの追加 (KZBファイル)"));
        EXPECT_NE(textBrushPanel(13), "Brush");
    }
    {
        LanguageScope scope(ZH_HANT);
        // The brackets are full-width but the blank after them is an ordinary one; Simplified
        // Chinese, at the end of this test, shows the English text instead.
        EXPECT_EQ(textBrushMenu(40), U8("（舊） "));
        EXPECT_EQ(textBrushPanel(13), "Brush");
    }
    LanguageScope scope(ZH_HANS);
    EXPECT_EQ(textBrushMenu(40), "(Old) ");
}

TEST(FileEnvTextTest, TellingRows)
{
    for (int language : EveryLanguage()) {
        LanguageScope scope(language);
        EXPECT_TRUE(textFile(20).contains("%1")) << language;
        for (int id : {-1, 1, 43})
            EXPECT_TRUE(textFile(id).isEmpty()) << id << " " << language;
        // Only the ASCII colon passes; a full-width one (U+FF1A) in a Japanese or Chinese text
        // would fail.
        for (int id : {32, 33, 35, 36, 37, 38, 39, 41})
            EXPECT_TRUE(textFile(id).endsWith(":")) << id << " " << language;
        for (int id : {-1, 23, 55, 1003})
            EXPECT_TRUE(textEnv(id).isEmpty()) << id << " " << language;
    }
    for (int language : {JA, ZH_HANS, ZH_HANT}) {
        LanguageScope scope(language);
        EXPECT_EQ(textFile(24), U8("秒")) << language;
    }
    for (int language : {EN, DE, FR}) {
        LanguageScope scope(language);
        EXPECT_EQ(textFile(24), "sec") << language;
    }
    {
        LanguageScope scope(ES);
        EXPECT_EQ(textEnv(71), "Wintab + TabletPC");
        EXPECT_EQ(textEnv(72), "Wintab");
        EXPECT_NE(textEnv(11), "Disabled");
    }
    {
        // The language is Spanish as in the block above, but with localisation off row 71 gives
        // the English text and not "Wintab + TabletPC".
        LanguageScope scope(ES, false);
        EXPECT_EQ(textEnv(71), "Touch PC + Pen Tablet (Wintab)");
    }
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textEnv(3), U8("°"));
        EXPECT_FALSE(textEnv(71).contains("Wintab"));
    }
    {
        LanguageScope scope(DE);
        EXPECT_EQ(textEnv(11), "Disabled");
        EXPECT_EQ(textEnv(73), "TabletPC");
        EXPECT_EQ(textEnv(1002), "Others");
    }
    LanguageScope scope(JA);
    EXPECT_EQ(textEnv(80), "Windows Pointer API");
    EXPECT_NE(textEnv(1002), "Others");
    EXPECT_TRUE(textFile(3).contains("\n\n"));
}

TEST(GeneralTextTest, TellingRows)
{
    {
        LanguageScope scope(EN);
        EXPECT_TRUE(textGeneral(2003).contains(kIdeographicSpace));
        EXPECT_EQ(textGeneral(2100), "Brush");
        EXPECT_EQ(textGeneral(3038), "Position: ");
        EXPECT_EQ(textGeneral(15), "33 days");
        // English words these two rows alike while Japanese, below, does not, so the ids cannot be
        // merged into one row.
        EXPECT_EQ(textGeneral(37), textGeneral(101));
        EXPECT_EQ(textGeneral(4301), "Fail to delete ZTK file: ");
    }
    {
        LanguageScope scope(JA);
        EXPECT_EQ(textGeneral(2100), U8("ブラシ(&B)"));
        EXPECT_NE(textGeneral(37), textGeneral(101));
        EXPECT_EQ(textGeneral(3042), "Smooth Step (50%)");
        EXPECT_EQ(textGeneral(3902), textGeneral(3940));
    }
    for (int language : {DE, ES}) {
        LanguageScope scope(language);
        EXPECT_FALSE(textGeneral(2100).contains('&')) << language;
    }
    {
        LanguageScope scope(RU);
        EXPECT_EQ(textGeneral(2603), U8("Кэширование..."));
        EXPECT_EQ(textGeneral(2604), U8("Активировать кадр"));
    }
    {
        LanguageScope scope(KO);
        EXPECT_EQ(textGeneral(2603), "Building cache...");
        EXPECT_EQ(textGeneral(2), "Are you sure you want to delete all brushes?");
        EXPECT_EQ(textGeneral(3602), U8("수직/세로"));
        EXPECT_EQ(textGeneral(3700), "Image Gallery");
    }
    {
        LanguageScope scope(DE);
        // Rows 3910 and 102 are separate cells for a similar label: German translates 102 and
        // shows English at 3910.
        EXPECT_EQ(textGeneral(3910), "File Format");
        EXPECT_EQ(textGeneral(102), "Dateiformat");
        EXPECT_EQ(textGeneral(3005), "Name");
        EXPECT_EQ(textGeneral(3038), "Position: ");
        EXPECT_EQ(textGeneral(3060), U8("Vordergrundfarbe → Hintergrundfarbe"));
    }
    {
        LanguageScope scope(ZH_HANS);
        EXPECT_EQ(textGeneral(3042), U8("平滑阶梯函数 (50%)"));
        EXPECT_EQ(textGeneral(3045), "Quint");
        EXPECT_EQ(textGeneral(3300), textGeneral(3401));
    }
    for (int language : EveryLanguage()) {
        LanguageScope scope(language);
        EXPECT_EQ(textGeneral(3010), textGeneral(3041)) << language;
        EXPECT_TRUE(textGeneral(3042).endsWith("(50%)")) << language;
        EXPECT_TRUE(textGeneral(3043).endsWith("(100%)")) << language;
        // Ids just outside the rows, such as 3 after 0 to 2 or 4404 after 4400 to 4403, must give
        // an empty text and not that of a neighbour.
        for (int id : {3, 9, 18, 47, 99, 106, 799, 819, 902, 1702, 1805, 2014, 2029, 2115, 2202,
                       2302, 2402, 2502, 2605, 2683, 2706, 2802, 2903, 3066, 3099, 3152, 3199,
                       3903, 3975, 3991, 4102, 4202, 4221, 4404, -1})
            EXPECT_TRUE(textGeneral(id).isEmpty()) << id << " " << language;
    }
}

TEST(GeneralTextTest, PostMessageNamesTheWebHostInEveryLanguage)
{
    const QString bracketed = QString("[%1]").arg(kWebHost);
    for (int language : EveryLanguage()) {
        LanguageScope scope(language);
        // A count of exactly 1 fails both when a translation drops the host and when it names it
        // twice.
        EXPECT_EQ(textGeneral(38).count(bracketed), 1) << language;
    }
    LanguageScope scope(JA);
    const QString text = textGeneral(38);
    // The index needs the bracketed host to be present and not to stand first in the text.
    EXPECT_EQ(text.at(text.indexOf(bracketed) - 1), kIdeographicSpace);
}

// The cells these tables take word for word from their description, as one
// digest: a changed, added or dropped binding cell changes it.
TEST(GeneralTextTest, BindingCellsDigest)
{
    // Cells of other tables may stand in the fixture; they are skipped and touch neither the count
    // nor the digest.
    const std::set<QString> tables = {"textBorder",     "textBrushMenu", "textBrushGroup",
                                      "textBrushEdit",  "textBrushPanel", "textFile",
                                      "textEnv",        "textGeneral"};
    const char* root = std::getenv("QM_SOURCE_DIR");
    // Without QM_SOURCE_DIR the path starts at the current folder, so the test then has to run
    // from the source folder.
    QFile file(QDir(root ? root : ".").filePath("tests/text/fixtures/binding_cells.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> lines;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        // A cell is an array of table name, id, language code and text.
        const QJsonArray cell = value.toArray();
        if (!tables.count(cell[0].toString()))
            continue;
        // The fields are joined by tabs, so a cell ["textFile", 24, "ja", "秒"] would become the
        // line textFile, tab, 24, tab, ja, tab, 秒.
        const QString line = cell[0].toString() + '\t' + QString::number(cell[1].toInt()) +
                             '\t' + cell[2].toString() + '\t' + cell[3].toString();
        lines.push_back(line.toUtf8().toStdString());
    }
    // Sorting the UTF-8 lines makes the digest independent of the order of the cells in the
    // fixture.
    std::sort(lines.begin(), lines.end());
    QByteArray joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The line feed goes between lines only; one after the last line would give another
        // digest.
        if (i)
            joined += '\n';
        joined += QByteArray::fromStdString(lines[i]);
    }
    EXPECT_EQ(lines.size(), 1004u);
    // The fixture is hashed as stored, with any "{HOST}" mark still in it, so the digest does not
    // depend on kWebHost. A wanted change to these cells needs the digest, and on added or dropped
    // cells the count, changed along with it.
    EXPECT_EQ(QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex().toStdString(),
              "cb12514394a135f09cc8883a437abf9be519e4088183fe16e92ce9ccc79a0391");
}
