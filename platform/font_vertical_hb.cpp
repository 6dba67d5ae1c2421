/*
 * Builds a HarfBuzz font over the tables of a Qt raw font and shapes one code point at a time with
 * it. The constructor sets the font up once, and HarfBuzz then fetches tables through a callback
 * that reads a private copy of the raw font. Shape works in font units with y upwards and converts
 * to pixels with y downwards at the end. A rejected raw font leaves m_font null, which makes Shape
 * return false.
 */
#include "platform/font_vertical_hb.h"

#include <QByteArray>
#include <QRawFont>

#include <hb.h>

namespace vask {
namespace {

void ReleaseTableBytes(void* bytes)
{
    delete static_cast<QByteArray*>(bytes);
}

void ReleaseRawFont(void* font)
{
    delete static_cast<QRawFont*>(font);
}

// The face's tables as the raw font holds them; an absent table is empty.
hb_blob_t* ReferenceFontTable(hb_face_t*, hb_tag_t tag, void* font)
{
    // The tag holds its first letter in the top byte: 0x68656164 becomes "head".
    const char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16), static_cast<char>(tag >> 8),
                          static_cast<char>(tag), 0};
    // The blob points into this array without copying it, so the array must live until HarfBuzz
    // calls ReleaseTableBytes.
    QByteArray* bytes = new QByteArray(static_cast<const QRawFont*>(font)->fontTable(name));
    if (bytes->isEmpty()) {
        delete bytes;
        return nullptr;
    }
    return hb_blob_create(bytes->constData(), static_cast<unsigned int>(bytes->size()), HB_MEMORY_MODE_READONLY,
                          bytes, ReleaseTableBytes);
}

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

CVerticalShaper::CVerticalShaper(const QRawFont& font)
{
    if (!font.isValid() || font.unitsPerEm() <= 0)
        return;
    hb_face_t* face = hb_face_create_for_tables(ReferenceFontTable, new QRawFont(font), ReleaseRawFont);
    hb_face_set_upem(face, static_cast<unsigned int>(font.unitsPerEm()));
    m_font = hb_font_create(face);
    // The font keeps its own reference to the face, so destroying the font later also frees the
    // face and the raw font copy.
    hb_face_destroy(face);
    const int upem = static_cast<int>(font.unitsPerEm());
    // A scale equal to the em size makes HarfBuzz report positions in plain font units, which
    // m_scale turns into pixels.
    hb_font_set_scale(m_font, upem, upem);
    m_scale = font.pixelSize() / font.unitsPerEm();
}

CVerticalShaper::~CVerticalShaper()
{
    if (m_font != nullptr)
        hb_font_destroy(m_font);
}

bool CVerticalShaper::Shape(char32_t c, TVerticalGlyph& out) const
{
    out = TVerticalGlyph();
    if (m_font == nullptr)
        return false;
    hb_position_t offsetX = 0;
    hb_position_t offsetY = 0;
    hb_position_t advance = 0;
    // HarfBuzz would replace a surrogate with U+FFFD, which may have a glyph of its own, so glyph
    // 0 is placed by hand.
    if (IsSurrogate(c)) {
        hb_position_t originX = 0;
        hb_position_t originY = 0;
        hb_font_get_glyph_v_origin(m_font, 0, &originX, &originY);
        offsetX = -originX;
        offsetY = -originY;
        advance = hb_font_get_glyph_v_advance(m_font, 0);
    } else {
        hb_buffer_t* buffer = hb_buffer_create();
        const uint32_t code = c;
        hb_buffer_add_utf32(buffer, &code, 1, 0, 1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
        hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(m_font, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
        if (count > 0) {
            out.m_glyph = info[0].codepoint;
            offsetX = pos[0].x_offset;
            offsetY = pos[0].y_offset;
            // Only the first glyph is returned, but the pen moves by the advances of all of them.
            for (unsigned int i = 0; i < count; ++i)
                advance += pos[i].y_advance;
        }
        hb_buffer_destroy(buffer);
    }
    // HarfBuzz advances downwards with negative values: at 20 pixels and 1000 units per em, -1000
    // becomes 20.
    out.m_offsetX = offsetX * m_scale;
    out.m_offsetY = -offsetY * m_scale;
    out.m_advance = -advance * m_scale;
    return true;
}

} // namespace vask
