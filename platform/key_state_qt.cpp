/*
 * Tracks which keys are down, by virtual-key code, and answers queries about them. A filter
 * installed on the application object translates each key press or release with QtKeyToVirtualKey
 * and stores the result in a shared table. IsVirtualKeyHeld reads that table, except for Shift,
 * Control and Alt in a GUI application, whose state is asked of the platform at the moment of the
 * call.
 */
#include "platform/key_state_qt.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QObject>

#include <atomic>

namespace vask {

namespace {

constexpr int kVirtualKeyCount = 256;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkAlt = 18;

// Indexed by virtual-key code; atomic, so that a thread other than the one delivering events can
// read it.
std::atomic<bool> g_held[kVirtualKeyCount];

void ClearHeldKeys()
{
    for (std::atomic<bool>& held : g_held)
        held.store(false);
}

// Several Qt keys may share one code: Shift+Tab arrives as Key_Backtab but is still the Tab key,
// 9.
struct TKeyMapping {
    int m_qtKey;
    int m_virtualKey;
};

// Keys other than letters, digits, function keys and the keypad.
const TKeyMapping kSpecialKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},    {Qt::Key_Clear, 12},
    {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},     {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},      {Qt::Key_AltGr, 18},    {Qt::Key_Escape, 27},    {Qt::Key_Muhenkan, 29},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},  {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},     {Qt::Key_Up, 38},        {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
};

// Returns 0 for a key without a keypad code of its own, which sends the caller on to the general
// mapping.
int KeypadVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 96 + (qtKey - Qt::Key_0);
    if (qtKey == Qt::Key_Plus)
        return 107;
    if (qtKey == Qt::Key_Minus)
        return 109;
    return 0;
}

// Keeps the table of held keys up to date from every key event of the application.
class CKeyTableFilter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            Record(*static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ApplicationDeactivate:
            // Keys released while another program has the focus never reach us.
            ClearHeldKeys();
            break;
        default:
            break;
        }
        // The base class returns false, so the event still reaches its receiver. The filter may
        // see one key event several times on its way through windows and widgets; storing the same
        // state again does no harm.
        return QObject::eventFilter(watched, event);
    }

private:
    static void Record(const QKeyEvent& event)
    {
        // Auto-repeat can deliver release and press pairs while the key stays down; recording them
        // would make it flicker to not held.
        if (event.isAutoRepeat())
            return;
        const int virtualKey = QtKeyToVirtualKey(event.key(), event.modifiers() & Qt::KeypadModifier);
        // Unmapped keys give 0 and are dropped. The highest code the mapping yields is 135 (F24),
        // well inside the table.
        if (virtualKey > 0)
            g_held[virtualKey].store(event.type() == QEvent::KeyPress);
    }
};

void InstallKeyTableFilter()
{
    ClearHeldKeys();
    QCoreApplication* app = QCoreApplication::instance();
    // The application is the filter's parent and deletes it.
    app->installEventFilter(new CKeyTableFilter(app));
}

// Expects one of the three modifier codes; anything but Shift and Control is answered as Alt.
bool IsModifierHeld(int virtualKey, Qt::KeyboardModifiers modifiers)
{
    switch (virtualKey) {
    case kVkShift:
        return modifiers & Qt::ShiftModifier;
    case kVkControl:
        return modifiers & Qt::ControlModifier;
    default:
        return modifiers & Qt::AltModifier;
    }
}

} // namespace

// Runs in every QCoreApplication constructor (and at once when one already exists).
Q_COREAPP_STARTUP_FUNCTION(InstallKeyTableFilter)

bool IsVirtualKeyHeld(int virtualKey)
{
    if (virtualKey <= 0 || virtualKey >= kVirtualKeyCount)
        return false;
    const bool isModifier = virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkAlt;
    // Without a GUI application there is no keyboard to query, so modifiers then fall through to
    // the table like other keys.
    if (isModifier && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return IsModifierHeld(virtualKey, QGuiApplication::queryKeyboardModifiers());
    return g_held[virtualKey].load();
}

int QtKeyToVirtualKey(int qtKey, bool keypad)
{
    // Must come before the digit test: keypad 5 gives 96 + 5 = 101, while the 5 of the main row
    // gives 53. Other keypad keys, such as Enter, continue below.
    if (keypad && KeypadVirtualKey(qtKey) != 0)
        return KeypadVirtualKey(qtKey);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;  // Qt's codes of letters and digits are the virtual-key codes
    // F5 gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    for (const TKeyMapping& mapping : kSpecialKeys) {
        if (mapping.m_qtKey == qtKey)
            return mapping.m_virtualKey;
    }
    return 0;
}

} // namespace vask
