// test-program: own (makes its own Qt application object, one per process)
// The web client against a server on 127.0.0.1: the request helper's
// headers and bookkeeping, the common query parts, the template and brush
// downloads and the reply dispatcher with its log lines.
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "host/app_context.h"
#include "controls/ui_hub.h"
#include "host/window_host.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_debug.h"
#include "net/http.h"
#include "net/web_client.h"
#include "net/web_requests.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/answer_modal.h"
#include "tests/support/loopback_server.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// Failures show texts, not their bytes.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The text of every line the debug log holds, without its "[n] " prefix.
QStringList debugLines()
{
    // Anchored at the start, so a bracketed number further along a line stays: "[12] Finished (0)
    // : x" becomes "Finished (0) : x".
    static const QRegularExpression number(QStringLiteral("^\\[\\d+\\] "));
    QStringList lines;
    // Empty parts are skipped, among them the one after a closing line end, so the list's size
    // counts lines with text and can serve as the mark that newLines() cuts at.
    for (const QString& line : debugLogWindow()->logText().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines.append(QString(line).remove(number));
    return lines;
}

// A file that cannot be opened and an empty one give the same empty array, so a caller that needs
// the contents has to check for that itself.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A default brush written as a brush file under the name "stored".
QByteArray brushFileBytes()
{
    // The folder is deleted when dir goes out of scope. The bytes are therefore read into the
    // return value while it still exists.
    QTemporaryDir dir;
    vask::CBrushInfo brush;
    // The name differs from the file names the tests serve, so a list showing "pen" proves that
    // the name came from the reply's header and not from the file.
    brush.m_name = u"stored";
    const QString path = dir.filePath(QStringLiteral("b.kzb"));
    // An EXPECT, as gtest's ASSERT macros return nothing and cannot stand in a function that
    // returns a value. After a failed write the function goes on to read the path.
    EXPECT_TRUE(vask::WriteBrushFile(vask::FromQString(path), brush, vask::GetBrushBitmapFolder(),
                                     vask::GetBrushTextureFolder()));
    return fileBytes(path);
}

// A project of one 32 x 32 canvas.
QByteArray projectBytes()
{
    QTemporaryDir dir;
    auto* source = new WidgetCanvas();
    // The size comes back in the template test, which expects a document 32 wide once the file has
    // been downloaded and opened.
    source->mangaCanvas()->ResetDocument(32, 32, 4, 600);
    const QString path = dir.filePath(QStringLiteral("p.kzp"));
    vask::TProjectSaveInfo info;
    // The document is reached through the canvas, so the canvas is deleted only after the save has
    // read it.
    EXPECT_TRUE(vask::SaveProject(*source->mangaCanvas()->GetDoc(), vask::FromQString(path), info));
    delete source;
    return fileBytes(path);
}

// The request line's target, e.g. "/qj_request?lang=en&...".
QByteArray requestTarget(const QByteArray& request)
{
    // "GET /a?b=1 HTTP/1.1" splits into three words and gives "/a?b=1". An unescaped space in the
    // target would make a fourth word and give an empty array, so such a request fails the
    // comparisons made on the target.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    return words.size() == 3 ? words[1] : QByteArray();
}

// Gives each test a server of its own, set as the base address, a brush list holding just "first"
// and a mark in the debug log. Request numbers therefore start at 0 in each test, while the
// window, the brush list and the log are shared by the tests of the process and have to be put
// into a known state by SetUp().
class WebClientTest : public ::testing::Test
{
protected:
    // The mark is taken as the last step. Lines logged by the start-up, by the client's start or
    // by the brush selection would otherwise count as the test's own and shift the fixed line
    // numbers that the tests read.
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, which would be pointless without
        // a server to set as the base address.
        ASSERT_TRUE(m_server.isListening());
        // Its brush choice logs a line of the brush list's.
        waitForWindowStartup();
        // Language 0 is the one the tests expect as "lang=en" and "country=United States". Tests
        // that switch it have to switch it back.
        UILanguage::instance()->setLanguage(0);
        setBase(m_server.baseUrl());
        showDebugLog();
        debugLogWindow()->m_addLog->setChecked(true);
        startWebClient();
        // One known brush, made current below, so that a downloaded brush lands after it at index
        // 1 and names() starts with "first ".
        m_list->m_brushes = {namedBrush(u"first")};
        m_list->setListKind(0);
        m_list->selectBrush(0);
        m_mark = debugLines().size();
    }

    // Runs after a failed ASSERT as well. A test must leave no pending entry and nothing at the
    // brush download's path, and with the base address emptied a later download call returns null
    // instead of sending.
    void TearDown() override
    {
        setBase(QString());
        EXPECT_TRUE(pendingWebRequests().empty());
        EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("download.kzb")));
    }

    static vask::CBrushInfo namedBrush(const char16_t* name)
    {
        vask::CBrushInfo brush;
        brush.RenewId();
        brush.m_name = name;
        return brush;
    }

    // The client reads the setting anew at each call: the address test changes it and compares
    // baseUrl() right after, with no restart between.
    void setBase(const QString& base) { m_window->settingsStore()->setValue(QLatin1String(VornelNet::kBaseUrlKey), base); }

    // File names are appended to this without a separator, so the folder is taken to end in one.
    static QString folder() { return AppContext::instance()->m_dataFolder; }

    // The lines logged since the test began.
    QStringList newLines() const { return debugLines().mid(m_mark); }

    // Each name is followed by a space, the last one too: brushes "first" and "pen" give "first
    // pen ". One comparison so checks names, order and count together.
    std::string names() const
    {
        std::string text;
        for (const vask::CBrushInfo& b : m_list->m_brushes)
            text += vask::ToQString(b.m_name).toStdString() + " ";
        return text;
    }

    // Runs the event loop until the pending list is empty and returns false if that does not
    // happen in time, so callers assert it. It says nothing about message boxes: a test that wants
    // a box's text waits for that separately.
    static bool waitIdle()
    {
        return LoopbackServer::waitUntil([] { return pendingWebRequests().empty(); });
    }

    // The failure box of a download of item 7 of the kind, with why it failed.
    QString downloadFailed(const char* kind, const QString& why) const
    {
        // For kind "brush" and why "HTTP 404" the address ends in "qj_request?kind=brush&id=7",
        // then a blank line, then "HTTP 404". The address carries just the kind and the id, not
        // the common query parts. With an empty why the blank line goes as well.
        return textTool(67) + QStringLiteral("\n\n") + m_server.baseUrl() + QStringLiteral("qj_request?kind=") +
               QLatin1String(kind) + QStringLiteral("&id=7") + (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why);
    }

    // Downloads a brush whose reply the server gives, until it is dispatched.
    void downloadBrushServed(const LoopbackServer::Reply& reply)
    {
        // Queued before the request is made, so that the server has the answer at hand when the
        // request arrives.
        m_server.queue(reply);
        // A failing ASSERT leaves this helper and not the test that called it, so the checks after
        // the call still run.
        ASSERT_NE(VornelNet::brushDownload(7), nullptr);
        ASSERT_TRUE(waitIdle());
    }

    LoopbackServer m_server;
    CWindowHost* m_window = theWindowHost();
    // The program's own list, not a copy: the dispatcher adds downloaded brushes to it, and
    // SetUp() replaces its contents for each test.
    WidgetBrushList* m_list = UIHub::instance()->m_widgetBrush->list;
    // The index of the first log line that belongs to the test. Tests that loop over cases set it
    // again in each round, so that fixed positions such as lines[3] hold for every case.
    int m_mark = 0;
};

