/*
 * Saves a layer's materials as "Material" elements and adds them back from such elements. On
 * saving, the item's type picks a writer that turns its geometry into attributes, and a bitmap's
 * pixels go to the chunk writer as a separate entry. On loading, the "type" attribute picks the
 * matching reader, which fills a TMaterialParam and adds it to the layer's list. Element and pixel
 * entry are tied together by position alone, so both directions must count elements in the same
 * way.
 */
#include "_manga/project/materials_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/xml_access.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_item.h"
#include "_manga/layer/material_list.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/project/row_coded_entry.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace vask {

namespace {

// Bitmap entries grow their memory stream by 1 KiB.
constexpr int kMaterialStreamStep = 1024;
// The most points a polygon frame is read with.
constexpr int32_t kMaxFramePoints = 65536;

// The alpha byte of the colour is not stored; ReadFrameStyle sets it to 255. For 0xFF204060 the
// attributes are red 32, green 64 and blue 96.
void WriteFrameStyle(TiXmlElement& e, const TMaterialParam& param)
{
    XmlSetAttrInt(e, "fw", param.m_frameWidth);
    const uint32_t color = param.m_frameColor.m_v;
    XmlSetAttrInt(e, "red", (color >> 16) & 255);
    XmlSetAttrInt(e, "green", (color >> 8) & 255);
    XmlSetAttrInt(e, "blue", color & 255);
}

void WriteBitmapItem(TiXmlElement& e, const CMaterialItem& item, CChunkWriter& writer, const std::string& name)
{
    const TMaterialParam& p = item.m_param;
    XmlSetAttrText(e, "type", "bitmap");
    XmlSetAttrInt(e, "width", item.m_image.m_width);
    XmlSetAttrInt(e, "height", item.m_image.m_height);
    XmlSetAttrText(e, "bpp", "32");
    // The position is stored in whole numbers although the reader accepts reals, so a fraction in
    // m_x or m_y does not survive saving. Scale and rotation keep theirs.
    XmlSetAttrInt(e, "x", TruncToInt32(p.m_x));
    XmlSetAttrInt(e, "y", TruncToInt32(p.m_y));
    XmlSetAttrReal(e, "mulx", p.m_mulx);
    XmlSetAttrReal(e, "muly", p.m_muly);
    XmlSetAttrReal(e, "rot", p.m_rot);
    // The readers below do not use "bin": ReadMaterials rebuilds the name from prefix and index. A
    // change to the naming has to be made on both sides.
    XmlSetAttrText(e, "bin", name);
    WriteRowCodedEntry(writer, name, item.m_image, kMaterialStreamStep);
}

void WriteFrameRectItem(TiXmlElement& e, const TMaterialParam& p)
{
    XmlSetAttrText(e, "type", "frameRect");
    XmlSetAttrReal(e, "x0", p.m_x0);
    XmlSetAttrReal(e, "y0", p.m_y0);
    XmlSetAttrReal(e, "x1", p.m_x1);
    XmlSetAttrReal(e, "y1", p.m_y1);
    WriteFrameStyle(e, p);
}

// Point k becomes the attributes "x" + k and "y" + k, so a triangle has "num" 3 and x0, y0 to x2,
// y2. x0 to y1 are also the names of a frameRect's corners; only "type" tells the two apart.
void WriteFramePolygonItem(TiXmlElement& e, const TMaterialParam& p)
{
    XmlSetAttrText(e, "type", "framePoly");
    XmlSetAttrInt(e, "num", static_cast<int>(p.m_polygon.size()));
    for (size_t k = 0; k < p.m_polygon.size(); ++k) {
        const std::string index = IntToStr(static_cast<int>(k));
        XmlSetAttrReal(e, ("x" + index).c_str(), p.m_polygon[k].x);
        XmlSetAttrReal(e, ("y" + index).c_str(), p.m_polygon[k].y);
    }
    WriteFrameStyle(e, p);
}

// ---- reading ----

double ReadReal(const TiXmlElement& e, const char* name, double defaultValue)
{
    return StrToDoubleDef(XmlGetAttr(&e, name), defaultValue);
}

// A coordinate of a file, held margin inside the int range.
double HoldInInt32(double v, int32_t margin)
{
    // The sums are done in double, so the margin cannot overflow an int. With margin 100 the range
    // is -2147483548 to 2147483547.
    return std::clamp(v, static_cast<double>(INT32_MIN) + margin, static_cast<double>(INT32_MAX) - margin);
}

// A picture is centred on its position: the whole of it stays in the int range.
void HoldPicturePosition(TMaterialParam& param, int32_t width, int32_t height)
{
    param.m_x = HoldInInt32(param.m_x, width);
    param.m_y = HoldInInt32(param.m_y, height);
}

void ReadFrameStyle(const TiXmlElement& e, TMaterialParam& param)
{
    // A frame without "fw" gets a line width of 4.
    param.m_frameWidth = StrToIntDef(XmlGetAttr(&e, "fw"), 4);
    const uint32_t red = XmlGetColorByte(e, "red");
    const uint32_t green = XmlGetColorByte(e, "green");
    // Frames are read as opaque. Red 32, green 64 and blue 96 give 0xFF204060, the reverse of
    // WriteFrameStyle.
    param.m_frameColor.m_v = 0xFF000000u | red << 16 | green << 8 | XmlGetColorByte(e, "blue");
}

void ReadBitmapItem(const TiXmlElement& e, CMaterialList& list, CChunkReader& reader, const std::string& name)
{
    int64_t rawSize = 0;
    // A missing or empty entry leaves w and h at 0, which sends the item down the same path as an
    // unreadable size, whatever the width and height attributes say.
    const bool stored = IsSoundEntry(reader, name, rawSize) && rawSize > 0;
    const int32_t w = stored ? XmlGetInt(e, "width") : 0;
    const int32_t h = stored ? XmlGetInt(e, "height") : 0;
    TMaterialParam param;
    param.m_x = ReadReal(e, "x", 0.0);
    param.m_y = ReadReal(e, "y", 0.0);
    param.m_mulx = ReadReal(e, "mulx", 1.0);
    param.m_muly = ReadReal(e, "muly", 1.0);
    param.m_rot = ReadReal(e, "rot", 0.0);
    // The placeholder keeps the item's place in the list and its position, scale and rotation,
    // which is why these are read before the size is judged.
    if (!IsReadableBitmapSize(w, h)) {
        CImage32 transparent(1, 1);
        transparent.Fill(TPixel32{0});
        HoldPicturePosition(param, transparent.m_width, transparent.m_height);
        list.AddImage(transparent, param, false);
        return;
    }
    CImageTile32 image(w, h);
    ReadRowCodedEntry(reader, name, image);
    // The position is clamped only here because the margin is the size of the picture actually
    // added: w and h here, 1 and 1 for the placeholder.
    HoldPicturePosition(param, w, h);
    list.AddTiledImage(image, param, false);
}

// Missing corners default to (0, 0) and (100, 100), so an element with no coordinates still gives
// a visible-sized frame. Each corner is clamped on its own; the two are not sorted.
void ReadFrameRectItem(const TiXmlElement& e, CMaterialList& list)
{
    TMaterialParam param;
    param.m_x0 = HoldInInt32(ReadReal(e, "x0", 0.0), 0);
    param.m_y0 = HoldInInt32(ReadReal(e, "y0", 0.0), 0);
    param.m_x1 = HoldInInt32(ReadReal(e, "x1", 100.0), 0);
    param.m_y1 = HoldInInt32(ReadReal(e, "y1", 100.0), 0);
    ReadFrameStyle(e, param);
    // The second argument separates the frame kinds: true here, false in ReadFramePolygonItem.
    list.Add(param, true, false);
}

void ReadFramePolygonItem(const TiXmlElement& e, CMaterialList& list)
{
    // The count comes from the file, so it is bounded before it drives the loop that grows
    // m_polygon.
    const int32_t count = StrToIntDef(XmlGetAttr(&e, "num"), 0);
    if (count <= 0 || count > kMaxFramePoints)
        return;
    // Every point is looked up once, without walking the attribute list.
    std::unordered_map<std::string, std::string> values;
    // At the limit of 65536 points there are 131072 lookups, and searching the attribute list for
    // each would take quadratic time. emplace keeps the first value if a name occurs twice.
    for (const TiXmlAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next())
        values.emplace(a->Name(), a->Value());
    TMaterialParam param;
    for (int32_t k = 0; k < count; ++k) {
        const std::string index = IntToStr(k);
        // "num" decides the number of points, not the attributes present: a coordinate without an
        // attribute is passed on as empty text with default 0, and attributes beyond "num" are
        // ignored.
        const auto x = values.find("x" + index);
        const auto y = values.find("y" + index);
        const double px = StrToDoubleDef(x != values.end() ? x->second : std::string(), 0.0);
        const double py = StrToDoubleDef(y != values.end() ? y->second : std::string(), 0.0);
        param.m_polygon.push_back(TPointD(px, py));
    }
    ReadFrameStyle(e, param);
    list.Add(param, false, false);
}

void ReadMaterial(const TiXmlElement& e, CMaterialList& list, CChunkReader& reader, const std::string& name)
{
    // An unknown or absent type adds no item, but the caller's index still moves on, so the
    // bitmaps after it keep their entry names.
    const std::string type = XmlGetAttr(&e, "type");
    if (type == "bitmap")
        ReadBitmapItem(e, list, reader, name);
    else if (type == "frameRect")
        ReadFrameRectItem(e, list);
    else if (type == "framePoly")
        ReadFramePolygonItem(e, list);
}

} // namespace

