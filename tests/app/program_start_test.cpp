// test-program: own (makes its own Qt application object, one per process)
#include "app/program_start.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {

const int kStartTimeoutMs = 30000;

// Runs the built program with its data and runtime folders in a temporary folder.
class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = m_home.filePath(QLatin1String(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            m_environment.insert(QLatin1String(name), path);
        }
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(qEnvironmentVariable("QM_PROGRAM"), QStringList());
        ASSERT_TRUE(process.waitForStarted(kStartTimeoutMs));
    }

    QString dataPath(const char* name) const
    {
        return m_home.filePath(QStringLiteral("XDG_DATA_HOME/Quillmoss/Quillmoss/")) + QLatin1String(name);
    }

    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(kStartTimeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

bool fileContains(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
}

TEST(ProgramTitleTest, ProductNameAndWordSize)
{
    EXPECT_EQ(programTitle(), QStringLiteral("Quillmoss (64bit)"));
}

TEST_F(ProgramStartTest, SecondStartEndsAtOnceAndAKilledFirstLeavesItsLockBehind)
{
    QProcess first;
    start(first);
    // The crash marker appears once the first instance builds its window.
    ASSERT_TRUE(waitFor([this] { return QFile::exists(dataPath("_Abort.dat")); }));

    QProcess second;
    start(second);
    ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(dataPath("StartupLog.txt")));

    // A finished start removes its crash marker.
    EXPECT_TRUE(waitFor([this] { return !QFile::exists(dataPath("_Abort.dat")); }));
    first.kill();
    ASSERT_TRUE(first.waitForFinished(kStartTimeoutMs));

    // A run killed while it was still starting leaves its marker: the next
    // start takes the dead process's lock, finds the marker and, as the first
    // instance, writes the start-up log.
    QFile marker(dataPath("_Abort.dat"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    QProcess third;
    start(third);
    EXPECT_TRUE(waitFor([this] { return fileContains(dataPath("StartupLog.txt"), "End: Init MainWindow"); }));
    EXPECT_EQ(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(kStartTimeoutMs);
}

// With no runtime folder and no room in the temporary folder for the
// instance lock, the program still starts and runs (it used to take the
// lock it could not make for a running instance's and end without a word).
TEST_F(ProgramStartTest, AStartThatCanMakeNoLockRunsAnyway)
{
    const QString blocked = m_home.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    m_environment.insert(QStringLiteral("TMPDIR"), blocked);
    QProcess first;
    start(first);
    EXPECT_TRUE(waitFor([this] { return QFile::exists(dataPath("_Abort.dat")); }));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(kStartTimeoutMs);
}

// Another data folder is another user's set of documents and settings: a
// start with one runs a copy of its own beside the first, whose window it
// builds (its own crash marker appears).
TEST_F(ProgramStartTest, AStartWithAnotherDataFolderRunsItsOwnCopy)
{
    QProcess first;
    start(first);
    ASSERT_TRUE(waitFor([this] { return QFile::exists(dataPath("_Abort.dat")); }));

    const QString otherData = m_home.filePath(QStringLiteral("other_data"));
    QDir().mkpath(otherData);
    m_environment.insert(QStringLiteral("XDG_DATA_HOME"), otherData);
    QProcess second;
    start(second);
    const QString otherMarker = otherData + QStringLiteral("/Quillmoss/Quillmoss/_Abort.dat");
    EXPECT_TRUE(waitFor([&] { return QFile::exists(otherMarker) || second.state() != QProcess::Running; }));
    EXPECT_EQ(second.state(), QProcess::Running);
    for (QProcess* process : {&first, &second}) {
        process->kill();
        process->waitForFinished(kStartTimeoutMs);
    }
}

// The running instance's inbox over a runtime folder of the test's own.
class InstanceInboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        m_previous = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        connect();
        ASSERT_TRUE(m_inbox.listen(kTitle));
    }

    void TearDown() override { qputenv("XDG_RUNTIME_DIR", m_previous); }

    void connect()
    {
        QObject::connect(&m_inbox, &InstanceInbox::filesArrived, [this](const QStringList& files) { m_arrived += files; });
        QObject::connect(&m_inbox, &InstanceInbox::startArrived, [this] { ++m_starts; });
    }

    // Sends raw bytes as a hostile peer would and lets the inbox read them.
    void sendRaw(const QByteArray& message)
    {
        QLocalSocket socket;
        socket.connectToServer(instanceSocketPath(kTitle));
        ASSERT_TRUE(socket.waitForConnected(kStartTimeoutMs));
        socket.write(message);
        socket.waitForBytesWritten(kStartTimeoutMs);
        socket.disconnectFromServer();
        settle();
    }

    // Runs the event loop until the inbox has read everything sent so far.
    void settle()
    {
        QDeadlineTimer deadline(kStartTimeoutMs);
        int idleRounds = 0;
        while (idleRounds < 20 && !deadline.hasExpired()) {
            const int before = m_arrived.size() + m_starts;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            idleRounds = m_arrived.size() + m_starts == before ? idleRounds + 1 : 0;
        }
    }

    QString makeFile(const char* name)
    {
        const QString path = m_runtime.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    static constexpr char kTitle[] = "Inbox test";
    // Short, as the system's runtime folders are: a local socket's path must
    // fit 107 bytes, and the test's own temporary folder may lie deep.
    QTemporaryDir m_runtime{QStringLiteral("/tmp/qm-run-XXXXXX")};
    QByteArray m_previous;
    InstanceInbox m_inbox;
    QStringList m_arrived;
    int m_starts = 0;
};

TEST_F(InstanceInboxTest, SocketIsPrivateAndPerUser)
{
    const QString path = instanceSocketPath(kTitle);
    EXPECT_TRUE(path.startsWith(m_runtime.path() + QLatin1Char('/')));
    EXPECT_NE(path.indexOf(QString::number(getuid())), -1);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(path) & others, QFileDevice::Permissions());
}

TEST_F(InstanceInboxTest, ALaterStartsFilesArriveAsAbsolutePaths)
{
    const QString picture = makeFile("picture.png");
    const QString second = makeFile("second.kzp");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_runtime.path()));
    const bool sent = sendFilesToFirstInstance(kTitle, {QStringLiteral("picture.png"), second});
    QDir::setCurrent(before);
    ASSERT_TRUE(sent);
    settle();
    EXPECT_EQ(m_arrived, QStringList({picture, second}));

    EXPECT_EQ(m_starts, 1);

    // A start without files still reaches the running instance, which comes
    // to the front; nobody listening: nothing is sent.
    EXPECT_TRUE(sendFilesToFirstInstance(kTitle, {}));
    settle();
    EXPECT_EQ(m_starts, 2);
    EXPECT_EQ(m_arrived.size(), 2);
    EXPECT_FALSE(sendFilesToFirstInstance(QStringLiteral("No such instance"), {picture}));
}

