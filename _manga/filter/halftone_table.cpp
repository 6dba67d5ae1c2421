/*
 * Build records the kind and keeps a 1 x 1 cell, while Lookup answers 0 up to 127 and 1 from 128.
 */
#include "_manga/filter/halftone_table.h"

namespace vask {

CHalftoneTable::CHalftoneTable()
    : m_kind(0), m_cellW(1), m_cellH(1)
{
}

void CHalftoneTable::Build(int32_t kind, double /*lines*/, int32_t /*dpi*/)
{
    m_kind = kind;
    m_cellW = 1;
    m_cellH = 1;
}

int32_t CHalftoneTable::Lookup(int32_t /*x*/, int32_t /*y*/, int32_t v) const
{
    return v >= 128 ? 1 : 0;
}

} // namespace vask
