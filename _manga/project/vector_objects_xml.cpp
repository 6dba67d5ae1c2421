/*
 * Translates the objects of a vector layer into "S" elements and back, while their bitmaps go to
 * separate entries of a container. Writing picks the attributes by the object's kind number, and
 * reading picks the setter by the "type" text, so the two dispatch chains must stay in step.
 * Element and bitmap are tied together by position: the entry name is the prefix plus the
 * element's index among its "S" siblings. A number that does not parse can leave the reading as
 * boost::bad_lexical_cast, with the objects appended so far still in the list.
 */
#include "_manga/project/vector_objects_xml.h"

#include "_manga/core/chunk.h"
#include "_manga/core/lexical.h"
#include "_manga/core/rect.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/project/comic_frame_xml.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/project/row_coded_entry.h"
#include "_manga/project/stage_3d_xml.h"
#include "_manga/project/text_object_xml.h"

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>
#include <tinyxml.h>

#include <vector>

namespace vask {

namespace {

// Bitmap entries grow their memory stream by 1 MiB.
constexpr int kBitmapStreamStep = 0x100000;

void SetShort(TiXmlElement& element, const char* name, double value)
{
    XmlSetAttrText(element, name, DoubleToStrShort(value));
}

// ---- number lists ----

std::string JoinShort(const std::vector<double>& values)
{
    // Commas stand only between the values; an empty list gives an empty text.
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += ',';
        text += DoubleToStrShort(values[i]);
    }
    return text;
}

std::string PointsToText(const std::vector<TPointD>& points)
{
    // The points are flattened into one list: (1, 2) and (3, 4) become the four numbers 1, 2, 3,
    // 4. ReadPoints relies on this order and on two numbers per point.
    std::vector<double> values;
    values.reserve(points.size() * 2);
    for (const TPointD& p : points) {
        values.push_back(p.x);
        values.push_back(p.y);
    }
    return JoinShort(values);
}

std::string StrokePointsToText(const std::vector<TStrokePoint>& points)
{
    // Three numbers per point here, the third being m_value, so this text must be read in groups
    // of three by ReadStrokePoints.
    std::vector<double> values;
    values.reserve(points.size() * 3);
    for (const TStrokePoint& p : points) {
        values.push_back(p.x);
        values.push_back(p.y);
        values.push_back(p.m_value);
    }
    return JoinShort(values);
}

// The numbers of complete groups of groupSize tokens; empty tokens between
// commas are dropped, an incomplete last group too.
std::vector<double> ParseNumberList(const std::string& text, size_t groupSize)
{
    typedef boost::tokenizer<boost::char_separator<char>> TTokens;
    const TTokens tokens(text, boost::char_separator<char>(","));
    std::vector<std::string> words(tokens.begin(), tokens.end());
    // Cuts the list to a multiple of groupSize: with groups of three, 7 words shrink by 7 % 3 = 1
    // to 6, which is two points. The callers index up to groupSize - 1 past each group's start and
    // depend on this.
    words.resize(words.size() - words.size() % groupSize);
    std::vector<double> values;
    values.reserve(words.size());
    for (const std::string& word : words)
        values.push_back(StrToDouble(word));
    return values;
}

std::vector<TPointD> ReadPoints(const TiXmlElement& element)
{
    // An empty "p" gives no points, and an odd last coordinate is dropped.
    const std::vector<double> values = ParseNumberList(XmlGetAttr(&element, "p"), 2);
    std::vector<TPointD> points;
    for (size_t i = 0; i < values.size(); i += 2)
        points.push_back(TPointD(values[i], values[i + 1]));
    return points;
}

std::vector<TStrokePoint> ReadStrokePoints(const TiXmlElement& element)
{
    const std::vector<double> values = ParseNumberList(XmlGetAttr(&element, "p"), 3);
    std::vector<TStrokePoint> points;
    for (size_t i = 0; i < values.size(); i += 3)
        points.push_back(TStrokePoint{values[i], values[i + 1], values[i + 2]});
    return points;
}

// ---- writing ----

void WriteCommon(TiXmlElement& e, const TVectorProp& prop)
{
    // Opaque black is left out as the default. Otherwise just the low 24 bits are kept, so
    // 0xFFFF8000 is stored as the six digits of FF8000 and the top byte is not stored.
    if (prop.m_color != 0xFF000000u)
        XmlSetAttrText(e, "c", UIntToHex(prop.m_color & 0xFFFFFFu, 6));
    XmlSetAttrBool(e, "aa", prop.m_aa);
    XmlSetAttrW(&e, "name", prop.m_name);
    XmlSetAttrBool(e, "visible", prop.m_visible);
    XmlSetAttrInt(e, "alpha", prop.m_alpha);
}

void WriteBox(TiXmlElement& e, const TRect& rect)
{
    XmlSetAttrInt(e, "x", rect.x);
    XmlSetAttrInt(e, "y", rect.y);
    XmlSetAttrInt(e, "w", rect.w);
    XmlSetAttrInt(e, "h", rect.h);
}

void WriteRounding(TiXmlElement& e, const TVectorProp& prop)
{
    // An object without rounding gets neither attribute, and ReadRounding then leaves the object's
    // values alone.
    if (!prop.m_round)
        return;
    XmlSetAttrText(e, "round", "true");
    XmlSetAttrReal(e, "roundRate", prop.m_roundRate);
}

// The size of the bitmap of the object's depth; 1 x 1 for another depth.
void GetStoredBitmapSize(const CVectorObject& object, int32_t& w, int32_t& h)
{
    // For a text this fallback size has a meaning at the open: ReadTextBitmapObject takes 1 x 1 as
    // no usable bitmap and renders the text again.
    w = 1;
    h = 1;
    if (object.m_bpp == 32) {
        w = object.m_image32.m_width;
        h = object.m_image32.m_height;
    } else if (object.m_bpp == 8) {
        w = object.m_image8.m_width;
        h = object.m_image8.m_height;
    } else if (object.m_bpp == 1) {
        w = object.m_image1.m_width;
        h = object.m_image1.m_height;
    }
}

void WriteBitmapSize(TiXmlElement& e, const CVectorObject& object)
{
    int32_t w = 0;
    int32_t h = 0;
    GetStoredBitmapSize(object, w, h);
    XmlSetAttrInt(e, "width", w);
    XmlSetAttrInt(e, "height", h);
    XmlSetAttrInt(e, "bpp", object.m_bpp);
}

// With a writer, "bin" and the bitmap's entry (empty for another depth).
void WriteBitmapEntry(TiXmlElement& e, const CVectorObject& object, CChunkWriter* writer, const std::string& name)
{
    // Without a writer the element still has the size attributes from WriteBitmapSize, but no
    // "bin" and no stored pixels.
    if (writer == nullptr)
        return;
    // The reading below finds the entry by prefix and index, not by this attribute, so both must
    // keep naming the same entry.
    XmlSetAttrText(e, "bin", name);
    if (object.m_bpp == 32)
        WriteRowCodedEntry(*writer, name, object.m_image32, kBitmapStreamStep);
    else if (object.m_bpp == 8)
        WriteRowCodedEntry(*writer, name, object.m_image8, kBitmapStreamStep);
    else if (object.m_bpp == 1)
        WriteRowCodedEntry(*writer, name, object.m_image1, kBitmapStreamStep);
    else
        writer->WriteChunk(nullptr, 0, name, kChunkZlib);
}

void WriteImageObject(TiXmlElement& e, const CVectorObject& object, CChunkWriter* writer, const std::string& name)
{
    const TVectorProp& prop = object.m_prop;
    XmlSetAttrText(e, "type", "img");
    XmlSetAttrInt(e, "x", object.m_rect.x);
    XmlSetAttrInt(e, "y", object.m_rect.y);
    WriteBitmapSize(e, object);
    XmlSetAttrInt(e, "dpi", prop.m_dpi);
    SetShort(e, "zoomx", prop.m_zoomX);
    SetShort(e, "zoomy", prop.m_zoomY);
    XmlSetAttrInt(e, "repeatx", prop.m_repeatX);
    XmlSetAttrInt(e, "repeaty", prop.m_repeatY);
    WriteBitmapEntry(e, object, writer, name);
}

void WriteTextBitmapObject(TiXmlElement& e, const CVectorObject& object, CChunkWriter* writer,
                           const std::string& name)
{
    WriteTextObject(&e, object.m_textInfo);
    XmlSetAttrInt(e, "ofsx", object.m_rect.x);
    XmlSetAttrInt(e, "ofsy", object.m_rect.y);
    // A text drawn only in its part on the page is drawn again at the open.
    if (object.IsTextPartial())
        return;
    WriteBitmapSize(e, object);
    WriteBitmapEntry(e, object, writer, name);
}

void WriteObject(TiXmlElement& e, const CVectorObject& object, CChunkWriter* writer, const std::string& name)
{
    const TVectorProp& prop = object.m_prop;
    WriteCommon(e, prop);
    switch (prop.m_kind) {
    // A curve is the kind without a "type" attribute; ReadObject takes an empty type as a curve.
    // "m" is left out at 0.0, the value ReadCurve assumes when it is missing.
    case 9:
        XmlSetAttrInt(e, "r", prop.m_width);
        if (prop.m_strokeParam != 0.0)
            SetShort(e, "m", prop.m_strokeParam);
        if (prop.m_alpha != 255)
            XmlSetAttrInt(e, "a", prop.m_alpha);
        XmlSetAttrText(e, "p", StrokePointsToText(object.m_strokePoints));
        break;
    case 1:
        XmlSetAttrText(e, "type", "rect");
        WriteBox(e, object.m_rect);
        WriteRounding(e, prop);
        break;
    case 3:
        XmlSetAttrText(e, "type", "ellipse");
        WriteBox(e, object.m_rect);
        break;
    case 6:
        XmlSetAttrText(e, "type", "frect");
        XmlSetAttrInt(e, "r", prop.m_width);
        WriteBox(e, object.m_rect);
        break;
    case 2:
        XmlSetAttrText(e, "type", "poly");
        WriteRounding(e, prop);
        XmlSetAttrBool(e, "oddEven", prop.m_oddEven);
        XmlSetAttrText(e, "p", PointsToText(object.m_points));
        break;
    case 5:
    // Both kinds store a width and a list of points, so only the type word tells them apart.
    case 10:
        XmlSetAttrText(e, "type", prop.m_kind == 5 ? "frame" : "line");
        XmlSetAttrInt(e, "r", prop.m_width);
        XmlSetAttrText(e, "p", PointsToText(object.m_points));
        break;
    case 7:
        WriteImageObject(e, object, writer, name);
        break;
    case 8:
        WriteTextBitmapObject(e, object, writer, name);
        break;
    case 11:
        XmlSetAttrText(e, "type", "comic");
        WriteComicFrame(&e, prop.m_paper);
        break;
    case 12:
        XmlSetAttrText(e, "type", "3d");
        WriteBox(e, object.m_rect);
        WriteStage3D(e, object);
        break;
    // An object of another kind still gets an element with the common attributes, so the indices
    // of the objects after it stay in step with their entry names.
    default:
        break;
    }
}

// ---- reading ----

void ReadCommon(const TiXmlElement& e, CVectorObject& object)
{
    // Runs before the type is looked at, so the setters called later work on an object that
    // already has these values. Rotation, visibility and alpha keep the object's own values when
    // their attributes are missing.
    TVectorProp& prop = object.m_prop;
    prop.m_color = XmlGetOpaqueColor(e, "c");
    if (XmlHasAttr(e, "rot"))
        object.m_rotation = XmlGetReal(e, "rot");
    prop.m_aa = XmlIsTrue(e, "aa");
    prop.m_name = XmlGetAttrW(&e, "name");
    if (XmlHasAttr(e, "visible"))
        prop.m_visible = XmlIsTrue(e, "visible");
    if (XmlHasAttr(e, "alpha")) {
        // An alpha that does not parse is ignored here, so it does not end the reading of the
        // whole list.
        try {
            prop.m_alpha = static_cast<uint8_t>(XmlGetInt(e, "alpha"));
        } catch (const boost::bad_lexical_cast&) {
        }
    }
}

void ReadRounding(const TiXmlElement& e, TVectorProp& prop)
{
    // Each attribute is taken on its own; a missing one keeps what the setter or the new object
    // holds.
    if (XmlHasAttr(e, "round"))
        prop.m_round = XmlIsTrue(e, "round");
    if (XmlHasAttr(e, "roundRate"))
        prop.m_roundRate = XmlGetReal(e, "roundRate");
}

void ReadBoxObject(const TiXmlElement& e, CVectorObject& object, const std::string& type)
{
    // The whole box is read before a setter is called, so a coordinate that fails to parse leaves
    // the shape unset.
    const int32_t x = XmlGetTruncated(e, "x");
    const int32_t y = XmlGetTruncated(e, "y");
    const int32_t w = XmlGetTruncated(e, "w");
    const int32_t h = XmlGetTruncated(e, "h");
    if (type == "rect")
        object.SetRect(x, y, w, h);
    else if (type == "ellipse")
        object.SetEllipse(x, y, w, h);
    else
        object.SetRectFrame(x, y, w, h, XmlGetTruncated(e, "r"));
    // Read after the setter, so that the file's rounding has the last word over anything the
    // setter stores.
    ReadRounding(e, object.m_prop);
}

void ReadPointObject(const TiXmlElement& e, CVectorObject& object, const std::string& type)
{
    const std::vector<TPointD> points = ReadPoints(e);
    if (type == "poly") {
        // The fixed arguments are starting values; "round", "roundRate" and "oddEven" are applied
        // after the call, where present.
        object.SetPolygon(points, false, 1.0);
        ReadRounding(e, object.m_prop);
        if (XmlHasAttr(e, "oddEven"))
            object.m_prop.m_oddEven = XmlIsTrue(e, "oddEven");
    } else if (type == "frame") {
        object.SetFrame(points, XmlGetTruncated(e, "r"));
    } else {
        object.SetLine(points, false, 0.5, XmlGetTruncated(e, "r"));
    }
}

void ReadCurve(const TiXmlElement& e, CVectorObject& object)
{
    const std::vector<TStrokePoint> points = ReadStrokePoints(e);
    // The missing attribute stands for 0.0, matching the writer, which omits it for that value.
    const double param = XmlHasAttr(e, "m") ? XmlGetReal(e, "m") : 0.0;
    const int32_t width = XmlGetTruncated(e, "r");
    object.SetStroke(points, width, param, true);
}

// Tells the callers how far a stored bitmap got. An image object needs BITMAP_ADOPTED before it
// takes its position, while a text is rendered afresh only on BITMAP_MISSING.
enum TBitmapEntry {
    // No reader, no entry, or a size outside the readable sizes.
    BITMAP_MISSING,
    // The entry is there but "bpp" is not 32, 8 or 1.
    BITMAP_FOUND,
    // The entry was decoded and the object has taken the bitmap.
    BITMAP_ADOPTED
};

// The bitmap of entry name decoded into an image of the size given, handed
// to the object with the kind.
template <class TTile>
TBitmapEntry AdoptEntryBitmap(CVectorObject& object, CChunkReader& reader, const std::string& name, int32_t w,
                              int32_t h, int32_t kind)
{
    // Decoding goes into a local image first, so an entry that fails to decode leaves the object
    // as it was.
    TTile image(w, h);
    if (!ReadRowCodedEntry(reader, name, image))
        return BITMAP_MISSING;
    object.TakeBitmap(image, kind);
    return BITMAP_ADOPTED;
}

// The bitmap of entry name at the depth and size of the element's "bpp",
// "width" and "height", given to the object with the kind. The entry is
// inflated piece by piece into the tiles, so that flat areas cost nothing.
TBitmapEntry ReadObjectBitmap(const TiXmlElement& e, CVectorObject& object, CChunkReader* reader,
                              const std::string& name, int32_t kind)
{
    TChunkHeader header;
    // The null test must come first, as it guards the lookup. The lookup only asks whether the
    // entry exists; the header is not used further.
    if (reader == nullptr || !reader->FindChunk(name, header))
        return BITMAP_MISSING;
    const std::string bpp = XmlGetAttr(&e, "bpp");
    // The depth is compared as text, so "24" or "08" counts as another depth. Such an entry is
    // only checked for soundness and its pixels are not taken.
    if (bpp != "32" && bpp != "8" && bpp != "1") {
        int64_t rawSize = 0;
        return IsSoundEntry(*reader, name, rawSize) ? BITMAP_FOUND : BITMAP_MISSING;
    }
    const int32_t w = XmlGetInt(e, "width");
    const int32_t h = XmlGetInt(e, "height");
    // Tested before a tile image is built, because both numbers come straight from the file.
    if (!IsReadableBitmapSize(w, h))
        return BITMAP_MISSING;
    if (bpp == "32")
        return AdoptEntryBitmap<CImageTile32>(object, *reader, name, w, h, kind);
    if (bpp == "8")
        return AdoptEntryBitmap<CImageTile8>(object, *reader, name, w, h, kind);
    return AdoptEntryBitmap<CImageTile1>(object, *reader, name, w, h, kind);
}

void ReadImageObject(const TiXmlElement& e, CVectorObject& object, CChunkReader* reader, const std::string& name)
{
    // Kind 7 is the one WriteObject stores as "img". The position is applied only to an adopted
    // bitmap, while zoom, resolution and repeats are read in either case.
    if (ReadObjectBitmap(e, object, reader, name, 7) == BITMAP_ADOPTED)
        object.SetPosition(XmlGetTruncated(e, "x"), XmlGetTruncated(e, "y"));
    TVectorProp& prop = object.m_prop;
    prop.m_zoomX = XmlGetReal(e, "zoomx");
    prop.m_zoomY = XmlGetReal(e, "zoomy");
    prop.m_dpi = XmlGetInt(e, "dpi");
    if (XmlHasAttr(e, "repeatx"))
        prop.m_repeatX = XmlGetInt(e, "repeatx");
    if (XmlHasAttr(e, "repeaty"))
        prop.m_repeatY = XmlGetInt(e, "repeaty");
}

// "ofsx" and "ofsy" as the position; a value that is not a number leaves it.
void ReadTextPosition(const TiXmlElement& e, CVectorObject& object)
{
    try {
        // Both numbers are parsed before SetPosition is called, so the position changes as a pair:
        // with "ofsx" 10 and an "ofsy" that is no number, the old x stays as well.
        const int32_t x = XmlGetTruncated(e, "ofsx");
        object.SetPosition(x, XmlGetTruncated(e, "ofsy"));
    } catch (const boost::bad_lexical_cast&) {
    }
}

// Without a stored bitmap the text is rendered afresh, and so is a stored
// 1 x 1 one: earlier versions saved a text far larger than the page as a
// blank 1 x 1 bitmap. False when the text is refused (RenderText).
bool ReadTextBitmapObject(const TiXmlElement& e, CVectorObject& object, CChunkReader* reader,
                          const std::string& name)
{
    // SetText comes before the reading of the text info, so that it cannot disturb what the
    // element supplies.
    object.SetText(WString());
    ReadTextObject(&e, object.m_textInfo);
    // Replaces the name that ReadCommon took from the element: a text is named after its first
    // line.
    object.m_prop.m_name = object.m_textInfo.GetFirstLine();
    ReadTextPosition(e, object);
    const bool placeholder = XmlGetAttr(&e, "width") == "1" && XmlGetAttr(&e, "height") == "1";
    // A "bpp" of 32 with width 1 and height 1 is therefore not counted as stored, and the text
    // goes on to RenderText.
    const bool stored = !XmlGetAttr(&e, "bpp").empty() && !placeholder;
    // BITMAP_FOUND also passes this test, so a sound entry of another depth keeps the text from
    // being rendered here.
    if (stored && ReadObjectBitmap(e, object, reader, name, 8) != BITMAP_MISSING) {
        // Applied again after the bitmap was handed over, so that the file's position holds
        // whatever TakeBitmap does to the box.
        ReadTextPosition(e, object);
        return true;
    }
    return object.RenderText();
}

// Holds the far edges of a box read from a file to the int range: a shape's
// by its size, a bitmap's or 3D picture's by its position.
void HoldObjectBox(CVectorObject& object)
{
    // The far edge is the sum of position and size: x 2147483000 with w 1000 would end at
    // 2147484000, beyond the int32 maximum of 2147483647. Box shapes are tested first, and an
    // object without a box is left alone.
    if (object.IsBoxShape())
        HoldFarEdgesBySize(object.m_rect);
    else if (object.HasBox())
        HoldFarEdgesByPosition(object.m_rect);
}

// Holds the object's box on every way out of its reading, a number that does
// not parse included.
class CObjectBoxHold {
public:
    explicit CObjectBoxHold(CVectorObject& object) : m_object(object) {}
    // Not copyable, so one guard stands for one reading of one object.
    CObjectBoxHold(const CObjectBoxHold&) = delete;
    CObjectBoxHold& operator=(const CObjectBoxHold&) = delete;
    // Runs during the unwinding of an exception too, so nothing called from here may let another
    // exception out.
    ~CObjectBoxHold() { HoldObjectBox(m_object); }

private:
    CVectorObject& m_object;
};

// False for a text refused as far larger than the page.
bool ReadObject(const TiXmlElement& e, CVectorObject& object, CChunkReader* reader, const std::string& name)
{
    // Must stay the first statement and keep its name: an unnamed temporary would be destroyed at
    // once, before the box has been read.
    const CObjectBoxHold hold(object);
    ReadCommon(e, object);
    const std::string type = XmlGetAttr(&e, "type");
    // The order follows the data needed: only "img" and "text" use the reader and the entry name.
    // A type that matches no branch leaves the object with its common attributes and still counts
    // as read.
    if (type.empty())
        ReadCurve(e, object);
    else if (type == "rect" || type == "ellipse" || type == "frect")
        ReadBoxObject(e, object, type);
    else if (type == "poly" || type == "frame" || type == "line")
        ReadPointObject(e, object, type);
    else if (type == "img")
        ReadImageObject(e, object, reader, name);
    else if (type == "text")
        return ReadTextBitmapObject(e, object, reader, name);
    else if (type == "comic") {
        // Uses the name that ReadCommon has just stored, so ReadCommon has to run first.
        object.SetComic(object.m_prop.m_name);
        ReadComicFrame(&e, object.m_prop.m_paper);
    } else if (type == "3d")
        ReadStage3D(e, object);
    return true;
}

} // namespace

