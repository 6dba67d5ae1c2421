#include "_manga/document/manga_doc.h"

#include "_manga/document/probe_pixel.h"

#include "_manga/core/key_state.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/mipmap_list.h"
#include "_manga/document/probe_pixel.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/list_draw.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kDefaultDpi = 600;
const int32_t kShiftKey = 16;
const int32_t kControlKey = 17;
const int32_t kMaxReduction = 10;

} // namespace

CMangaDoc::CMangaDoc(CToolState* toolState, CBrushEnv* brushEnv, CSnapRuler* snapRuler, CMangaSettings* settings)
    : m_toolState(toolState), m_brushEnv(brushEnv), m_snapRuler(snapRuler), m_settings(settings), m_modified(0),
      m_changeCount(0), m_name(u"Untitled"), m_createTime(0), m_revision(0), m_width(10), m_height(10),
      m_dpi(kDefaultDpi), m_imageBitsPerChannel(8), m_bitsPerChannel(8), m_backgroundColor(0xFFFFFFFF),
      m_checkerBG(1), m_checkerDark(0), m_viewImage(new CImage32()), m_reducedViewImage(new CImage32()),
      m_viewScale(0.25), m_workingCopy64(0, 0), m_workingCopy32(0, 0), m_workingCopy16(0, 0), m_workingCopy8(0, 0),
      m_workingCopy1(0, 0), m_selectionCopy(0, 0), m_layerMaskCopy(0, 0), m_workingCopyLayerId(-1),
      m_vectorEditMark(0), m_vectorEditIndex(-1), m_shiftDown(0), m_ctrlDown(0), m_moveAxisLock(0),
      m_moveModifier(0), m_busy(0), m_liquifyPending(0), m_showActiveLayerOnly(0), m_depthMode(0),
      m_selectMaskCount(0), m_selectMasks(new CSelectMask*[kMaxSelectMasks]()), m_currentSelectMask(0),
      m_compositeTiles(0, 0), m_compositeRows(nullptr), m_compositeRowCount(0), m_fallbackRow(nullptr),
      m_anime(nullptr), m_mipmap(nullptr), m_compositor(nullptr), m_mipmapList(nullptr), m_colorManager(nullptr)
{
    CreateOwnedParts();
}

CMangaDoc::CMangaDoc(TDocEnv* env)
    : CMangaDoc(&env->m_toolState, &env->m_brushEnv, &env->m_snapRuler, &env->m_settings)
{
}

CMangaDoc::~CMangaDoc()
{
    ClearCompositeCache();
    delete[] m_compositeRows;
    delete[] m_fallbackRow;
    delete m_anime;
    delete m_mipmap;
    delete m_compositor;
    delete m_mipmapList;
    delete m_colorManager;
    DestroySelectMasks();
    m_layers.DeleteMarks();
    m_layers.DeleteItems();
    delete m_viewImage;
    delete m_reducedViewImage;
    if (m_settings != nullptr)
        m_settings->ForgetClipDoc(this);
}

void CMangaDoc::CreateOwnedParts()
{
    m_anime = new CMangaAnime(this);
    m_mipmap = new CDocMipmap(this);
    m_compositor = new CLayerCompositor(this);
    m_mipmapList = new CMipmapList(this);
    m_colorManager = new CColorManager(this);
}

// ---- size and resolution ----

void CMangaDoc::SetSize(int32_t width, int32_t height)
{
    ClampImageSize(width, height);
    m_width = width;
    m_height = height;
    ClearCompositeCache();
    m_compositeTiles.Resize(width, height);
    m_mipmap->Resize(width, height);
    delete[] m_compositeRows;
    m_compositeRows = new uint32_t*[height]();
    m_compositeRowCount = height;
    delete[] m_fallbackRow;
    m_fallbackRow = new uint32_t[width]();
    m_strokeBuffer.Resize(width, height);
    m_workingCopy64.Resize(width, height);
    m_workingCopy32.Resize(width, height);
    m_workingCopy16.Resize(width, height);
    m_workingCopy8.Resize(width, height);
    m_workingCopy1.Resize(width, height);
    m_selectionCopy.Resize(width, height);
    m_layerMaskCopy.Resize(width, height);
    m_reducedViewImage->Resize(width / 4, height / 4);
}

