#include "_manga/edit/layer_stack_ops.h"

namespace vask {

uint32_t MoveLayersInStack(CMangaEdit*, int32_t, int32_t, int32_t, bool)
{
    return 0;
}

} // namespace vask
