#include "app/program_start.h"

#include "net/web_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QLockFile>

#include <memory>

namespace {

std::unique_ptr<QLockFile>& instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() || !QDir(runtime).exists() ? QDir::tempPath() : runtime;
}

} // namespace

QString programTitle()
{
    return QStringLiteral("Quillmoss (") + QLatin1String(kProcessBits) + QLatin1Char(')');
}

void setProgramNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmoss"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(QM_WEB_HOST));
    QCoreApplication::setApplicationName(QStringLiteral("Quillmoss"));
}

bool acquireInstanceLock(const QString& title)
{
    std::unique_ptr<QLockFile>& lock = instanceLock();
    lock.reset(new QLockFile(runtimeFolder() + QLatin1Char('/') + title + QStringLiteral(".lock")));
    // Only a dead owner makes a lock stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    lock.reset();
    return false;
}

bool isFirstInstance()
{
    const std::unique_ptr<QLockFile>& lock = instanceLock();
    return lock && lock->isLocked();
}
