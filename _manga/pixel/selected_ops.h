// The paint operations that keep and that erase the selected part of the
// pixels of a tiled image, painted with an 8-bit selection as the source:
// colour images (32 and 64 bits) work on the alpha, the others on the value.
#pragma once

#include "_manga/pixel/paint_context.h"

#include <cstdint>

namespace vask {

template <class TTile>
constexpr bool IsColourTile()
{
    return sizeof(typename TTile::TPixel) >= 4;
}

template <class TTile>
constexpr int32_t KeepSelectedOp()
{
    return IsColourTile<TTile>() ? PAINT_ERASE_OUTSIDE : PAINT_CLEAR_OUTSIDE;
}

template <class TTile>
constexpr int32_t EraseSelectedOp()
{
    return IsColourTile<TTile>() ? PAINT_ERASE : PAINT_PROTECT_SUB;
}

} // namespace vask
