// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"
#include "_manga/brush/brush_script_host.h"
#include "host/window_host.h"
#include "host/tool_windows.h"
#include "panels/bs_samples.h"
#include "panels/dialog_bs.h"
#include "panels/widget_bs.h"
#include "panels/widget_bs_param.h"
#include "panels/widget_code_editor.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Presses the button of the question box and records its text.
void answerQuestion(QMessageBox::StandardButton button, QString* text = nullptr)
{
    answerModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text != nullptr)
            *text = box->text();
        box->button(button)->click();
    });
}

// Chooses the file in the file dialog and records the folder it opened in.
void answerFileDialog(const QString& file, QString* folder = nullptr)
{
    answerModal<QFileDialog>([file, folder](QFileDialog* dialog) {
        if (folder != nullptr)
            *folder = dialog->directory().absolutePath();
        dialog->selectFile(file);
        // selectFile leaves the name field alone while it has the focus,
        // which it may already have when the answer comes.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(file).fileName());
        static_cast<QDialog*>(dialog)->accept();
    });
}

// The dialog's button with the English text.
QPushButton* button(DialogBS& dialog, const char* text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
        if (b->text() == QString::fromUtf8(text))
            return b;
    }
    return nullptr;
}

const char kExecute[] = "Execute";
const char kSaveAs[] = "Save as\u3000(Executable script only)";

QColor statusColour(DialogBS& dialog)
{
    return dialog.status()->palette().color(dialog.status()->foregroundRole());
}

// One main window for the whole program (it sets the brush-script folder and
// holds the settings store); every test starts without a working copy.
class DialogBSTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_main = new COwnMainWindow;
    }
    static void TearDownTestSuite()
    {
        delete s_main;
        s_main = nullptr;
    }
    void SetUp() override
    {
        QFile::remove(DialogBS::workingCopyPath());
        (*s_main)->settingsStore()->remove(QStringLiteral("main/bsEditorFolder"));
        vask::GetMangaEngine()->GetBrushEnv()->GetStroke().SetBrush(nullptr);
    }
    // A dialog shown once with the template run.
    std::unique_ptr<DialogBS> shownDialog()
    {
        auto dialog = std::make_unique<DialogBS>(s_main->widget());
        dialog->show();
        QCoreApplication::processEvents();
        return dialog;
    }
    static COwnMainWindow* s_main;
};

COwnMainWindow* DialogBSTest::s_main = nullptr;

TEST_F(DialogBSTest, FirstStartRunsTheTemplate)
{
    auto dialog = shownDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Brush Script Editor"));
    const QString text = dialog->editor()->toPlainText();
    EXPECT_EQ(text, QStringLiteral("function main( x, y, p )\n\n  bs_pixel_set( x,y, 0, 0, 0, 255 )\n  return 1\nend\n"));
    EXPECT_EQ(readFile(DialogBS::workingCopyPath()), text.toUtf8());
    EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")));
    EXPECT_TRUE(dialog->status()->text().endsWith(QStringLiteral(" ms]")));
    EXPECT_EQ(statusColour(*dialog), QColor(Qt::black));
    EXPECT_TRUE(button(*dialog, kSaveAs)->isEnabled());
    EXPECT_TRUE(button(*dialog, kExecute)->isEnabled());
    EXPECT_EQ(dialog->brush().GetType(), 10);
    EXPECT_EQ(dialog->brush().m_params.m_scriptFile, u"_bs_editor.tmp");
    // Black dabs along the sample stroke over the checkerboard.
    vask::CImageView& image = dialog->previewStrip()->image();
    int black = 0;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            black += image.PixelPtr(x, y)->m_v == 0xFF000000u ? 1 : 0;
    }
    EXPECT_GT(black, 10);
}

