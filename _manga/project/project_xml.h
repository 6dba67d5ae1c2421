// The project XML as a whole: the document settings (project_settings_xml.h)
// and "Layers", one "Layer" element per layer in stack order, whose stack
// index N names the layer's entries in the binary part ("layer" N "img",
// "mask", "overlay" + item, "vector" + object). The writer puts the XML into
// the XML part file and every entry into the binary part file; the reader
// rebuilds a document from an XML part file and the binary part read in
// place from the project file.
//
// Layer kinds and their "type": 1 "1bpp", 2 "8bpp", 3 "gray16", 4 "32bpp",
// 5 "64bpp", 6 "folder", 7 "vector", 8 "text", 9 "pen", 10 "adjustment".
// Kinds 1 to 5 and 8 store their pixels in the entry "bin" names; a 16-bit
// grey layer as the other raster kinds, an adjustment layer by its
// properties alone.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"
#include "_manga/text_render/text_info.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

namespace vask {

class CChunkReader;
class CChunkWriter;
class CFontList;
class CMangaDoc;
class CMangaLayer;
struct TProjectSaveInfo;

// The widest and tallest layer a project file may hold.
constexpr int32_t kMaxProjectLayerSide = 65535;

// Options and report of a project load.
struct TProjectLoadInfo {
    // Every option off, reading the pixels of every layer (-1) once on.
    TProjectLoadInfo();

    int32_t m_noCreateTime;                // out: 1 when no creation time was taken
    int64_t m_createTime;                  // out: the creation time read
    // out: raster and text layers without pixel entry, and layers whose pixel
    // or mask entry did not decode whole (what could be read is loaded)
    std::vector<WString> m_missingLayers;
    // out: vector layers with a text object drawn blank, and text layers
    // whose part on the page was left blank, because even that part needs
    // work images beyond GetTextPixelLimit (edges thousands of pixels wide;
    // CVectorObject::RenderText, CMangaLayer::RenderText)
    std::vector<WString> m_oversizedTexts;
    // out: text layers and text objects (named by their layer) set in a
    // size that is not drawn at the document's resolution
    // (CTextInfo::IsSizeDrawable): they keep what the file holds of their
    // pixels and are drawn anew nowhere
    std::vector<TTextSizeRefusal> m_textSizes;
    // add the file's layers above the current one, with fresh ids (the file's
    // ids only link them to the file's own folders)
    bool m_append;
    bool m_reload;                         // refill the layers of the same ids
    bool m_updateCaches;                   // rebuild reductions and renders after the pixels
    bool m_visibleOnly;                    // pixels of visible layers only
    bool m_loadPixels;                     // read pixel entries at all
    int32_t m_onlyLayer;                   // the only element index whose pixels are read, -1 all
    int32_t m_maxLayerSide;                // a layer element wider or taller is skipped
    std::vector<std::pair<int32_t, WString>> m_layerTimes; // out: (milliseconds, name) per element
    std::string m_saveId;                  // out: the root's "saveId" ("" for none)
};

// Writes the XML part file and the entries (into info.m_binWriter when set,
// else into a binary part file of its own). Every entry write is checked.
// The root gets a fresh "saveId" (also in info.m_saveId), and the elements
// of pixel entries the CRC-32 of their payload in "binCrc" (8 hex digits).
// False with info.m_error: 300 the binary part file cannot be opened, 500
// an entry could not be written (the XML part file is then not written),
// 302 the XML part file cannot be written, 301 closing the binary part file
// reported a failed write. Compacts the bitmaps of the raster layers (with
// m_onlyModified only of those that need saving), fills in a missing
// creation time and counts the save into the revision.
bool WriteProjectXml(CMangaDoc& doc, const WString& xmlPath, const WString& binPath, TProjectSaveInfo& info);

// Reads the XML part (xml, read from the project file chunks has open; at
// most 1 GiB, nested at most 64 deep, freed once parsed) and the entries of
// that file between binStart and binEnd into the document. False, the
// document untouched, when the project file is not binEnd bytes long, when
// the XML part does not parse, when the document's size,
// resolution, creation time or revision is not a number, or when an append
// would pass the document's layer limit (CountLoadableLayers). Fonts are
// handed to the vector-object reader. Throws nothing but std::bad_alloc.
bool ReadProjectXml(CMangaDoc& doc, std::string& xml, CChunkReader& chunks, int64_t binStart, int64_t binEnd,
                    CFontList* fonts, TProjectLoadInfo& info, TProgressFunc progress);

// With a mask: appends the "LayerMask" element and writes the mask entry;
// the entry write's result (true without a mask).
bool WriteLayerMaskXml(CMangaLayer& layer, TiXmlElement* layerElement, CChunkWriter& writer,
                       const std::string& name, const TProjectSaveInfo& info);
// The edge effect of a 32 or 64-bit layer; sets updateCaches when one is read.
void ReadLayerEffectXml(const TiXmlElement* layerElement, CMangaLayer& layer, bool& updateCaches);

// The layers a load of the "Layers" element (null: none) creates: its
// "Layer" children of a known "type" whose sides are 1..kMaxProjectLayerSide.
int32_t CountLoadableLayers(const TiXmlElement* layers);

// A new layer of the kind (1..10; anything else an adjustment layer) directly
// above the current one at the top level, as the reader adds them; null
// when the stack is full.
CMangaLayer* AddLayerOfKind(CMangaDoc& doc, int32_t kind);

// "layer" + index + suffix: the name of an entry of the layer at that stack
// index ("img", "mask", "overlay", "vector").
std::string LayerEntryName(int index, const char* suffix);

// The "type" of a layer kind (1..10); "" for any other.
const char* LayerTypeName(int32_t kind);

// The layer's anti-alias mode: 1 "on", 2 "off", anything else "each"; and back
// (anything but "on" and "off" gives 0).
const char* AaModeToName(int32_t mode);
int32_t AaModeFromName(const std::string& name);

} // namespace vask
