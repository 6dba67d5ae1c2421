#include "_manga/layer/vector_object.h"

#include "_manga/core/maths.h"
#include "_manga/core/vector_bytes.h"
#include "_manga/image/tile_memory.h"
#include "_manga/layer/reduction_levels.h"

#include <initializer_list>

namespace vask {

namespace {

bool IsKindIn(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds) {
        if (k == kind)
            return true;
    }
    return false;
}

// Resizes the levels of a pyramid to its base and refills them.
template <class TLevel, class TBase>
void RefillLevels(TTilePyramid& pyramid, TBase& base)
{
    pyramid.m_levels[0] = &base;
    ResizeMipmapLevels<TLevel, TBase>(pyramid);
    RebuildReductionLevels<TBase>(pyramid);
}

} // namespace

CVectorObject::CVectorObject()
    : m_doc(nullptr), m_bpp(32), m_image32(1, 1), m_image8(1, 1), m_image1(1, 1), m_scene(nullptr),
      m_thumb(1, 1), m_thumb8(1, 1), m_rotation(0.0)
{
    AllocatePyramidLevels<CImageTile32>(m_levels32);
    AllocatePyramidLevels<CImageTile8>(m_levels8);
    AllocatePyramidLevels<CImageTile8>(m_levels1);
}

CVectorObject::~CVectorObject()
{
    ReplaceScene(nullptr);
    FreePyramidLevels<CImageTile32>(m_levels32);
    FreePyramidLevels<CImageTile8>(m_levels8);
    FreePyramidLevels<CImageTile8>(m_levels1);
}

void CVectorObject::ReplaceScene(C3DScene* scene)
{
    delete m_scene;
    m_scene = scene;
    m_camera.SetScene(scene);
}

void CVectorObject::CopyFrom(const CVectorObject& src, CMangaDoc* doc)
{
    m_doc = doc;
    m_prop = src.m_prop;
    m_rotation = src.m_rotation;
    m_rect = src.m_rect;
    switch (src.m_prop.m_kind) {
    case 8:
        m_textInfo = src.m_textInfo;
        CopyBitmapFrom(src);
        m_picturePart = src.m_picturePart;
        // Another document's page may show another part of a large text.
        if (doc != nullptr && doc != src.m_doc)
            RefreshTextPart();
        break;
    case 7:
        CopyBitmapFrom(src);
        break;
    case 12:
        ReplaceScene(new C3DScene());
        if (src.m_scene != nullptr)
            m_scene->Copy(*src.m_scene);
        m_camera = src.m_camera;
        CopyPictureFrom(src);
        // Another document's page shows another part of the card.
        if (doc != nullptr && doc != src.m_doc)
            Render3D();
        break;
    default:
        break;
    }
    m_points = src.m_points;
    if (src.m_prop.m_kind == 9)
        m_strokePoints = src.m_strokePoints;
    m_thumb.Copy(src.m_thumb);
    m_thumb8.Copy(src.m_thumb8);
}

void CVectorObject::CopyPictureFrom(const CVectorObject& src)
{
    m_image32.Copy(src.m_image32);
    m_picturePart = src.m_picturePart;
    m_camera.m_vanishingPoints = src.m_camera.m_vanishingPoints;
    m_camera.m_parallelAngles = src.m_camera.m_parallelAngles;
    m_camera.m_guideMode = src.m_camera.m_guideMode;
}

uint64_t CVectorObject::GetMemoryUsage() const
{
    const int64_t levels = GetLevelsMemory<CImageTile32>(m_levels32) + GetLevelsMemory<CImageTile8>(m_levels8) +
                           GetLevelsMemory<CImageTile8>(m_levels1);
    const uint64_t scene = m_scene != nullptr ? sizeof(C3DScene) + m_scene->GetMemoryUsage() : 0;
    return GetTileMemory(m_image32) + GetTileMemory(m_image8) + GetTileMemory(m_image1) +
           static_cast<uint64_t>(levels) + GetVectorBytes(m_points) + GetVectorBytes(m_strokePoints) +
           m_thumb.GetPixelBytes() + m_thumb8.GetPixelBytes() + scene;
}