TEST_F(DialogBSTest, RestartBringsBackTheEditedTextUntried)
{
    {
        auto dialog = shownDialog();
        dialog->editor()->setPlainText(QStringLiteral("-- edited\nfunction main( x, y, p )\n  return 1\nend\n"));
        dialog->hide();
    }
    EXPECT_TRUE(readFile(DialogBS::workingCopyPath()).startsWith("-- edited\n"));
    auto dialog = shownDialog();
    EXPECT_TRUE(dialog->editor()->toPlainText().startsWith(QStringLiteral("-- edited\n")));
    EXPECT_EQ(dialog->status()->text(), QStringLiteral("---"));
    EXPECT_FALSE(button(*dialog, kSaveAs)->isEnabled());
    QSlider* width = dialog->panel()->findChildren<QSlider*>().first();
    EXPECT_FALSE(width->isEnabled());
    for (QCheckBox* check : dialog->panel()->findChildren<QCheckBox*>())
        EXPECT_FALSE(check->isVisible());
    const vask::CImageView& image = dialog->previewStrip()->image();
    EXPECT_EQ(const_cast<vask::CImageView&>(image).PixelPtr(0, 0)->m_v, 0xFFFFFFFFu);

    // Execute tries it and enables both again.
    button(*dialog, kExecute)->click();
    EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")));
    EXPECT_TRUE(button(*dialog, kSaveAs)->isEnabled());
    EXPECT_TRUE(width->isEnabled());
}

TEST_F(DialogBSTest, EmptyScriptRemovesTheWorkingCopyAndFailsInRed)
{
    auto dialog = shownDialog();
    dialog->editor()->setPlainText(QString());
    button(*dialog, kExecute)->click();
    EXPECT_FALSE(QFile::exists(DialogBS::workingCopyPath()));
    EXPECT_NE(dialog->status()->text().indexOf(QStringLiteral("attempt to call a nil value")), -1)
        << dialog->status()->text().toStdString();
    EXPECT_EQ(statusColour(*dialog), QColor(Qt::red));
    EXPECT_FALSE(button(*dialog, kSaveAs)->isEnabled());
}

// A disk with room for the old working copy but not the edited text: the
// old copy stays byte for byte, Execute says so in red instead of running
// the old script as if it were the new one, and closing the editor tells
// which file was not saved.
TEST_F(DialogBSTest, AWorkingCopyTheDiskCannotHoldIsKeptAndNotRun)
{
    auto dialog = shownDialog();
    const QString path = DialogBS::workingCopyPath();
    const QByteArray before = readFile(path);
    ASSERT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")));
    dialog->editor()->setPlainText(QStringLiteral("-- %1\nfunction main() return 1 end\n").arg(QString(4096, QLatin1Char('x'))));
    QStringList texts;
    {
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(limit.IsSet());
        button(*dialog, kExecute)->click();
        EXPECT_EQ(dialog->status()->text(), QStringLiteral("Could not save %1").arg(path));
        EXPECT_EQ(statusColour(*dialog), QColor(Qt::red));
        EXPECT_EQ(readFile(path), before);
        MessageBoxesAnswered boxes;
        dialog->hide();
        texts = boxes.m_texts;
    }
    EXPECT_EQ(readFile(path), before);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(textFile(32))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(path)) << texts[0].toStdString();
}

TEST_F(DialogBSTest, FailingScriptKeepsThePreviousLogAndEndlessOnesTimeOut)
{
    auto dialog = shownDialog();
    dialog->editor()->setPlainText(QStringLiteral("bs_debug_log( 'kept' )\nfunction main() return 1 end\n"));
    button(*dialog, kExecute)->click();
    ASSERT_EQ(dialog->panel()->debugLog()->toPlainText(), QStringLiteral("kept\n"));
    dialog->editor()->setPlainText(QStringLiteral("function main() while true do end end\n"));
    button(*dialog, kExecute)->click();
    EXPECT_NE(dialog->status()->text().indexOf(QStringLiteral("script timed out")), -1)
        << dialog->status()->text().toStdString();
    EXPECT_EQ(statusColour(*dialog), QColor(Qt::red));
    EXPECT_EQ(dialog->panel()->debugLog()->toPlainText(), QStringLiteral("kept\n"));
    EXPECT_FALSE(dialog->panel()->findChildren<QSlider*>().first()->isEnabled());
}

