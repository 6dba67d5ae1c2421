// test-program: own (makes its own Qt application object, one per process)
// The web-page dialogs and the pixiv Sketch post against a server on
// 127.0.0.1, with the system browser captured: the sharing post's form, the
// post options, the token and the multipart upload, the brush store with its
// page bridge, the credits and advertisement pages. Each test starts as the
// program does: no access token held, the post options as never chosen.
#include "_manga/engine/manga_canvas.h"
#include "_manga/pixel/global_options.h"
#include "_manga/document/manga_doc.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "host/tool_windows.h"
#include "net/dialog_ad.h"
#include "canvas_dialogs/dialog_debug.h"
#include "canvas_window/dialog_post_vornel.h"
#include "net/dialog_staff.h"
#include "net/dialog_store.h"
#include "net/dialog_post_pixiv_param.h"
#include "net/web_client.h"
#include "net/web_requests.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "canvas_window/widget_canvas.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/net/web_service_fixture.h"
#include "tests/support/answer_modal.h"
#include "tests/support/loopback_server.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QObject>
#include <QRegularExpression>
#include <QSettings>
#include <QWebElement>
#include <QWebFrame>
#include <QWebView>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// Stands outside the unnamed namespace, in the global one where QString lives, so that gtest finds
// it by the argument's type.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Has to equal the boundary the client sends, as the upload test cuts the body apart at it and
// looks for it in the part headers.
const char kBoundary[] = "xxx000xxx000aaa000aaa0123456789";

QString folder()
{
    return AppContext::instance()->m_dataFolder;
}

// The pattern matches the start and end of the names that the client makes for its temporary
// pictures. TearDown() uses it to see that none is left.
QStringList tempPngs()
{
    return QDir(folder()).entryList({QStringLiteral("quillmoss_tmp_*.png")}, QDir::Files);
}

// Needs a request that holds its blank line. Without one the search gives -1 and the cut would
// fall at 3, in the middle of the first line.
QByteArray requestBody(const QByteArray& request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}

// The word between the method and the protocol: "POST /p/? HTTP/1.1" gives "/p/?". A request line
// that does not split into exactly three words gives an empty array.
QByteArray requestTarget(const QByteArray& request)
{
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    return words.size() == 3 ? words[1] : QByteArray();
}

// The form's key=value parts in order, split at "&" only.
QList<QByteArray> formParts(const QByteArray& body)
{
    return body.split('&');
}

// Gives null for a dialog that holds no web view.
QWebView* viewOf(QDialog* dialog)
{
    return dialog->findChild<QWebView*>();
}

// Runs the event loop until the view has loaded a page.
bool waitLoaded(int& loads)
{
    // Counts from the moment of the call, so a load that ended earlier does not satisfy the wait.
    // The counter is taken by reference because the test's loadFinished handler raises it while
    // the loop runs here.
    const int before = loads;
    return LoopbackServer::waitUntil([&] { return loads > before; });
}

QString evaluate(QWebView* view, const QString& script)
{
    // A script without a usable result gives an empty text. The tests therefore ask for typeof,
    // which gives the word "undefined" for something that is missing.
    return view->page()->mainFrame()->evaluateJavaScript(script).toString();
}

// Clicks the first link of the page with the mouse.
void clickFirstLink(QWebView* view)
{
    const QWebElement link = view->page()->mainFrame()->findFirstElement(QStringLiteral("a"));
    // The middle of the link, which for kLinkPage with its 200 x 50 block at the corner is about
    // (100, 25).
    const QPoint at = link.geometry().center();
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The last buttons argument is none, as the left one is already up when a release is reported.
    // Both events go straight to the view, so the real mouse pointer plays no part.
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendEvent(view, &release);
}

// No margin and a block of fixed size give the link an area that can be hit. Its address has
// another port than the test server, so following it inside the view would show as a changed page
// address.
const QByteArray kLinkPage = "<html><body style='margin:0'><a href='https://127.0.0.1:9/elsewhere' "
                             "style='display:block;width:200px;height:50px'>link</a></body></html>";

