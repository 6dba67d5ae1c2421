// test-program: own (makes its own Qt application object, one per process)
// The online template dialog over a catalogue served on 127.0.0.1.
#include "_manga/engine/manga_canvas.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "net/dialog_new_template.h"
#include "net/web_client.h"
#include "text/ui_language.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/scoped_env.h"
#include "tests/support/answer_modal.h"
#include "tests/support/loopback_server.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QStringList>
#include <QUrlQuery>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

#include <gtest/gtest.h>

namespace {

// Keeps the addresses handed to the system browser.
class BrowserCatcher : public QObject
{
    Q_OBJECT

public:
    // In order of arrival and with duplicates kept, so the tests can check the number as well as
    // the last address.
    QList<QUrl> m_urls;

public Q_SLOTS:
    // QDesktopServices calls its handler by name through the meta-object. This therefore has to be
    // a slot of a Q_OBJECT class, and the .moc file has to be included at the end of this source.
    void open(const QUrl& url) { m_urls << url; }
};

QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // A new QImage of a given size holds undefined pixels, so it is filled before it is saved. The
    // PNG is then written to memory through the buffer, which must be open for writing first.
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

LoopbackServer::Reply htmlReply(const QByteArray& html)
{
    return {LoopbackServer::response(200, "OK", html, {"Content-Type: text/html; charset=utf-8"})};
}

QByteArray requestTarget(const QByteArray& request)
{
    // The first line of a request reads like "GET /path HTTP/1.1", so the target is the middle one
    // of three words. Anything else gives an empty array, which then fails the comparisons instead
    // of reading past the list.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    return words.size() == 3 ? words[1] : QByteArray();
}

// What the page's script sees as "dialogStore" or one of its members.
QString bridgeType(QWebView* view, const char* member = nullptr)
{
    // typeof gives "undefined" for a name that does not exist, where plain use would raise a
    // script error. With a member added, the object itself has to exist: otherwise the script
    // fails and the result is an empty string, not "undefined".
    QString script = QStringLiteral("typeof dialogStore");
    if (member != nullptr)
        script += QLatin1Char('.') + QLatin1String(member);
    return view->page()->mainFrame()->evaluateJavaScript(script).toString();
}

class DialogNewTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = theWindowHost();
        // Checked first, because the address stored next is only of use while the server listens.
        // The address is in the settings before the client starts, so the client meets this server
        // whether it reads the setting at once or at each request.
        ASSERT_TRUE(m_server.isListening());
        setBase(m_server.baseUrl());
        startWebClient();
    }
    void TearDown() override
    {
        // The base address, theme, language and scale outlive the fixture. They are reset after
        // each test, also after one that did not change them, so that a test stopped early by a
        // failed ASSERT leaves nothing to the next.
        setBase(QString());
        vask::SetDarkTheme(false);
        UILanguage::instance()->setLanguage(0);
        vask::SetUIScale(1.0);
    }
    void setBase(const QString& base) { m_window->settingsStore()->setValue(QLatin1String(VornelNet::kBaseUrlKey), base); }
    // The window may already hold canvases, so tests compare this with a count taken earlier
    // rather than with a fixed number.
    int canvasWindows() const { return m_window->widgetCentral()->mdiArea()->subWindowList().size(); }

    // Each test has a server of its own, so the request counts begin at zero and can be compared
    // exactly.
    LoopbackServer m_server;
    CWindowHost* m_window = nullptr;
};

