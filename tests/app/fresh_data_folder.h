// The data folder as the program's first start finds it, for the programs
// whose tests each make main windows of their own: the files the windows of
// earlier tests wrote there (settings, the first layout, language, shortcuts,
// brush and gradient lists) are removed; the folders stay.
#pragma once

#include "host/app_context.h"

#include <QDir>
#include <QString>

inline void removeDataFolderFiles()
{
    QDir folder(AppContext::instance()->m_dataFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        folder.remove(name);
}