// Adds to the shared service fixture what the pages need: no token, no chosen post options and the
// sketch address pointing at the test server. The token and the choice are held by the process, so
// without this a test would see what the one before it left.
class WebPagesTest : public WebServiceTest
{
protected:
    void SetUp() override
    {
        // The base comes first, since the address set below is made from its server.
        WebServiceTest::SetUp();
        VornelNet::forgetPixivSketchToken();
        DialogPostPixivParam::forgetChoice();
        // Removes the whole group, width and height included. Forgetting the choice above does not
        // replace this, as the sizes are also kept in the settings.
        m_window->settingsStore()->remove(QStringLiteral("pixivSketchDialog"));
        setSetting(VornelNet::kPixivRootKey, m_server.baseUrl() + QStringLiteral("sketch/"));
        showDebugLog();
        debugLogWindow()->m_addLog->setChecked(true);
        startWebClient();
        answerPenInputQuestion();
    }

    void TearDown() override
    {
        // The base is taken down first and the folder checked after it, so a picture left behind
        // by any of these tests is reported.
        WebServiceTest::TearDown();
        EXPECT_EQ(QStringList(), tempPngs());
    }

    CWindowHost* m_window = theWindowHost();
};

// ---- pixiv Sketch ----

TEST_F(WebPagesTest, PixivOptionsStartAt800AndKeepWhatWasAccepted)
{
    // The first values are deliberately not the expected ones, type -1 for 0 and enabled fields
    // for disabled ones, so a callback that did not run cannot pass for a good result.
    struct Seen {
        int type = -1;
        QString width, height;
        bool fieldsEnabled = true, transparentEnabled = false, limitEnabled = false;
    };
    // Makes a new dialog for each opening, so whatever the second one shows must come from the
    // stored choice. The answer runs while the dialog is open.
    auto openOptions = [](const std::function<void(DialogPostPixivParam*)>& answer) {
        DialogPostPixivParam dialog(nullptr);
        return execWith(dialog, [&] { answer(&dialog); });
    };
    Seen first;
    openOptions([&](DialogPostPixivParam* dialog) {
        // The tests rely on the order in which the children are found: the width field first, then
        // the height.
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(2, fields.size());
        first.type = dialog->postType();
        first.width = fields[0]->text();
        first.height = fields[1]->text();
        first.fieldsEnabled = fields[0]->isEnabled() || fields[1]->isEnabled();
        EXPECT_FALSE(dialog->isTransparent());
        auto* combo = dialog->findChild<QComboBox*>();
        combo->setCurrentIndex(1);  // the workspace: nothing but the choice applies
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
            EXPECT_FALSE(box->isEnabled());
        combo->setCurrentIndex(0);
        // The second check box is the size limit. The fields stay disabled until it is ticked,
        // even for the canvas choice.
        QCheckBox* limit = dialog->findChildren<QCheckBox*>().at(1);
        EXPECT_TRUE(limit->isEnabled());
        EXPECT_FALSE(fields[0]->isEnabled());
        limit->click();
        EXPECT_TRUE(fields[0]->isEnabled() && fields[1]->isEnabled());
        fields[0]->setText(QStringLiteral("640"));
        fields[1]->setText(QStringLiteral("480"));
        dialog->accept();
        int width = 0, height = 0;
        // The limit can still be read after the dialog was accepted, which is when the post needs
        // it.
        EXPECT_TRUE(dialog->sizeLimit(width, height));
        EXPECT_EQ(640, width);
        EXPECT_EQ(480, height);
    });
    EXPECT_EQ(0, first.type);
    EXPECT_EQ(QStringLiteral("800"), first.width);
    EXPECT_EQ(QStringLiteral("800"), first.height);
    EXPECT_FALSE(first.fieldsEnabled);
    EXPECT_EQ(640, m_window->settingsStore()->value(QStringLiteral("pixivSketchDialog/width")).toInt());
    EXPECT_EQ(480, m_window->settingsStore()->value(QStringLiteral("pixivSketchDialog/height")).toInt());

    openOptions([](DialogPostPixivParam* dialog) {
        const QList<QLineEdit*> fields = dialog->findChildren<QLineEdit*>();
        EXPECT_EQ(QStringLiteral("640"), fields[0]->text());
        EXPECT_EQ(QStringLiteral("480"), fields[1]->text());
        EXPECT_TRUE(fields[0]->isEnabled());  // the limit box stays checked in this run
        // Not a number, so sizeLimit() returns false and the caller gets no usable size.
        fields[0]->setText(QStringLiteral("wide"));
        int width = 1, height = 2;
        EXPECT_FALSE(dialog->sizeLimit(width, height));
        dialog->reject();
    });
    // The rejected dialog has written nothing: the stored width is still the one accepted before.
    EXPECT_EQ(640, m_window->settingsStore()->value(QStringLiteral("pixivSketchDialog/width")).toInt());
}

