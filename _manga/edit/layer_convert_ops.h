// The edit operations that change the pixel depth of the marked layers (and
// the layers inside marked folders): to one bit, to 8-bit grey, to colour at
// the document's depth, and between 8 and 16 bits per colour channel. Hidden,
// locked and masking layers are never converted. Each records one undo step
// holding full copies of the converted layers; nothing is recorded when no
// layer qualifies.
#pragma once

namespace vask {

class CMangaEdit;
class CMangaView;

// "Layer (to 1bpp)".
void ConvertLayersTo1(CMangaEdit* edit);
// "Layer (to 8bpp)"; with colour a one-bit layer's ink takes 255 minus the
// luminance of its drawing colour, else 255.
void ConvertLayersTo8(CMangaEdit* edit, bool colour);
// "Layer (to 32bpp)": 64-bit layers in a document of 16 bits per channel.
void ConvertLayersTo32(CMangaEdit* edit);
// "Layer (to 8bit/ch)" of the 64-bit layers, "Layer (to 16bit/ch)" of the 32-bit ones.
void ConvertLayersTo8PerChannel(CMangaEdit* edit);
void ConvertLayersTo16PerChannel(CMangaEdit* edit);

// Whether the matching conversion has a layer to convert; false while a free
// transform runs in the view.
bool CanConvertLayersTo1(const CMangaView* view);
bool CanConvertLayersTo8(const CMangaView* view);
bool CanConvertLayersTo32(const CMangaView* view);
bool CanConvertLayersTo8PerChannel(const CMangaView* view);
bool CanConvertLayersTo16PerChannel(const CMangaView* view);

} // namespace vask
