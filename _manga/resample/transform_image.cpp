// The affine image transform: rotation and scale about a centre by inverse
// mapping, replacing or blending.
#include "_manga/resample/transform_image.h"
#include "_manga/resample/transform_image_rows.h"

#include "_manga/image/blit_clip.h"
#include "_manga/core/maths.h"
#include "_manga/resample/sampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vask {

namespace {

// 32-bit wrapping addition of fixed-point positions.
int32_t AddFixed(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// The mapping of one call: destination pixel (X, Y) to the source point (u, v).
struct TAffineMap {
    double m_c;
    double m_s;
    double m_a;
    double m_d;
    int32_t m_wc;
    int32_t m_hc;
    double m_centerX;
    double m_centerY;
    double m_offsetX;
    double m_offsetY;
    // 16.16 steps per destination column and per destination row.
    int32_t m_ux;
    int32_t m_vx;
    int32_t m_uy;
    int32_t m_vy;

    TAffineMap(int32_t dstW, int32_t dstH, const TTurn& turn, double scale, const double* stepScaleXY, double centerX,
               double centerY, double offsetX, double offsetY)
    {
        m_c = turn.m_cos;
        m_s = turn.m_sin;
        const double inv = 1.0 / scale;
        m_a = stepScaleXY != nullptr ? stepScaleXY[0] * inv : inv;
        m_d = stepScaleXY != nullptr ? stepScaleXY[1] * inv : inv;
        m_wc = dstW / 2;
        m_hc = dstH / 2;
        m_centerX = centerX;
        m_centerY = centerY;
        m_offsetX = offsetX;
        m_offsetY = offsetY;
        m_ux = TruncToInt32(65536.0 * m_c * m_a);
        m_vx = TruncToInt32(65536.0 * m_s * m_a);
        m_uy = TruncToInt32(-65536.0 * m_s * m_d);
        m_vy = TruncToInt32(65536.0 * m_c * m_d);
    }

    // The fixed-point position of (x, y) from the centre term and the
    // destination offset converted separately (the stepping form).
    void SteppedStart(int32_t x, int32_t y, int32_t& u, int32_t& v) const
    {
        const double dx = x - m_wc;
        const double dy = y - m_hc;
        const int32_t u0 = TruncToInt32(65536.0 * (m_centerX + 0.5 + m_c * m_offsetX - m_s * m_offsetY));
        const int32_t v0 = TruncToInt32(65536.0 * (m_centerY + 0.5 + m_s * m_offsetX + m_c * m_offsetY));
        u = AddFixed(u0, TruncToInt32(65536.0 * (m_c * m_a * dx - m_s * m_d * dy)));
        v = AddFixed(v0, TruncToInt32(65536.0 * (m_s * m_a * dx + m_c * m_d * dy)));
    }

    // The fixed-point position of (x, y) converted from the real point.
    void ExactStart(int32_t x, int32_t y, int32_t& u, int32_t& v) const
    {
        const double px = m_a * (x - m_wc) + m_offsetX;
        const double py = m_d * (y - m_hc) + m_offsetY;
        u = TruncToInt32(65536.0 * (m_centerX + 0.5 + m_c * px - m_s * py));
        v = TruncToInt32(65536.0 * (m_centerY + 0.5 + m_s * px + m_c * py));
    }
};

// Whether the rectangle lies inside a width x height destination as it is:
// one that NormalizeAndClipRect keeps whole.
bool LiesInside(int32_t width, int32_t height, int32_t x, int32_t y, int32_t w, int32_t h)
{
    return x >= 0 && y >= 0 && w > 0 && h > 0 && w <= width - x && h <= height - y;
}

// The position (u, v) moved on by rows row steps of the map, as wrapping
// additions.
void SkipRows(int32_t rows, const TAffineMap& map, int32_t& u, int32_t& v)
{
    const uint32_t n = static_cast<uint32_t>(rows);
    u = static_cast<int32_t>(static_cast<uint32_t>(u) + n * static_cast<uint32_t>(map.m_uy));
    v = static_cast<int32_t>(static_cast<uint32_t>(v) + n * static_cast<uint32_t>(map.m_vy));
}

// Nearest-pixel reads by address: straight from the buffer when the source
// has direct pixels, else through its pixel-address member.
template <class TSrc>
class CNearestSource {
public:
    typedef typename TSrc::TPixel TPixel;

    explicit CNearestSource(const TSrc& src)
        : m_src(src), m_direct(src.HasDirectPixels() ? reinterpret_cast<const TPixel*>(src.m_pixels) : nullptr)
    {
    }

    // Null outside the source.
    const TPixel* At(int32_t u, int32_t v) const
    {
        const int32_t ix = u >> 16;
        const int32_t iy = v >> 16;
        if (static_cast<uint32_t>(ix) >= static_cast<uint32_t>(m_src.m_width) ||
            static_cast<uint32_t>(iy) >= static_cast<uint32_t>(m_src.m_height))
            return nullptr;
        if (m_direct != nullptr)
            return reinterpret_cast<const TPixel*>(m_src.m_pixels + static_cast<ptrdiff_t>(iy) * m_src.m_stride) + ix;
        return m_src.PixelPtrConst(ix, iy);
    }

private:
    const TSrc& m_src;
    const TPixel* m_direct;
};

// Visits the w pixels of a row: visit(i, u, v) with the position stepping
// by (ux, vx).
template <class TVisit>
void StepRow(int32_t w, int32_t u, int32_t v, int32_t ux, int32_t vx, TVisit visit)
{
    for (int32_t i = 0; i < w; ++i, u = AddFixed(u, ux), v = AddFixed(v, vx))
        visit(i, u, v);
}

// The bilinear rows of a source: sampled from the source itself, row by
// row (no leading rows at once).
template <class TSrc>
class CBilinearRows {
public:
    CBilinearRows(const TSrc& src, int32_t, int64_t) : m_src(src) {}

    int32_t SampleLeadingRows(typename TSrc::TPixel*, ptrdiff_t, int64_t, int32_t, int32_t, int32_t, int32_t,
                              int32_t, int32_t, int32_t, int32_t) const
    {
        return 0;
    }

    void Sample(int32_t u, int32_t v, int32_t ux, int32_t vx, int32_t w, typename TSrc::TPixel* row) const
    {
        SampleBilinearRow(m_src, u, v, ux, vx, w, row);
    }

private:
    const TSrc& m_src;
};

// Framed copies take at most this many bytes, and at most this many bytes
// a pixel the call samples, so that the copy costs less than the edge tests
// it saves.
constexpr size_t kMostFramedSourceBytes = 512 * 512;
constexpr int64_t kFramedBytesPerSample = 8;

// An 8-bit source small beside the pixels a bilinear call samples comes from
// a copy framed in a buffer of this thread: the same values, without the
// plain sampler's edge tests.
template <>
class CBilinearRows<CImage8> {
public:
    CBilinearRows(const CImage8& src, int32_t kind, int64_t samples) : m_src(src)
    {
        const size_t bytes = GetFramedBytes(src);
        if (kind != 1 || bytes > kMostFramedSourceBytes || static_cast<int64_t>(bytes) > kFramedBytesPerSample * samples)
            return;
        m_framed = FrameImageForThread(src, FRAME_SLOT_TRANSFORM);
        m_isFramed = true;
    }

    // The framed sampler writes whole groups of eight, the last one past the
    // row's w pixels. The first rows of the rows rows from row on (stride
    // bytes apart) whose bytes past their pixels the rows after them write
    // again (rewritten bytes for each row after, GetRewrittenBytesPerRow) are
    // sampled at once straight into place, (u, v) stepping by (ux, vx) a
    // pixel and (uy, vy) a row; returns how many.
    int32_t SampleLeadingRows(TPixel8* row, ptrdiff_t stride, int64_t rewritten, int32_t rows, int32_t w, int32_t u,
                              int32_t v, int32_t ux, int32_t vx, int32_t uy, int32_t vy) const
    {
        if (!m_isFramed)
            return 0;
        const int64_t past = ((w + 7) & ~7) - w;
        const int64_t rowsAfter =
            past == 0 ? 0 : rewritten == 0 ? rows : rewritten >= past ? 1 : (past + rewritten - 1) / rewritten;
        const int32_t count = static_cast<int32_t>(std::max<int64_t>(rows - rowsAfter, 0));
        if (count > 0)
            SampleBilinearRows(m_framed, u, v, ux, vx, uy, vy, w, count, row, stride);
        return count;
    }

    // One row: the framed sampler's a piece at a time through a buffer of
    // whole groups.
    void Sample(int32_t u, int32_t v, int32_t ux, int32_t vx, int32_t w, TPixel8* row) const
    {
        if (!m_isFramed) {
            SampleBilinearRow(m_src, u, v, ux, vx, w, row);
            return;
        }
        if (w <= kPiece) {
            SampleBilinearRow(m_framed, u, v, ux, vx, w, false, m_piece);
            std::copy(m_piece, m_piece + w, row);
            return;
        }
        for (int32_t first = 0; first < w; first += kPiece) {
            const int32_t n = std::min(kPiece, w - first);
            SampleBilinearRow(m_framed, u, v, ux, vx, n, false, m_piece);
            std::copy(m_piece, m_piece + n, row + first);
            u = AddFixed(u, static_cast<int32_t>(static_cast<uint32_t>(ux) * static_cast<uint32_t>(kPiece)));
            v = AddFixed(v, static_cast<int32_t>(static_cast<uint32_t>(vx) * static_cast<uint32_t>(kPiece)));
        }
    }

private:
    static constexpr int32_t kPiece = 64;
    const CImage8& m_src;
    TFramedImage8 m_framed = {nullptr, 0, 0, 0};
    bool m_isFramed = false;
    // The piece buffer of every row of the call.
    mutable TPixel8 m_piece[kPiece];
};

// The bytes that follow each row's w pixels from column x and that the
// rows after it rewrite, per row after it: a row's pixels when the rows are
// the image's whole rows, one straight after the other; else none.
template <class TDst>
int64_t GetRewrittenBytesPerRow(const TDst& dst, int32_t x, int32_t w)
{
    const int64_t rowBytes = static_cast<int64_t>(w) * static_cast<int64_t>(sizeof(typename TDst::TPixel));
    return x == 0 && rowBytes == dst.m_stride ? rowBytes : 0;
}

// One destination row of the replacing form: w pixels from address row.
template <class TSrc>
void ReplaceRow(typename TSrc::TPixel* row, const TSrc& src, const CNearestSource<TSrc>& nearest,
                const CBilinearRows<TSrc>& bilinear, int32_t kind, int32_t w, int32_t u, int32_t v, int32_t ux,
                int32_t vx)
{
    switch (kind) {
    case 0:
        StepRow(w, u, v, ux, vx, [&](int32_t i, int32_t pu, int32_t pv) {
            if (const typename TSrc::TPixel* p = nearest.At(pu, pv))
                row[i] = *p;
        });
        break;
    case 1:
        bilinear.Sample(u, v, ux, vx, w, row);
        break;
    case 2:
        StepRow(w, u, v, ux, vx, [&](int32_t i, int32_t pu, int32_t pv) {
            typename TSrc::TPixel out;
            SampleBicubic<TSrc>(src, pu, pv, &out, false);
            row[i] = out;
        });
        break;
    default:
        break;
    }
}

// One destination row of the blending form, starting at column x of row y;
// samples equal to 0 are not blended.
void BlendRow(CImage32& dst, const CImage32& src, int32_t kind, int32_t x, int32_t y, int32_t w, int32_t u,
              int32_t v, int32_t ux, int32_t vx)
{
    const auto blend = [&](int32_t i, TPixel32 out) {
        if (out.m_v != 0)
            dst.BlendPixel(x + i, y, out, 255);
    };
    switch (kind) {
    case 0:
        StepRow(w, u, v, ux, vx,
                [&](int32_t i, int32_t pu, int32_t pv) { blend(i, src.GetPixel(pu >> 16, pv >> 16)); });
        break;
    case 1: {
        std::vector<TPixel32> samples(static_cast<size_t>(std::max(w, 0)));
        SampleBilinearRow(src, u, v, ux, vx, w, samples.data());
        for (int32_t i = 0; i < w; ++i)
            blend(i, samples[static_cast<size_t>(i)]);
        break;
    }
    case 2:
        StepRow(w, u, v, ux, vx, [&](int32_t i, int32_t pu, int32_t pv) {
            TPixel32 out;
            SampleBicubic<CImage32>(src, pu, pv, &out, false);
            blend(i, out);
        });
        break;
    default:
        break;
    }
}

} // namespace

template <class TDst, class TSrc>
void TransformImage(TDst& dst, const TSrc& src, double angle, double scale, int32_t kind, const double* stepScaleXY,
                    int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX, double srcCenterY, double offsetX,
                    double offsetY)
{
    if (!NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h))
        return;
    TransformImageRows(dst, src, GetTurn(angle), scale, kind, stepScaleXY, x, y, w, h, y, h, srcCenterX, srcCenterY,
                       offsetX, offsetY);
}

