#include "canvas_window/dialog_canvas_expansion.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/canvas_ops.h"
#include "host/update_flags.h"
#include "dialogs/size_units.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace {

const int kExpansionTitle = 3800;
const int kExpansionFirstSide = 3810;
const int kDefaultDpi = 600;

// Every side as it was last left in this run.
bool g_expansionOn[DialogCanvasExpansion::kSides] = {true, true, true, true};
QString g_expansionText[DialogCanvasExpansion::kSides] = {QStringLiteral("0"), QStringLiteral("0"),
                                                          QStringLiteral("0"), QStringLiteral("0")};
int g_expansionUnit[DialogCanvasExpansion::kSides] = {kUnitPixel, kUnitPixel, kUnitPixel, kUnitPixel};
int g_expansionPixels[DialogCanvasExpansion::kSides] = {0, 0, 0, 0};

} // namespace

DialogCanvasExpansion::DialogCanvasExpansion(QWidget* parent) : OptionDialog(parent)
{
    for (int side = 0; side < kSides; ++side) {
        m_checks[side] = new QCheckBox(textGeneral(kExpansionFirstSide + side));
        m_checks[side]->setChecked(g_expansionOn[side]);
        m_edits[side] = new QLineEdit(g_expansionText[side]);
        m_combos[side] = new QComboBox;
        InitUnitCombo(m_combos[side]);
        m_combos[side]->setCurrentIndex(g_expansionUnit[side]);
        m_amounts[side] = g_expansionPixels[side];
        QHBoxLayout* row = addRow();
        row->addWidget(m_checks[side], 2);
        row->addWidget(m_edits[side], 2);
        row->addWidget(m_combos[side], 1);
        connect(m_checks[side], SIGNAL(clicked(bool)), this, SLOT(onCheck(bool)));
    }
    addOkCancelRow();
    connect(m_edits[kAbove], SIGNAL(textEdited(QString)), this, SLOT(onEdit0(QString)));
    connect(m_edits[kBelow], SIGNAL(textEdited(QString)), this, SLOT(onEdit1(QString)));
    connect(m_edits[kLeft], SIGNAL(textEdited(QString)), this, SLOT(onEdit2(QString)));
    connect(m_edits[kRight], SIGNAL(textEdited(QString)), this, SLOT(onEdit3(QString)));
    connect(m_combos[kAbove], SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo0(int)));
    connect(m_combos[kBelow], SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo1(int)));
    connect(m_combos[kLeft], SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo2(int)));
    connect(m_combos[kRight], SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo3(int)));
    installLayout(textGeneral(kExpansionTitle));
    updateEnabled();
}

int DialogCanvasExpansion::contextDpi() const
{
    return m_context != nullptr ? m_context->GetDoc()->GetDpi() : kDefaultDpi;
}

int DialogCanvasExpansion::getAmount(int side) const
{
    if (!m_checks[side]->isChecked())
        return 0;
    const QString text = m_edits[side]->text();
    int64_t pixels = 0;
    const int unit = m_combos[side]->currentIndex();
    if (unit == kUnitPixel) {
        pixels = text.toInt(nullptr, 10);
    } else {
        bool ok = false;
        pixels = LengthToPixels(ReadSizeNumber(text, &ok), contextDpi(), unit == kUnitInch);
    }
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(pixels, 0), kMaxCanvasSide));
}

void DialogCanvasExpansion::updateEnabled()
{
    for (int side = 0; side < kSides; ++side) {
        m_edits[side]->setEnabled(m_checks[side]->isChecked());
        m_combos[side]->setEnabled(m_checks[side]->isChecked());
    }
}

void DialogCanvasExpansion::setContext(vask::CMangaCanvas* context)
{
    m_context = context;
}

void DialogCanvasExpansion::updateAmount(int side)
{
    m_amounts[side] = getAmount(side);
}

void DialogCanvasExpansion::onCheck(bool on)
{
    Q_UNUSED(on);
    updateEnabled();
    for (int side = 0; side < kSides; ++side)
        g_expansionOn[side] = m_checks[side]->isChecked();
}

void DialogCanvasExpansion::editSide(int side)
{
    updateAmount(side);
    g_expansionPixels[side] = m_amounts[side];
    g_expansionText[side] = m_edits[side]->text();
}

void DialogCanvasExpansion::changeUnit(int side, int unit)
{
    if (unit == kUnitPixel)
        m_edits[side]->setText(QString::number(m_amounts[side]));
    else if (unit == kUnitCm || unit == kUnitInch)
        m_edits[side]->setText(PhysicalSizeText(m_amounts[side], contextDpi(), unit == kUnitInch));
    g_expansionUnit[side] = unit;
    g_expansionText[side] = m_edits[side]->text();
}

void DialogCanvasExpansion::onEdit0(const QString& text)
{
    Q_UNUSED(text);
    editSide(kAbove);
}

void DialogCanvasExpansion::onEdit1(const QString& text)
{
    Q_UNUSED(text);
    editSide(kBelow);
}

void DialogCanvasExpansion::onEdit2(const QString& text)
{
    Q_UNUSED(text);
    editSide(kLeft);
}

void DialogCanvasExpansion::onEdit3(const QString& text)
{
    Q_UNUSED(text);
    editSide(kRight);
}

void DialogCanvasExpansion::onCombo0(int unit)
{
    changeUnit(kAbove, unit);
}

void DialogCanvasExpansion::onCombo1(int unit)
{
    changeUnit(kBelow, unit);
}

void DialogCanvasExpansion::onCombo2(int unit)
{
    changeUnit(kLeft, unit);
}

void DialogCanvasExpansion::onCombo3(int unit)
{
    changeUnit(kRight, unit);
}

bool DialogCanvasExpansion::run(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    std::unique_ptr<DialogCanvasExpansion> dialog(new DialogCanvasExpansion(canvas));
    dialog->setContext(manga);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const int above = dialog->getAmount(kAbove);
    const int below = dialog->getAmount(kBelow);
    const int left = dialog->getAmount(kLeft);
    const int right = dialog->getAmount(kRight);
    const vask::CMangaDoc* doc = manga->GetDoc();
    const vask::TRect rect(-left, -above, doc->GetWidth() + left + right, doc->GetHeight() + above + below);
    vask::ResizeCanvasRect(manga->GetEdit(), rect, false, nullptr);
    canvas->updateLayout();
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::LAYER_R);
    return true;
}
