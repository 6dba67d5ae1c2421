/*
 * Saves a document in two parts: an XML tree for the settings and layer attributes, and a chunk
 * file for the bulk data. WriteProjectXml opens the chunk writer or borrows the caller's, then
 * walks the layers by index, and WriteLayer fills one element while its image, mask and materials
 * go to entries named after that index. A failed entry does not stop the walk, but the results are
 * combined and the XML file is printed only when no failure was found. An own chunk file is closed
 * last, and a failure leaves its code in the save info.
 */
#include "_manga/project/project_xml.h"

#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/profiling.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/pixel/blend.h"
#include "_manga/project/layer_pixels.h"
#include "_manga/project/materials_xml.h"
#include "_manga/project/pen_strokes_xml.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_settings_xml.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/project/text_object_xml.h"
#include "_manga/project/vector_objects_xml.h"

#include <tinyxml.h>

#include <memory>
#include <random>
#include <string>

namespace vask {

namespace {

// Profiling slot of pixel encoding.
const int kLayerEncodeSlot = 42;

// Indexed by the layer kind, so the order is part of the file format: kind 7 is stored as
// "vector". Index 0 is a filler because kinds start at 1.
const char* const kKindTypes[] = {"", "1bpp", "8bpp", "gray16", "32bpp", "64bpp", "folder", "vector", "text", "pen",
                                  "adjustment"};
// Indexed by m_halftoneType; the 0..3 check in WriteHalftoneAttributes must follow the length of
// this table.
const char* const kHalftoneNames[] = {"none", "circle", "xline", "yline"};

// Writes nothing for false, so a missing attribute stands for false.
void SetIfTrue(TiXmlElement& element, const char* name, bool value)
{
    if (value)
        XmlSetAttrBool(element, name, true);
}

// Writes nothing for zero, so a missing attribute stands for 0.
void SetIfNotZero(TiXmlElement& element, const char* name, int32_t value)
{
    if (value != 0)
        XmlSetAttrInt(element, name, value);
}

void WriteCommonAttributes(TiXmlElement& e, const CMangaLayer& layer)
{
    const TLayerProp& prop = layer.GetProp();
    XmlSetAttrW(&e, "name", layer.GetName());
    XmlSetAttrInt(e, "width", layer.GetWidth());
    XmlSetAttrInt(e, "height", layer.GetHeight());
    XmlSetAttrText(e, "mode", GetBlendModeName(layer.GetMode()));
    XmlSetAttrInt(e, "alpha", layer.GetAlpha());
    XmlSetAttrInt(e, "id", layer.GetId());
    XmlSetAttrInt(e, "parentId", layer.GetParentId());
    // Visibility works the other way round from the SetIfTrue flags: only a hidden layer is
    // marked, and a missing attribute means visible.
    if (!layer.IsVisible())
        XmlSetAttrBool(e, "visible", false);
    SetIfNotZero(e, "ofsx", layer.GetOfsX());
    SetIfNotZero(e, "ofsy", layer.GetOfsY());
    SetIfTrue(e, "protectAlpha", layer.IsProtectAlpha());
    SetIfTrue(e, "locked", layer.IsLocked());
    SetIfTrue(e, "clipping", layer.IsClipping());
    if (layer.IsMasking()) {
        XmlSetAttrBool(e, "masking", true);
        XmlSetAttrInt(e, "maskingType", layer.GetMaskingType());
    }
    SetIfTrue(e, "draft", layer.IsDraft());
    // In mode 3 the flag is written whether true or false; in the other modes it is left out
    // altogether.
    if (layer.GetMode() == 3)
        XmlSetAttrBool(e, "lumi", prop.m_lumi != 0);
    // One frame is the unwritten default, so a missing "frameNum" stands for 1.
    if (layer.GetFrameNum() != 1)
        XmlSetAttrInt(e, "frameNum", layer.GetFrameNum());
}

void WriteEffectAttributes(TiXmlElement& e, CMangaLayer& layer)
{
    const CLayerEffect& effect = layer.GetEffect();
    if (!effect.HasEdgeEffect())
        return;
    // Effect 1 is "wcEdge"; whatever else HasEdgeEffect accepts is stored as "wcEdge2".
    XmlSetAttrText(e, "effect", effect.GetEffect() == 1 ? "wcEdge" : "wcEdge2");
    XmlSetAttrInt(e, "wcEdgePx", effect.GetEdgePx());
    XmlSetAttrInt(e, "wcEdgeAlpha", effect.GetEdgeAlpha());
    SetIfTrue(e, "wcEdgeIgnore", effect.GetEdgeIgnore());
}

void WriteHalftoneAttributes(TiXmlElement& e, const CMangaLayer& layer)
{
    const TLayerProp& prop = layer.GetProp();
    XmlSetAttrText(e, "color", UIntToHex(layer.GetColor(), 8));
    // A type outside the name table gets no attribute, which also keeps the index inside the
    // array.
    if (prop.m_halftoneType >= 0 && prop.m_halftoneType <= 3)
        XmlSetAttrText(e, "halftoneType", kHalftoneNames[prop.m_halftoneType]);
    XmlSetAttrInt(e, "halftoneLine", prop.m_halftoneLine);
    if (prop.m_halftoneDensityType == 1) {
        XmlSetAttrText(e, "halftoneDensityType", "fixed");
        XmlSetAttrInt(e, "halftoneDensityValue", prop.m_halftoneDensityValue);
    }
}

// Compacts the raster bitmap (uniform tiles become their value), unless
// only changed layers are written and this one is not, and writes its entry.
bool WriteRasterPixels(CMangaLayer& layer, CChunkWriter& writer, const std::string& name, const TProjectSaveInfo& info)
{
    // The condition covers the whole "only modified and not needing a save" test, so an unchanged
    // layer switches on 0 and skips Optimize whatever its kind is.
    switch (info.m_onlyModified && !layer.NeedsSave() ? 0 : layer.GetKind()) {
    case 0:
        break;
    case 1:
        layer.m_image1.Optimize();
        break;
    case 2:
        layer.m_image8.Optimize();
        break;
    case 3:
        layer.m_image16.Optimize();
        break;
    case 4:
        layer.m_image32.Optimize();
        break;
    // Kind 5 ends up here, since WriteKindParts calls this function for kinds 1 to 5 only.
    default:
        layer.m_image64.Optimize();
        break;
    }
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kLayerEncodeSlot);
    // Runs for an unchanged layer too; info goes along so that the callee knows which kind of save
    // this is.
    const bool written = WriteLayerPixels(writer, name, layer, info);
    timer.Stop(kLayerEncodeSlot);
    return written;
}

// A text layer is stored twice: as the editable text object with its offset in the XML, and
// through WriteLayerPixels under the same "img" name a raster layer uses.
bool WriteTextLayer(TiXmlElement& e, CMangaLayer& layer, CChunkWriter& writer, const std::string& name,
                    const TProjectSaveInfo& info)
{
    CLayerText& text = layer.GetText();
    WriteTextObject(&e, text.GetTextObject());
    XmlSetAttrInt(e, "tofsx", text.GetOfsX());
    XmlSetAttrInt(e, "tofsy", text.GetOfsY());
    XmlSetAttrBool(e, "taa", text.GetTextObject().m_antiAlias);
    XmlSetAttrText(e, "color", UIntToHex(text.GetTextObject().m_color, 8));
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kLayerEncodeSlot);
    const bool written = WriteLayerPixels(writer, name, layer, info);
    timer.Stop(kLayerEncodeSlot);
    return written;
}

