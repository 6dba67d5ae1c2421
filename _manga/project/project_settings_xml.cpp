/*
 * Writes the document-wide settings under the project's root element and reads them back: size,
 * times, thumbnail, snaps, guides, colour profiles, comic guide and animation. The thumbnail and
 * profile bytes go through the chunk writer as separate entries, and the XML keeps only their
 * names in "bin". Writing goes on after a failed entry and reports it in the result. On loading,
 * CheckDocumentSettingsXml covers the numbers that ReadRoot and ReadTimes read unguarded, while
 * the optional sections catch their own parse errors and keep what was read. The clock is shared
 * by all writes and can be replaced with SetProjectClock.
 */
#include "_manga/project/project_settings_xml.h"

#include "_manga/engine/offscreen_render.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/core/chunk.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/rect.h"
#include "_manga/core/time_stamp.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/project/comic_guide_xml.h"
#include "_manga/project/project_xml.h"
#include "_manga/project/project_xml_attrs.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace vask {

namespace {

const int32_t kThumbBox = 256;
// Limits reading only; WriteDocumentSettingsXml writes every saved snap, so sets past the tenth
// are dropped when the file is loaded.
const size_t kMaxSnapsRead = 10;
// The index is the rendering intent's number, and the names are what the file holds. Changing the
// order or a spelling would change the meaning of files already written.
const char* const kIntentNames[] = {"perceptual", "saturation", "relative", "absolute"};
// Indexed by m_kind, so the order must follow the SNAP_ values from SNAP_PARALLEL to SNAP_VANISH.
// ReadSnapFields compares against the same words spelled out again, so both places change
// together.
const char* const kSnapTypes[] = {"para", "radial", "circle", "curve", "vanish"};

int64_t SystemClock()
{
    return static_cast<int64_t>(std::time(nullptr));
}

// Read by WriteTimes and never null, since SetProjectClock puts SystemClock in place of a null
// function.
TProjectClock g_clock = SystemClock;

// ---- writing ----

void WriteTimeElement(TiXmlElement& element, int64_t seconds)
{
    // Loading takes the seconds in "time"; "timeString" is not read by the functions here.
    XmlSetAttrText(element, "time", Int64ToStr(seconds));
    XmlSetAttrText(element, "timeString", IsoTimeStamp(seconds));
}

void WriteRootAttributes(TiXmlElement& root, const CMangaDoc& doc)
{
    XmlSetAttrInt(root, "width", doc.GetWidth());
    XmlSetAttrInt(root, "height", doc.GetHeight());
    XmlSetAttrInt(root, "dpi", doc.GetDpi());
    XmlSetAttrBool(root, "checkerBG", doc.IsCheckerBG());
    // Written only when set. ReadRoot takes a missing attribute as false, so the value survives
    // the round trip.
    if (doc.IsCheckerDark())
        XmlSetAttrBool(root, "checkerDark", true);
    const uint32_t background = doc.GetBackgroundColor();
    // The colour holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0x336699 is
    // written as 51, 102 and 153.
    XmlSetAttrInt(root, "bgColorR", static_cast<int>((background >> 16) & 255u));
    XmlSetAttrInt(root, "bgColorG", static_cast<int>((background >> 8) & 255u));
    XmlSetAttrInt(root, "bgColorB", static_cast<int>(background & 255u));
}

void WriteTimes(TiXmlElement& root, CMangaDoc& doc)
{
    // The clock is asked once, so a document saved for the first time gets the same creation and
    // update time. Zero stands for a creation time not set yet.
    const int64_t now = g_clock();
    if (doc.GetCreateTime() == 0)
        doc.SetCreateTime(now);
    WriteTimeElement(XmlAppendChild(root, "CreateTime"), doc.GetCreateTime());
    TiXmlElement& update = XmlAppendChild(root, "UpdateTime");
    WriteTimeElement(update, now);
    // Raised before it is written, so the file and the document in memory agree: a document at
    // revision 7 is saved as 8 and loads as 8.
    doc.IncrementRevision();
    XmlSetAttrInt(update, "rev", doc.GetRevision());
}

// Renders the document at thumbnail size and stores the pixels as the entry "thumb". The element
// is added even when the entry could not be written, so the caller must go by the result.
bool WriteThumb(TiXmlElement& root, CMangaDoc& doc, CChunkWriter& writer)
{
    const TRect fit = GetFitAspectRect(kThumbBox, kThumbBox, doc.GetWidth(), doc.GetHeight());
    CImage32 thumb(fit.w, fit.h);
    RenderDocumentImage(doc, thumb);
    std::vector<uint8_t> bytes;
    bytes.reserve(thumb.GetPixelCount() * 4);
    // Rows are packed without the image's stride padding, because the thumbnail reader expects
    // exactly width * 4 bytes for each row.
    for (int32_t y = 0; y < thumb.GetHeight(); ++y) {
        const uint8_t* row = thumb.m_pixels + static_cast<size_t>(thumb.m_stride) * static_cast<size_t>(y);
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(thumb.GetWidth()) * 4);
    }
    const bool written = writer.WriteChunk(bytes.data(), static_cast<int>(bytes.size()), "thumb", kChunkZlib);
    TiXmlElement& element = XmlAppendChild(root, "Thumb");
    XmlSetAttrInt(element, "width", thumb.GetWidth());
    XmlSetAttrInt(element, "height", thumb.GetHeight());
    XmlSetAttrText(element, "bin", "thumb");
    return written;
}

