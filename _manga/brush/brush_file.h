// The brush file (".kzb"): one brush with the script and the tip and texture
// images it needs, as a run of "PAC " chunks, so that a brush can be shared.
// Brush files are downloaded: the reader trusts nothing in them, and every
// file it installs lands in the brush folders under a name of its own.
#pragma once

#include <cstdint>

#include "_manga/core/wstring.h"

namespace vask {

class CBrushInfo;

// The tag of the "_BrushFormat_" chunk.
constexpr int32_t kBrushFileTag = 12345;
// Larger files, files whose payloads inflate to more, and files of more
// chunks are refused.
constexpr int64_t kMaxBrushFileBytes = int64_t(256) << 20;
constexpr int kMaxBrushFileChunks = 8192;

// Writes the brush with the files it refers to that lie in the tip and
// texture folders and, for a script brush, in the script folder (files that
// cannot be read are left out). The file is replaced only by a complete,
// verified copy; false when that could not be done or the file would be
// larger than a reader takes.
bool WriteBrushFile(const WString& path, const CBrushInfo& brush, const WString& tipFolder,
                    const WString& textureFolder);
// The folder of the first file a read could not install, and the error
// number of the call that failed (0 when it told none).
struct TBrushInstallRefusal {
    WString m_folder;
    int m_error = 0;
};

// Reads the brush and installs the files it carries into the folders: a
// script always under a new name, a tip or texture only when no identical
// file (or, for "preset_" names, any file) of its name is there, else under
// a new name; the brush then refers to the names written. False when the
// file cannot be opened, is too large, carries a wrong format tag (the brush
// is then untouched) or an install failed (noted in refusal when given).
bool ReadBrushFile(const WString& path, CBrushInfo& brush, const WString& tipFolder, const WString& textureFolder,
                   TBrushInstallRefusal* refusal = nullptr);
// Whether the file opens as a brush file of the right format that carries a
// readable brush; nothing is installed.
bool IsBrushFile(const WString& path);

} // namespace vask