void WriteMaterials(CMangaLayer& layer, TiXmlElement* layerElement, CChunkWriter& writer, const std::string& prefix)
{
    if (layerElement == nullptr)
        return;
    const CMaterialList& list = layer.GetMaterials();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const CMaterialItem& item = *list.GetItem(i);
        // The element is appended before the type is examined, so an item of another type still
        // leaves an element and the numbering holds. With bitmaps at items 0 and 2, their entries
        // are prefix + "0" and prefix + "2".
        TiXmlElement& e = XmlAppendChild(*layerElement, "Material");
        if (item.m_type == CMaterialItem::TYPE_BITMAP)
            WriteBitmapItem(e, item, writer, prefix + IntToStr(i));
        else if (item.m_type == CMaterialItem::TYPE_FRAME_RECT)
            WriteFrameRectItem(e, item.m_param);
        else if (item.m_type == CMaterialItem::TYPE_FRAME_POLYGON)
            WriteFramePolygonItem(e, item.m_param);
    }
}

void ReadMaterials(CMangaLayer& layer, const TiXmlElement* layerElement, CChunkReader& reader,
                   const std::string& prefix)
{
    if (layerElement == nullptr)
        return;
    const TiXmlElement* first = layerElement->FirstChildElement("Material");
    if (first == nullptr)
        return;
    CMaterialList& list = layer.GetMaterials();
    // Items added before a throw stay in the list, so Update has to run on this path too before
    // the exception goes on to the caller.
    try {
        int32_t i = 0;
        // The index advances with each "Material" sibling, not with each item added, to match the
        // numbering of WriteMaterials.
        for (const TiXmlElement* e = first; e != nullptr; e = e->NextSiblingElement("Material"), ++i)
            ReadMaterial(*e, list, reader, prefix + IntToStr(i));
    } catch (...) {
        list.Update();
        throw;
    }
    list.Update();
}

} // namespace vask