void WritePoint(TiXmlElement& snap, const TPointD& point)
{
    TiXmlElement& element = XmlAppendChild(snap, "point");
    XmlSetAttrReal(element, "x", point.x);
    XmlSetAttrReal(element, "y", point.y);
}

void WriteSnap(TiXmlElement& snaps, const TSavedSnap& snap)
{
    TiXmlElement& element = XmlAppendChild(snaps, "Snap");
    XmlSetAttrW(&element, "name", snap.m_name);
    // Guards the index into kSnapTypes. A set of another kind is written with its name alone,
    // without type or points.
    if (snap.m_kind < SNAP_PARALLEL || snap.m_kind > SNAP_VANISH)
        return;
    XmlSetAttrText(element, "type", kSnapTypes[snap.m_kind]);
    switch (snap.m_kind) {
    case SNAP_PARALLEL:
        XmlSetAttrReal(element, "rad", snap.m_angle);
        break;
    case SNAP_RADIAL:
    case SNAP_CIRCLE:
        XmlSetAttrInt(element, "x", snap.m_centerX);
        XmlSetAttrInt(element, "y", snap.m_centerY);
        break;
    case SNAP_CURVE:
        XmlSetAttrBool(element, "ellipse", snap.m_ellipse != 0);
        for (const TPointD& point : snap.m_curve)
            WritePoint(element, point);
        break;
    // Only SNAP_VANISH gets here, as the range test above has turned away every value outside the
    // known kinds.
    default:
        for (const TPointD& point : snap.m_vanish)
            WritePoint(element, point);
        break;
    }
}

void WriteGuides(TiXmlElement& root, const std::vector<TGuide>& guides)
{
    TiXmlElement& list = XmlAppendChild(root, "Guides");
    for (const TGuide& guide : guides) {
        TiXmlElement& element = XmlAppendChild(list, "Guide");
        XmlSetAttrInt(element, "dir", guide.m_direction);
        XmlSetAttrReal(element, "pos", guide.m_position);
        XmlSetAttrInt(element, "colorR", static_cast<int>((guide.m_color >> 16) & 255u));
        XmlSetAttrInt(element, "colorG", static_cast<int>((guide.m_color >> 8) & 255u));
        XmlSetAttrInt(element, "colorB", static_cast<int>(guide.m_color & 255u));
    }
}

// The entry name is used twice, for the chunk and for "bin", and ReadProfile finds the bytes by
// it. The two must stay the same.
bool WriteProfile(TiXmlElement& list, CChunkWriter& writer, const std::vector<uint8_t>& bytes, const char* type,
                  const char* entry)
{
    const bool written = writer.WriteChunk(bytes.data(), static_cast<int>(bytes.size()), entry, kChunkZlib);
    TiXmlElement& element = XmlAppendChild(list, "ICCProfile");
    XmlSetAttrText(element, "type", type);
    XmlSetAttrText(element, "bin", entry);
    return written;
}

