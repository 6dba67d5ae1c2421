/*
 * Takes images out of project files for use as brush tips, textures and thumbnails. Each loader
 * fills a TTemporaryProject on its own stack and copies the wanted pixels into the caller's image
 * or cache before that document is destroyed. Tip and texture loads pass through LoadBrushProject
 * and its size check, while RenderProjectImage loads directly under a larger-purpose limit. The
 * reload functions then connect a brush's tip blocks to images held by the brush environment.
 */
#include "_manga/project/project_brush_images.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/compositor_drivers.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/format/image_load.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_info.h"
#include "_manga/project/project_xml.h"

#include <memory>

namespace vask {

namespace {

const char16_t kProjectExt[] = u".kzp";

// A document nobody else sees, on engine parts of its own.
struct TTemporaryProject {
    // Must stay declared before m_doc, which is constructed with its address; members are
    // destroyed in reverse order, so the environment also outlives the document.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};

    // Loads the pixels of every layer, or of element onlyLayer alone,
    // skipping layers wider or taller than maxLayerSide.
    bool Load(const WString& path, int32_t onlyLayer, int32_t maxLayerSide)
    {
        TProjectLoadInfo info;
        info.m_updateCaches = true;
        info.m_loadPixels = true;
        info.m_onlyLayer = onlyLayer;
        info.m_maxLayerSide = maxLayerSide;
        return LoadProject(m_doc, path, nullptr, info, nullptr);
    }
};

// A project of at most kMaxTipSide a side, told by its header before
// loading; a layer may declare more, so larger layers are skipped.
bool LoadBrushProject(TTemporaryProject& project, const WString& path, int32_t onlyLayer)
{
    TProjectInfo info;
    return ReadProjectHeader(path, info) && info.m_width <= kMaxTipSide && info.m_height <= kMaxTipSide &&
           project.Load(path, onlyLayer, kMaxTipSide);
}

// The whole tiled image into image, tile by tile: absent tiles are filled
// with their uniform value. False, image left 1 x 1, when it cannot take the size.
bool CopyTiles(CImage32& image, CImageTile32& tiles)
{
    if (!image.Resize(tiles.m_width, tiles.m_height))
        return false;
    const int32_t size = CImageTile32::kTileSize;
    for (int32_t row = 0; row < tiles.m_tilesY; ++row) {
        for (int32_t col = 0; col < tiles.m_tilesX; ++col) {
            TPixel32 value{0};
            if (const CImage32* tile = tiles.GetTileOrValue(col, row, value))
                image.CopyAt(col * size, row * size, *tile);
            else
                image.FillRect(col * size, row * size, size, size, value);
        }
    }
    return true;
}

// An image file as 8-bit ink: alpha x (255 - luminance) / 255.
bool LoadInkImage(CImage8& ink, const WString& path)
{
    CImage32 image;
    int32_t dpi = 0;
    int32_t depth = 0;
    if (!LoadImageFile(image, path, dpi, depth) || !ink.Resize(image.m_width, image.m_height))
        return false;
    // Copying at full opacity replaces the ink's values instead of blending with them. By the
    // formula above, opaque black gives 255, opaque white 0, and black with alpha 128 gives 128.
    TPaintContext8 copy;
    copy.m_op = PAINT_COPY;
    copy.m_opacity = 255;
    BltWhole(copy, ink, 0, 0, image);
    return true;
}

} // namespace

bool LoadProjectTipImages(TTipImageCache& cache, const WString& path, int32_t brushType)
{
    TTemporaryProject project;
    if (!LoadBrushProject(project, path, -1))
        return false;
    const bool crop = brushType != kBrushRoller;
    int32_t stored = 0;
    // Slots and layers are counted separately, because a layer that yields no image uses no slot.
    // If layers 0 and 2 of three give images, they land in slots 0 and 1 with tags 0 and 2. The
    // loop ends early once the slots are full.
    for (int32_t i = 0; i < project.m_doc.GetLayerCount() && stored < TTipImageCache::kSlotCount; ++i) {
        CImage32 image;
        if (project.m_doc.GetLayer(i)->CopyToImage32(image, crop))
            cache.SetSlot(image, path, stored++, i);
    }
    return stored > 0;
}

bool LoadProjectLayerImage(CImage32& image, const WString& path, int32_t layerIndex, uint32_t& layerCount)
{
    TTemporaryProject project;
    CMangaDoc& doc = project.m_doc;
    // The upper bound can be tested only after loading, when the document knows its layer count.
    if (!LoadBrushProject(project, path, layerIndex) || layerIndex < 0 || layerIndex >= doc.GetLayerCount())
        return false;
    CMangaLayer* layer = doc.GetLayer(layerIndex);
    // The conversion changes the layer itself, which is acceptable because the document is
    // temporary; CopyTiles then reads the 32-bit tiles.
    doc.ConvertLayerTo32Bit(layer, nullptr);
    if (!CopyTiles(image, layer->m_image32))
        return false;
    // Set only once the pixels are copied, so a failed call leaves the caller's count as it was.
    layerCount = static_cast<uint32_t>(doc.GetLayerCount());
    return true;
}

bool LoadProjectImage8(const WString& path, CImage8& image)
{
    TTemporaryProject project;
    // The order of the tests matters: layer 0 may be fetched only once the count is known not to
    // be 0, and m_image8 is read only for an 8-bit layer.
    if (!LoadBrushProject(project, path, -1) || project.m_doc.GetLayerCount() == 0 ||
        !project.m_doc.GetLayer(0)->IsKind8())
        return false;
    const CImageTile8& bitmap = project.m_doc.GetLayer(0)->m_image8;
    if (!image.Resize(bitmap.m_width, bitmap.m_height))
        return false;
    CopyAt(image, 0, 0, bitmap);
    return true;
}

bool LoadBrushTexture(CBrushInfo& brush, int32_t block, CImage8& texture, CImage8& work, const WString& folder)
{
    if (block < 0 || block >= TBrushImages::kBlockCount)
        return false;
    TUnifiedTip& tip = brush.m_unified.m_blocks[block];
    // Detached first, so each early return below leaves the block without a texture, and the
    // texture image is not attached while it is being overwritten.
    tip.SetTextureImages(nullptr, nullptr);
    if (!brush.HasTextureOption() || tip.m_textureFile.empty())
        return true;
    // Only the last part of the stored name is used: a texture file named "a/b/paper.kzp" is
    // looked for as "paper.kzp" in folder.
    if (!LoadProjectImage8(JoinBrushFolder(folder, GetFileName(tip.m_textureFile)), texture))
        return false;
    // The tip gets pointers to the caller's images, so callers should pass ones that live as long
    // as the brush uses them; ReloadBrushTextures passes those of the environment.
    tip.SetTextureImages(&texture, &work);
    return true;
}

void ReloadBrushTextures(CBrushEnv& env, CBrushInfo& brush)
{
    TBrushImages& images = env.GetBrushImages();
    for (int32_t n = 0; n < TBrushImages::kBlockCount; ++n) {
        TUnifiedTip& tip = brush.m_unified.m_blocks[n];
        const WString path = tip.m_textureFile.empty() ? WString() : GetBrushTexturePath(tip.m_textureFile, false);
        if (path.empty() || !FileExists(path)) {
            tip.SetTextureImages(nullptr, nullptr);
        } else if (GetFileExtLower(tip.m_textureFile) == kProjectExt) {
            // The result can be ignored, because a failed load has already detached the block's
            // texture.
            LoadBrushTexture(brush, n, images.m_textureSources[n], images.m_textureWorks[n], GetBrushTextureFolder());
        } else {
            // Decoded into a local image first, so a file that does not load leaves the block's
            // current source image unchanged.
            CImage8 ink;
            if (LoadInkImage(ink, path) && images.m_textureSources[n].Copy(ink))
                tip.SetTextureImages(&images.m_textureSources[n], &images.m_textureWorks[n]);
        }
    }
}

void ReloadBrushImages(CBrushEnv& env, CBrushInfo& brush)
{
    LoadUnifiedTipImages(env.GetBrushImages(), brush);
    ReloadBrushTextures(env, brush);
}

bool RenderProjectImage(CImage32& image, const WString& path)
{
    TTemporaryProject project;
    CMangaDoc& doc = project.m_doc;
    // Calls Load directly because the tip size limit does not apply to thumbnails;
    // kMaxProjectLayerSide bounds the layers instead.
    if (!project.Load(path, -1, kMaxProjectLayerSide))
        return false;
    std::unique_ptr<CImageTile32> composite(new CImageTile32(doc.GetWidth(), doc.GetHeight()));
    TRenderParam param;
    param.m_background = 0;
    RenderDocumentParallel(*composite, doc, param, nullptr);
    // The compositor draws into a tiled image, so the result has to be flattened for the caller;
    // this fails if image cannot take the document's size.
    return CopyTiles(image, *composite);
}

} // namespace vask
