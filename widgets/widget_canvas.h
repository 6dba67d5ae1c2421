// The canvas window of one document. Only what the main window's refresh,
// transform commands and menus call exists yet.
#pragma once

#include <QWidget>

namespace vask {
class CMangaCanvas;
class CMangaDocHolder;
} // namespace vask

class WidgetCanvas : public QWidget
{
    Q_OBJECT

public:
    // A window over a new document when holder is null, else a further view
    // of the holder's document.
    explicit WidgetCanvas(QWidget* parent = nullptr, vask::CMangaDocHolder* holder = nullptr);
    ~WidgetCanvas() override;

    // The canvas controller of the window's document.
    vask::CMangaCanvas* mangaCanvas() const { return m_canvas; }
    // Set once the window has been added to the document area.
    bool isReady() const { return m_ready; }
    // True while the window records a time-lapse.
    bool isRecordingLapse() const { return m_recordingLapse; }

    // Repaints the view's pending dirty rectangles without redrawing the view.
    void repaintDirty();
    // Sizes the view to the widget, places scroll bars and rulers, redraws.
    void updateLayout();
    // Applies an active free transform to the layers and records it for undo.
    void applyTransform();
    // Drops an active free transform: the layers get their pixels back.
    void cancelTransform();
    // Hides the free and the mesh transform bars when shown.
    void hideTransformBars();
    // A full redraw when any debug display switch of the settings is on.
    void refreshDebugOverlays();

public Q_SLOTS:
    // Full redraw of the view and repaint.
    void onUpdate();
    // Marks the view's display caches dirty, then onUpdate.
    void onUpdateDirty();

private:
    vask::CMangaCanvas* m_canvas;
    bool m_ready = false;
    bool m_recordingLapse = false;
};
