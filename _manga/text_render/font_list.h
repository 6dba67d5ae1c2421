// The installed font faces, once per face name, in the order the font layer
// reports them, each with its platform record (family, style, script,
// character set). The text dialog fills it to offer the faces and to find
// the character set of the face picked; records that merely hold a list
// never fill it, so an empty list costs nothing.
#pragma once

#include "_manga/core/wstring.h"
#include "platform/font_qt.h"

#include <cstdint>
#include <vector>

namespace vask {

class CFontList {
public:
    // Empties the list and refills it: with shiftJisFirst the Japanese faces
    // (character set 128) first, then every face; a name already listed
    // keeps its first record.
    void Enumerate(bool shiftJisFirst);

    int32_t GetCount() const { return m_count; }
    // A copy of name i; empty outside 0 .. count - 1.
    WString GetName(int32_t i) const;
    // The record of face i; null outside the list.
    const TFontFaceRecord* GetEntry(int32_t i) const;
    // True and the index when the name is listed (exact, case-sensitive);
    // false and -1 otherwise.
    bool Find(const WString& name, int32_t& index) const;
    // The face's character set; 0 for a name not listed.
    int32_t GetCharSet(const WString& name) const;
    // False when the name is listed; otherwise appends the name and a copy
    // of the record.
    bool Add(const WString& name, const TFontFaceRecord& record);
    // The face a new text starts in: the first listed upright face that has
    // the Latin letters and digits and Japanese kana and ideographs itself;
    // without one the first that has the Latin ones; 0 without either.
    int32_t GetStartingFace() const;

private:
    void AddFaces(int32_t charSet);

    int32_t m_count = 0;
    std::vector<TFontFaceRecord> m_entries;
    // Parallel to m_entries; no two are equal.
    std::vector<WString> m_names;
};

} // namespace vask
