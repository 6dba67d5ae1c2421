/*
 * Saves the recorded strokes of a layer as brush settings, colour and pen samples, and records
 * them again on loading. The reader rebuilds a brush, a stroke, an engine and a colour for each
 * "Obj" and hands them to the stroke list. No pixels pass through here: the layer is rendered from
 * its strokes once, after the last one is added.
 */
#include "_manga/project/pen_strokes_xml.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/brush/pen_sample.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/project/project_xml_attrs.h"

#include <tinyxml.h>

#include <string>

namespace vask {

namespace {

void WriteStroke(TiXmlElement& obj, const TStrokeRecord& record)
{
    WriteBrushXml(&XmlAppendChild(obj, "Info"), record.m_brush, false, false);
    const TStrokeColor& color = record.m_color;
    XmlSetAttrReal(obj, "width", color.m_size);
    XmlSetAttrBool(obj, "aa", color.m_antiAlias != 0);
    XmlSetAttrInt(obj, "r", (color.m_fore >> 16) & 255);
    XmlSetAttrInt(obj, "g", (color.m_fore >> 8) & 255);
    XmlSetAttrInt(obj, "b", color.m_fore & 255);
    // Written only when set; ReadStroke takes a missing "eraser" as false.
    if (color.m_erase != 0)
        XmlSetAttrText(obj, "eraser", "true");
    for (const TPenSample& sample : record.m_samples.GetSamples()) {
        TiXmlElement& v = XmlAppendChild(obj, "V");
        XmlSetAttrReal(v, "x", sample.m_x);
        XmlSetAttrReal(v, "y", sample.m_y);
        if (sample.m_state.m_pressure != 1.0)
            XmlSetAttrReal(v, "p", sample.m_state.m_pressure);
    }
}

void ReadStroke(const TiXmlElement& obj, CStrokeList& strokes)
{
    const std::string width = XmlGetAttr(&obj, "width");
    const std::string aa = XmlGetAttr(&obj, "aa");
    const std::string eraser = XmlGetAttr(&obj, "eraser");
    CBrushInfo brush;
    // Without an "Info" child the stroke keeps a default-constructed brush.
    if (const TiXmlElement* info = XmlGetChild(&obj, "Info", 0))
        ReadBrushXml(info, brush, false, kBrushLayoutVersion);
    // Comes after ReadBrushXml so that the stroke's own "width" replaces whatever size the brush
    // settings left, and before SetBrush so that the stroke gets the final size.
    brush.SetSize(StrToDoubleDef(width, 1.0), false);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    for (const TiXmlElement* v = obj.FirstChildElement("V"); v; v = v->NextSiblingElement("V")) {
        const double x = XmlGetReal(*v, "x");
        const double y = XmlGetReal(*v, "y");
        stroke.AddSample(TPenSample(x, y, StrToDoubleDef(XmlGetAttr(v, "p"), 1.0)));
    }
    CBrushEngine engine;
    engine.SetDrawType(brush.GetType());
    TStrokeColor color;
    // Size and opacity are taken from the finished brush; opacity has no attribute of its own in
    // "Obj".
    color.m_size = brush.GetSize();
    color.m_opacity = brush.m_alpha;
    color.m_antiAlias = StrToBool(aa, true) ? 1 : 0;
    const uint32_t red = XmlGetColorByte(obj, "r");
    const uint32_t green = XmlGetColorByte(obj, "g");
    // Alpha is fixed at 255, since WriteStroke stores only the three colour bytes.
    color.m_fore = 0xFF000000u | red << 16 | green << 8 | XmlGetColorByte(obj, "b");
    color.m_erase = StrToBool(eraser, false) ? 1 : 0;
    strokes.AddStroke(stroke, engine, color);
}

} // namespace

void WritePenStrokesXml(CMangaLayer& layer, TiXmlElement* pen)
{
    if (pen == nullptr)
        return;
    // Strokes are written in list order and added in document order, so an eraser stroke still
    // follows the strokes it was drawn over.
    for (const TStrokeRecord& record : layer.GetStrokes().m_items)
        WriteStroke(XmlAppendChild(*pen, "Obj"), record);
}

void ReadPenStrokesXml(CMangaLayer& layer, const TiXmlElement* layerElement)
{
    if (const TiXmlElement* pen = XmlGetChild(layerElement, "Pen", 0)) {
        for (const TiXmlElement* obj = pen->FirstChildElement("Obj"); obj; obj = obj->NextSiblingElement("Obj"))
            ReadStroke(*obj, layer.GetStrokes());
    }
    layer.RenderPen();
}

} // namespace vask
