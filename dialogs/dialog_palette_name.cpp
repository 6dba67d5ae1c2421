#include "dialogs/dialog_palette_name.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kPaletteNameTitle = 100;
constexpr int kPaletteNameLabel = 102;
constexpr int kPalettePreviousLabel = 103;
constexpr int kPaletteCurrentLabel = 104;
constexpr int kPaletteMaxHex = 0xFFFFFF;

// An empty or unreadable field counts 0; a number beyond a byte counts as its
// nearest end, so the three always make six digits.
int paletteChannelOf(const QLineEdit* edit)
{
    return qBound(0, edit->text().toInt(), 255);
}

QString paletteSixDigits(int value)
{
    return QStringLiteral("%1").arg(value, 6, 16, QLatin1Char('0'));
}

} // namespace

QHexValidator::QHexValidator(int minimum, int maximum, QObject* parent)
    : QValidator(parent), m_minimum(minimum), m_maximum(maximum)
{
}

QValidator::State QHexValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Acceptable;
    bool ok = false;
    const int value = input.toInt(&ok, 16);
    return ok && value >= m_minimum && value <= m_maximum ? Acceptable : Invalid;
}

DialogPaletteName::DialogPaletteName(QWidget* parent)
    : OptionDialog(parent), m_editName(new QLineEdit(QStringLiteral("---"))), m_editRed(new QLineEdit),
      m_editGreen(new QLineEdit), m_editBlue(new QLineEdit), m_editHex(new QLineEdit),
      m_previousLabel(new QLabel), m_previousSwatch(new QWidget), m_currentLabel(new QLabel),
      m_currentSwatch(new QWidget)
{
    QHBoxLayout* nameRow = addRow();
    nameRow->addWidget(new QLabel(textPalette(kPaletteNameLabel)), 1);
    nameRow->addWidget(m_editName, 3);
    auto* channels = new QIntValidator(0, 255, this);
    QHBoxLayout* channelRow = addRow();
    const char* const letters[] = {"R", "G", "B"};
    QLineEdit* const edits[] = {m_editRed, m_editGreen, m_editBlue};
    for (int i = 0; i < 3; ++i) {
        channelRow->addWidget(new QLabel(QLatin1String(letters[i])));
        channelRow->addWidget(edits[i]);
        edits[i]->setValidator(channels);
    }
    m_editHex->setValidator(new QHexValidator(0, kPaletteMaxHex, this));
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(new QLabel(QStringLiteral("#")));
    hexRow->addWidget(m_editHex);
    m_top->addLayout(hexRow);
    m_top->setAlignment(hexRow, Qt::AlignCenter);
    auto* swatches = new QGridLayout;
    swatches->addWidget(new QLabel(textPalette(kPalettePreviousLabel)), 0, 1);
    swatches->addWidget(m_previousLabel, 0, 2);
    swatches->addWidget(m_previousSwatch, 0, 3);
    swatches->addWidget(new QLabel(textPalette(kPaletteCurrentLabel)), 1, 1);
    swatches->addWidget(m_currentLabel, 1, 2);
    swatches->addWidget(m_currentSwatch, 1, 3);
    m_previousSwatch->setMinimumHeight(vask::ScaleUI(24));
    m_currentSwatch->setMinimumHeight(vask::ScaleUI(24));
    m_top->addLayout(swatches);
    addOkCancelRow();
    installLayout(textPalette(kPaletteNameTitle), QSize(vask::ScaleUI(250), 1));
    for (QLineEdit* edit : {m_editRed, m_editGreen, m_editBlue, m_editHex})
        connect(edit, SIGNAL(textEdited(QString)), this, SLOT(onTextEdited(QString)));
}

void DialogPaletteName::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    const QString hex = hexFromChannels();
    m_editHex->setText(hex);
    showColor(m_previousLabel, m_previousSwatch, hex);
    showColor(m_currentLabel, m_currentSwatch, hex);
    m_editName->setFocus(Qt::OtherFocusReason);
    m_editName->selectAll();
}

void DialogPaletteName::accept()
{
    setChannelsFromHex();
    OptionDialog::accept();
}

void DialogPaletteName::onTextEdited(const QString&)
{
    if (sender() == m_editHex)
        setChannelsFromHex();
    else
        m_editHex->setText(hexFromChannels());
    showColor(m_currentLabel, m_currentSwatch, hexFromChannels());
}

QString DialogPaletteName::hexFromChannels() const
{
    return paletteSixDigits(paletteChannelOf(m_editRed) * 65536 + paletteChannelOf(m_editGreen) * 256 + paletteChannelOf(m_editBlue)).toUpper();
}

void DialogPaletteName::setChannelsFromHex()
{
    const QString digits = paletteSixDigits(m_editHex->text().toInt(nullptr, 16));
    m_editRed->setText(QString::number(digits.mid(0, 2).toInt(nullptr, 16)));
    m_editGreen->setText(QString::number(digits.mid(2, 2).toInt(nullptr, 16)));
    m_editBlue->setText(QString::number(digits.mid(4, 2).toInt(nullptr, 16)));
}

void DialogPaletteName::showColor(QLabel* label, QWidget* swatch, const QString& hex)
{
    swatch->setStyleSheet(
        QStringLiteral("background-color: #%1;border-style: solid; border-width: 1px; border-color: #BCBCBC;").arg(hex));
    label->setText(QStringLiteral("#") + hex);
    swatch->repaint();
}
