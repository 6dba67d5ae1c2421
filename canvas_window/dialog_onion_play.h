// The animation playback window: one per run, shown and hidden by the
// Animation menu. It plays the current document's frames in its frame view
// at the chosen rate, looping, lets the artist step through them while
// paused, and makes a shown frame the current layer.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <deque>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSliderHD;
class QTimer;
class WidgetOnionFrame;

// The frame-rate list, also offered by the new-canvas dialog's animation
// page: 13 entries from "60 fps (16 ms)" down to " 1 fps (1000 ms)", 20
// visible items, "10 fps (100 ms)" selected.
void fillFpsCombo(QComboBox* combo);
// The frame rate of an entry; 8 for an index outside the list.
int fpsFromIndex(int index);
// Selects the entry of the frame rate; a rate not in the list leaves the
// combo as it is.
void setFpsComboIndex(QComboBox* combo, int fps);

// The window title after a shown frame: "[3/12] 11.9 fps, 23.44 MB
// (Building cache...)" while playing with frames still to render,
// "[3/12] 23.44 MB" while paused.
QString playbackTitle(int shownFrame, int frameCount, bool playing, double meanIntervalMs, uint64_t cacheBytes,
                      bool buildingCache);

class DialogOnionPlay : public QDialog
{
    Q_OBJECT

public:
    explicit DialogOnionPlay(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Shows the frame rate in the rate list (a rate the list lacks changes
    // nothing); a changed entry is handled as the user's choice.
    void setFps(int fps);
    void setFpsIndex(int index);
    int fpsIndex() const;
    // The timer's interval follows the rate list's entry.
    void followFpsCombo();

    // Shows frame n of the frame list without moving on.
    void goToFrame(int n);
    // While paused: the previous frame, the last one before the first.
    void prevFrame();
    // While paused: the next frame, the first one after the last.
    void nextFrame();
    // Repaints, moves the slider to the shown frame and rebuilds the title.
    void updateStatus();

    WidgetOnionFrame* frameView() const { return m_view; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    // The chosen rate sets the timer and becomes the current document's rate.
    void onCombo(int index);
    void onCheckHQ();
    void onButtonActive(bool checked);
    void onCheckPlay();
    void onSlider(int value);
    void timerAnim();

private:
    bool isHighQuality() const;
    bool isPlaying() const;

    WidgetOnionFrame* m_view;
    QSliderHD* m_slider;
    QComboBox* m_fpsCombo;
    QCheckBox* m_highQuality;
    QPushButton* m_activate;
    QCheckBox* m_play;
    QTimer* m_timer;
    // The times of the latest status updates, oldest first, at most 8.
    std::deque<uint32_t> m_tickTimes;
};

// Empties the frame view's cache of the playback window.
void clearPlaybackCache(DialogOnionPlay* window);
// Makes the layer of frame n the current layer of the current canvas;
// nothing for a frame outside the list.
void activatePlaybackFrame(int n);
