/*
 * Both shorter constructors delegate to the three-argument one, the single place where the plain
 * fields get their values, so a default changed there reaches every record.
 */
#include "_manga/project/project_save_info.h"

namespace vask {

TProjectSaveInfo::TProjectSaveInfo() : TProjectSaveInfo(true, nullptr)
{
}

TProjectSaveInfo::TProjectSaveInfo(TProgressFunc progress) : TProjectSaveInfo(true, progress)
{
}

TProjectSaveInfo::TProjectSaveInfo(bool zlibTiles, TProgressFunc progress)
    : m_zlibTiles(zlibTiles),
      m_writePixels(true),
      m_onlyModified(false),
      m_error(PROJECT_SAVE_OK),
      m_binWriter(nullptr),
      m_progress(progress)
{
}

} // namespace vask
