#include "_manga/brush/brush_env.h"

namespace vask {

namespace {

const double kPatternBrushSize = 30.0;
const double kLiquifyBrushSize = 80.0;

} // namespace

CBrushEnv::CBrushEnv()
{
    m_patternBrush.SetTypePattern();
    m_patternBrush.SetSize(kPatternBrushSize, true);
    m_liquifyBrush.SetTypeLiquify();
    m_liquifyBrush.SetSize(kLiquifyBrushSize, true);
    m_dotBrush.SetTypeDot();
}

CBrushInfo* CBrushEnv::GetCurrentBrush()
{
    return m_stroke.GetBrush() != nullptr ? m_stroke.GetBrush() : &m_defaultBrush;
}

} // namespace vask
