// Saving a document again after a small change: the pixel entries of every
// layer that has not changed since the previous project file was written
// are copied from that file still compressed, byte for byte inside the
// system, and only the changed layers are encoded anew. The new file is
// written once, beside the target, checked and only then put in its place.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

#include <string>
#include <vector>

namespace vask {

class CMangaDoc;

struct TIncrementalSaveInfo {
    // Milliseconds of reading the previous file's XML part and entry list,
    // writing the parts, packing them into the new file, copying the
    // unchanged layers' entries after them and verifying (reading it back,
    // checking it and putting it in place), in that order; fewer when the
    // save ends early or turns into a full save.
    std::vector<int> m_phaseTimes;
    // Out: the entries copied from the previous file into the saved one.
    int m_copiedEntries = 0;
    // Passed to the writer; may be null.
    TProgressFunc m_progress = nullptr;
    // Out: the save identifier the new file holds (RecordProjectFile has
    // recorded it for the target).
    std::string m_saveId;
};

// Saves the document into target, copying the "img" and "mask" entries of
// the unchanged layers from the previous file (target itself, or another
// file) under the names its own layer elements give for the layer's id. A
// full save (SaveProject) when there is no previous file, or when it is not
// the file the document last wrote or loaded (IsRecordedProjectFile). A
// layer whose element gives no CRC-32, whose entry is not a tile stream
// ("binType" 2) or is not in the previous file's entry list is encoded
// anew; a layer encoded anew keeps each tile whose record in its previous
// entry (a stored tile stream with the CRC-32 its element gives) inflates
// to exactly the tile's bytes (CTileStreamReuse). The new file is written
// beside target (a symbolic link followed, the old file's permission bits
// kept), forced to the disk, read back (every copied payload against the
// CRC-32 its old element gives, the rest against what was written),
// verified (VerifyProject, and every entry encoded anew decodes whole) and
// only then renamed over target. A copied payload that reads back with another CRC-32 (a damaged
// previous file) turns the save into a full one, its layers marked
// modified. On failure target is left as it was and no flag is cleared; on
// success the layers' modified and new flags are cleared and target is
// recorded (RecordProjectFile).
bool SaveProjectIncremental(CMangaDoc& doc, TIncrementalSaveInfo& info, const WString& previousPath,
                            const WString& targetPath);

// For tests: called once the new file's bytes are all written, before it is
// read back, with its path; false interrupts the save there. Null: no hook.
using TIncrementalFaultHook = bool (*)(const WString& newPath);
void SetIncrementalFaultHook(TIncrementalFaultHook hook);

} // namespace vask