template <class TDst, class TSrc>
void TransformImageRows(TDst& dst, const TSrc& src, const TTurn& turn, double scale, int32_t kind,
                        const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, int32_t first,
                        int32_t count, double srcCenterX, double srcCenterY, double offsetX, double offsetY)
{
    if (scale == 0 || (!LiesInside(dst.m_width, dst.m_height, x, y, w, h) &&
                       !NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h)))
        return;
    const int32_t top = std::max(first, y);
    const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(first) + count, y + h));
    if (top >= end)
        return;
    const TAffineMap map(dst.m_width, dst.m_height, turn, scale, stepScaleXY, srcCenterX, srcCenterY, offsetX,
                         offsetY);
    const CNearestSource<TSrc> nearest(src);
    const CBilinearRows<TSrc> bilinear(src, kind, static_cast<int64_t>(w) * (end - top));
    int32_t u = 0;
    int32_t v = 0;
    map.SteppedStart(x, y, u, v);
    // The whole call's row steps up to the first row, as wrapping additions.
    SkipRows(top - y, map, u, v);
    // Rows of a flat image lie m_stride bytes apart.
    uint8_t* rowBytes = reinterpret_cast<uint8_t*>(dst.PixelPtr(x, top));
    if (rowBytes == nullptr)
        return;
    int32_t row = top;
    if (kind == 1) {
        const int32_t leading = bilinear.SampleLeadingRows(
            reinterpret_cast<typename TDst::TRow*>(rowBytes), dst.m_stride, GetRewrittenBytesPerRow(dst, x, w),
            end - top, w, u, v, map.m_ux, map.m_vx, map.m_uy, map.m_vy);
        row += leading;
        rowBytes += static_cast<ptrdiff_t>(leading) * dst.m_stride;
        SkipRows(leading, map, u, v);
    }
    for (; row < end; ++row) {
        ReplaceRow(reinterpret_cast<typename TDst::TRow*>(rowBytes), src, nearest, bilinear, kind, w, u, v, map.m_ux,
                   map.m_vx);
        rowBytes += dst.m_stride;
        u = AddFixed(u, map.m_uy);
        v = AddFixed(v, map.m_vy);
    }
}

