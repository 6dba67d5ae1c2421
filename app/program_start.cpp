/*
 * Works out the names that identify one running instance, claims the lock that makes a process the
 * first, and passes file arguments from a later start to that first process. Lock and socket paths
 * come from the same name builder, so two starts meet only if they use the same title and have the
 * program names set beforehand, because the data folder is hashed into the name. The first process
 * takes the lock and then listens. A later one finds the lock held and writes its paths to the
 * socket, and the inbox collects them until the sender disconnects.
 */
#include "app/program_start.h"

#include "net/web_host.h"
#include "platform/wide_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace {

// The static lives until normal process exit, when the QLockFile destructor releases the lock.
// Resetting the pointer earlier gives up the lock at that moment.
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

const int kSendTimeoutMs = 5000;

// "<title>-<user id>-<data folder key>": the data folder's path stands as the
// first 8 hexadecimal digits of its SHA-1, which keeps socket paths short.
QString instanceName(const QString& title)
{
    const QByteArray folder = QCryptographicHash::hash(userDataLocation().toUtf8(), QCryptographicHash::Sha1);
    return title + QLatin1Char('-') + QString::number(vask::CurrentUserId()) + QLatin1Char('-') +
           QString::fromLatin1(folder.toHex().left(8));
}

// The paths in a received message that name existing regular files.
QStringList receivedFiles(const QByteArray& message)
{
    QStringList files;
    // The sender ends each path with a NUL, so two paths "a" and "b" split into "a", "b" and an
    // empty part, which is dropped. An empty message gives just one empty part and so no files.
    for (const QByteArray& part : message.split('\0')) {
        const QString path = QString::fromUtf8(part);
        const QFileInfo info(path);
        // Rejected parts do not count towards the limit. Usable paths beyond it are dropped
        // without failing the message.
        if (!part.isEmpty() && info.isAbsolute() && info.isFile() && files.size() < InstanceInbox::kMaxFiles)
            files.append(path);
    }
    return files;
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

QString userDataLocation()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::AppLocalDataLocation);
    // value(0) gives an empty string when the list is empty, where at(0) would be out of range.
    return QFileInfo(locations.value(0)).absoluteFilePath();
}

QString instanceLockPath(const QString& title)
{
    return runtimeFolder() + QLatin1Char('/') + instanceName(title) + QStringLiteral(".lock");
}

InstanceLock acquireInstanceLock(const QString& title)
{
    std::unique_ptr<QLockFile>& lock = instanceLock();
    lock.reset(new QLockFile(instanceLockPath(title)));
    // Only a dead owner makes a lock stale, however old it is.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return InstanceLock::First;
    // The error is read before reset() destroys the lock object. The reset leaves a null pointer,
    // which is how isFirstInstance() then answers false.
    const bool held = lock->error() == QLockFile::LockFailedError;
    lock.reset();
    return held ? InstanceLock::Running : InstanceLock::Unavailable;
}

bool isFirstInstance()
{
    const std::unique_ptr<QLockFile>& lock = instanceLock();
    return lock && lock->isLocked();
}

QString instanceSocketPath(const QString& title)
{
    return runtimeFolder() + QLatin1Char('/') + instanceName(title) + QStringLiteral(".socket");
}

bool sendFilesToFirstInstance(const QString& title, const QStringList& files)
{
    QByteArray message;
    for (const QString& file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\0';
    // Each path costs its UTF-8 length plus one: "/tmp/a.png" takes 11 bytes. A message of exactly
    // kMaxBytes still passes here and at the receiver.
    if (message.size() > InstanceInbox::kMaxBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(instanceSocketPath(title));
    if (!socket.waitForConnected(kSendTimeoutMs))
        return false;
    // A start without files sends no bytes: the connection alone brings the
    // running instance to the front.
    socket.write(message);
    // Waiting with nothing queued reports failure, so an empty message counts as sent without a
    // wait.
    const bool sent = message.isEmpty() || socket.waitForBytesWritten(kSendTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

InstanceInbox::InstanceInbox(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &InstanceInbox::accept);
}

bool InstanceInbox::listen(const QString& title)
{
    // The caller holds the instance lock, so a socket left there is a dead
    // instance's.
    const QString path = instanceSocketPath(title);
    QLocalServer::removeServer(path);
    // The option applies when the socket is created, so it has to be set before listen().
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    return m_server->listen(path);
}

void InstanceInbox::accept()
{
    // Takes every connection waiting in the queue; a further signal that finds the queue empty
    // ends the loop at once.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The one extra byte lets an oversized message show as 65537 bytes; with a buffer of
        // kMaxBytes it would look the same as one that just fits.
        socket->setReadBufferSize(kMaxBytes + 1);
        connect(socket, &QLocalSocket::readyRead, this, [socket] {
            if (socket->bytesAvailable() > kMaxBytes)
                socket->abort();
        });
        // The message has no length field: the disconnect marks its end, and until then the bytes
        // stay in the socket's buffer.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
    }
}

void InstanceInbox::finish(QLocalSocket* socket)
{
    // This runs inside the socket's own signal, so deletion waits for the event loop and the
    // socket stays usable below.
    socket->deleteLater();
    if (!socket->isOpen() || socket->bytesAvailable() > kMaxBytes)
        return;
    const QStringList files = receivedFiles(socket->readAll());
    // Goes out before the files, and also when every path was rejected.
    Q_EMIT startArrived();
    if (!files.isEmpty())
        Q_EMIT filesArrived(files);
}
