/*
 * Shows the current brush's size, opacity, stabilizer, anti-aliasing and option parameters, and
 * writes the user's changes back into that brush. updateControl carries values from the brush to
 * the widgets, while the slots and the bar callbacks carry them the other way and then refresh the
 * brush list and the preview. The bars call plain functions, which reach the strip through
 * s_instance. Option sliders are the exception to immediate writing: their value waits for the
 * release or for onTimer, whichever comes first. Most entry points do nothing when there is no
 * current brush.
 */
#include "panels/widget_brush_control.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "canvas_window/widget_canvas.h"
#include "controls/map_trackbar.h"
#include "controls/scroll_helpers.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "controls/widget_trackbar_simple.h"
#include "dialogs/dialog_brush_edit_captions.h"
#include "host/window_host.h"
#include "panels/dialog_brush_edit.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_preview.h"
#include "text/core_text.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

WidgetBrushControl* WidgetBrushControl::s_instance = nullptr;

namespace {

// Wheel deltas of every strip add up here until a notch of 120 is reached.
int s_brushWheelSum = 0;

// Both limits are inclusive. A NaN loses the comparison inside std::max and so comes out as the
// minimum.
double clampBrushSize(double size)
{
    return std::min(vask::kMaxBrushSize, std::max(vask::kMinBrushSize, size));
}

// Whole pixels from 15 on, else one decimal at most.
QString brushSizeFieldText(double size)
{
    // The cast cuts and does not round: 20.7 is shown as 20.
    if (size >= 15.0)
        return QString::number(static_cast<int>(size));
    // Rounds to the nearest tenth, so 2.34 gives 23 and is shown as 2.3, while 14.96 gives 150 and
    // is shown as 15. The six significant digits of the format hide binary leftovers such as
    // 0.30000000000000004 for 3 tenths.
    const int tenths = static_cast<int>(std::floor(size * 10.0 + 0.5));
    return QString::number(tenths * 0.1, 'g', 6);
}

WidgetCanvas* stripCanvas()
{
    CWindowHost* window = UIHub::instance()->m_mainWindow;
    return window != nullptr ? window->currentCanvas() : nullptr;
}

// The size sample is always redrawn, the stroke only on request, so that a size drag can leave the
// stroke for its release.
void renderStripPreview(bool stroke)
{
    if (WidgetBrushPreview* preview = UIHub::instance()->m_widgetBrushPreview) {
        if (stroke)
            preview->renderStroke();
        preview->renderSize();
    }
}

WidgetBrushList* stripBrushList()
{
    WidgetBrush* brush = UIHub::instance()->m_widgetBrush;
    return brush != nullptr ? brush->list : nullptr;
}

// The current brush's thumbnail and the list, after a bar was let go.
void refreshStripThumb()
{
    if (WidgetBrushList* list = stripBrushList()) {
        // The cached thumbnail is renewed before the list is asked to redraw.
        list->updateCurrentThumbCache();
        list->update();
    }
}

} // namespace

// Item 0 is -1, items 1 to 41 are 0 to 40, and items 42 to 47 are 50 to 100. For example 40 gives
// 41, and 70 gives 30 / 10 + 41 = 44. The division drops the remainder, so a value between two
// tens lands on the lower item: 57 gives 42, the item 50.
int StabilizerToIndex(int value)
{
    return value <= 40 ? value + 1 : (value - 40) / 10 + 41;
}

// The inverse of StabilizerToIndex for every listed value: 41 gives 40, 42 gives 420 - 370 = 50,
// and 47 gives 100. Both formulas depend on the order in which buildRows fills the combo box.
int StabilizerFromIndex(int index)
{
    return index < 42 ? index - 1 : index * 10 - 370;
}

