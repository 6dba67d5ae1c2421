// Reading a layered PSD file (version 1) into a document: every layer record
// becomes a layer with its pixels, position, opacity, blend mode, flags, name
// and mask; folders come back from the section dividers; resolution, guides,
// target layer and ICC profile come from the image resources; CMYK data turns
// into RGB. Layer channels and the merged image may be raw, PackBits or zip
// (with or without prediction), every channel read from the file opened at
// the start, whatever its path leads to meanwhile. A file without layer
// records becomes one layer of its merged image.
//
// Files come from users: every length and count is checked against the bytes
// left in its section and in the file before anything is allocated or read,
// and one that runs past ends the import. Channels decode a row at a time
// and a layer holds tiles only where its pixels vary, so what an import
// holds follows the document and the file: each layer may hold what the
// canvas holds, and beyond that all of them together 128 MB and 64 bytes a
// byte of the file; a layer past that ends the import, named in m_refusal,
// as does a file of more layers than a document holds.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

#include <cstdint>

namespace vask {

class CMangaDoc;

// Warning bits of TPsdImportOptions::m_warnings.
constexpr uint32_t PSD_WARN_NO_CMYK_PROFILE = 1;
constexpr uint32_t PSD_WARN_NO_DISPLAY_PROFILE = 2;

// Options and result of one import; every member starts at 0 or empty.
struct TPsdImportOptions {
    TPsdImportOptions();

    // in: turn a loaded layer into an 8-bit or 1-bit layer when its content allows.
    bool m_reduceDepth;
    // in: every layer becomes black line art, luminance turned into transparency.
    bool m_lumaToAlpha;
    // out: PSD_WARN_* bits.
    uint32_t m_warnings;
    // out: reading ended exactly at the end of the file.
    bool m_valid;
    // out: why the file was refused, for the user: its colour mode or depth
    // (DescribePsdRefusal), its layer count, a layer's memory or a compression
    // of its data that is not read; empty for any other outcome.
    WString m_refusal;
};

// Replaces every layer of the document by the file's. True when the import
// ran to its end; callers judge the file by m_valid.
bool ImportPsd(const WString& path, CMangaDoc& document, TPsdImportOptions& options, TProgressFunc progress);

} // namespace vask