TEST_F(WebClientTest, ABrushRequestCarriesTheCommonQueryAsAFormGet)
{
    MessageBoxesAnswered boxes; // the failed downloads are told
    const QString uuid = m_window->installId();
    // 36 characters and the two braces around them.
    ASSERT_EQ(38, uuid.size());
    EXPECT_TRUE(uuid.startsWith(QLatin1Char('{')) && uuid.endsWith(QLatin1Char('}')));
    // The order counts, as the list is compared as a whole with the keys in the order they were
    // sent.
    const QStringList keys = {"lang", "kind", "id", "country", "os", "osver", "revision", "version", "uuid"};
    // Both downloads take just an id, so one loop can put them through the same checks and tell
    // them apart by the kind alone.
    const std::pair<QNetworkReply* (*)(int), const char*> requests[] = {{VornelNet::brushDownload, "brush"},
                                                                       {VornelNet::templateDownload, "template"}};
    for (int i = 0; i < 2; ++i) {
        // An error without a body ends the download without adding a brush or opening a window.
        // This test is about the request.
        m_server.queue({LoopbackServer::response(404, "Not Found", QByteArray())});
        ASSERT_NE(requests[i].first(7), nullptr);
        // The server keeps the requests of earlier rounds, so the second round waits for two in
        // all and then reads the one at index 1.
        ASSERT_TRUE(m_server.waitForRequests(i + 1));
        ASSERT_TRUE(waitIdle());
        const QByteArray raw = m_server.requests().at(i);
        EXPECT_TRUE(raw.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n")) << raw.toStdString();
        // Header names may be written in either case, so the whole request is lowered before the
        // search.
        EXPECT_FALSE(raw.toLower().contains("authorization"));
        const QByteArray target = requestTarget(raw);
        EXPECT_TRUE(target.startsWith("/qj_request?lang=en&kind=")) << target.toStdString();
        // Looked for in the raw target, because the decoded query would show a space whether or
        // not it had been escaped.
        EXPECT_TRUE(target.contains("&country=United%20States&")) << target.toStdString();

        const QUrlQuery query(QUrl::fromEncoded(target));
        QStringList seen;
        // The items keep their order and their repeats, so a missing, added, doubled or moved key
        // makes the comparison with the expected keys fail.
        for (const auto& item : query.queryItems(QUrl::FullyDecoded))
            seen.append(item.first);
        EXPECT_EQ(keys, seen);
        EXPECT_EQ(QLatin1String(requests[i].second), query.queryItemValue(QStringLiteral("kind")));
        EXPECT_EQ(QStringLiteral("7"), query.queryItemValue(QStringLiteral("id")));
        EXPECT_EQ(QStringLiteral("linux"), query.queryItemValue(QStringLiteral("os")));
        EXPECT_EQ(QSysInfo::productVersion(), query.queryItemValue(QStringLiteral("osver")));
        EXPECT_EQ(QStringLiteral("2326"), query.queryItemValue(QStringLiteral("revision")));
        EXPECT_EQ(QStringLiteral("2.13.26"), query.queryItemValue(QStringLiteral("version")));
        // Decoded fully, as the braces of the id may travel percent-encoded.
        EXPECT_EQ(uuid, query.queryItemValue(QStringLiteral("uuid"), QUrl::FullyDecoded));
    }
    // The sent id, the one read before the requests and the one read now agree, so reading it does
    // not renew it.
    EXPECT_EQ(uuid, m_window->installId());

    const QStringList lines = newLines();
    ASSERT_GE(lines.size(), 3);
    // A download logs its address, the function's name and the address again before its reply
    // comes. That is why other tests look for the reply's lines from index 3 on.
    EXPECT_TRUE(lines[0].startsWith(m_server.baseUrl() + QStringLiteral("qj_request?lang=en&kind=brush&id=7&")));
    EXPECT_EQ(QStringLiteral("VornelNet::brushDownload"), lines[1]);
    EXPECT_EQ(lines[0], lines[2]);
    // Searched for anywhere, since the lines of the first download's reply stand before it and
    // their number is not fixed here.
    EXPECT_TRUE(lines.contains(QStringLiteral("VornelNet::templateDownload")));
}

TEST_F(WebClientTest, TheQueryPartsAndTheirJoin)
{
    // The theme is a global option. It ends as light, the value it is given last, so the next test
    // does not start in the dark one.
    vask::SetDarkTheme(true);
    EXPECT_EQ(QStringLiteral("ui_color=dark"), VornelNet::queryUiColor());
    vask::SetDarkTheme(false);
    EXPECT_EQ(QStringLiteral("ui_color=light"), VornelNet::queryUiColor());
    // The part holds the plain text with its space. The escaping to "United%20States" happens
    // later, when the request's address is made.
    EXPECT_EQ(QStringLiteral("country=United States"), VornelNet::queryCountry());
    UILanguage::instance()->setLanguage(1);
    EXPECT_EQ(QStringLiteral("country=Japan"), VornelNet::queryCountry());
    UILanguage::instance()->setLanguage(0);
    EXPECT_EQ(QStringLiteral("product_kind=qj"), VornelNet::queryProductKind());

    // The separator goes between parts only: none gives an empty string and one gives the part
    // itself. Nothing is escaped, and a part without a value keeps its "=".
    EXPECT_EQ(QString(), VornelNet::joinQuery({}));
    EXPECT_EQ(QStringLiteral("a=1"), VornelNet::joinQuery({"a=1"}));
    EXPECT_EQ(QStringLiteral("a=1&b=x y&c="), VornelNet::joinQuery({"a=1", "b=x y", "c="}));

    const QString temp = VornelNet::tempImagePath();
    // Only the start and the end of the path are fixed, and what stands between them is left open.
    EXPECT_TRUE(temp.startsWith(folder() + QStringLiteral("quillmoss_tmp_"))) << temp.toStdString();
    EXPECT_TRUE(temp.endsWith(QStringLiteral(".png")));
}

// Only an https address, or an http one of a loopback host, is used. The
// manager's proxy is the local server here, so that a request that should
// not have been sent would only reach it.
TEST_F(WebClientTest, OnlyHttpsOrLoopbackBaseAddressesSendRequests)
{
    MessageBoxesAnswered boxes; // the failed downloads are told
    const struct {
        const char* setting;
        const char* base;
    } cases[] = {{"", ""},
                 {"http://192.0.2.1/", ""},
                 {"http://localhost/", ""},
                 {"ftp://127.0.0.1/", ""},
                 {"https://", ""},
                 {"https://web.test", "https://web.test/"},
                 {"https://web.test/sub/", "https://web.test/sub/"},
                 {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
                 {"http://[::1]/", "http://[::1]/"}};
    // Just the address is read in this loop and no download is started, so the names in the table
    // are not looked up.
    for (const auto& c : cases) {
        setBase(QLatin1String(c.setting));
        EXPECT_EQ(QLatin1String(c.base), VornelNet::baseUrl()) << c.setting;
    }

    Http::manager()->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_server.port()));
    // A refused base has to show as a null return. The requests counted further down then show
    // that nothing was sent either.
    for (const char* setting : {"", "http://192.0.2.1/"}) {
        setBase(QLatin1String(setting));
        EXPECT_EQ(nullptr, VornelNet::brushDownload(1)) << setting;
        EXPECT_EQ(nullptr, VornelNet::templateDownload(1)) << setting;
    }
    // The counterpart to the refused calls: one download with a good base must reach the server by
    // the proxy. Without it, a count of zero would also come out if the proxy did not work at all.
    m_server.queue({LoopbackServer::response(404, "Not Found", QByteArray())});
    setBase(m_server.baseUrl());
    ASSERT_NE(nullptr, VornelNet::brushDownload(1));
    ASSERT_TRUE(waitIdle());
    // The manager outlives this test, so its proxy is put back for the tests that follow.
    Http::manager()->setProxy(QNetworkProxy::DefaultProxy);
    // One request in all: each refused call that had been sent after all would raise the count.
    ASSERT_EQ(1, m_server.requests().size());
    // Through an HTTP proxy the request line names the whole address, not just the path, so the
    // path is searched for instead of being expected at the start.
    EXPECT_TRUE(requestTarget(m_server.requests()[0]).contains("/qj_request?lang=en&kind=brush&id=1&"));
    EXPECT_EQ("first ", names());
}

