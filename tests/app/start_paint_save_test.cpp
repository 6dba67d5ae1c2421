// test-program: own (runs the program itself on a virtual X display)
// A user's first session, end to end: the program starts over empty
// settings folders, File > New makes a canvas, a mouse drag paints a stroke,
// and Save As writes it as a project and as a PNG picture, typed into the
// file dialog. The files are then read back here.
#include "_manga/core/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

const int kStepTimeoutMs = 30000;
// Every xdotool call ends within this many seconds, found or not.
const char kToolTimeoutSeconds[] = "20";

bool waitFor(const std::function<bool()>& condition, int timeoutMs = kStepTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// The screen's pixels of one drag, from (x0, y0) to (x1, y1).
struct TDrag {
    int x0, y0, x1, y1;
};

// A virtual X display for the life of the object (xvfb-run ends it when its
// command, which waits for this process's input to close, ends), the
// program on it and xdotool driving it.
class StartPaintSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "xvfb-run and xdotool are needed to drive the program (scripts/deps.sh installs them)";
        ASSERT_TRUE(m_home.isValid());
        startDisplay();
    }

    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(kStepTimeoutMs);
        }
        if (m_display.state() != QProcess::NotRunning) {
            m_display.closeWriteChannel();
            if (!m_display.waitForFinished(kStepTimeoutMs))
                m_display.kill();
            m_display.waitForFinished(kStepTimeoutMs);
        }
    }

    void startDisplay()
    {
        m_display.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_display.start(QStringLiteral("xvfb-run"),
                        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1200x24"),
                         QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("echo \"$DISPLAY $XAUTHORITY\"; exec cat > /dev/null")});
        ASSERT_TRUE(m_display.waitForStarted(kStepTimeoutMs));
        ASSERT_TRUE(waitFor([this] { return m_display.canReadLine() || m_display.waitForReadyRead(100); }));
        const QStringList words = QString::fromLocal8Bit(m_display.readLine()).trimmed().split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 2);
        m_x11 = QProcessEnvironment::systemEnvironment();
        m_x11.insert(QStringLiteral("DISPLAY"), words[0]);
        m_x11.insert(QStringLiteral("XAUTHORITY"), words[1]);
    }

    // The program over settings folders of its own, its pen-input choice made.
    void startProgram()
    {
        QProcessEnvironment environment = m_x11;
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
            const QString path = m_home.filePath(QLatin1String(name));
            QDir().mkpath(path);
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QLatin1String(name), path);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const QString dataFolder = m_home.filePath(QStringLiteral("XDG_DATA_HOME/Quillmoss/Quillmoss"));
        QDir().mkpath(dataFolder);
        {
            QSettings preset(dataFolder + QStringLiteral("/Config.ini"), QSettings::IniFormat);
            preset.setValue(QStringLiteral("env/tabletAPI3"), 0);
        }
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start(qEnvironmentVariable("QM_PROGRAM"), QStringList());
        ASSERT_TRUE(m_program.waitForStarted(kStepTimeoutMs));
    }

    // xdotool's output; empty when it failed or found nothing in time.
    QString xdotool(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessEnvironment(m_x11);
        tool.start(QStringLiteral("timeout"), QStringList{QLatin1String(kToolTimeoutSeconds), QStringLiteral("xdotool")} +
                                                  arguments);
        if (!tool.waitForFinished(kStepTimeoutMs)) {
            tool.kill();
            tool.waitForFinished(kStepTimeoutMs);
            return QString();
        }
        return tool.exitCode() == 0 ? QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed() : QString();
    }

    // The first visible window whose title matches the pattern, waited for.
    QString waitForWindow(const QString& titlePattern)
    {
        const QString found =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"), titlePattern});
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    bool windowShown(const QString& titlePattern)
    {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         titlePattern})
                    .isEmpty();
    }

    QRect windowGeometry(const QString& window)
    {
        QRect box;
        const QStringList lines =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (key == QLatin1String("X"))
                box.moveLeft(value);
            else if (key == QLatin1String("Y"))
                box.moveTop(value);
            else if (key == QLatin1String("WIDTH"))
                box.setWidth(value);
            else if (key == QLatin1String("HEIGHT"))
                box.setHeight(value);
        }
        return box;
    }

    // Keys go to the window under the pointer and holding the focus.
    void focus(const QString& window)
    {
        const QRect box = windowGeometry(window);
        xdotool({QStringLiteral("mousemove"), QString::number(box.center().x()), QString::number(box.center().y())});
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    }

    void keys(const QString& window, const QString& combination)
    {
        focus(window);
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), combination});
    }

    void drag(const TDrag& d)
    {
        const int steps = 24;
        xdotool({QStringLiteral("mousemove"), QString::number(d.x0), QString::number(d.y0)});
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= steps; ++i) {
            xdotool({QStringLiteral("mousemove"), QString::number(d.x0 + (d.x1 - d.x0) * i / steps),
                     QString::number(d.y0 + (d.y1 - d.y0) * i / steps)});
            QThread::msleep(20);
        }
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }

    // Save As with the path typed into the file dialog; true once the file
    // is there. A question on the way (flattening layers) is answered OK.
    bool saveAs(const QString& mainWindow, const QString& path)
    {
        keys(mainWindow, QStringLiteral("ctrl+shift+s"));
        const QString dialog = waitForWindow(QStringLiteral("^Save Image$"));
        if (dialog.isEmpty())
            return false;
        focus(dialog);
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), path});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        return waitFor([&] {
            if (QFile::exists(path) && !windowShown(QStringLiteral("^Save Image$")))
                return true;
            const QString question = waitForQuestion(mainWindow);
            if (!question.isEmpty())
                keys(question, QStringLiteral("Return"));
            return false;
        });
    }

    // A shown window of the program other than the main window and the file
    // dialog, or "".
    QString waitForQuestion(const QString& mainWindow)
    {
        const QStringList shown =
            xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(m_program.processId()), QStringLiteral("--name"), QStringLiteral(".*")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : shown) {
            const QString title = xdotool({QStringLiteral("getwindowname"), window});
            if (window != mainWindow && title != QLatin1String("Save Image") && windowGeometry(window).width() > 50)
                return window;
        }
        return QString();
    }

    QTemporaryDir m_home;
    QProcess m_display;
    QProcess m_program;
    QProcessEnvironment m_x11;
};

