/*
 * Creates the editable rate box and converts between its free text and a rate from 1 to 120.
 */
#include "dialogs/frame_rate_combo.h"

#include <QComboBox>
#include <QString>

QComboBox* NewFrameRateCombo()
{
    auto* box = new QComboBox;
    box->setEditable(true);
    box->setMaxVisibleItems(20);
    for (const char* rate : {"60", "30", "24", "12", "10", "8", "6", "5", "4", "3", "2", "1"})
        box->addItem(QLatin1String(rate));
    // Index 3 is "12", so this depends on the order of the list above.
    box->setCurrentIndex(3);
    return box;
}

int FrameRateFromText(const QString& text)
{
    bool ok = false;
    const int fps = text.toInt(&ok, 10);
    // Text such as "29.97", an empty text or a number too large for int fails to convert and ends
    // here.
    if (!ok)
        return 8;
    return fps < 1 ? 1 : (fps > 120 ? 120 : fps);
}

void SetFrameRateText(QComboBox* box, int fps)
{
    box->setCurrentText(QString::number(fps));
}