TEST_F(WebClientTest, FileNamesFromTheContentDisposition)
{
    // The brush column is read with true, which drops the last suffix, and the file column with
    // false. "my.pen.kzb" loses only ".kzb". An unquoted or absent name gives NONAME, and an
    // unclosed quote runs to the end. Just what follows the last slash or backslash is kept, so
    // "dir/" gives an empty name and not NONAME.
    const struct {
        const char* header;
        const char* brush;
        const char* file;
    } cases[] = {{"attachment; filename=\"pen.kzb\"", "pen", "pen.kzb"},
                 {"attachment; filename=\"my.pen.kzb\"", "my.pen", "my.pen.kzb"},
                 {"attachment; filename=\"a4.kzp\"", "a4", "a4.kzp"},
                 {"attachment; filename=a4.kzp", "NONAME", "NONAME"},
                 {"", "NONAME", "NONAME"},
                 {"attachment; filename=\"pen.kzb", "pen", "pen.kzb"},
                 {"attachment; filename=\"dir/../x.png\"", "x", "x.png"},
                 {"attachment; filename=\"C:\\tmp\\x.png\"", "x", "x.png"},
                 {"attachment; filename=\"v1.2/pen.kzb\"", "pen", "pen.kzb"},
                 {"attachment; filename=\"dir/\"", "", ""},
                 {"attachment; filename=\"\xe3\x83\x9a\xe3\x83\xb3.kzb\"", "\xe3\x83\x9a\xe3\x83\xb3",
                  "\xe3\x83\x9a\xe3\x83\xb3.kzb"}};
    for (const auto& c : cases) {
        EXPECT_EQ(QString::fromUtf8(c.brush), VornelNet::dispositionFileName(c.header, true)) << c.header;
        EXPECT_EQ(QString::fromUtf8(c.file), VornelNet::dispositionFileName(c.header, false)) << c.header;
    }
}