void CMangaDoc::SetSizeValues(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
}

void CMangaDoc::Clear(int32_t width, int32_t height)
{
    SetSize(width, height);
    m_layers.DeleteItems();
    m_layers.DeleteMarks();
    DeleteSelectMasks();
    m_mipmapList->Clear();
    AddSelectMask(m_width, m_height);
    m_comicGuide.FitToDocument(*this);
    m_comicGuide.m_visible = 0;
}

uint32_t CMangaDoc::GetMonoColor(uint32_t colour)
{
    return ToBlackOrWhite32(colour);
}

int32_t CMangaDoc::GetDpi() const
{
    return m_dpi > 0 ? m_dpi : kDefaultDpi;
}

void CMangaDoc::SetDpi(int32_t dpi)
{
    m_dpi = dpi > 0 ? dpi : kDefaultDpi;
}

void CMangaDoc::ShowComicGuide(bool shown)
{
    const uint8_t visible = shown ? 1 : 0;
    if (m_comicGuide.m_visible == visible)
        return;
    m_comicGuide.m_visible = visible;
    SetModified();
}

void CMangaDoc::GetAnchorOffset(int32_t w, int32_t h, int32_t anchor, int32_t& x, int32_t& y) const
{
    if (anchor < 0 || anchor > 8)
        return;
    const int32_t column = anchor % 3;
    const int32_t row = anchor / 3;
    x = column == 0 ? 0 : (column == 1 ? m_width / 2 - w / 2 : m_width - w);
    y = row == 0 ? 0 : (row == 1 ? m_height / 2 - h / 2 : m_height - h);
}

// ---- bits per channel and flags ----

void CMangaDoc::SetBitsPerChannel(int32_t bits)
{
    if (bits == 8 || bits == 16)
        m_bitsPerChannel = bits;
}

void CMangaDoc::SetImageBitsPerChannel(int32_t bits)
{
    if (bits == 8 || bits == 16)
        m_imageBitsPerChannel = bits;
}

void CMangaDoc::UpdateModifierKeys()
{
    m_shiftDown = IsKeyDown(kShiftKey) ? 1 : 0;
    m_ctrlDown = IsKeyDown(kControlKey) ? 1 : 0;
}

void CMangaDoc::SetVectorEditMark(bool on, int32_t index)
{
    m_vectorEditMark = on ? 1 : 0;
    m_vectorEditIndex = index;
}

TDocValues CMangaDoc::GetValues() const
{
    TDocValues values;
    values.modified = m_modified;
    values.changeCount = m_changeCount;
    values.name = m_name;
    values.comicGuide = m_comicGuide;
    values.savedSnaps = m_savedSnaps;
    values.guides = m_guides;
    values.createTime = m_createTime;
    values.revision = m_revision;
    values.width = m_width;
    values.height = m_height;
    values.dpi = m_dpi;
    values.imageBitsPerChannel = m_imageBitsPerChannel;
    values.bitsPerChannel = m_bitsPerChannel;
    values.checkerBG = m_checkerBG;
    values.backgroundColor = m_backgroundColor;
    values.depthMode = m_depthMode;
    return values;
}

void CMangaDoc::SetValues(const TDocValues& values)
{
    m_modified = values.modified;
    m_changeCount = values.changeCount;
    m_name = values.name;
    m_comicGuide = values.comicGuide;
    m_savedSnaps = values.savedSnaps;
    m_guides = values.guides;
    m_createTime = values.createTime;
    m_revision = values.revision;
    m_width = values.width;
    m_height = values.height;
    m_dpi = values.dpi;
    m_imageBitsPerChannel = values.imageBitsPerChannel;
    m_bitsPerChannel = values.bitsPerChannel;
    m_checkerBG = values.checkerBG;
    m_backgroundColor = values.backgroundColor;
    m_depthMode = values.depthMode;
}

// ---- view images ----

