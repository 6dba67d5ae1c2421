// test-program: own (makes its own Qt application object, one per process)
// The main window's web entries (File > Create New from Template, the brush
// store, Help > Staff and Official Website) against a server on 127.0.0.1,
// with the system browser captured.
#include "net/dialog_ad.h"
#include "net/dialog_new_template.h"
#include "net/web_client.h"
#include "text/text_tables.h"

#include "tests/app/the_main_window.h"
#include "tests/net/web_service_fixture.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include <QMessageBox>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs the main window's web commands directly and watches three places for their effect: requests
// reaching the local server, addresses handed to the captured browser, and message boxes shown.
// Each test writes the address settings first, then calls a command, so the command has to read
// them when it is called. A refused address must leave both the server's request list and the
// browser's list empty.
class WebCommandsTest : public WebServiceTest
{
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        m_window->initNetwork();
        m_window->tabletApi = 0;
    }

    MainWindow* m_window = theMainWindow();
};

TEST_F(WebCommandsTest, WithoutASafeSiteAddressTheCommandSaysSoAndLoadsNothing)
{
    // One address is missing, one is plain http to another host, and one has the wrong scheme
    // although its host is this machine.
    for (const char* base : {"", "http://192.0.2.1/", "ftp://127.0.0.1/"}) {
        setSetting(VornelNet::kBaseUrlKey, QLatin1String(base));
        EXPECT_TRUE(DialogNewTemplate::catalogueUrl().isEmpty()) << base;
        // Both answerers must exist before the command runs, since a modal box would otherwise
        // hold the call. The second expects no dialog, but closes one that opens by mistake, so
        // the test fails instead of hanging.
        DialogAnswer<QMessageBox> warned([](QMessageBox* box) { box->accept(); });
        DialogAnswer<DialogNewTemplate> opened([](DialogNewTemplate* dialog) { dialog->reject(); });
        m_window->onFileNewTemplate();
        EXPECT_TRUE(warned.m_shown) << base;
        EXPECT_FALSE(opened.m_shown) << base;
    }
    EXPECT_TRUE(m_server.requests().isEmpty());
}

// Every web entry of the menus, with the addresses it needs.
TEST_F(WebCommandsTest, WithoutAnAddressEachWebEntrySaysNotSetUpAndOpensNothing)
{
    setSetting(VornelNet::kBaseUrlKey, QString());
    setSetting(DialogAd::kCheckKey, QStringLiteral("0123456789ab"));
    // The calls are stored, not made here, so that each runs in the loop under its own fresh box
    // recorder.
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"File > Create New from Template", [this] { m_window->onFileNewTemplate(); }},
        {"Brush > Add a Brush from the Brush Store", [this] { m_window->onBrushStore(); }},
        {"Help > Staff", [this] { m_window->onHelpStaff(); }},
        {"Help > Official Website", [this] { m_window->onHelpOfficial(); }},
    };
    for (const auto& entry : entries) {
        MessageBoxesAnswered boxes;
        entry.second();
        // Comparing the whole list also fails on a second box or on none.
        EXPECT_EQ(QStringList{QStringLiteral("The web service is not set up.")}, boxes.m_texts) << entry.first;
    }
    EXPECT_TRUE(m_browser.m_urls.isEmpty());
    EXPECT_FALSE(DialogAd::wanted());
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_FALSE(VornelNet::openInBrowser(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(VornelNet::openInBrowser(QUrl(QStringLiteral("mailto:a@b.c"))));
    // A false result alone would not show that nothing was opened, so the captured list is checked
    // again.
    EXPECT_TRUE(m_browser.m_urls.isEmpty());
}

// The official web site is a setting like the other addresses.
TEST_F(WebCommandsTest, OfficialWebsiteOpensTheSetAddressOnly)
{
    const struct {
        const char* setting;
        const char* opened;  // nullptr: the not-set-up box instead
    } cases[] = {
        {"https://site.test", "https://site.test/"},
        {"https://site.test/ja/", "https://site.test/ja/"},
        {"http://site.test/", nullptr},
        {"file:///etc/", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        setSetting(VornelNet::kOfficialSiteKey, QLatin1String(c.setting));
        // The capture outlasts a single case; without this the second case would still hold the
        // first one's address and the exact comparison would fail.
        m_browser.m_urls.clear();
        MessageBoxesAnswered boxes;
        m_window->onHelpOfficial();
        if (c.opened != nullptr) {
            EXPECT_EQ(QList<QUrl>{QUrl(QLatin1String(c.opened))}, m_browser.m_urls) << c.setting;
            EXPECT_TRUE(boxes.m_texts.isEmpty()) << c.setting;
        } else {
            EXPECT_TRUE(m_browser.m_urls.isEmpty()) << c.setting;
            EXPECT_EQ(QStringList{textGeneral(44)}, boxes.m_texts) << c.setting;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

#include "tests/support/moc_browser_capture.cpp"
