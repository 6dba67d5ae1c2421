// test-program: own (runs the program itself on a virtual X display)
// A user's first session, end to end: the program starts over empty
// settings folders, File > New makes a canvas, a mouse drag paints a stroke,
// and Save As writes it as a project and as a PNG picture, typed into the
// file dialog. The files are then read back here. A second start with a file
// hands the file to the running program.
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"

#include "tests/app/program_on_display.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class StartPaintSaveTest : public ProgramOnDisplayTest
{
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
    if (!readProject(doc, path))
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
    const QString mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";
    // Nothing else holds the input once the start has finished.
    ASSERT_EQ(waitForQuestion(mainWindow), QString());

    ASSERT_TRUE(newCanvas(mainWindow)) << "File > New made no canvas";

    // A slanted drag across the middle of the document area.
    const QRect box = windowGeometry(mainWindow);
    const QPoint centre = box.center();
    const TDrag d{centre.x() - 120, centre.y() - 40, centre.x() + 120, centre.y() + 40};
    drag(d);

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

TEST_F(StartPaintSaveTest, ASecondStartsFileOpensInTheRunningProgram)
{
    startProgram();
    const QString mainWindow = waitForStartedMainWindow();
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not appear";

    const QString picture = m_home.filePath(QStringLiteral("handed.png"));
    QImage image(37, 23, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    QProcess second;
    second.setProcessEnvironment(m_program.processEnvironment());
    second.start(qEnvironmentVariable("QM_PROGRAM"), {picture});
    ASSERT_TRUE(second.waitForFinished(kStepTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // The running program opens the file from its event loop: Save As
    // comes up once its canvas is there. The canvas saved is that one.
    const QString project = m_home.filePath(QStringLiteral("handed.kzp"));
    ASSERT_TRUE(saveAs(mainWindow, project)) << "the handed file did not open";
    m_program.kill();
    m_program.waitForFinished(kStepTimeoutMs);
    vask::TDocEnv env;
    vask::CMangaDoc doc(&env);
    ASSERT_TRUE(readProject(doc, project));
    EXPECT_EQ(QSize(doc.GetWidth(), doc.GetHeight()), image.size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