// The lock and the socket belong to one user and one data folder: another
// data folder (another XDG_DATA_HOME) names others, the same one the same.
TEST_F(InstanceInboxTest, TheLockAndTheSocketBelongToTheUsersDataFolder)
{
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    const auto namesUnder = [](const QString& dataHome) {
        qputenv("XDG_DATA_HOME", dataHome.toLocal8Bit());
        return instanceLockPath(kTitle) + QLatin1Char('|') + instanceSocketPath(kTitle);
    };
    const QString first = namesUnder(m_runtime.filePath(QStringLiteral("a")));
    const QString again = namesUnder(m_runtime.filePath(QStringLiteral("a")));
    const QString other = namesUnder(m_runtime.filePath(QStringLiteral("b")));
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(first, again);
    EXPECT_NE(first.section(QLatin1Char('|'), 0, 0), other.section(QLatin1Char('|'), 0, 0));
    EXPECT_NE(first.section(QLatin1Char('|'), 1, 1), other.section(QLatin1Char('|'), 1, 1));
    EXPECT_NE(first.indexOf(QString::number(getuid())), -1);
}

TEST_F(InstanceInboxTest, OnlyAbsolutePathsOfExistingFilesWithinTheLimitsPass)
{
    const QString picture = makeFile("picture.png");
    const QByteArray good = picture.toUtf8();
    struct TCase {
        const char* what;
        QByteArray message;
        QStringList expected;
    };
    const TCase cases[] = {
        {"relative path", "picture.png", {}},
        {"missing file", m_runtime.filePath(QStringLiteral("gone.png")).toUtf8(), {}},
        {"folder", m_runtime.path().toUtf8(), {}},
        {"empty parts around a good one", QByteArray("\0\0", 2) + good + QByteArray("\0\0", 2), {picture}},
        {"over the size limit", good + '\0' + QByteArray(InstanceInbox::kMaxBytes, 'x'), {}},
        {"nothing", QByteArray(), {}},
        {"more files than the limit", (good + '\0').repeated(InstanceInbox::kMaxFiles + 10),
         QStringList(QVector<QString>(InstanceInbox::kMaxFiles, picture).toList())},
    };
    for (const TCase& c : cases) {
        m_arrived.clear();
        sendRaw(c.message);
        EXPECT_EQ(m_arrived, c.expected) << c.what;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