TEST_F(DialogNewTemplateTest, CatalogueDownloadOpensAnUntitledCanvasAndLeavesNoFile)
{
    // Language and theme are set before the dialog is built, because its first request already
    // carries them as lang=ja and ui_color=dark.
    UILanguage::instance()->setLanguage(1);
    vask::SetDarkTheme(true);
    // The page calls the bridge while it is still loading, so the object must be there before the
    // page's own scripts run. The 7 comes back below as id=7 in the second request.
    m_server.queue(htmlReply("<html><body><script>dialogStore.template_dl(7);</script></body></html>"));
    // Replies are queued in the order they are needed, first the page and then the image. 5 by 4
    // is not square, so swapped sides would show.
    m_server.queue(LoopbackServer::ok(pngBytes(5, 4), "attachment; filename=\"a4.png\""));
    const int before = canvasWindows();
    // The download's folder goes into the data folder's "tmp", however full
    // the temporary folder.
    const QDir temp(AppContext::instance()->m_tmpFolder);
    const QStringList tempBefore = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // A file in place of the temporary folder: nothing can be made there.
    const QString blocked = AppContext::instance()->m_dataFolder + QStringLiteral("not-a-folder");
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const vask::CScopedEnv noTemporaryFolder("TMPDIR", QFile::encodeName(blocked).toStdString());
    // Building the dialog is enough to start the load; it is never run with exec(). The wait then
    // covers the whole chain: page, script call, download and new canvas.
    DialogNewTemplate dialog(m_window->hostWidget());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return canvasWindows() == before + 1; }));
    // An ASSERT, because the two requests are picked by index below.
    ASSERT_EQ(m_server.requests().size(), 2);

    const QByteArray catalogue = requestTarget(m_server.requests()[0]);
    EXPECT_TRUE(catalogue.startsWith("/qj_material/?mode=template&")) << catalogue.constData();
    // The separators on both sides are part of the match, so a longer value that merely starts
    // with "ja" would not pass.
    EXPECT_TRUE(catalogue.contains("&lang=ja&")) << catalogue.constData();
    EXPECT_TRUE(catalogue.contains("&ui_color=dark&")) << catalogue.constData();
    EXPECT_TRUE(catalogue.contains("&product_kind=qj&")) << catalogue.constData();
    EXPECT_EQ(QUrlQuery(QUrl::fromEncoded(catalogue).query(QUrl::FullyDecoded)).queryItemValue(QStringLiteral("uuid")),
              m_window->installId());
    const QByteArray download = requestTarget(m_server.requests()[1]);
    EXPECT_TRUE(download.startsWith("/qj_request?")) << download.constData();
    EXPECT_TRUE(download.contains("&kind=template&id=7&")) << download.constData();

    // The window list is in order of creation by default, so its last entry is the canvas just
    // opened.
    QMdiSubWindow* sub = m_window->widgetCentral()->mdiArea()->subWindowList().last();
    auto* canvas = qobject_cast<WidgetCanvas*>(sub->widget());
    ASSERT_NE(canvas, nullptr);
    // The document does not take its name from the served file name a4.png.
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetName(), u"Untitled");
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetWidth(), 5);
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetHeight(), 4);
    // The same listing as before the download, so the folder made for it has been removed again
    // along with the image.
    EXPECT_EQ(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore);
    EXPECT_FALSE(QFile::exists(AppContext::instance()->m_dataFolder + QStringLiteral("__a4.png")));
    QFile::remove(blocked);
    // The modified mark is cleared first, so that closing has no unsaved change to ask about. The
    // window is shared, so the canvas must not stay open for later tests.
    canvas->setWindowModified(false);
    m_window->widgetCentral()->mdiArea()->closeAllSubWindows();
}

// A name that would leave the download's own folder is not taken.
TEST_F(DialogNewTemplateTest, ADotNameStaysInsideTheDownloadFolder)
{
    const QDir temp(AppContext::instance()->m_tmpFolder);
    const QStringList tempBefore = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const char* name : {"..", "."}) {
        // Declared inside the loop, so the second name cannot pass on the text left by the first.
        QString warning;
        DialogAnswer<QMessageBox> warned([&warning](QMessageBox* box) {
            warning = box->text();
            box->accept();
        });
        // The reply handler is called directly, with no server in between. The image data is a
        // valid PNG, so the name is the only unusual thing about it. The warning must show NONAME
        // in the path, not the dots.
        VornelNet::onTemplateReply(pngBytes(2, 2), QLatin1String(name));
        EXPECT_TRUE(warning.contains(QStringLiteral("/NONAME"))) << warning.toStdString();
        // The folder made for this reply must be gone even though the reply ended in a warning.
        EXPECT_EQ(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), tempBefore) << name;
    }
}

