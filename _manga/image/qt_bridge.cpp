#include "_manga/image/qt_bridge.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/file.h"
#include "_manga/core/settings_ini.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"
#include "platform/window_frame.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QDoubleValidator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vask {

namespace {

const double kInchesPerMetre = 39.37007874015748;

// ---- rows into a QImage (count already clipped to its width) ----

// ARGB32 keeps every word as setPixel would, so its scan line is written directly.
void WriteRow32(QImage& qimage, int32_t y, const TPixel32* row, int32_t count)
{
    if (qimage.format() == QImage::Format_ARGB32) {
        std::memcpy(qimage.scanLine(y), row, static_cast<size_t>(count) * sizeof(TPixel32));
        return;
    }
    for (int32_t x = 0; x < count; ++x) {
        qimage.setPixel(x, y, row[x].m_v);
    }
}

void WriteIndexRow8(QImage& qimage, int32_t y, const TPixel8* row, int32_t count)
{
    if (qimage.format() == QImage::Format_Indexed8) {
        uchar* line = qimage.scanLine(y);
        for (int32_t x = 0; x < count; ++x) {
            line[x] = static_cast<uchar>(255 - row[x].m_v);
        }
        return;
    }
    for (int32_t x = 0; x < count; ++x) {
        qimage.setPixel(x, y, 255u - row[x].m_v);
    }
}

// Format_Mono keeps its leftmost pixel in the highest bit; bits of the last
// byte beyond count stay as they were.
void WriteBitRow(QImage& qimage, int32_t y, const uint8_t* row, int32_t count)
{
    if (qimage.format() != QImage::Format_Mono) {
        for (int32_t x = 0; x < count; ++x) {
            qimage.setPixel(x, y, GetBit(row, x) ? 0u : 1u);
        }
        return;
    }
    uchar* line = qimage.scanLine(y);
    const int32_t fullBytes = count / 8;
    for (int32_t i = 0; i < fullBytes; ++i) {
        uint8_t b = static_cast<uint8_t>(~row[i]);
        ReverseBits(b);
        line[i] = b;
    }
    const int32_t rest = count % 8;
    if (rest != 0) {
        uint8_t b = static_cast<uint8_t>(~row[fullBytes]);
        ReverseBits(b);
        const uint8_t mask = static_cast<uint8_t>(0xFF << (8 - rest));
        line[fullBytes] = static_cast<uchar>((line[fullBytes] & ~mask) | (b & mask));
    }
}

// Gathers each row of the tiled image (absent tiles as their uniform value)
// and hands the part inside the QImage to write.
template <class TTiled, class TWriter>
void WriteTiledRows(const TTiled& tiled, QImage& qimage, TWriter write)
{
    const int32_t rows = std::min(tiled.m_height, qimage.height());
    const int32_t count = std::min(tiled.m_width, qimage.width());
    if (rows <= 0 || count <= 0) {
        return;
    }
    std::vector<typename TTiled::TRow> buffer(static_cast<size_t>(tiled.m_tilesX) * TTiled::kTileSize);
    for (int32_t y = 0; y < rows; ++y) {
        write(qimage, y, tiled.LoadRow(buffer.data(), 0, y, tiled.m_width), count);
    }
}

// Resizes the image for a conversion; a newly sized buffer is cleared so
// that pixels the conversion leaves alone hold no stale memory.
template <class TImage>
bool ResizeForConversion(TImage& image, int32_t w, int32_t h)
{
    ClampToPositiveSize(w, h);
    const bool sameSize = image.GetWidth() == w && image.GetHeight() == h;
    if (!image.Resize(w, h)) {
        return false;
    }
    if (!sameSize) {
        std::memset(image.m_pixels, 0, static_cast<size_t>(image.m_stride) * image.m_height);
    }
    return true;
}

// The scan-line words of a 32-bit QImage are 0xAARRGGBB with straight alpha
// only in ARGB32 and RGB32; any other 32-bit format is converted first.
QImage AsStraightArgb32(const QImage& qimage)
{
    const QImage::Format format = qimage.format();
    if (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32) {
        return qimage;
    }
    return qimage.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void ImageToQImage(const CImage32& image, QImage& qimage, double dpi)
{
    if (image.GetWidth() != qimage.width() || image.GetHeight() != qimage.height()) {
        return;
    }
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        WriteRow32(qimage, y, image.PixelPtrConst(0, y), image.GetWidth());
    }
    SetQImageDpi(qimage, dpi);
}

void TileImageToQImage(const CImageTile32& tiled, QImage& qimage, double dpi)
{
    WriteTiledRows(tiled, qimage, WriteRow32);
    SetQImageDpi(qimage, dpi);
}

void TileImage8ToQImage(const CImageTile8& tiled, QImage& qimage, double dpi)
{
    WriteTiledRows(tiled, qimage, WriteIndexRow8);
    SetQImageDpi(qimage, dpi);
}

void TileImage1ToQImage(const CImageTile1& tiled, QImage& qimage, double dpi)
{
    WriteTiledRows(tiled, qimage, WriteBitRow);
    SetQImageDpi(qimage, dpi);
}

bool QImageToImage(const QImage& qimage, CImage32& image)
{
    if (!ResizeForConversion(image, qimage.width(), qimage.height())) {
        return false;
    }
    const int32_t w = qimage.width();
    if (qimage.depth() == 32) {
        const QImage source = AsStraightArgb32(qimage);
        for (int32_t y = 0; y < source.height(); ++y) {
            std::memcpy(image.PixelPtr(0, y), source.constScanLine(y), static_cast<size_t>(w) * sizeof(TPixel32));
        }
    } else if (qimage.depth() == 8) {
        for (int32_t y = 0; y < qimage.height(); ++y) {
            const uchar* line = qimage.constScanLine(y);
            TPixel32* row = image.PixelPtr(0, y);
            for (int32_t x = 0; x < w; ++x) {
                row[x].m_v = 0xFF000000u | line[x] * 0x010101u;
            }
        }
    }
    return true;
}

bool QImageToImage8(const QImage& qimage, CImage8& image)
{
    if (qimage.depth() != 8) {
        return false;
    }
    if (!ResizeForConversion(image, qimage.width(), qimage.height())) {
        return false;
    }
    // Ink density of each index; -1 beyond the colour table.
    int32_t density[256];
    std::fill(density, density + 256, -1);
    const QVector<QRgb> table = qimage.colorTable();
    for (int32_t i = 0; i < std::min(table.size(), 256); ++i) {
        density[i] = 255 - static_cast<int32_t>(GetLuminance(TPixel32{table[i]}));
    }
    for (int32_t y = 0; y < qimage.height(); ++y) {
        const uchar* line = qimage.constScanLine(y);
        TPixel8* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < qimage.width(); ++x) {
            if (density[line[x]] >= 0) {
                row[x].m_v = static_cast<uint8_t>(density[line[x]]);
            }
        }
    }
    return true;
}

