// Turning an animated PNG file into an animated GIF file chosen by the user.
#pragma once

#include <QString>

// Asks for the GIF file and converts the animated PNG at path into it. The
// conversion is not built yet: nothing is asked and nothing is written.
void ConvertApngToGifDialog(const QString& path);