bool WriteProfiles(TiXmlElement& root, const CColorManager& colors, CChunkWriter& writer)
{
    TiXmlElement& list = XmlAppendChild(root, "ICCProfiles");
    XmlSetAttrBool(list, "enabled", colors.IsEnabled());
    XmlSetAttrBool(list, "cmykView", colors.IsCmykView());
    XmlSetAttrBool(list, "blackPoint", colors.GetBlackPoint());
    const int32_t intent = colors.GetRenderingIntent();
    // An intent outside 1 to 3 is written as "perceptual", which also keeps the index inside the
    // table: 2 gives "relative", 7 gives "perceptual".
    XmlSetAttrText(list, "renderingIntent", kIntentNames[intent >= 1 && intent <= 3 ? intent : 0]);
    bool written = true;
    if (colors.HasRgbProfile() && !colors.GetRgbProfileData()->empty())
        written = WriteProfile(list, writer, *colors.GetRgbProfileData(), "rgb", "icc_rgb");
    // WriteProfile stands on the left of && so that the CMYK profile is still written after the
    // RGB one has failed.
    if (colors.HasCmykProfile() && !colors.GetCmykProfileData()->empty())
        written = WriteProfile(list, writer, *colors.GetCmykProfileData(), "cmyk", "icc_cmyk") && written;
    return written;
}

void WriteAnimation(TiXmlElement& root, const CMangaAnime& anime)
{
    TiXmlElement& element = XmlAppendChild(root, "Animation");
    XmlSetAttrBool(element, "enabled", anime.IsEnabled());
    XmlSetAttrBool(element, "showNextPrev", anime.IsShowNextPrev());
    XmlSetAttrBool(element, "showNextPrevLoop", anime.IsShowNextPrevLoop());
    XmlSetAttrBool(element, "baseLayer", anime.IsBaseLayer());
    XmlSetAttrInt(element, "fps", anime.GetFps());
}

// ---- reading ----