TEST_F(WebClientTest, ADownloadedBrushIsAddedUnderItsFileNameAndItsFileRemoved)
{
    const QByteArray body = brushFileBytes();
    // Stops here if the brush file could not be made, as an empty body would make the later
    // failures misleading.
    ASSERT_FALSE(body.isEmpty());
    const QByteArray disposition = "attachment; filename=\"pen.kzb\"";
    downloadBrushServed(LoopbackServer::ok(body, disposition));
    EXPECT_EQ("first pen ", names());
    // The new brush goes in after the current one and becomes current itself, so the index moves
    // from 0 to 1.
    EXPECT_EQ(1, m_list->currentIndex());

    // The brush list writes lines of its own as the brush becomes current.
    QStringList lines = newLines();
    // The lookahead keeps the lines that do not begin with either text, which leaves the client's
    // own lines in fixed places.
    lines = lines.filter(QRegularExpression(QStringLiteral("^(?!Current Brush: |Brush Not Changed)")));
    const QString size = QString::number(body.size());
    // The finish line shows the address in the form QUrl::toString() gives, which can differ from
    // the encoded one logged with the request, so the logged address is passed through the same
    // conversion. value(0) gives an empty text if nothing was logged.
    const QString url = QUrl(lines.value(0), QUrl::TolerantMode).toString();
    EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:%1/qj_request?").arg(m_server.port())));
    const QStringList expected = {QStringLiteral("Finished (0) : ") + size + QStringLiteral(" bytes -> ") + url,
                                  QStringLiteral("Brush Store: ") + size + QStringLiteral(" bytes received"),
                                  QStringLiteral("Content-Disposition: ") + QLatin1String(disposition),
                                  QLatin1String(disposition),
                                  QStringLiteral("VornelNet::onBrushStoreReply ") + folder() +
                                      QStringLiteral("download.kzb"),
                                  QStringLiteral("fileName: pen"),
                                  QStringLiteral("0 items remained [store]")};
    // The three lines of the request itself are left out. The rest has to match line by line, so
    // the order of the steps is checked too.
    EXPECT_EQ(expected, lines.mid(3));

    // The same file is served twice more: a name with two dots keeps its first part, and a header
    // without a file name gives NONAME. A body that was already added is accepted again.
    downloadBrushServed(LoopbackServer::ok(body, "attachment; filename=\"my.pen.kzb\""));
    downloadBrushServed(LoopbackServer::ok(body, "attachment"));
    EXPECT_EQ("first pen my.pen NONAME ", names());
}

