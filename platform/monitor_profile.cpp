/*
 * Fetches a monitor's colour profile over a short-lived X connection of its own, separate from
 * Qt's. GetMonitorProfile decides whether X11 applies at all, and ReadX11IccProfile then looks up
 * the root window, the property's atom and its value in turn. A step that fails ends the search
 * with an empty vector, and the smart pointers free the replies and close the connection on each
 * path.
 */
#include "platform/monitor_profile.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace vask {

namespace {

// Larger monitor profiles do not occur; a property beyond it is not read.
const uint32_t kMaxMonitorProfile = 64 * 1024 * 1024;

struct TConnectionClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

struct TReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};

std::string PropertyName(int32_t screen)
{
    return screen == 0 ? std::string("_ICC_PROFILE") : "_ICC_PROFILE_" + std::to_string(screen);
}

// XCB offers the screens through an iterator only, so they are counted off; null means the number
// is past the last one.
xcb_screen_t* ScreenOf(xcb_connection_t* connection, int32_t screen)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int32_t i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screen)
            return it.data;
    }
    return nullptr;
}

} // namespace

std::vector<uint8_t> ReadX11IccProfile(const char* display, int32_t screen, uint32_t maxBytes)
{
    std::vector<uint8_t> bytes;
    int defaultScreen = 0;
    std::unique_ptr<xcb_connection_t, TConnectionClose> connection(xcb_connect(display, &defaultScreen));
    // xcb_connect reports failure through an error state on a non-null object, which still has to
    // be disconnected.
    if (connection == nullptr || xcb_connection_has_error(connection.get()) != 0 || screen < 0)
        return bytes;
    // Every monitor's property sits on the root window of the display's screen.
    xcb_screen_t* root = ScreenOf(connection.get(), defaultScreen);
    if (root == nullptr)
        return bytes;
    const std::string name = PropertyName(screen);
    // The 1 asks for an existing atom only, so a missing profile yields XCB_ATOM_NONE and no new
    // name on the server.
    std::unique_ptr<xcb_intern_atom_reply_t, TReplyFree> atom(xcb_intern_atom_reply(
        connection.get(), xcb_intern_atom(connection.get(), 1, static_cast<uint16_t>(name.size()), name.c_str()),
        nullptr));
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE)
        return bytes;
    // One 32-bit unit more than allowed tells a property that is too large.
    const uint32_t units = maxBytes / 4 + 1;
    // A limit of 64 MiB requests 16777217 units, 4 bytes above it; bytes_after then exposes
    // anything longer.
    std::unique_ptr<xcb_get_property_reply_t, TReplyFree> reply(xcb_get_property_reply(
        connection.get(),
        xcb_get_property(connection.get(), 0, root->root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, units), nullptr));
    // A property that does not exist comes back with format 0 and is turned away here too.
    if (reply == nullptr || reply->format != 8 || reply->bytes_after != 0)
        return bytes;
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0 || static_cast<uint32_t>(length) > maxBytes)
        return bytes;
    const uint8_t* value = static_cast<const uint8_t*>(xcb_get_property_value(reply.get()));
    // The value lies inside the reply's memory, so it is copied before the reply is freed.
    bytes.assign(value, value + length);
    return bytes;
}

std::vector<uint8_t> GetMonitorProfile(int32_t screen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::vector<uint8_t>();
    return ReadX11IccProfile(nullptr, screen, kMaxMonitorProfile);
}

} // namespace vask
