// The parts of the status-bar line of one canvas.
#pragma once

#include <QString>

struct TStatusFields {
    // Keys held.
    bool space = false;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    // Document size in pixels and its resolution.
    int width = 0;
    int height = 0;
    int dpi = 0;
    // Zoom in percent, truncated; the view mirrored left to right.
    int zoom = 100;
    bool mirrored = false;
    // The tool's position and colour texts.
    QString toolText1;
    QString toolText2;
    // Why the brush cannot draw on the current layer; empty when it can.
    QString refusal;
};

// Keys, size, centimetres, resolution, zoom, the frame rate when fpsText is
// not empty, the tool texts and the refusal when there is one, each part
// followed by three blanks.
QString composeStatusLine(const TStatusFields& fields, const QString& fpsText);
