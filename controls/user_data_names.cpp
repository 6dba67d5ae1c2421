/*
 * Gives the bare names of the user's files and folders, without any directory, so callers have to
 * join them to a path. Apart from the numbered palettes each name is a constant; after changing
 * one, data stored under the old name is no longer found through it.
 */
#include "controls/user_data_names.h"

QString brushListFileName()
{
    return QStringLiteral("BrushNew.xml");
}

QString eraserListFileName()
{
    return QStringLiteral("EraserNew.xml");
}

QString brushSizeFileName()
{
    return QStringLiteral("BrushSize.ini");
}

QString colorHistoryFileName()
{
    return QStringLiteral("ColorHistory.ini");
}

QString gradientListFileName()
{
    return QStringLiteral("grad.xml");
}

QString newHistoryFileName()
{
    return QStringLiteral("NewHistory.ini");
}

QString shortcutFileName()
{
    return QStringLiteral("Shortcut.ini");
}

QString paletteFileName(int n)
{
    // 0 gives "Palette.ini", 1 gives "Palette2.ini"; negative numbers share the name of 0.
    if (n <= 0)
        return QStringLiteral("Palette.ini");
    return QStringLiteral("Palette") + QString::number(n + 1) + QStringLiteral(".ini");
}

// The folder names from here on carry no trailing separator.
QString brushBitmapFolderName()
{
    return QStringLiteral("brush_bitmap");
}

QString brushScriptFolderName()
{
    return QStringLiteral("brush_script");
}

QString brushTextureFolderName()
{
    return QStringLiteral("brush_texture");
}

QString brushPathFolderName()
{
    return QStringLiteral("brush_path");
}

QString newTemplateFolderName()
{
    return QStringLiteral("new_template");
}

QString timelapseFolderName()
{
    return QStringLiteral("timelapse");
}

QString iccProfileFolderName()
{
    return QStringLiteral("icc_profile");
}

QString backupSettingsFolderName()
{
    return QStringLiteral("_backup_settings");
}
