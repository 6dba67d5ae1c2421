// test-program: own (makes its own Qt application object, one per process)
#include "text/text_tables.h"
#include "text/ui_language.h"

#include "tests/text/language_scope.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// Translates every text of the QObject context, as an installed catalogue could.
class MarkingTranslator : public QTranslator
{
public:
    // The brackets show which texts went through the translator: "Print" comes back as "[Print]".
    // For another context the null string tells Qt that there is no translation here.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        return QStringLiteral("[") + QString::fromUtf8(sourceText) + QStringLiteral("]");
    }
    // No catalogue is loaded, so the base class would report itself empty, and installTranslator
    // turns an empty translator away.
    bool isEmpty() const override { return false; }
};

// Both tests call this, so either can run alone. The first call creates the application and later
// calls return the same object, which is never deleted.
QCoreApplication* Application()
{
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both must be
    // static.
    static int argc = 1;
    static char name[] = "text_translator_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return app;
}

}  // namespace

TEST(TextTranslatorTest, AnInstalledTranslatorReplacesRowsButNeverAMissingId)
{
    Application();
    MarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    {
        LanguageScope scope(0);
        EXPECT_EQ(textMenuFile(5), "[Save(&S)]");
        EXPECT_EQ(textPrint(0), "[Print]");
        // A missing id must not reach the translator: the brackets would make its result
        // non-empty.
        const QString missing = textMenuFile(33);
        EXPECT_TRUE(missing.isEmpty() && !missing.isNull());
        EXPECT_TRUE(textKoma(-1).isEmpty());
    }
    {
        // The translator receives the row of the current language as its source text, so the
        // Japanese text itself ends up in brackets.
        LanguageScope scope(1);
        EXPECT_EQ(textMenuFile(5), QString::fromUtf8("[保存(&S)]"));
        EXPECT_EQ(textMenuFile(31), QString::fromUtf8("[常にタイムラプスを録画する...]"));
    }
    {
        LanguageScope scope(7);
        EXPECT_EQ(textMenuFile(31), "[Always Record Timelapse...]");
        EXPECT_TRUE(textMenuSnap(11).isEmpty());
    }
    QCoreApplication::removeTranslator(&translator);
    // The plain text is back at once, so a lookup asks the installed translators anew and keeps no
    // earlier result.
    EXPECT_EQ(textMenuFile(5), "Save(&S)");
}

// Qt's own dialogs are translated by Qt's catalogue for the UI language's
// locale; the catalogue files end in ".qm", which only a null suffix adds.
TEST(TextTranslatorTest, QtCatalogueLoadsForTheLanguageLocale)
{
    Application();
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const struct
    {
        int language;
        const char* cancel;
    } cases[] = {{1, "キャンセル"}, {7, "Abbrechen"}, {8, "Annuler"}, {5, "Cancelar"}};
    for (const auto& c : cases) {
        LanguageScope scope(c.language);
        QTranslator qt;
        // The load tries shorter locale names in turn, so ja_JP can be served by qtbase_ja.qm. The
        // translator is asked directly and never installed, which leaves other lookups alone.
        ASSERT_TRUE(qt.load(UILanguage::instance()->locale(), "qtbase", "_", folder, QString()))
            << c.language << " in " << folder.toStdString();
        EXPECT_EQ(qt.translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        QTranslator withEmptySuffix;
        EXPECT_FALSE(withEmptySuffix.load(UILanguage::instance()->locale(), "qtbase", "_", folder,
                                          QStringLiteral("")));
    }
}
