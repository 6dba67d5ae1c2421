// Small tool-bar icons on a low window: every tool bar's icons shrink to
// three quarters of the size they had at the first change, never below 18
// pixels, and return to that size on a high window.
#include "app/main_window.h"

#include <QToolBar>

#include <cmath>

namespace {

const int kSmallestIcon = 18;

} // namespace

void MainWindow::setSmallIcon(bool small)
{
    if (!adjustIconSize || small == smallIcon)
        return;
    if (m_iconSizesAtFirstChange.isEmpty()) {
        for (QToolBar* bar : findChildren<QToolBar*>())
            m_iconSizesAtFirstChange.insert(bar, bar->iconSize());
    }
    smallIcon = small;
    const double factor = small ? 0.75 : 1.0;
    for (QToolBar* bar : findChildren<QToolBar*>()) {
        const QSize stored = m_iconSizesAtFirstChange.value(bar, QSize(-1, -1));
        QSize size(static_cast<int>(std::lround(stored.width() * factor)),
                   static_cast<int>(std::lround(stored.height() * factor)));
        if (size.width() <= kSmallestIcon - 1)
            size = QSize(kSmallestIcon, kSmallestIcon);
        bar->setIconSize(size);
    }
}
