// The program's own multi-layer clipboard: the selected layers of a document,
// kept as a private document with the rectangle they were copied from. Each
// copy or cut replaces it whole; it outlives the canvas it came from.
#pragma once

#include "_manga/core/rect.h"

namespace vask {

class CMangaDoc;
class CMangaDocHolder;
class CMangaEngine;

class COwnClipboard {
public:
    COwnClipboard() = default;
    ~COwnClipboard();
    COwnClipboard(const COwnClipboard&) = delete;
    COwnClipboard& operator=(const COwnClipboard&) = delete;

    // Null while empty.
    CMangaDocHolder* GetHolder() const { return m_holder; }
    // Where the content lay in the document it was copied from.
    const TRect& GetSourceRect() const { return m_sourceRect; }

    // Empty, or one layer without mask or materials that is neither 16-bit
    // grey, 64-bit, a folder nor a vector layer.
    bool IsPlainImage() const;
    // Deletes the holder (undo stack, then document).
    void Clear();
    // A new holder over the engine with the selected layers of source; the
    // source rectangle is the tight box of the source's selection, or the
    // whole source without one.
    void Store(CMangaEngine* engine, const CMangaDoc* source);
    // Exchanges the contents of the two clipboards.
    void Swap(COwnClipboard& other);

private:
    CMangaDocHolder* m_holder = nullptr; // owned
    TRect m_sourceRect;
};

} // namespace vask
