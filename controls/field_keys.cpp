#include "controls/field_keys.h"

#include "controls/application_filter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// A field that edits text, or a list, tree or combo box that searches its
// items as the user types and moves through them with the arrows.
bool takesTyping(const QWidget* widget)
{
    if (qobject_cast<const QAbstractItemView*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr)
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

bool isEditingKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace

void FieldKeys::install()
{
    installApplicationFilter<FieldKeys>();
}

bool FieldKeys::fieldTakesKey(const QWidget* focus, const QKeyEvent& key)
{
    if (focus == nullptr || !takesTyping(focus))
        return false;
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    if (isEditingKey(key.key()))
        return true;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

bool FieldKeys::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
        return false;
    if (!fieldTakesKey(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(e)))
        return false;
    // Accepted, the override keeps the key from the shortcut map and sends it
    // on to the field as a key press.
    e->accept();
    return true;
}
