// The ICC profile of a monitor, as the X11 colour-management convention
// publishes it: the property _ICC_PROFILE of the root window for screen 0
// and _ICC_PROFILE_n for screen (monitor) n > 0, bytes of format 8. The
// canvas window hands it to CColorManager::LoadDisplayProfile.
#pragma once

#include <cstdint>
#include <vector>

namespace vask {

// The profile bytes of screen n while Qt runs on xcb; empty on other
// platforms, without a profile, or when the property cannot be read.
std::vector<uint8_t> GetMonitorProfile(int32_t screen);

// Reads the property of screen n from the root window of the display's
// screen (display name null: $DISPLAY); empty when the server or property is
// missing, the property is not of format 8 or holds more than maxBytes.
std::vector<uint8_t> ReadX11IccProfile(const char* display, int32_t screen, uint32_t maxBytes);

} // namespace vask
