#include "dialogs/dialog_mp4.h"

#include "_manga/core/ui_scale.h"
#include "dialogs/frame_rate_combo.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const int kGeneralMp4Settings = 2705;

} // namespace

DialogMP4::DialogMP4(QWidget* parent) : OptionDialog(parent), m_frameRateBox(NewFrameRateCombo())
{
    QHBoxLayout* rateRow = addRow();
    rateRow->addWidget(m_frameRateBox);
    rateRow->addWidget(new QLabel(QStringLiteral("fps")));
    addOkCancelRow();
    installLayout(textGeneral(kGeneralMp4Settings), QSize(vask::ScaleUI(240), 1));
}

int DialogMP4::frameRate() const
{
    return FrameRateFromText(m_frameRateBox->currentText());
}

void DialogMP4::setFrameRate(int fps)
{
    SetFrameRateText(m_frameRateBox, fps);
}
