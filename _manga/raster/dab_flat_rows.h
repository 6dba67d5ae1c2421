// Row kernels of the grey flat dab writers: pixel i of a run of 8 or 16-bit
// values moves towards the value at its own alpha alphas[i] (0..255 or
// 0..65535), by the rounded lerp Div(value a + d (full - a)) or by taking
// max(d, Div(value a)). An alpha of 0 leaves the pixel as it is.
#pragma once

#include <cstdint>

namespace vask {

void LerpGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void LerpGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void MaxGreyRow(uint8_t* row, int32_t count, uint32_t value, const uint16_t* alphas);
void MaxGreyRow(uint16_t* row, int32_t count, uint32_t value, const uint16_t* alphas);

} // namespace vask
