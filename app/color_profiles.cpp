// Colour-profile discovery: the monitor's ICC profile, the profiles of the
// system colour folders and their sub-folders and those of the user's own
// profile folder.
#include "host/app_context.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "platform/color_directory.h"
#include "platform/monitor_profile.h"

#include <QDir>
#include <QDirIterator>

namespace {

// The monitor profile the X server publishes for the screen, written to a
// file of the temporary folder; empty when there is none or it cannot be written.
QString writeMonitorProfile(const QString& tmpFolder)
{
    const std::vector<uint8_t> bytes = vask::GetMonitorProfile(0);
    if (bytes.empty())
        return QString();
    const QString path = QDir::toNativeSeparators(tmpFolder + QStringLiteral("monitor_profile.icc"));
    return vask::SaveFileSafely(vask::FromQString(path), bytes.data(), bytes.size()) ? path : QString();
}

} // namespace

int monitorProfileCallback(const vask::WString& name, intptr_t /*data*/)
{
    vask::SetMonitorProfilePath(name);
    return 0;
}

void AppContext::initColorProfiles()
{
    // The screen has at most one published profile; it becomes the monitor profile.
    const QString monitorProfile = writeMonitorProfile(m_tmpFolder);
    if (!monitorProfile.isEmpty())
        monitorProfileCallback(vask::FromQString(monitorProfile), 0);
    scanProfileFolders();
}

void AppContext::scanProfileFolders()
{
    vask::TIccProfileList& profiles = vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
    for (const vask::WString& path : vask::FindSystemColorProfiles())
        profiles.AddProfileFile(path);
    scanProfileFolder(m_iccProfileFolder);
}

void AppContext::scanProfileFolder(const QString& folder)
{
    vask::TIccProfileList& profiles = vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
    QDirIterator it(folder, {QStringLiteral("*.icc"), QStringLiteral("*.icm")}, QDir::Files);
    while (it.hasNext())
        profiles.AddProfileFile(vask::FromQString(it.next()));
}