// The pixels of the image that differ from its top-left pixel.
std::vector<QPoint> changedPixels(const QImage& image)
{
    std::vector<QPoint> changed;
    const QRgb ground = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != ground)
                changed.emplace_back(x, y);
    return changed;
}

QRect boundsOf(const std::vector<QPoint>& points)
{
    QRect bounds;
    for (const QPoint& p : points)
        bounds |= QRect(p, QSize(1, 1));
    return bounds;
}

// The changed pixels of every raster layer of the project.
std::vector<QPoint> strokeOfProject(const QString& path, QSize& size)
{
    vask::TDocEnv env;
    vask::CMangaDoc doc(&env);
    vask::TProjectLoadInfo info;
    info.m_loadPixels = true;
    if (!vask::LoadProject(doc, vask::FromQString(path), nullptr, info, nullptr))
        return {};
    size = QSize(doc.GetWidth(), doc.GetHeight());
    std::vector<QPoint> stroke;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        const vask::CMangaLayer* layer = doc.GetLayer(i);
        if (!layer->UsesImage32())
            continue;
        QImage pixels(layer->m_image32.m_width, layer->m_image32.m_height, QImage::Format_ARGB32);
        vask::TileImageToQImage(layer->m_image32, pixels, 72.0);
        const std::vector<QPoint> changed = changedPixels(pixels);
        stroke.insert(stroke.end(), changed.begin(), changed.end());
    }
    return stroke;
}

TEST_F(StartPaintSaveTest, ANewCanvasPaintedWithTheMouseIsSavedAsProjectAndPicture)
{
    startProgram();
    const QString mainWindow = waitForWindow(QStringLiteral("^Quillmoss"));
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    // Nothing else holds the input once the start has finished.
    QThread::msleep(1500);
    ASSERT_EQ(waitForQuestion(mainWindow), QString());

    keys(mainWindow, QStringLiteral("ctrl+n"));
    const QString newDialog = waitForWindow(QStringLiteral("^Create New Image$"));
    ASSERT_FALSE(newDialog.isEmpty()) << "File > New showed no dialog";
    keys(newDialog, QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return !windowShown(QStringLiteral("^Create New Image$")); }));
    QThread::msleep(500);

    // A slanted drag across the middle of the document area.
    const QRect box = windowGeometry(mainWindow);
    const QPoint centre = box.center();
    const TDrag d{centre.x() - 120, centre.y() - 40, centre.x() + 120, centre.y() + 40};
    drag(d);
    QThread::msleep(500);

    const QString project = m_home.filePath(QStringLiteral("saved/first.kzp"));
    const QString picture = m_home.filePath(QStringLiteral("saved/first.png"));
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral("saved"))));
    ASSERT_TRUE(saveAs(mainWindow, project)) << "no project was written";
    ASSERT_TRUE(saveAs(mainWindow, picture)) << "no picture was written";
    m_program.kill();
    m_program.waitForFinished(kStepTimeoutMs);

    EXPECT_TRUE(vask::CheckProjectFile(vask::FromQString(project)));
    QSize projectSize;
    const std::vector<QPoint> projectStroke = strokeOfProject(project, projectSize);
    ASSERT_FALSE(projectStroke.empty()) << "the reopened project holds no stroke";

    QImage image(picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), projectSize);
    const std::vector<QPoint> stroke = changedPixels(image);
    ASSERT_GT(stroke.size(), 20u);
    // The picture shows the project's stroke.
    const QRect pictureBounds = boundsOf(stroke);
    const QRect projectBounds = boundsOf(projectStroke);
    EXPECT_LE(std::abs(pictureBounds.left() - projectBounds.left()), 2);
    EXPECT_LE(std::abs(pictureBounds.right() - projectBounds.right()), 2);
    EXPECT_LE(std::abs(pictureBounds.top() - projectBounds.top()), 2);
    EXPECT_LE(std::abs(pictureBounds.bottom() - projectBounds.bottom()), 2);

    // Every changed pixel lies in a narrow band along the drag's direction
    // through their centre, and the band is long.
    const double length = std::hypot(d.x1 - d.x0, d.y1 - d.y0);
    const double ux = (d.x1 - d.x0) / length;
    const double uy = (d.y1 - d.y0) / length;
    double cx = 0.0;
    double cy = 0.0;
    for (const QPoint& p : stroke) {
        cx += p.x();
        cy += p.y();
    }
    cx /= static_cast<double>(stroke.size());
    cy /= static_cast<double>(stroke.size());
    double along0 = 0.0, along1 = 0.0, across0 = 0.0, across1 = 0.0;
    for (const QPoint& p : stroke) {
        const double along = (p.x() - cx) * ux + (p.y() - cy) * uy;
        const double across = -(p.x() - cx) * uy + (p.y() - cy) * ux;
        along0 = std::min(along0, along);
        along1 = std::max(along1, along);
        across0 = std::min(across0, across);
        across1 = std::max(across1, across);
    }
    const double width = across1 - across0;
    EXPECT_GT(along1 - along0, 5.0 * width) << "the stroke is not a line";
    // The stroke is as wide at both ends: the line is not bent or turned.
    EXPECT_NEAR(along1, -along0, width + 2.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
