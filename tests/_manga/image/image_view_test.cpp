// test-program: own (makes its own Qt application object, one per process)
// Display images (QImage-backed and bitmap-backed), the pixel accessors of
// the 32-bit images they share, and the per-image dirty list.
#include "_manga/image/image_view.h"

#include "_manga/image/image_draw.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The offscreen platform plugin of Qt 5 never frees its screen objects; those
// leaks are Qt's own.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer looks this function up by its C name at run time and reads one pattern per
    // line. A pattern hides any leak with a matching module anywhere in its allocation stack, so
    // memory that Qt allocates on behalf of a test is hidden too.
    return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\n";
}

namespace vask {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// A position outside the image reads as 0, which the accessor tests rely on.
uint32_t At(const CImage32& image, int32_t x, int32_t y)
{
    return image.GetPixel(x, y).m_v;
}

// Puts y in the green byte and x in the blue one, so a wrong pixel tells where it came from: (4,
// 2) becomes 0xFF000204. Values stay unique up to 256 x 256.
void FillNumbered(CImage32& image)
{
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{static_cast<uint32_t>(0xFF000000u | (y << 8) | x)});
    }
}

QImage Canvas(int w, int h)
{
    QImage canvas(w, h, QImage::Format_ARGB32);
    canvas.fill(0xFF000000u);
    return canvas;
}

// ---- pixel accessors, the same on every 32-bit image ----

enum TKind { PLAIN, VIEW, DIB };

// The caller owns the image and deletes it through CImage32, which needs a virtual destructor in
// that base.
std::unique_ptr<CImage32> Make(TKind kind, int32_t w, int32_t h)
{
    switch (kind) {
    case VIEW:
        return std::unique_ptr<CImage32>(new CImageView(w, h));
    case DIB:
        return std::unique_ptr<CImage32>(new CImageViewWin32(w, h));
    default:
        return std::unique_ptr<CImage32>(new CImage32(w, h));
    }
}

TEST(ImageViewAccessors, BoundsAndContiguousRowsOnEveryKind)
{
    for (TKind kind : {PLAIN, VIEW, DIB}) {
        std::unique_ptr<CImage32> image = Make(kind, 3, 4);
        EXPECT_EQ(image->HasDirectPixels(), kind != VIEW) << kind;
        EXPECT_EQ(image->PixelPtr(-1, 0), nullptr) << kind;
        EXPECT_EQ(image->PixelPtr(3, 0), nullptr) << kind;
        EXPECT_EQ(image->PixelPtr(0, 4), nullptr) << kind;
        EXPECT_EQ(image->PixelPtrConst(0, -1), nullptr) << kind;
        // The address checks below do arithmetic on this pointer, so a null one has to end the
        // test here.
        ASSERT_NE(image->PixelPtr(2, 3), nullptr) << kind;
        // With rows packed at width 3, pixel (2, 3) is number 3 * 3 + 2 = 11 counted from the
        // first.
        EXPECT_EQ(image->PixelPtr(2, 3), image->PixelPtr(0, 0) + 11) << kind;
        EXPECT_EQ(image->PixelPtrConst(2, 3), image->PixelPtr(2, 3)) << kind;
        // Rows follow each other 4 x width bytes apart.
        EXPECT_EQ(image->PixelPtrUnchecked(3, 0), image->PixelPtr(0, 1)) << kind;
        // The unchecked accessors skip the width test, so x = 3 runs on into the next row: 1 * 3 +
        // 3 = 6, the same pixel as (0, 2).
        EXPECT_EQ(image->PixelPtrUncheckedConst(3, 1), image->PixelPtr(0, 2)) << kind;
        EXPECT_EQ(reinterpret_cast<uint8_t*>(image->PixelPtr(0, 1)) - reinterpret_cast<uint8_t*>(image->PixelPtr(0, 0)),
                  12)
            << kind;
    }
}

