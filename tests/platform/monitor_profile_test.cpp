/*
 * Reads colour profiles back from the root window of a private X server. The test starts the
 * server, stores properties over its own connection, waits until the server has handled them, and
 * then reads them by display name. The server has one screen, so the screen number given to the
 * reader only chooses the property's name.
 */
#include "platform/monitor_profile.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vask {
namespace {

// An Xvfb server of this test's own, on the display number it picks.
class CXvfb {
public:
    CXvfb()
    {
        // On any failure here m_display stays empty, which the test checks before connecting.
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "64x64x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        // With the parent's copy of the write end closed, read reports end of file if the child
        // dies; otherwise it would block forever.
        close(fds[1]);
        char text[32] = {};
        size_t length = 0;
        // Reads byte by byte up to the newline, so "7\n" gives length 1 and the display ":7".
        while (m_pid > 0 && length + 1 < sizeof(text)) {
            const ssize_t got = read(fds[0], text + length, 1);
            if (got <= 0 || text[length] == '\n')
                break;
            length += 1;
        }
        close(fds[0]);
        if (length > 0)
            m_display = ":" + std::string(text, length);
    }
    ~CXvfb()
    {
        // The check matters: kill with a pid of -1 would signal every process the user may signal.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

void SetRootProperty(xcb_connection_t* connection, const std::string& name, const std::string& bytes, uint8_t format)
{
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr);
    ASSERT_NE(nullptr, atom);
    // The length counts items, not bytes: 8 bytes at format 32 are 2 items.
    const uint32_t units = static_cast<uint32_t>(bytes.size()) / (format / 8);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen->root, atom->atom, XCB_ATOM_CARDINAL, format,
                        units, bytes.data());
    std::free(atom);
    xcb_flush(connection);
}

TEST(MonitorProfile, RootWindowPropertiesByScreen)
{
    CXvfb server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    xcb_connection_t* connection = xcb_connect(server.Display().c_str(), nullptr);
    // xcb_connect returns an object even on failure, so the error is asked for separately.
    ASSERT_EQ(0, xcb_connection_has_error(connection));
    const char* display = server.Display().c_str();

    EXPECT_TRUE(ReadX11IccProfile(display, 0, 1 << 20).empty()); // no property yet
    // The explicit length 31 keeps the bytes after the embedded zero.
    const std::string first("profile of screen 0\0with a zero", 31);
    SetRootProperty(connection, "_ICC_PROFILE", first, 8);
    SetRootProperty(connection, "_ICC_PROFILE_1", "second", 8);
    SetRootProperty(connection, "_ICC_PROFILE_2", std::string(8, 'w'), 32);
    // A flush only sends. The server handles one connection's requests in order, so this reply
    // proves that the properties are set before another connection reads them.
    xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    std::free(sync);

    const std::vector<uint8_t> screen0 = ReadX11IccProfile(display, 0, 1 << 20);
    EXPECT_EQ(first, std::string(screen0.begin(), screen0.end()));
    const std::vector<uint8_t> screen1 = ReadX11IccProfile(display, 1, 1 << 20);
    EXPECT_EQ("second", std::string(screen1.begin(), screen1.end()));
    EXPECT_TRUE(ReadX11IccProfile(display, 2, 1 << 20).empty()); // format 32
    EXPECT_TRUE(ReadX11IccProfile(display, 3, 1 << 20).empty());
    // The 31-byte profile exceeds the limit of 8 and comes back empty, not cut short.
    EXPECT_TRUE(ReadX11IccProfile(display, 0, 8).empty()); // more than allowed
    EXPECT_TRUE(ReadX11IccProfile(":987654", 0, 1 << 20).empty());
    xcb_disconnect(connection);

    // No Qt application on xcb: no monitor profile.
    EXPECT_TRUE(GetMonitorProfile(0).empty());
}

} // namespace
} // namespace vask
