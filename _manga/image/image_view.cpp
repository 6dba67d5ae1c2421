/*
 * Gives 32-bit images pixel storage that Qt can paint: one view keeps its pixels in a QImage, the
 * other in a DIB section with a painter of its own. The QImage view can lay its image over a
 * larger row buffer, so that vertical scrolling mostly shifts the window instead of copying rows.
 * Its pixel accessors go through the QImage unless plain addressing is on and the strides agree.
 * Resizing builds the new storage before giving up the old, so a failed resize keeps the previous
 * pixels. Bitmap loading and widget capture draw into a temporary DIB view and copy the result
 * out, and a separate list gathers changed areas by image.
 */
#include "_manga/image/image_view.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace vask {

namespace {

constexpr int32_t kBits32 = 32;
constexpr int32_t kDefaultSize = 8;
constexpr int32_t kDirtyCellSize = 128;

// Copies a GDI-made image into a CImage32 and makes it opaque (the bitmap
// side leaves the alpha bytes undefined).
void TakeOpaque(CImage32& image, const CImage32& made)
{
    image.CopyAt(0, 0, made);
    image.PixelOperation(1, 0xFF000000u);
}

// The CImage32 part owns a 1 x 1 buffer after its constructor; it is given
// up so that the view starts without pixels, then the view takes w x h
// pixels (the default size when that fails).
template <class TView>
void StartView(TView& view, int32_t w, int32_t h)
{
    // The qualified call reaches the base version; the view's own Free knows nothing of the base
    // buffer.
    view.CImage32::Free();
    view.SetGeometry(0, 0, kBits32);
    // After the fallback the view is smaller or larger than asked, so callers that depend on the
    // size must compare m_width and m_height, as LoadBitmapResource does.
    if (!view.Resize(w, h))
        view.Resize(kDefaultSize, kDefaultSize);
}

// Rows of room at either end of a display with row room: a quarter of its height.
constexpr int32_t kRowRoomShare = 4;
constexpr size_t kRowAlign = 64;

} // namespace

// ---- CImageView ----

struct CImageView::TRowBuffer {
    // aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes are rounded up
    // to 128. m_bytes keeps the size asked for, and m_data is null when the allocation fails.
    explicit TRowBuffer(size_t bytes)
        : m_data(static_cast<uint8_t*>(std::aligned_alloc(kRowAlign, (bytes + kRowAlign - 1) / kRowAlign * kRowAlign))),
          m_bytes(bytes)
    {
    }
    ~TRowBuffer() { std::free(m_data); }
    // A copy would free m_data twice; the buffer is shared through shared_ptr instead.
    TRowBuffer(const TRowBuffer&) = delete;
    TRowBuffer& operator=(const TRowBuffer&) = delete;

    uint8_t* m_data;
    size_t m_bytes;
};

namespace {

// The cleanup of a QImage over a row buffer: its hold on the buffer let go.
void ReleaseRowBuffer(void* hold)
{
    // Qt calls this when the last QImage sharing the wrapped data goes, so a QImage copy taken
    // elsewhere keeps the buffer alive even after the view has let go of it.
    delete static_cast<std::shared_ptr<CImageView::TRowBuffer>*>(hold);
}

} // namespace

CImageView::CImageView() : CImageView(kDefaultSize, kDefaultSize) {}

CImageView::CImageView(int32_t w, int32_t h)
{
    StartView(*this, w, h);
}

CImageView::~CImageView()
{
    Free();
}

bool CImageView::HasDirectPixels() const
{
    return false;
}

void CImageView::Free()
{
    // Deleting the image drops its hold on the row buffer, and the reset below drops the view's.
    // Width and height stay as they were, which is why pixel access tests m_image.
    delete m_image;
    m_image = nullptr;
    m_buffer.reset();
    m_room = 0;
    m_roomOffset = 0;
    m_pixels = nullptr;
    m_plainPixels = false;
}

