#include "_manga/document/manga_anime.h"

#include "_manga/document/compositor_drivers.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kDefaultFps = 24;

// Ten empty 1 x 1 levels under image.
void InitOnionPyramid(TTilePyramid& pyramid, CImageTile8& image)
{
    pyramid.m_levels[0] = &image;
    AllocatePyramidLevels<CImageTile8>(pyramid);
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (CImageTile8* level = pyramid.GetLevel<CImageTile8>(k))
            level->Resize(1, 1);
    }
}

} // namespace

CMangaAnime::CMangaAnime(CMangaDoc* doc)
    : m_doc(doc), m_enabled(false), m_showNextPrev(true), m_showNextPrevLoop(false), m_fps(kDefaultFps),
      m_onionCount(1), m_currentFrame(0), m_baseLayer(false), m_onionByOpacity(false),
      m_prevImages{{0, 0}, {0, 0}, {0, 0}}, m_nextImages{{0, 0}, {0, 0}, {0, 0}}
{
    for (int32_t i = 0; i < kOnionImages; ++i) {
        InitOnionPyramid(m_prevPyramids[i], m_prevImages[i]);
        InitOnionPyramid(m_nextPyramids[i], m_nextImages[i]);
    }
}

CMangaAnime::~CMangaAnime()
{
    for (int32_t i = 0; i < kOnionImages; ++i) {
        FreePyramidLevels<CImageTile8>(m_prevPyramids[i]);
        FreePyramidLevels<CImageTile8>(m_nextPyramids[i]);
    }
}

int32_t CMangaAnime::SetFps(int32_t fps)
{
    m_fps = std::min(std::max(fps, kMinFps), kMaxFps);
    return m_fps;
}

void CMangaAnime::SetOnionCount(int32_t count)
{
    m_onionCount = std::min(std::max(count, 1), kOnionImages);
}

int32_t CMangaAnime::GetFrameOfLayer(int32_t layerIndex) const
{
    if (layerIndex < 0 || layerIndex >= m_doc->GetLayerCount())
        return -1;
    int32_t frame = 0;
    for (int32_t i = 0; i < layerIndex; ++i)
        frame += m_doc->GetLayer(i)->IsTopLevel() ? 1 : 0;
    return frame;
}

int32_t CMangaAnime::GetFrameLayer(int32_t frame) const
{
    int32_t seen = 0;
    for (int32_t i = 0; i < m_doc->GetLayerCount() && frame >= 0; ++i) {
        if (!m_doc->GetLayer(i)->IsTopLevel())
            continue;
        if (seen == frame)
            return i;
        ++seen;
    }
    return -1;
}

int32_t CMangaAnime::SetCurrentFrameFromLayer(int32_t layerIndex)
{
    m_currentFrame = GetFrameOfLayer(layerIndex);
    return m_currentFrame;
}

bool CMangaAnime::IsInCurrentFrame(int32_t layerIndex) const
{
    const int32_t frame = GetFrameOfLayer(layerIndex);
    return frame == m_currentFrame || (frame == 0 && m_baseLayer);
}

std::vector<int32_t> CMangaAnime::BuildFrameList() const
{
    std::vector<int32_t> list;
    int32_t previous = -1;
    for (int32_t i = 0; i < m_doc->GetLayerCount(); ++i) {
        const int32_t top = m_doc->GetTopLevelIndex(i);
        if (top != previous)
            list.push_back(top);
        previous = top;
    }
    return list;
}

std::vector<int32_t> CMangaAnime::GetFrameLayers(int32_t& base) const
{
    std::vector<int32_t> list = BuildFrameList();
    base = 0;
    if (m_baseLayer && list.size() >= 2) {
        base = list.front();
        list.erase(list.begin());
    }
    return list;
}

int32_t CMangaAnime::GetNeighbourFrameLayer(int32_t step) const
{
    const std::vector<int32_t> list = BuildFrameList();
    if (list.size() < 2)
        return -1;
    const int32_t top = m_doc->GetTopLevelIndex(m_doc->GetCurrentIndex());
    const auto found = std::find(list.begin(), list.end(), top);
    if (found == list.end())
        return -1;
    const int64_t next = (found - list.begin()) + step;
    return next >= 0 && next < static_cast<int64_t>(list.size()) ? list[next] : -1;
}

int32_t CMangaAnime::GetNextFrameLayer() const
{
    return GetNeighbourFrameLayer(1);
}

int32_t CMangaAnime::GetPrevFrameLayer() const
{
    return GetNeighbourFrameLayer(-1);
}

void CMangaAnime::UpdateOnionSkins(int32_t layerIndex)
{
    const int32_t frame = GetFrameOfLayer(layerIndex);
    const int32_t count = static_cast<int32_t>(m_frameList.size());
    for (int32_t i = 1; i <= std::min(m_onionCount, kOnionImages); ++i) {
        int32_t before = frame - i;
        int32_t after = frame + i;
        const bool baseFrame = m_baseLayer && frame == 0;
        if (baseFrame) {
            before = after = -1;
        } else if (m_baseLayer) {
            before -= before <= 0 ? 1 : 0;
            after += after >= count ? 1 : 0;
        }
        if (m_showNextPrevLoop && !baseFrame) {
            after -= after >= count ? count : 0;
            before += before < 0 ? count : 0;
        }
        UpdateOnionImage(after, m_nextImages[i - 1], m_nextPyramids[i - 1]);
        UpdateOnionImage(before, m_prevImages[i - 1], m_prevPyramids[i - 1]);
    }
}

void CMangaAnime::UpdateOnionImage(int32_t frame, CImageTile8& image, TTilePyramid& pyramid)
{
    const int32_t index = GetFrameLayer(frame);
    if (index == -1)
        ClearOnionImage(image, pyramid);
    else
        RenderOnionImage(index, image, pyramid);
}

void CMangaAnime::ClearOnionImage(CImageTile8& image, TTilePyramid& pyramid)
{
    image.Clear();
    pyramid.Rebuild();
}

void CMangaAnime::RenderOnionImage(int32_t layerIndex, CImageTile8& image, TTilePyramid& pyramid)
{
    CImageTile32 frame(0, 0);
    CMangaLayer* layer = m_doc->GetLayer(layerIndex);
    if (layer != nullptr && layer->IsVisible())
        RenderLayerParallel(layer, frame, *m_doc, nullptr);
    if (image.m_width != frame.m_width || image.m_height != frame.m_height)
        image.Resize(frame.m_width, frame.m_height);
    else
        image.Clear();
    TBltContext<CImageTile8> ctx;
    ctx.m_op = m_onionByOpacity ? PAINT_ALPHA_TO_MASK : PAINT_PROTECT_NORMAL;
    BltWhole<CImageTile8, CImageTile32>(ctx, image, 0, 0, frame);
    image.Optimize();
    pyramid.Rebuild();
}

TTilePyramid* CMangaAnime::GetPrevPyramid(int32_t i)
{
    return i >= 0 && i < kOnionImages ? &m_prevPyramids[i] : nullptr;
}

TTilePyramid* CMangaAnime::GetNextPyramid(int32_t i)
{
    return i >= 0 && i < kOnionImages ? &m_nextPyramids[i] : nullptr;
}

CImageTile8* CMangaAnime::GetPrevImage(int32_t i)
{
    return i >= 0 && i < kOnionImages ? &m_prevImages[i] : nullptr;
}

CImageTile8* CMangaAnime::GetNextImage(int32_t i)
{
    return i >= 0 && i < kOnionImages ? &m_nextImages[i] : nullptr;
}

} // namespace vask