TEST_F(WebPagesTest, PixivPostWithoutTokenSaysNotReadyWithoutAddressNotSetUp)
{
    openMainCanvas(40, 30);
    {
        MessageBoxesAnswered boxes;
        // The options are shown and accepted even though no token is held. The post gives up after
        // that, with a message and a null return.
        DialogAnswer<DialogPostPixivParam> options([](DialogPostPixivParam* dialog) { dialog->accept(); });
        EXPECT_EQ(nullptr, VornelNet::pixivSketchPost());
        EXPECT_TRUE(options.m_shown);
        EXPECT_EQ(QStringList{textGeneral(38)}, boxes.m_texts);
    }
    // With an empty address both the share and the web action end in the same message, and neither
    // a request nor a browser call follows.
    setSetting(VornelNet::kPixivRootKey, QString());
    WidgetCanvas* canvas = m_window->currentCanvas();
    canvas->createContextActions();
    MessageBoxesAnswered boxes;
    canvas->actPixivShare->trigger();
    canvas->actPixivWeb->trigger();
    // Lets work that was only queued run, so that a late request would be seen by the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(QStringList({textGeneral(44), textGeneral(44)}), boxes.m_texts);
    EXPECT_TRUE(m_server.requests().isEmpty());
    EXPECT_TRUE(m_browser.m_urls.isEmpty());
}

TEST_F(WebPagesTest, TheTokenThenAFittedCanvasUploadAndItsAnswerPage)
{
    m_server.queue(LoopbackServer::ok(R"({"token":"T"})"));
    ASSERT_NE(nullptr, VornelNet::pixivSketchToken());
    ASSERT_TRUE(LoopbackServer::waitUntil([] { return pendingWebRequests().empty(); }));
    EXPECT_EQ(QByteArray("/pixiv_sketch_token.php"), requestTarget(m_server.requests().at(0)));
    // Returns null because a token is held, not because of a failure, so a null return alone does
    // not tell the two apart.
    EXPECT_EQ(nullptr, VornelNet::pixivSketchToken());  // held: no second request

    // 1600 x 800 fitted into 800 x 800 is halved to keep its proportions, hence the 800 x 400
    // picture expected below.
    openMainCanvas(1600, 800);
    m_server.queue(LoopbackServer::ok(R"({"data":{"redirect_url":"https://127.0.0.1:9/sketch/1"}})"));
    DialogAnswer<DialogPostPixivParam> options([](DialogPostPixivParam* dialog) {
        // The canvas, fitted into the first offered 800 x 800.
        dialog->findChildren<QCheckBox*>().at(1)->click();
        dialog->accept();
    });
    ASSERT_NE(nullptr, VornelNet::pixivSketchPost());
    // A start time is on record while the upload is pending.
    EXPECT_LT(0, pendingWebRequestStart());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !m_browser.m_urls.isEmpty(); }));
    EXPECT_EQ(QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:9/sketch/1"))}, m_browser.m_urls);

    // Requests are numbered over the whole test: 0 is the token, 1 this upload, 2 the failed one
    // and 3 the workspace picture.
    const QByteArray upload = m_server.requests().at(1);
    EXPECT_EQ(QByteArray("/sketch/api/temporary_media/?"), requestTarget(upload));
    EXPECT_TRUE(upload.contains("\r\nX-Access-Token: T\r\n")) << upload.left(400).toStdString();
    QList<QByteArray> parts;
    const QByteArray body = requestBody(upload);
    const QByteArray separator = QByteArray("--") + kBoundary;
    int at = 0;
    // Walks from separator to separator and takes what lies between two neighbours. The closing
    // separator has no follower and adds nothing, so three of them in the body make two parts.
    while ((at = body.indexOf(separator, at)) >= 0) {
        at += separator.size();
        const int next = body.indexOf(separator, at);
        // The cut starts 2 after the separator, past its line end, and is 4 shorter than the
        // distance, which leaves out that line end and the one before the next separator.
        if (next >= 0)
            parts.append(body.mid(at + 2, next - at - 4));  // without the line ends around the part
    }
    ASSERT_EQ(2, parts.size());
    for (const QByteArray& part : parts) {
        EXPECT_TRUE(part.contains("form-data; name=\"medium\"; filename=\"IMG_0892.PNG\""));
        EXPECT_TRUE(part.contains(QByteArray("image/png; boundary=\"") + kBoundary + '"'));
    }
    // The first part ends with the blank line after its headers, so it carries no data. The
    // picture is in the second one.
    EXPECT_TRUE(parts[0].endsWith("\r\n\r\n"));
    const QImage posted = QImage::fromData(parts[1].mid(parts[1].indexOf("\r\n\r\n") + 4), "PNG");
    EXPECT_EQ(QSize(800, 400), posted.size());

    // Matches the token as a word of its own, so a capital T inside a longer word of the log does
    // not count.
    static const QRegularExpression lone(QStringLiteral("\\bT\\b"));
    EXPECT_FALSE(debugLogWindow()->logText().contains(lone));

    // A failed upload: the tool text's warning, the token kept.
    m_server.queue({LoopbackServer::response(500, "Internal Server Error", "no")});
    DialogAnswer<DialogPostPixivParam> again([](DialogPostPixivParam* dialog) { dialog->accept(); });
    MessageBoxesAnswered boxes;
    ASSERT_NE(nullptr, VornelNet::pixivSketchPost());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); }));
    EXPECT_EQ(QStringList{QStringLiteral("Failed to post to pixiv Sketch")}, boxes.m_texts);
    // The failed upload used the same token without asking for it again: this is request 2, right
    // after the first upload.
    EXPECT_TRUE(m_server.requests().at(2).contains("\r\nX-Access-Token: T\r\n"));

    // The workspace picture: the main window as shown, with no limit.
    m_server.queue(LoopbackServer::ok("{}"));
    DialogAnswer<DialogPostPixivParam> workspace([](DialogPostPixivParam* dialog) {
        // The second entry is the workspace. The picture must then have the main window's full
        // size, although a limit was ticked for the first upload.
        dialog->findChild<QComboBox*>()->setCurrentIndex(1);
        dialog->accept();
    });
    ASSERT_NE(nullptr, VornelNet::pixivSketchPost());
    ASSERT_TRUE(LoopbackServer::waitUntil([] { return pendingWebRequests().empty(); }));
    const QByteArray whole = requestBody(m_server.requests().at(3));
    // Finds the start of the picture by the PNG signature. The closing separator behind it does
    // not disturb the reading.
    const int png = whole.indexOf("\x89PNG");
    ASSERT_GE(png, 0);
    EXPECT_EQ(m_window->hostWidget()->grab().size(), QImage::fromData(whole.mid(png), "PNG").size());
}

