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
QString textFilter(int id);
// The "Preview" check box of the filter dialogs: textFilter(503).
QString textPreview();
QString textLayer(int id);
QString text3D(int id);
QString textKoma(int id);
QString textNewCanvas(int id);
QString textNavigator(int id);
QString textPalette(int id);
QString textSaveOption(int id);
QString textPrint(int id);

// The rasterize and export options, the canvas size, image size and rotation
// dialogs, the shortcut settings, the text edit dialogs, the free and mesh
// transform bars and the colour balance filter (ids from 200).
QString textRaster(int id);
QString textCanvasSize(int id);
QString textImageSize(int id);
QString textRotate(int id);
QString textShortcut(int id);
QString textTextEdit(int id);
QString textTransform(int id);
QString textColorBalance(int id);

// Brush panel, brush list, brush groups and the brush editor. textBrushPanel
// also names the built-in brushes, textBrushEdit the brush types.
QString textBrushPanel(int id);
QString textBrushMenu(int id);
QString textBrushGroup(int id);
QString textBrushEdit(int id);

// The selection-border dialog, the environment settings dialogs and the
// questions, warnings and file dialogs of saving, opening and exporting.
QString textBorder(int id);
QString textEnv(int id);
QString textFile(int id);

// Small dialogs and messages, the gradient editor and the names of the
// built-in gradients. Id 38 names the product web site's host (QM_WEB_HOST).
QString textGeneral(int id);

// Tools, their option bars, the dock panels and the main window's messages.
// Id 52 ("%1 is already opened, proceed?") gets the file name that
// UILanguage::setParam stored in place of "%1" in the languages whose text
// names the file (English, Portuguese, Spanish, German, French, Russian).
QString textTool(int id);

// The name of a layer blend mode 0..24 (the engine's numbering, see
// vask::TBlendMode) as textLayer gives it; mode 6 and values outside 0..24
// have no name and give an empty string.
QString blendModeTextId(int mode);
