// A brush folder whose path runs through a file while the object lives:
// nothing can be made there, by root either. The folder it had comes back
// afterwards.
#pragma once

#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

class CBlockedBrushFolder
{
public:
    using TGetFolder = vask::WString (*)();
    using TSetFolder = void (*)(const vask::WString&);

    CBlockedBrushFolder(TGetFolder get, TSetFolder set) : m_set(set), m_saved(get())
    {
        QFile(m_dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);
        m_set(vask::FromQString(path()));
    }
    ~CBlockedBrushFolder() { m_set(m_saved); }
    CBlockedBrushFolder(const CBlockedBrushFolder&) = delete;
    CBlockedBrushFolder& operator=(const CBlockedBrushFolder&) = delete;

    // The blocked folder, ending in "/".
    QString path() const { return m_dir.filePath(QStringLiteral("file/")); }
    // The warning's line of a file refused there: its path and the reason.
    QString refusedLine(const char* name) const
    {
        return path() + QLatin1String(name) + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(ENOTDIR)) +
               QLatin1Char(')');
    }

private:
    QTemporaryDir m_dir;
    TSetFolder m_set;
    vask::WString m_saved;
};
