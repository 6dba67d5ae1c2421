// The reference image panel: a toolbar above a view that shows one
// reference picture (an image file or a project file) beside the canvases.
// The picture is panned, zoomed, rotated and mirrored on its own, files
// dropped on the view open in it, and with the eyedropper on a click picks
// the foreground colour from it. "Reference.ini" in the settings folder keeps
// the shown picture across restarts.
#pragma once

#include "_manga/engine/reference_view.h"

#include <QCursor>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <cstdint>

class QAction;
class QToolBar;
class WidgetReferenceMain;
class WidgetReferencePanel;

// The view: the private engine's canvas shown and driven by mouse, wheel and drops.
class WidgetReferenceMain : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetReferenceMain(QWidget* parent = nullptr);

    // The settings folder's "Reference.ini".
    static QString iniPath();

    // The picture shown, fitted, the toolbar and cursor updated.
    void openReference(const QString& path);
    // Reads the file into the view ("Open failed" and an empty view when it
    // cannot be read) and rewrites "Reference.ini". A missing file changes nothing.
    void loadReference(const QString& path);
    // The view emptied, "Reference.ini" removed, the toolbar updated.
    void removeReference();
    // Removes "Reference.ini" while no slot holds a path, else writes them;
    // false, the file as it was and a warning naming it, when that failed.
    bool saveReferenceIni();
    // At the first show: the slots from "Reference.ini" (which is removed
    // before the picture loads, so a picture that crashes the reader is not
    // tried again), then slot 1 loaded.
    void restoreReference();
    void importFromFile();
    void importFromClipboard();
    // The address of a random picture on the product web site. No request
    // is sent: the site serves no such picture yet, so the toolbar keeps the
    // command hidden.
    QUrl addRandomImage() const;
    void zoomIn();
    void zoomOut();
    void zoomFit();
    // Plus or minus 15 degrees, or back to 0.
    void rotateLeft();
    void rotateRight();
    void resetRotation();
    void flip();
    // Command numbers of the toolbar: 0 add, 1 to 6, 8, 9 while a picture
    // is shown, 7 while the view is rotated.
    bool isCommandEnabled(int command) const;
    void updateCursor();
    // The private view mirrored as the flip button says, turned round while
    // "env/referenceSync" is on and the current canvas shows mirrored.
    void syncMirror();

    vask::CReferenceView m_view;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    WidgetReferencePanel* toolbar() const;
    // The view background colour of the process-wide engine's settings.
    void syncBackground();
    void refreshToolbar();

    QCursor m_spoitCursor;
    bool m_firstShow = true;
    bool m_rightDrag = false;
    int64_t m_restoreTime = 0;
};

// The toolbar: add (from a file or the clipboard), remove, zoom, fit,
// eyedropper, rotate, mirror; and the hidden random picture.
class WidgetReferencePanel : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetReferencePanel(QWidget* parent = nullptr);

    // Each command's enabled state from the view.
    void updateButtons();
    bool isPickMode() const;
    bool isFlipped() const;

    QToolBar* m_toolBar;
    QAction* m_actAdd;
    QAction* m_actRandom;
    QAction* m_actRemove;
    QAction* m_actZoomIn;
    QAction* m_actZoomOut;
    QAction* m_actZoomFit;
    QAction* m_actSpoit;
    QAction* m_actLeft;
    QAction* m_actNorot;
    QAction* m_actRight;
    QAction* m_actFlip;
    QAction* m_actFile;
    QAction* m_actClipboard;

public Q_SLOTS:
    void onAdd();
    void onAddRandom();
    void onPopFile();
    void onPopClipboard();
    void onRemove();
    void onZoomIn();
    void onZoomOut();
    void onZoomInit();
    void onLeft();
    void onNorot();
    void onRight();
    void onFlip();

private:
    // The add menu's entries: the clipboard one only while it holds an image.
    void prepareAddMenu();
    // The command on the hub's view, then the buttons updated.
    void runOnView(void (WidgetReferenceMain::*command)());
};

// The dock's widget: the toolbar above the view.
class WidgetReference : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetReference(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    WidgetReferencePanel* m_panel;
    WidgetReferenceMain* m_main;
};

// The view and toolbar of the panel the UI hub holds; null before it exists.
WidgetReferenceMain* referenceView();
WidgetReferencePanel* referenceToolbar();
