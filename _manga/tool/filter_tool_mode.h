// The commit of a pending liquify change before other input acts.
#pragma once

namespace vask {

class CMangaEdit;

// Nothing while the liquify tool is current; otherwise, when the document's
// liquify-pending flag is set or a layer holds pre-liquify tiles, commits the
// liquify change and clears the flag.
void CommitPendingLiquify(CMangaEdit* edit);

} // namespace vask
