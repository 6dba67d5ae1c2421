// The main window as the window code below it sees it: everything that code
// asks of the main window, which implements it. windowHost() is the main
// window while one exists, null before it is made and after it is gone.
#pragma once

#include "host/canvas_host.h"
#include "host/command_host.h"
#include "host/folder_host.h"
#include "host/log_host.h"
#include "host/network_host.h"
#include "host/settings_host.h"
#include "host/update_host.h"

class CWindowHost : public CUpdateHost,
                    public CCanvasHost,
                    public CCommandHost,
                    public CSettingsHost,
                    public CFolderHost,
                    public CNetworkHost,
                    public CLogHost
{
protected:
    ~CWindowHost() = default;
};

CWindowHost* windowHost();
// The main window as a widget, for dialogs' parents and placement; null
// while there is no main window.
QWidget* windowHostWidget();
// Called by the main window when it is made (itself) and destroyed (null).
void setWindowHost(CWindowHost* host);
