/*
 * Turns a CMangaDoc into text and compares two such texts line by line. Fingerprint writes the
 * document's own values, then passes one stream through PrintLayer to the smaller Print functions,
 * which append to it and return nothing. PixelPrint reduces an image to its size and a hash, which
 * keeps the text short enough to read in a failed test. The code starts a new line only for a
 * layer, the liquify field and the selections, and LineDiff builds on that: a change inside one
 * layer shows as one pair of lines. Nothing is kept between calls.
 */
#pragma once
// A document as text, for undo round trips: document values, the stack with
// its marks and current layer, every layer's properties, pixels, mask,
// objects, materials and strokes, the liquify field and the selection masks.
// Two documents print alike exactly when an undo gave everything back.
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

namespace vask {

// Size and FNV-1a hash of every pixel, present tile or uniform value.
template <class TTile>
inline std::string PixelPrint(const TTile& image)
{
    // Unsigned arithmetic wraps at 64 bits, which the hash needs. Each byte is mixed into the
    // result of those before it, so the order of the pixels counts as well as their values.
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const typename TTile::TPixel p = image.GetPixel(x, y);
            // The pixel is hashed as raw bytes, so the same loop serves every tile type, whatever
            // the size of its pixel.
            unsigned char bytes[sizeof p];
            std::memcpy(bytes, &p, sizeof p);
            for (const unsigned char b : bytes)
                hash = (hash ^ b) * 1099511628211ull;
        }
    }
    std::ostringstream out;
    // The size stands beside the hash because the pixels alone do not tell a 2x8 image from a 4x4
    // one of the same colour. An image without pixels prints 0x0 and the starting hash.
    out << image.m_width << "x" << image.m_height << ":" << std::hex << hash << std::dec;
    return out.str();
}

