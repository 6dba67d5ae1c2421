// The animation playback window: one per run, shown and hidden by the
// Animation menu. Its frame-rate choice and its frame strip exist; the frame
// view, the frame slider, the play controls and the playback timer do not
// yet.
#pragma once

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <vector>

class QComboBox;

// The frame-rate list, also offered by the new-canvas dialog's animation
// page: 13 entries from "60 fps (16 ms)" down to " 1 fps (1000 ms)", 20
// visible items, "10 fps (100 ms)" selected.
void fillFpsCombo(QComboBox* combo);
// The frame rate of an entry; 8 for an index outside the list.
int fpsFromIndex(int index);
// Selects the entry of the frame rate; a rate not in the list leaves the
// combo as it is.
void setFpsComboIndex(QComboBox* combo, int fps);

class DialogOnionPlay : public QDialog
{
    Q_OBJECT

public:
    explicit DialogOnionPlay(QWidget* parent = nullptr);

    // Every cached frame image shrinks to 1 x 1 and is marked not rendered,
    // so that the strip renders its frames anew.
    void resetFrames();

    // Shows the frame rate in the rate list (a rate the list lacks changes
    // nothing); a changed entry is handled as the user's choice.
    void setFps(int fps);
    void setFpsIndex(int index);
    int fpsIndex() const;

    // The frame strip's images and whether each is rendered.
    std::vector<QImage> frames;
    std::vector<uint8_t> rendered;

private Q_SLOTS:
    // The chosen rate becomes the current document's animation rate.
    void onCombo(int index);

private:
    QComboBox* m_fpsCombo = nullptr;
};