bool CImageView::Resize(int32_t w, int32_t h)
{
    if (w <= 0 || h <= 0)
        return false;
    // An unchanged size keeps the image and its contents.
    if (m_image != nullptr && w == m_width && h == m_height)
        return true;
    if (m_rowRoom) {
        const int32_t room = h / kRowRoomShare;
        // Room is added at both ends: 1000 x 800 pixels get 200 rows above and below, so 1200 rows
        // of 4000 bytes, 4800000 in total.
        const uint64_t bytes = static_cast<uint64_t>(w) * sizeof(TPixel32) * static_cast<uint64_t>(h + 2 * room);
        // A QImage's rows and bytes are counted in int.
        if (bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return false;
        std::shared_ptr<TRowBuffer> buffer = std::make_shared<TRowBuffer>(static_cast<size_t>(bytes));
        if (buffer->m_data == nullptr)
            return false;
        Free();
        m_buffer = std::move(buffer);
        m_room = room;
        SetGeometry(w, h, kBits32);
        // The window starts in the middle of the buffer, leaving equal room to scroll either way.
        PlaceInBuffer(room);
        return true;
    }
    QImage* image = new QImage(w, h, QImage::Format_RGB32);
    if (image->isNull()) {
        delete image;
        return false;
    }
    Free();
    m_image = image;
    SetGeometry(w, h, kBits32);
    AddressPixels();
    return true;
}

// Exchanges the storage without copying pixels. Equal sizes are required because the geometry
// stays with each view, and both must be addressed anew since m_pixels may point into the image
// just handed over.
bool CImageView::SwapPixels(CImageView& other)
{
    if (m_width != other.m_width || m_height != other.m_height)
        return false;
    std::swap(m_image, other.m_image);
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_room, other.m_room);
    std::swap(m_roomOffset, other.m_roomOffset);
    AddressPixels();
    other.AddressPixels();
    return true;
}

void CImageView::SetPlainAddressing(bool on)
{
    m_plainAddressing = on;
    AddressPixels();
}

void CImageView::SetRowRoom(bool on)
{
    if (on == m_rowRoom)
        return;
    m_rowRoom = on;
    const int32_t w = m_width;
    const int32_t h = m_height;
    // Without this, Resize would see an unchanged size and keep the old kind of storage. The
    // contents are lost.
    Free();
    if (!Resize(w, h))
        Resize(kDefaultSize, kDefaultSize);
}

// Lays a new QImage over the buffer, starting offset rows in, without touching pixels. offset must
// lie within 0 to 2 * m_room, or the window would leave the buffer.
void CImageView::PlaceInBuffer(int32_t offset)
{
    const int32_t bpl = m_width * static_cast<int32_t>(sizeof(TPixel32));
    QImage* image = new QImage(m_buffer->m_data + static_cast<size_t>(offset) * static_cast<size_t>(bpl), m_width,
                               m_height, bpl, QImage::Format_RGB32, ReleaseRowBuffer,
                               new std::shared_ptr<TRowBuffer>(m_buffer));
    delete m_image;
    m_image = image;
    m_roomOffset = offset;
    AddressPixels();
}

// Moves the contents down by dy rows, or up when dy is negative. The rows uncovered hold whatever
// the buffer had there, so the caller has to repaint them. False means that nothing was moved and
// the rows have to be shifted some other way.
bool CImageView::MoveRows(int32_t dy)
{
    const size_t bpl = static_cast<size_t>(m_width) * sizeof(TPixel32);
    // A QImage copy written since may have left the buffer to the copy.
    if (m_buffer == nullptr || m_image == nullptr ||
        m_image->constBits() != m_buffer->m_data + static_cast<size_t>(m_roomOffset) * bpl)
        return false;
    // When no row would survive the move, nothing is copied and the result is still true: the
    // whole image is due for repainting.
    const int32_t kept = m_height - std::abs(dy);
    if (dy == 0 || kept <= 0)
        return true;
    // With 800 rows, a room of 200 and the window at 200, dy = 50 just moves the window to 150.
    int32_t offset = m_roomOffset - dy;
    // With the same sizes, dy = -250 would need offset 450, past the limit of 400. The window then
    // goes to 0, and the 550 kept rows are copied from buffer row 450 to row 0, which leaves the
    // full room for further moves that way.
    if (offset < 0 || offset > 2 * m_room) {
        // Rows y of the image from first on take buffer rows offset + y
        // from m_roomOffset + y - dy.
        offset = dy < 0 ? 0 : 2 * m_room;
        const int32_t first = std::max(dy, 0);
        uint8_t* base = m_buffer->m_data;
        // Source and destination ranges can overlap, hence memmove.
        std::memmove(base + static_cast<size_t>(offset + first) * bpl,
                     base + static_cast<size_t>(m_roomOffset + first - dy) * bpl, static_cast<size_t>(kept) * bpl);
    }
    PlaceInBuffer(offset);
    return true;
}

uint64_t CImageView::GetHeldBytes() const
{
    // With row room the count includes the spare rows at both ends.
    return m_buffer != nullptr ? static_cast<uint64_t>(m_buffer->m_bytes) : GetPixelBytes();
}