TEST(ImageViewAccessors, DisplayImagesReadAndWriteLikePlainImages)
{
    CImage32 plain(5, 3);
    FillNumbered(plain);
    for (TKind kind : {VIEW, DIB}) {
        std::unique_ptr<CImage32> view = Make(kind, 5, 3);
        EXPECT_TRUE(view->CopyAt(0, 0, plain)) << kind;
        EXPECT_TRUE(view->Equals(plain)) << kind;
        EXPECT_TRUE(plain.Equals(*view)) << kind;
        EXPECT_EQ(At(*view, 4, 2), 0xFF000204u) << kind;
        EXPECT_EQ(At(*view, 5, 0), 0u) << kind;

        // Whole-image and row-wise operations on both give the same pixels.
        CImage32 copy(5, 3);
        copy.CopyAt(0, 0, plain);
        // Both images start from the same pixels and get the same calls in the same order, so any
        // difference afterwards comes from how the display image reaches its pixels. The
        // translucent colours give the flattening step something to mix with the checker.
        for (CImage32* image : {view.get(), &copy}) {
            image->SetPixel(1, 1, TPixel32{0x40123456u});
            image->BlendHLine(0, 4, 2, TPixel32{0x80FF0000u}, 200);
            image->FlipVertical();
            image->FlattenOnChecker(TPixel32{kRed}, TPixel32{kBlue}, 2);
            image->PixelOperation(7, 0);
        }
        EXPECT_TRUE(view->Equals(copy)) << kind;
        EXPECT_TRUE(GetDiffRect(*view, copy).IsEmpty()) << kind;

        // No size is given here, so Copy has to bring the 5 x 3 size along with the pixels for
        // Equals to hold.
        CImage32 back;
        EXPECT_TRUE(back.Copy(*view)) << kind;
        EXPECT_TRUE(back.Equals(copy)) << kind;
    }
}

// ---- CImageView ----

TEST(ImageView, StartsAsEightByEightWithoutDirectPixels)
{
    CImageView view;
    EXPECT_EQ(view.m_width, 8);
    EXPECT_EQ(view.m_height, 8);
    // A null m_pixels means there is no raw address to use; pixels are then reached through the
    // accessors, as the fill and the single write below do.
    EXPECT_EQ(view.m_pixels, nullptr);
    view.Fill(TPixel32{kRed});
    EXPECT_TRUE(view.IsFilledWith(TPixel32{kRed}));
    view.SetPixel(7, 7, TPixel32{kBlue});
    EXPECT_EQ(At(view, 7, 7), kBlue);

    // A constructor can't report failure, so one bad side gives the whole default size: the height
    // becomes 8 as well, not the 4 that was asked for.
    const CImageView bad(0, 4);
    EXPECT_EQ(bad.m_width, 8);
    EXPECT_EQ(bad.m_height, 8);
}

TEST(ImageView, ResizeKeepsTheImageForTheSameSizeOnly)
{
    CImageView view;
    view.Fill(TPixel32{kRed});
    const TPixel32* before = view.PixelPtr(0, 0);
    // Asking for the current size succeeds without touching buffer or pixels, so Resize can't be
    // used to clear an image, and pointers taken before it still hold.
    EXPECT_TRUE(view.Resize(8, 8));
    EXPECT_EQ(view.PixelPtr(0, 0), before);
    EXPECT_TRUE(view.IsFilledWith(TPixel32{kRed}));

    EXPECT_TRUE(view.Resize(5, 2));
    EXPECT_EQ(view.m_width, 5);
    EXPECT_EQ(view.m_height, 2);
    EXPECT_EQ(view.m_stride, 20);
    EXPECT_EQ(view.PixelPtr(0, 2), nullptr);
    EXPECT_NE(view.PixelPtr(4, 1), nullptr);
}

TEST(ImageView, FailedResizeKeepsThePreviousImage)
{
    CImageView view(4, 3);
    view.Fill(TPixel32{kBlue});
    // The last size fails on its row length: 2^29 pixels of 4 bytes make 2^31 bytes, one more than
    // a signed 32-bit integer can hold.
    for (auto size : {std::make_pair(0, 5), std::make_pair(5, -1), std::make_pair(1 << 29, 1)}) {
        EXPECT_FALSE(view.Resize(size.first, size.second)) << size.first;
        EXPECT_EQ(view.m_width, 4);
        EXPECT_EQ(view.m_height, 3);
        EXPECT_TRUE(view.IsFilledWith(TPixel32{kBlue}));
    }
    const CImageView huge(1 << 29, 1);
    EXPECT_EQ(huge.m_width, 8);
    EXPECT_EQ(huge.m_height, 8);
}

