// The web services of the program's main window against a server on
// 127.0.0.1, with the system browser captured and every address setting
// cleared afterwards.
#pragma once

#include "host/window_host.h"
#include "net/dialog_ad.h"
#include "net/web_client.h"
#include "net/web_requests.h"
#include "text/ui_language.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/browser_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/main_window_host.h"

#include <QDesktopServices>
#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

// Points the program's base address at a loopback server and hands http, https and file links to a
// capture object, so derived tests see requests and opened pages without leaving the machine. Both
// reach the program through process-wide state, the settings store and Qt's URL handler table,
// which TearDown must put right for the next test.
class WebServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.isListening());
        UILanguage::instance()->setLanguage(0);
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_browser, "open");
        setSetting(VornelNet::kBaseUrlKey, m_server.baseUrl());
    }

    void TearDown() override
    {
        // Qt's table holds a plain pointer to m_browser, so the schemes are released before that
        // member dies.
        for (const char* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        for (const char* key :
             {VornelNet::kBaseUrlKey, VornelNet::kPixivRootKey, VornelNet::kOfficialSiteKey, DialogAd::kCheckKey})
            setSetting(key, QString());
        closeMainCanvases();
        // Runs while m_server still lives, so outstanding requests can finish against it.
        EXPECT_TRUE(LoopbackServer::waitUntil([] { return pendingWebRequests().empty(); }));
    }

    void setSetting(const char* key, const QString& value)
    {
        theWindowHost()->settingsStore()->setValue(QLatin1String(key), value);
    }

    LoopbackServer m_server;
    BrowserCapture m_browser;
};
