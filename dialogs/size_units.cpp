#include "dialogs/size_units.h"

#include "_manga/core/maths.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinDpi = 1;
constexpr int kMaxDpi = 2400;

int LimitPhysicalPixels(int pixels)
{
    return std::min(std::max(pixels, 1), kMaxCanvasSide);
}

} // namespace

void InitUnitCombo(QComboBox* combo)
{
    combo->addItem(QStringLiteral("pixel"));
    combo->addItem(QStringLiteral("cm"));
    combo->addItem(QStringLiteral("inch"));
}

double ReadSizeNumber(const QString& text, bool* ok)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    const double value = locale.toDouble(text, ok);
    if (*ok)
        return value;
    return QLocale::c().toDouble(text, ok);
}

int ReadDpiText(const QString& text)
{
    bool ok = false;
    const int dpi = text.toInt(&ok, 10);
    return ok ? std::min(std::max(dpi, kMinDpi), kMaxDpi) : kMinDpi;
}

void EditToPixels(int* pixels, int dpi, int unit, QLineEdit* edit)
{
    bool ok = false;
    switch (unit) {
    case kUnitPixel: {
        const int value = edit->text().toInt(&ok, 10);
        if (!ok)
            return;
        if (value > kMaxCanvasSide) {
            edit->setText(QString::number(kMaxCanvasSide));
            *pixels = kMaxCanvasSide;
            return;
        }
        *pixels = value;
        return;
    }
    case kUnitCm: {
        const double value = ReadSizeNumber(edit->text(), &ok);
        if (ok)
            *pixels = LimitPhysicalPixels(vask::CmToPixel(value, dpi));
        return;
    }
    case kUnitInch: {
        const double value = ReadSizeNumber(edit->text(), &ok);
        if (ok)
            *pixels = LimitPhysicalPixels(vask::InchToPixelInt(value, dpi));
        return;
    }
    default:
        return;
    }
}

void PixelsToEdit(int pixels, int dpi, int unit, QLineEdit* edit)
{
    double value = 0.0;
    switch (unit) {
    case kUnitPixel:
        edit->setText(QString::number(pixels));
        return;
    case kUnitCm:
        value = vask::PixelToCm(pixels, dpi);
        break;
    case kUnitInch:
        value = vask::PixelToInch(pixels, dpi);
        break;
    default:
        return;
    }
    value = std::trunc(value * 100.0) / 100.0;
    edit->setText(QString::number(value, 'g', 6));
}