TEST(ImageView, PlainAddressingWritesItsOwnQImageOnly)
{
    CImageView view(5, 3);
    view.Fill(TPixel32{kRed});
    // QImage copies share one buffer until one of them is written through Qt. Writes through
    // m_pixels go past that check, so the view must have a buffer of its own by the time it fills;
    // otherwise this copy would turn blue too.
    const QImage copy = *view.GetQImage();
    view.SetPlainAddressing(true);
    ASSERT_NE(view.m_pixels, nullptr);
    view.Fill(TPixel32{kBlue});
    EXPECT_EQ(copy.pixel(4, 2), kRed);
    EXPECT_EQ(view.GetQImage()->pixel(4, 2), kBlue);
    // A new size means a new buffer, so m_pixels has to be set again while plain addressing is on.
    // The write to (5, 1), the last pixel, shows that pointer and QImage still agree.
    EXPECT_TRUE(view.Resize(6, 2));
    ASSERT_NE(view.m_pixels, nullptr);
    view.SetPixel(5, 1, TPixel32{kRed});
    EXPECT_EQ(view.GetQImage()->pixel(5, 1), kRed);
    // Switching back only withdraws the raw pointer; the pixels stay as they were.
    view.SetPlainAddressing(false);
    EXPECT_EQ(view.m_pixels, nullptr);
    EXPECT_EQ(At(view, 5, 1), kRed);
}

TEST(ImageView, SwappedPixelsKeepEachImagesAddressing)
{
    CImageView plain(5, 3);
    plain.SetPlainAddressing(true);
    plain.Fill(TPixel32{kRed});
    CImageView shown(5, 3);
    shown.Fill(TPixel32{kBlue});
    // Only the pixels change places. Whether an image offers m_pixels stays with the object, so
    // the plain one must point at the buffer it has just received and the other must still show
    // null.
    ASSERT_TRUE(plain.SwapPixels(shown));
    EXPECT_TRUE(plain.IsFilledWith(TPixel32{kBlue}));
    EXPECT_TRUE(shown.IsFilledWith(TPixel32{kRed}));
    // constBits never detaches a shared QImage, so the comparison itself can't move the buffer.
    EXPECT_EQ(plain.m_pixels, plain.GetQImage()->constBits());
    EXPECT_EQ(shown.m_pixels, nullptr);
    CImageView other(4, 3);
    // Images of different sizes are refused, and both keep what they had.
    EXPECT_FALSE(plain.SwapPixels(other));
    EXPECT_TRUE(plain.IsFilledWith(TPixel32{kBlue}));
    EXPECT_EQ(other.m_width, 4);
}

// Each row's pixels tell the row: (row + 1) in the blue byte, the mark in red.
void NumberRows(CImage32& image, uint32_t mark)
{
    // Numbers start at 1 so that 0 is free to mean "no source row". With mark 1, row 0 holds
    // 0xFF010001.
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            image.SetPixel(x, y, TPixel32{0xFF000000u | mark << 16 | static_cast<uint32_t>(y + 1)});
}

// Moves of a 3 x 8 image with row room (2 rows at either end): within the
// room, past either end of the buffer, a run of moves one way, and a move
// of the whole height. Every kept row shows the row it came from.
TEST(ImageView, MovedRowsShowTheRowsTheyCameFrom)
{
    const std::vector<std::vector<int32_t>> runs = {
        {1}, {-2}, {3}, {-3}, {1, 1, 1, 1, 1, 1, 1}, {-1, -1, -1, -1, -1, -1}, {2, -3, 4, -5, 1}, {8}, {-9}};
    for (const std::vector<int32_t>& run : runs) {
        CImageView view(3, 8);
        view.SetPlainAddressing(true);
        view.SetRowRoom(true);
        // The spare rows don't show in the size: the image still reports 3 x 8.
        ASSERT_EQ(view.m_width, 3);
        ASSERT_EQ(view.m_height, 8);
        NumberRows(view, 0);
        // shown[y]: the original row (1-based) row y shows, 0 for none.
        std::vector<int32_t> shown = {1, 2, 3, 4, 5, 6, 7, 8};
        for (const int32_t dy : run) {
            ASSERT_TRUE(view.MoveRows(dy));
            // Models the move apart from the image: row y takes what row y - dy showed, and rows
            // from outside become 0. In the mixed run, 2 gives 0 0 1 2 3 4 5 6, then -3 gives 2 3
            // 4 5 6 0 0 0; row 1 has left the image and doesn't come back.
            std::vector<int32_t> next(8, 0);
            for (int32_t y = 0; y < 8; ++y)
                next[y] = y - dy >= 0 && y - dy < 8 ? shown[y - dy] : 0;
            shown = next;
            // The first visible row may lie elsewhere in the buffer after a move, so m_pixels has
            // to follow it each time.
            EXPECT_EQ(view.m_pixels, view.GetQImage()->constBits());
            for (int32_t y = 0; y < 8; ++y) {
                // Rows without a source are skipped: nothing is promised about their pixels, so a
                // caller has to paint them after a move.
                for (int32_t x = 0; x < 3 && shown[y] != 0; ++x)
                    EXPECT_EQ(At(view, x, y) & 0xFFu, static_cast<uint32_t>(shown[y])) << dy << " row " << y;
            }
        }
    }
}

