/*
 * Builds the tab pages of the brush editor and carries values between their controls and a brush.
 * The option page only shows values; its rows are created by build(), which has to run before
 * getBrushInfo. The texture page's combos and check box write straight into the edited brush and
 * then call applyEditor, while the post-processing slots change no brush themselves and leave the
 * storing to the editor. The edited brush and the editor are looked up at each use, and without an
 * open editor nothing is stored. Loading a page must not look like user input, which is why
 * signals are blocked, guarded or chosen with care.
 */
#include "panels/widget_brush_edit_pages.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "controls/widget_trackbar_simple.h"
#include "dialogs/dialog_brush_edit_captions.h"
#include "panels/dialog_brush_edit.h"
#include "panels/widget_brush.h"
#include "text/ui_language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

WidgetBrushEditOption::WidgetBrushEditOption(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
}

QSize WidgetBrushEditOption::sizeHint() const
{
    return QSize(vask::ScaleUI(350), vask::ScaleUI(50));
}

// Call once, before the first getBrushInfo, which uses the label and every row. All rows are
// created up front; loading another brush only shows, hides and refills them.
void WidgetBrushEditOption::build()
{
    m_box = new QVBoxLayout;
    m_empty = new QLabel(DialogBrushEdit::text(51), this);
    m_box->addWidget(m_empty, 0);
    for (int i = 0; i < vask::kMaxBrushParams; ++i) {
        // "Test" here and "100" below are fillers. getBrushInfo replaces them in every row it
        // shows.
        m_captions[i] = new QLabel(QStringLiteral("Test"), this);
        m_sliders[i] = new QSlider(Qt::Horizontal, this);
        m_checks[i] = new QCheckBox(this);
        m_values[i] = new QLabel(QStringLiteral("100"), this);
        m_rows[i] = new QHBoxLayout;
        m_rows[i]->addWidget(m_captions[i], 3);
        // The slider and the check box have the same stretch because getBrushInfo shows only one
        // of them per row, and the box layout gives no room to a hidden widget.
        m_rows[i]->addWidget(m_sliders[i], 6);
        m_rows[i]->addWidget(m_checks[i], 6);
        m_rows[i]->addWidget(m_values[i], 1);
        m_box->addLayout(m_rows[i]);
    }
    m_box->addStretch();
    setLayout(m_box);
}

void WidgetBrushEditOption::getBrushInfo(const vask::CBrushInfo& brush)
{
    const vask::TBrushParams& params = brush.m_params;
    // Keeps the count within the arrays: -1 becomes 0, and anything above kMaxBrushParams becomes
    // kMaxBrushParams.
    const int n = std::max(0, std::min(params.m_count, static_cast<int32_t>(vask::kMaxBrushParams)));
    const bool severalTips = brush.m_unified.m_blocks[0].GetTipCount() > 1;
    m_empty->setVisible(n == 0);
    for (int i = 0; i < vask::kMaxBrushParams; ++i) {
        const bool used = i < n;
        m_captions[i]->setVisible(used);
        // This switches the row's layout, not its widgets; those are hidden one by one.
        m_rows[i]->setEnabled(used);
        // A maximum of 5 gives a slider with its value, a maximum of 1 or 0 a check box. The
        // minimum plays no part in the choice.
        const bool slider = used && params.m_max[i] > 1;
        m_sliders[i]->setVisible(slider);
        m_values[i]->setVisible(slider);
        m_checks[i]->setVisible(used && !slider);
        // Hidden rows keep the texts and values of an earlier brush. Nothing past the count is
        // read from the parameters.
        if (!used)
            continue;
        m_captions[i]->setText(vask::ToQString(params.m_caption[i]));
        // Clears a tooltip left over from the brush shown before.
        m_captions[i]->setToolTip(QString());
        m_values[i]->setText(QString::number(params.m_value[i]));
        {
            // Both calls can emit valueChanged. With an old value of 80 and a new range of 0 to
            // 10, setRange alone moves the slider to 10, which would look like an edit by the
            // user.
            const QSignalBlocker block(m_sliders[i]);
            m_sliders[i]->setRange(params.m_min[i], params.m_max[i]);
            m_sliders[i]->setValue(params.m_value[i]);
        }
        m_checks[i]->setChecked(params.m_value[i] == 1);
        // A parameter with m_needsImages at 0 is always usable; any other needs at least two tips
        // in the first block.
        const bool enabled = params.m_needsImages[i] == 0 || severalTips;
        m_captions[i]->setEnabled(enabled);
        m_checks[i]->setEnabled(enabled);
        m_sliders[i]->setEnabled(enabled);
    }
    // Has to come after the loop, since the loop would overwrite the type's captions with the
    // stored names.
    setBrushParamCaptions(brush, m_captions);
    adjustSize();
}

