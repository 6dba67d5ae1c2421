#include "_manga/canvas/symmetry_ruler.h"

namespace vask {

CSymmetryRuler BrushSymmetryRuler;
CSymmetryRuler ShapeSymmetryRuler;

int32_t CSymmetryRuler::GetCopyCount() const
{
    switch (m_mode) {
    case kSymmetryMirror:
        return 2;
    case kSymmetryRotation:
        return m_mirrored != 0 ? m_divisions * 2 : m_divisions;
    case kSymmetryTiling:
        return (m_tilesX + 2) * (m_tilesY + 2);
    default:
        return 1;
    }
}

// Every copy lies on the point itself until the ruler's mappings exist.
void CSymmetryRuler::MapPoint(double&, double&, int32_t, int32_t, int32_t, double, double) const
{
}

} // namespace vask