void CMangaDoc::SetViewImageSize(int32_t w, int32_t h)
{
    m_viewImage->Resize(w, h);
    int32_t step = 0;
    while (step < kMaxReduction) {
        const double half = 1.0 / static_cast<double>(2 << step);
        if (m_width * half <= w && m_height * half <= h)
            break;
        ++step;
    }
    const double scale = 1.0 / static_cast<double>(1 << step);
    const int32_t rw = static_cast<int32_t>(m_width * scale);
    const int32_t rh = static_cast<int32_t>(m_height * scale);
    m_reducedViewImage->Resize(std::max(rw, 1), std::max(rh, 1));
    m_viewScale = scale;
}

void CMangaDoc::SaveViewImages(CImage32& view, CImage32& reduced, double& scale) const
{
    view.Copy(*m_viewImage);
    reduced.Copy(*m_reducedViewImage);
    scale = m_viewScale;
}

void CMangaDoc::RestoreViewImages(const CImage32& view, const CImage32& reduced, double scale)
{
    m_viewImage->Copy(view);
    m_reducedViewImage->Copy(reduced);
    m_viewScale = scale;
}

// ---- caches and bounds ----

void CMangaDoc::ClearCompositeCache()
{
    for (int32_t y = 0; y < m_compositeRowCount; ++y) {
        delete[] m_compositeRows[y];
        m_compositeRows[y] = nullptr;
    }
    m_compositeTiles.Clear();
}

uint32_t* CMangaDoc::GetCompositeRow(int32_t y) const
{
    return y >= 0 && y < m_compositeRowCount ? m_compositeRows[y] : nullptr;
}

void CMangaDoc::UpdateDocumentBounds()
{
    m_documentBounds.Clear();
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (!layer->IsFolder())
            m_documentBounds.Include(layer->GetDetailRectInDoc());
    }
}

void CMangaDoc::ResizeStrokeBuffers()
{
    m_strokeBuffer.Resize(m_width, m_height);
}

// ---- memory ----

uint64_t CMangaDoc::GetMemoryUsage() const
{
    uint64_t bytes = m_viewImage->GetPixelBytes() + m_reducedViewImage->GetPixelBytes();
    bytes += m_strokeBuffer.GetMemoryUsage();
    bytes += GetTileMemory(m_workingCopy64) + GetTileMemory(m_workingCopy32) + GetTileMemory(m_workingCopy16) +
             GetTileMemory(m_workingCopy8) + GetTileMemory(m_workingCopy1) + GetTileMemory(m_compositeTiles);
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        bytes += GetLayer(i)->GetMemoryUsage();
    for (int32_t i = 0; i < m_selectMaskCount; ++i)
        bytes += m_selectMasks[i]->GetMemoryUsage();
    return bytes;
}

uint64_t CMangaDoc::GetLargestLayerMemory() const
{
    uint64_t largest = 0;
    for (int32_t i = 0; i < GetLayerCount(); ++i)
        largest = std::max(largest, GetLayer(i)->GetBitmapMemory());
    return largest;
}

// ---- selection masks ----

CSelectMask* CMangaDoc::GetSelectMask(int32_t index) const
{
    return index >= 0 && index < m_selectMaskCount ? m_selectMasks[index] : nullptr;
}

CSelectMask* CMangaDoc::AddSelectMaskSlot(int32_t& index)
{
    if (m_selectMaskCount >= kMaxSelectMasks)
        return nullptr;
    CSelectMask* mask = new CSelectMask();
    mask->SetOwner(this);
    index = m_selectMaskCount;
    m_selectMasks[m_selectMaskCount++] = mask;
    m_currentSelectMask = index;
    return mask;
}

void CMangaDoc::AddSelectMask(int32_t width, int32_t height)
{
    int32_t index = 0;
    CSelectMask* mask = AddSelectMaskSlot(index);
    if (mask == nullptr)
        return;
    mask->GetMask().Resize(width, height);
    mask->SizeLevels();
    mask->ResizePreview();
    mask->ClearPreview();
}

void CMangaDoc::DeleteSelectMasks()
{
    for (int32_t i = 0; i < m_selectMaskCount; ++i) {
        delete m_selectMasks[i];
        m_selectMasks[i] = nullptr;
    }
    m_selectMaskCount = 0;
}

void CMangaDoc::DestroySelectMasks()
{
    DeleteSelectMasks();
    delete[] m_selectMasks;
    m_selectMasks = nullptr;
}

void NormalizeLayerMarks(TLayerList& list)
{
    list.Normalize();
}

} // namespace vask