// The kind's own attributes, children and entries; false when an entry failed.
bool WriteKindParts(TiXmlElement& e, CMangaLayer& layer, int index, CChunkWriter& writer,
                    const TProjectSaveInfo& info)
{
    // Must be the name WriteLayer puts into "bin" and passes to SetEntryCrc, or the XML would
    // point at another entry.
    const std::string image = LayerEntryName(index, "img");
    switch (layer.GetKind()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        const bool written = WriteRasterPixels(layer, writer, image, info);
        // The colour attributes are set even when the pixels failed; the result is only handed on,
        // and WriteProjectXml then drops the whole tree.
        if (layer.IsKind8())
            WriteHalftoneAttributes(e, layer);
        else if (layer.IsKind1())
            XmlSetAttrText(e, "color", UIntToHex(layer.GetColor(), 8));
        return written;
    }
    case 7:
        return WriteVectorObjects(layer, &e, &writer, LayerEntryName(index, "vector"));
    case 8:
        return WriteTextLayer(e, layer, writer, image, info);
    case 9:
        // Pen strokes live in the XML alone, so there is no entry here that could fail.
        WritePenStrokesXml(layer, &XmlAppendChild(e, "Pen"));
        return true;
    // Folders (6) and adjustment layers (10) have no parts of their own and count as written.
    default:
        return true;
    }
}

