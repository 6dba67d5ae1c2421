/*
 * Frees, measures and describes one undo record. Every payload pointer may be null, as a record
 * fills only what its kind uses, so the clearing and measuring code goes through all of them
 * without looking at the kind. The name lookup and the debug line work the other way: they go by
 * the kind alone and read the members it uses.
 */
#include "_manga/undo/undo_record.h"

#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/undo/undo_document.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_tiles.h"

namespace vask {

namespace {

// Indexed by TUndoKind, so the order must match the enum: entry 0 is UNDO_ALL and entry 49
// UNDO_LAYER_FLIP. Entry 4 is left empty. A kind added to the enum needs its name at the same
// place here.
const char* const kKindNames[] = {
    "UNDO_ALL", "UNDO_DPI", "UNDO_BG", "UNDO_ROT", "", "UNDO_GUIDE", "UNDO_RECT_64", "UNDO_RECT_32",
    "UNDO_RECT_8", "UNDO_RECT_1", "UNDO_RECT_S", "UNDO_RECT_LM", "UNDO_LAYER", "UNDO_LAYER2", "UNDO_LAYER_SELECT",
    "UNDO_LAYER_INDEX", "UNDO_LAYER_INDEX_RECT", "UNDO_LAYER_LIQUIFY", "UNDO_LAYER_LIQUIFY_DONE", "UNDO_LAYER_ADD",
    "UNDO_LAYER_DELETE", "UNDO_LAYER_CANCEL_FOLDER", "UNDO_LAYER_INSERT", "UNDO_LAYER_INSERT_MANY",
    "UNDO_LAYER_ADD_LM", "UNDO_LAYER_REMOVE_LM", "UNDO_LAYER_MERGE", "UNDO_LAYER_PROP", "UNDO_LAYER_PROP_MANY",
    "UNDO_LAYER_PROP_LM", "UNDO_LAYER_VISIBLES", "UNDO_LAYER_COMBINE_IN_FOLDER", "UNDO_LAYER_MOVE",
    "UNDO_LAYER_MOVE_MANY", "UNDO_LAYER_MOVE_EACH", "UNDO_VECTOR", "UNDO_VECTOR_ADD", "UNDO_VECTOR_DELETE",
    "UNDO_VECTOR_PROP", "UNDO_VECTOR_INSERT", "UNDO_VECTOR_MOVES", "UNDO_VECTOR_ROTATES", "UNDO_MAT_ADD",
    "UNDO_MAT_DELETE", "UNDO_MAT_MOVE", "UNDO_MAT_INSERT", "UNDO_PEN_32", "UNDO_PEN_64", "UNDO_PEN_MOVE",
    "UNDO_LAYER_FLIP",
};

// Present tiles times the bytes of one tile of the image's depth.
template <class TTiled>
int64_t TileCopyBytes(const std::unique_ptr<TTiled>& image, int64_t tileBytes)
{
    if (!image)
        return 0;
    // Tiles that are absent own no pixel buffer and add nothing, so a large but mostly blank image
    // counts little.
    int64_t present = 0;
    for (int32_t n = 0; n < image->m_tileCount; ++n)
        if (image->m_tiles[n] != nullptr)
            ++present;
    return present * tileBytes;
}

template <class TPayload>
int64_t PayloadBytes(const std::unique_ptr<TPayload>& payload)
{
    return payload ? payload->GetMemoryUsage() : 0;
}

int64_t ObjectBytes(const CVectorObject& object)
{
    return static_cast<int64_t>(object.GetMemoryUsage());
}

} // namespace

// Defined here, where the payload classes are complete, as the unique_ptr members need for
// deleting them.
TUndoRecord::TUndoRecord() = default;
TUndoRecord::~TUndoRecord() = default;

// Works for a record of any kind and may be called twice, since resetting a null pointer does
// nothing.
void TUndoRecord::Clear()
{
    caption.clear();
    image64.reset();
    image32.reset();
    image8.reset();
    image1.reset();
    tiles64.reset();
    tiles32.reset();
    tiles16.reset();
    tiles8.reset();
    tiles1.reset();
    docSnap.reset();
    layerSnap.reset();
    layerSnap2.reset();
    vectorObj.reset();
    vectorList.clear();
    prop.reset();
    vectorProp.reset();
    effect.reset();
    stroke.reset();
    props.clear();
    indexes.clear();
    ids.clear();
}

int64_t TUndoRecord::GetMemoryUsage() const
{
    // The tile sizes are 16384 pixels at 8, 4, 1 and one eighth bytes each. An image32 with 3
    // present tiles therefore counts 196608 bytes.
    int64_t bytes = TileCopyBytes(image64, 131072) + TileCopyBytes(image32, 65536) + TileCopyBytes(image8, 16384) +
                    TileCopyBytes(image1, 2048) + PayloadBytes(tiles64) + PayloadBytes(tiles32) +
                    PayloadBytes(tiles16) + PayloadBytes(tiles8) + PayloadBytes(tiles1) + PayloadBytes(docSnap) +
                    PayloadBytes(layerSnap) + PayloadBytes(layerSnap2);
    if (vectorObj)
        bytes += ObjectBytes(*vectorObj);
    // Entries are dereferenced without a test, so the list must not hold null pointers.
    for (const std::unique_ptr<CVectorObject>& object : vectorList)
        bytes += ObjectBytes(*object);
    if (stroke)
        bytes += static_cast<int64_t>(sizeof(TStrokeRecord) + stroke->GetMemoryUsage());
    return bytes;
}

std::string GetUndoKindName(const TUndoRecord& record)
{
    // The bound follows the table's length, so a kind outside it gives an empty name instead of a
    // read past the end.
    if (record.kind < 0 || record.kind >= static_cast<int>(sizeof kKindNames / sizeof kKindNames[0]))
        return std::string();
    return kKindNames[record.kind];
}

// The tests are independent, so one kind can add several parts. UNDO_LAYER_INDEX_RECT gives its
// rectangle and then its indexes, with a comma after each index, the last included: 2 and 5 appear
// as [2, 5, ].
WString DumpUndoRecord(const TUndoRecord& record)
{
    WString text = Utf8ToWString(GetUndoKindName(record));
    const int kind = record.kind;
    // The range relies on the rectangle kinds standing together in the enum, 6 to 11; a kind
    // inserted between them would get a rectangle here too.
    if ((kind >= UNDO_RECT_64 && kind <= UNDO_RECT_LM) || kind == UNDO_LAYER_INDEX_RECT || kind == UNDO_LAYER_LIQUIFY)
        text += u" ,Rect [" + IntToWStr(record.rect.x) + u"," + IntToWStr(record.rect.y) + u"," + IntToWStr(record.rect.w) +
                u"," + IntToWStr(record.rect.h) + u"] ";
    if (kind == UNDO_LAYER || kind == UNDO_LAYER_FLIP)
        text += u" ,Index [" + IntToWStr(record.iparam[0]) + u"] ";
    if (kind == UNDO_LAYER2)
        text += u" ,Index2 [" + IntToWStr(record.iparam[0]) + u"," + IntToWStr(record.iparam[1]) + u"] ";
    if (kind == UNDO_LAYER_INDEX || kind == UNDO_LAYER_INDEX_RECT) {
        text += u" ,Indexes [";
        for (const int index : record.indexes)
            text += IntToWStr(index) + u", ";
        text += u"] ";
    }
    if (kind == UNDO_LAYER_ADD)
        text += u" ,Add " + IntToWStr(record.iparam[0]) + u", Active" + IntToWStr(record.iparam[1]) + u" ";
    if (kind == UNDO_LAYER_DELETE)
        text += u" ,Delete " + IntToWStr(record.iparam[0]) + u" ";
    return text;
}

} // namespace vask