// Nothing but a whole 200 reply that is a brush file adds a brush. The 302
// and the 500 carry a brush file as their body.
TEST_F(WebClientTest, RedirectsErrorsOversizedAndForeignBodiesAddNothing)
{
    const QByteArray brush = brushFileBytes();
    const QByteArray disposition = "Content-Disposition: attachment; filename=\"pen.kzb\"";
    LoopbackServer::Reply oversized;
    // Announces 268435457 bytes, one more than the limit, but sends just the small brush file.
    oversized.bytes = "HTTP/1.1 200 OK\r\n" + disposition + "\r\nContent-Length: " +
                      QByteArray::number(static_cast<qint64>(Http::kMaxReplyBytes + 1)) + "\r\n\r\n" + brush;
    // Since the server does not close the connection, the download can end only by the client
    // acting on the announced length, not by a body cut short.
    oversized.keepOpen = true;
    const struct {
        const char* name;
        LoopbackServer::Reply reply;
        // Looked for in the finish line, which is the fourth line of a download.
        const char* log;
        const char* why; // told after the address
    } cases[] = {
        {"302", {LoopbackServer::response(302, "Found", brush, {disposition, "Location: /elsewhere.kzb"})},
         "HTTP status 302 -> ", "HTTP 302"},
        {"500", {LoopbackServer::response(500, "Internal Server Error", brush, {disposition})},
         "Internal Server Error -> ", "HTTP 500"},
        {"oversized", oversized, "Operation canceled -> ", "Operation canceled"},
        {"foreign", LoopbackServer::ok("hello", "attachment; filename=\"pen.kzb\""), "5 bytes -> ", ""},
    };
    for (const auto& c : cases) {
        // Marked anew in each round, so that lines[3] is the finish line of this case and not of
        // the first one.
        m_mark = debugLines().size();
        MessageBoxesAnswered boxes;
        downloadBrushServed(c.reply);
        // The box may come after the pending entry has gone, so it is waited for on its own.
        ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); })) << c.name;
        // The whole list of texts is compared, so a second box for the same failure would fail the
        // test as well.
        EXPECT_EQ(QStringList{downloadFailed("brush", QLatin1String(c.why))}, boxes.m_texts) << c.name;
        EXPECT_EQ("first ", names()) << c.name;
        const QStringList lines = newLines();
        ASSERT_GE(lines.size(), 4) << c.name;
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Finished (0) : "))) << lines[3].toStdString();
        EXPECT_TRUE(lines[3].contains(QLatin1String(c.log))) << lines[3].toStdString();
        EXPECT_EQ(QStringLiteral("0 items remained [store]"), lines.last()) << c.name;
    }
    // One request for each case. A 302 that had been followed to its Location would have made a
    // fifth.
    EXPECT_EQ(4, m_server.requests().size());
}

