// What the program settles before its application object exists: the window
// title and the single-instance lock, and the inbox through which a later
// start hands its files to the running instance.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Word size of the process as the window title and the start-up log show it.
constexpr char kProcessBits[] = "64bit";

// "Quillmoss (64bit)": the main window's title and the key of the instance lock.
QString programTitle();

// The organisation, domain and application names of the Qt application.
void setProgramNames();

// The user's own data folder of the program (before the shared-settings
// switch), absolute; the program names must be set.
QString userDataLocation();

// One instance runs per user and data folder: the lock and the socket of an
// instance are named after the title, the user and the data folder, in the
// runtime folder (XDG_RUNTIME_DIR, else the temp folder). Another user, or
// the same user with another data folder, starts an instance of its own.
QString instanceLockPath(const QString& title);

// What became of a start's instance lock: taken, held by another running
// instance, or not to be made at all (the runtime folder missing, read-only
// or full).
enum class InstanceLock { First, Running, Unavailable };
// Takes the instance lock without waiting. A lock left by a process that no
// longer runs is taken over. The lock is held until the process ends.
InstanceLock acquireInstanceLock(const QString& title);
// Whether this process holds the instance lock: it is the first instance.
bool isFirstInstance();

// The per-user local socket of the running instance, next to the lock.
QString instanceSocketPath(const QString& title);

// A later start's file arguments, made absolute against its working folder,
// sent to the running instance, which comes to the front (and opens them).
// False when the running instance could not be reached or the files do not
// fit one message.
bool sendFilesToFirstInstance(const QString& title, const QStringList& files);

// The running instance's end of the socket. What arrives is read as untrusted:
// at most kMaxBytes per connection, NUL-separated, and only absolute paths of
// existing regular files (at most kMaxFiles) are passed on.
class InstanceInbox : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxBytes = 64 * 1024;
    static constexpr int kMaxFiles = 64;

    explicit InstanceInbox(QObject* parent = nullptr);
    // Listens on the socket, owner-only; false when it cannot.
    bool listen(const QString& title);

Q_SIGNALS:
    // A later start reached the inbox (with or without files): the running
    // instance's window comes to the front.
    void startArrived();
    void filesArrived(const QStringList& files);

private:
    void accept();
    void finish(QLocalSocket* socket);

    QLocalServer* m_server;
};