TEST_F(WebPagesTest, RedirectsAndTokensOfOtherShapesCountAsMissing)
{
    // An empty expectation means missing. A value counts only as a non-empty text at its place in
    // a whole JSON object: a number, null, an array or an unclosed object gives nothing, and a
    // number out of range spoils even a good token beside it.
    const struct {
        const char* body;
        const char* token;
        const char* redirect;
    } cases[] = {
        {R"({"token":"abc"})", "abc", ""},
        {R"({"token":""})", "", ""},
        {R"({"token":null})", "", ""},
        {R"({"token":7})", "", ""},
        {R"(["token"])", "", ""},
        {R"({"token":"abc")", "", ""},
        {R"({"data":{"redirect_url":"https://x/"}})", "", "https://x/"},
        {R"({"data":{"redirect_url":""}})", "", ""},
        {R"({"data":{"redirect_url":1}})", "", ""},
        {R"({"data":"https://x/"})", "", ""},
        {R"({"data":null})", "", ""},
        {"", "", ""},
        // Numbers out of the double range.
        {"1111E11111", "", ""},
        {R"({"token":"abc","n":-1e400})", "", ""},
        {R"({"data":{"redirect_url":"https://x/","n":[1E999]}})", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QByteArray(c.token), VornelNet::tokenOfReply(c.body)) << c.body;
        EXPECT_EQ(QByteArray(c.redirect), VornelNet::redirectOfReply(c.body)) << c.body;
    }
    // Only http and https reach the browser.
    VornelNet::onPixivPostReply(R"({"data":{"redirect_url":"file:///etc/passwd"}})");
    // Both addresses are well-formed texts in the reply, so it is their scheme alone that keeps
    // them from the browser.
    VornelNet::onPixivPostReply(R"x({"data":{"redirect_url":"javascript:alert(1)"}})x");
    EXPECT_TRUE(m_browser.m_urls.isEmpty());

    // A picture that cannot be written leaves no file and sends nothing.
    QString path;
    // An empty image cannot be written. The path is filled in all the same, which lets the next
    // line check that no file exists there.
    EXPECT_FALSE(VornelNet::savePostPng(QImage(), path));
    EXPECT_FALSE(path.isEmpty() || QFile::exists(path));
}

// The fuzz target's seeds, read as replies: none may hand out more than the
// readers allow.
TEST_F(WebPagesTest, TheFuzzSeedsReadAsReplies)
{
    // The variable has to point at the source folder. If it is not set, no seed is found and the
    // ASSERT on the list fails, so the test does not pass over an empty loop.
    const QDir seeds(QLatin1String(std::getenv("QM_SOURCE_DIR")) + QStringLiteral("/fuzz/corpus/web_reply"));
    const QStringList names = seeds.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        const QByteArray token = VornelNet::tokenOfReply(body);
        // The file names carry the expectation: the seed called "token" must give T, the one
        // called "redirect" its address, and the rest nothing. A new seed with a usable value
        // under another name would fail here.
        EXPECT_EQ(name == QLatin1String("token") ? QByteArray("T") : QByteArray(), token) << name.toStdString();
        const QByteArray redirect = VornelNet::redirectOfReply(body);
        EXPECT_EQ(name == QLatin1String("redirect") ? QByteArray("https://127.0.0.1/page?x=1") : QByteArray(), redirect)
            << name.toStdString();
    }
}

// ---- the sharing post ----

TEST_F(WebPagesTest, SharingPostsTheFormOnceAndShowsTheAnswerPage)
{
    WidgetCanvas* canvas = openMainCanvas(33, 65);
    // Index 3 of the period list must arrive as s=2851200 and index 0 as s=180. The second case
    // also asks for a transparent background.
    const struct {
        int index;
        bool transparent;
        QByteArray seconds;
    } cases[] = {{3, false, "2851200"}, {0, true, "180"}};
    int requests = 0;
    // Collects the Base64 of both pictures, since a single one need not contain all the characters
    // that the last check looks for.
    QByteArray posted;
    for (const auto& c : cases) {
        m_server.queue(LoopbackServer::ok(kLinkPage));
        QString title;
        // Both answers are set up before the share is started, as the call runs the two dialogs
        // one after the other and returns when they are closed.
        DialogAnswer<DialogPostVornelParam> options([&](DialogPostVornelParam* dialog) {
            dialog->findChild<QComboBox*>()->setCurrentIndex(c.index);
            dialog->findChild<QCheckBox*>()->setChecked(c.transparent);
            dialog->accept();
        });
        DialogAnswer<DialogPostVornel> post([&](DialogPostVornel* dialog) {
            // The title changes once the answer page is there, so the wait also covers the post
            // itself.
            ASSERT_TRUE(LoopbackServer::waitUntil([&] { return dialog->windowTitle() == textGeneral(21); }));
            title = dialog->windowTitle();
            dialog->hide();
            dialog->show();  // shown again: no second post
            QWebView* view = viewOf(dialog);
            const QUrl page = view->url();
            clickFirstLink(view);
            ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !m_browser.m_urls.isEmpty(); }));
            // The link went to the browser and the dialog stayed on the answer page.
            EXPECT_EQ(page, view->url());
            dialog->accept();
        });
        canvas->onActVornelGetShare(false);
        ASSERT_TRUE(post.m_shown);
        EXPECT_EQ(QStringLiteral("Done"), title);
        EXPECT_EQ(QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:9/elsewhere"))}, m_browser.m_urls);
        // Emptied for the next round, whose wait for a browser address would otherwise end before
        // the click had worked.
        m_browser.m_urls.clear();
        // Exactly one more request in each round, although the dialog was hidden and shown again.
        ASSERT_EQ(++requests, m_server.requests().size());

        const QByteArray request = m_server.requests().last();
        EXPECT_EQ(QByteArray("/p/?"), requestTarget(request));
        EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
        const QList<QByteArray> fields = formParts(requestBody(request));
        ASSERT_EQ(9, fields.size());
        // Past the 7 characters of "base64=". The value may itself end in "=", so the field is cut
        // by length and not split at that sign.
        const QByteArray base64 = fields[0].mid(7);
        EXPECT_TRUE(fields[0].startsWith("base64="));
        EXPECT_EQ(QByteArray("s=") + c.seconds, fields[1]);
        EXPECT_EQ(QByteArray("language=English"), fields[2]);
        // The space is sent as it is. The form's values are not percent-encoded, unlike the query
        // of the download requests.
        EXPECT_EQ(QByteArray("country=United States"), fields[3]);
        EXPECT_EQ(QByteArray("uuid=") + m_window->installId().toLatin1(), fields[4]);
        EXPECT_EQ(QByteArray("service=VornelGET"), fields[5]);
        EXPECT_EQ(QByteArray("app=Quillmoss"), fields[6]);
        EXPECT_EQ(QByteArray("product_kind=qj"), fields[7]);
        EXPECT_EQ(QByteArray("ui_color=light"), fields[8]);
        // Raw Base64: the alphabet's "+", "/" and "=" unescaped.
        const QByteArray png = QByteArray::fromBase64(base64);
        // Decoding alone would not be enough, as fromBase64() passes over characters that do not
        // belong. Encoding the result again shows that the text arrived unchanged.
        EXPECT_EQ(png.toBase64(), base64);
        EXPECT_FALSE(base64.contains('%'));
        posted += base64;
        const QImage image = QImage::fromData(png, "PNG");
        EXPECT_EQ(QSize(33, 65), image.size());
        EXPECT_EQ(c.transparent, image.hasAlphaChannel());
        // The canvas is blank, so its corner shows the background alone: fully clear if
        // transparency was asked for, white if not.
        if (c.transparent)
            EXPECT_EQ(0, qAlpha(image.pixel(0, 0)));
        else
            EXPECT_EQ(qRgb(255, 255, 255), image.pixel(0, 0));
    }
    // The two pictures' Base64 holds all three of "+", "/" and "=".
    EXPECT_TRUE(posted.contains('+') && posted.contains('/') && posted.contains('='));
}

TEST_F(WebPagesTest, CancellingTheSharingOptionsSendsNothing)
{
    WidgetCanvas* canvas = openMainCanvas(20, 20);
    DialogAnswer<DialogPostVornelParam> options([](DialogPostVornelParam* dialog) { dialog->reject(); });
    canvas->onActVornelGetShare(false);
    EXPECT_TRUE(options.m_shown);
    // Gives a request that was merely queued the chance to go out before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_server.requests().isEmpty());
    // An index the list does not have gives the same period as index 0.
    EXPECT_EQ(180, DialogPostVornelParam::periodOfIndex(7));

    // A Japanese UI names its own language and country, whatever the system's.
    UILanguage::instance()->setLanguage(1);
    // The body is made directly, without a dialog or a picture. The given Base64 has to come
    // through with its "+", "/" and "=" as they are.
    const QList<QByteArray> fields = formParts(DialogPostVornel::postBody("a+/=", 10800));
    UILanguage::instance()->setLanguage(0);
    ASSERT_EQ(9, fields.size());
    EXPECT_EQ(QByteArray("base64=a+/="), fields[0]);
    EXPECT_EQ(QByteArray("language=Japanese"), fields[2]);
    EXPECT_EQ(QByteArray("country=Japan"), fields[3]);

    closeMainCanvases();
    DialogPostVornel post(nullptr);
    EXPECT_FALSE(post.canPost());  // no canvas: the dialog is never shown
}

// ---- the brush store ----

TEST_F(WebPagesTest, TheStoreAddressCarriesTheTenItemsInOrder)
{
    // Language 2 stands for the "zh_Hans" and "China" expected below.
    UILanguage::instance()->setLanguage(2);
    vask::SetDarkTheme(true);
    // The address is read while the dark theme and the other language are set. Both are put back
    // before the first ASSERT, which could end the test and leave them to the next one.
    const QString address = DialogStore::pageUrl();
    vask::SetDarkTheme(false);
    UILanguage::instance()->setLanguage(0);
    ASSERT_TRUE(address.startsWith(m_server.baseUrl() + QStringLiteral("qj_material/?")));
    const QStringList items = address.mid(address.indexOf(QLatin1Char('?')) + 1).split(QLatin1Char('&'));
    ASSERT_EQ(10, items.size());
    const QStringList expected = {"mode=brush",
                                  "lang=zh_Hans",
                                  "country=China",
                                  VornelNet::queryOs(),
                                  VornelNet::queryOsVersion(),
                                  "revision=2326",
                                  "version=2.13.26",
                                  "product_kind=qj",
                                  "ui_color=dark",
                                  "uuid=" + m_window->installId()};
    // Compared as a whole list of plain texts, so the order and the unescaped values count, not
    // just the presence of the items.
    EXPECT_EQ(expected, items);
}

TEST_F(WebPagesTest, TheStorePageDownloadsThroughTheBridgeOnlyOnItsOwnHost)
{
    // Queued before the dialog is made, since the dialog starts loading its page by itself.
    m_server.queue(LoopbackServer::ok(kLinkPage));
    DialogStore store(nullptr);
    QWebView* view = viewOf(&store);
    int loads = 0;
    // Connected after the load has begun, which is early enough because the load can finish only
    // once the event loop runs in waitLoaded().
    QObject::connect(view, &QWebView::loadFinished, [&loads](bool) { ++loads; });
    ASSERT_TRUE(waitLoaded(loads));
    // The page sees the bridge under this name. What it may call there is checked by the loop
    // below, which asks for members of the dialog and must find none.
    EXPECT_EQ(QStringLiteral("object"), evaluate(view, QStringLiteral("typeof dialogStore")));
    // Nothing of the dialog reaches the page.
    for (const char* member : {"close", "exec", "accept", "onLink"})
        EXPECT_EQ(QStringLiteral("undefined"), evaluate(view, QStringLiteral("typeof dialogStore.") + member));

    {
        // The site refuses the brush: the failure is told with the item.
        MessageBoxesAnswered boxes;
        m_server.queue({LoopbackServer::response(404, "Not Found", QByteArray())});
        // The number goes from the page's script through the bridge into an ordinary brush
        // download, so it comes back as id=123 in the request and in the failure box.
        evaluate(view, QStringLiteral("dialogStore.brush_dl(123)"));
        ASSERT_TRUE(m_server.waitForRequests(2));
        ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); }));
        EXPECT_TRUE(pendingWebRequests().empty());
        // The page and the brush. One script call makes one download.
        EXPECT_EQ(2, m_server.requests().size());
        EXPECT_TRUE(requestTarget(m_server.requests().at(1)).contains("&id=123&"));
        EXPECT_EQ(QStringList{textTool(67) + QStringLiteral("\n\n") + m_server.baseUrl() +
                              QStringLiteral("qj_request?kind=brush&id=123\n\nHTTP 404")},
                  boxes.m_texts);
    }

    clickFirstLink(view);
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !m_browser.m_urls.isEmpty(); }));
    EXPECT_EQ(QUrl(QStringLiteral("https://127.0.0.1:9/elsewhere")), m_browser.m_urls.at(0));

    // A scripted move to another store page keeps the bridge; a page of
    // another origin does not get it.
    // A page that deletes the bridge leaves the dialog alone; the next store
    // page gets a new one.
    evaluate(view, QStringLiteral("if (dialogStore.deleteLater) dialogStore.deleteLater()"));
    // deleteLater() takes effect only with its own event, which is sent here by hand so that the
    // bridge is gone before the next page loads.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_server.queue(LoopbackServer::ok("<html><body>second</body></html>"));
    // The new address is under the server's own base, so it has the same host and port as the
    // first page and must get a bridge again.
    evaluate(view, QStringLiteral("location.href = '%1other'").arg(m_server.baseUrl()));
    ASSERT_TRUE(waitLoaded(loads));
    EXPECT_EQ(QStringLiteral("object"), evaluate(view, QStringLiteral("typeof dialogStore")));
    EXPECT_EQ(QStringLiteral("function"), evaluate(view, QStringLiteral("typeof dialogStore.brush_dl")));
    // A data page has no host in common with the store, so the bridge must not be there, even
    // though it was on the page before.
    evaluate(view, QStringLiteral("location.href = 'data:text/html,<p>x</p>'"));
    ASSERT_TRUE(waitLoaded(loads));
    EXPECT_EQ(QStringLiteral("undefined"), evaluate(view, QStringLiteral("typeof dialogStore")));
    // Nor does a page of the same host on another port.
    view->setHtml(QStringLiteral("<p>x</p>"), QUrl(QStringLiteral("http://127.0.0.1:1/")));
    // Checked without a wait, as setHtml() sets the page at once.
    EXPECT_EQ(QStringLiteral("undefined"), evaluate(view, QStringLiteral("typeof dialogStore")));
}