// A template refused by the site, and a brush whose file cannot be written,
// are told with what failed.
TEST_F(WebClientTest, AFailedTemplateOrABrushFileThatCannotBeWrittenIsTold)
{
    {
        // Has a block of its own, so that this object is gone before the next one starts to answer
        // boxes for the brush part.
        MessageBoxesAnswered boxes;
        m_server.queue({LoopbackServer::response(404, "Not Found", QByteArray())});
        ASSERT_NE(nullptr, VornelNet::templateDownload(7));
        ASSERT_TRUE(waitIdle());
        ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); }));
        EXPECT_EQ(QStringList{downloadFailed("template", QStringLiteral("HTTP 404"))}, boxes.m_texts);
    }
    // A folder where the brush file goes.
    const QString file = folder() + QStringLiteral("download.kzb");
    // The folder holds a subfolder and is not empty, so the path can neither be opened as a file
    // for writing nor be cleared away by a plain removal.
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral("/x")));
    MessageBoxesAnswered boxes;
    downloadBrushServed(LoopbackServer::ok(brushFileBytes(), "attachment; filename=\"pen.kzb\""));
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); }));
    // This box names the local path and not the address: the download went well and it was the
    // writing that failed.
    EXPECT_EQ(QStringList{textFile(3) + QStringLiteral("\n\n") + file}, boxes.m_texts);
    EXPECT_EQ("first ", names());
    // TearDown() checks that nothing exists at this path, and a folder would count as existing.
    ASSERT_TRUE(QDir(file).removeRecursively());
}

TEST_F(WebClientTest, AStalledDownloadKeepsItsEntryUntilItsReplyEnds)
{
    MessageBoxesAnswered boxes; // the failed downloads are told
    LoopbackServer::Reply stall;
    // The answer is held back and in this test never released, so the entry stays pending until
    // the abort below.
    stall.held = true;
    m_server.queue(stall);
    QNetworkReply* reply = VornelNet::brushDownload(7);
    ASSERT_NE(nullptr, reply);
    ASSERT_TRUE(m_server.waitForRequests(1));
    EXPECT_EQ(Http::kTransferTimeoutMs, reply->request().transferTimeout());
    EXPECT_EQ(60000, Http::kTransferTimeoutMs);
    // 268435456 bytes. The oversized case above announces one byte more than this.
    EXPECT_EQ(int64_t(256) * 1024 * 1024, Http::kMaxReplyBytes);
    ASSERT_EQ(1u, pendingWebRequests().size());
    // The entry holds the very pointer that the caller got, which is how a finished reply can be
    // matched to it.
    EXPECT_EQ(reply, pendingWebRequests()[0].reply);
    EXPECT_EQ(PendingRequest::kBrush, pendingWebRequests()[0].kind);
    // Aborting emits the reply's finished signal, so the entry is removed on the same path as that
    // of an ordinary end.
    reply->abort();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(QStringLiteral("0 items remained [store]"), newLines().last());
    EXPECT_EQ("first ", names());
}

// Two downloads of the same address: each reply removes its own entry,
// whichever finishes first.
TEST_F(WebClientTest, TwoDownloadsFinishInEitherOrder)
{
    const QByteArray body = brushFileBytes();
    // Round one finishes b before a and round two a before b. As each brush goes in behind the one
    // added last, the list ends as first, b, a, a, b.
    for (const bool secondFirst : {true, false}) {
        m_mark = debugLines().size();
        // The server numbers requests over both rounds: this is 0 in the first and 2 in the
        // second, and the releases below count from it.
        const int base = m_server.requests().size();
        for (const char* name : {"attachment; filename=\"a.kzb\"", "attachment; filename=\"b.kzb\""}) {
            LoopbackServer::Reply reply = LoopbackServer::ok(body, name);
            reply.held = true;
            m_server.queue(reply);
        }
        QNetworkReply* a = VornelNet::brushDownload(5);
        QNetworkReply* b = VornelNet::brushDownload(5);
        ASSERT_TRUE(a != nullptr && b != nullptr && a != b);
        ASSERT_TRUE(m_server.waitForRequests(base + 2));
        ASSERT_EQ(2u, pendingWebRequests().size());
        // The addresses are equal, so an entry cannot be found by its address. The reply itself
        // has to be the key.
        EXPECT_EQ(a->request().url(), b->request().url());

        m_server.release(base + (secondFirst ? 1 : 0));
        ASSERT_TRUE(LoopbackServer::waitUntil([] { return pendingWebRequests().size() == 1; }));
        // The entry left must be that of the reply still held. Removing simply the first or the
        // last entry would pass one round and fail the other.
        EXPECT_EQ(secondFirst ? a : b, pendingWebRequests()[0].reply);
        m_server.release(base + (secondFirst ? 0 : 1));
        ASSERT_TRUE(waitIdle());

        QStringList remained, finished;
        for (const QString& line : newLines()) {
            if (line.endsWith(QLatin1String(" items remained [store]")))
                remained.append(line);
            // The first 12 characters reach just past the bracket, as in "Finished (1)". The
            // number is the count of requests still pending.
            if (line.startsWith(QLatin1String("Finished (")))
                finished.append(line.left(12));
        }
        EXPECT_EQ(QStringList({"1 items remained [store]", "0 items remained [store]"}), remained);
        EXPECT_EQ(QStringList({"Finished (1)", "Finished (0)"}), finished);
    }
    // Each brush goes after the one added before it: in the order finished.
    EXPECT_EQ("first b a a b ", names());
}

