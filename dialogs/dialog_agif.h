// The animated GIF export's options: the frame rate and "Infinite Loop".
// The export stores the loop box's state after writing, and the next
// dialog of the run starts with it.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;

class DialogAGIF : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogAGIF(QWidget* parent = nullptr);

    // The rate's decimal text in the box, whether or not it lists it.
    void setFps(int fps);
    // The box's text as frames per second (FrameRateFromText).
    int getFps() const;

    // "Infinite Loop" of the last export; on at start.
    static bool& rememberedLoop();

    QComboBox* m_comboFps;
    QCheckBox* m_checkLoop;
};
