/*
 * Builds the program's web addresses, starts brush and template downloads and handles finished
 * replies. A request function puts its reply with a kind into pendingWebRequests(); once the reply
 * has ended, onReplyFinished reads it, takes the entry out and passes the body to the download or
 * the pixiv handler. Downloads go through a file on disk to the brush list or the document opener,
 * and a failure comes back as a warning text, empty on success. Base addresses come from the
 * settings; an absent or refused one reads as empty, and then no request starts.
 */
#include "net/web_client.h"

#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "net/http.h"
#include "net/web_requests.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "controls/window_state_manager.h"

#include <QDesktopServices>
#include <QHostAddress>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkReply>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

// The list is built at the first call and shared with the pixiv code. Adding or erasing an entry
// can invalidate iterators and references into it, so hold none across a call that may dispatch
// replies.
std::vector<PendingRequest>& pendingWebRequests()
{
    static std::vector<PendingRequest> requests;
    return requests;
}

namespace VornelNet {

const char kBaseUrlKey[] = "web/baseUrl";
const char kOfficialSiteKey[] = "web/officialSite";

namespace {

const int kBuildRevision = 2326;
const int kToolPostFailed = 135;
const int kToolOpenFailed = 67;
const int kFileSaveFailed = 3;
const int kGeneralNotReady = 38;
const int kGeneralNotSetUp = 44;

// An https address, or an http one of a loopback host (a local test server).
bool isSafeBase(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // QHostAddress parses numeric addresses and looks up no names, so http to a numeric loopback
    // address passes while http to "localhost" is refused. QUrl has already put the scheme in
    // lower case.
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QString installationId()
{
    return windowHost() != nullptr ? windowHost()->installId() : QString();
}

QString settingsFolder()
{
    return AppContext::instance()->m_dataFolder;
}

// Replaces the file by the bytes; false when they could not all be written.
bool writeBody(const QString& path, const QByteArray& body)
{
    return vask::SaveFileSafely(vask::FromQString(path), body.constData(), static_cast<size_t>(body.size()));
}

// Common to brushes and templates: kindPart tells the server what is wanted, kind tells
// onReplyFinished who handles the answer. Null without a base address or a network manager;
// nothing is queued then.
QNetworkReply* download(int kind, const QString& kindPart, const char* caller, int item)
{
    const QString base = baseUrl();
    if (base.isEmpty())
        return nullptr;
    const QStringList parts = {QStringLiteral("lang=") + UILanguage::instance()->code(),
                               kindPart,
                               QStringLiteral("id=") + QString::number(item),
                               queryCountry(),
                               queryOs(),
                               queryOsVersion(),
                               queryRevision(),
                               queryVersion(),
                               QStringLiteral("uuid=") + installationId()};
    const QString address = base + QStringLiteral("qj_request?") + joinQuery(parts);
    // Tolerant parsing percent-encodes characters such as a space in a value, which joinQuery
    // leaves as they are.
    QNetworkReply* reply = Http::get(QUrl(address, QUrl::TolerantMode));
    debugLog(address);
    debugLog(QLatin1String(caller));
    debugLog(address);
    if (reply != nullptr)
        pendingWebRequests().push_back({kind, reply});
    return reply;
}

// The Content-Disposition header as text up to its first zero byte, logged
// before and after the name is taken from it.
QString dispositionName(const QNetworkReply& reply, bool dropExtension)
{
    QByteArray raw = reply.rawHeader(QByteArrayLiteral("Content-Disposition"));
    // rawHeader returned a copy, so cutting it does not touch the reply. An absent header gives an
    // empty array, from which the name becomes NONAME.
    const int zero = raw.indexOf('\0');
    if (zero >= 0)
        raw.truncate(zero);
    debugLog(QStringLiteral("Content-Disposition: ") + QString::fromUtf8(raw));
    const QString name = dispositionFileName(raw, dropExtension);
    debugLog(QString::fromUtf8(raw));
    return name;
}

void logRemained(const char* tag)
{
    // Called once the entry has been erased, so the count leaves out the request being handled.
    debugLog(QString::number(pendingWebRequests().size()) + QStringLiteral(" items remained [") +
             QLatin1String(tag) + QLatin1Char(']'));
}

// The text and what it names, a blank line between.
QString namedText(const QString& text, const QString& what)
{
    return text + QStringLiteral("\n\n") + what;
}

// The address of a download as the user may read it: the item asked for,
// without the program's parts and the installation identifier.
QString downloadAddress(const QNetworkReply& reply)
{
    // Taken from the request, so it is there even when no answer came. Of a query such as
    // lang=en&kind=brush&id=42&uuid=... only kind=brush&id=42 is kept.
    const QUrl url = reply.request().url();
    const QUrlQuery asked(url);
    QUrlQuery shown;
    for (const QString& key : {QStringLiteral("kind"), QStringLiteral("id")})
        shown.addQueryItem(key, asked.queryItemValue(key));
    QUrl address = url.adjusted(QUrl::RemoveQuery);
    address.setQuery(shown);
    return address.toString();
}

// Why a reply failed: a status other than 200, else the network's reason.
QString replyFailure(const QNetworkReply& reply)
{
    // Without an HTTP answer the attribute is invalid and reads as 0, so a timeout or refused
    // connection gives the network's text; a 404 gives "HTTP 404". A transfer that breaks off
    // after status 200 also gives the network's text.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status > 0 && status != 200)
        return QStringLiteral("HTTP ") + QString::number(status);
    return reply.errorString();
}

void handleDownload(const PendingRequest& entry, bool ok, const QByteArray& body)
{
    const bool brush = entry.kind == PendingRequest::kBrush;
    debugLog((brush ? QStringLiteral("Brush Store: ") : QStringLiteral("New Template: ")) +
             QString::number(body.size()) + QStringLiteral(" bytes received"));
    const QString address = downloadAddress(*entry.reply);
    // A failed reply has its warning ready here and skips the import; after a good one the
    // import's own text, empty on success, takes its place.
    QString warning = ok ? QString() : namedText(textTool(kToolOpenFailed), address) + QStringLiteral("\n\n") +
                                           replyFailure(*entry.reply);
    if (ok) {
        // Brushes lose their file extension, as the name goes to the brush list; templates keep
        // it, as the suffix picks the reader.
        const QString name = dispositionName(*entry.reply, brush);
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        warning = brush ? onBrushStoreReply(body, name, address) : onTemplateReply(body, name);
        vask::EndWaitCursor(cursor);
    }
    logRemained("store");
    // The box comes last, after the wait cursor has ended: it is modal, and other replies can be
    // handled while it is open.
    if (!warning.isEmpty())
        QMessageBox::warning(windowHostWidget(), QString(), warning, QMessageBox::Ok, QMessageBox::NoButton);
}

void handlePixiv(const PendingRequest& entry, bool ok, const QByteArray& body)
{
    const bool token = entry.kind == PendingRequest::kPixivToken;
    debugLog((token ? QStringLiteral("Pixiv Sketch Token: ") : QStringLiteral("Pixiv Sketch Post: ")) +
             QString::number(body.size()) + QStringLiteral(" bytes received"));
    if (ok) {
        if (token)
            onPixivTokenReply(body);
        else
            onPixivPostReply(body);
    }
    logRemained(token ? "token" : "post");
    // A failed token request shows no box. The token stays as it was, and if it is empty
    // pixivSketchPost warns when the user wants to post.
    if (!ok && !token)
        QMessageBox::warning(windowHostWidget(), QString(), textTool(kToolPostFailed), QMessageBox::Ok,
                             QMessageBox::NoButton);
}

} // namespace

QString safeAddress(const char* key)
{
    if (windowHost() == nullptr || windowHost()->settingsStore() == nullptr)
        return QString();
    // Spaces around the stored text are dropped before the strict check, which would otherwise
    // reject the address.
    QString text = windowHost()->settingsStore()->value(QLatin1String(key)).toString().trimmed();
    if (!isSafeBase(QUrl(text, QUrl::StrictMode)))
        return QString();
    // Callers append relative paths such as qj_request? directly, so the result has to end in a
    // slash; without it the path would run into the last part of the address.
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

QString baseUrl()
{
    return safeAddress(kBaseUrlKey);
}

QString officialSite()
{
    return safeAddress(kOfficialSiteKey);
}

bool openInBrowser(const QUrl& url)
{
    // Links come from web pages and server replies, so schemes that would open local files or
    // start other programs are stopped here. An empty address has no scheme and is refused too.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        debugLog(QStringLiteral("Not opened in the browser: ") + url.toString());
        return false;
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    QDesktopServices::openUrl(url);
    vask::EndWaitCursor(cursor);
    // True means that the address was handed to the desktop; the result of openUrl is not looked
    // at.
    return true;
}

void warnNotReady(QWidget* parent)
{
    QMessageBox::warning(parent, QString(), textGeneral(kGeneralNotReady), QMessageBox::Ok, QMessageBox::NoButton);
}

void warnNotSetUp(QWidget* parent)
{
    QMessageBox::warning(parent, QString(), textGeneral(kGeneralNotSetUp), QMessageBox::Ok, QMessageBox::NoButton);
}

QString queryCountry()
{
    // The country belongs to the locale of the chosen interface language, so it changes with that
    // language and need not match the system's region.
    return QStringLiteral("country=") + QLocale::countryToString(UILanguage::instance()->locale().country());
}

QString queryRevision()
{
    return QStringLiteral("revision=") + QString::number(kBuildRevision);
}

QString queryVersion()
{
    return QStringLiteral("version=") + QLatin1String(WindowStateManager::kVersion);
}

QString queryOs()
{
    return QStringLiteral("os=linux");
}

QString queryOsVersion()
{
    // On Linux this is the distribution's version, not the kernel's.
    return QStringLiteral("osver=") + QSysInfo::productVersion();
}

QString queryProductKind()
{
    return QStringLiteral("product_kind=qj");
}

QString queryUiColor()
{
    return vask::IsDarkTheme() ? QStringLiteral("ui_color=dark") : QStringLiteral("ui_color=light");
}

QString joinQuery(const QStringList& parts)
{
    // Nothing is escaped: "a=1" and "b=2" become "a=1&b=2", but an & inside a value would split it
    // into two parts.
    return parts.join(QLatin1Char('&'));
}

QString materialPageUrl(const QString& mode)
{
    const QString base = baseUrl();
    // Tested first, since the parts alone would make a relative address that is not empty, and
    // callers take an empty result as "not set up".
    if (base.isEmpty())
        return QString();
    // For the mode "brush" the address ends in qj_material/?mode=brush&lang=... and so on; the
    // theme is sent as well, as dark or light.
    const QStringList parts = {QStringLiteral("mode=") + mode,
                               QStringLiteral("lang=") + UILanguage::instance()->code(),
                               queryCountry(),
                               queryOs(),
                               queryOsVersion(),
                               queryRevision(),
                               queryVersion(),
                               queryProductKind(),
                               queryUiColor(),
                               QStringLiteral("uuid=") + installationId()};
    return base + QStringLiteral("qj_material/?") + joinQuery(parts);
}

QString tempImagePath()
{
    // The folder is joined without a separator, so m_dataFolder must end in one. The clock value
    // is cut to 32 bits and may come out negative, which is still a valid part of a file name.
    return settingsFolder() + QStringLiteral("quillmoss_tmp_") +
           QString::number(static_cast<int32_t>(vask::GetTimeMs())) + QStringLiteral(".png");
}

QNetworkReply* brushDownload(int item)
{
    return download(PendingRequest::kBrush, QStringLiteral("kind=brush"), "VornelNet::brushDownload", item);
}

QNetworkReply* templateDownload(int item)
{
    return download(PendingRequest::kTemplate, QStringLiteral("kind=template"), "VornelNet::templateDownload",
                    item);
}

// Takes the reply off the HTTP helper's pending list and reads its body. The body is filled on
// failure too, if the reply is open, so callers must go by the result and not by the body's size.
bool readReply(QNetworkReply* reply, QByteArray& body)
{
    QString line = Http::removeReply(reply)
                       ? QStringLiteral("Finished (") + QString::number(Http::pendingReplies()) + QStringLiteral(") : ")
                       : QStringLiteral("Reply not found : ");
    // An aborted reply, such as one beyond the size cap, may already be closed, and reading a
    // closed device only yields a warning.
    body = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Both tests are needed: redirects are not followed, so a 302 ends without a network error yet
    // brings no content. Any status but 200 counts as failure.
    const bool ok = reply->error() == QNetworkReply::NoError && status == 200;
    if (reply->error() != QNetworkReply::NoError)
        line += reply->errorString() + QStringLiteral(" -> ");
    else if (!ok)
        line += QStringLiteral("HTTP status ") + QString::number(status) + QStringLiteral(" -> ");
    else
        line += QString::number(body.size()) + QStringLiteral(" bytes -> ");
    debugLog(line + reply->request().url().toString());
    return ok;
}

void onReplyFinished(QNetworkReply* reply)
{
    QByteArray body;
    const bool ok = readReply(reply, body);
    std::vector<PendingRequest>& list = pendingWebRequests();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [reply](const PendingRequest& entry) { return entry.reply == reply; });
    // A reply that is not in the list is read, logged and released, but no handler runs.
    if (it != list.end()) {
        // Out of the list before its handler runs: a handler may open a modal
        // window, inside which other replies are dispatched.
        const PendingRequest entry = *it;
        list.erase(it);
        // Any kind other than these two goes to the pixiv handler, so a new kind of request needs
        // its own branch here.
        if (entry.kind == PendingRequest::kBrush || entry.kind == PendingRequest::kTemplate)
            handleDownload(entry, ok, body);
        else
            handlePixiv(entry, ok, body);
    }
    // Released only after the handler, which still reads headers and the address through
    // entry.reply. deleteLater waits for the event loop, so the reply may still be emitting its
    // signal.
    reply->deleteLater();
}

// Takes the file name out of the header's quotes: with dropExtension, filename="a/b.c.kzb" gives
// a/b.c.kzb, then b.c.kzb, then b.c. A header without quotes gives NONAME; a name like ".kzb" ends
// up empty.
QString dispositionFileName(const QByteArray& header, bool dropExtension)
{
    const QString text = QString::fromUtf8(header);
    QString name = QStringLiteral("NONAME");
    const int first = text.indexOf(QLatin1Char('"'));
    if (first >= 0) {
        const int last = text.lastIndexOf(QLatin1Char('"'));
        // With a single quote mark first and last are the same, and all the text after it is
        // taken.
        name = last > first ? text.mid(first + 1, last - first - 1) : text.mid(first + 1);
    }
    // Cuts any folder part, with either kind of slash, so that the server's name cannot lead out
    // of the folder it is written to. Without a slash lastIndexOf gives -1, and mid(0) keeps the
    // whole name.
    name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
    if (dropExtension) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
    }
    return name;
}

QString onTemplateReply(const QByteArray& body, const QString& name)
{
    // The name only chooses the reader by its suffix; the file lives in a
    // folder of its own, in the data folder's "tmp" (no room is needed in
    // the temporary folder), that goes with it.
    const QString tmpFolder = AppContext::instance()->m_tmpFolder;
    const QTemporaryDir folder(tmpFolder + QStringLiteral("template-XXXXXX"));
    if (!folder.isValid())
        return namedText(textFile(kFileSaveFailed), tmpFolder);
    // An empty name, "." or ".." would stand for the folder itself or its parent, not for a file
    // in it, so NONAME is used instead.
    const bool plain = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    const QString path = folder.filePath(plain ? name : QStringLiteral("NONAME"));
    const bool written = writeBody(path, body);
    if (written)
        CWindowHost::openFile(path, false, true);
    vask::RemoveFile(vask::FromQString(path));
    debugLog(QStringLiteral("VornelNet::onTemplateReply ") + path);
    debugLog(QStringLiteral("fileName: ") + name);
    // Only a failed write is reported from here; the result of openFile does not enter the
    // warning.
    return written ? QString() : namedText(textFile(kFileSaveFailed), path);
}

QString onBrushStoreReply(const QByteArray& body, const QString& name, const QString& address)
{
    // The file name is fixed, so each download replaces what an earlier one may have left. It is
    // only a stopover: the list gets the server's name separately, and the file is removed below
    // whether or not the import worked.
    const QString path = settingsFolder() + QStringLiteral("download.kzb");
    WidgetBrush* panel = UIHub::instance()->m_widgetBrush;
    QString warning;
    // The import is tried only on a completely written file. A failed write names the local path,
    // a brush the list refuses names the download address.
    if (!writeBody(path, body))
        warning = namedText(textFile(kFileSaveFailed), path);
    else if (panel != nullptr && panel->list != nullptr && !panel->list->insertBrushFile(path, name))
        warning = namedText(textTool(kToolOpenFailed), address);
    vask::RemoveFile(vask::FromQString(path));
    debugLog(QStringLiteral("VornelNet::onBrushStoreReply ") + path);
    debugLog(QStringLiteral("fileName: ") + name);
    return warning;
}

} // namespace VornelNet
