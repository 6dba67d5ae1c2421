// The colour-management dialog: switches colour management and the CMYK
// soft proof, picks the document's RGB and CMYK profiles among the installed
// ones, the display profile, the rendering intent and black-point
// compensation. Every change goes into the current document's colour manager
// at once and the canvas redraws; the caller keeps a copy to put back when
// the dialog is cancelled.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vask {
class CColorManager;
}

class DialogCMS : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogCMS(QWidget* parent = nullptr);

    // The controls from the colour manager; the profile combo boxes keep
    // their prompt items.
    void setColorManager(vask::CColorManager* cms);

    QCheckBox* m_enable;
    // Under the switch while it cannot be turned on: what it waits for.
    QLabel* m_enableHint;
    QCheckBox* m_proof;
    QLabel* m_rgbLabel;
    QLabel* m_cmykLabel;
    QLabel* m_displayLabel;
    QComboBox* m_rgbCombo;
    QComboBox* m_cmykCombo;
    QCheckBox* m_monitor;
    QComboBox* m_intentCombo;
    QCheckBox* m_blackPoint;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void onEnabled(bool on);
    void onProof(bool on);
    void onComboRGB(int index);
    void onComboCMYK(int index);
    void onCheckMonitor(bool on);
    void onComboIntent(int index);
    void onBlackPoint(bool on);
    void onICCFolder(bool checked);

private:
    // Index 0 does nothing, 1 empties the slot, 2 + i loads the i-th file.
    void chooseProfile(int index, bool cmyk);
    void updateProofEnabled(vask::CColorManager* cms);
    void updateEnableHint(vask::CColorManager* cms);
};