TEST_F(DialogBSTest, PenSampleShowsOneUncheckedSwitchInTheUiLanguage)
{
    auto dialog = shownDialog();
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"en", "Opacity by Pressure"}, {"ja", "筆圧透明度"}};
    for (const auto& c : cases) {
        vask::SetScriptLanguageCode(c.code);
        answerQuestion(QMessageBox::Ok);
        dialog->onSample4();
        vask::SetScriptLanguageCode("en");
        const QList<QCheckBox*> checks = dialog->panel()->findChildren<QCheckBox*>();
        EXPECT_TRUE(checks[0]->isVisible()) << c.code;
        EXPECT_FALSE(checks[0]->isChecked()) << c.code;
        EXPECT_FALSE(checks[1]->isVisible()) << c.code;
        const QList<QLabel*> labels = dialog->panel()->findChildren<QLabel*>();
        EXPECT_EQ(labels[3]->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(labels[0]->text(), QStringLiteral("bs_lang() == \"%1\"").arg(QLatin1String(c.code)));
        EXPECT_EQ(dialog->panel()->findChildren<QSlider*>().first()->value(), 12) << c.code;
        EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK ["))) << c.code;
    }
}

TEST_F(DialogBSTest, SamplesLogWhatTheyShow)
{
    auto dialog = shownDialog();
    answerQuestion(QMessageBox::Ok);
    dialog->onSample8();
    EXPECT_EQ(dialog->panel()->debugLog()->toPlainText(), QStringLiteral("Quillmoss\n2.13.26\n"));

    answerQuestion(QMessageBox::Ok);
    dialog->onSample5();
    const QString log = dialog->panel()->debugLog()->toPlainText();
    EXPECT_TRUE(log.startsWith(QStringLiteral("initializer called\n\nmain called: 0\nsx: "))) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("initializer called")), 1);
    EXPECT_GT(log.count(QStringLiteral("main called: ")), 1);
    EXPECT_EQ(statusColour(*dialog), QColor(Qt::black));

    // Every sample runs without an error.
    for (int kind = 0; kind < kBsSampleCount; ++kind) {
        answerQuestion(QMessageBox::Ok);
        dialog->loadSample(kind);
        EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")))
            << kind << ": " << dialog->status()->text().toStdString();
        EXPECT_EQ(readFile(DialogBS::workingCopyPath()), brushScriptSample(kind).toUtf8()) << kind;
    }
}

TEST_F(DialogBSTest, CancelledQuestionKeepsTheText)
{
    auto dialog = shownDialog();
    dialog->editor()->setPlainText(QStringLiteral("-- mine\n"));
    QString question;
    answerQuestion(QMessageBox::Cancel, &question);
    dialog->onSample7();
    EXPECT_EQ(question, QStringLiteral("Are you sure to import script?\n\nSample 7 (Interval)"));
    EXPECT_EQ(dialog->editor()->toPlainText(), QStringLiteral("-- mine\n"));
}