bool WriteVectorObjects(CMangaLayer& layer, TiXmlElement* parent, CChunkWriter* writer, const std::string& prefix)
{
    // With no parent there is nothing to write to, and this counts as success.
    if (parent == nullptr)
        return true;
    const CVectorList& list = layer.GetVectorList();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        TiXmlElement* element = new TiXmlElement("S");
        // The index is part of the entry name: with the prefix "v" the first three objects use
        // "v0", "v1" and "v2".
        WriteObject(*element, *list.GetItem(i), writer, prefix + IntToStr(i));
        // The parent owns the element from here on.
        parent->LinkEndChild(element);
    }
    return true;
}

bool ReadVectorObjects(CMangaLayer& layer, const TiXmlElement* element, CChunkReader* reader,
                       const std::string& prefix, CFontList* /*fonts*/, TProgressFunc progress,
                       int32_t* refusedTexts)
{
    // Only "S" children count, here and in the loop, so other elements in between do not shift the
    // entry names. The parent element is searched only when there is at least one.
    const int count = XmlCountChildren(element, "S");
    CVectorList& list = layer.GetVectorList();
    int i = 0;
    for (const TiXmlElement* child = count > 0 ? element->FirstChildElement("S") : nullptr; child != nullptr;
         child = child->NextSiblingElement("S"), ++i) {
        // The new object goes to the end of the list. Its entry name uses i, not its place in the
        // list, so reading into a layer that already has objects still starts at index 0.
        CVectorObject* object = list.InsertNew(-1);
        if (object == nullptr)
            break;
        // Set before the reading, during which a text may already be rendered.
        object->m_doc = layer.GetDoc();
        // ReadObject has to stay first in this condition, or a null refusedTexts would skip the
        // reading itself. A refused text stays in the list and is counted only when its size is
        // drawable.
        if (!ReadObject(*child, *object, reader, prefix + IntToStr(i)) && refusedTexts != nullptr &&
            object->IsTextSizeDrawable())
            ++*refusedTexts;
        object->ResetThumb();
        object->RenderThumb();
        SetProgressRows(progress, i, count);
    }
    // Done once after the loop, when the objects have their own thumbnails; an exception from the
    // reading skips it.
    layer.UpdateThumb();
    return true;
}

} // namespace vask
