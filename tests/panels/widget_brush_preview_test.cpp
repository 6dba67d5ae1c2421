// The brush preview panel: its two pictures, the size discs at the canvas's
// zoom, and the click that restores the stored size.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/view_transform.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush_preview.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Renders the brush preview widget and reads single pixels of its pictures to check layout,
// colours and the mark for a changed size. The fixture works on the environment's default brush
// slot, which the tests edit directly, and detaches the hub's main window, so a zoom counts only
// where a test attaches the window again. Edits of the brush after the panel is shown need an
// explicit render call, while showing the panel and clicking it update the pictures by themselves.
uint32_t previewPixel(const vask::CImage32& image, int x, int y)
{
    return image.PixelPtrConst(x, y)->m_v;
}

// The environment's default slot as the current brush, restored afterwards.
class BrushPreviewPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env->SetBrush(m_env->GetDefaultBrush());
        // Copies the whole brush, so a test may change any of its fields and tear-down can still
        // undo it.
        m_saved = *brush();
        m_hubWindow = UIHub::instance()->m_mainWindow;
        // With no main window the preview has no canvas to take a zoom from, whatever other tests
        // left open.
        UIHub::instance()->m_mainWindow = nullptr;
    }

    void TearDown() override
    {
        *brush() = m_saved;
        UIHub::instance()->m_mainWindow = m_hubWindow;
    }

    vask::CBrushInfo* brush() { return m_env->GetDefaultBrush(); }

    vask::CBrushEnv* m_env = vask::GetMangaEngine()->GetBrushEnv();
    vask::CBrushInfo m_saved;
    CWindowHost* m_hubWindow = nullptr;
};

TEST_F(BrushPreviewPanel, ThePicturesShareTheWidthUpTo512Pixels)
{
    // The stroke picture gets what the size picture leaves, up to 512: 100 - 40 = 60 and 240 - 80
    // = 160, but 600 - 80 = 520 is cut to 512.
    const struct {
        int width;
        int size;
        int stroke;
    } cases[] = {{600, 80, 512}, {100, 40, 60}, {240, 80, 160}};
    for (const auto& c : cases) {
        WidgetBrushPreview preview;
        preview.resize(c.width, 80);
        preview.show();
        EXPECT_EQ(preview.m_sizeImage.m_width, c.size) << c.width;
        EXPECT_EQ(preview.m_strokeImage.m_width, c.stroke) << c.width;
        EXPECT_EQ(preview.m_sizeImage.m_height, 80);
        EXPECT_EQ(preview.m_panelImage.m_width, c.width);
    }
    WidgetBrushPreview wide;
    wide.resize(600, 80);
    wide.show();
    // 80 + 512 = 592, so x 595 lies in the 8 px that neither picture covers.
    EXPECT_EQ(previewPixel(wide.m_panelImage, 595, 40), 0xFF808080u) << "the rest shows the panel grey";
}

TEST_F(BrushPreviewPanel, TheDiscsFollowTheSizeTheLeastSizeAndTheZoom)
{
    WidgetCanvas* canvas = openPlacedMainCanvas(200, 150);
    canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(2.0);
    // Attached before the preview is shown, so that its first rendering already uses the zoom of
    // 2.
    UIHub::instance()->m_mainWindow = theWindowHost();
    m_env->SetBrush(brush());
    // The size is a diameter: 20 at zoom 2 gives a disc of radius 20 on screen, and the least size
    // of 0.5 gives one of radius 10.
    brush()->m_curR = 20.0;
    brush()->m_R = 20.0;
    brush()->m_minR = 0.5;
    WidgetBrushPreview preview;
    preview.resize(600, 80);
    preview.show();
    // A reference, so the checks after a new rendering read the new picture.
    const vask::CImage32& size = preview.m_sizeImage;
    // Radius 20 in the size colour, radius 10 in the least-size colour, white outside.
    EXPECT_EQ(previewPixel(size, 40 + 17, 40), 0xFF808080u);
    EXPECT_EQ(previewPixel(size, 40 + 23, 40), 0xFFFFFFFFu);
    EXPECT_EQ(previewPixel(size, 40 + 7, 40), 0xFF000000u);
    EXPECT_EQ(previewPixel(size, 40 + 13, 40), 0xFF808080u);
    closeMainCanvases();
    UIHub::instance()->m_mainWindow = nullptr;

    // At zoom 1 the radii would be 250 and 125, and the point (3, 3) is just about 52 px from the
    // centre.
    brush()->m_curR = 500.0;
    preview.renderSize();
    EXPECT_EQ(previewPixel(size, 3, 3), 0xFF000000u) << "both discs larger than the picture fill it";
    // Without a least size the black disc vanishes and the grey one shows at the same point.
    brush()->m_minR = 0.0;
    preview.renderSize();
    EXPECT_EQ(previewPixel(size, 3, 3), 0xFF808080u);
}

TEST_F(BrushPreviewPanel, AChangedSizeIsMarkedAndAClickRestoresIt)
{
    WidgetBrushPreview preview;
    preview.resize(240, 80);
    preview.show();
    brush()->m_R = 10.0;
    brush()->m_curR = 30.0;
    preview.renderSize();
    // Counts pixels darker than mid-grey in the top left corner. The disc's 0x80 and the white
    // ground do not count, so the mark alone can raise the number.
    auto markPixels = [&] {
        int dark = 0;
        for (int y = 2; y < 14; ++y) {
            for (int x = 2; x < 14; ++x)
                dark += (previewPixel(preview.m_sizeImage, x, y) & 0xFFu) < 0x80u ? 1 : 0;
        }
        return dark;
    };
    EXPECT_GT(markPixels(), 0) << "*";
    // x 100 is beyond the 80 px size picture, so a click on the stroke picture restores the size
    // too.
    QTest::mouseClick(&preview, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(brush()->m_curR, 10.0);
    // No render call comes before this check: the click itself has to redraw the picture.
    EXPECT_EQ(markPixels(), 0);
}

} // namespace
