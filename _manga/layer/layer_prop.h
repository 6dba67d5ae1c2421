// The persistent attributes of a layer, copied whole by the layer-property
// undo record and by layer copies. Assignment copies every field, the name
// included, and so does the (implicit) copy constructor, member by member in
// declaration order. The project attribute of each field is given after it.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

struct TLayerProp {
    int32_t m_id;            // unique in the document ("id")
    int32_t m_parentId;      // id of the enclosing folder, -1 at top level ("parentId")
    int32_t m_parentIndex;   // stack index of that folder, kept by the document; not persisted
    int32_t m_kind;          // 1..10
    int32_t m_mode;          // blend mode 0..24 ("mode")
    uint8_t m_lumi;          // mode 3 paints as mode 4 ("lumi")
    uint8_t m_visible;       // ("visible")
    uint8_t m_alpha;         // opacity 0..255 ("alpha")
    uint32_t m_color;        // ARGB drawing colour of 1 and 8-bit layers ("color")
    uint32_t m_uiColor;      // label colour in the layer panel, 0 none ("uiColor")
    uint8_t m_draft;         // ("draft")
    uint8_t m_locked;        // ("locked")
    uint8_t m_clipping;      // clipped to the layer below ("clipping")
    uint8_t m_protectAlpha;  // ("protectAlpha")
    uint8_t m_reference;     // the reference layer; at most one per document
    int32_t m_frameNum;      // animation frames the layer lasts ("frameNum")
    uint8_t m_folderOpen;    // ("folderOpen")
    int32_t m_editTarget;    // 0 pixels, 1 the layer mask
    uint8_t m_maskLinked;    // pixels and mask edited together
    int32_t m_ofsX;          // document position of the bitmap's origin ("ofsx")
    int32_t m_ofsY;          // ("ofsy")
    double m_moveX;          // pending move of a drag in progress
    double m_moveY;
    double m_moveStartX;     // pending move when the drag started
    double m_moveStartY;
    uint8_t m_masking;       // mask or stencil layer ("masking")
    int32_t m_maskingType;   // 0 mask, 1 stencil ("maskingType")
    int32_t m_halftoneType;  // 0 none, 1 circle, 2 xline, 3 yline ("halftoneType")
    int32_t m_halftoneLine;  // screen lines ("halftoneLine")
    int32_t m_halftoneDensityType;  // 1 fixed density ("halftoneDensityType")
    int32_t m_halftoneDensityValue; // ("halftoneDensityValue")
    int32_t m_aa;            // anti-aliasing of a vector layer's render ("aa")
    WString m_name;          // ("name")

    TLayerProp() { Reset(); }
    // Every field back to its default: id 0, no parent, kind 4, mode 1,
    // visible, opacity 255, colour 0xff000000, one frame, folder open, mask
    // linked, 60 halftone lines, density value 10, everything else 0 or empty.
    void Reset();
};

} // namespace vask
