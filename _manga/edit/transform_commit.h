// Committing a free transform into the layers, masks and selection.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>

namespace vask {

class CMangaEdit;

// Applies the view's running free transform with the resampling filter and
// ends it; returns update flags. Until the resampling commit exists the
// transform is cancelled: the layers get their pixels back and it ends.
uint32_t CommitTransform(CMangaEdit* edit, int32_t filter, bool includeHidden, TProgressFunc progress);

} // namespace vask