void CustomScrollArea::wheelEvent(QWheelEvent* event)
{
    const QScrollBar* bar = verticalScrollBar();
    const int delta = event->angleDelta().y();
    // An event that is not accepted travels on to the parent, and the strip around this area turns
    // wheel events into brush size steps. Accepting it here keeps a scroll past the end from
    // resizing the brush. When everything fits, minimum and maximum are equal and turns in both
    // directions stop here.
    if ((delta > 0 && bar->value() == bar->minimum()) || (delta < 0 && bar->value() == bar->maximum())) {
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

WidgetBrushControl::WidgetBrushControl(QWidget* parent)
    : QWidget(parent),
      m_sizeBar(new WidgetTrackbarSimple2(this)),
      m_opacityBar(new WidgetTrackbarSimple(this)),
      m_sizeEdit(new QLineEdit(QStringLiteral("xxx"), this)),
      m_opacityLabel(new QLabel(QStringLiteral("100%"), this)),
      m_stabilizerCombo(new QComboBox(this)),
      m_aaCombo(new QComboBox(this)),
      m_optionArea(new CustomScrollArea(this)),
      m_optionLayout(new QVBoxLayout()),
      m_optionPage(new QWidget()),
      m_scriptHint(new QLabel(QString::fromStdU16String(GetMessageText(32))))
{
    // The bar callbacks carry no object, so they find the strip here. The strip created last wins.
    s_instance = this;
    setupSizeTrackbar(m_sizeBar->m_model);
    // Press and move share one handler, so a plain click on the bar already sets the value.
    m_sizeBar->m_onPress = m_sizeBar->m_onMove = &onSizeBarDrag;
    m_sizeBar->m_onRelease = &onSizeBarRelease;
    m_opacityBar->m_model.SetRange(1, 100, 100);
    m_opacityBar->m_onPress = m_opacityBar->m_onMove = &onOpacityBarDrag;
    m_opacityBar->m_onRelease = &onOpacityBarRelease;
    auto* layout = new QVBoxLayout(this);
    buildRows(layout);
    // The panel keeps room for every caption and choice of its rows in full;
    // the option area below wraps its hint and shares its rows by stretch.
    setMinimumWidth(fullHintWidth(layout));
    // Measured before the option area joins the layout, so that the area does not add to the
    // minimum height.
    const int rowsHeight = layout->minimumSize().height();
    buildOptionArea();
    layout->addWidget(m_optionArea, 0);
    layout->addStretch();
    setMinimumHeight(std::max(vask::ScaleUI(130), rowsHeight));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    // The connections come after buildRows on purpose. The first item added to an empty combo box
    // makes index 0 current and emits currentIndexChanged, which would otherwise write -1 and 0
    // into the current brush.
    connect(m_sizeEdit, SIGNAL(textEdited(QString)), this, SLOT(onEditChange()));
    connect(m_stabilizerCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onStabilizer(int)));
    connect(m_aaCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onAA(int)));
}

WidgetBrushControl::~WidgetBrushControl()
{
    // Only the registered strip clears the pointer, so destroying an older one does not cut the
    // callbacks off from a newer one.
    if (s_instance == this)
        s_instance = nullptr;
}