TEST(ImageView, RowRoomTravelsWithSwappedPixelsAndLeavesWithACopy)
{
    CImageView plain(4, 8);
    // Without row room MoveRows refuses, and the caller has to move the pixels some other way.
    EXPECT_FALSE(plain.MoveRows(1));
    EXPECT_EQ(plain.GetHeldBytes(), 4u * 8u * 4u);
    CImageView roomy(4, 8);
    roomy.SetRowRoom(true);
    // Held bytes count the spare rows: 8 + 2 + 2 = 12 rows of 4 pixels at 4 bytes, 192 bytes
    // against 128 without room.
    EXPECT_EQ(roomy.GetHeldBytes(), 4u * 12u * 4u);
    // Four rows of 2^27 pixels already need 2^31 bytes before any spare rows are added.
    EXPECT_FALSE(roomy.Resize(1 << 27, 4));
    EXPECT_EQ(roomy.m_width, 4);
    NumberRows(roomy, 1);
    // The room belongs to the buffer, unlike plain addressing, so after the swap plain can move
    // its rows and roomy can't.
    ASSERT_TRUE(plain.SwapPixels(roomy));
    EXPECT_TRUE(plain.MoveRows(1));
    EXPECT_EQ(At(plain, 0, 1), 0xFF010001u);
    EXPECT_FALSE(roomy.MoveRows(1));
    // A copy kept while the image is written takes the buffer with it.
    const QImage copy = *plain.GetQImage();
    // The fill has to leave the shared buffer to the copy and go on in a new one, which has no
    // spare rows; hence the refused move below.
    plain.Fill(TPixel32{kBlue});
    EXPECT_FALSE(plain.MoveRows(1));
    EXPECT_EQ(copy.pixel(0, 1), 0xFF010001u);
}

TEST(ImageView, DrawsUnscaledAtTheRequestedPlace)
{
    CImageView view(4, 3);
    FillNumbered(view);
    QImage canvas = Canvas(10, 10);
    {
        QPainter painter(&canvas);
        view.DrawAt(&painter, 2, 5);
        // Takes 2 x 1 pixels from (1, 1) to the canvas origin, so (0, 0) gets 0xFF000101. Canvas
        // (1, 0) is overdrawn by DrawCorners further down, so the order of these calls matters.
        view.DrawPart(&painter, 0, 0, 1, 1, 2, 1);
        view.DrawRect(&painter, TRect(3, 2, 1, 1));
        // A QRect built from two points includes both, so this one is 1 wide and 2 high.
        view.DrawCorners(&painter, QRect(QPoint(1, 0), QPoint(1, 1)));
        view.Draw(nullptr);
    }
    EXPECT_EQ(canvas.pixel(2, 5), 0xFF000000u | 0x000000u);
    // Drawn at (2, 5), image pixel (3, 2) lands on (5, 7), the last one covered.
    EXPECT_EQ(canvas.pixel(5, 7), 0xFF000203u);
    EXPECT_EQ(canvas.pixel(6, 7), 0xFF000000u); // outside the drawn image
    EXPECT_EQ(canvas.pixel(0, 0), 0xFF000101u);
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF000001u); // corners (1, 0) .. (1, 1)
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF000101u);
    EXPECT_EQ(canvas.pixel(3, 2), 0xFF000203u);
    EXPECT_EQ(canvas.pixel(2, 0), 0xFF000000u);

    QImage whole = Canvas(4, 3);
    {
        QPainter painter(&whole);
        // A width and height of -1 stand for the whole image.
        view.DrawRect(&painter, TRect(0, 0, -1, -1));
    }
    EXPECT_EQ(whole.pixel(3, 2), 0xFF000203u);
}

