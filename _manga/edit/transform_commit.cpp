#include "_manga/edit/transform_commit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/transform_session.h"

namespace vask {

uint32_t CommitTransform(CMangaEdit* edit, int32_t, bool, TProgressFunc)
{
    CTransformSession* session = edit != nullptr ? edit->GetView()->GetTransformSession() : nullptr;
    if (session == nullptr || !session->IsActive())
        return 0;
    session->Restore();
    session->End();
    return 0;
}

} // namespace vask
