// The document's answers to what its layers ask of it (layer/layer_doc.h).
#include "_manga/layer/layer_doc.h"

#include "_manga/document/manga_doc.h"

namespace vask {

// Free functions that each pass one question on to the matching CMangaDoc getter, so that layer
// code can ask its document without including the document's class.
int32_t GetLayerDocWidth(const CMangaDoc& doc)
{
    return doc.GetWidth();
}

int32_t GetLayerDocHeight(const CMangaDoc& doc)
{
    return doc.GetHeight();
}

int32_t GetLayerDocDpi(const CMangaDoc& doc)
{
    return doc.GetDpi();
}

CMangaSettings* GetLayerDocSettings(const CMangaDoc& doc)
{
    return doc.GetSettings();
}

CSnapRuler* GetLayerDocSnapRuler(const CMangaDoc& doc)
{
    return doc.GetSnapRuler();
}

CBrushEnv* GetLayerDocBrushEnv(const CMangaDoc& doc)
{
    return doc.GetBrushEnv();
}

bool IsLayerDocMoveAxisLock(const CMangaDoc& doc)
{
    return doc.IsMoveAxisLock();
}

bool IsLayerDocVectorEditMarked(const CMangaDoc& doc)
{
    return doc.IsVectorEditMarked();
}

int32_t GetLayerDocVectorEditIndex(const CMangaDoc& doc)
{
    return doc.GetVectorEditIndex();
}

// Takes the document as non-const, unlike the others, because the caller receives a bitmap it can
// write to.
CImageTile32* GetLayerDocWorkingCopy32(CMangaDoc& doc)
{
    return doc.GetWorkingCopy32();
}

} // namespace vask
