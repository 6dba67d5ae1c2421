/*
 * Keeps one borrowed pointer to the current host; replacing it frees nothing, and
 * windowHostWidget() tolerates null.
 */
#include "host/window_host.h"

namespace {

CWindowHost* g_windowHost = nullptr;

} // namespace

CWindowHost* windowHost()
{
    return g_windowHost;
}

QWidget* windowHostWidget()
{
    return g_windowHost != nullptr ? g_windowHost->hostWidget() : nullptr;
}

void setWindowHost(CWindowHost* host)
{
    g_windowHost = host;
}
