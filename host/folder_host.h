// The user's folders the main window remembers and the settings folder's
// sub-folders.
#pragma once

#include <QString>

class CFolderHost
{
public:
    virtual QString saveFolder() const = 0;
    virtual void setSaveFolder(const QString& folder) = 0;
    virtual void setSaveFolderFromFile(const QString& file) = 0;
    virtual QString printFolder() const = 0;
    virtual void setPrintFolder(const QString& folder) = 0;
    virtual QString openLayerFolder() const = 0;
    virtual void setOpenLayerFolder(const QString& folder) = 0;
    virtual QString bsEditorFolder() const = 0;
    virtual void setBsEditorFolder(const QString& folder) = 0;
    // Sub-folders of the settings folder, each ending with "/".
    virtual QString templateFolder() const = 0;
    virtual QString lapseFolder() const = 0;
    virtual QString settingsBackupFolder() const = 0;

    // Shows the folder in the desktop's file browser, or its path when
    // none opens; needs no main window.
    static void openFolderInBrowser(const QString& folder);

protected:
    ~CFolderHost() = default;
};
