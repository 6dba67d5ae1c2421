// Saving a document again after a small change: the pixel entries of every
// layer that has not changed since the previous project file was written
// are copied from that file still compressed, and only the changed layers
// are encoded anew. The new file is written beside, never over, the previous
// one; the caller moves it into place.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"
#include "_manga/project/project_xml.h"

#include <string>
#include <vector>

namespace vask {

class CMangaDoc;

struct TIncrementalSaveInfo {
    // Milliseconds of loading the previous file, writing the parts, packing
    // and verifying, in that order (fewer when the save ends early).
    std::vector<int> m_phaseTimes;
    // Milliseconds per layer whose entries were copied.
    std::vector<int> m_copyTimes;
    // How the previous file is read; the save turns m_loadPixels off.
    TProjectLoadInfo m_loadInfo;
    // Passed to the loader and the writer; may be null.
    TProgressFunc m_progress = nullptr;
    // Out: the save identifier the new file holds, for RecordProjectFile
    // once the caller has put the file in its place.
    std::string m_saveId;
};

// Claims three fresh files in folder (which ends with a separator) named
// "tmp_" + milliseconds + "_" + random number with ".kzq", ".kzqbin" and
// ".kzp", each created exclusively, sets newPath to the ".kzp" (empty when no
// names could be claimed) and saves incrementally into it.
bool SaveProjectFast(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath, const WString& folder,
                     WString& newPath);

// Writes the part files, copying the "img" and "mask" entries of the
// unchanged layers from the previous file under the names its own layer
// elements give for the layer's id, packs them into target and verifies it.
// False, writing nothing, when previous and target are one file. A full save
// into target when there is no previous file, when it is not the file the
// document last wrote or loaded (IsRecordedProjectFile), or when an entry to
// copy is missing or its payload does not have the CRC-32 its element gives;
// a layer whose element gives none, or whose entry is not a tile stream
// ("binType" 2, as the new element says), is encoded anew. The layers' modified and
// new flags are cleared, and target recorded, only once target verified; a
// layer the previous file does not hold stays marked modified when the save
// fails.
bool SaveProjectIncremental(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                            const WString& xmlPath, const WString& binPath, const WString& targetPath);

} // namespace vask