namespace {

// The edited brush of the open editor; null without one.
vask::CBrushInfo* editedBrush()
{
    DialogBrushEdit* editor = DialogBrushEdit::instance();
    return editor != nullptr ? editor->editedBrush() : nullptr;
}

// Stores every page through the editor and repaints it.
void applyEditor()
{
    // Stores first and repaints second, so that the editor is drawn from the new values.
    if (DialogBrushEdit* editor = DialogBrushEdit::instance()) {
        editor->setBrushInfo();
        editor->update();
    }
}

// Adds a row of a text label followed by the given widgets, each with its stretch. The effect row,
// for example, is divided 2:3:1 between label, bar and percent text.
void addLabelledRow(QBoxLayout* box, QWidget* parent, int textId, int labelStretch,
                    std::initializer_list<std::pair<QWidget*, int>> items)
{
    QHBoxLayout* row = new QHBoxLayout;
    row->addWidget(new QLabel(DialogBrushEdit::text(textId), parent), labelStretch);
    for (const auto& item : items)
        row->addWidget(item.first, item.second);
    box->addLayout(row);
}

} // namespace

void textureEffectReleased()
{
    DialogBrushEdit::percentTrackbarReleased();
}

WidgetBrushEditTexture::WidgetBrushEditTexture(QWidget* parent)
    : QWidget(parent), m_strength(new WidgetTrackbarSimple2(this)), m_list(new QComboBox(this)),
      m_operation(new QComboBox(this)), m_strengthLabel(new QLabel(QStringLiteral("100 %"), this)),
      m_random(new QCheckBox(DialogBrushEdit::text(103), this))
{
    setContentsMargins(4, 4, 4, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_list->setMaxVisibleItems(20);
    // The position of an entry is the value that onComboOp hands to SetTextureOp, so reordering
    // these lines would change what is stored. The third entry is the first one's text with a "2"
    // added.
    m_operation->addItem(DialogBrushEdit::text(64));
    m_operation->addItem(DialogBrushEdit::text(65));
    m_operation->addItem(DialogBrushEdit::text(64) + QLatin1Char('2'));
    QVBoxLayout* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    addLabelledRow(box, this, 61, 1, {{m_list, 2}});
    addLabelledRow(box, this, 62, 1, {{m_operation, 2}});
    addLabelledRow(box, this, 63, 2, {{m_strength, 3}, {m_strengthLabel, 1}});
    box->addWidget(m_random, 0);
    box->addStretch();
    // The old map is cleared before the two new points are added. They pair 0.0 with 0.0 and 1.0
    // with 100.0, so the bar's value is a percentage.
    m_strength->m_model.ClearMap();
    m_strength->m_model.AddMapPoint(0.0, 0.0);
    m_strength->m_model.AddMapPoint(1.0, 100.0);
    m_strength->m_model.SetMinimum(0.0);
    m_strength->m_model.SetValue(12.0);
    // Press and move share one handler; the release has its own, which makes the editor apply.
    m_strength->m_onPress = m_strength->m_onMove = &DialogBrushEdit::percentTrackbarChanged;
    m_strength->m_onRelease = &textureEffectReleased;
    // Fills the names and the combo side by side. onComboTexture relies on both having the same
    // order.
    fillTextureList(m_names, m_list, UILanguage::instance()->code() + QLatin1Char(':'));
    // activated is emitted only for a choice by the user, not for setCurrentIndex, so code that
    // loads this page does not write back into the brush. The operation combo relies on the same.
    connect(m_list, SIGNAL(activated(int)), this, SLOT(onComboTexture(int)));
    connect(m_operation, SIGNAL(activated(int)), this, SLOT(onComboOp(int)));
    connect(m_random, SIGNAL(clicked(bool)), this, SLOT(onCheckRandom(bool)));
}

QSize WidgetBrushEditTexture::sizeHint() const
{
    return QSize(vask::ScaleUI(350), vask::ScaleUI(50));
}

void WidgetBrushEditTexture::updateEnabled()
{
    const bool texture = m_list->currentIndex() != 0;
    m_operation->setEnabled(texture);
    m_strength->setEnabled(texture);
    // The bar's model has an enabled flag of its own, which must follow the widget's state.
    m_strength->m_model.m_enabled = texture;
    update();
}

void WidgetBrushEditTexture::paintEvent(QPaintEvent*) {}

void WidgetBrushEditTexture::onComboTexture(int index)
{
    vask::CBrushInfo* brush = editedBrush();
    // Guards the lookup in m_names below. Without an edited brush the choice is not stored.
    if (index < 0 || index >= m_names.size() || brush == nullptr)
        return;
    // The file name has to be set before loadBrushTexture, which is handed nothing but the brush.
    brush->m_unified.m_blocks[0].m_textureFile = vask::FromQString(m_names[index]);
    loadBrushTexture(*brush);
    applyEditor();
    updateEnabled();
}

void WidgetBrushEditTexture::onComboOp(int index)
{
    // Written directly, because the editor reads only the effect bar of this page. applyEditor
    // then stores the rest.
    if (vask::CBrushInfo* brush = editedBrush())
        brush->m_unified.m_blocks[0].SetTextureOp(index);
    applyEditor();
}

void WidgetBrushEditTexture::onCheckRandom(bool checked)
{
    if (vask::CBrushInfo* brush = editedBrush())
        brush->m_unified.m_blocks[0].SetTextureRandomOfs(checked);
    applyEditor();
}

namespace {

// Label text ids of the slider rows, in row order.
const int kPPSliderText[WidgetBrushEditPP::kSliderRows] = {72, 73, 74, 75, 76, 77, 78, 79};

// A ready-made set: the slider values in row order, then the fade and ink
// shape entries.
struct TPPPreset {
    // Indexed by TSliderRow. The first set therefore means 100 % for stylus and mouse, 50 % for
    // both fades and 0 % for the ink pools.
    int sliders[WidgetBrushEditPP::kSliderRows];
    // Combo indexes: 0 is the linear shape, 1 the smooth fade or, for inkShape, the drop.
    int fadeShape;
    int inkShape;
};

// "Force Fade In/Out", "Ink Pool", "Drawn Lettering".
const TPPPreset kPPPresets[] = {
    {{100, 100, 50, 50, 0, 0, 0, 0}, 1, 1},
    {{80, 60, 0, 0, 15, 15, 30, 30}, 1, 1},
    {{80, 60, 0, 0, 75, 15, 40, 20}, 1, 0},
};

QString ppText(int id)
{
    return DialogBrushEdit::text(id);
}

// A fraction as whole percent, truncated toward zero.
int ppPercent(double value)
{
    // 0.456 gives 45, and 0.999 gives 99.
    return static_cast<int>(value * 100.0);
}

double ppFraction(const QSlider* slider)
{
    return slider->value() / 100.0;
}

QComboBox* ppShapeCombo(QWidget* parent, int secondTextId)
{
    QComboBox* combo = new QComboBox(parent);
    // The linear entry comes first in both shape combos. Loading and storing test for index 1, the
    // entry that differs between them.
    combo->addItem(ppText(81));
    combo->addItem(ppText(secondTextId));
    return combo;
}

void ppAddComboRow(QBoxLayout* box, QWidget* parent, int textId, QComboBox* combo)
{
    QHBoxLayout* row = new QHBoxLayout;
    row->addWidget(new QLabel(ppText(textId), parent), 2);
    row->addWidget(combo, 4);
    row->addStretch(1);
    box->addLayout(row);
}

} // namespace

WidgetBrushEditPP::WidgetBrushEditPP(QWidget* parent)
    : QWidget(parent), m_enable(new QCheckBox(ppText(70), this)), m_preset(new QComboBox(this)),
      m_fadeShape(ppShapeCombo(this, 82)), m_inkShape(ppShapeCombo(this, 83))
{
    setContentsMargins(4, 4, 4, 4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    // Entry 0 stands for no preset. The three entries after it must keep the order of kPPPresets,
    // which onComboPreset reads at index - 1.
    m_preset->addItem(QStringLiteral("---"));
    for (int id : {32, 90, 91})
        m_preset->addItem(ppText(id));
    QVBoxLayout* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_enable);
    ppAddComboRow(box, this, 71, m_preset);
    for (int i = 0; i < kSliderRows; ++i) {
        m_sliders[i] = new QSlider(this);
        initSlider(m_sliders[i]);
        m_labels[i] = new QLabel(this);
        QHBoxLayout* row = new QHBoxLayout;
        row->addWidget(new QLabel(ppText(kPPSliderText[i]), this), 2);
        row->addWidget(m_sliders[i], 4);
        row->addWidget(m_labels[i], 1);
        box->addLayout(row);
        // Places the fade shape directly below the two fade rows. The ink shape follows after the
        // last pool row.
        if (i == kFadeOut)
            ppAddComboRow(box, this, 80, m_fadeShape);
        // Connected only after the range is set and the row's label exists. updateLabel walks
        // through all rows, so no slider value may change before this loop has finished.
        connect(m_sliders[i], SIGNAL(valueChanged(int)), this, SLOT(onSlider(int)));
        // Dragging only refreshes the percent texts; the brush is stored once, when the slider is
        // let go.
        connect(m_sliders[i], SIGNAL(sliderReleased()), this, SLOT(onSliderReleased()));
    }
    ppAddComboRow(box, this, 84, m_inkShape);
    box->addStretch();
    connect(m_enable, SIGNAL(clicked(bool)), this, SLOT(onClick(bool)));
    // Unlike activated, this signal is also emitted when code changes the index, which is why
    // getBrushInfo needs m_guard.
    connect(m_preset, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboPreset(int)));
    connect(m_fadeShape, SIGNAL(activated(int)), this, SLOT(onCombo(int)));
    connect(m_inkShape, SIGNAL(activated(int)), this, SLOT(onCombo(int)));
    // The sliders have not emitted anything yet, so the labels are still empty; this fills in the
    // starting "0 %".
    updateLabel();
}

