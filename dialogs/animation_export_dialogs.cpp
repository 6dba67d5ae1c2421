// The option dialogs of the animation exports and of the animated PNG
// conversion.
#include "_manga/core/ui_scale.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_convert_gif.h"
#include "dialogs/dialog_open_apng.h"
#include "dialogs/frame_rate_combo.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Ids handed to textGeneral for the titles and captions below; the unit "fps" is a literal
// instead.
const int kAnimApngTitle = 2700;
const int kAnimTransparent = 2701;
const int kAnimGifTitle = 2702;
const int kAnimInfiniteLoop = 2703;
const int kAnimLoopCount = 2704;
const int kConvertTitle = 3300;
const int kConvertFit = 3301;
const int kConvertSeconds = 3302;
const int kOpenApngTitle = 3400;
const int kOpenApngConvert = 3401;
const int kOpenApngCanvas = 3402;

// The frame-rate row: the box and "fps".
void addFpsRow(QHBoxLayout* row, QComboBox* box)
{
    // Neither widget needs a parent here: Qt gives them one when the row's layout is part of a
    // dialog's layout, and that dialog then deletes them.
    row->addWidget(box);
    row->addWidget(new QLabel(QStringLiteral("fps")));
}

} // namespace

// ---- animated GIF ----

DialogAGIF::DialogAGIF(QWidget* parent)
    : OptionDialog(parent), m_comboFps(NewFrameRateCombo()), m_checkLoop(new QCheckBox(textGeneral(kAnimInfiniteLoop)))
{
    // Only read here. Cancelling the dialog leaves the remembered flag as it was, since the class
    // itself does not write it.
    m_checkLoop->setChecked(rememberedLoop());
    addFpsRow(addRow(), m_comboFps);
    m_top->addWidget(m_checkLoop);
    addOkCancelRow();
    installLayout(textGeneral(kAnimGifTitle), QSize(vask::ScaleUI(240), 1));
}

void DialogAGIF::setFps(int fps)
{
    SetFrameRateText(m_comboFps, fps);
}

int DialogAGIF::getFps() const
{
    return FrameRateFromText(m_comboFps->currentText());
}

// Hands out a reference to a function-local static, so assigning through it changes what the next
// dialog starts with. The value lasts for the run and is not written to any settings here.
bool& DialogAGIF::rememberedLoop()
{
    static bool loop = true;
    return loop;
}

// ---- animated PNG ----

DialogAPNG::DialogAPNG(QWidget* parent)
    : OptionDialog(parent), m_comboFps(NewFrameRateCombo()), m_checkTransparent(new QCheckBox(textGeneral(kAnimTransparent))),
      m_checkLoop(new QCheckBox(textGeneral(kAnimInfiniteLoop))), m_labelLoopCount(new QLabel(textGeneral(kAnimLoopCount))),
      m_spinLoopCount(new QSpinBox)
{
    const ApngOptions& last = remembered();
    m_checkTransparent->setChecked(last.transparent);
    m_checkLoop->setChecked(last.infiniteLoop);
    // The range has to come before the value: a new QSpinBox stops at 99, so a remembered count of
    // 100 would be cut to 99.
    m_spinLoopCount->setRange(1, 100);
    m_spinLoopCount->setValue(last.loopCount);
    addFpsRow(addRow(), m_comboFps);
    m_top->addWidget(m_checkTransparent);
    m_top->addWidget(m_checkLoop);
    QHBoxLayout* countRow = addRow();
    countRow->addWidget(m_labelLoopCount);
    countRow->addWidget(m_spinLoopCount);
    addOkCancelRow();
    installLayout(textGeneral(kAnimApngTitle), QSize(vask::ScaleUI(240), 1));
    // Called directly because the box was ticked before the signal was connected. With the default
    // options the loop is infinite, so the count starts disabled.
    onInfinite(last.infiniteLoop);
    connect(m_checkLoop, SIGNAL(toggled(bool)), this, SLOT(onInfinite(bool)));
}

void DialogAPNG::setFps(int fps)
{
    SetFrameRateText(m_comboFps, fps);
}

int DialogAPNG::getFps() const
{
    return FrameRateFromText(m_comboFps->currentText());
}

bool DialogAPNG::isTransparent() const
{
    return m_checkTransparent->isChecked();
}

ApngOptions DialogAPNG::options() const
{
    // The values fill ApngOptions in the order of its fields; swapping the two bools there would
    // swap their meaning here without a compile error. The count is returned even while the loop
    // is infinite, e.g. {false, true, 1}, so test infiniteLoop before using it.
    return ApngOptions{isTransparent(), m_checkLoop->isChecked(), m_spinLoopCount->value()};
}

ApngOptions& DialogAPNG::remembered()
{
    static ApngOptions last;
    return last;
}

void DialogAPNG::onInfinite(bool on)
{
    // Disabling keeps the number, so unticking the loop box brings back the count entered before.
    m_labelLoopCount->setEnabled(!on);
    m_spinLoopCount->setEnabled(!on);
}

// ---- animated PNG to GIF ----

DialogConvertGif::DialogConvertGif(QWidget* parent)
    : OptionDialog(parent), m_labelSource(new QLabel), m_labelLength(new QLabel),
      m_checkFit(new QCheckBox(textGeneral(kConvertFit))), m_comboSeconds(new QComboBox)
{
    m_checkFit->setChecked(true);
    // Editable, so a length outside the five listed can be typed. No validator is set here, so
    // whoever reads the text must cope with one that is not a number.
    m_comboSeconds->setEditable(true);
    for (const char* seconds : {"5", "10", "15", "30", "60"})
        m_comboSeconds->addItem(QLatin1String(seconds));
    m_comboSeconds->setCurrentText(QStringLiteral("10"));
    m_top->addWidget(m_labelSource);
    m_top->addWidget(m_labelLength);
    m_top->addSpacing(vask::ScaleUI(10));
    m_top->addWidget(m_checkFit);
    QHBoxLayout* secondsRow = addRow();
    // Stretch factors 3, 1 and 8 share the row in twelfths: about a quarter for the box, with two
    // thirds left blank at the end.
    secondsRow->addWidget(m_comboSeconds, 3);
    secondsRow->addWidget(new QLabel(textGeneral(kConvertSeconds)), 1);
    secondsRow->addStretch(8);
    addOkCancelRow();
    m_top->addStretch();
    installLayout(textGeneral(kConvertTitle), QSize(vask::ScaleUI(450), vask::ScaleUI(100)));
    // clicked reports the user's clicks but not setChecked, so code that changes the box must also
    // call onCheckShort. The initial states already agree: ticked and enabled.
    connect(m_checkFit, SIGNAL(clicked(bool)), this, SLOT(onCheckShort(bool)));
}

void DialogConvertGif::onCheckShort(bool on)
{
    m_comboSeconds->setEnabled(on);
}

// ---- opening an animated PNG ----

DialogOpenApng::DialogOpenApng(QWidget* parent)
    : OptionDialog(parent), m_radioConvert(new QRadioButton(textGeneral(kOpenApngConvert))),
      m_radioCanvas(new QRadioButton(textGeneral(kOpenApngCanvas)))
{
    // Radio buttons with the same parent exclude each other, so with one ticked at the start there
    // is always exactly one choice.
    m_radioConvert->setChecked(true);
    m_top->addWidget(m_radioConvert);
    m_top->addWidget(m_radioCanvas);
    addOkCancelRow();
    m_top->addStretch();
    installLayout(textGeneral(kOpenApngTitle), QSize(vask::ScaleUI(400), vask::ScaleUI(50)));
}
