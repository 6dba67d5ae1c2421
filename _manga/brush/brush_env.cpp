/*
 * Keeps the painting state shared by the tools (current brush, fore and back colours, symmetry
 * placement) and builds the list of ICC profiles. Colours live in relaxed atomics: each load or
 * store is whole, but nothing orders one against another, so a reader may see a new colour beside
 * an old transparent flag. GetStrokeOptions gathers the tool options and colours into one value
 * for a stroke. Profile files are probed, dropped if their content is already listed, and filed by
 * colour space under descriptions that are lengthened when they clash.
 */
#include "_manga/brush/brush_env.h"

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/sha1.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/image/image.h"

#include <algorithm>
#include <utility>

namespace vask {

namespace {

const double kToneBrushSize = 30.0;
const double kLiquifyBrushSize = 80.0;
const double kFixedBrushMinRatio = 0.8;
const uint32_t kOpaque = 0xFF000000u;
const uint32_t kStartFore = 0xFF000000u;
const uint32_t kStartBack = 0xFFFFFFFFu;

// Roundness 0..1 to the superellipse exponent.
const double kRoundnessKeys[][2] = {{0.0, 30.0}, {0.25, 5.0}, {0.5, 3.0}, {0.75, 2.5}, {1.0, 2.0}};

const int32_t kSpaceRgb = 0;
const int32_t kSpaceCmyk = 1;

// Plain average of the three low bytes, ignoring alpha, so channel order does not matter.
// 0xFF0000FF gives 255 / 3 = 85.
int32_t MeanBgr(uint32_t color)
{
    return static_cast<int32_t>(((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF)) / 3);
}

} // namespace

namespace {

// The path's last `depth` parts ("colord/sRGB.icc" for two); the whole
// path when it has fewer.
WString PathTail(const WString& path, size_t depth)
{
    // Walks back one slash per part. For "a/colord/sRGB.icc" and depth 2, start goes 17, 8, 1, and
    // the text after the slash at 1 is returned. Depth 0 gives an empty string.
    size_t start = path.size();
    for (size_t found = 0; found < depth && start > 0; ++found) {
        const size_t slash = path.find_last_of(u'/', start - 1);
        if (slash == WString::npos)
            return path;
        start = slash;
    }
    return start < path.size() && path[start] == u'/' ? path.substr(start + 1) : path.substr(start);
}

// A leading slash counts as one more, empty part: "/a/x.icc" has 3.
size_t PathParts(const WString& path)
{
    return static_cast<size_t>(std::count(path.begin(), path.end(), u'/')) + 1;
}

std::string NamedProfile(const std::string& description, const WString& path, size_t depth)
{
    return depth == 0 ? description : description + " (" + WStringToUtf8(PathTail(path, depth)) + ")";
}

// Whether the entry is listed under the description, plain or named.
bool ListedUnder(const std::string& entry, const std::string& description, const WString& path)
{
    // Tries each depth because an earlier AddNamedProfile call may have lengthened the entry by
    // any number of folders.
    for (size_t depth = 0; depth <= PathParts(path); ++depth) {
        if (entry == NamedProfile(description, path, depth))
            return true;
    }
    return false;
}

// Files the profile under its description. Entries of one description end
// with their file names, and where file names repeat (one name in two
// folders) with as many of their folders as tell them apart.
void AddNamedProfile(std::vector<WString>& paths, std::vector<std::string>& descriptions, const WString& path,
                     const std::string& description)
{
    // Collected before the new profile is appended, while paths and descriptions still match index
    // for index; the two vectors must grow together.
    std::vector<size_t> shared;
    for (size_t i = 0; i < descriptions.size(); ++i) {
        if (ListedUnder(descriptions[i], description, paths[i]))
            shared.push_back(i);
    }
    paths.push_back(path);
    descriptions.push_back(description);
    if (shared.empty())
        return;
    // The newcomer joins the group so that it and the older entries are all renamed. With "sRGB"
    // for /a/x.icc already listed, adding /b/x.icc gives "sRGB (a/x.icc)" and "sRGB (b/x.icc)".
    shared.push_back(paths.size() - 1);
    for (const size_t i : shared) {
        size_t depth = 1;
        const auto repeated = [&] {
            return std::any_of(shared.begin(), shared.end(), [&](size_t k) {
                return k != i && PathTail(paths[k], depth) == PathTail(paths[i], depth);
            });
        };
        // Stops at the full path at the latest, so the loop ends even if two paths are identical.
        while (depth < PathParts(paths[i]) && repeated())
            ++depth;
        descriptions[i] = NamedProfile(description, paths[i], depth);
    }
}

} // namespace

// Files that cannot be loaded or probed, or that are neither RGB nor CMYK, are skipped silently.
void TIccProfileList::AddProfileFile(const WString& path)
{
    CMemBlock block;
    if (!block.LoadFile(path))
        return;
    int32_t space = -1;
    std::string description;
    if (!ProbeIccProfile(block.GetData(), static_cast<size_t>(block.GetSize()), space, description))
        return;
    if (space != kSpaceRgb && space != kSpaceCmyk)
        return;
    // The digest covers the file's bytes, not its path, so a copy of a profile in another folder
    // is listed once, under the path added first.
    const std::string digest =
        Sha1Hex(std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize())));
    for (const std::string& listed : m_digests) {
        if (listed == digest)
            return;
    }
    m_digests.push_back(digest);
    if (space == kSpaceRgb)
        AddNamedProfile(m_rgbPaths, m_rgbDescriptions, path, description);
    else
        AddNamedProfile(m_cmykPaths, m_cmykDescriptions, path, description);
}

