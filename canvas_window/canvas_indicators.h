// Indicator images of the canvas window: the ripple of a pending web
// request, the blinking recording light and a fade of one image into
// transparency (each clears its target and draws the picture of the time t,
// in milliseconds since the indicator started), and the light rim of its
// buttons' icons.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

// A grey disc growing from the centre to 0.48 of the width while it fades
// out, white at the start of each 800 ms period and grey at its end.
void drawRippleIndicator(vask::CImage32& image, uint32_t t);

// Grey, black and red discs, fully visible for 4.5 s, then blinking off and
// on again within 0.5 s; repeats every 5 s.
void drawRecordIndicator(vask::CImage32& image, uint32_t t);

// The source over the cleared target, from opaque to nearly transparent over
// each second.
void drawFadeOverlay(vask::CImage32& target, const vask::CImage32& source, uint32_t t);

// A white rim kIconRimWidth pixels wide around the icon's ink (straight
// alpha), so that dark ink that sits over the white page or the dark
// surround alike stands out from both: the ink from the page or the rim,
// the rim from the surround.
const int kIconRimWidth = 2;
void addLightRim(vask::CImage32& icon);
