// Feeds arbitrary bytes through the bounded XML parse and reads the root
// element as one "Brush" into a fresh brush (layout 0 or 1 by the input's
// length). Whatever the bytes, every brush-level value and, for the classic
// types, every parameter value stays in its range, also when the read
// fails; what is written back reads again without a malformed number.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml.h>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/core/xml_access.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckBrush(const vask::CBrushInfo& brush)
{
    Check(brush.m_R >= vask::kMinBrushSize && brush.m_R <= vask::kMaxBrushSize);
    Check(brush.m_curR >= vask::kMinBrushSize && brush.m_curR <= vask::kMaxBrushSize);
    Check(brush.m_minR >= 0.0 && brush.m_minR <= 1.0 && brush.m_alpha >= 0.0 && brush.m_alpha <= 1.0);
    Check(brush.m_control >= 0.01 && brush.m_control <= 4.0 && brush.m_correction >= -1);
    Check(brush.GetType() >= 0 && brush.GetType() <= vask::kBrushUnified);
    Check(brush.m_blend >= 0 && brush.m_blend <= 24);
    if (brush.IsUnified())
        return;
    const vask::TBrushParams& p = brush.m_params;
    for (int i = 0; i < vask::kMaxBrushParams; ++i)
        Check(p.m_value[i] >= p.m_min[i] && p.m_value[i] <= p.m_max[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument doc;
    if (!vask::XmlParseBounded(doc, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    vask::CBrushInfo brush;
    vask::ReadBrushXml(doc.RootElement(), brush, true, static_cast<int>(size % 2));
    CheckBrush(brush);

    TiXmlElement written("Brush");
    vask::WriteBrushXml(&written, brush, true, true);
    TiXmlPrinter printer;
    written.Accept(&printer);
    TiXmlDocument again;
    if (vask::XmlParseBounded(again, printer.Str())) {
        vask::CBrushInfo fresh;
        Check(vask::ReadBrushXml(again.RootElement(), fresh, true, 1));
        CheckBrush(fresh);
    }
    return 0;
}
