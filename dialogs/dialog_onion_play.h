// The animation playback window. Only its type and its frame strip exist yet.
#pragma once

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <vector>

class DialogOnionPlay : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Every cached frame image shrinks to 1 x 1 and is marked not rendered,
    // so that the strip renders its frames anew.
    void resetFrames()
    {
        for (QImage& frame : frames)
            frame = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        rendered.assign(frames.size(), 0);
    }

    // The frame strip's images and whether each is rendered.
    std::vector<QImage> frames;
    std::vector<uint8_t> rendered;
};
