// Whole project files: saving a document (write the two part files, pack
// them, verify, replace the target in one step), verifying a saved file
// and loading one into a document.
#pragma once

#include "_manga/core/progress.h"
#include "_manga/core/wstring.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CFontList;
class CMangaDoc;
class CMangaUndo;
struct TProjectLoadInfo;
struct TProjectSaveInfo;

// The part files of one save, fresh files beside the target (a symbolic link
// followed), removed with the object.
struct TProjectPartFiles {
    TProjectPartFiles() = default;
    ~TProjectPartFiles();
    TProjectPartFiles(const TProjectPartFiles&) = delete;
    TProjectPartFiles& operator=(const TProjectPartFiles&) = delete;

    // False when one cannot be made.
    bool Claim(const WString& target);

    WString m_xml;
    WString m_bin;
};

// The XML part file at xmlPath and the binary part file beside it (its
// extension replaced by ".kzqbin"); WriteProjectXml's result and error.
bool WriteProjectParts(CMangaDoc& doc, const WString& xmlPath, TProjectSaveInfo& info);

// Writes the part files under fresh names beside the target (a symbolic
// link followed), packs them into a fresh file there that takes the old
// file's permission bits, forces it to the disk, reads it back against the
// CRC-32 of what was packed, verifies it and renames it over the target.
// On failure every temporary file is removed, the target is left as it
// was, and info.m_error holds the writer's code, 100 (pack, flush, rename)
// or 200 (read-back or verification). Only a saved document has its
// layers' modified and new flags cleared and the file recorded
// (RecordProjectFile).
bool SaveProject(CMangaDoc& doc, const WString& path, TProjectSaveInfo& info);

// Packs the two part files into a fresh file beside path, forces it to the
// disk, reads it back against what was packed, verifies it and renames it
// over path (a symbolic link followed); on failure path is left as it was.
// 0, 100 (pack, flush, rename) or 200 (read-back or verification). With
// phaseTimes: the milliseconds of packing, then of verifying, appended.
uint32_t PackVerifiedProject(const WString& xmlPath, const WString& binPath, const WString& path,
                             std::vector<int>* phaseTimes);

// The file is exactly as long as its header says, its XML part parses, its
// chunks follow one another soundly from the binary start to exactly the
// binary end, the document's own numbers pass the load's check of them
// (CheckDocumentSettingsXml), and every entry the XML names is there: the
// pixel entries of raster and text layers, the layer masks, the thumbnail and
// the profiles. A file that verifies opens.
bool VerifyProject(const WString& path);
// The same; layers gets the number of layers a load creates
// (CountLoadableLayers), 0 for a file that does not verify.
bool VerifyProject(const WString& path, int32_t& layers);

// Unpacks the XML part into a temporary file of its own (always removed)
// and reads the document from it and the project file. No exception leaves
// it: running out of memory is a failed load. A plain load (neither append
// nor reload) records the file (RecordProjectFile).
bool LoadProject(CMangaDoc& doc, const WString& path, CFontList* fonts, TProjectLoadInfo& info,
                 TProgressFunc progress);
// Records in the document that the file at path is the project file it last
// wrote or loaded, holding the save identifier saveId: the file's size and
// modification time now. An empty saveId (a file of an older writer) or a
// file that cannot be looked at records nothing that matches.
void RecordProjectFile(CMangaDoc& doc, const WString& path, const std::string& saveId);
// Whether the file at path is still the one the document recorded: the same
// size and modification time, and saveId, the identifier its XML holds, the
// recorded one.
bool IsRecordedProjectFile(const CMangaDoc& doc, const WString& path, const std::string& saveId);

// What adding a project file's layers to a document came to.
enum TProjectImport {
    PROJECT_IMPORT_DONE = 0,    // every layer added whole
    PROJECT_IMPORT_POSITION,    // CMangaDoc::CanImportProject refuses the current layer's place
    PROJECT_IMPORT_INVALID,     // the file does not verify, does not load or holds no layer
    PROJECT_IMPORT_NO_ROOM,     // more layers than the 1024-layer limit leaves room for
    PROJECT_IMPORT_DAMAGED,     // added, but the layers info.m_missingLayers names are not whole
};

// Whether ImportProject may add the file's layers now: PROJECT_IMPORT_DONE,
// or why not (a full document counts as no room, not as a bad position).
// layers gets the number of layers the file holds (0 when it does not
// verify). Changes nothing.
TProjectImport CheckProjectImport(const CMangaDoc& doc, const WString& path, int32_t& layers);
// Adds the layers of a project file above the current layer, the last one
// added becoming current, with their pixels, names and modes and fresh ids;
// the document's own settings and layers stay. Nothing changes unless
// CheckProjectImport allows it. When the load then fails (out of memory) or
// leaves layers damaged, what was added stays: the caller takes it back.
TProjectImport ImportProject(CMangaDoc& doc, const WString& path, TProjectLoadInfo& info);
// ImportProject as one step of the document's undo history. What cannot
// come in is refused before anything changes. An import that does not come
// in whole is taken back, and the history (its redo steps too) and the
// modified mark stay as they were; one that does is recorded as a step and
// marks the document modified. Without the memory to record the step the
// import goes ahead unrecorded: the history is cleared, and what came in
// stays, as unsaved work, also when it is not whole.
TProjectImport ImportProjectStep(CMangaDoc& doc, CMangaUndo& undo, const WString& path, TProjectLoadInfo& info);
// The layers and settings without pixels, caches rebuilt.
bool LoadProjectSimple(CMangaDoc& doc, const WString& path);

} // namespace vask
