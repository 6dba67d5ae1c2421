#pragma once

#include <QString>

// The text tables of the user interface. Each takes a message id of its own id
// space and returns that message in the current UI language (UILanguage), its
// English text where the language has none, or an empty string for an id the
// table does not hold. Each passes its text through QObject::tr.

// Menus of the main window. Row 0 is the menu's title, except in textMenuLayer
// (0 Layer, 32 Filter) and textMenuHelp (entries only).
QString textMenuFile(int id);
QString textMenuEdit(int id);
QString textMenuSelect(int id);
QString textMenuLayer(int id);
QString textMenuView(int id);
QString textMenuWindow(int id);
QString textMenuTool(int id);
QString textMenuSnap(int id);
QString textMenuColor(int id);
QString textMenuAnimation(int id);
QString textMenuHelp(int id);

// Dialogs and panels.
QString textKoma(int id);
QString textNewCanvas(int id);
QString textNavigator(int id);
QString textPalette(int id);
QString textSaveOption(int id);
QString textPrint(int id);