QSize WidgetBrushEditPP::sizeHint() const
{
    return QSize(vask::ScaleUI(350), vask::ScaleUI(450));
}

void WidgetBrushEditPP::initSlider(QSlider* slider)
{
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
}

void WidgetBrushEditPP::getBrushInfo(const vask::TPressureShaping& block, bool enable)
{
    // Without the guard, going back to "---" would run onComboPreset, and its applyEditor would
    // store the controls' old values while the new ones are still being loaded.
    m_guard = true;
    m_preset->setCurrentIndex(0);
    m_guard = false;
    m_enable->setEnabled(enable);
    m_enable->setChecked(enable && block.m_pp);
    // Listed in TSliderRow order: both pool lengths come before both pool additions.
    const double values[kSliderRows] = {block.m_stylusMul,     block.m_fingerMul,     block.m_fadeInLen,
                                        block.m_fadeOutLen,    block.m_inkPoolInLen,  block.m_inkPoolOutLen,
                                        block.m_inkPoolInAdd,  block.m_inkPoolOutAdd};
    // Each change runs onSlider, which refreshes the labels but stores nothing. A value of 0.5
    // shows as 50, and the slider limits the result to 0 to 100.
    for (int i = 0; i < kSliderRows; ++i)
        m_sliders[i]->setValue(ppPercent(values[i]));
    // Any shape other than 1 is shown as linear. The combos are connected through activated, so
    // this does not store the page.
    m_fadeShape->setCurrentIndex(block.m_fadeFunc == 1 ? 1 : 0);
    m_inkShape->setCurrentIndex(block.m_inkFunc == 1 ? 1 : 0);
    updateEnabled();
}