void CImageView::AddressPixels()
{
    // Flat address arithmetic works from m_stride, so it is allowed only where the QImage's lines
    // have that same length.
    m_plainPixels = m_plainAddressing && m_image != nullptr && m_image->bytesPerLine() == m_stride;
    // This has to run again after each change of m_image, since the pointer leads into that
    // image's data.
    m_pixels = m_plainPixels ? m_image->bits() : nullptr;
}

TPixel32* CImageView::PixelPtr(int32_t x, int32_t y)
{
    // The unsigned cast covers both limits with one test: -1 turns into 4294967295 and fails.
    if (m_image == nullptr || static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_height))
        return nullptr;
    return PixelPtrUnchecked(x, y);
}

const TPixel32* CImageView::PixelPtrConst(int32_t x, int32_t y) const
{
    if (m_image == nullptr || static_cast<uint32_t>(x) >= static_cast<uint32_t>(m_width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(m_height))
        return nullptr;
    return PixelPtrUncheckedConst(x, y);
}

TPixel32* CImageView::PixelPtrUnchecked(int32_t x, int32_t y)
{
    if (m_plainPixels)
        return TFlat::PixelPtrUnchecked(x, y);
    // The non-const scanLine detaches a shared QImage first, so a copy held elsewhere does not see
    // the write.
    return reinterpret_cast<TPixel32*>(m_image->scanLine(y)) + x;
}

// Reads take the row without detaching: the same address while the QImage
// is not shared, and safe for readers on several threads.
const TPixel32* CImageView::PixelPtrUncheckedConst(int32_t x, int32_t y) const
{
    return reinterpret_cast<const TPixel32*>(m_image->constScanLine(y)) + x;
}

void CImageView::Draw(QPainter* painter) const
{
    // Qt reads a source size of -1 as reaching to the image's right and bottom edges.
    DrawPart(painter, 0, 0, 0, 0, -1, -1);
}

void CImageView::DrawAt(QPainter* painter, int32_t x, int32_t y) const
{
    DrawPart(painter, x, y, 0, 0, -1, -1);
}

void CImageView::DrawPart(QPainter* painter, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                          int32_t sh) const
{
    if (painter == nullptr || m_image == nullptr)
        return;
    painter->drawImage(QPoint(x, y), *m_image, QRect(sx, sy, sw, sh));
}

void CImageView::DrawRect(QPainter* painter, const TRect& rect) const
{
    DrawPart(painter, rect.x, rect.y, rect.x, rect.y, rect.w, rect.h);
}

void CImageView::DrawCorners(QPainter* painter, const QRect& corners) const
{
    // QRect's right and bottom are the last pixels inside, hence the + 1: left 0 and right 9 make
    // a width of 10.
    DrawRect(painter, TRect(corners.left(), corners.top(), corners.right() - corners.left() + 1,
                            corners.bottom() - corners.top() + 1));
}

// ---- CImageViewWin32 ----

CImageViewWin32::CImageViewWin32() : CImageViewWin32(kDefaultSize, kDefaultSize) {}

CImageViewWin32::CImageViewWin32(int32_t w, int32_t h)
{
    StartView(*this, w, h);
}

CImageViewWin32::~CImageViewWin32()
{
    // m_pixels points into the bitmap, so both are given up here, before the CImage32 part is
    // destroyed.
    Free();
}

void CImageViewWin32::Free()
{
    m_bitmap.Release();
    m_pixels = nullptr;
}

bool CImageViewWin32::Resize(int32_t w, int32_t h)
{
    if (m_bitmap.IsValid() && w == m_width && h == m_height)
        return true;
    // The size may be adjusted here instead of being refused as in CImageView, so the result can
    // differ from the request.
    ClampToPositiveSize(w, h);
    CDibSection32 replacement;
    if (!replacement.Create(w, h))
        return false;
    Free();
    m_bitmap.Swap(replacement);
    // The address is taken after the swap, when m_bitmap holds the new section.
    m_pixels = m_bitmap.GetBits();
    SetGeometry(w, h, kBits32);
    return true;
}

QPainter* CImageViewWin32::GetDC() const
{
    return m_bitmap.GetPainter();
}

void CImageViewWin32::DrawTo(QPainter* dc, int32_t x, int32_t y) const
{
    DrawPartTo(dc, x, y, 0, 0, m_width, m_height);
}

void CImageViewWin32::DrawPartTo(QPainter* dc, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                                 int32_t h) const
{
    if (m_bitmap.IsValid())
        BlitImage(dc, x, y, *m_bitmap.GetImage(), sx, sy, w, h);
}

void CImageViewWin32::DrawRectTo(QPainter* dc, const TRect& rect) const
{
    DrawPartTo(dc, rect.x, rect.y, rect.x, rect.y, rect.w, rect.h);
}

void CImageViewWin32::DrawToWindow(QWidget* window, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w,
                                   int32_t h) const
{
    if (m_bitmap.IsValid())
        BlitImageToWidget(window, x, y, *m_bitmap.GetImage(), sx, sy, w, h);
}

void CImageViewWin32::DrawToWindow(QWidget* window) const
{
    DrawToWindow(window, 0, 0, 0, 0, m_width, m_height);
}

void CImageViewWin32::DrawToWindow(QWidget* window, int32_t x, int32_t y) const
{
    DrawToWindow(window, x, y, 0, 0, m_width, m_height);
}

void CImageViewWin32::DrawToWindow(QWidget* window, const TRect& rect) const
{
    DrawToWindow(window, rect.x, rect.y, rect.x, rect.y, rect.w, rect.h);
}

// ---- images made by the bitmap side ----

bool LoadBitmapResource(CImage32& image, const QString& resource)
{
    QImage loaded;
    if (!LoadBitmapImage(resource, image.m_width, image.m_height, loaded))
        return false;
    CImageViewWin32 made(image.m_width, image.m_height);
    // A mismatch shows that the view fell back to another size, and copying it would not fill the
    // image.
    if (made.m_width != image.m_width || made.m_height != image.m_height)
        return false;
    BlitImage(made.GetDC(), 0, 0, loaded, 0, 0, image.m_width, image.m_height);
    TakeOpaque(image, made);
    return true;
}

bool CaptureDC(CImage32& image, QWidget* widget, int32_t w, int32_t h)
{
    QImage grabbed;
    // The image is resized before the grab, so it keeps the new size even when the grab fails.
    if (!image.Resize(w, h) || !GrabWidgetImage(widget, image.m_width, image.m_height, grabbed))
        return false;
    CImageViewWin32 made(image.m_width, image.m_height);
    if (made.m_width != image.m_width || made.m_height != image.m_height)
        return false;
    // Pixels that the grabbed picture does not cover stay zero and come out as opaque black.
    made.Fill(TPixel32{0});
    BlitImage(made.GetDC(), 0, 0, grabbed, 0, 0, image.m_width, image.m_height);
    TakeOpaque(image, made);
    return true;
}

// ---- CImageDirtyList ----

void CImageDirtyList::AddRect(const CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // An empty rectangle is dropped before the lookup, so it creates no entry for its image.
    if (w <= 0 || h <= 0)
        return;
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [image](const TImageDirty& entry) { return entry.m_image == image; });
    if (it == m_entries.end()) {
        TImageDirty entry;
        // Images are told apart by address and are not owned. The region takes the image's size at
        // this first call; a later resize does not reach it.
        entry.m_image = image;
        if (image != nullptr)
            entry.m_region.Init(image->m_width, image->m_height, kDirtyCellSize, true);
        m_entries.push_back(entry);
        // push_back may move the entries, so the iterator is taken anew.
        it = m_entries.end() - 1;
    }
    it->m_region.AddRectXYWH(x, y, w, h);
}