void WidgetBrushControl::buildRows(QVBoxLayout* layout)
{
    m_sizeEdit->setMaximumWidth(vask::ScaleUI(35));
    // The validator restricts what can be typed, and standard notation rules out exponents such as
    // 1e3. The limits of the stored size come from clampBrushSize.
    auto* validator = new QDoubleValidator(1, 1000, 1, m_sizeEdit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    m_sizeEdit->setValidator(validator);
    m_sizeEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    auto* sizeRow = new QHBoxLayout();
    sizeRow->addWidget(m_sizeBar, 100);
    sizeRow->addWidget(m_sizeEdit, 0);
    auto* opacityRow = new QHBoxLayout();
    opacityRow->addWidget(m_opacityBar, 0);
    opacityRow->addWidget(m_opacityLabel, 0);
    m_stabilizerCombo->addItem(textGeneral(2201));
    // The order of these items is the mapping that StabilizerToIndex and StabilizerFromIndex
    // compute; a change here needs the same change there.
    for (int v = 0; v <= 40; ++v)
        m_stabilizerCombo->addItem(QString::number(v));
    for (int v = 50; v <= 100; v += 10)
        m_stabilizerCombo->addItem(QString::number(v));
    m_stabilizerCombo->setMaxVisibleItems(50);
    // The item index is stored as m_aa without conversion, so the order of these three is part of
    // the brush data.
    m_aaCombo->addItems({textGeneral(2201), textGeneral(2206), textGeneral(2207)});
    m_aaCombo->setMaxVisibleItems(3);
    const struct {
        QString text;
        QComboBox* combo;
    } comboRows[] = {{textTool(21), m_stabilizerCombo}, {textGeneral(2205), m_aaCombo}};
    layout->addLayout(sizeRow);
    layout->addLayout(opacityRow);
    // Each caption above its choice, so that the panel fits a narrow column.
    for (const auto& row : comboRows) {
        layout->addWidget(new QLabel(row.text, this));
        layout->addWidget(row.combo);
    }
}

// All kOptionRows rows are built once, and updateOptions only shows, hides and fills them. The
// page takes over the layout, and the scroll area takes over the page, which is how these objects
// made without a parent get their owner.
void WidgetBrushControl::buildOptionArea()
{
    m_optionArea->setContentsMargins(0, 0, 0, 0);
    m_optionArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_optionArea->setFrameShape(QFrame::NoFrame);
    m_optionArea->setWidgetResizable(true);
    m_optionPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_optionPage->setLayout(m_optionLayout);
    m_optionLayout->setContentsMargins(2, 2, 2, 2);
    m_scriptHint->setWordWrap(true);
    m_scriptHint->setAlignment(Qt::AlignCenter);
    m_optionLayout->addWidget(m_scriptHint);
    for (int i = 0; i < kOptionRows; ++i) {
        m_rowLayout[i] = new QHBoxLayout();
        m_caption[i] = new QLabel(QStringLiteral("Option"));
        m_slider[i] = new QSlider(Qt::Horizontal);
        // Slider and check box share one place in the row with equal stretch, and updateOptions
        // shows at most one of them.
        m_slider[i]->setMinimumHeight(vask::ScaleUI(16));
        m_check[i] = new QCheckBox();
        m_check[i]->hide();
        m_valueLabel[i] = new QLabel(QStringLiteral("100"));
        m_rowLayout[i]->addWidget(m_caption[i], 3);
        m_rowLayout[i]->addWidget(m_slider[i], 6);
        m_rowLayout[i]->addWidget(m_check[i], 6);
        m_rowLayout[i]->addWidget(m_valueLabel[i], 2);
        m_optionLayout->addLayout(m_rowLayout[i], 0);
        // A moving slider only marks its value as pending; letting go stores it at once. The check
        // box uses clicked, which setChecked does not emit, so filling the rows from the brush
        // does not store anything.
        connect(m_slider[i], SIGNAL(valueChanged(int)), this, SLOT(onSlider(int)));
        connect(m_slider[i], SIGNAL(sliderReleased()), this, SLOT(onOption()));
        connect(m_check[i], SIGNAL(clicked()), this, SLOT(onOption()));
    }
    m_optionLayout->addStretch();
    m_optionArea->setWidget(m_optionPage);
}

// The height of 1 has no weight, because the vertical size policy is Ignored; the constructor's
// minimum height sets the lower bound.
QSize WidgetBrushControl::sizeHint() const
{
    return QSize(vask::ScaleUI(240), 1);
}

bool WidgetBrushControl::isSizeDragging() const
{
    return m_sizeBar->m_model.IsDragging();
}

// Copies the brush into all widgets. It may be called from a bar's own drag handler, because that
// handler stores the new value in the brush first.
void WidgetBrushControl::updateControl()
{
    const vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    m_sizeBar->m_model.SetValue(brush->m_curR);
    m_opacityBar->m_model.SetValue(0, brush->m_alpha * 100.0);
    update();
    m_sizeBar->update();
    m_opacityBar->update();
    // The field is connected through textEdited, which setText does not emit, so this does not run
    // onEditChange.
    m_sizeEdit->setText(brushSizeFieldText(brush->m_curR));
    // Adding 0.5 before the cut matters: 0.29 * 100.0 is slightly below 29 and would be shown as
    // 28.
    m_opacityLabel->setText(QString::number(static_cast<int>(std::floor(brush->m_alpha * 100.0 + 0.5))) +
                            QStringLiteral(" %"));
    // A changed index emits currentIndexChanged, so onStabilizer, and onAA below, run from here
    // and write into the same brush. For a value that has its own item this stores what was there
    // already.
    m_stabilizerCombo->setCurrentIndex(StabilizerToIndex(brush->m_correction));
    m_aaCombo->setCurrentIndex(brush->m_unified.m_blocks[0].m_aa);
    updateOptions();
}

void WidgetBrushControl::onStabilizer(int index)
{
    if (vask::CBrushInfo* brush = currentBrush()) {
        const int value = StabilizerFromIndex(index);
        // A combo box without a selection reports index -1, which converts to -2 and is raised to
        // -1 here.
        brush->m_correction = value < -1 ? -1 : std::min(value, 100);
    }
}

void WidgetBrushControl::onAA(int index)
{
    if (vask::CBrushInfo* brush = currentBrush())
        brush->m_unified.m_blocks[0].m_aa = index;
}

void WidgetBrushControl::updateOptions()
{
    const vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    const vask::TBrushParams& params = brush->m_params;
    // The count comes from the brush and is held to 0 .. kOptionRows, because it bounds the
    // indexes into the widget arrays.
    const int n = std::min(std::max(params.m_count, 0), kOptionRows);
    const bool severalTips = brush->m_unified.m_blocks[0].GetTipCount() > 1;
    for (int i = 0; i < kOptionRows; ++i) {
        // Setting the range and value would emit valueChanged and mark the option as pending, as
        // if the user had moved the slider.
        const QSignalBlocker blockSlider(m_slider[i]);
        m_caption[i]->setVisible(i < n);
        m_valueLabel[i]->setVisible(i < n);
        if (i >= n) {
            m_slider[i]->hide();
            m_check[i]->hide();
            continue;
        }
        // An option whose maximum is 1 is shown as a check box, without a number beside it; the
        // others get the slider.
        const bool isCheck = params.m_max[i] == 1;
        m_check[i]->setVisible(isCheck);
        m_slider[i]->setVisible(!isCheck);
        m_valueLabel[i]->setVisible(!isCheck);
        // The range is set before the value, because a slider clamps its value to the range it has
        // at that moment.
        m_slider[i]->setMaximum(params.m_max[i]);
        m_slider[i]->setMinimum(params.m_min[i]);
        m_slider[i]->setValue(params.m_value[i]);
        m_check[i]->setChecked(params.m_value[i] == 1);
        const QString caption = QString::fromStdU16String(params.m_caption[i]);
        m_caption[i]->setText(caption);
        m_caption[i]->setToolTip(caption);
        // The shown number may be shifted from the stored one: value 3 with offset 1 reads 4.
        // updateOptionValueLabels applies the same shift.
        m_valueLabel[i]->setText(QString::number(params.m_value[i] + params.m_shownOffset[i]));
        // An option that needs images stays visible but disabled until the brush has more than one
        // tip.
        const bool enabled = params.m_needsImages[i] == 0 || severalTips;
        m_caption[i]->setEnabled(enabled);
        m_check[i]->setEnabled(enabled);
        m_slider[i]->setEnabled(enabled);
    }
    m_scriptHint->setVisible(brush->GetType() == vask::kBrushProgram && params.m_useBase != 0);
    setBrushParamCaptions(*brush, m_caption);
    // The rows now hold the brush's stored values, so no slider value is left to write.
    m_optionPending = false;
    m_optionPage->setVisible(n > 0);
    m_optionArea->setVisible(n > 0);
    m_optionPage->adjustSize();
}

void WidgetBrushControl::onSlider(int)
{
    // Every further move restarts the wait, so storing and redrawing do not run for each step of a
    // drag.
    m_optionPending = true;
    m_optionPendingSince = static_cast<uint32_t>(vask::GetTimeMs());
    updateOptionValueLabels();
}

// Reads the sliders and not the brush, so the numbers follow the hand while the brush still holds
// the old values.
void WidgetBrushControl::updateOptionValueLabels()
{
    const vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    const int n = std::min(brush->m_params.m_count, kOptionRows);
    for (int i = 0; i < n; ++i)
        m_valueLabel[i]->setText(QString::number(m_slider[i]->value() + brush->m_params.m_shownOffset[i]));
}

void WidgetBrushControl::storeOptions()
{
    vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    const int n = std::min(brush->m_params.m_count, kOptionRows);
    for (int i = 0; i < n; ++i) {
        // isHidden tells whether this widget itself was hidden by updateOptions. isVisible would
        // also be false when only a parent is hidden, and the value would then be skipped.
        if (!m_slider[i]->isHidden())
            brush->m_params.m_value[i] = m_slider[i]->value();
        if (!m_check[i]->isHidden())
            brush->m_params.m_value[i] = m_check[i]->isChecked() ? 1 : 0;
    }
}

// Stores first and refills the rows last: updateOptions loads the brush's values into the widgets
// and would overwrite the user's change if it ran before storeOptions.
void WidgetBrushControl::onOption()
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    storeOptions();
    notifyBrushChanged();
    updateOptions();
    vask::EndWaitCursor(cursor);
    m_optionPending = false;
}