void WidgetBrushEditPP::setBrushInfo(vask::TPressureShaping& block) const
{
    block.m_pp = m_enable->isChecked();
    block.SetMultipliers(ppFraction(m_sliders[kStylus]), ppFraction(m_sliders[kFinger]));
    block.SetFade(ppFraction(m_sliders[kFadeIn]), ppFraction(m_sliders[kFadeOut]),
                  m_fadeShape->currentIndex() == 1 ? vask::kFadeSmooth : vask::kFadeLinear);
    // The order differs from the sliders': length, addition and a fixed 0.0 for the start, then
    // the same three for the end.
    block.SetInkPool(ppFraction(m_sliders[kPoolInLen]), ppFraction(m_sliders[kPoolInAdd]), 0.0,
                     ppFraction(m_sliders[kPoolOutLen]), ppFraction(m_sliders[kPoolOutAdd]), 0.0,
                     m_inkShape->currentIndex() == 1 ? vask::kInkDrop : vask::kInkLinear);
}

// Leaves m_enable itself alone, so that the page can be switched on again after it was switched
// off.
void WidgetBrushEditPP::updateEnabled()
{
    const bool on = m_enable->isChecked();
    m_preset->setEnabled(on);
    for (QSlider* slider : m_sliders)
        slider->setEnabled(on);
    m_fadeShape->setEnabled(on);
    m_inkShape->setEnabled(on);
}

