/*
 * Shows the choices for an image export and answers them through getters; no picture is written
 * here. The constructor starts from file-level variables and the stored limit size, connects the
 * slots and then calls the three update methods once to match the widgets to those values.
 * Afterwards each slot writes its choice back to its variable at once and refreshes the widgets
 * that depend on it. The limit size takes another path: it reaches the settings only through
 * getSizeLimit.
 */
#include "canvas_window/dialog_export.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// These indices belong to different text tables, so equal values are no conflict: 4 is
// kExportJpegNote1 for textSaveOption and kExportForceMono for textRaster. Each one is valid only
// with the function it is used with below.
const int kExportTitle = 100;
const int kExportFitsLimit = 101;
const int kExportFileFormat = 102;
const int kExportTransparentPng = 1;
const int kExport24BitPng = 2;
const int kExportQuality = 3;
const int kExportJpegNote1 = 4;
const int kExportJpegNote2 = 5;
const int kExportWidthCaption = 0;
const int kExportHeightCaption = 1;
const int kExportForceMono = 4;
// A position in the format combo box, not a text index; it has to follow the order of the addItem
// calls in the constructor.
const int kExportJpegIndex = 2;
const int kExportDefaultLimit = 800;

// What the next export dialog of this run starts with.
int g_exportFormat = 0;
bool g_exportLimited = false;
int g_exportJpegQuality = 90;

const char kLimitWidthKey[] = "exportDialog/width";
const char kLimitHeightKey[] = "exportDialog/height";

// Null when there is no window host or the host has no store, so callers test the result before
// using it.
QSettings* exportSettings()
{
    return windowHost() != nullptr ? windowHost()->settingsStore() : nullptr;
}

// The stored limit side; 800 when the key is absent.
QString storedLimit(const char* key)
{
    // Without a settings store the empty QVariant counts as an absent key and also gives the
    // default. A stored value that is no number becomes 0, not 800.
    const QVariant value = exportSettings() != nullptr ? exportSettings()->value(QLatin1String(key)) : QVariant();
    return QString::number(value.isNull() ? kExportDefaultLimit : value.toInt());
}

// Without a host or a current canvas the answer is false, which leaves the black or white box
// disabled.
bool currentDocHasTintedMonoLayers()
{
    WidgetCanvas* canvas = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    return canvas != nullptr && canvas->mangaCanvas()->GetDoc()->HasColoredMonoLayers();
}

} // namespace

DialogExport::DialogExport(QWidget* parent)
    : OptionDialog(parent), m_comboFormat(new QComboBox), m_checkLimit(new QCheckBox(textGeneral(kExportFitsLimit))),
      m_editWidth(new QLineEdit(storedLimit(kLimitWidthKey))),
      m_editHeight(new QLineEdit(storedLimit(kLimitHeightKey))),
      m_checkForce(new QCheckBox(textRaster(kExportForceMono))), m_labelQuality(new QLabel(textSaveOption(kExportQuality))),
      m_sliderQuality(new QSlider(Qt::Horizontal)), m_labelQualityValue(new QLabel),
      m_labelNote1(new QLabel(textSaveOption(kExportJpegNote1))), m_labelNote2(new QLabel(textSaveOption(kExportJpegNote2)))
{
    // The order of the items defines the numbers returned by getFormat and kept in g_exportFormat,
    // so a new format inserted in between would shift both.
    m_comboFormat->addItem(QStringLiteral("PNG (") + textSaveOption(kExport24BitPng) + QLatin1Char(')'));
    m_comboFormat->addItem(QStringLiteral("PNG (") + textSaveOption(kExportTransparentPng) + QLatin1Char(')'));
    m_comboFormat->addItem(QStringLiteral("JPEG"));
    m_comboFormat->addItem(QStringLiteral("BMP"));
    m_comboFormat->setCurrentIndex(g_exportFormat);
    m_checkLimit->setChecked(g_exportLimited);
    // The box starts unchecked, so while it is disabled isForceBlackWhite stays false.
    m_checkForce->setEnabled(currentDocHasTintedMonoLayers());
    // The range comes before the value, because a slider clamps to its current range: with Qt's
    // default of 0 to 99 a kept quality of 100 would become 99.
    m_sliderQuality->setRange(1, 100);
    m_sliderQuality->setValue(g_exportJpegQuality);

    QHBoxLayout* formatRow = addRow();
    formatRow->addWidget(new QLabel(textGeneral(kExportFileFormat)), 1);
    formatRow->addWidget(m_comboFormat, 2);
    addRow()->addWidget(m_checkLimit);
    const struct {
        int caption;
        QLineEdit* edit;
    } sides[] = {{kExportWidthCaption, m_editWidth}, {kExportHeightCaption, m_editHeight}};
    for (const auto& side : sides) {
        QHBoxLayout* row = addRow();
        row->addWidget(new QLabel(textNewCanvas(side.caption)), 1);
        row->addWidget(side.edit, 1);
        row->addWidget(new QLabel(QStringLiteral("px")), 1);
    }
    addRow()->addWidget(m_checkForce);
    QHBoxLayout* qualityRow = addRow();
    qualityRow->addWidget(m_labelQuality, 2);
    qualityRow->addWidget(m_sliderQuality, 3);
    qualityRow->addWidget(m_labelQualityValue, 1);
    m_top->addWidget(m_labelNote1);
    m_top->addWidget(m_labelNote2);
    addOkCancelRow();
    installLayout(textGeneral(kExportTitle), QSize(vask::ScaleUI(250), 1));

    // clicked and activated are emitted for user actions only, not for setChecked or
    // setCurrentIndex, while valueChanged reports any change of the slider.
    connect(m_checkLimit, SIGNAL(clicked(bool)), this, SLOT(onCheckLimit(bool)));
    connect(m_comboFormat, SIGNAL(activated(int)), this, SLOT(onFormat(int)));
    connect(m_sliderQuality, SIGNAL(valueChanged(int)), this, SLOT(onJpegSliderChanged(int)));
    // The starting values were set before the signals were connected, so no slot has run yet;
    // these calls set the enabled edits, the visible rows and the quality number.
    updateLimit();
    updateFormat();
    updateJpegLabel();
}

