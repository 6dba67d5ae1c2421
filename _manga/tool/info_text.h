// The information texts the canvas window shows next to the cursor: the
// pointer position, the tool hint, the shape size, the pixel under the
// pointer and the move offset. They are empty until the canvas information
// texts are built.
#pragma once

#include "_manga/core/wstring.h"

namespace vask {

class CMangaEdit;

inline WString PointerPositionText(const CMangaEdit*)
{
    return WString();
}
inline WString ToolHintText(const CMangaEdit*)
{
    return WString();
}
inline WString ShapeSizeText(const CMangaEdit*)
{
    return WString();
}
inline WString EmptyText()
{
    return WString();
}
inline WString PixelInfoText(const CMangaEdit*)
{
    return WString();
}
inline WString MoveOffsetText(const CMangaEdit*)
{
    return WString();
}

} // namespace vask
