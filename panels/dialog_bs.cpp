/*
 * Edits a brush script and tries it out on a brush of the dialog's own, trialBrush. The script
 * reaches that brush through a working copy in the script folder: the editor text, a sample or an
 * imported file is saved there first, and runTest then reads its parameters and draws the preview.
 * Text in the editor therefore has no effect until it is saved. Editing switches off Save As and
 * the parameter controls until the copy and the trial catch up. Hiding the dialog saves the text,
 * and the first show loads it again.
 */
#include "panels/dialog_bs.h"

#include "_manga/brush/brush_env.h"
#include "_manga/document/brush_preview.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/brush/brush_script_host.h"
#include "panels/bs_samples.h"
#include "panels/highlighter_bs.h"
#include "panels/widget_bs.h"
#include "panels/widget_bs_param.h"
#include "panels/widget_code_editor.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/file_dialog.h"
#include "controls/unsaved_files.h"
#include "panels/widget_brush.h"

#include <QAction>
#include <QBoxLayout>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Used both for the path of the copy and as the trial brush's m_scriptFile; the two must name the
// same file, or the test would run another script.
const char16_t kWorkingCopyName[] = u"_bs_editor.tmp";

// Where the dialog was when it was last hidden, for this run only.
struct TRememberedGeometry {
    // False until the first hide; until then showEvent centers the dialog.
    bool remembered = false;
    QPoint position;
    QSize size;
};
TRememberedGeometry g_geometry;

// The question of samples and imports; true for OK.
bool askImport(QWidget* parent, const QString& what)
{
    return QMessageBox::question(parent, QString(), textGeneral(2020) + QStringLiteral("\n\n") + what,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton) == QMessageBox::Ok;
}

// Falls back to the desktop folder when there is no window host.
QString editorFolder()
{
    return windowHost() != nullptr ? windowHost()->bsEditorFolder() : vask::GetDesktopFolder();
}

// Remembers the folder of a chosen file.
void rememberEditorFolder(const QString& file)
{
    if (windowHost() != nullptr)
        windowHost()->setBsEditorFolder(QFileInfo(file).absolutePath());
}

