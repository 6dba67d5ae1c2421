/*
 * Edits the comic guide of a view's document through text fields and unit lists. setComicGuide
 * fills the controls, either from a guide that was set up before or from the canvas size, and
 * getComicGuide writes them back. In between, each change to a length field runs onLengthEdited,
 * which switches OK by hasValidLengths, and accept repeats that test. Lengths are stored as typed
 * beside their unit index; bleed and spine are shown in millimetres but stored in centimetres.
 */
#include "dialogs/dialog_comic_guide.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "dialogs/size_units.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const int kGuideWidthCaption = 0;
const int kGuideHeightCaption = 1;
const int kGuideFinishLine = 12;
const int kGuideSafeLine = 13;
const int kGuideBleed = 14;
const int kGuideTitle = 25;
const int kGuideSpread = 27;
const int kGuideSpine = 30;
const int kGuideHintWidth = 280;
// The finish line lies this far inside the canvas (twice the bleed), the
// safe line a further 2 cm, in centimetres.
const double kGuideBleedCm = 0.6;
const double kGuideSafeMarginCm = 2.0;

// The label and the row start without a parent; they pass to the widget that owns the column once
// its layout is installed.
void addLengthRow(QBoxLayout* column, const QString& caption, QLineEdit* edit, QComboBox* unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addWidget(edit);
    row->addWidget(unit);
    column->addLayout(row);
}

QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Gives 0 for text that is no number, so the fields should have passed hasValidLengths before
// their values are taken.
double readNumber(const QLineEdit* edit)
{
    return edit->text().toDouble();
}

bool isLength(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit->text().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0.0;
}

} // namespace

DialogComicGuide::DialogComicGuide(QWidget* parent)
    : OptionDialog(parent), m_groupOuter(new QGroupBox(textNewCanvas(kGuideFinishLine))),
      m_editOuterWidth(new QLineEdit(QStringLiteral("20"))), m_comboOuterWidthUnit(NewCmUnitCombo()),
      m_editOuterHeight(new QLineEdit(QStringLiteral("30"))), m_comboOuterHeightUnit(NewCmUnitCombo()),
      m_groupInner(new QGroupBox(textNewCanvas(kGuideSafeLine))),
      m_editInnerWidth(new QLineEdit(QStringLiteral("15"))), m_comboInnerWidthUnit(NewCmUnitCombo()),
      m_editInnerHeight(new QLineEdit(QStringLiteral("20"))), m_comboInnerHeightUnit(NewCmUnitCombo()),
      m_editBleed(new QLineEdit(QStringLiteral("3"))), m_comboBleedUnit(NewMillimetreCombo()),
      m_checkSpread(new QCheckBox(textNewCanvas(kGuideSpread))), m_editSpine(new QLineEdit(QStringLiteral("0"))),
      m_comboSpineUnit(NewMillimetreCombo()), m_validator(new QDoubleValidator(this))
{
    auto* outer = new QVBoxLayout(m_groupOuter);
    addLengthRow(outer, textNewCanvas(kGuideWidthCaption), m_editOuterWidth, m_comboOuterWidthUnit);
    addLengthRow(outer, textNewCanvas(kGuideHeightCaption), m_editOuterHeight, m_comboOuterHeightUnit);
    auto* inner = new QVBoxLayout(m_groupInner);
    addLengthRow(inner, textNewCanvas(kGuideWidthCaption), m_editInnerWidth, m_comboInnerWidthUnit);
    addLengthRow(inner, textNewCanvas(kGuideHeightCaption), m_editInnerHeight, m_comboInnerHeightUnit);
    m_top->addWidget(m_groupOuter);
    m_top->addWidget(m_groupInner);
    addLengthRow(m_top, textNewCanvas(kGuideBleed), m_editBleed, m_comboBleedUnit);
    QHBoxLayout* spreadRow = addRow();
    spreadRow->addWidget(new QLabel);
    spreadRow->addWidget(m_checkSpread, 2);
    addLengthRow(m_top, textNewCanvas(kGuideSpine), m_editSpine, m_comboSpineUnit);
    // Matches the unchecked spread box. The toggled signal comes only on a change, so the starting
    // state has to be set here.
    m_editSpine->setEnabled(false);
    for (QLineEdit* edit : lengthFields()) {
        edit->setValidator(m_validator);
        // textChanged is also sent for setText, unlike textEdited, so filling the fields from
        // setComicGuide updates the OK button too.
        connect(edit, SIGNAL(textChanged(QString)), this, SLOT(onLengthEdited()));
    }
    connect(m_checkSpread, SIGNAL(toggled(bool)), m_editSpine, SLOT(setEnabled(bool)));
    addOkCancelRow();
    installLayout(textNewCanvas(kGuideTitle), QSize(vask::ScaleUI(kGuideHintWidth), 1));
}

