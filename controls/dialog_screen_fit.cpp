#include "controls/dialog_screen_fit.h"

#include "controls/application_filter.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const char kScrolledProperty[] = "screenFitScrolled";

QScreen* screenOf(const QWidget* dialog)
{
    if (QScreen* screen = QGuiApplication::screenAt(dialog->geometry().center()))
        return screen;
    const QWidget* parent = dialog->parentWidget();
    if (parent != nullptr) {
        if (QScreen* screen = QGuiApplication::screenAt(parent->window()->geometry().center()))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

// The frame around the dialog: its own once it has one, else that of its
// parent's window (a window manager frames both alike).
QMargins frameOf(const QWidget* dialog)
{
    const auto margins = [](const QWidget* window) {
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    const QMargins own = margins(dialog);
    if (!own.isNull() || dialog->parentWidget() == nullptr)
        return own;
    return margins(dialog->parentWidget()->window());
}

// The dialog's layout moved onto a page of a scroll area that becomes the
// dialog's only content, once.
void scrollContent(QWidget* dialog)
{
    QLayout* content = dialog->layout();
    if (content == nullptr || dialog->property(kScrolledProperty).toBool())
        return;
    dialog->setProperty(kScrolledProperty, true);
    auto* page = new QWidget;
    page->setLayout(content);
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

void DialogScreenFit::install()
{
    installApplicationFilter<DialogScreenFit>();
}

bool DialogScreenFit::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && qobject_cast<QDialog*>(widget) != nullptr) {
            fit(widget);
            // Once more after the dialog's own show handler, which may place it.
            QPointer<QWidget> dialog(widget);
            QTimer::singleShot(0, widget, [dialog] {
                if (dialog != nullptr && dialog->isVisible())
                    fit(dialog);
            });
        }
    }
    return false;
}

void DialogScreenFit::fit(QWidget* dialog)
{
    const QRect area = screenOf(dialog)->availableGeometry();
    const QMargins frame = frameOf(dialog);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    QSize size = dialog->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        scrollContent(dialog);
        size = size.boundedTo(room);
        dialog->resize(size);
    }
    // A window's position is that of its frame.
    const QSize outer = size.grownBy(frame);
    const int x = std::max(area.left(), std::min(dialog->x(), area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(dialog->y(), area.top() + area.height() - outer.height()));
    // A dialog not yet placed by its own show (centred over its parent)
    // stays unplaced: a move marks a window as placed by hand, and a dialog
    // so marked keeps its position, the screen's top-left corner.
    const bool placed = dialog->testAttribute(Qt::WA_Moved);
    dialog->move(x, y);
    dialog->setAttribute(Qt::WA_Moved, placed);
}