// Adds the write permissions and keeps the others, since a read-only file could block a later save
// or removal. A missing file is left alone.
void makeWritable(const QString& path)
{
    if (QFile::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
}

// The file's bytes; false for a missing, empty, unreadable or too large file.
bool readWholeFile(const QString& path, std::string& bytes)
{
    vask::CMemBlock block;
    if (!block.LoadFile(vask::FromQString(path)))
        return false;
    bytes.assign(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
    return true;
}

QPushButton* paddedButton(const QString& text)
{
    auto* button = new QPushButton(text);
    button->setStyleSheet(QStringLiteral("padding: 5px;"));
    return button;
}

} // namespace

DialogBS::DialogBS(QWidget* parent)
    : QDialog(parent),
      preview(new WidgetBS),
      scriptEditor(new WidgetCodeEditor),
      highlighter(nullptr),
      statusLabel(new QLabel(QStringLiteral("---"))),
      parameterPanel(new WidgetBSParam),
      sampleButton(paddedButton(textGeneral(2001))),
      importButton(paddedButton(textGeneral(2002))),
      importFileButton(paddedButton(textGeneral(2005))),
      saveAsButton(paddedButton(textGeneral(2003))),
      execButton(new QPushButton(textGeneral(2004)))
{
    vask::RemoveHelpButton(this);
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    buildLayout();
    scriptEditor->setTabStopDistance(20);
    scriptEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With drops refused by the editor, a file dropped over it reaches the dialog's own dropEvent
    // and isn't inserted as text.
    scriptEditor->setAcceptDrops(false);
    highlighter = new HighlighterBS(scriptEditor->document());
    saveAsButton->setEnabled(false);
    for (int i = 0; i < kBsSampleCount; ++i)
        sampleActions[i] = new QAction(textGeneral(brushScriptSampleTextId(i)), this);
    // Needs the sample actions created just above.
    connectControls();
    updateImportButtons();
    firstShow = true;
    setWindowTitle(textGeneral(2000));
    setAcceptDrops(true);
}

void DialogBS::buildLayout()
{
    auto* left = new QVBoxLayout;
    left->addWidget(preview, 1);
    left->addWidget(scriptEditor, 99);
    left->addWidget(statusLabel, 0);
    auto* saveRow = new QHBoxLayout;
    saveRow->addWidget(saveAsButton);
    saveRow->addStretch();
    saveRow->addWidget(execButton);
    left->addLayout(saveRow, 1);
    auto* importRow = new QHBoxLayout;
    importRow->addWidget(sampleButton);
    importRow->addWidget(importButton);
    importRow->addWidget(importFileButton);
    importRow->addStretch();
    left->addLayout(importRow, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(parameterPanel);
    // Giving the layout the dialog as its parent also makes the dialog own the widgets, which were
    // created without one.
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
}

void DialogBS::connectControls()
{
    connect(scriptEditor, &QPlainTextEdit::textChanged, this, &DialogBS::onEditChanged);
    connect(sampleButton, &QPushButton::clicked, this, &DialogBS::onSample);
    connect(importButton, &QPushButton::clicked, this, &DialogBS::onImport);
    connect(importFileButton, &QPushButton::clicked, this, &DialogBS::onImport2);
    connect(saveAsButton, &QPushButton::clicked, this, &DialogBS::onSaveAs);
    connect(execButton, &QPushButton::clicked, this, &DialogBS::onExec);
    // Position i serves sample i, so onSample1 loads kind 0. The list must have as many entries as
    // kBsSampleCount.
    void (DialogBS::*const slots[kBsSampleCount])() = {&DialogBS::onSample1, &DialogBS::onSample2,
                                                       &DialogBS::onSample3, &DialogBS::onSample4,
                                                       &DialogBS::onSample5, &DialogBS::onSample6,
                                                       &DialogBS::onSample7, &DialogBS::onSample8};
    for (int i = 0; i < kBsSampleCount; ++i)
        connect(sampleActions[i], &QAction::triggered, this, slots[i]);
}

QSize DialogBS::sizeHint() const
{
    return QSize(vask::ScaleUI(600), vask::ScaleUI(600));
}

QString DialogBS::workingCopyPath()
{
    return vask::ToQString(vask::GetBrushScriptFolder() + kWorkingCopyName);
}

void DialogBS::removeWorkingCopy()
{
    const QString path = workingCopyPath();
    makeWritable(path);
    QFile::remove(path);
}

// Brings the file in line with the editor; true means that it is. On failure the status line names
// the path and the previous copy should not be run as if it were the new text.
bool DialogBS::saveWorkingCopy()
{
    const QByteArray text = scriptEditor->toPlainText().toUtf8();
    // Empty text is stored as no file at all, so the next first show finds none and loads the
    // template.
    if (text.isEmpty()) {
        removeWorkingCopy();
        return true;
    }
    const QString path = workingCopyPath();
    makeWritable(path);
    if (!vask::SaveFileSafely(vask::FromQString(path), text.constData(), static_cast<size_t>(text.size()))) {
        showNotSaved(path);
        return false;
    }
    // Save As copies the file, so it is allowed once the file holds the editor's text.
    saveAsButton->setEnabled(true);
    return true;
}

// On a failed read the editor keeps its text and no message appears.
void DialogBS::loadScriptFile(const QString& path)
{
    std::string bytes;
    if (readWholeFile(path, bytes))
        showScriptText(bytes);
}

void DialogBS::showScriptText(const std::string& bytes)
{
    // Setting the text fires textChanged and with it onEditChanged, which disables Save As and the
    // parameter controls. Callers that want them on must enable them afterwards.
    scriptEditor->setPlainText(QString::fromUtf8(bytes.c_str()));
}

// Reads, saves, then shows. A failure at either of the first two steps returns before the editor
// is touched, so its text stays.
bool DialogBS::copyScriptInto(const QString& source, const QString& target)
{
    std::string bytes;
    if (!readWholeFile(source, bytes)) {
        showStatus(QStringLiteral("Could not open %1").arg(source), Qt::red);
        return false;
    }
    if (!vask::SaveFileSafely(vask::FromQString(target), bytes.data(), bytes.size())) {
        showNotSaved(target);
        return false;
    }
    makeWritable(target);
    showScriptText(bytes);
    return true;
}

void DialogBS::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (g_geometry.remembered) {
        move(g_geometry.position);
        resize(g_geometry.size);
    } else {
        vask::MoveToCenter(this, parentWidget());
    }
    // Later shows keep the text and the preview that the dialog already has.
    if (firstShow) {
        preview->fillChecker();
        preview->repaint();
        if (QFile::exists(workingCopyPath())) {
            loadScriptFile(workingCopyPath());
            // The copy from an earlier run is shown but not run. Its parameters are read only by
            // runTest(true), so a count of 0 gives the panel none to show until then.
            trialBrush.m_params.m_count = 0;
            parameterPanel->setFromBrush(trialBrush);
        } else {
            loadSample(kBsTemplate);
        }
    }
    firstShow = false;
}

void DialogBS::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    g_geometry.remembered = true;
    // pos() includes the window frame, as move() expects, and geometry().size() leaves it out, as
    // resize() expects.
    g_geometry.position = pos();
    g_geometry.size = geometry().size();
    if (!saveWorkingCopy())
        warnUnsavedFiles(parentWidget(), {unsavedFile(workingCopyPath(), errno)});
}

