#include "dialogs/dialog_mp4.h"

#include "_manga/core/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "app/main_window.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QVBoxLayout>

namespace {

const int kGeneralMp4Settings = 2705;

// Where the last hidden MP4 dialog stood, for the rest of the run.
bool g_positionKept = false;
QPoint g_keptPosition;

} // namespace

DialogMP4::DialogMP4(QWidget* parent) : QDialog(parent, Qt::WindowFlags())
{
    vask::RemoveHelpButton(this);
    m_frameRateBox = new QComboBox(this);
    m_frameRateBox->setMaxVisibleItems(20);
    for (const char* rate : {"60", "30", "24", "12", "10", "8", "6", "5", "4", "3", "2", "1"})
        m_frameRateBox->addItem(QLatin1String(rate));
    m_frameRateBox->setCurrentIndex(3);
    m_frameRateBox->setEditable(true);

    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(m_frameRateBox);
    rateRow->addWidget(new QLabel(QStringLiteral("fps"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(rateRow);
    layout->addLayout(buttonRow);

    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setWindowTitle(textGeneral(kGeneralMp4Settings));
}

DialogMP4::~DialogMP4() = default;

int DialogMP4::frameRateFromText(const QString& text)
{
    bool ok = false;
    const int fps = text.toInt(&ok, 10);
    if (!ok)
        return 8;
    return fps < 1 ? 1 : (fps > 120 ? 120 : fps);
}

int DialogMP4::frameRate() const
{
    return frameRateFromText(m_frameRateBox->currentText());
}

void DialogMP4::setFrameRate(int fps)
{
    m_frameRateBox->setCurrentText(QString::number(fps));
}

QSize DialogMP4::sizeHint() const
{
    return QSize(vask::ScaleUI(240), 1);
}

void DialogMP4::showEvent(QShowEvent* e)
{
    if (g_positionKept)
        move(g_keptPosition);
    else
        vask::MoveToCenter(this, mainWindow());
    QDialog::showEvent(e);
}

void DialogMP4::hideEvent(QHideEvent* e)
{
    g_keptPosition = pos();
    g_positionKept = true;
    QDialog::hideEvent(e);
}