void WidgetBrushControl::onOption(int)
{
    onOption();
}

void WidgetBrushControl::onTimer()
{
    const uint32_t now = static_cast<uint32_t>(vask::GetTimeMs());
    // The unsigned difference stays right when the 32-bit clock wraps: a start at 4294967000 and a
    // present time of 204 give 500, which passes.
    if (m_optionPending && now - m_optionPendingSince > 499)
        onOption(0);
}

void WidgetBrushControl::onEditChange()
{
    vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    bool ok = false;
    double number = m_sizeEdit->text().toDouble(&ok);
    // Accepts a comma as the decimal sign and a doubled point, so "12,5" is read as 12.5. Text
    // that still cannot be read, an empty field included, gives 0 and thus the smallest size.
    if (!ok) {
        QString text = m_sizeEdit->text();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        text.replace(QStringLiteral(".."), QStringLiteral("."));
        number = text.toDouble();
    }
    const double size = clampBrushSize(number);
    // The field is rewritten only when the limits changed the number. A 0 is left standing,
    // because it may be the start of "0.5". For the same reason updateControl is not called here:
    // it would turn a typed "12." into "12".
    if (size != number && number != 0.0)
        m_sizeEdit->setText(QString::number(size, 'g', 6));
    brush->m_curR = size;
    m_sizeBar->m_model.SetValue(size);
    m_sizeBar->repaint();
    notifyBrushChanged();
}