void DialogBS::showStatus(const QString& text, Qt::GlobalColor color)
{
    QPalette palette = statusLabel->palette();
    palette.setBrush(statusLabel->foregroundRole(), QBrush(color));
    statusLabel->setText(text);
    statusLabel->setPalette(palette);
}

void DialogBS::showNotSaved(const QString& path)
{
    showStatus(QStringLiteral("Could not save %1").arg(path), Qt::red);
}

// Draws the trial stroke and reports the time or the error. With reload true the script's
// parameters are read from the working copy first, so that file must be saved before the call;
// with false the brush keeps its present values.
void DialogBS::runTest(bool reload)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (reload) {
        trialBrush.SetTypeProgram();
        trialBrush.m_params.m_scriptFile = kWorkingCopyName;
        vask::ReadBrushScriptParams(trialBrush, true, false);
        parameterPanel->setFromBrush(trialBrush);
    }
    std::vector<std::string> lines;
    const int64_t t0 = vask::GetTimeMs();
    const std::string error = vask::DrawBrushPreviewLog(&trialBrush, preview->image(), 0, lines);
    const int64_t t1 = vask::GetTimeMs();
    // An empty string means success. After an error the log keeps its earlier lines, and controls
    // that an edit disabled stay disabled.
    if (error.empty()) {
        showStatus(QStringLiteral("OK [%1 ms]").arg(static_cast<uint32_t>(t1 - t0)), Qt::black);
        QString log;
        for (const std::string& line : lines)
            log += QString::fromStdString(line) + QLatin1Char('\n');
        parameterPanel->debugLog()->clear();
        parameterPanel->debugLog()->insertPlainText(log);
        // Undoes onEditChanged: the panel now belongs to the script that was just run.
        parameterPanel->setControlsEnabled(true);
    } else {
        showStatus(QString::fromStdString(error), Qt::red);
    }
    preview->repaint();
    vask::EndWaitCursor(cursor);
}

void DialogBS::applyParameters()
{
    parameterPanel->applyToBrush(trialBrush);
    // No reload, so the stroke is drawn with the values just taken from the panel.
    runTest(false);
}

void DialogBS::updateImportButtons()
{
    sampleButton->setEnabled(true);
    // Importing from the current brush needs a script brush.
    importButton->setEnabled(currentBrush()->IsProgram());
}