bool QImageToImage1(const QImage& qimage, CImage1& image)
{
    if (!ResizeForConversion(image, qimage.width(), qimage.height())) {
        return false;
    }
    const bool highBitFirst = qimage.format() != QImage::Format_MonoLSB;
    const int32_t bytes = (qimage.width() + 7) / 8;
    for (int32_t y = 0; y < qimage.height(); ++y) {
        const uchar* line = qimage.constScanLine(y);
        uint8_t* row = image.GetRow(y);
        for (int32_t j = 0; j < bytes; ++j) {
            uint8_t b = line[j];
            if (highBitFirst) {
                ReverseBits(b);
            }
            row[j] = b;
        }
    }
    return true;
}

bool LoadImageQt(const QString& path, CImage32& image)
{
    return QImageToImage(QPixmap(path).toImage(), image);
}

void SetQImageDpi(QImage& qimage, double dpi)
{
    if (dpi <= 0) {
        return;
    }
    const long double metres = static_cast<long double>(dpi) * kInchesPerMetre;
    long double whole = std::trunc(metres);
    if (metres - whole >= 0.5L) {
        whole += 1;
    }
    const int dotsPerMetre = static_cast<int>(whole);
    qimage.setDotsPerMeterX(dotsPerMetre);
    qimage.setDotsPerMeterY(dotsPerMetre);
}

void RemoveHelpButton(QWidget* widget)
{
    if (widget != nullptr) {
        widget->setWindowFlags(widget->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    }
}

void MoveToCenter(QWidget* widget, const QWidget* mainWindow)
{
    if (widget == nullptr || mainWindow == nullptr) {
        return;
    }
    const QRect main = mainWindow->geometry();
    const QRect own = widget->geometry();
    widget->move((main.left() + main.right()) / 2 - (own.right() - own.left()) / 2,
                 (main.top() + main.bottom()) / 2 - (own.bottom() - own.top()) / 2);
}

void SetSizeValidator(QLineEdit* edit, QObject* parent)
{
    if (edit != nullptr) {
        edit->setValidator(new QDoubleValidator(0.01, 30000, 2, parent));
    }
}

void SetDarkTitleBar(QWidget* widget, bool dark)
{
    SetWindowFrameDark(widget, dark);
}

void ShortcutTextHook(QString&) {}

QSettings* NewSettings(const QString& path)
{
    NoteSettingsStoreOpened(path);
    return new QSettings(path, GetSettingsIniFormat());
}

QString GetDesktopFolder()
{
    // A system without a desktop folder gets the home folder, so that a file
    // dialog opened there still shows a real folder.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::DesktopLocation);
    if (folders.isEmpty() || !QDir(folders.first()).exists())
        return QDir::homePath();
    return folders.first();
}

bool IsQtImageExt(const QString& extension)
{
    static const char* const kExtensions[] = {"jpg", "jpeg", "jpe", "png", "bmp", "gif"};
    const QString lower = extension.toLower();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&lower](const char* e) { return lower == QLatin1String(e); });
}

bool CopyFolder(const QString& destination, const QString& source)
{
    QDir destinationDir(destination);
    if (!destinationDir.exists()) {
        destinationDir.mkpath(QStringLiteral("."));
    }
    // Symbolic links are never followed: what they point at may lie outside
    // the source (a linked folder could even lead back into it), and a copy
    // must not carry such files along.
    const QFileInfo sourceInfo(source);
    if (!QFileInfo(destination).isDir() || !sourceInfo.isDir() || sourceInfo.isSymLink()) {
        return false;
    }
    const QStringList names = QDir(source).entryList(
        QDir::Files | QDir::Dirs | QDir::Drives | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Unsorted);
    bool copied = true;
    for (const QString& name : names) {
        const QString from = source + QLatin1Char('/') + name;
        const QString to = destination + QLatin1Char('/') + name;
        if (QFileInfo(from).isDir()) {
            QDir().mkpath(to);
            copied = CopyFolder(to, from) && copied;
        } else {
            copied = CopyFileOverwrite(FromQString(from), FromQString(to)) && copied;
        }
    }
    return copied;
}

int32_t DeleteFilesInFolder(const QString& folder)
{
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir()) {
        return 0;
    }
    int32_t removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (QFile::remove(dir.filePath(name))) {
            ++removed;
        }
    }
    return removed;
}

bool HasClipboardText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasText();
}

} // namespace vask
