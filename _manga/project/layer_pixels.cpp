/*
 * Moves layer images and masks between memory and the chunks of the binary part. Both writers pass
 * through SkipsLayer and then WriteTileStreamEntry, which streams the tiles behind a reserved
 * header and fills that header in last. ReadLayerMask goes the other way: it takes size, entry
 * name and flags from the XML, fetches the chunk and has DecodeMaskPayload fill the image and
 * rebuild its levels.
 */
#include "_manga/project/layer_pixels.h"

#include "_manga/core/chunk.h"
#include "_manga/core/lexical.h"
#include "_manga/core/profiling.h"
#include "_manga/core/rect.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/tile_rows.h"
#include "_manga/project/tile_stream.h"
#include "_manga/raster/list_draw.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <vector>

namespace vask {

namespace {

// Profiling slot of pixel decoding.
const int kDecodeProfileSlot = 41;

// These numbers are compared with the "binType" attribute of stored files, so they must keep their
// values.
enum TPixelPayload { PAYLOAD_ROWS = 1, PAYLOAD_TILE_STREAM = 2 };

// A skipped layer makes the writers return true, so their result alone does not tell that an entry
// exists.
bool SkipsLayer(const CMangaLayer& layer, const TProjectSaveInfo& info)
{
    return !info.m_writePixels || (info.m_onlyModified && !layer.NeedsSave());
}

// One stored chunk whose payload the tile encoder streams into the file,
// keeping the tiles of the entry's earlier payload that did not change.
template <class TTile>
bool WriteTileStreamEntry(CChunkWriter& writer, const std::string& name, const TTile& image,
                          const TProjectSaveInfo& info)
{
    // Declared before reuse, hence destroyed after it: the bytes given to Index outlive the object
    // that indexed them.
    std::vector<uint8_t> previous;
    CTileStreamReuse reuse;
    const bool reusing = info.m_previousPayload && info.m_previousPayload(name, previous);
    if (reusing)
        reuse.Index(previous.data(), static_cast<int64_t>(previous.size()), image.m_tilesX, image.m_tilesY);
    CFile& file = writer.GetFile();
    int64_t headerPosition = 0;
    // The payload size is known only once the tiles are out, so room for the header is kept first.
    // A payload running from position 1000 to 5096 gives 4096, which WriteHeaderAt then puts into
    // the reserved place.
    writer.ReserveHeader(headerPosition);
    const int64_t start = file.GetPosition();
    const bool encoded = WriteTileStream(image, file, info.m_zlibTiles, reusing ? &reuse : nullptr);
    const int64_t size = file.GetPosition() - start;
    // The order matters: the limit is checked before size is narrowed to int, and a failed or
    // oversized payload never gets its header filled in.
    return encoded && size <= kChunkMaxRawSize && writer.WriteHeaderAt(headerPosition, static_cast<int>(size), name);
}

// An attribute as an integer; absent or not a number gives the default.
int ReadIntAttr(const TiXmlElement* element, const char* attribute, int defaultValue)
{
    // Covers both cases: StrToIntDef supplies the default for an absent text, the handler for one
    // that is not a number.
    try {
        return StrToIntDef(XmlGetAttr(element, attribute), defaultValue);
    } catch (const boost::bad_lexical_cast&) {
        return defaultValue;
    }
}

// False when the payload did not decode whole.
bool DecodeMaskPayload(CLayerMask& mask, int payloadType, const uint8_t* data, int size)
{
    CProfileTimer& timer = GetProfileTimer();
    timer.Start(kDecodeProfileSlot);
    // An unknown payload type decodes nothing and still counts as whole.
    bool whole = true;
    if (payloadType == PAYLOAD_ROWS)
        whole = ReadTileRows(mask.m_image, data, size);
    else if (payloadType == PAYLOAD_TILE_STREAM)
        whole = ReadTileStream(mask.m_image, data, size);
    timer.Stop(kDecodeProfileSlot);
    // Done even after a partial decode, since the pixels that were read stay and the reduced
    // levels must agree with them.
    mask.ResizeLevels();
    mask.UpdateReductions();
    return whole;
}

} // namespace

bool WriteLayerPixels(CChunkWriter& writer, const std::string& name, CMangaLayer& layer,
                      const TProjectSaveInfo& info)
{
    if (SkipsLayer(layer, info))
        return true;
    // Each kind keeps its pixels in its own member, apart from 4 and 8, which share m_image32.
    // Another kind returns true with no entry written.
    switch (layer.GetKind()) {
    case 1:
        return WriteTileStreamEntry(writer, name, layer.m_image1, info);
    case 2:
        return WriteTileStreamEntry(writer, name, layer.m_image8, info);
    case 3:
        return WriteTileStreamEntry(writer, name, layer.m_image16, info);
    case 4:
    case 8:
        return WriteTileStreamEntry(writer, name, layer.m_image32, info);
    case 5:
        return WriteTileStreamEntry(writer, name, layer.m_image64, info);
    default:
        return true;
    }
}

bool WriteLayerMaskPixels(CChunkWriter& writer, const std::string& name, CMangaLayer& layer,
                          const TProjectSaveInfo& info)
{
    // HasMask is tested before GetMask is dereferenced below.
    if (SkipsLayer(layer, info) || !layer.HasMask())
        return true;
    return WriteTileStreamEntry(writer, name, layer.GetMask()->m_image, info);
}

bool ReadLayerMask(CMangaLayer& layer, const TiXmlElement* layerElement, CChunkReader& reader, const std::string&)
{
    const TiXmlElement* element = XmlGetChild(layerElement, "LayerMask", 0);
    if (element == nullptr)
        return true;
    const int payloadType = ReadIntAttr(element, "binType", -1);
    const std::string entry = XmlGetAttr(element, "bin");
    CLayerMask* mask = layer.CreateMask(false);
    if (mask == nullptr)
        return true;
    int32_t width = ReadIntAttr(element, "width", 1);
    int32_t height = ReadIntAttr(element, "height", 1);
    ClampImageSize(width, height);
    // CreateMask may hand back a mask that was already there, so its old pixels are cleared before
    // the stored size is applied.
    mask->m_image.Clear();
    mask->m_image.Resize(width, height);
    TChunkHeader header;
    const uint8_t* data = nullptr;
    bool whole = true;
    // A missing entry leaves whole true: the mask stays without decoded pixels, and its offsets
    // and flags are still read.
    if (reader.ReadChunkKept(entry, header, data) && data != nullptr)
        whole = DecodeMaskPayload(*mask, payloadType, data, header.m_rawSize);
    // The box takes the mask's size after clamping, so the offset is held against the real extent
    // and not the raw attributes.
    TRect box(ReadIntAttr(element, "ofsx", 0), ReadIntAttr(element, "ofsy", 0), mask->GetWidth(), mask->GetHeight());
    HoldFarEdgesByPosition(box);
    mask->SetOfs(box.x, box.y);
    // Both flags default to on when their attribute is absent, and they are set even if decoding
    // failed.
    layer.m_prop.m_maskLinked = StrToBool(XmlGetAttr(element, "link"), true) ? 1 : 0;
    mask->m_enabled = StrToBool(XmlGetAttr(element, "enabled"), true) ? 1 : 0;
    return whole;
}

} // namespace vask
