// The playback window's frame cache filled with the current document's
// first frame, under a clock far enough ahead that no layer counts as being
// drawn on.
#pragma once

#include "_manga/core/timing.h"
#include "canvas_window/dialog_onion_play.h"
#include "canvas_window/widget_onion_frame.h"

#include <cstdint>

inline uint32_t restedPlaybackClock()
{
    static const uint32_t later = static_cast<uint32_t>(vask::GetTimeMs()) + 100000;
    return later;
}

inline void cacheFirstPlaybackFrame(DialogOnionPlay* play)
{
    play->frameView()->setClock(restedPlaybackClock);
    play->frameView()->relayoutNow();
    play->goToFrame(0);
}