CBrushEnv::CBrushEnv() : m_foreColor(kStartFore), m_backColor(kStartBack), m_transparentColor(false)
{
    // The stroke is given the address of a member, so there is a brush to paint with before one is
    // chosen.
    m_stroke.SetBrush(&m_defaultBrush);
    m_toneBrush.SetTypePattern();
    m_toneBrush.SetBasics(kToneBrushSize, true, false, kFixedBrushMinRatio);
    m_liquifyBrush.SetTypeLiquify();
    m_liquifyBrush.SetBasics(kLiquifyBrushSize, true, true, kFixedBrushMinRatio);
    m_dotBrush.SetTypeDot();
    for (const auto& point : kRoundnessKeys)
        m_roundnessMap.Add(point[0], point[1]);
}

CBrushInfo* CBrushEnv::GetCurrentBrush()
{
    return m_stroke.GetBrush() != nullptr ? m_stroke.GetBrush() : &m_defaultBrush;
}

// ---- colours ----

uint32_t CBrushEnv::GetForeColor() const
{
    return m_foreColor.load(std::memory_order_relaxed) | kOpaque;
}

uint32_t CBrushEnv::GetBackColor() const
{
    return m_backColor.load(std::memory_order_relaxed) | kOpaque;
}

TStrokeOptions CBrushEnv::GetStrokeOptions() const
{
    TStrokeOptions options;
    // Copies just the tool options base; the colours are then read through the getters, which
    // force full alpha.
    static_cast<TStrokeToolOptions&>(options) = *this;
    options.m_foreColor = GetForeColor();
    options.m_backColor = GetBackColor();
    options.m_transparentColor = IsTransparentColor();
    return options;
}

uint32_t CBrushEnv::GetPaintColor() const
{
    return IsTransparentColor() ? 0u : GetForeColor();
}

void CBrushEnv::SetForeColor(uint32_t color)
{
    // A zero alpha byte selects transparent painting and keeps the stored colour: 0x00FF0000 only
    // sets the flag, while 0xFFFF0000 stores the colour and clears it.
    if (color < 0x1000000u) {
        m_transparentColor.store(true, std::memory_order_relaxed);
        return;
    }
    m_foreColor.store(color | kOpaque, std::memory_order_relaxed);
    m_transparentColor.store(false, std::memory_order_relaxed);
}

void CBrushEnv::SetBackColor(uint32_t color)
{
    m_backColor.store(color | kOpaque, std::memory_order_relaxed);
}

void CBrushEnv::SwapColors()
{
    // The transparent flag is not touched. The two stores are separate, so another thread may
    // briefly see the same colour in both places.
    const uint32_t fore = m_foreColor.load(std::memory_order_relaxed);
    m_foreColor.store(m_backColor.load(std::memory_order_relaxed), std::memory_order_relaxed);
    m_backColor.store(fore, std::memory_order_relaxed);
}

void CBrushEnv::ResetColors()
{
    m_foreColor.store(kStartFore, std::memory_order_relaxed);
    m_backColor.store(kStartBack, std::memory_order_relaxed);
    m_transparentColor.store(false, std::memory_order_relaxed);
}

TPixel64 CBrushEnv::GetForeColor64() const
{
    return ToPixel64(TPixel32{m_foreColor.load(std::memory_order_relaxed)});
}

int32_t CBrushEnv::GetForeInverseGrey() const
{
    // Black gives 255 and white gives 0.
    return 255 - MeanBgr(m_foreColor.load(std::memory_order_relaxed));
}

int32_t CBrushEnv::GetBackInverseGrey() const
{
    return 255 - MeanBgr(m_backColor.load(std::memory_order_relaxed));
}

bool CBrushEnv::IsForeDark() const
{
    return MeanBgr(m_foreColor.load(std::memory_order_relaxed)) < 128;
}

// ---- tool helpers ----

void CBrushEnv::ToggleSymmetryCenterMode()
{
    // Each toggle moves the counter on, which lets EndSymmetryPlacement tell one placement from a
    // later one.
    m_symmetryPlacement.fetch_add(1, std::memory_order_relaxed);
}

void CBrushEnv::EndSymmetryPlacement(uint32_t placement)
{
    // The exchange succeeds only while the counter still equals the caller's placement. If a
    // toggle got in first, that newer state stays and the counter is not advanced twice.
    if (IsSymmetryPlacing(placement))
        m_symmetryPlacement.compare_exchange_strong(placement, placement + 1, std::memory_order_relaxed);
}

// Returns whether a conversion was made; with colour management disabled the image is left
// untouched.
bool ApplyDisplayProfile(CColorManager& manager, CImage32& image)
{
    if (!manager.IsEnabled())
        return false;
    manager.ConvertForDisplay(image);
    return true;
}

} // namespace vask
