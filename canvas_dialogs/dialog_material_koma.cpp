/*
 * Builds the dialog that collects the settings of a new panel frame and turns the line width into
 * millimetres while it is edited. The caller sets it up with setPositionEnabled and setLineWidth,
 * runs it and then reads the controls back. Typing or stepping the width goes through onSpin to
 * showLineWidthMm, which looks up the current canvas on each call, so the readout follows that
 * document's resolution.
 */
#include "canvas_dialogs/dialog_material_koma.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "canvas_window/current_canvas.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

constexpr int kKomaTitle = 1300;
constexpr int kKomaLineWidth = 1301;
constexpr int kKomaBorderColor = 1302;
constexpr int kKomaBlack = 1303;
constexpr int kKomaForeground = 1304;
constexpr int kKomaPosition = 1305;
constexpr int kKomaUnspecified = 1306;
constexpr int kKomaSafeLine = 1307;
constexpr int kKomaFinishLine = 1308;

} // namespace

void showLineWidthMm(QLabel* label, int width)
{
    WidgetCanvas* canvas = currentMainCanvas();
    if (canvas == nullptr)
        return;
    // PixelToCm gives centimetres, hence the factor 10: 10 pixels at 254 dpi are 0.1 cm and show
    // as "1.00 mm".
    const double mm = vask::PixelToCm(width, canvas->mangaCanvas()->GetDoc()->GetDpi()) * 10.0;
    label->setText(QString::fromStdString(vask::DoubleToStrFixed(mm, 2)) + QStringLiteral(" mm"));
}

DialogMaterialKoma::DialogMaterialKoma(QWidget* parent)
    : OptionDialog(parent),
      m_position(new QComboBox),
      m_width(new QSpinBox),
      m_mm(new QLabel(QStringLiteral("1 mm"))),
      m_color(new QComboBox)
{
    // The items must stay in TPosition order, because setPositionEnabled passes the enum values as
    // list indexes.
    for (const int id : {kKomaUnspecified, kKomaSafeLine, kKomaFinishLine})
        m_position->addItem(textKoma(id));
    m_width->setRange(1, 100);
    m_color->addItem(textKoma(kKomaBlack), 0);
    // isForegroundColor tests the index, not the item data, so this entry has to remain second.
    m_color->addItem(textKoma(kKomaForeground), 1);
    QHBoxLayout* position = addRow();
    position->addWidget(new QLabel(textKoma(kKomaPosition)));
    position->addWidget(m_position);
    QHBoxLayout* width = addRow();
    width->addWidget(new QLabel(textKoma(kKomaLineWidth)));
    width->addWidget(m_width);
    QHBoxLayout* readout = addRow();
    readout->addStretch(1);
    readout->addWidget(m_mm, 1);
    QHBoxLayout* color = addRow();
    color->addWidget(new QLabel(textKoma(kKomaBorderColor)));
    color->addWidget(m_color);
    addOkCancelRow();
    installLayout(textKoma(kKomaTitle), QSize(vask::ScaleUI(250), 1));
    // Connected last, so the change from 0 to 1 that setRange causes above does not reach onSpin.
    connect(m_width, SIGNAL(valueChanged(int)), this, SLOT(onSpin(int)));
}

// Each call also overwrites the position chosen before; the list can be set while it is disabled.
void DialogMaterialKoma::setPositionEnabled(bool on)
{
    m_position->setEnabled(on);
    m_position->setCurrentIndex(on ? SafeLine : Unspecified);
}

// The spin box clamps the width to 1..100, so 0 becomes 1 and 250 becomes 100.
void DialogMaterialKoma::setLineWidth(int width)
{
    m_width->setValue(width);
}

int DialogMaterialKoma::lineWidth() const
{
    return m_width->value();
}

bool DialogMaterialKoma::isForegroundColor() const
{
    return m_color->currentIndex() == 1;
}

void DialogMaterialKoma::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_width->setFocus(Qt::OtherFocusReason);
    m_width->selectAll();
    // Needed even after setLineWidth: setting the value the box already holds emits no signal, and
    // the document's resolution may differ from the last show.
    showLineWidthMm(m_mm, m_width->value());
}

void DialogMaterialKoma::onSpin(int value)
{
    showLineWidthMm(m_mm, value);
}