void CImageDirtyList::AddTRect(const CImage32* image, const TRect& rect)
{
    AddRect(image, rect.x, rect.y, rect.w, rect.h);
}

TRect CImageDirtyList::GetBounds(const CImage32* image) const
{
    TRect bounds;
    for (const TImageDirty& entry : m_entries) {
        // An image without an entry yields the default rectangle.
        if (entry.m_image == image)
            bounds.Include(entry.m_region.GetBounds());
    }
    return bounds;
}

TRect CImageDirtyList::GetFirstBounds() const
{
    return m_entries.empty() ? TRect() : GetBounds(m_entries.front().m_image);
}

const CImage32* CImageDirtyList::GetFirstImage() const
{
    return m_entries.empty() ? nullptr : m_entries.front().m_image;
}

bool CImageDirtyList::HasOtherImage() const
{
    const CImage32* first = GetFirstImage();
    if (first == nullptr)
        return false;
    // Entries are unique by image, so this comes down to a second entry being present; the early
    // return above covers the empty list.
    return std::any_of(m_entries.begin() + 1, m_entries.end(),
                       [first](const TImageDirty& entry) { return entry.m_image != first; });
}

void CImageDirtyList::Clear()
{
    m_entries.clear();
}

void CImageDirtyList::Remove(const CImage32* image)
{
    // The remaining entries keep their order, so the first image stays first unless it is the one
    // removed.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [image](const TImageDirty& entry) { return entry.m_image == image; }),
                    m_entries.end());
}

} // namespace vask
