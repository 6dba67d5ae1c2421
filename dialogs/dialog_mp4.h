// The MP4 export's options: the video's frame rate, picked from a list or
// typed.
#pragma once

#include "dialogs/option_dialog.h"

class QComboBox;

class DialogMP4 : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogMP4(QWidget* parent = nullptr);

    // The box's text read as frames per second (FrameRateFromText).
    int frameRate() const;
    // The number as the box's text, whether or not the list holds it.
    void setFrameRate(int fps);

private:
    QComboBox* m_frameRateBox;
};