// An absent attribute or a whole number of the field's width.
bool IsWholeNumber(const TiXmlElement* element, const char* name, bool wide)
{
    // The parsed value is thrown away; only whether the conversion throws counts. The wide form is
    // for times in seconds, which can pass the 32-bit range.
    try {
        const std::string text = XmlGetAttr(element, name);
        if (wide)
            StrToInt64(text);
        else
            StrToInt(text);
        return true;
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

// A background byte: only a present number replaces it.
uint32_t ReadColorByte(const TiXmlElement& root, const char* name, uint32_t color, int shift)
{
    const std::string text = XmlGetAttr(&root, name);
    if (text.empty())
        return color;
    try {
        // Only the low 8 bits count, so "300" becomes 44. The old byte is cleared before the new
        // one is put in: 0xFFFFFF with "0" at shift 8 becomes 0xFF00FF.
        const uint32_t byte = static_cast<uint32_t>(StrToInt(text)) & 255u;
        return (color & ~(255u << shift)) | byte << shift;
    } catch (const boost::bad_lexical_cast&) {
        return color;
    }
}

void ReadRoot(const TiXmlElement& root, CMangaDoc& doc)
{
    // Clear runs before the setters, so they act on the new document. The background colour
    // fetched below then serves as the value for each byte the file leaves out.
    doc.Clear(XmlGetInt(root, "width"), XmlGetInt(root, "height"));
    doc.SetDpi(XmlGetInt(root, "dpi"));
    doc.SetCheckerBG(StrToBool(XmlGetAttr(&root, "checkerBG"), true));
    doc.SetCheckerDark(StrToBool(XmlGetAttr(&root, "checkerDark"), false));
    uint32_t background = doc.GetBackgroundColor();
    background = ReadColorByte(root, "bgColorR", background, 16);
    background = ReadColorByte(root, "bgColorG", background, 8);
    background = ReadColorByte(root, "bgColorB", background, 0);
    doc.SetBackgroundColor(background);
}

// StrToInt64 can throw out of here, so the time has to be checked by CheckDocumentSettingsXml
// beforehand. Without a "CreateTime" element the document's own value is left alone and
// m_noCreateTime tells the caller.
void ReadTimes(const TiXmlElement& root, CMangaDoc& doc, TProjectLoadInfo& info)
{
    if (const TiXmlElement* create = XmlGetChild(&root, "CreateTime", 0)) {
        info.m_createTime = StrToInt64(XmlGetAttr(create, "time"));
        doc.SetCreateTime(info.m_createTime);
    } else {
        info.m_noCreateTime = 1;
    }
    if (const TiXmlElement* update = XmlGetChild(&root, "UpdateTime", 0))
        doc.SetRevision(XmlGetInt(*update, "rev"));
}

// A present text read as a real; the default otherwise.
double ReadRealIfPresent(const TiXmlElement& element, const char* name, double value)
{
    return XmlGetAttr(&element, name).empty() ? value : XmlGetReal(element, name);
}

void ReadCenter(const TiXmlElement& element, TSavedSnap& snap)
{
    // Read as a real and then truncated, so a fractional "12.7" is taken as 12 instead of being
    // refused.
    snap.m_centerX = TruncToInt32(ReadRealIfPresent(element, "x", 0.0));
    snap.m_centerY = TruncToInt32(ReadRealIfPresent(element, "y", 0.0));
}

void ReadVanishPoints(const TiXmlElement& element, TSavedSnap& snap)
{
    const std::vector<const TiXmlElement*> points = XmlChildren(&element, "point");
    // Keeps the loop inside m_vanish. A set with more points is still read up to the limit here
    // and is then refused by IsUsableSnap.
    const int count = std::min(static_cast<int>(points.size()), static_cast<int>(TSavedSnap::kVanishPoints));
    for (int i = 0; i < count; ++i) {
        const TiXmlElement* point = points[static_cast<size_t>(i)];
        snap.m_vanish[i].x = ReadRealIfPresent(*point, "x", 0.0);
        snap.m_vanish[i].y = ReadRealIfPresent(*point, "y", 0.0);
        // Raised only after both coordinates are in. If the second point's "y" does not parse, the
        // count stays 1 although its "x" is already stored.
        snap.m_vanishCount = i + 1;
    }
}

void ReadCurvePoints(const TiXmlElement& element, TSavedSnap& snap)
{
    snap.m_ellipse = XmlIsTrue(element, "ellipse") ? 1 : 0;
    // Both coordinates are converted before the point is added, so a bad number never leaves half
    // a point in the curve.
    for (const TiXmlElement* point : XmlChildren(&element, "point"))
        snap.m_curve.emplace_back(XmlGetReal(*point, "x"), XmlGetReal(*point, "y"));
}

// Fills the record from the element; a number that does not parse ends
// the reading with the fields read so far.
void ReadSnapFields(const TiXmlElement& element, TSavedSnap& snap)
{
    snap.m_name = XmlGetAttrW(&element, "name");
    const std::string type = XmlGetAttr(&element, "type");
    // The "para" branch sets no kind and keeps the one a new record has, as does an unknown or
    // missing type.
    if (type == "para") {
        snap.m_angle = ReadRealIfPresent(element, "rad", 0.0);
    } else if (type == "radial" || type == "circle") {
        // The kind is set before the numbers are read, here and in the branches below, so a set
        // cut short by a bad number still has its type.
        snap.m_kind = type == "radial" ? SNAP_RADIAL : SNAP_CIRCLE;
        ReadCenter(element, snap);
    } else if (type == "vanish") {
        snap.m_kind = SNAP_VANISH;
        ReadVanishPoints(element, snap);
    } else if (type == "curve") {
        snap.m_kind = SNAP_CURVE;
        ReadCurvePoints(element, snap);
    }
}

// A set read from a file is kept only when its points fit its ruler (the
// number reader already refuses values that are not finite).
bool IsUsableSnap(const TiXmlElement& element, const TSavedSnap& snap)
{
    // Counts the elements and not m_vanishCount, which ReadVanishPoints caps at the limit and so
    // could not show that there were too many.
    return snap.m_kind != SNAP_VANISH || XmlCountChildren(&element, "point") <= TSavedSnap::kVanishPoints;
}

void ReadSnaps(const TiXmlElement& root, CMangaDoc& doc)
{
    std::vector<TSavedSnap>& snaps = doc.GetSavedSnaps();
    snaps.clear();
    const TiXmlElement* list = XmlGetChild(&root, "Snaps", 0);
    for (const TiXmlElement* child : XmlChildren(list, "Snap")) {
        // The limit is on sets kept, not on elements seen, so an unusable one does not use up a
        // place.
        if (snaps.size() >= kMaxSnapsRead)
            break;
        TSavedSnap snap;
        const TiXmlElement& element = *child;
        try {
            // An exception ends only this set's reading. What was filled in by then is still
            // judged by IsUsableSnap and may be kept.
            ReadSnapFields(element, snap);
        } catch (const boost::bad_lexical_cast&) {
        }
        if (IsUsableSnap(element, snap))
            snaps.push_back(snap);
    }
}

// Unlike ReadColorByte this has no handler, so a number that does not parse ends the whole guide's
// reading in ReadGuides, and the colours after it keep their defaults.
uint32_t ReadGuideByte(const TiXmlElement& element, const char* name, uint32_t color, int shift)
{
    if (XmlGetAttr(&element, name).empty())
        return color;
    const uint32_t byte = static_cast<uint32_t>(XmlGetTruncated(element, name)) & 255u;
    return (color & ~(255u << shift)) | byte << shift;
}

void ReadGuideFields(const TiXmlElement& element, TGuide& guide)
{
    if (!XmlGetAttr(&element, "dir").empty())
        guide.m_direction = XmlGetInt(element, "dir");
    // The guide's present position is passed as the default, so a missing "pos" changes nothing.
    guide.m_position = ReadRealIfPresent(element, "pos", guide.m_position);
    guide.m_color = ReadGuideByte(element, "colorR", guide.m_color, 16);
    guide.m_color = ReadGuideByte(element, "colorG", guide.m_color, 8);
    guide.m_color = ReadGuideByte(element, "colorB", guide.m_color, 0);
}

void ReadGuides(const TiXmlElement& root, CMangaDoc& doc)
{
    std::vector<TGuide>& guides = doc.GetGuides();
    guides.clear();
    const TiXmlElement* list = XmlGetChild(&root, "Guides", 0);
    for (const TiXmlElement* element : XmlChildren(list, "Guide")) {
        TGuide guide;
        try {
            ReadGuideFields(*element, guide);
        } catch (const boost::bad_lexical_cast&) {
        }
        // A guide is added even after a parse error, with the fields read so far and defaults for
        // the rest, so the number of guides matches the number of elements.
        guides.push_back(guide);
    }
}

// A profile whose entry cannot be read, or whose type is neither "rgb" nor "cmyk", is skipped and
// loading goes on.
void ReadProfile(const TiXmlElement& element, CColorManager& colors, CChunkReader& reader)
{
    TChunkHeader header;
    uint8_t* data = nullptr;
    if (reader.ReadChunk(XmlGetAttr(&element, "bin"), header, data) && data != nullptr) {
        const std::string type = XmlGetAttr(&element, "type");
        const size_t size = static_cast<size_t>(header.m_rawSize);
        if (type == "rgb")
            colors.LoadRgbProfile(data, size);
        else if (type == "cmyk")
            colors.LoadCmykProfile(data, size);
    }
    // Reached on every path; data starts as null and std::free accepts null, so a failed read
    // needs no case of its own.
    std::free(data);
}

void ReadProfiles(const TiXmlElement& root, CColorManager& colors, CChunkReader& reader)
{
    // Without the element the colour manager keeps its current settings. With it, each missing
    // flag gets the default given below.
    const TiXmlElement* list = XmlGetChild(&root, "ICCProfiles", 0);
    if (list == nullptr)
        return;
    colors.SetEnabled(StrToBool(XmlGetAttr(list, "enabled"), false));
    colors.SetCmykView(StrToBool(XmlGetAttr(list, "cmykView"), false));
    colors.SetBlackPoint(StrToBool(XmlGetAttr(list, "blackPoint"), true));
    const std::string intent = XmlGetAttr(list, "renderingIntent");
    // The bound of 4 must match the length of kIntentNames. A name not in the table leaves the
    // rendering intent as it was.
    for (int32_t i = 0; i < 4; ++i) {
        if (intent == kIntentNames[i])
            colors.SetRenderingIntent(i);
    }
    for (const TiXmlElement* profile : XmlChildren(list, "ICCProfile"))
        ReadProfile(*profile, colors, reader);
}

void ReadComicGuide(const TiXmlElement& root, CMangaDoc& doc)
{
    const TiXmlElement* element = XmlGetChild(&root, "ComicGuide", 0);
    if (element == nullptr)
        return;
    // Set before the fields are read, so a guide cut short by a bad number still counts as
    // configured and is written again by the next save.
    doc.GetComicGuide().m_configured = 1;
    try {
        ReadComicGuideXml(doc.GetComicGuide(), element);
    } catch (const boost::bad_lexical_cast&) {
    }
}

void ReadAnimationFields(const TiXmlElement& element, CMangaAnime& anime)
{
    const std::string enabled = XmlGetAttr(&element, "enabled");
    // "onionSkin" is consulted only when "enabled" is missing or empty; if both are present,
    // "enabled" decides.
    anime.SetEnabled(StrToBool(enabled.empty() ? XmlGetAttr(&element, "onionSkin") : enabled, false));
    anime.SetShowNextPrev(StrToBool(XmlGetAttr(&element, "showNextPrev"), true));
    anime.SetShowNextPrevLoop(StrToBool(XmlGetAttr(&element, "showNextPrevLoop"), false));
    anime.SetBaseLayer(StrToBool(XmlGetAttr(&element, "baseLayer"), false));
    anime.SetFps(StrToIntDef(XmlGetAttr(&element, "fps"), 24));
}

void ReadAnimation(const TiXmlElement& root, CMangaAnime* anime)
{
    const TiXmlElement* element = XmlGetChild(&root, "Animation", 0);
    if (element == nullptr || anime == nullptr)
        return;
    try {
        ReadAnimationFields(*element, *anime);
    } catch (const boost::bad_lexical_cast&) {
    }
}

} // namespace

void SetProjectClock(TProjectClock clock)
{
    // Null brings the system clock back, which is how a caller undoes a replacement.
    g_clock = clock != nullptr ? clock : SystemClock;
}

// Besides filling root it changes the document: WriteTimes may set the creation time and raises
// the revision. False means that at least one entry was not written, although the elements are all
// there.
bool WriteDocumentSettingsXml(TiXmlElement& root, CMangaDoc& doc, CChunkWriter& writer)
{
    WriteRootAttributes(root, doc);
    WriteTimes(root, doc);
    // Kept in a variable instead of returned at once, so the remaining settings are still written.
    // WriteProfiles below stands on the left of && for the same reason.
    bool written = WriteThumb(root, doc, writer);
    TiXmlElement& snaps = XmlAppendChild(root, "Snaps");
    for (const TSavedSnap& snap : doc.GetSavedSnaps())
        WriteSnap(snaps, snap);
    WriteGuides(root, doc.GetGuides());
    if (doc.GetColorManager() != nullptr)
        written = WriteProfiles(root, *doc.GetColorManager(), writer) && written;
    // The element's presence is itself the flag: it is written only for a configured guide, and
    // ReadComicGuide sets m_configured when it finds one.
    if (doc.GetComicGuide().m_configured)
        WriteComicGuideXml(doc.GetComicGuide(), &XmlAppendChild(root, "ComicGuide"));
    if (doc.GetAnime() != nullptr)
        WriteAnimation(root, *doc.GetAnime());
    return written;
}

// Changes nothing, so a caller can refuse a bad file before ReadRoot clears the document. It must
// cover each number that ReadRoot and ReadTimes read without a handler; a new one there needs a
// test here.
bool CheckDocumentSettingsXml(const TiXmlElement& root)
{
    const TiXmlElement* create = XmlGetChild(&root, "CreateTime", 0);
    const TiXmlElement* update = XmlGetChild(&root, "UpdateTime", 0);
    for (const char* name : {"width", "height", "dpi"}) {
        if (!IsWholeNumber(&root, name, false))
            return false;
    }
    return IsWholeNumber(create, "time", true) && IsWholeNumber(update, "rev", false);
}

void ReadDocumentSettingsXml(const TiXmlElement& root, CMangaDoc& doc, CChunkReader& reader, TProjectLoadInfo& info)
{
    // Comes first because it clears the document; the other readers then fill in what follows. The
    // profiles need a reader already set to the file's binary part.
    ReadRoot(root, doc);
    ReadTimes(root, doc, info);
    ReadSnaps(root, doc);
    ReadGuides(root, doc);
    if (doc.GetColorManager() != nullptr)
        ReadProfiles(root, *doc.GetColorManager(), reader);
    ReadComicGuide(root, doc);
    ReadAnimation(root, doc.GetAnime());
}

} // namespace vask
