// The preferences the main window keeps in its settings file (its own, the
// engine's and the brush environment's) put back as the guard goes, as they
// were when it was made: for a test whose windows change them, so that the
// windows of later tests start from what this one found. Each pass goes
// through a window of its own, as a close and a start of the program do.
#pragma once

#include "_manga/image/qt_bridge.h"
#include "app/main_window.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

class CKeptPreferences
{
public:
    CKeptPreferences() : m_store(vask::NewSettings(m_folder.filePath(QStringLiteral("kept.ini"))))
    {
        MainWindow probe;
        probe.writeSettingGroups(*m_store);
    }

    ~CKeptPreferences()
    {
        MainWindow probe;
        probe.readSettingGroups(*m_store);
        probe.readLateSettingGroups(*m_store);
        // The option bars read back into the tool settings, as the window's timer does.
        probe.readOptionBars();
    }

    CKeptPreferences(const CKeptPreferences&) = delete;
    CKeptPreferences& operator=(const CKeptPreferences&) = delete;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QSettings> m_store;
};