TEST_F(WebClientTest, AClosedPortEmptiesTheListAndIsTold)
{
    MessageBoxesAnswered boxes;
    // The system picks a free port for the listener, which is then closed, so a connection to that
    // port is refused at once.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    setBase(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    ASSERT_NE(nullptr, VornelNet::templateDownload(2));
    // The entry is there right after the call. The refusal comes in through the event loop and
    // goes the same way as any other reply.
    ASSERT_EQ(1u, pendingWebRequests().size());
    ASSERT_TRUE(waitIdle());
    const QStringList lines = newLines();
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Finished (0) : Connection refused -> http://127.0.0.1:")))
        << lines[3].toStdString();
    // The handler runs for a failed reply too and reports 0 bytes.
    EXPECT_EQ(QStringLiteral("New Template: 0 bytes received"), lines[4]);
    EXPECT_EQ(QStringLiteral("0 items remained [store]"), lines.last());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !boxes.m_texts.isEmpty(); }));
    EXPECT_EQ(QStringList{textTool(67) + QStringLiteral("\n\nhttp://127.0.0.1:%1/qj_request?kind=template&id=2\n\n").arg(port) +
                          QStringLiteral("Connection refused")},
              boxes.m_texts);
}

TEST_F(WebClientTest, ADownloadedTemplateOpensUntitledAndItsFileIsDeleted)
{
    QMdiArea* area = m_window->widgetCentral()->mdiArea();
    // Counted first, so that the test does not depend on which windows are already open.
    const int windows = area->subWindowList().size();
    m_server.queue(LoopbackServer::ok(projectBytes(), "attachment; filename=\"a4.kzp\""));
    ASSERT_NE(nullptr, VornelNet::templateDownload(3));
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(windows + 1, area->subWindowList().size());
    WidgetCanvas* canvas = m_window->currentCanvas();
    ASSERT_NE(nullptr, canvas);
    // The document does not take the download's name "a4", although the temporary file carries it.
    EXPECT_EQ(u"Untitled", canvas->mangaCanvas()->GetDoc()->GetName());
    EXPECT_EQ(32, canvas->mangaCanvas()->GetDoc()->GetWidth());
    // Written into a folder of its own in the data folder's "tmp", gone with it.
    const QString prefix = QStringLiteral("VornelNet::onTemplateReply ");
    const QStringList lines = newLines();
    int handler = 0;
    // The handler's line is searched for, as its place is not fixed. If it is missing, the index
    // ends at the list's size and the ASSERT below stops the test before it is used.
    while (handler < lines.size() && !lines[handler].startsWith(prefix))
        ++handler;
    ASSERT_LT(handler, lines.size());
    const QString path = lines[handler].mid(prefix.size());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/a4.kzp"))) << path.toStdString();
    EXPECT_TRUE(path.startsWith(AppContext::instance()->m_tmpFolder)) << path.toStdString();
    // The file's folder is gone, which covers the file as well.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));
    EXPECT_EQ(QStringLiteral("fileName: a4.kzp"), lines.value(handler + 1));
    EXPECT_EQ(QStringLiteral("0 items remained [store]"), lines.value(handler + 2));
    // Marked as unmodified first, so that closing it has no unsaved changes to ask about.
    canvas->setWindowModified(false);
    area->closeAllSubWindows();
}