int DialogExport::getFormat() const
{
    return m_comboFormat->currentIndex();
}

bool DialogExport::isForceBlackWhite() const
{
    return m_checkForce->isChecked();
}

int DialogExport::getJpegQuality() const
{
    return m_sliderQuality->value();
}

bool DialogExport::getSizeLimit(int& width, int& height) const
{
    if (!m_checkLimit->isChecked())
        return false;
    bool widthOk = false;
    bool heightOk = false;
    width = m_editWidth->text().toInt(&widthOk, 10);
    height = m_editHeight->text().toInt(&heightOk, 10);
    // Both outputs are already overwritten at this point: "1200" and "abc" leave 1200 and 0 with
    // the answer false, and nothing is stored.
    if (!widthOk || !heightOk)
        return false;
    if (exportSettings() != nullptr) {
        exportSettings()->setValue(QLatin1String(kLimitWidthKey), width);
        exportSettings()->setValue(QLatin1String(kLimitHeightKey), height);
    }
    return true;
}

void DialogExport::updateLimit()
{
    m_editWidth->setEnabled(m_checkLimit->isChecked());
    m_editHeight->setEnabled(m_checkLimit->isChecked());
}

void DialogExport::updateFormat()
{
    const bool jpeg = m_comboFormat->currentIndex() == kExportJpegIndex;
    // The casts give the list one element type, since the loop cannot deduce it from a mix of
    // label and slider pointers.
    for (QWidget* widget : {static_cast<QWidget*>(m_labelQuality), static_cast<QWidget*>(m_sliderQuality),
                            static_cast<QWidget*>(m_labelQualityValue), static_cast<QWidget*>(m_labelNote1),
                            static_cast<QWidget*>(m_labelNote2)})
        widget->setVisible(jpeg);
    // Comes after the visibility changes, because hidden widgets no longer count in the layout's
    // size.
    adjustSize();
}

void DialogExport::updateJpegLabel()
{
    m_labelQualityValue->setText(QString::number(m_sliderQuality->value()));
    // The constructor's call only writes back the value it started with; later calls follow each
    // movement of the slider.
    g_exportJpegQuality = m_sliderQuality->value();
}

void DialogExport::onCheckLimit(bool on)
{
    // Kept at the click and not on OK, so cancelling does not take it back.
    g_exportLimited = on;
    updateLimit();
}

void DialogExport::onFormat(int index)
{
    g_exportFormat = index;
    updateFormat();
}

void DialogExport::onJpegSliderChanged(int)
{
    updateJpegLabel();
}
