// Moving pixels between the engine's images and QImage, and the small Qt
// conveniences that dialogs and settings files share.
//
// Pixel mapping: a 32-bit engine pixel is the word 0xAARRGGBB that a 32-bit
// QImage scan line and QImage::setPixel use, copied unchanged (no
// premultiplication either way); the destination QImage's format decides
// what it keeps. 8-bit engine values are ink density, so towards Qt a value v
// becomes the index 255 - v, and from an indexed QImage an index becomes
// 255 - luminance of its colour-table entry. 1-bit engine rows keep their
// leftmost pixel in the lowest bit, Qt's Format_Mono in the highest; towards
// Qt a bit b becomes the index 1 - b. Resolution is dots per inch on the
// engine side and dots per metre on the Qt side.
//
// The pixel conversions hold no state; the widget, pixmap and file helpers
// belong to the GUI thread.
#pragma once

#include "_manga/image/image_fwd.h"

#include <QString>

#include <cstdint>

class QImage;
class QLineEdit;
class QObject;
class QSettings;
class QWidget;

namespace vask {

// ---- engine images to QImage ----
// The tiled forms write the tiled image's own area (absent tiles as their
// uniform value) and leave pixels of the QImage outside it alone; each ends
// with SetQImageDpi.

// Nothing at all when the sizes differ.
void ImageToQImage(const CImage32& image, QImage& qimage, double dpi);
void TileImageToQImage(const CImageTile32& tiled, QImage& qimage, double dpi);
// Indices 255 - value (for an indexed QImage).
void TileImage8ToQImage(const CImageTile8& tiled, QImage& qimage, double dpi);
// Indices 1 - bit (for a one-bit QImage).
void TileImage1ToQImage(const CImageTile1& tiled, QImage& qimage, double dpi);

// ---- QImage to engine images ----
// Each resizes the engine image to the QImage's size and returns false when
// that fails. Pixels a conversion does not write keep their value when the
// size was already right and are 0 in a newly sized image.

// Depth 32: every scan-line word of ARGB32 and RGB32 unchanged; other 32-bit
// formats (premultiplied, byte-ordered) go through Qt's conversion to ARGB32
// first, so the engine always gets straight alpha. Depth 8: the index v as
// opaque grey, whatever the colour table. Other depths write nothing.
bool QImageToImage(const QImage& qimage, CImage32& image);
// False unless the depth is 8. An index inside the colour table becomes
// 255 - its luminance; an index beyond the table writes nothing.
bool QImageToImage8(const QImage& qimage, CImage8& image);
// Each byte of a one-bit QImage's rows with its bit order reversed (a
// least-significant-bit-first image is taken in its own order).
bool QImageToImage1(const QImage& qimage, CImage1& image);
// Reads a file or resource path through QPixmap, then QImageToImage; an
// unreadable file gives a 1 x 1 image and true.
bool LoadImageQt(const QString& path, CImage32& image);

// Sets both dots-per-metre values from dots per inch, rounded to the nearest
// integer with halves going up (72 gives 2835); nothing for dpi <= 0.
void SetQImageDpi(QImage& qimage, double dpi);

// ---- widgets ----

// Drops the context-help button from the widget's window flags.
void RemoveHelpButton(QWidget* widget);
// Moves the widget so that it is centred on the main window's geometry.
void MoveToCenter(QWidget* widget, const QWidget* mainWindow);
// A validator for size fields (0.01 .. 30000, 2 decimals) owned by parent.
void SetSizeValidator(QLineEdit* edit, QObject* parent);
// Dark (or light) frame and title bar of a top-level window, where the window
// system offers one.
void SetDarkTitleBar(QWidget* widget, bool dark);
// Does nothing; the shortcut editor passes each shortcut text through it.
void ShortcutTextHook(QString& text);

// ---- settings, folders and files ----

// A new UTF-8 INI settings object on the path (GetSettingsIniFormat), without
// parent, noted as opened (NoteSettingsStoreOpened); the caller deletes it.
QSettings* NewSettings(const QString& path);
// The first desktop location; the home folder when there is none or it does not exist.
QString GetDesktopFolder();
// True for the extensions (without the dot, any case) read through Qt: jpg,
// jpeg, jpe, png, bmp and gif.
bool IsQtImageExt(const QString& extension);
// Copies the source folder's files and sub-folders into the destination
// (created when missing), replacing files of the same name (a failed copy
// keeps the old file). Single failures are skipped. True when both are
// folders and every file was copied.
bool CopyFolder(const QString& destination, const QString& source);
// Removes the files (not the sub-folders) directly inside the folder; the
// number removed.
int32_t DeleteFilesInFolder(const QString& folder);
// The hardware address of the last network interface that is up and not a
// loopback; empty when there is none.
QString GetMacAddress();
// The system clipboard (not the selection) holds text.
bool HasClipboardText();

} // namespace vask