void WidgetBrushEditPP::updateLabel()
{
    for (int i = 0; i < kSliderRows; ++i)
        m_labels[i]->setText(QString::number(m_sliders[i]->value()) + QStringLiteral(" %"));
}

void WidgetBrushEditPP::paintEvent(QPaintEvent*) {}

void WidgetBrushEditPP::onSlider(int)
{
    updateLabel();
}

void WidgetBrushEditPP::onSliderReleased()
{
    updateLabel();
    applyEditor();
}

void WidgetBrushEditPP::onClick(bool)
{
    updateEnabled();
    applyEditor();
}

void WidgetBrushEditPP::onCombo(int)
{
    updateEnabled();
    applyEditor();
}

// Entry 2, for example, loads kPPPresets[1]: 80, 60, 0, 0, 15, 15, 30, 30. The sliders only
// refresh labels and the shape combos emit no activated, so the whole set is stored by the one
// applyEditor below. "---" leaves the controls as they are but still applies.
void WidgetBrushEditPP::onComboPreset(int index)
{
    if (m_guard)
        return;
    if (index >= 1 && index <= 3) {
        const TPPPreset& preset = kPPPresets[index - 1];
        for (int i = 0; i < kSliderRows; ++i)
            m_sliders[i]->setValue(preset.sliders[i]);
        m_fadeShape->setCurrentIndex(preset.fadeShape);
        m_inkShape->setCurrentIndex(preset.inkShape);
    }
    applyEditor();
}
