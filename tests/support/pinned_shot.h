// Screenshots of windows in the pinned fonts and the Fusion style, so that
// they compare with the committed reference pictures on any machine.
#pragma once

#include "tests/support/pinned_fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <memory>

// The window that make() builds under DejaVu Sans at 11 pixels and the Fusion
// style, with the style's palette, shown at the size; the application font is
// put back afterwards. A null image when the pinned fonts cannot be loaded.
template <typename TMake>
QImage pinnedFusionShot(TMake make, const QSize& size)
{
    if (!vask::LoadPinnedFonts())
        return QImage();
    const QFont oldFont = QApplication::font();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QImage shot;
    {
        std::unique_ptr<QWidget> window = make();
        window->setPalette(QApplication::style()->standardPalette());
        window->resize(size);
        window->show();
        QCoreApplication::processEvents();
        shot = window->grab().toImage();
    }
    QApplication::setFont(oldFont);
    return shot;
}