void CVectorObject::CopyBitmapFrom(const CVectorObject& src)
{
    m_bpp = src.m_bpp;
    switch (m_bpp) {
    case 32:
        m_image32.Copy(src.m_image32);
        break;
    case 8:
        m_image8.Copy(src.m_image8);
        break;
    case 1:
        m_image1.Copy(src.m_image1);
        break;
    default:
        return;
    }
    UpdateBitmap();
}

void CVectorObject::UpdateBitmap()
{
    switch (m_bpp) {
    case 32:
        RefillLevels<CImageTile32>(m_levels32, m_image32);
        break;
    case 8:
        RefillLevels<CImageTile8>(m_levels8, m_image8);
        break;
    case 1:
        RefillLevels<CImageTile8>(m_levels1, m_image1);
        break;
    default:
        break;
    }
    ResetThumb();
    RenderThumb();
}

void CVectorObject::SetRect(double x, double y, double w, double h)
{
    m_prop.m_kind = 1;
    m_rect.Set(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
}

void CVectorObject::SetEllipse(double x, double y, double w, double h)
{
    SetRect(x, y, w, h);
    m_prop.m_kind = 3;
}

void CVectorObject::SetRectFrame(double x, double y, double w, double h, double width)
{
    m_prop.m_kind = 6;
    NormalizeRect(x, y, w, h);
    m_rect.Set(TruncToInt32(x), TruncToInt32(y), TruncToInt32(w), TruncToInt32(h));
    m_prop.m_width = TruncToInt32(width);
}

void CVectorObject::SetPolygon(const std::vector<TPointD>& points, bool rounded, double roundRate)
{
    m_prop.m_kind = 2;
    m_points = points;
    m_prop.m_round = rounded;
    m_prop.m_roundRate = roundRate;
}

void CVectorObject::SetLine(const std::vector<TPointD>& points, bool rounded, double roundRate, double width)
{
    SetPolygon(points, rounded, roundRate);
    m_prop.m_kind = 10;
    m_prop.m_width = TruncToInt32(width);
}

void CVectorObject::SetFrame(const std::vector<TPointD>& points, double width)
{
    m_prop.m_kind = 5;
    m_points = points;
    m_prop.m_width = TruncToInt32(width);
}

void CVectorObject::SetStroke(const std::vector<TStrokePoint>& points, double width, double param, bool flag)
{
    m_prop.m_kind = 9;
    m_strokePoints = points;
    m_prop.m_width = TruncToInt32(width);
    m_prop.m_strokeParam = param;
    m_prop.m_strokeFlag = flag;
}

void CVectorObject::SetText(const WString& name)
{
    m_prop.m_kind = 8;
    m_prop.m_name = name;
    m_bpp = 32;
}

void CVectorObject::Set3D(const WString& name)
{
    m_prop.m_kind = 12;
    m_prop.m_name = name;
    m_rect.Set(0, 0, 640, 480);
    ReplaceScene(new C3DScene());
}

void CVectorObject::SetComic(const WString& name)
{
    m_prop.m_kind = 11;
    m_prop.m_name = name;
    UpdateBitmap();
}

void CVectorObject::SetPosition(int32_t x, int32_t y)
{
    if (!HasBox())
        return;
    m_rect.x = x;
    m_rect.y = y;
}

bool CVectorObject::HasPoints() const
{
    return IsKindIn(m_prop.m_kind, {2, 5, 9, 10});
}

bool CVectorObject::IsPolyline() const
{
    return IsKindIn(m_prop.m_kind, {2, 5, 10});
}

bool CVectorObject::HasBox() const
{
    return IsKindIn(m_prop.m_kind, {1, 3, 6, 7, 8, 12});
}

bool CVectorObject::IsPlainBox() const
{
    return IsKindIn(m_prop.m_kind, {1, 3, 6, 12});
}

bool CVectorObject::IsBoxShape() const
{
    return IsKindIn(m_prop.m_kind, {1, 3, 6});
}

} // namespace vask
