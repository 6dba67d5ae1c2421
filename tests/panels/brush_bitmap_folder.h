// A brush bitmap folder of red PNG images for the brush editor's tests, and
// pointer moves sent straight to a widget.
#pragma once

#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <initializer_list>

struct TTestImage {
    const char* name;
    int width;
    int height;
};

// A temporary folder, kept until the program ends, holding the images; it
// becomes the brush bitmap folder. False when an image could not be written.
inline bool makeBrushBitmapFolder(std::initializer_list<TTestImage> images)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QLatin1Char('/');
    vask::SetBrushBitmapFolder(vask::FromQString(path));
    for (const TTestImage& image : images) {
        QImage picture(image.width, image.height, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        if (!picture.save(path + QLatin1String(image.name)))
            return false;
    }
    return true;
}

inline void movePointer(QWidget* widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