// ---- credits and advertisement ----

TEST_F(WebPagesTest, TheCreditsPageOpensLinksInTheBrowser)
{
    m_server.queue(LoopbackServer::ok(kLinkPage));
    // The dialog starts its page load when it is made, and the queued link page is what it gets.
    DialogStaff staff(nullptr);
    QWebView* view = viewOf(&staff);
    int loads = 0;
    QObject::connect(view, &QWebView::loadFinished, [&loads](bool) { ++loads; });
    ASSERT_TRUE(waitLoaded(loads));
    EXPECT_EQ(QByteArray("/qj_page?kind=staff_pc"), requestTarget(m_server.requests().at(0)));
    // Kept for the comparison after the click, which must leave the dialog on the credits page.
    const QUrl page = view->url();
    clickFirstLink(view);
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !m_browser.m_urls.isEmpty(); }));
    EXPECT_EQ(page, view->url());
    EXPECT_EQ(QStringLiteral("Quillmoss Development Staff"), staff.windowTitle());
}

TEST_F(WebPagesTest, TheAdvertisementPostsAFreshCheckAndEscapeCloses)
{
    const QByteArray constant = "0123456789ab";
    // With this value set the advertisement counts as wanted. The same value goes into the check
    // that each post carries.
    setSetting(DialogAd::kCheckKey, QLatin1String(constant));
    ASSERT_TRUE(DialogAd::wanted());
    QByteArray bodies[2];
    // Made twice to show that the random part, and with it the check, is new for each post.
    DialogAd::makePostData(bodies[0]);
    DialogAd::makePostData(bodies[1]);
    QByteArray randoms[2];
    for (int i = 0; i < 2; ++i) {
        const QList<QByteArray> fields = formParts(bodies[i]);
        ASSERT_EQ(9, fields.size());
        EXPECT_EQ(QByteArray("language=English"), fields[0]);
        EXPECT_EQ(QByteArray("uuid=") + m_window->installId().toLatin1(), fields[6]);
        // Past the 7 characters of "random=". The value has the 38 characters of an id with its
        // braces.
        randoms[i] = fields[7].mid(7);
        EXPECT_EQ(38, randoms[i].size());
        // The check is the MD5 of the random text followed by the constant, in hexadecimal digits.
        // The order of the two matters, and the constant itself is not in this field as text.
        EXPECT_EQ(QCryptographicHash::hash(randoms[i] + constant, QCryptographicHash::Md5).toHex(), fields[8].mid(2));
    }
    EXPECT_NE(randoms[0], randoms[1]);
    EXPECT_NE(formParts(bodies[0])[8], formParts(bodies[1])[8]);

    m_server.queue(LoopbackServer::ok(kLinkPage));
    DialogAd ad(nullptr);
    QWebView* view = viewOf(&ad);
    QWebFrame* frame = view->page()->mainFrame();
    // Both bars are turned off for good, so a page larger than the view does not bring them up.
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, frame->scrollBarPolicy(Qt::Vertical));
    EXPECT_EQ(Qt::ScrollBarAlwaysOff, frame->scrollBarPolicy(Qt::Horizontal));
    bool loaded = false;
    // The steps run while the dialog is open, and the result is what the dialog ended with. Escape
    // must end it as rejected.
    const int result = execWith(ad, [&] {
        // Kept in a variable and asserted after the dialog has closed, because an ASSERT in here
        // would leave the lambda before Escape is sent and the dialog would stay open.
        loaded = m_server.waitForRequests(1);
        auto* label = ad.findChild<QLabel*>();
        QMouseEvent press(QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // A press on the label is enough to open the base address in the browser. No release is
        // sent.
        QCoreApplication::sendEvent(label, &press);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&ad, &escape);
    });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(QDialog::Rejected, result);
    EXPECT_FALSE(ad.isVisible());
    EXPECT_EQ(QList<QUrl>{QUrl(m_server.baseUrl())}, m_browser.m_urls);
    const QByteArray request = m_server.requests().at(0);
    EXPECT_TRUE(request.startsWith("POST /a2/? HTTP/1.1\r\n")) << request.left(100).toStdString();
    // The post made by the dialog itself has the random field too, with its brace unescaped.
    EXPECT_TRUE(requestBody(request).contains("&random={"));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

#include "tests/support/moc_browser_capture.cpp"