TEST_F(DialogNewTemplateTest, OnlyPagesOfTheSiteSeeTheBridge)
{
    m_server.queue(htmlReply("<html><body>catalogue</body></html>"));
    DialogNewTemplate dialog(m_window->hostWidget());
    // The first page has to be finished before it is replaced, or its late arrival could overwrite
    // the pages set below.
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return bridgeType(dialog.view()) == "object"; }));
    const QByteArray page = "<html><body>page</body></html>";
    // Each refused address differs from the site in one thing only: the host, the scheme or the
    // port. The accepted one differs in its path, which does not matter.
    const std::pair<const char*, const char*> origins[] = {
        {"http://127.0.0.1:%1/other/page.html", "object"},
        {"http://127.0.0.2:%1/", "undefined"},
        {"https://127.0.0.1:%1/", "undefined"},
        {"http://127.0.0.1:1/", "undefined"},
    };
    for (const auto& origin : origins) {
        const QUrl url(QString::fromLatin1(origin.first).arg(m_server.port()));
        // setHtml() loads the text at once and takes the address only as the page's origin, so
        // nothing is fetched from it and the bridge can be asked for on the next line.
        dialog.view()->setHtml(QString::fromLatin1(page), url);
        EXPECT_EQ(bridgeType(dialog.view()), origin.second) << origin.first;
    }
}

// The names a page's script finds on a window object, sorted.
QStringList scriptNames(QWebView* view, const QString& object)
{
    // The loop also finds inherited names. The value of the last expression is what
    // evaluateJavaScript() returns, here the names joined by commas.
    const QString script = QStringLiteral("var names = []; for (var k in %1) names.push(k); names.sort().join(',')");
    return view->page()->mainFrame()->evaluateJavaScript(script.arg(object)).toString().split(QLatin1Char(','));
}

// Of the dialog the page reaches the template download only: nothing else
// than what every script object carries (a plain QObject's names).
TEST_F(DialogNewTemplateTest, ThePageReachesNothingButTheDownload)
{
    m_server.queue(htmlReply("<html><body>catalogue</body></html>"));
    DialogNewTemplate dialog(m_window->hostWidget());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return bridgeType(dialog.view()) == "object"; }));
    QObject plain;
    // A plain QObject in the same frame supplies the names to expect, so the test need not list
    // what Qt itself exposes.
    dialog.view()->page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("plainObject"), &plain);
    QStringList expected = scriptNames(dialog.view(), QStringLiteral("plainObject"));
    // The loop finds the slot under its full signature. The list is sorted again after the
    // addition, because the names from the page arrive sorted.
    expected << QStringLiteral("template_dl(int)");
    expected.sort();
    EXPECT_EQ(scriptNames(dialog.view(), QStringLiteral("dialogStore")).join(' ').toStdString(),
              expected.join(' ').toStdString());
    // These belong to the dialog. They are undefined on the script object because that is a
    // separate bridge and not the dialog itself.
    for (const char* member : {"close", "accept", "reject", "exec", "onLink", "setStyleSheet", "hide"})
        EXPECT_EQ(bridgeType(dialog.view(), member), "undefined") << member;
    // What its class declares beyond a plain QObject: the one slot.
    const QMetaObject& meta = DialogNewTemplateBridge::staticMetaObject;
    QStringList own;
    // Method indexes run through the base class first, so starting at QObject's own count leaves
    // just what the bridge class adds. A new signal, slot or invokable method would appear here
    // and fail the comparison.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta.methodCount(); ++i)
        own << QString::fromLatin1(meta.method(i).methodSignature());
    EXPECT_EQ(own, QStringList{QStringLiteral("template_dl(int)")});
    EXPECT_EQ(meta.propertyCount(), QObject::staticMetaObject.propertyCount());
}