std::array<QLineEdit*, 6> DialogComicGuide::lengthFields() const
{
    return {m_editOuterWidth, m_editOuterHeight, m_editInnerWidth, m_editInnerHeight, m_editBleed, m_editSpine};
}

// The spine field counts even while it is disabled, so it must hold a valid number for a single
// page as well.
bool DialogComicGuide::hasValidLengths() const
{
    const std::array<QLineEdit*, 6> fields = lengthFields();
    return std::all_of(fields.begin(), fields.end(), isLength);
}

void DialogComicGuide::accept()
{
    if (hasValidLengths())
        OptionDialog::accept();
}

void DialogComicGuide::onLengthEdited()
{
    // Looks the button box up at each call because the dialog keeps no pointer to it; before
    // addOkCancelRow has run there may be none to find.
    if (auto* buttons = findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Ok)->setEnabled(hasValidLengths());
}

void DialogComicGuide::setComicGuide(vask::CMangaView* view)
{
    vask::CMangaDoc* doc = view->GetDoc();
    const vask::TComicGuide& guide = doc->GetComicGuide();
    if (guide.m_configured != 0) {
        // The number goes in unconverted and its unit is set separately, so a value reads the same
        // as when it was typed.
        m_editOuterWidth->setText(numberText(guide.m_outerWidth));
        m_editOuterHeight->setText(numberText(guide.m_outerHeight));
        m_editInnerWidth->setText(numberText(guide.m_innerWidth));
        m_editInnerHeight->setText(numberText(guide.m_innerHeight));
        m_comboOuterWidthUnit->setCurrentIndex(guide.m_outerWidthUnit);
        m_comboOuterHeightUnit->setCurrentIndex(guide.m_outerHeightUnit);
        m_comboInnerWidthUnit->setCurrentIndex(guide.m_innerWidthUnit);
        m_comboInnerHeightUnit->setCurrentIndex(guide.m_innerHeightUnit);
        // Centimetres to millimetres: a stored 0.3 shows as 3.
        m_editBleed->setText(numberText(guide.m_bleed * 10.0));
        m_checkSpread->setChecked(guide.m_spread != 0);
        m_editSpine->setText(guide.m_spread != 0 ? numberText(guide.m_spineWidth * 10.0) : QStringLiteral("0"));
        return;
    }
    // A canvas 18.2 cm wide gives a finish line of 17.6 and a safe line of 18.2 - 2.0 - 0.6 =
    // 15.6. One only 2 cm wide gives -0.6 for the safe line, which isLength rejects, so OK stays
    // disabled until the field is changed.
    const double width = vask::PixelToCm(doc->GetWidth(), doc->GetDpi());
    const double height = vask::PixelToCm(doc->GetHeight(), doc->GetDpi());
    m_editOuterWidth->setText(QString::number(width - kGuideBleedCm, 'f', 1));
    m_editOuterHeight->setText(QString::number(height - kGuideBleedCm, 'f', 1));
    m_editInnerWidth->setText(QString::number(width - kGuideSafeMarginCm - kGuideBleedCm, 'f', 1));
    m_editInnerHeight->setText(QString::number(height - kGuideSafeMarginCm - kGuideBleedCm, 'f', 1));
    m_editBleed->setText(QString::number(3.0, 'f', 1));
    m_checkSpread->setChecked(false);
    m_editSpine->setText(QStringLiteral("0"));
}

// Writes straight into the document's guide, so it belongs after an accepted dialog; the view and
// its document must exist.
void DialogComicGuide::getComicGuide(vask::CMangaView* view)
{
    vask::TComicGuide& guide = view->GetDoc()->GetComicGuide();
    guide.m_outerWidth = readNumber(m_editOuterWidth);
    guide.m_outerHeight = readNumber(m_editOuterHeight);
    guide.m_innerWidth = readNumber(m_editInnerWidth);
    guide.m_innerHeight = readNumber(m_editInnerHeight);
    guide.m_outerWidthUnit = m_comboOuterWidthUnit->currentIndex();
    guide.m_outerHeightUnit = m_comboOuterHeightUnit->currentIndex();
    guide.m_innerWidthUnit = m_comboInnerWidthUnit->currentIndex();
    guide.m_innerHeightUnit = m_comboInnerHeightUnit->currentIndex();
    guide.m_bleed = readNumber(m_editBleed) / 10.0;
    guide.m_spread = m_checkSpread->isChecked() ? 1 : 0;
    // Stored even when the spread box is off, but setComicGuide then shows 0 instead of this
    // value.
    guide.m_spineWidth = readNumber(m_editSpine) / 10.0;
    // From here on setComicGuide takes the stored values and no longer derives them from the
    // canvas size.
    guide.m_configured = 1;
    guide.m_visible = 1;
}