TEST_F(DialogBSTest, DropsLoadOnlyBrushScripts)
{
    auto dialog = shownDialog();
    QTemporaryDir folder;
    const QString bs = folder.filePath(QStringLiteral("x.BS"));
    const QString lua = folder.filePath(QStringLiteral("x.lua"));
    ASSERT_TRUE(writeFile(bs, "function main() return 1 end -- dropped\n"));
    ASSERT_TRUE(writeFile(lua, "function main() return 1 end -- lua\n"));
    QFile::setPermissions(bs, QFileDevice::ReadOwner);
    const auto drop = [&dialog](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        dialog->dropEvent(&event);
    };
    const QString before = dialog->editor()->toPlainText();
    drop({QUrl::fromLocalFile(lua)});
    EXPECT_EQ(dialog->editor()->toPlainText(), before);
    drop({QUrl::fromLocalFile(lua), QUrl::fromLocalFile(bs)});
    EXPECT_EQ(dialog->editor()->toPlainText(), QStringLiteral("function main() return 1 end -- dropped\n"));
    EXPECT_TRUE(button(*dialog, kSaveAs)->isEnabled());
    EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")));
    // The read-only copy is replaced at the next save.
    dialog->editor()->setPlainText(QStringLiteral("-- changed\n"));
    EXPECT_TRUE(dialog->saveWorkingCopy());
    EXPECT_EQ(readFile(DialogBS::workingCopyPath()), QByteArray("-- changed\n"));
}

// An import or a drop whose copy cannot be written (a full disk) or whose
// script cannot be read keeps the working copy and the editor's text as
// they were and says so in red instead of running.
TEST_F(DialogBSTest, AScriptThatCannotBeCopiedInKeepsTheWorkingCopyAndTheText)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("big.bs"));
    ASSERT_TRUE(writeFile(script, "-- " + QByteArray(4096, 'x') + "\nfunction main() return 1 end\n"));
    const QString missing = folder.filePath(QStringLiteral("missing.bs"));
    const QString path = DialogBS::workingCopyPath();
    const struct {
        const char* name;
        bool drop;
        QString source;
        QString status;
    } cases[] = {
        {"import, full disk", false, script, QStringLiteral("Could not save %1").arg(path)},
        {"drop, full disk", true, script, QStringLiteral("Could not save %1").arg(path)},
        {"import, missing", false, missing, QStringLiteral("Could not open %1").arg(missing)},
        {"drop, missing", true, missing, QStringLiteral("Could not open %1").arg(missing)},
    };
    for (const auto& c : cases) {
        QFile::remove(path);
        auto dialog = shownDialog();
        const QByteArray before = readFile(path);
        const QString text = dialog->editor()->toPlainText();
        ASSERT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK ["))) << c.name;
        {
            const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
            ASSERT_TRUE(limit.IsSet());
            if (c.drop) {
                QMimeData data;
                data.setUrls({QUrl::fromLocalFile(c.source)});
                QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                dialog->dropEvent(&event);
            } else {
                dialog->importScript(c.source, path);
            }
        }
        EXPECT_EQ(readFile(path), before) << c.name;
        EXPECT_EQ(dialog->editor()->toPlainText().toStdString(), text.toStdString()) << c.name;
        EXPECT_EQ(dialog->status()->text().toStdString(), c.status.toStdString()) << c.name;
        EXPECT_EQ(statusColour(*dialog), QColor(Qt::red)) << c.name;
        const QStringList left =
            QDir(QFileInfo(path).path()).entryList({QStringLiteral("_bs_editor*")}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), QFileInfo(path).fileName().toStdString()) << c.name;
    }
}

TEST_F(DialogBSTest, ImportCurrentReadsOnlyFromTheScriptFolder)
{
    const QString folder = vask::ToQString(vask::GetBrushScriptFolder());
    ASSERT_TRUE(writeFile(folder + QStringLiteral("current.bs"), "function main() return 1 end -- current\n"));
    vask::CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = u"../elsewhere/current.bs";
    auto dialog = shownDialog();
    QPushButton* import = button(*dialog, "Import current brush");
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(import->isEnabled());
    vask::GetMangaEngine()->GetBrushEnv()->GetStroke().SetBrush(&brush);
    dialog->updateImportButtons();
    EXPECT_TRUE(import->isEnabled());

    QString question;
    answerQuestion(QMessageBox::Ok, &question);
    import->click();
    vask::GetMangaEngine()->GetBrushEnv()->GetStroke().SetBrush(nullptr);
    EXPECT_EQ(question, QStringLiteral("Are you sure to import script?\n\n../elsewhere/current.bs"));
    EXPECT_EQ(dialog->editor()->toPlainText(), QStringLiteral("function main() return 1 end -- current\n"));
    EXPECT_EQ(readFile(DialogBS::workingCopyPath()), QByteArray("function main() return 1 end -- current\n"));
    EXPECT_FALSE(button(*dialog, kSaveAs)->isEnabled());
    EXPECT_TRUE(dialog->status()->text().startsWith(QStringLiteral("OK [")));
}