// ---- CImageViewWin32 ----

TEST(ImageViewWin32, TopDownRowsAndClampedSizes)
{
    CImageViewWin32 dib;
    EXPECT_EQ(dib.m_width, 8);
    EXPECT_NE(dib.m_pixels, nullptr);
    EXPECT_NE(dib.GetDC(), nullptr);
    EXPECT_TRUE(dib.Resize(3, 2));
    EXPECT_EQ(dib.m_stride, 12);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(dib.PixelPtr(0, 0)), dib.m_pixels);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(dib.PixelPtr(0, 1)), dib.m_pixels + 12);

    // Unlike CImageView, which refuses such sizes, this class raises each side to at least 1 and
    // reports success.
    EXPECT_TRUE(dib.Resize(0, -3));
    EXPECT_EQ(dib.m_width, 1);
    EXPECT_EQ(dib.m_height, 1);

    CImageViewWin32 huge(1 << 30, 1 << 30);
    EXPECT_EQ(huge.m_width, 8);
    dib.Resize(2, 2);
    dib.Fill(TPixel32{kRed});
    // Sizes that are too large are still refused, and the old bitmap stays with its pixels.
    EXPECT_FALSE(dib.Resize(1 << 30, 1 << 30));
    EXPECT_EQ(dib.m_width, 2);
    EXPECT_TRUE(dib.IsFilledWith(TPixel32{kRed}));
}

TEST(ImageViewWin32, ItsPainterDrawsIntoThePixels)
{
    CImageViewWin32 dib(4, 4);
    dib.Fill(TPixel32{0});
    // The painter stays open on the bitmap, and its drawing can be read back at once. The
    // rectangle covers 1 to 2 both ways, so (3, 3) keeps its 0.
    dib.GetDC()->fillRect(QRect(1, 1, 2, 2), QColor(0, 0, 255));
    EXPECT_EQ(At(dib, 1, 1), kBlue);
    EXPECT_EQ(At(dib, 2, 2), kBlue);
    EXPECT_EQ(At(dib, 3, 3), 0u);

    // Copies ignore the alpha bytes and replace the destination.
    QImage canvas = Canvas(6, 6);
    {
        QPainter painter(&canvas);
        dib.DrawTo(&painter, 1, 1);
        // This rectangle lies outside the 4 x 4 bitmap, so the canvas pixel stays as it was.
        dib.DrawRectTo(&painter, TRect(5, 5, 1, 1));
    }
    EXPECT_EQ(canvas.pixel(2, 2), kBlue);
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(canvas.pixel(5, 5), 0xFF000000u);
    dib.DrawPartTo(nullptr, 0, 0, 0, 0, 2, 2);
}

TEST(ImageViewWin32, LoadsAStretchedOpaqueBitmap)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("two.png");
    QImage source(2, 1, QImage::Format_ARGB32);
    // Format_ARGB32 isn't premultiplied, so the red survives in the PNG despite alpha 0. Loading
    // must then give it alpha 0xFF.
    source.setPixel(0, 0, 0x00FF0000u);
    source.setPixel(1, 0, 0xFF0000FFu);
    ASSERT_TRUE(source.save(path));

    CImage32 image(4, 2);
    image.Fill(TPixel32{0});
    // The image keeps its own size and the picture is stretched to it: 2 x 1 onto 4 x 2 makes each
    // source pixel a 2 x 2 block.
    EXPECT_TRUE(LoadBitmapResource(image, path));
    EXPECT_EQ(image.m_width, 4);
    EXPECT_EQ(At(image, 0, 0), kRed);
    EXPECT_EQ(At(image, 1, 1), kRed);
    EXPECT_EQ(At(image, 3, 1), kBlue);

    image.Fill(TPixel32{0x12345678u});
    // A file that can't be read leaves the image untouched.
    EXPECT_FALSE(LoadBitmapResource(image, dir.filePath("missing.png")));
    EXPECT_TRUE(image.IsFilledWith(TPixel32{0x12345678u}));
}

