// What a layer, its masks, pen strokes and vector objects ask of the document
// they belong to. The layer folder stands below the document folder and sees
// its document through these alone; the document answers them
// (document/manga_doc_layer_queries.cpp). Each takes a document that exists.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

class CBrushEnv;
class CMangaDoc;
class CMangaSettings;
class CSnapRuler;

int32_t GetLayerDocWidth(const CMangaDoc& doc);
int32_t GetLayerDocHeight(const CMangaDoc& doc);
// A stored value of 0 or less reads as 600.
int32_t GetLayerDocDpi(const CMangaDoc& doc);
// The engine parts the document refers to; any may be null.
CMangaSettings* GetLayerDocSettings(const CMangaDoc& doc);
CSnapRuler* GetLayerDocSnapRuler(const CMangaDoc& doc);
CBrushEnv* GetLayerDocBrushEnv(const CMangaDoc& doc);
// Whether moves keep to one axis.
bool IsLayerDocMoveAxisLock(const CMangaDoc& doc);
// The vector object being edited: whether its frame is marked, and the
// vertex to highlight.
bool IsLayerDocVectorEditMarked(const CMangaDoc& doc);
int32_t GetLayerDocVectorEditIndex(const CMangaDoc& doc);
// The document's 32-bit working copy.
CImageTile32* GetLayerDocWorkingCopy32(CMangaDoc& doc);

} // namespace vask