void DialogBS::loadSample(int kind)
{
    // The template comes without a question; a sample replaces the text only after OK.
    if (kind != kBsTemplate && !askImport(this, textGeneral(brushScriptSampleTextId(kind))))
        return;
    scriptEditor->setPlainText(brushScriptSample(kind));
    // runTest reads the file and not the editor, so it runs only if the save succeeded.
    if (saveWorkingCopy())
        runTest(true);
    updateImportButtons();
}

void DialogBS::importScript(const QString& source, const QString& target)
{
    if (!copyScriptInto(source, target))
        return;
    runTest(true);
    updateImportButtons();
}

// After an edit the working copy and the trial brush still hold the previous script. Save As would
// write that older text, and the parameters might not fit the new one.
void DialogBS::onEditChanged()
{
    saveAsButton->setEnabled(false);
    parameterPanel->setControlsEnabled(false);
}

void DialogBS::onSample()
{
    QMenu menu;
    for (QAction* action : sampleActions)
        menu.addAction(action);
    // Returns when the menu closes. The actions belong to the dialog, so they outlive this local
    // menu.
    menu.exec(QCursor::pos());
}

void DialogBS::onImport()
{
    const vask::CBrushInfo* brush = currentBrush();
    if (!brush->IsProgram())
        return;
    const vask::WString name = brush->m_params.m_scriptFile;
    if (!askImport(this, vask::ToQString(name)))
        return;
    importScript(vask::ToQString(vask::GetBrushScriptPath(name)), workingCopyPath());
}

void DialogBS::onImport2()
{
    const QString path = FileDialog::getOpenFileName(this, textGeneral(2006), editorFolder(), textGeneral(2023));
    if (path.isEmpty())
        return;
    importScript(path, workingCopyPath());
    // The folder is remembered even if the import failed.
    rememberEditorFolder(path);
}

// Copies the working copy, not the editor text. The two agree whenever the button is enabled,
// since an edit disables it.
void DialogBS::onSaveAs()
{
    const QString path = FileDialog::getSaveFileName(this, textGeneral(2024), editorFolder(), textGeneral(2023));
    if (path.isEmpty())
        return;
    std::string bytes;
    const bool saved = readWholeFile(workingCopyPath(), bytes) &&
                       vask::SaveFileSafely(vask::FromQString(path), bytes.data(), bytes.size());
    if (!saved)
        showNotSaved(path);
    rememberEditorFolder(path);
}

void DialogBS::onExec()
{
    // Run only what the editor shows: a failed save leaves the previous script.
    if (saveWorkingCopy())
        runTest(true);
}

void DialogBS::dragEnterEvent(QDragEnterEvent* event)
{
    // Takes any drag; dropEvent sorts out the files.
    event->acceptProposedAction();
}

void DialogBS::dropEvent(QDropEvent* event)
{
    const QString workingCopy = workingCopyPath();
    // Files are handled in order, each replacing the one before, so after dropping a.bs and b.bs
    // the editor holds b.bs. The first file that can't be copied ends the loop.
    for (const QUrl& url : event->mimeData()->urls()) {
        const QString path = url.toLocalFile();
        // Compared in lower case, so "INK.BS" counts too.
        if (QFileInfo(path).suffix().toLower() != QLatin1String("bs"))
            continue;
        if (!copyScriptInto(path, workingCopy))
            return;
        runTest(true);
        // Showing the text disabled the button, yet file and editor agree here, so it is turned on
        // again.
        saveAsButton->setEnabled(true);
    }
}

void DialogBS::onSample1()
{
    loadSample(0);
}

void DialogBS::onSample2()
{
    loadSample(1);
}

void DialogBS::onSample3()
{
    loadSample(2);
}

void DialogBS::onSample4()
{
    loadSample(3);
}

void DialogBS::onSample5()
{
    loadSample(4);
}

void DialogBS::onSample6()
{
    loadSample(5);
}

void DialogBS::onSample7()
{
    loadSample(6);
}

void DialogBS::onSample8()
{
    loadSample(7);
}