// A page deleting its script object leaves the dialog (which its opener
// deletes after exec()) alone; the next page of the site gets a new one.
TEST_F(DialogNewTemplateTest, APageDeletingTheBridgeLeavesTheDialog)
{
    m_server.queue(htmlReply("<html><body>catalogue</body></html>"));
    // QPointer turns null when its object is deleted, which lets the test see whether the dialog
    // went away with the script object.
    QPointer<DialogNewTemplate> dialog(new DialogNewTemplate(m_window->hostWidget()));
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return bridgeType(dialog->view()) == "object"; }));
    QWebView* view = dialog->view();
    view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("dialogStore.deleteLater()"));
    // deleteLater() only posts an event. Delivering it here makes the deletion really happen
    // before the check, which otherwise could pass with nothing deleted yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    // The address lies under the site's base, so this page is entitled to a bridge again. It must
    // be a new one, since the first has been deleted.
    view->setHtml(QStringLiteral("<html><body>next</body></html>"), QUrl(m_server.baseUrl() + "next.html"));
    EXPECT_EQ(bridgeType(view, "template_dl"), "function");
    delete dialog.data();
}

TEST_F(DialogNewTemplateTest, LinksGoToTheBrowserOnlyOverHttpOrHttps)
{
    BrowserCatcher catcher;
    // file and ftp are caught as well, so a link wrongly passed on would be recorded and counted
    // instead of opening something on the machine.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    m_server.queue(htmlReply("<html><body><a id=\"l\" href=\"https://example.invalid/shop\">shop</a></body></html>"));
    DialogNewTemplate dialog(m_window->hostWidget());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return bridgeType(dialog.view()) == "object"; }));
    const QUrl shown = dialog.view()->url();
    // The script clicks the link as a user would. The lines further down call onLink() directly,
    // for addresses that are not on the page.
    dialog.view()->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !catcher.m_urls.isEmpty(); }));
    EXPECT_EQ(catcher.m_urls, (QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/shop"))}));
    // The link opens outside, so the view must still show the catalogue.
    EXPECT_EQ(dialog.view()->url(), shown);
    for (const char* link : {"http://a.invalid/x", "file:///etc/passwd", "ftp://a.invalid/", "javascript:alert(1)"})
        dialog.onLink(QUrl(QLatin1String(link)));
    // One address from the click and one from the four links tried here: only the http one is
    // added.
    EXPECT_EQ(catcher.m_urls.size(), 2);
    EXPECT_EQ(catcher.m_urls.last(), QUrl(QStringLiteral("http://a.invalid/x")));
    // The handlers are registered for the whole process and point to the local catcher, so they
    // are removed before it goes out of scope.
    for (const char* scheme : {"http", "https", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    // The catalogue itself is the only request, so no link was loaded through the view.
    EXPECT_EQ(m_server.requests().size(), 1);
}

TEST_F(DialogNewTemplateTest, UiScaleSizesTheDialogAndZoomsThePage)
{
    // The scale is set before the dialog is built, and nothing is waited for afterwards: size,
    // zoom and title must be right as soon as the constructor returns. At 2.0 the hint is 2200 by
    // 1600, which is twice 1100 by 800.
    vask::SetUIScale(2.0);
    m_server.queue(htmlReply("<html></html>"));
    DialogNewTemplate dialog(m_window->hostWidget());
    EXPECT_EQ(dialog.sizeHint(), QSize(2200, 1600));
    EXPECT_DOUBLE_EQ(dialog.view()->zoomFactor(), 2.0);
    EXPECT_EQ(dialog.windowTitle(), "New Template");
}

} // namespace

#include "dialog_new_template_test.moc"

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
