// The options of an image export: the file format, a size limit the picture
// is shrunk into, black or white for tinted 1-bit and 8-bit layers, and the
// JPEG quality. The format, the limit flag and the quality stay for the rest
// of the run, also after a cancelled dialog; the limit size goes to the
// settings ("exportDialog/width", "exportDialog/height") when it is read.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class DialogExport : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogExport(QWidget* parent = nullptr);

    // 0 24-bit PNG, 1 transparent PNG, 2 JPEG, 3 BMP.
    int getFormat() const;
    bool isForceBlackWhite() const;
    // 1..100.
    int getJpegQuality() const;
    // False, leaving width and height alone, while the limit box is off.
    // Otherwise both receive their edit's text as a decimal number (0 for
    // no number); false when either is no number, else the two are stored
    // in the settings and the answer is true.
    bool getSizeLimit(int& width, int& height) const;

    // The width and height edits enabled exactly while the limit is on.
    void updateLimit();
    // The quality row and the JPEG notes shown only for JPEG; the dialog
    // takes its new size.
    void updateFormat();
    // The slider's value beside it, and kept for the next dialog.
    void updateJpegLabel();

    QComboBox* m_comboFormat;
    QCheckBox* m_checkLimit;
    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QCheckBox* m_checkForce;
    QLabel* m_labelQuality;
    QSlider* m_sliderQuality;
    QLabel* m_labelQualityValue;
    QLabel* m_labelNote1;
    QLabel* m_labelNote2;

public Q_SLOTS:
    void onCheckLimit(bool on);
    void onFormat(int index);
    void onJpegSliderChanged(int value);
};
