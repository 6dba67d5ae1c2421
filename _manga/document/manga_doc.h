// One open canvas. For now the document holds only what its layers read of
// it: its size and resolution, the engine settings record it refers to, the
// move axis lock, the vector edit mark and the stroke work buffers. It has
// no snap ruler, brush environment or working copies yet (their accessors
// give null); the layer stack and the canvas buffers come with the document
// model.
#pragma once

#include "_manga/brush/stroke_buffer.h"
#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CBrushEnv;
class CMangaSettings;
class CSnapRuler;

class CMangaDoc {
public:
    // A 10 x 10 document at 600 dpi referring to the given settings record
    // (not owned; may be null).
    explicit CMangaDoc(CMangaSettings* settings);
    // Forgets the document as the settings record's clipboard source.
    ~CMangaDoc();
    CMangaDoc(const CMangaDoc&) = delete;
    CMangaDoc& operator=(const CMangaDoc&) = delete;

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // Stores the size without touching any buffer.
    void SetSizeValues(int32_t width, int32_t height);
    // A stored value of 0 or less reads as 600.
    int32_t GetDpi() const;
    // 0 or less stores 600.
    void SetDpi(int32_t dpi);

    CMangaSettings* GetSettings() const { return m_settings; }
    CSnapRuler* GetSnapRuler() const { return nullptr; }
    CBrushEnv* GetBrushEnv() const { return nullptr; }
    // The work images of the stroke being drawn on this document.
    CStrokeBuffer& GetStrokeBuffer() { return m_strokeBuffer; }
    // The copy of the current layer's 32-bit bitmap.
    CImageTile32* GetWorkingCopy32() const { return nullptr; }

    // While set, a layer drag keeps only the larger of its two move components.
    bool IsMoveAxisLock() const { return m_moveAxisLock != 0; }
    void SetMoveAxisLock(bool on) { m_moveAxisLock = on ? 1 : 0; }

    // The vector object under edit (flag and index, (off, -1) when none),
    // drawn marked by the vector layer's render.
    void SetVectorEditMark(bool on, int32_t index);
    bool IsVectorEditMarked() const { return m_vectorEditMark != 0; }
    int32_t GetVectorEditIndex() const { return m_vectorEditIndex; }

private:
    CMangaSettings* m_settings;
    int32_t m_width;
    int32_t m_height;
    int32_t m_dpi;
    uint8_t m_moveAxisLock;
    uint8_t m_vectorEditMark;
    int32_t m_vectorEditIndex;
    CStrokeBuffer m_strokeBuffer;
};

} // namespace vask