// A template the open-file dispatcher cannot read shows its warning; while
// that box waits, a brush reply is dispatched and takes exactly its own entry.
TEST_F(WebClientTest, ARepliesDispatchedUnderAModalHandlerTakeTheirOwnEntries)
{
    // The header has no file name, so the template is stored as NONAME, the name the warning is
    // checked for below.
    LoopbackServer::Reply templateReply = LoopbackServer::ok("not a picture", "attachment");
    templateReply.held = true;
    LoopbackServer::Reply brushReply = LoopbackServer::ok(brushFileBytes(), "attachment; filename=\"pen.kzb\"");
    brushReply.held = true;
    m_server.queue(templateReply);
    ASSERT_NE(nullptr, VornelNet::templateDownload(4));
    // Waiting between the two downloads fixes their numbers: the template is request 0 and the
    // brush request 1, which the releases rely on.
    ASSERT_TRUE(m_server.waitForRequests(1));
    m_server.queue(brushReply);
    ASSERT_NE(nullptr, VornelNet::brushDownload(4));
    ASSERT_TRUE(m_server.waitForRequests(2));

    QString warning;
    bool brushInside = false;
    // Set up before the template is released, as the box blocks inside its handler and something
    // has to answer it from there.
    answerModal<QMessageBox>([&](QMessageBox* box) {
        warning = box->text();
        m_server.release(1);
        // The list can become empty in here only if the template's entry left it before the
        // handler showed the box. waitUntil() runs the event loop, which lets the brush reply be
        // dispatched meanwhile.
        brushInside = LoopbackServer::waitUntil([] { return pendingWebRequests().empty(); });
        box->button(QMessageBox::Ok)->click();
    });
    m_server.release(0);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !warning.isEmpty(); }));
    EXPECT_TRUE(brushInside);
    EXPECT_TRUE(warning.contains(QStringLiteral("/NONAME"))) << warning.toStdString();
    EXPECT_EQ("first pen ", names());
    QStringList tail;
    for (const QString& line : newLines()) {
        // The template's folder differs from run to run, so its line is shortened to a fixed text
        // before the comparison.
        if (line.startsWith(QLatin1String("VornelNet::onTemplateReply ")) && line.endsWith(QLatin1String("/NONAME")))
            tail.append(QStringLiteral("VornelNet::onTemplateReply NONAME"));
        else if (line.startsWith(QLatin1String("VornelNet::on")) || line.contains(QLatin1String("remained")))
            tail.append(line);
    }
    // The template's line comes after the brush's two, behind its box. Both counts are 0, as the
    // template's entry was already gone when the brush finished.
    EXPECT_EQ(QStringList({"VornelNet::onBrushStoreReply " + folder() + "download.kzb", "0 items remained [store]",
                           "VornelNet::onTemplateReply NONAME", "0 items remained [store]"}),
              tail);
}

// Replies the web client did not ask for are read, logged and released.
TEST_F(WebClientTest, RepliesOutsideTheListsAreOnlyLogged)
{
    for (int i = 0; i < 2; ++i)
        m_server.queue(LoopbackServer::ok("hello"));
    const QUrl url(m_server.baseUrl() + QStringLiteral("x?a=1"));
    // The helper enters nothing in the pending list. Its reply is still known to it, so the line
    // begins with "Finished (0)".
    QNetworkReply* helped = Http::get(url);
    ASSERT_NE(nullptr, helped);
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !newLines().isEmpty(); }));
    QNetworkRequest request(url);
    // Sent past the helper, straight through the manager, so the reply is not in the helper's
    // records and is logged as not found.
    Http::manager()->get(request);
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return newLines().size() >= 2; }));
    // Compared as the whole list of new lines: a reply without a pending entry sets off no handler
    // line and no count of remaining items.
    EXPECT_EQ(QStringList({"Finished (0) : 5 bytes -> " + url.toString(), "Reply not found : 5 bytes -> " + url.toString()}),
              newLines());
}

TEST_F(WebClientTest, APostFailureWarnsAfterItsEntryIsRemovedAndATokenReplyIsLogged)
{
    m_server.queue(LoopbackServer::ok("token"));
    m_server.queue({LoopbackServer::response(500, "Internal Server Error", "sorry")});
    // The entry is made by hand around a plain GET. The dispatcher goes by the entry's kind, so
    // the reply is handled as a token's.
    pendingWebRequests().push_back({PendingRequest::kPixivToken, Http::get(QUrl(m_server.baseUrl() + "t"))});
    // The token has to be done before the post is entered, so that each of the two lines counts 0
    // remaining items.
    ASSERT_TRUE(waitIdle());
    pendingWebRequests().push_back({PendingRequest::kPixivPost, Http::get(QUrl(m_server.baseUrl() + "p"))});
    QString warning;
    QStringList linesAtWarning;
    answerModal<QMessageBox>([&](QMessageBox* box) {
        warning = box->text();
        // Copied while the box is still open. The post's "0 items remained" being among these
        // lines proves that its entry was removed before the warning.
        linesAtWarning = newLines();
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_TRUE(LoopbackServer::waitUntil([&] { return !warning.isEmpty(); }));
    EXPECT_EQ(textTool(135), warning);
    const QStringList expected = {"Pixiv Sketch Token: 5 bytes received", "0 items remained [token]",
                                  "Pixiv Sketch Post: 5 bytes received", "0 items remained [post]"};
    QStringList seen;
    for (const QString& line : linesAtWarning) {
        if (line.startsWith(QLatin1String("Pixiv")) || line.contains(QLatin1String("remained")))
            seen.append(line);
    }
    EXPECT_EQ(expected, seen);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
