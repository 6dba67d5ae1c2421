// Vector objects added to the current vector layer, and the selected ones
// centred on the canvas. Each records one undo step.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

class CImage32;
class CMangaEdit;
class CTextInfo;
struct TComicPaper;

// "Vector Centering": the mean centre of the selected objects to the
// canvas centre, in whole pixels. 0x123; 0 for a hidden or locked layer.
uint32_t CenterVectorObjects(CMangaEdit* edit);
// "Vector (Add)": an image object holding the picture at the document's
// resolution. Nothing unless the current layer is a vector layer with room.
void AddVectorImageObject(CMangaEdit* edit, const CImage32& image, const WString& name);
// "Vector (Add Text)": a text object of the record placed at (x, y), drawn
// in the record's colour and with its anti-aliasing.
void AddVectorTextObject(CMangaEdit* edit, const CTextInfo& text, int32_t x, int32_t y, const WString& name);
// "Vector (Add Template)": a comic manuscript guide of the paper over the
// whole document.
void AddVectorTemplateObject(CMangaEdit* edit, const TComicPaper& paper, const WString& name);

} // namespace vask
