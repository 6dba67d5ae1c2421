/*
 * Lets the user pick a preset brush, shows its stroke and puts it into the brush list. The dialog
 * holds one brush, m_brush, which makePresetBrush rebuilds for each pick, while m_kind records the
 * last kind that succeeded. runBrushPresetDialog runs it modally and calls addBrush only after OK.
 */
#include "panels/dialog_brush_preset.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "panels/brush_presets.h"
#include "panels/dialog_brush_edit_preview.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const int kTextTitle = 2500;
const int kTextName = 2501;

} // namespace

DialogBrushPreset::DialogBrushPreset(QWidget* parent)
    : QDialog(parent), m_preview(new WidgetBrushEditPreview(this)), m_combo(new QComboBox(this))
{
    vask::RemoveHelpButton(this);
    TUnsavedFiles refused;
    makePresetBrush(m_brush, m_kind, refused);
    showBrush();
    m_combo->setMaxVisibleItems(25);
    initCombo();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_preview, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(textGeneral(kTextName), this), 1);
    row->addWidget(m_combo, 2);
    box->addLayout(row);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    box->addLayout(buttonRow);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    // activated comes from the user's picks alone, so filling the combo or setting its index in
    // code doesn't rebuild the brush.
    connect(m_combo, SIGNAL(activated(int)), this, SLOT(onComboSelect(int)));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setWindowTitle(textGeneral(kTextTitle));
}

DialogBrushPreset::~DialogBrushPreset() = default;

QSize DialogBrushPreset::sizeHint() const
{
    // The height is left to the layout, whose minimum size enlarges the window.
    return QSize(vask::ScaleUI(300), 1);
}

void DialogBrushPreset::paintEvent(QPaintEvent*) {}

void DialogBrushPreset::initCombo()
{
    m_combo->clear();
    // Entries are added in kind order, so onComboSelect can use the index as the kind.
    for (int kind = 0; kind < kPresetBrushKinds; ++kind)
        m_combo->addItem(presetBrushName(kind));
}

void DialogBrushPreset::showBrush()
{
    // The texture has to be loaded before the stroke is drawn with it.
    loadBrushTexture(m_brush);
    m_preview->updateBrushPreview(&m_brush);
}

void DialogBrushPreset::onComboSelect(int index)
{
    TUnsavedFiles refused;
    if (!makePresetBrush(m_brush, index, refused)) {
        // m_kind still holds the previous kind here, as it changes only after success.
        m_combo->setCurrentIndex(m_kind);
        warnBrushFiles(this, unsavedFileLines(refused));
        return;
    }
    m_kind = index;
    showBrush();
}

void DialogBrushPreset::addBrush()
{
    UIHub* hub = UIHub::instance();
    if (hub->m_widgetBrush == nullptr)
        return;
    WidgetBrushList* list = hub->m_widgetBrush->list;
    list->insertBrush(m_brush);
    list->updateList();
    // Saved last, so that the stored lists include the new brush.
    if (hub->m_mainWindow != nullptr)
        hub->m_mainWindow->saveBrushLists();
}

void runBrushPresetDialog()
{
    DialogBrushPreset* dialog = new DialogBrushPreset(nullptr);
    if (dialog->exec() == QDialog::Accepted)
        dialog->addBrush();
    delete dialog;
}
