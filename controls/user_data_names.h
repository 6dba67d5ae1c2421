// The names of the user's own files and folders in the settings folder.
#pragma once

#include <QString>

QString brushListFileName();
QString eraserListFileName();
QString brushSizeFileName();
QString colorHistoryFileName();
QString gradientListFileName();
QString newHistoryFileName();
QString shortcutFileName();
// "Palette.ini" for n <= 0, else "Palette" + (n + 1) + ".ini": there is no "Palette1.ini".
QString paletteFileName(int n);
QString brushBitmapFolderName();
QString brushScriptFolderName();
QString brushTextureFolderName();
QString brushPathFolderName();
QString newTemplateFolderName();
QString timelapseFolderName();
QString iccProfileFolderName();
QString backupSettingsFolderName();