// A widget that paints a display image onto itself.
class CBitmapWidget : public QWidget {
public:
    explicit CBitmapWidget(const CImageViewWin32& dib) : m_dib(dib) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        m_dib.DrawToWindow(this);
        m_dib.DrawToWindow(this, 4, 0);
        m_dib.DrawToWindow(this, TRect(1, 1, 1, 1));
    }

private:
    // Held by reference, so the bitmap must outlive the widget; the test declares it first for
    // that reason.
    const CImageViewWin32& m_dib;
};

// Qt allows one application object per process; the widget cases share it.
TEST(ImageViewWin32, WidgetsDrawAndCapture)
{
    // QApplication keeps references to argc and argv, so both must live as long as it does. It
    // also has to exist before the first widget and go after the last.
    int argc = 1;
    char name[] = "image_view_test";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);

    QWidget plain;
    plain.resize(6, 4);
    QPalette palette = plain.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    plain.setPalette(palette);
    plain.setAutoFillBackground(true);
    CImage32 captured;
    // The capture gives the empty image its 6 x 4 size.
    EXPECT_TRUE(CaptureDC(captured, &plain, 6, 4));
    EXPECT_EQ(captured.m_width, 6);
    EXPECT_EQ(captured.m_height, 4);
    EXPECT_TRUE(captured.IsFilledWith(TPixel32{kRed}));
    EXPECT_FALSE(CaptureDC(captured, nullptr, 6, 4));

    CImageViewWin32 dib(2, 2);
    // Alpha is 0 in these pixels, yet they must show as opaque colours on the widget.
    dib.Fill(TPixel32{0x000000FFu});
    dib.SetPixel(1, 1, TPixel32{0x0000FF00u});
    CBitmapWidget widget(dib);
    widget.resize(6, 2);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
    // grab runs paintEvent into a pixmap. The copies cover columns 0 to 1 and 4 to 5, so (5, 1)
    // shows bitmap pixel (1, 1), and (2, 0) between them shows the red background.
    const QImage grabbed = widget.grab().toImage();
    EXPECT_EQ(grabbed.pixel(0, 0), kBlue);
    EXPECT_EQ(grabbed.pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(grabbed.pixel(5, 1), 0xFF00FF00u);
    EXPECT_EQ(grabbed.pixel(2, 0), kRed);
    // Outside a paint event nothing is drawn and nothing breaks.
    dib.DrawToWindow(&widget);
}

// ---- the dirty list ----

TEST(ImageDirtyList, OneEntryPerImage)
{
    const CImage32 a(300, 200);
    const CImageView b(100, 100);
    CImageDirtyList list;
    EXPECT_EQ(list.GetFirstImage(), nullptr);
    EXPECT_TRUE(list.GetFirstBounds().IsEmpty());
    EXPECT_FALSE(list.HasOtherImage());

    // Rectangles with a zero or negative side are dropped before an entry is made, so the count
    // stays 0.
    list.AddRect(&a, 10, 10, 0, 5);
    list.AddRect(&a, 10, 10, 5, -1);
    EXPECT_EQ(list.Count(), 0u);

    list.AddRect(&a, 10, 10, 20, 20);
    list.AddTRect(&a, TRect(200, 150, 30, 30));
    EXPECT_EQ(list.Count(), 1u);
    // The bounds join both rectangles: right edge 200 + 30 = 230, bottom 150 + 30 = 180, less the
    // origin of 10 gives 220 x 170. They are exact, not rounded to the region's cells.
    EXPECT_EQ(list.GetBounds(&a), TRect(10, 10, 220, 170));
    EXPECT_FALSE(list.HasOtherImage());
    EXPECT_EQ(list.GetAt(0).m_region.GetWidth(), 300);
    EXPECT_EQ(list.GetAt(0).m_region.GetCellSize(), 128);

    list.AddRect(&b, 90, 90, 50, 50);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.HasOtherImage());
    EXPECT_EQ(list.GetFirstImage(), &a);
    EXPECT_EQ(list.GetFirstBounds(), TRect(10, 10, 220, 170));
    EXPECT_EQ(list.GetBounds(&b), TRect(90, 90, 10, 10)); // clipped to the image
    EXPECT_TRUE(list.GetBounds(nullptr).IsEmpty());

    // Removing the first image moves the next one up to be first.
    list.Remove(&a);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetFirstImage(), &b);
    EXPECT_FALSE(list.HasOtherImage());
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
} // namespace vask