// "binCrc": the CRC-32 of the named entry's payload, as this save streamed
// it or as the caller that adds the entry itself gives it; nothing when
// neither knows it.
void SetEntryCrc(TiXmlElement& e, const std::string& name, const CChunkWriter& writer,
                 const TProjectSaveInfo& info)
{
    uint32_t crc = 0;
    // The caller's value is looked up first and wins over one the writer streamed under the same
    // name.
    const auto kept = info.m_keptCrcs.find(name);
    if (kept != info.m_keptCrcs.end())
        crc = kept->second;
    else if (!writer.GetStreamedCrc(name, crc))
        return;
    XmlSetAttrText(e, "binCrc", UIntToHex(crc, 8));
}

// 128 random bits in hex, fresh for every save.
std::string NewSaveId()
{
    std::random_device device;
    std::string id;
    // Four 32-bit draws of 8 digits each make an id of 32 characters.
    for (int i = 0; i < 4; ++i)
        id += UIntToHex(static_cast<uint32_t>(device()), 8);
    return id;
}

// The "Layer" element of the layer at index; false when one of its entries
// could not be written.
bool WriteLayer(TiXmlElement& layers, CMangaLayer& layer, int index, CChunkWriter& writer,
                const TProjectSaveInfo& info)
{
    // The element is already linked into the tree, so what is set through this reference lands in
    // the document.
    TiXmlElement& e = XmlAppendChild(layers, "Layer");
    WriteCommonAttributes(e, layer);
    if (layer.IsFolder())
        XmlSetAttrBool(e, "folderOpen", layer.IsFolderOpen());
    WriteEffectAttributes(e, layer);
    if (layer.IsVector()) {
        XmlSetAttrInt(e, "vectorCount", layer.GetVectorList().GetObjectCounter());
        XmlSetAttrText(e, "aa", AaModeToName(layer.GetAa()));
    }
    if (layer.GetMaterials().HasItems())
        WriteMaterials(layer, &e, writer, LayerEntryName(index, "overlay"));
    // A layer without a mask gives true here, so the result starts out as a success.
    bool written = WriteLayerMaskXml(layer, &e, writer, LayerEntryName(index, "mask"), info);
    if (layer.GetUiColor() != 0)
        XmlSetAttrText(e, "uiColor", ColorToStr(layer.GetUiColor()));
    XmlSetAttrText(e, "binType", "2");
    // Set for layers of every kind, including those that store no "img" entry.
    XmlSetAttrText(e, "bin", LayerEntryName(index, "img"));
    // The call stands left of && on purpose: after a failed mask the kind's parts are still
    // written, and the earlier failure is still kept.
    written = WriteKindParts(e, layer, index, writer, info) && written;
    // Has to follow WriteKindParts, because the writer can give a streamed CRC only once the entry
    // has gone through it.
    SetEntryCrc(e, LayerEntryName(index, "img"), writer, info);
    const int32_t kind = layer.GetKind();
    // TinyXML changes an existing attribute in place and appends a new one, so removing "type"
    // first makes it the last attribute of the element.
    e.RemoveAttribute("type");
    XmlSetAttrText(e, "type", LayerTypeName(kind));
    return written;
}

// Builds the whole text in memory before the file is opened. Single writes are not checked;
// IsWriteFailed, asked after Close, answers for the file as a whole.
bool PrintXmlPart(const TiXmlDocument& document, const WString& path)
{
    const std::string text = XmlPrintDocument(document);
    CFile file;
    if (!file.OpenWrite(path))
        return false;
    if (!text.empty())
        file.Write(text.data(), static_cast<int>(text.size()));
    file.Close();
    return !file.IsWriteFailed();
}

// Always returns false, so a caller can record the error and leave in one statement.
bool FailWrite(TProjectSaveInfo& info, uint32_t error)
{
    info.m_error = error;
    return false;
}

} // namespace

// The index is the layer's position in the document, not its id: the image at position 3 is
// "layer3img", and a layer that moves gets another name.
std::string LayerEntryName(int index, const char* suffix)
{
    return "layer" + IntToStr(index) + suffix;
}

