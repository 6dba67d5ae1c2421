/*
 * Translates a gradient to and from the children and attributes of one XML element. Enumerated
 * values are stored as words, looked up in the same arrays in both directions. Reading is lenient:
 * a missing or unknown value falls back to a default instead of failing, and the functions return
 * no error. The working and the saved state share the same reading and writing code under
 * different element names.
 */
#include "_manga/gradient/gradient_xml.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/image/gradient_shape.h"

namespace vask {

namespace {

// In these four arrays the position of a word is its numeric code. Reordering one, or inserting a
// word before the end, changes what existing files mean.
const char* const kTypeWords[] = {"linear", "radial", "conic"};
const char* const kSpreadWords[] = {"pad", "repeat", "reflect"};
const char* const kCurveWords[] = {"flat", "linear", "smooth50", "smooth", "cubic", "quint"};
const char* const kColorTypeWords[] = {"fore", "bg", "spec"};

template <size_t N>
const char* GradientWord(const char* const (&words)[N], int code)
{
    // A code outside the array gives null; SetGradientWord then writes no attribute, and the next
    // reading yields the default.
    return code >= 0 && code < static_cast<int>(N) ? words[code] : nullptr;
}

// The code of the word; fallback for any other text.
template <size_t N>
int GradientWordCode(const char* const (&words)[N], const std::string& word, int fallback)
{
    for (size_t i = 0; i < N; ++i) {
        // An exact, case-sensitive match: "Linear" gives the fallback.
        if (word == words[i])
            return static_cast<int>(i);
    }
    return fallback;
}

int ReadCurveCode(const std::string& word)
{
    // "cosine" and "power" are accepted as other spellings when reading. Writing goes through
    // kCurveWords, so they are not preserved on saving.
    if (word == "cosine")
        return GRADIENT_CURVE_SMOOTH;
    if (word == "power")
        return GRADIENT_CURVE_CUBIC;
    return GradientWordCode(kCurveWords, word, GRADIENT_CURVE_LINEAR);
}

// An absent, empty or malformed number reads as the default.
int GradientIntAttr(const TiXmlElement* element, const char* key, int fallback)
{
    try {
        return StrToIntDef(XmlGetAttr(element, key), fallback);
    } catch (const boost::bad_lexical_cast&) {
        return fallback;
    }
}

// Also a value that is not finite reads as the default.
double GradientDoubleAttr(const TiXmlElement* element, const char* key, double fallback)
{
    try {
        return StrToDoubleDef(XmlGetAttr(element, key), fallback);
    } catch (const boost::bad_lexical_cast&) {
        return fallback;
    }
}

uint32_t GradientByteAttr(const TiXmlElement* element, const char* key)
{
    // Masks and does not clamp: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
    return static_cast<uint32_t>(GradientIntAttr(element, key, 0)) & 0xFF;
}

void SetGradientWord(TiXmlElement* element, const char* key, const char* word)
{
    if (word)
        element->SetAttribute(key, word);
}

TGradientStop ReadGradientStop(const TiXmlElement* element)
{
    TGradientStop stop;
    // The position and alpha are kept as read, even outside 0 to 1; the table code limits them
    // when it renders. A stop without an alpha attribute is fully transparent.
    stop.pos = GradientDoubleAttr(element, "pos", 0.0);
    stop.alpha = GradientDoubleAttr(element, "alpha", 0.0);
    stop.interp = ReadCurveCode(XmlGetAttr(element, "interp"));
    stop.colorType = GradientWordCode(kColorTypeWords, XmlGetAttr(element, "colorType"), GRADIENT_COLOR_FORE);
    // The file has no alpha byte for the colour, so it is set to 0xFF and the opacity rests on the
    // alpha attribute alone. Missing channels read as 0, which makes black.
    stop.color = 0xFF000000u | GradientByteAttr(element, "colorR") << 16 | GradientByteAttr(element, "colorG") << 8 |
                 GradientByteAttr(element, "colorB");
    return stop;
}

void WriteGradientStop(const TGradientStop& stop, TiXmlElement* element)
{
    element->SetAttribute("pos", DoubleToStr(stop.pos).c_str());
    element->SetAttribute("alpha", DoubleToStr(stop.alpha).c_str());
    SetGradientWord(element, "interp", GradientWord(kCurveWords, stop.interp));
    SetGradientWord(element, "colorType", GradientWord(kColorTypeWords, stop.colorType));
    // Fore and back stops get their colour at rendering, so none is stored; they read back with
    // the word 0xFF000000.
    if (stop.colorType != GRADIENT_COLOR_SPEC)
        return;
    element->SetAttribute("colorR", IntToStr((stop.color >> 16) & 0xFF).c_str());
    element->SetAttribute("colorG", IntToStr((stop.color >> 8) & 0xFF).c_str());
    element->SetAttribute("colorB", IntToStr(stop.color & 0xFF).c_str());
}

TiXmlElement* AppendGradientChild(TiXmlElement* parent, const char* name)
{
    // The returned pointer is the parent's own copy of the element, so it can be filled after the
    // insertion.
    return parent->InsertEndChild(TiXmlElement(name))->ToElement();
}

void ReadGradientStopsOf(CGradient& gradient, std::vector<TGradientStop>& stops, const TiXmlElement* element)
{
    // Without the element the stops stay as they are, whereas an element with no "Control" in it
    // empties them before they are normalized.
    if (!element)
        return;
    ReadGradientStops(stops, element);
    gradient.NormalizeEnds(stops, false);
}

} // namespace

// Merges into the given gradient: properties and stops whose element is missing keep their values,
// so pass a fresh object to get just what the file holds. The import name is assigned in any case.
void ReadGradientXml(CGradient& gradient, const TiXmlElement* element)
{
    if (!element)
        return;
    if (const TiXmlElement* prop = XmlGetChild(element, "Prop", 0))
        ReadGradientProp(gradient.m_prop, prop);
    if (const TiXmlElement* prop = XmlGetChild(element, "PropSrc", 0))
        ReadGradientProp(gradient.m_propSrc, prop);
    ReadGradientStopsOf(gradient, gradient.m_controls, XmlGetChild(element, "Controls", 0));
    ReadGradientStopsOf(gradient, gradient.m_controlsSrc, XmlGetChild(element, "ControlsSrc", 0));
    gradient.m_importFileName = XmlGetAttrW(element, "importFileName");
}

// Unlike the elements above it, a missing attribute does not keep the old value: without "spread"
// the gradient gets "pad", without "aa" anti-aliasing is on.
void ReadGradientProp(TGradientProp& prop, const TiXmlElement* element)
{
    prop.name = XmlGetAttrW(element, "name");
    prop.type = GradientWordCode(kTypeWords, XmlGetAttr(element, "type"), GRADIENT_LINEAR);
    prop.spread = GradientWordCode(kSpreadWords, XmlGetAttr(element, "spread"), GRADIENT_REPEAT_NONE);
    prop.hue = GradientIntAttr(element, "hue", 0);
    prop.antiAlias = StrToBool(XmlGetAttr(element, "aa"), true);
    // Not limited here; RepeatTable treats values below 2 as no repetition and stops at 32.
    prop.repeat = GradientIntAttr(element, "repeat", 1);
}

void ReadGradientStops(std::vector<TGradientStop>& stops, const TiXmlElement* element)
{
    stops.clear();
    for (const TiXmlElement* control = XmlGetChild(element, "Control", 0);
         control && stops.size() < static_cast<size_t>(kMaxGradientStops);
         control = control->NextSiblingElement("Control"))
        stops.push_back(ReadGradientStop(control));
}

// Appends to the element, so it should be given an empty one: after a second call the reader would
// still find the first set of children.
void WriteGradientXml(const CGradient& gradient, TiXmlElement* element)
{
    if (!element)
        return;
    WriteGradientProp(gradient.m_prop, AppendGradientChild(element, "Prop"));
    WriteGradientProp(gradient.m_propSrc, AppendGradientChild(element, "PropSrc"));
    WriteGradientStops(gradient.m_controls, AppendGradientChild(element, "Controls"));
    WriteGradientStops(gradient.m_controlsSrc, AppendGradientChild(element, "ControlsSrc"));
    // Left out when empty.
    if (!gradient.m_importFileName.empty())
        XmlSetAttrW(element, "importFileName", gradient.m_importFileName);
}

void WriteGradientProp(const TGradientProp& prop, TiXmlElement* element)
{
    XmlSetAttrW(element, "name", prop.name);
    SetGradientWord(element, "type", GradientWord(kTypeWords, prop.type));
    SetGradientWord(element, "spread", GradientWord(kSpreadWords, prop.spread));
    element->SetAttribute("hue", IntToStr(prop.hue).c_str());
    element->SetAttribute("aa", BoolToStr(prop.antiAlias).c_str());
    element->SetAttribute("repeat", IntToStr(prop.repeat).c_str());
}

void WriteGradientStops(const std::vector<TGradientStop>& stops, TiXmlElement* element)
{
    for (const TGradientStop& stop : stops) {
        TiXmlElement control("Control");
        // Filled before the insertion, which copies it; changes to `control` afterwards would not
        // reach the document.
        WriteGradientStop(stop, &control);
        element->InsertEndChild(control);
    }
}

} // namespace vask
