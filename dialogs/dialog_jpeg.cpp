/*
 * Pairs a quality slider with a label showing its number. setQuality and the slider's valueChanged
 * signal both end in updateLabel, which reads the slider and not the requested value, so a request
 * of 3 shows as 5.
 */
#include "dialogs/dialog_jpeg.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const int kJpegSaveSettings = 0;
const int kJpegQualityCaption = 3;
const int kJpegNote1 = 4;
const int kJpegNote2 = 5;

} // namespace

DialogJpeg::DialogJpeg(QWidget* parent)
    : OptionDialog(parent), m_sliderQuality(new QSlider(Qt::Horizontal)), m_labelQualityValue(new QLabel)
{
    m_sliderQuality->setRange(5, 100);
    QHBoxLayout* qualityRow = addRow();
    qualityRow->addWidget(new QLabel(textSaveOption(kJpegQualityCaption)), 1);
    qualityRow->addWidget(m_sliderQuality, 3);
    qualityRow->addWidget(m_labelQualityValue, 1);
    m_top->addWidget(new QLabel(textSaveOption(kJpegNote1)));
    m_top->addWidget(new QLabel(textSaveOption(kJpegNote2)));
    addOkCancelRow();
    installLayout(textSaveOption(kJpegSaveSettings) + QStringLiteral(" (JPEG)"), QSize(vask::ScaleUI(100), 1));
    connect(m_sliderQuality, SIGNAL(valueChanged(int)), this, SLOT(onSliderChange(int)));
}

void DialogJpeg::setQuality(int quality)
{
    m_sliderQuality->setValue(quality);
    // The slider emits valueChanged only when its value changes. A new slider already stands at 5
    // and the label is still empty, so setQuality(5) would leave it empty without this direct
    // call.
    updateLabel();
}

int DialogJpeg::getQuality() const
{
    return m_sliderQuality->value();
}

void DialogJpeg::updateLabel()
{
    m_labelQualityValue->setText(QString::number(m_sliderQuality->value()));
}

void DialogJpeg::onSliderChange(int)
{
    updateLabel();
}