// Kinds outside 1..10 give an empty string; the upper bound must follow the last index of
// kKindTypes.
const char* LayerTypeName(int32_t kind)
{
    return kind >= 1 && kind <= 10 ? kKindTypes[kind] : "";
}

// Modes other than 1 and 2 all become "each", which AaModeFromName turns into 0.
const char* AaModeToName(int32_t mode)
{
    return mode == 1 ? "on" : mode == 2 ? "off" : "each";
}

// Unknown or empty names fall back to 0, the same as "each".
int32_t AaModeFromName(const std::string& name)
{
    return name == "on" ? 1 : name == "off" ? 2 : 0;
}

bool WriteLayerMaskXml(CMangaLayer& layer, TiXmlElement* layerElement, CChunkWriter& writer, const std::string& name,
                       const TProjectSaveInfo& info)
{
    const CLayerMask* mask = layer.GetMask();
    // Having no mask is a success and leaves no "LayerMask" element behind.
    if (mask == nullptr)
        return true;
    // Owned here until LinkEndChild takes it over at the end, so an early exit would not leak it.
    std::unique_ptr<TiXmlElement> element(new TiXmlElement("LayerMask"));
    XmlSetAttrInt(*element, "width", mask->m_image.m_width);
    XmlSetAttrInt(*element, "height", mask->m_image.m_height);
    SetIfNotZero(*element, "ofsx", mask->GetOfsX());
    SetIfNotZero(*element, "ofsy", mask->GetOfsY());
    // "link" and "enabled" are written only when off, so a missing attribute stands for on.
    if (layer.GetProp().m_maskLinked == 0)
        XmlSetAttrBool(*element, "link", false);
    if (mask->m_enabled == 0)
        XmlSetAttrBool(*element, "enabled", false);
    XmlSetAttrText(*element, "binType", "2");
    XmlSetAttrText(*element, "bin", name);
    const bool written = WriteLayerMaskPixels(writer, name, layer, info);
    // Comes after the pixels for the same reason as in WriteLayer: the CRC is known only once the
    // entry was streamed.
    SetEntryCrc(*element, name, writer, info);
    layerElement->LinkEndChild(element.release());
    return written;
}

bool WriteProjectXml(CMangaDoc& doc, const WString& xmlPath, const WString& binPath, TProjectSaveInfo& info)
{
    CChunkWriter ownWriter;
    // With a writer from the caller, binPath is not used and the writer stays open on return, so
    // closing it is the caller's part.
    const bool ownsWriter = info.m_binWriter == nullptr;
    if (ownsWriter && !ownWriter.Open(binPath))
        return FailWrite(info, PROJECT_SAVE_BIN_OPEN_FAILED);
    CChunkWriter& writer = ownsWriter ? ownWriter : *info.m_binWriter;

    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    std::unique_ptr<TiXmlElement> root(new TiXmlElement("Ostrel"));
    bool written = WriteDocumentSettingsXml(*root, doc, writer);
    // The id goes both into the root element and back through info, so the caller knows which save
    // it belongs to.
    info.m_saveId = NewSaveId();
    XmlSetAttrText(*root, "saveId", info.m_saveId);
    TiXmlElement& layers = XmlAppendChild(*root, "Layers");
    const int count = doc.GetLayerCount();
    // A document without layers stores -1 as its active index.
    XmlSetAttrInt(layers, "active", count > 0 ? doc.GetCurrentIndex() : -1);
    for (int index = 0; index < count; ++index) {
        SetProgressRows(info.m_progress, index, count);
        // WriteLayer stands before &&, so the remaining layers are still written after one has
        // failed.
        written = WriteLayer(layers, *doc.GetLayer(index), index, writer, info) && written;
    }
    // HasFailed also catches writer errors that no result above carried, such as those of
    // WriteMaterials, whose call adds nothing to written. On this return root still owns the tree
    // and frees it.
    if (!written || writer.HasFailed())
        return FailWrite(info, PROJECT_SAVE_PIXELS_FAILED);
    document.LinkEndChild(root.release());
    if (!PrintXmlPart(document, xmlPath))
        return FailWrite(info, PROJECT_SAVE_XML_WRITE_FAILED);
    // Closing can fail as well, and the save then counts as failed although the XML file is
    // already in place.
    if (ownsWriter && !ownWriter.Close())
        return FailWrite(info, PROJECT_SAVE_BIN_CLOSE_FAILED);
    return true;
}

} // namespace vask
