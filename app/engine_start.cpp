/*
 * Multiplies two engine sizes by the UI scale in place, so a second call would scale them twice.
 */
#include "app/engine_start.h"

#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"

void scaleEngineStartSizes(vask::CMangaSettings& settings)
{
    const double scale = vask::GetUIScale();
    settings.m_thumbSize = static_cast<int32_t>(settings.m_thumbSize * scale);
    settings.m_handleRadius *= scale;
}