void WidgetBrushControl::stepBrushSize(bool decrease)
{
    vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    // Steps start from the number in the field, not from the brush: a size of 20.7 shown as 20
    // goes up to 21.
    const double c = m_sizeEdit->text().toDouble();
    double size = 0.0;
    // Steps are 0.1 up to 1, 0.5 up to 15 and 1 beyond. The comparisons differ at the borders so
    // that up and down use the same step on each side: 15 goes down to 14.5 and up to 16.
    if (decrease)
        size = c <= 1.0 ? c - 0.1 : c <= 15.0 ? c - 0.5 : c - 1.0;
    else
        size = c < 1.0 ? c + 0.1 : c < 15.0 ? c + 0.5 : c + 1.0;
    brush->m_curR = clampBrushSize(size);
    // Rewrites the field, from which the next step will start.
    updateControl();
    notifyBrushChanged();
}

void WidgetBrushControl::increaseBrushSize()
{
    stepBrushSize(false);
}

void WidgetBrushControl::decreaseBrushSize()
{
    stepBrushSize(true);
}

void WidgetBrushControl::wheelEvent(QWheelEvent* event)
{
    const int notch = TakeWheelNotch(s_brushWheelSum, event);
    // Only the sign of the notch counts, so one event changes the size by one step at most.
    if (notch != 0)
        stepBrushSize(notch < 0);
}

