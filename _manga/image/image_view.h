// Display images: 32-bit images whose pixels live where a drawing back end
// reads them directly, so that every CImage32 operation works on them
// through the virtual pixel-pointer members and the result reaches the
// screen without a conversion copy. Also the per-image dirty list in which
// the canvas collects the changed areas of its display images.
#pragma once

#include "_manga/core/dirty_region.h"
#include "_manga/image/image.h"
#include "_manga/core/rect.h"

#include "platform/dib_view_qt.h"

#include <cstddef>
#include <memory>
#include <vector>

class QImage;
class QPainter;
class QRect;
class QString;
class QWidget;

namespace vask {

// Pixels in a QImage of format RGB32 (rows 4 x width bytes apart, one after
// the other); m_pixels stays null and every access goes through the virtual
// pixel-pointer members. Drawn with QPainter::drawImage.
class CImageView : public CImage32 {
public:
    // 8 x 8 / w x h (8 x 8 when w x h cannot be made).
    CImageView();
    CImageView(int32_t w, int32_t h);
    CImageView(const CImageView&) = delete;
    CImageView& operator=(const CImageView&) = delete;
    ~CImageView() override;

    bool HasDirectPixels() const override;
    void Free() override;
    // A new size replaces the QImage (new pixels undefined); the same size
    // keeps it. False, keeping the previous image, for a size of 0 or less or
    // when the QImage cannot be allocated.
    bool Resize(int32_t w, int32_t h) override;
    // Trades pixels with a display image of the same size (an O(1) swap of
    // the QImages); false, nothing traded, for another size. Each image
    // keeps its addressing.
    bool SwapPixels(CImageView& other);
    // With row room on, the pixels lie in a buffer taller by a quarter of
    // the height at either end, and MoveRows moves the rows by moving the
    // image over the buffer: for a display scrolled up and down the page,
    // whose pixels then move only when the image reaches an end of its
    // buffer. Takes effect at once (new pixels undefined) and at every new
    // size; SwapPixels trades the buffers and their room.
    void SetRowRoom(bool on);
    // Row y shows what row y - dy showed (the rows uncovered hold nothing
    // in particular); false, nothing done, without row room or once a
    // write beside a QImage copy left the buffer to the copy. The pixels
    // move only when the image would leave its buffer: once, to the end of
    // the buffer that leaves the most room for more moves the same way.
    bool MoveRows(int32_t dy);
    // The bytes the pixels take with their room.
    uint64_t GetHeldBytes() const;
    // With plain addressing on, the rows are addressed from the QImage's
    // buffer, taken once (detached then), like a CImage32's own: for an
    // image no painter or QImage copy uses while it is written, so that
    // rows written on several threads at once need no detach each.
    void SetPlainAddressing(bool on);
    TPixel32* PixelPtr(int32_t x, int32_t y) override;
    const TPixel32* PixelPtrConst(int32_t x, int32_t y) const override;
    TPixel32* PixelPtrUnchecked(int32_t x, int32_t y) override;
    const TPixel32* PixelPtrUncheckedConst(int32_t x, int32_t y) const override;

    // Unscaled drawing; nothing without a painter. The source rectangle
    // (0, 0, -1, -1) means the whole image.
    void Draw(QPainter* painter) const;
    void DrawAt(QPainter* painter, int32_t x, int32_t y) const;
    void DrawPart(QPainter* painter, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh) const;
    // The part inside the rectangle at its own position.
    void DrawRect(QPainter* painter, const TRect& rect) const;
    // The pixels as a QImage, for a QPainter that draws into them.
    QImage* GetQImage() { return m_image; }
    // The same for a rectangle given by its inclusive corners.
    void DrawCorners(QPainter* painter, const QRect& corners) const;

    // A buffer of rows for the room of SetRowRoom.
    struct TRowBuffer;

private:
    // m_pixels and m_plainPixels for the addressing and the QImage.
    void AddressPixels();
    // The QImage as the rows of the buffer from row offset on.
    void PlaceInBuffer(int32_t offset);

    QImage* m_image = nullptr;
    bool m_plainAddressing = false;
    bool m_rowRoom = false;
    // With row room: the buffer (kept alive by every QImage over it), the
    // rows of room at either end and the buffer row of the image's first.
    std::shared_ptr<TRowBuffer> m_buffer;
    int32_t m_room = 0;
    int32_t m_roomOffset = 0;
};

// Pixels in a top-down 32-bit bitmap addressed like a CImage32 (m_pixels at
// its first row), with a painter drawing into them.
class CImageViewWin32 : public CImage32 {
public:
    // 8 x 8 / w x h (8 x 8 when w x h cannot be made).
    CImageViewWin32();
    CImageViewWin32(int32_t w, int32_t h);
    CImageViewWin32(const CImageViewWin32&) = delete;
    CImageViewWin32& operator=(const CImageViewWin32&) = delete;
    ~CImageViewWin32() override;

    void Free() override;
    // Sizes of 0 or less become 1. False, keeping the previous bitmap, when
    // the new one cannot be created.
    bool Resize(int32_t w, int32_t h) override;

    // The painter drawing into the pixels (null when there are none).
    QPainter* GetDC() const;
    // Plain copies of the whole image, of the source rectangle
    // (sx, sy, w, h), or of a rectangle to its own position.
    void DrawTo(QPainter* dc, int32_t x, int32_t y) const;
    void DrawPartTo(QPainter* dc, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const;
    void DrawRectTo(QPainter* dc, const TRect& rect) const;
    // The same onto a widget, from inside its paint event.
    void DrawToWindow(QWidget* window, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const;
    void DrawToWindow(QWidget* window) const;
    void DrawToWindow(QWidget* window, int32_t x, int32_t y) const;
    void DrawToWindow(QWidget* window, const TRect& rect) const;

private:
    CDibSection32 m_bitmap;
};

// Loads a bitmap resource stretched to the image's current size and makes it
// opaque; false, leaving the image unchanged, when it cannot be loaded.
bool LoadBitmapResource(CImage32& image, const QString& resource);
// Resizes the image to w x h and fills it, opaque, with the (0, 0, w, h)
// area of a widget's rendering; false when the image or the capture fails.
bool CaptureDC(CImage32& image, QWidget* widget, int32_t w, int32_t h);

// The changed area of one display image.
struct TImageDirty {
    const CImage32* m_image = nullptr; // not owned
    CDirtyRegion m_region;             // sized to the image, 128-pixel cells
};

class CImageDirtyList {
public:
    // Marks the rectangle in the entry of that image, creating the entry on
    // first use; nothing for a width or height of 0 or less.
    void AddRect(const CImage32* image, int32_t x, int32_t y, int32_t w, int32_t h);
    void AddTRect(const CImage32* image, const TRect& rect);
    // Union of the bounds of every entry of the image; all-zero when none.
    TRect GetBounds(const CImage32* image) const;
    TRect GetFirstBounds() const;
    // The first entry's image; null for an empty list.
    const CImage32* GetFirstImage() const;
    // True when a later entry holds another image than the first.
    bool HasOtherImage() const;
    const TImageDirty& GetAt(size_t i) const { return m_entries[i]; }
    size_t Count() const { return m_entries.size(); }
    void Clear();
    // Removes every entry of the image, keeping the order of the others.
    void Remove(const CImage32* image);

private:
    std::vector<TImageDirty> m_entries;
};

} // namespace vask
