/*
 * Turns the knobs of two trackbars into level parameters and runs them as a canvas preview or as
 * the final filter. The trackbar callbacks carry no dialog argument, so they reach the open dialog
 * through a static pointer; a press, move or release redraws the histogram and then the preview.
 * The mode picks between the level filter and the line extraction, and both take their values from
 * levelParam().
 */
#include "canvas_dialogs/filter/dialog_filter_level.h"

#include "_manga/filter/filter_colour_ops.h"
#include "canvas_dialogs/filter/widget_histogram.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/widget_level_trackbar.h"
#include "text/text_tables.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

void setCallbacks(WidgetLevelTrackbar* trackbar)
{
    trackbar->m_onPress = DialogFilterLevel::trackbarChanged;
    trackbar->m_onMove = DialogFilterLevel::trackbarChanged;
    trackbar->m_onRelease = DialogFilterLevel::trackbarChanged;
}

} // namespace

double levelGamma(double black, double middle, double white)
{
    // For black 0 and white 255 the centre is 128, so a midpoint of 127 to 129 gives exactly 1.0.
    // At 64, t is 64 / 256 = 0.25 and the gamma 0.5; at 192, t is 0.75 and the gamma 3. Both
    // halves meet at 1 when t is 0.5.
    const int centre = static_cast<int>((black + white + 1) / 2);
    const int offset = centre - static_cast<int>(middle);
    if (offset >= -1 && offset <= 1)
        return 1.0;
    // The + 1 keeps the divisor above zero when black and white coincide.
    const double t = (middle - black) / (white + 1 - black);
    return t < 0.5 ? 2 * t : 8 * (t - 0.5) + 1;
}

TFilterDialogPlace DialogFilterLevel::s_place;
DialogFilterLevel* DialogFilterLevel::s_dialog = nullptr;

DialogFilterLevel::DialogFilterLevel(int mode, QWidget* parent)
    : DialogFilterFrame(parent, &s_place, TFilterFrameValues()), m_mode(mode)
{
    s_dialog = this;
    m_histogram = new WidgetHistogram(this);
    m_input = new WidgetLevelTrackbar(3, this);
    // Built in both modes, because levelParam() reads its two knobs even while line extraction
    // keeps the trackbar hidden.
    m_output = new WidgetLevelTrackbar(2, this);
    setCallbacks(m_input);
    setCallbacks(m_output);
    m_layout->addWidget(m_histogram);
    addRow({{new QLabel(textFilter(0)), 1}, {m_input, 3}});
    if (mode == 0)
        addRow({{new QLabel(textFilter(1)), 1}, {m_output, 3}});
    else
        m_output->hide();
    finishFrame(textFilter(mode == 0 ? 2 : 3));
    m_histogram->calcHistogram();
}

DialogFilterLevel::~DialogFilterLevel()
{
    // A newer dialog may already have taken the pointer, and then it must stay.
    if (s_dialog == this)
        s_dialog = nullptr;
}

vask::TLevelParam DialogFilterLevel::levelParam() const
{
    const vask::CLevelTrackbar& in = m_input->m_model;
    const vask::CLevelTrackbar& out = m_output->m_model;
    vask::TLevelParam param;
    param.m_inputBlack = in.GetValue(0) / 255;
    param.m_inputMid = in.GetValue(1) / 255;
    param.m_inputWhite = in.GetValue(2) / 255;
    param.m_outputBlack = out.GetValue(0) / 255;
    param.m_outputWhite = out.GetValue(1) / 255;
    // The gamma takes the undivided values, since levelGamma() counts in steps of one level.
    param.m_gamma = levelGamma(in.GetValue(0), in.GetValue(1), in.GetValue(2));
    return param;
}

void DialogFilterLevel::updateHistogram()
{
    m_histogram->drawHistogram(static_cast<int>(m_input->m_model.GetValue(0)),
                               static_cast<int>(m_input->m_model.GetValue(2)));
    m_histogram->repaint();
}

void DialogFilterLevel::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    if (m_mode == 0)
        vask::PreviewFilterLevel(canvas->mangaCanvas(), levelParam());
    else
        vask::PreviewFilterLineExt(canvas->mangaCanvas(), levelParam());
    canvas->repaintDirty();
}

void DialogFilterLevel::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const vask::TLevelParam param = levelParam();
    processTimed(canvas, QStringLiteral("Level: "), true, [&] {
        if (m_mode == 0)
            vask::DoFilterLevel(canvas->mangaCanvas(), param, reportProgress);
        else
            vask::DoFilterLineExt(canvas->mangaCanvas(), param, reportProgress);
    });
}

void DialogFilterLevel::trackbarChanged()
{
    // A callback that arrives with no dialog registered has nothing to update.
    if (s_dialog == nullptr)
        return;
    s_dialog->updateHistogram();
    s_dialog->updatePreview();
}

void DialogFilterLevel::showEvent(QShowEvent* event)
{
    DialogFilterFrame::showEvent(event);
    updateHistogram();
    updatePreview();
}

// The preview does not depend on the dialog's size, so only the histogram is redrawn.
void DialogFilterLevel::resizeEvent(QResizeEvent* event)
{
    DialogFilterFrame::resizeEvent(event);
    updateHistogram();
}
