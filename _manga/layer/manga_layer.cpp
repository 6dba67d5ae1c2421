/*
 * Implements the layer's construction, sizing, pending move, edit target, modification flags and
 * band slots. The size reported by GetLayerSize depends on the kind, and the stroke backups are
 * sized from it, so bitmaps, backups and kind have to be set in a fixed order. Mask state and the
 * edit target together decide whether the edit getters answer for the mask or for the layer. The
 * band accessors map a worker index to a slot, so that workers with different indices inside the
 * range do not share one.
 */
#include "_manga/layer/manga_layer.h"

#include "_manga/core/timing.h"
#include "_manga/layer/layer_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/pixel/paint_context.h"

#include <cmath>

namespace vask {

namespace {

const int32_t kTileSize = 128;

// The slot of a band accessor: i for 0..15, 0 below, -1 (none) above.
int32_t BandSlot(int32_t i)
{
    if (i < 0)
        return 0;
    return i < CMangaLayer::kBandSlots ? i : -1;
}

// The slot of a band flag: i for 0..15, 0 otherwise.
int32_t FlagSlot(int32_t i)
{
    // Differs from BandSlot above the range: index 16 makes GetClipRect return null, but makes
    // IsBandClear read the flag of slot 0.
    return i >= 0 && i < CMangaLayer::kBandSlots ? i : 0;
}

template <class TTile>
void SizeOf(const TTile& image, int32_t& width, int32_t& height)
{
    width = image.m_width;
    height = image.m_height;
}

template <class T>
T* SlotOf(T* slots, int32_t i)
{
    const int32_t slot = BandSlot(i);
    return slot < 0 ? nullptr : &slots[slot];
}

} // namespace

CMangaLayer::CMangaLayer()
    : m_doc(nullptr), m_bandClear(), m_clipClear(), m_mask(nullptr), m_image64(0, 0), m_image32(0, 0),
      m_image16(0, 0), m_image8(0, 0), m_image1(0, 0), m_orig64(0, 0), m_orig32(0, 0), m_orig16(0, 0),
      m_orig8(0, 0), m_orig1(0, 0), m_modified(0), m_modifiedTime(0), m_editCount(0), m_isNew(1),
      m_histogramStale(0), m_panelStale(0), m_activeChildId(-1)
{
    m_strokes.SetLayer(this);
    // Entry 0 of each pyramid points at a bitmap inside this object, so the object must stay at
    // its address; a memberwise copy would point back at the old layer.
    m_levels64.m_levels[0] = &m_image64;
    m_levels32.m_levels[0] = &m_image32;
    m_levels16.m_levels[0] = &m_image16;
    m_levels8.m_levels[0] = &m_image8;
    m_levels1.m_levels[0] = &m_image1;
    AllocatePyramidLevels<CImageTile64>(m_levels64);
    AllocatePyramidLevels<CImageTile32>(m_levels32);
    AllocatePyramidLevels<CImageTile16>(m_levels16);
    AllocatePyramidLevels<CImageTile8>(m_levels8);
    // The levels of the 1-bit bitmap are 8-bit images, so they are allocated here and freed in the
    // destructor as CImageTile8, although entry 0 is a CImageTile1.
    AllocatePyramidLevels<CImageTile8>(m_levels1);
    for (std::vector<int32_t>& bins : m_histogram)
        bins.assign(256, 0);
    // Has to follow the allocation, because it sizes the levels along with the bitmaps.
    ResizeBitmaps(0, 0);
}

CMangaLayer::~CMangaLayer()
{
    // Still appends the mask's stream entries to m_finalizedStream, which exists until the
    // destructor body has ended.
    DeleteMask();
    FreePyramidLevels<CImageTile8>(m_levels1);
    FreePyramidLevels<CImageTile8>(m_levels8);
    FreePyramidLevels<CImageTile16>(m_levels16);
    FreePyramidLevels<CImageTile32>(m_levels32);
    FreePyramidLevels<CImageTile64>(m_levels64);
}

// ---- lifecycle ----

void CMangaLayer::Init(int32_t kind, int32_t width, int32_t height, CMangaDoc* doc)
{
    // The document comes first and UpdateThumb last, as thumbnails need both document and kind.
    // For a folder of 2000 x 3000, setting the kind before SetSize would give the backups the
    // document's size instead.
    m_doc = doc;
    SetSize(width, height);
    SetKind(kind);
    UpdateThumb();
}

void CMangaLayer::SetSize(int32_t width, int32_t height)
{
    // Must precede ResizeBackups, which takes its size from the kind's bitmap through GetWidth and
    // GetHeight.
    ResizeBitmaps(width, height);
    ResizeBackups();
    m_materials.SetSize(width, height);
    m_materials.Update();
    m_effect.SetSize(width, height);
}

void CMangaLayer::ResizeBitmaps(int32_t width, int32_t height)
{
    m_image64.Resize(width, height);
    m_image32.Resize(width, height);
    m_image16.Resize(width, height);
    m_image8.Resize(width, height);
    m_image1.Resize(width, height);
    // The level resizers receive no size, only the pyramid, so the bitmaps at entry 0 must have
    // their new size by now.
    ResizeMipmapLevels<CImageTile64>(GetLevels64());
    ResizeMipmapLevels<CImageTile32>(GetLevels32());
    ResizeMipmapLevels<CImageTile16>(GetLevels16());
    ResizeMipmapLevels<CImageTile8>(GetLevels8());
    ResizeMipmapLevels<CImageTile8, CImageTile1>(GetLevels1());
}

void CMangaLayer::ResizeBackups()
{
    const int32_t width = GetWidth();
    const int32_t height = GetHeight();
    m_orig64.Resize(width, height);
    m_orig32.Resize(width, height);
    m_orig16.Resize(width, height);
    m_orig8.Resize(width, height);
    m_orig1.Resize(width, height);
    // HasBackup looks only at this grid, so it is emptied together with the backup bitmaps; a cell
    // left marked would announce a backup that no longer holds any tiles.
    m_origDirty.Init(width, height, kTileSize, true);
}

// ---- document ----

const CMangaSettings& CMangaLayer::GetSettings() const
{
    // One default record shared by all layers, built on first use and kept until the program ends,
    // so the returned reference stays valid.
    static const CMangaSettings s_defaults;
    const CMangaSettings* settings = m_doc != nullptr ? GetLayerDocSettings(*m_doc) : nullptr;
    return settings != nullptr ? *settings : s_defaults;
}

// ---- properties ----

bool CMangaLayer::IsClipBase() const
{
    // Tested first, so a pass-through folder counts as a base even with its clipping or masking
    // flag set.
    if (IsFolder() && IsPassThrough())
        return true;
    return !IsClipping() && !IsMasking();
}

// ---- sub-objects ----

bool CMangaLayer::IsMaskEnabled() const
{
    return m_mask != nullptr && m_mask->IsEnabled();
}

bool CMangaLayer::DeleteMask()
{
    if (m_mask == nullptr)
        return false;
    // The entries are copied before the delete, since they live in the mask. Resetting the edit
    // target afterwards keeps a stored 1 from taking effect as soon as another mask is attached.
    m_finalizedStream.insert(m_finalizedStream.end(), m_mask->m_stream.begin(), m_mask->m_stream.end());
    delete m_mask;
    m_mask = nullptr;
    m_prop.m_editTarget = 0;
    return true;
}

// ---- size ----

void CMangaLayer::GetLayerSize(int32_t& width, int32_t& height) const
{
    switch (GetKind()) {
    case 1:
        SizeOf(m_image1, width, height);
        return;
    case 2:
        SizeOf(m_image8, width, height);
        return;
    case 3:
        SizeOf(m_image16, width, height);
        return;
    case 4:
    case 8:
        SizeOf(m_image32, width, height);
        return;
    case 5:
        SizeOf(m_image64, width, height);
        return;
    // Vector and pen layers land here too: although they draw into m_image32, they report the
    // document's size. Text layers do not, because their image has the size of the rendered text.
    default:
        width = m_doc != nullptr ? GetLayerDocWidth(*m_doc) : 1;
        height = m_doc != nullptr ? GetLayerDocHeight(*m_doc) : 1;
        return;
    }
}

int32_t CMangaLayer::GetWidth() const
{
    int32_t width = 0;
    int32_t height = 0;
    GetLayerSize(width, height);
    return width;
}

int32_t CMangaLayer::GetHeight() const
{
    int32_t width = 0;
    int32_t height = 0;
    GetLayerSize(width, height);
    return height;
}

int32_t CMangaLayer::GetEditWidth() const
{
    // IsEditingMask is true only with a mask present, so m_mask can be dereferenced here and in
    // the edit getters below.
    return IsEditingMask() ? m_mask->GetWidth() : GetWidth();
}

int32_t CMangaLayer::GetEditHeight() const
{
    return IsEditingMask() ? m_mask->GetHeight() : GetHeight();
}

// ---- offsets and pending move ----

bool CMangaLayer::IsOfsTileAligned() const
{
    // The remainder takes the sign of the offset but is 0 for any multiple: -256 passes, -100
    // leaves -100 and fails.
    return GetOfsX() % kTileSize == 0 && GetOfsY() % kTileSize == 0;
}

int32_t CMangaLayer::GetEditOfsX() const
{
    return IsEditingMask() ? m_mask->GetOfsX() : GetOfsX();
}

int32_t CMangaLayer::GetEditOfsY() const
{
    return IsEditingMask() ? m_mask->GetOfsY() : GetOfsY();
}

void CMangaLayer::SetMoveOffset(double dx, double dy)
{
    m_prop.m_moveX = dx;
    m_prop.m_moveY = dy;
    m_prop.m_moveStartX = dx;
    m_prop.m_moveStartY = dy;
}

void CMangaLayer::AddMoveOffset(double dx, double dy)
{
    // The start pair stays put, so the difference between the two pairs is what was added since
    // the last SetMoveOffset or KeepMoveStart.
    m_prop.m_moveX += dx;
    m_prop.m_moveY += dy;
}

void CMangaLayer::KeepMoveStart()
{
    m_prop.m_moveStartX = m_prop.m_moveX;
    m_prop.m_moveStartY = m_prop.m_moveY;
}

double CMangaLayer::LockedMove(double a, double b) const
{
    const bool locked = m_doc != nullptr && IsLayerDocMoveAxisLock(*m_doc);
    // Each getter passes its own component first. For a locked move of (3, -5), GetMoveDX yields 0
    // and GetMoveDY yields -5. The strict comparison lets (4, -4) through whole.
    return locked && std::fabs(b) > std::fabs(a) ? 0.0 : a;
}

double CMangaLayer::GetMoveDX() const
{
    return LockedMove(m_prop.m_moveX, m_prop.m_moveY);
}

double CMangaLayer::GetMoveDY() const
{
    return LockedMove(m_prop.m_moveY, m_prop.m_moveX);
}

double CMangaLayer::GetMoveStartDX() const
{
    return LockedMove(m_prop.m_moveStartX, m_prop.m_moveStartY);
}

double CMangaLayer::GetMoveStartDY() const
{
    return LockedMove(m_prop.m_moveStartY, m_prop.m_moveStartX);
}

int32_t CMangaLayer::GetMoveX() const
{
    // Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2. The axis lock
    // acts before rounding, so a locked (0.6, 0.7) becomes (0, 1), not (1, 1).
    return static_cast<int32_t>(std::floor(GetMoveDX() + 0.5));
}

int32_t CMangaLayer::GetMoveY() const
{
    return static_cast<int32_t>(std::floor(GetMoveDY() + 0.5));
}

// ---- edit targets ----

void CMangaLayer::SetEditTarget(int32_t t)
{
    // The mask's enabled flag is checked only at this call; IsEditingMask later tests just the
    // mask's presence and the stored target.
    m_prop.m_editTarget = IsMaskEnabled() ? t : 0;
}

void CMangaLayer::GetEditTargets(bool& layer, bool& mask) const
{
    if (m_mask == nullptr) {
        layer = true;
        mask = false;
        return;
    }
    // A linked mask overrides the stored target. Unlinked, exactly one of the two is set for
    // targets 0 and 1, and neither for another value.
    const bool linked = m_prop.m_maskLinked != 0;
    layer = linked || m_prop.m_editTarget == 0;
    mask = linked || m_prop.m_editTarget == 1;
}

// ---- modification state ----

void CMangaLayer::SetModified()
{
    m_modified = 1;
    // Only the low 32 bits of the millisecond count are kept, so the stamp wraps after about 49.7
    // days and a larger value is not proof of a later change.
    m_modifiedTime = static_cast<uint32_t>(GetTimeMs());
    ++m_editCount;
    m_isNew = 0;
    m_histogramStale = 1;
    m_panelStale = 1;
}

void CMangaLayer::SetModifiedFlag(bool v)
{
    m_modified = v ? 1 : 0;
    // NeedsSave tests both flags, so clearing this one too lets SetModifiedFlag(false) end the
    // need to save.
    m_isNew = 0;
}

bool CMangaLayer::TakePanelStale()
{
    // Read and cleared in one call: a second caller gets false until the next SetModified.
    const bool stale = m_panelStale != 0;
    m_panelStale = 0;
    return stale;
}

// ---- blend operation ----

int32_t CMangaLayer::GetBlendOp() const
{
    const int32_t op = GetPaintOpForBlendMode(GetMode(), 0);
    // The luminous flag matters only when the mode maps to the additive operation; with other
    // modes it has no effect.
    return op == PAINT_ADD && m_prop.m_lumi != 0 ? PAINT_ADD2 : op;
}

int32_t CMangaLayer::GetBlendOpKeepAlpha() const
{
    const int32_t op = GetPaintOpForBlendMode(GetMode(), 1);
    return op == PAINT_PROTECT_ADD && m_prop.m_lumi != 0 ? PAINT_PROTECT_ADD2 : op;
}

// ---- band slots ----

CImage32* CMangaLayer::GetBandImage32(int32_t i)
{
    return SlotOf(m_bandImage32, i);
}

CImage32* CMangaLayer::GetClipImage32(int32_t i)
{
    return SlotOf(m_clipImage32, i);
}

CImage64* CMangaLayer::GetBandImage64(int32_t i)
{
    return SlotOf(m_bandImage64, i);
}

CImage64* CMangaLayer::GetClipImage64(int32_t i)
{
    return SlotOf(m_clipImage64, i);
}

TRect* CMangaLayer::GetClipRect(int32_t i)
{
    return SlotOf(m_clipRect, i);
}

void CMangaLayer::SetBandClear(bool v, int32_t i)
{
    m_bandClear[FlagSlot(i)] = v ? 1 : 0;
}

bool CMangaLayer::IsBandClear(int32_t i) const
{
    return m_bandClear[FlagSlot(i)] != 0;
}

void CMangaLayer::SetClipClear(bool v, int32_t i)
{
    m_clipClear[FlagSlot(i)] = v ? 1 : 0;
    // With v false the rectangle is left as it was, so it still names the band stored earlier.
    if (v)
        m_clipRect[FlagSlot(i)] = TRect();
}

} // namespace vask