TEST_F(DialogBSTest, FileDialogsStartOnTheDesktopThenInTheLastFolder)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("import.bs"));
    ASSERT_TRUE(writeFile(script, "function main() return 1 end -- imported\n"));
    auto dialog = shownDialog();
    EXPECT_EQ((*s_main)->bsEditorFolder(), vask::GetDesktopFolder());
    answerFileDialog(script);
    button(*dialog, "Import from file")->click();
    EXPECT_EQ(dialog->editor()->toPlainText(), QStringLiteral("function main() return 1 end -- imported\n"));
    EXPECT_EQ((*s_main)->bsEditorFolder(), QDir(folder.path()).absolutePath());

    // Save as writes the working copy's bytes, the last executed text.
    button(*dialog, kExecute)->click();
    dialog->editor()->setPlainText(QStringLiteral("-- not executed\n"));
    const QString saved = folder.filePath(QStringLiteral("saved.bs"));
    QString opened;
    answerFileDialog(saved, &opened);
    dialog->onSaveAs();
    EXPECT_EQ(opened, QDir(folder.path()).absolutePath());
    EXPECT_EQ(readFile(saved), QByteArray("function main() return 1 end -- imported\n"));
}

TEST_F(DialogBSTest, FailedSaveAsSaysSoInRed)
{
    QTemporaryDir folder;
    auto dialog = shownDialog();
    // Nothing to save: the working copy went away after the last run.
    QFile::remove(DialogBS::workingCopyPath());
    const QString saved = folder.filePath(QStringLiteral("saved.bs"));
    answerFileDialog(saved);
    dialog->onSaveAs();
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(dialog->status()->text().toStdString(), QStringLiteral("Could not save %1").arg(saved).toStdString());
    EXPECT_EQ(statusColour(*dialog), QColor(Qt::red));
    EXPECT_EQ((*s_main)->bsEditorFolder(), QDir(folder.path()).absolutePath());
}

bool failSave(const vask::WString&)
{
    return false;
}

TEST_F(DialogBSTest, InterruptedWritesKeepTheStoredScripts)
{
    auto dialog = shownDialog();
    const QByteArray stored = readFile(DialogBS::workingCopyPath());
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.bs"));
    vask::SetSaveFaultHook(failSave);
    dialog->editor()->setPlainText(QStringLiteral("-- unsaved\n"));
    button(*dialog, kExecute)->click();
    answerFileDialog(saved);
    dialog->onSaveAs();
    vask::SetSaveFaultHook(nullptr);
    EXPECT_EQ(readFile(DialogBS::workingCopyPath()), stored);
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_EQ(dialog->status()->text().toStdString(), QStringLiteral("Could not save %1").arg(saved).toStdString());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

TEST_F(DialogBSTest, WidthSliderTriesAtPressAndReleaseOnly)
{
    auto dialog = shownDialog();
    QSlider* width = dialog->panel()->findChildren<QSlider*>().first();
    QLabel* value = dialog->panel()->findChildren<QLabel*>()[2];
    width->setSliderDown(true);
    EXPECT_EQ(dialog->brush().m_curR, 10.0);
    width->setSliderPosition(30);
    EXPECT_EQ(value->text(), QStringLiteral("30"));
    EXPECT_EQ(dialog->brush().m_curR, 10.0);
    width->setSliderDown(false);
    EXPECT_EQ(dialog->brush().m_curR, 30.0);
    EXPECT_EQ(dialog->brush().m_R, 10.0);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
