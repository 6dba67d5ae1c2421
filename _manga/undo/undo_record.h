// One record of the undo history: its kind (TUndoKind, 0..49), the caption
// of the command that pushed it, and the members and payloads its kind uses;
// every pointer owns what it points to and is null when unused. The kind
// names, the memory size a record counts against the history budget and
// the one-line dump of the debug report.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/document/comic_guide.h"
#include "_manga/core/geometry_d.h"
#include "_manga/image/image_fwd.h"
#include "_manga/layer/layer_prop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vask {

class CVectorObject;
class TUndoDocument;
class TUndoLayer;
class TUndoTiles;
class TUndoTiles64;
struct TStrokeRecord;
struct TVectorProp;

enum TUndoKind {
    UNDO_ALL = 0,
    UNDO_DPI,
    UNDO_BG,
    UNDO_ROT,
    UNDO_CANVAS_LC,
    UNDO_GUIDE,
    UNDO_RECT_64,
    UNDO_RECT_32,
    UNDO_RECT_8,
    UNDO_RECT_1,
    UNDO_RECT_S,
    UNDO_RECT_LM,
    UNDO_LAYER,
    UNDO_LAYER2,
    UNDO_LAYER_SELECT,
    UNDO_LAYER_INDEX,
    UNDO_LAYER_INDEX_RECT,
    UNDO_LAYER_LIQUIFY,
    UNDO_LAYER_LIQUIFY_DONE,
    UNDO_LAYER_ADD,
    UNDO_LAYER_DELETE,
    UNDO_LAYER_CANCEL_FOLDER,
    UNDO_LAYER_INSERT,
    UNDO_LAYER_INSERT_MANY,
    UNDO_LAYER_ADD_LM,
    UNDO_LAYER_REMOVE_LM,
    UNDO_LAYER_MERGE,
    UNDO_LAYER_PROP,
    UNDO_LAYER_PROP_MANY,
    UNDO_LAYER_PROP_LM,
    UNDO_LAYER_VISIBLES,
    UNDO_LAYER_COMBINE_IN_FOLDER,
    UNDO_LAYER_MOVE,
    UNDO_LAYER_MOVE_MANY,
    UNDO_LAYER_MOVE_EACH,
    UNDO_VECTOR,
    UNDO_VECTOR_ADD,
    UNDO_VECTOR_DELETE,
    UNDO_VECTOR_PROP,
    UNDO_VECTOR_INSERT,
    UNDO_VECTOR_MOVES,
    UNDO_VECTOR_ROTATES,
    UNDO_MAT_ADD,
    UNDO_MAT_DELETE,
    UNDO_MAT_MOVE,
    UNDO_MAT_INSERT,
    UNDO_PEN_32,
    UNDO_PEN_64,
    UNDO_PEN_MOVE,
    // A whole-layer flip that is its own inverse, undone and redone by
    // flipping again: iparam[0] the layer index, iparam[1] 1 for a mirror,
    // 0 upside down.
    UNDO_LAYER_FLIP,
};

// The effect settings of a layer property record.
struct TUndoEffect {
    int32_t m_effect = 0;
    int32_t m_edgeWidth = 0;
    int32_t m_edgeAlpha = 0;
    bool m_ignore = false;
};

struct TUndoRecord {
    TUndoRecord();
    ~TUndoRecord();
    TUndoRecord(const TUndoRecord&) = delete;
    TUndoRecord& operator=(const TUndoRecord&) = delete;

    // Frees every payload and copy, empties the caption, props, indexes and
    // ids; the plain values stay for the next push to overwrite.
    void Clear();
    // Bytes held: present tiles of the image copies, stream capacities of
    // every tile store, the snapshots' sizes, the kept vector objects' and
    // the kept pen stroke's.
    int64_t GetMemoryUsage() const;

    int kind = 0;
    std::string caption;
    std::unique_ptr<CImageTile64> image64;
    std::unique_ptr<CImageTile32> image32;
    std::unique_ptr<CImageTile8> image8;
    std::unique_ptr<CImageTile1> image1;
    TRect rect;
    std::unique_ptr<TUndoTiles64> tiles64;
    std::unique_ptr<TUndoTiles> tiles32;
    std::unique_ptr<TUndoTiles> tiles16;
    std::unique_ptr<TUndoTiles> tiles8;
    std::unique_ptr<TUndoTiles> tiles1;
    std::unique_ptr<TUndoDocument> docSnap;
    std::unique_ptr<TUndoLayer> layerSnap;
    std::unique_ptr<TUndoLayer> layerSnap2;
    std::unique_ptr<CVectorObject> vectorObj;
    std::vector<std::unique_ptr<CVectorObject>> vectorList;
    std::unique_ptr<TLayerProp> prop;
    std::unique_ptr<TVectorProp> vectorProp;
    std::unique_ptr<TUndoEffect> effect;
    std::unique_ptr<TStrokeRecord> stroke;
    std::vector<TLayerProp> props;
    int iparam[8] = {};
    double dparam[8] = {};
    std::vector<int> indexes;
    std::vector<int> ids;
    std::vector<TPointD> points;
    int matValue = 0;
    int selState = 0;
    int rotation = 0;
    std::vector<TGuide> guides;
};

// The kind's name; empty for kind 4 and any value outside 0..49.
std::string GetUndoKindName(const TUndoRecord& record);
// The record's line of the debug report.
WString DumpUndoRecord(const TUndoRecord& record);

} // namespace vask