inline std::string Num(double v)
{
    char text[32];
    // Three fixed decimals hide rounding noise: 0.1 + 0.2 and 0.3 both print 0.300.
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

inline void PrintProp(std::ostringstream& out, const TLayerProp& p)
{
    // The casts to int make byte-sized values print as numbers; a stream would write an unsigned
    // char of 65 as the letter A.
    out << " id" << p.m_id << " parent" << p.m_parentId << " kind" << p.m_kind << " mode" << p.m_mode << " vis"
        << int(p.m_visible) << " alpha" << int(p.m_alpha) << " colour" << p.m_color << " lock" << int(p.m_locked)
        << " clip" << int(p.m_clipping) << " draft" << int(p.m_draft) << " protect" << int(p.m_protectAlpha)
        << " ref" << int(p.m_reference) << " ui" << p.m_uiColor << " ofs" << p.m_ofsX << "," << p.m_ofsY << " target" << p.m_editTarget
        << " name" << p.m_name.size() << ":";
    for (const char16_t c : p.m_name)
        out << char(c);
}

inline void PrintObjects(std::ostringstream& out, CVectorList& list)
{
    out << " objects" << list.GetCount() << " cur" << list.m_current;
    // List order is part of the print, so two objects that swapped places differ even when their
    // contents match. GetItem must give an object for every index below GetCount.
    for (int32_t k = 0; k < list.GetCount(); ++k) {
        const CVectorObject& o = *list.GetItem(k);
        out << " [" << o.m_prop.m_kind << " m" << list.IsMarked(k) << " c" << o.m_prop.m_color << " r"
            << o.m_rect.x << "," << o.m_rect.y << "," << o.m_rect.w << "," << o.m_rect.h;
        for (const TPointD& p : o.m_points)
            out << " " << Num(p.x) << "," << Num(p.y);
        out << "]";
    }
}

inline void PrintMaterials(std::ostringstream& out, CMaterialList& list)
{
    out << " materials" << list.GetCount() << " cur" << list.m_current;
    for (int32_t k = 0; k < list.GetCount(); ++k) {
        const CMaterialItem& m = *list.GetItem(k);
        const TMaterialParam& p = m.m_param;
        out << " [" << m.m_type << " m" << list.IsMarked(k) << " " << Num(p.m_x) << "," << Num(p.m_y) << ","
            << Num(p.m_mulx) << "," << Num(p.m_rot) << " " << Num(p.m_x0) << "," << Num(p.m_y1) << " w"
            << p.m_frameWidth << " c" << p.m_frameColor.m_v << " pts" << p.m_polygon.size() << " "
            << PixelPrint(m.m_image) << "]";
    }
}

inline void PrintStrokes(std::ostringstream& out, CStrokeList& strokes)
{
    out << " strokes" << strokes.GetCount();
    for (const TStrokeRecord& s : strokes.m_items) {
        // A stroke without samples still prints its brackets.
        out << " [";
        for (const TPenSample& p : s.m_samples.GetSamples())
            out << Num(p.m_x) << "," << Num(p.m_y) << " ";
        out << "]";
    }
}

inline void PrintLayer(std::ostringstream& out, CMangaDoc& doc, int32_t i)
{
    CMangaLayer& layer = *doc.GetLayer(i);
    // The line break comes first, which ends the document line before layer 0 and each layer's
    // line before the next.
    out << "\nL" << i << " m" << doc.IsLayerMarked(i) << " pre" << layer.HasBackup();
    PrintProp(out, layer.GetProp());
    out << " fx" << layer.GetEffect().GetEffect() << "," << layer.GetEffect().GetEdgeAlpha();
    out << " 1:" << PixelPrint(layer.m_image1) << " 8:" << PixelPrint(layer.m_image8)
        << " 16:" << PixelPrint(layer.m_image16) << " 64:" << PixelPrint(layer.m_image64);
    // A vector layer's 32-bit image only caches the rendering of its objects.
    if (!layer.IsVector())
        out << " 32:" << PixelPrint(layer.m_image32);
    // A layer without a mask prints no mask part, so a blank mask and a missing one differ.
    if (const CLayerMask* mask = layer.GetMask())
        out << " mask" << int(mask->m_enabled) << " " << mask->GetOfsX() << "," << mask->GetOfsY() << " "
            << PixelPrint(mask->m_image);
    PrintObjects(out, layer.GetVectorList());
    PrintMaterials(out, layer.GetMaterials());
    PrintStrokes(out, layer.GetStrokes());
}

// Everything an undo must give back, as text: document values, the stack
// with its marks and current layer, every layer's properties, pixels, mask,
// objects, materials and strokes, and the selection masks.
inline std::string Fingerprint(CMangaDoc& doc)
{
    std::ostringstream out;
    out << "doc " << doc.GetWidth() << "x" << doc.GetHeight() << " dpi" << doc.GetDpi() << " bg"
        << doc.GetBackgroundColor() << " checker" << doc.IsCheckerBG() << " depth" << doc.GetDepthMode()
        << " guides";
    for (const TGuide& g : doc.GetGuides())
        out << " " << g.m_direction << "@" << Num(g.m_position);
    out << " layers" << doc.GetLayerCount() << " current" << doc.GetCurrentIndex();
    // Lines carry the layer's index, not its id; two layers that swapped places show as two
    // changed lines.
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        PrintLayer(out, doc, i);
    out << "\nliquify " << PixelPrint(doc.GetStrokeBuffer().m_liquify64);
    out << "\nselections" << doc.GetSelectMaskCount() << " cur" << doc.GetCurrentSelectMaskIndex();
    for (int32_t s = 0; s < doc.GetSelectMaskCount(); ++s)
        out << " [" << doc.GetSelectMask(s)->GetKind() << " " << PixelPrint(doc.GetSelectMask(s)->GetMask())
            << "]";
    return out.str();
}

// The lines of two fingerprints that differ, expected first.
inline std::string LineDiff(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string out;
    std::string la;
    std::string lb;
    // Lines are paired by position and the loop runs until both texts end. With one layer too many
    // in the actual text, its line is paired with the expected liquify line, and all later pairs
    // are shifted by one.
    for (;;) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB)
            break;
        if (la != lb)
            out += "\n- " + la + "\n+ " + lb;
        // A getline at the end of its text leaves the string as it was. Without clearing, the
        // shorter text would repeat its last line; now expected "a", "b" against actual "a" gives
        // "- b" and an empty "+ ".
        la.clear();
        lb.clear();
    }
    // Empty when no pair of lines differed.
    return out;
}

} // namespace vask
