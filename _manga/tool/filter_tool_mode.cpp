/*
 * Commits a pending liquify unless that tool is still current; the flag or leftover tiles alone
 * suffice, and the flag drops only after CommitLiquify().
 */
#include "_manga/tool/filter_tool_mode.h"

#include "_manga/document/manga_doc.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"

namespace vask {

void CommitPendingLiquify(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    if (doc->GetToolState() != nullptr && doc->GetToolState()->IsLiquify())
        return;
    if (!doc->IsLiquifyPending() && !doc->HasPendingLiquify())
        return;
    CommitLiquify(edit);
    doc->SetLiquifyPending(false);
}

} // namespace vask