template <class TDst, class TSrc>
void TransformImageBlend(TDst& dst, const TSrc& src, double angle, double scale, int32_t kind,
                         const double* stepScaleXY, int32_t x, int32_t y, int32_t w, int32_t h, double srcCenterX,
                         double srcCenterY, double offsetX, double offsetY, TProgressFunc progress)
{
    if (scale == 0 || !NormalizeAndClipRect(dst.m_width, dst.m_height, x, y, w, h))
        return;
    const TAffineMap map(dst.m_width, dst.m_height, GetTurn(angle), scale, stepScaleXY, srcCenterX, srcCenterY,
                         offsetX, offsetY);
    for (int32_t row = y; row < y + h; ++row) {
        int32_t u = 0;
        int32_t v = 0;
        map.ExactStart(x, row, u, v);
        BlendRow(dst, src, kind, x, row, w, u, v, map.m_ux, map.m_vx);
        if (progress != nullptr)
            SetProgressCount(progress, row - y, h);
    }
}

template void TransformImage<CImage32, CImage32>(CImage32&, const CImage32&, double, double, int32_t, const double*,
                                                 int32_t, int32_t, int32_t, int32_t, double, double, double, double);
template void TransformImage<CImage8, CImage8>(CImage8&, const CImage8&, double, double, int32_t, const double*,
                                               int32_t, int32_t, int32_t, int32_t, double, double, double, double);
template void TransformImageRows<CImage32, CImage32>(CImage32&, const CImage32&, const TTurn&, double, int32_t,
                                                     const double*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                     int32_t, double, double, double, double);
template void TransformImageRows<CImage8, CImage8>(CImage8&, const CImage8&, const TTurn&, double, int32_t,
                                                   const double*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                   double, double, double, double);
template void TransformImageBlend<CImage32, CImage32>(CImage32&, const CImage32&, double, double, int32_t,
                                                      const double*, int32_t, int32_t, int32_t, int32_t, double,
                                                      double, double, double, TProgressFunc);

} // namespace vask
