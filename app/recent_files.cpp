// The recent-file and recent-folder lists, newest first, and their keys in
// the main settings store.
#include "host/app_context.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

// The entry goes to the front; a new one pushes the oldest past the limit out.
void addToFront(std::vector<QString>& list, const QString& entry, size_t limit)
{
    // The match is exact text, so two spellings of one path are two entries.
    const auto last = std::find(list.rbegin(), list.rend(), entry);
    if (last != list.rend()) {
        const QString moved = *last;
        // A reverse iterator's base() lies one element past it. In [A, B, C] with B found, base()
        // is C, and stepping on once first gives B. The copy above is needed because the erase
        // destroys the element.
        list.erase(std::next(last).base());
        list.insert(list.begin(), moved);
        return;
    }
    list.insert(list.begin(), entry);
    // One insert adds one entry, so one erase restores the limit: with a limit of 8, the ninth
    // entry at index 8 goes.
    if (list.size() > limit)
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(limit));
}

QString indexedKey(const char* prefix, int index)
{
    return QLatin1String(prefix) + QString::number(index);
}

void loadList(const QSettings& settings, const char* prefix, std::vector<QString>& list)
{
    for (int i = 0; i < AppContext::kRecentCount; ++i) {
        // A missing key is skipped, so gaps close up: keys 0 and 2 load as entries 0 and 1.
        const QVariant value = settings.value(indexedKey(prefix, i), QVariant());
        if (!value.isNull())
            list.push_back(value.toString());
    }
}

void saveList(QSettings& settings, const char* prefix, const std::vector<QString>& list)
{
    for (size_t i = 0; i < list.size(); ++i)
        settings.setValue(indexedKey(prefix, static_cast<int>(i)), list[i]);
}

} // namespace

void AppContext::addRecent(const QString& path)
{
    // With one kind of separator, the same Windows path compares equal however it was typed.
    const QString slashed = QDir::fromNativeSeparators(path);
    addRecentFile(slashed);
    addRecentFolder(slashed);
}

void AppContext::addRecentFile(const QString& path)
{
    addToFront(m_recentFiles, path, kRecentCount);
}

void AppContext::addRecentFolder(const QString& path)
{
    // "/work/a/page.png" gives "/work/a", so a second file from that folder moves the entry
    // instead of adding another.
    addToFront(m_recentFolders, QFileInfo(path).absoluteDir().absolutePath(), kRecentCount);
}

void AppContext::loadRecent(const QSettings& settings)
{
    loadList(settings, "mru/file", m_recentFiles);
    loadList(settings, "mru/folder", m_recentFolders);
}

void AppContext::saveRecent(QSettings& settings) const
{
    saveList(settings, "mru/file", m_recentFiles);
    saveList(settings, "mru/folder", m_recentFolders);
}
