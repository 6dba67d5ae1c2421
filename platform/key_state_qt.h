// The system's key state as this program asks for it: which virtual keys are
// held right now. A table of held keys is fed by an event filter on the
// application object (installed whenever a QCoreApplication is created); in a
// GUI application Shift, Ctrl and Alt are asked from the window system instead,
// so a release missed while another program had the focus cannot leave them stuck.
#pragma once

namespace vask {

// True while the virtual key (0..255) is held.
bool IsVirtualKeyHeld(int virtualKey);

// The virtual-key code of a Qt key (keypad tells that the event carried the
// keypad modifier); 0 for keys the program does not distinguish.
int QtKeyToVirtualKey(int qtKey, bool keypad);

} // namespace vask
