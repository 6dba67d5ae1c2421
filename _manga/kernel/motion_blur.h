// Motion blur of tiled images: every pixel becomes the Gaussian-weighted,
// alpha-weighted average of source pixels sampled every half pixel on a
// straight line through it, reaching the distance to both sides. One job
// per destination tile runs on the parallel-for; tiles whose neighbourhood
// holds nothing are skipped. The selection mixes result and source.
// Distances below half a pixel leave the image as it was.
#pragma once

#include "_manga/kernel/filter_context.h"
#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// The job of one destination tile.
template <class TTiled>
struct TMotionBlurTile {
    int32_t m_stepX; // 16.16 advance per sample, half a pixel along the direction
    int32_t m_stepY;
    int32_t m_steps; // samples run from -steps to steps
    typename TTiled::TImageType* m_dst;
    const TTiled* m_src;
    int32_t m_tileX; // image position of the tile's first pixel
    int32_t m_tileY;
    const CImageTile8* m_mask;
    int32_t m_ofsX;
    int32_t m_ofsY;
};

// w[i] = trunc(100 exp(-i^2 / (2 (0.33 steps)^2))) for i = 0..steps.
std::vector<uint32_t> GetMotionWeights(int32_t steps);

// Blur in place through a copy of the image; true.
bool FilterMotionBlur8(const TFilterContext& ctx, CImageTile8& image, double distance, double angle);
bool FilterMotionBlur32(const TFilterContext& ctx, CImageTile32& image, double distance, double angle);
bool FilterMotionBlur64(const TFilterContext& ctx, CImageTile64& image, double distance, double angle);

// Blur source into destination (of the source's size); true.
bool MotionBlur8(const TFilterContext& ctx, const CImageTile8& src, CImageTile8& dst, double distance, double angle);
bool MotionBlur32(const TFilterContext& ctx, const CImageTile32& src, CImageTile32& dst, double distance,
                  double angle);
bool MotionBlur64(const TFilterContext& ctx, const CImageTile64& src, CImageTile64& dst, double distance,
                  double angle);

void RunMotionBlurTiles8(std::vector<TMotionBlurTile<CImageTile8>>& jobs, TProgressFunc progress);
void RunMotionBlurTiles32(std::vector<TMotionBlurTile<CImageTile32>>& jobs, TProgressFunc progress);
void RunMotionBlurTiles64(std::vector<TMotionBlurTile<CImageTile64>>& jobs, TProgressFunc progress);
// Work functions: a TParallelFuncParam whose data is one job.
void MotionBlurTile8(void* param);
void MotionBlurTile32(void* param);
void MotionBlurTile64(void* param);

} // namespace vask
