/*
 * Builds the halftone last, once the lines and dpi are set.
 */
#include "_manga/filter/mono_dither.h"

namespace vask {

CMonoDither::CMonoDither()
    : m_mode(0), m_screenLines(60.0), m_dpi(600)
{
    m_halftone.Build(1, m_screenLines, m_dpi);
}

} // namespace vask
