// The animated PNG export's options: the frame rate, "Make the background
// transparent", "Infinite Loop" or a "Loop Count" of 1 to 100. The export
// stores the last three after writing, and the next dialog of the run
// starts with them.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

struct ApngOptions {
    bool transparent = false;
    bool infiniteLoop = true;
    int loopCount = 1;
};

class DialogAPNG : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogAPNG(QWidget* parent = nullptr);

    // The rate's decimal text in the box, whether or not it lists it.
    void setFps(int fps);
    // The box's text as frames per second (FrameRateFromText).
    int getFps() const;
    bool isTransparent() const;
    // The three boxes' values as the export stores them.
    ApngOptions options() const;

    // The values of the last export.
    static ApngOptions& remembered();

    QComboBox* m_comboFps;
    QCheckBox* m_checkTransparent;
    QCheckBox* m_checkLoop;
    QLabel* m_labelLoopCount;
    QSpinBox* m_spinLoopCount;

public Q_SLOTS:
    // The loop count enabled exactly while the loop is not infinite.
    void onInfinite(bool on);
};