void WidgetBrushControl::setBrushSize(double size)
{
    vask::CBrushInfo* brush = currentBrush();
    if (brush == nullptr)
        return;
    const double clamped = clampBrushSize(size);
    m_sizeEdit->setText(QString::number(clamped, 'g', 6));
    brush->m_curR = clamped;
    m_sizeBar->m_model.SetValue(clamped);
    m_sizeBar->repaint();
    notifyBrushChanged();
}

// Follows each change of the brush made outside the bars. The list may be missing while the
// preview is still redrawn.
void WidgetBrushControl::notifyBrushChanged()
{
    WidgetBrushList* list = stripBrushList();
    if (list != nullptr)
        list->repaint();
    renderStripPreview(true);
    if (list != nullptr) {
        if (vask::CBrushInfo* brush = currentBrush())
            list->m_listView.RefreshThumb(*brush);
    }
}

void onSizeBarDrag()
{
    WidgetBrushControl* strip = WidgetBrushControl::s_instance;
    vask::CBrushInfo* brush = currentBrush();
    if (strip == nullptr || brush == nullptr)
        return;
    // The brush takes the value first, because updateControl sets the bar and the field from the
    // brush.
    brush->m_curR = strip->m_sizeBar->m_model.GetValue();
    strip->updateControl();
    if (WidgetCanvas* canvas = stripCanvas())
        canvas->showBrushSize(brush->m_curR, true);
    if (WidgetBrushList* list = stripBrushList())
        list->repaint();
    // Only the size sample follows the drag; the stroke and the thumbnail wait for
    // onSizeBarRelease.
    renderStripPreview(false);
}

void onSizeBarRelease()
{
    if (WidgetCanvas* canvas = stripCanvas())
        canvas->onUpdate();
    renderStripPreview(true);
    refreshStripThumb();
}

void onOpacityBarDrag()
{
    WidgetBrushControl* strip = WidgetBrushControl::s_instance;
    vask::CBrushInfo* brush = currentBrush();
    if (strip == nullptr || brush == nullptr)
        return;
    // The bar counts in percent and the brush in fractions: 50 becomes 0.5, and updateControl
    // multiplies it back.
    brush->m_alpha = strip->m_opacityBar->m_model.GetValue(0) / 100.0;
    strip->updateControl();
}

void onOpacityBarRelease()
{
    renderStripPreview(true);
    DialogBrushEdit* editor = DialogBrushEdit::instance();
    // An open brush editor is brought up to date as well; one that exists but is hidden is left
    // alone.
    if (editor != nullptr && editor->isVisible()) {
        editor->updateOpacityTrackbar();
        editor->applyTrackbars();
        editor->updateMainPreview();
        editor->updateStrokePreviews();
    }
    refreshStripThumb();
}

void setupSizeTrackbar(vask::CMapTrackbar& bar)
{
    // Half of the bar is given to sizes up to 25, so small brushes can be set finely, while the
    // large sizes lie close together.
    static const double kPoints[][2] = {{0.0, 0.1},   {0.5, 25.0},   {0.75, 50.0}, {1.0, 150.0},
                                        {1.5, 500.0}, {1.75, 1000.0}, {2.0, 2000.0}};
    // Points from an earlier setup are dropped, so calling this again on the same bar does not
    // pile them up.
    bar.ClearMap();
    for (const auto& point : kPoints)
        bar.AddMapPoint(point[0], point[1]);
    bar.SetMinimum(0.1);
}
