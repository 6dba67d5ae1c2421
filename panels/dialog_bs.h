// The brush-script editor: write a brush script, load a sample, import the
// current brush's script or a script file, try it on a preview strip with a
// private trial brush, and save it as a ".bs" file. It never touches the
// user's brushes or documents: the trial brush reads a working copy of the
// editor's text, "_bs_editor.tmp" in the brush-script folder, which also
// keeps the text from one run of the program to the next.
#pragma once

#include "_manga/brush/brush_info.h"

#include <QDialog>
#include <QString>

#include <string>

class HighlighterBS;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QHideEvent;
class QLabel;
class QPushButton;
class QShowEvent;
class WidgetBS;
class WidgetBSParam;
class WidgetCodeEditor;

class DialogBS : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBS(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Runs the trial brush on the preview; with reload the brush first
    // becomes a program brush on the working copy and reads its parameters.
    void runTest(bool reload);
    // The panel's values into the trial brush, then a test run without reload.
    void applyParameters();
    // Enables the Sample button, and Import-current for a program brush.
    void updateImportButtons();
    // Replaces the editor's text with the file's (up to its first NUL byte);
    // a missing, empty or unreadable file changes nothing.
    void loadScriptFile(const QString& path);
    // Writes the editor's text to the working copy, replacing it in one step
    // once the new bytes are verified; an empty text removes the working
    // copy. False, the old copy kept and the status in red naming the file,
    // when the text could not be written.
    bool saveWorkingCopy();
    void removeWorkingCopy();
    // Kinds 0..7 (after a question) or the template; then save and run.
    void loadSample(int kind);
    // copyScriptInto, then a run with reload.
    void importScript(const QString& source, const QString& target);
    // The working copy's path in the brush-script folder.
    static QString workingCopyPath();

    WidgetCodeEditor* editor() const { return scriptEditor; }
    WidgetBSParam* panel() const { return parameterPanel; }
    WidgetBS* previewStrip() const { return preview; }
    QLabel* status() const { return statusLabel; }
    vask::CBrushInfo& brush() { return trialBrush; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void onEditChanged();
    void onSample();
    void onImport();
    void onImport2();
    void onSaveAs();
    void onExec();
    void onSample1();
    void onSample2();
    void onSample3();
    void onSample4();
    void onSample5();
    void onSample6();
    void onSample7();
    void onSample8();

private:
    void buildLayout();
    void connectControls();
    // The status label's text in the colour.
    void showStatus(const QString& text, Qt::GlobalColor color);
    // "Could not save" and the file, in red.
    void showNotSaved(const QString& path);
    // The bytes as the editor's text, up to the first NUL byte.
    void showScriptText(const std::string& bytes);
    // Replaces the target by the source's bytes (a new file beside it first,
    // then one rename) and shows them in the editor; the target stays
    // writable. False, the target and the text as they were and the status
    // in red naming the file, when the source cannot be read (missing,
    // empty, unreadable or too large) or the target not replaced.
    bool copyScriptInto(const QString& source, const QString& target);

    WidgetBS* preview;
    WidgetCodeEditor* scriptEditor;
    HighlighterBS* highlighter;
    QLabel* statusLabel;
    WidgetBSParam* parameterPanel;
    vask::CBrushInfo trialBrush;
    bool firstShow = true;
    QPushButton* sampleButton;
    QPushButton* importButton;
    QPushButton* importFileButton;
    QPushButton* saveAsButton;
    QPushButton* execButton;
    QAction* sampleActions[8];
};
