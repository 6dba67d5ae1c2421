// Posting to pixiv Sketch: the access token from the web site, the image
// rendered into a temporary PNG and uploaded with it, and the page the
// service answers with opened in the browser. The shared rendering of the
// posted picture lives here too.
#include "net/web_client.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/resample/resize.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "net/dialog_post_pixiv_param.h"
#include "net/http.h"
#include "net/web_requests.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QImage>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPixmap>
#include <QSettings>
#include <QUrl>

#include <picojson.h>

#include <algorithm>
#include <exception>
#include <string>

namespace VornelNet {

// Settings keys read through safeAddress; under a renamed key an address already stored would no
// longer be found.
const char kPixivRootKey[] = "web/pixivSketchRoot";
const char kPixivPageKey[] = "web/pixivSketchPage";

namespace {

const int kGeneralNoMemory = 16;
// Separates the parts of the upload. pixivSketchUpload sets it on the multipart and mediumPart
// repeats it in the part headers, so both must use this constant.
const char kBoundary[] = "xxx000xxx000aaa000aaa0123456789";

// Shared by the whole run; empty means that no token has arrived or that it was forgotten, and
// then nothing is uploaded.
QByteArray& accessToken()
{
    static QByteArray token;
    return token;
}

// Start of the latest post, 0 before the first one. It keeps its value after the post has
// finished, so it does not tell whether one is still running.
int64_t& uploadStart()
{
    static int64_t start = 0;
    return start;
}

// The string member `name` of the object, empty when the value is no
// object, lacks the member or holds another type there.
std::string stringMember(const picojson::value& value, const char* name)
{
    // The order matters: contains is for objects only, and get with the wrong type would throw, so
    // each test shields the next.
    if (!value.is<picojson::object>() || !value.contains(name) || !value.get(name).is<std::string>())
        return std::string();
    return value.get(name).get<std::string>();
}

// A reply that is no JSON the parser accepts is not understood; that
// includes what the parser throws for (a number out of the double range, no
// memory left).
bool parseJson(const QByteArray& body, picojson::value& root)
{
    // The end pointer bounds the parse, not a zero byte. An empty body sets the error text and
    // counts as not understood; text after the first complete value is not looked at.
    const char* begin = body.constData();
    std::string error;
    try {
        picojson::parse(root, begin, begin + body.size(), &error);
    } catch (const std::exception&) {
        return false;
    }
    return error.empty();
}

QHttpPart mediumPart(const QByteArray& bytes)
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"medium\"; filename=\"IMG_0892.PNG\"");
    part.setRawHeader("Content-Type", QByteArray("image/png; boundary=\"") + kBoundary + '"');
    part.setBody(bytes);
    return part;
}

// The whole main window as shown, as a temporary PNG.
bool grabWorkspacePng(QString& path)
{
    if (windowHost() == nullptr)
        return false;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // grab() paints the widget and its children anew instead of copying the screen, so other
    // windows lying over it are not in the picture.
    const bool saved = savePostPng(windowHost()->hostWidget()->grab().toImage(), path);
    vask::EndWaitCursor(cursor);
    return saved;
}

} // namespace

QString pixivRoot()
{
    return safeAddress(kPixivRootKey);
}

QString pixivPage()
{
    return safeAddress(kPixivPageKey);
}

// Null means that a token is already held, that no base address is set or that there is no network
// manager. The token itself comes later, through onReplyFinished and onPixivTokenReply; until then
// accessToken() stays empty.
QNetworkReply* pixivSketchToken()
{
    const QString base = baseUrl();
    if (!accessToken().isEmpty() || base.isEmpty())
        return nullptr;
    QNetworkReply* reply = Http::get(QUrl(base + QStringLiteral("pixiv_sketch_token.php"), QUrl::TolerantMode));
    if (reply != nullptr) {
        pendingWebRequests().push_back({PendingRequest::kPixivToken, reply});
        debugLog(QString::number(pendingWebRequests().size()) + QStringLiteral(" items pushed [token]"));
    }
    return reply;
}

void forgetPixivSketchToken()
{
    accessToken().clear();
}

// {"token":"abc"} gives abc; {"token":5}, a bare array or broken JSON gives an empty result.
QByteArray tokenOfReply(const QByteArray& body)
{
    picojson::value root;
    if (!parseJson(body, root))
        return QByteArray();
    return QByteArray::fromStdString(stringMember(root, "token"));
}

// Expects the form {"data":{"redirect_url":"..."}}. If "data" is no object, stringMember answers
// with an empty string, so that needs no test here.
QByteArray redirectOfReply(const QByteArray& body)
{
    picojson::value root;
    if (!parseJson(body, root) || !root.is<picojson::object>() || !root.contains("data"))
        return QByteArray();
    return QByteArray::fromStdString(stringMember(root.get("data"), "redirect_url"));
}

void onPixivTokenReply(const QByteArray& body)
{
    const QByteArray token = tokenOfReply(body);
    // A reply without a usable token leaves the one already held in place.
    if (!token.isEmpty())
        accessToken() = token;
}

void onPixivPostReply(const QByteArray& body)
{
    const QByteArray redirect = redirectOfReply(body);
    // The address comes from the server; openInBrowser turns down anything but http and https.
    if (!redirect.isEmpty())
        openInBrowser(QUrl(QString::fromUtf8(redirect), QUrl::TolerantMode));
}

QNetworkReply* pixivSketchPost()
{
    QNetworkReply* reply = nullptr;
    {
        // The block destroys the dialog before the not-ready box below can open.
        DialogPostPixivParam options(nullptr);
        const bool accepted = options.exec() == QDialog::Accepted;
        // The token is tested after exec, not before: exec runs an event loop in which a token
        // reply may still arrive.
        if (accepted && !accessToken().isEmpty()) {
            // Only w and h of the rectangle carry the limit. With the box unchecked, or fields
            // that do not parse, a null pointer goes on and the image keeps its size.
            vask::TRect limit;
            const bool limited = options.sizeLimit(limit.w, limit.h);
            reply = pixivSketchUpload(options.postType(), options.isTransparent(), limited ? &limit : nullptr);
        } else if (!accessToken().isEmpty()) {
            // A cancelled dialog ends quietly here when a token is held; with an empty token,
            // control reaches the box below, whether accepted or cancelled.
            return nullptr;
        }
    }
    if (accessToken().isEmpty()) {
        warnNotReady(windowHostWidget());
        return nullptr;
    }
    if (reply != nullptr) {
        uploadStart() = vask::GetTimeMs();
        pendingWebRequests().push_back({PendingRequest::kPixivPost, reply});
        debugLog(QString::number(pendingWebRequests().size()) + QStringLiteral(" items pushed [post]"));
    }
    return reply;
}

// Type 0 renders the canvas, any other type grabs the workspace, where transparent and limit have
// no effect. Null when the address or token is absent, the picture could not be made or no request
// was started.
QNetworkReply* pixivSketchUpload(int type, bool transparent, const vask::TRect* limit)
{
    const QString root = pixivRoot();
    if (root.isEmpty() || accessToken().isEmpty())
        return nullptr;
    QString path;
    if (!(type != 0 ? grabWorkspacePng(path) : renderCanvasPng(transparent, limit, path)))
        return nullptr;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The picture is held in memory from here on, so the temporary file can go before the transfer
    // starts and nothing is left to clean up when it ends.
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    QNetworkReply* reply = nullptr;
    const QUrl address(root + QStringLiteral("api/temporary_media/?"), QUrl::TolerantMode);
    if (!bytes.isEmpty()) {
        // Not deleted here: postMultipartWithHeader makes it the reply's child, or deletes it
        // itself when there is no manager.
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        multipart->setBoundary(QByteArray(kBoundary));
        multipart->append(mediumPart(QByteArray()));
        multipart->append(mediumPart(bytes));
        reply = Http::postMultipartWithHeader(address, QByteArrayLiteral("X-Access-Token"), accessToken(), multipart);
        debugLog(address.toString());
    }
    vask::EndWaitCursor(cursor);
    return reply;
}

bool renderCanvasPng(bool transparent, const vask::TRect* limit, QString& path)
{
    WidgetCanvas* canvas = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    QImage image;
    if (canvas == nullptr || !renderPostImage(*canvas, transparent, limit, windowHostWidget(), image))
        return false;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const bool saved = savePostPng(image, path);
    vask::EndWaitCursor(cursor);
    return saved;
}

// A file that cannot be opened and an empty one both give an empty array; the upload treats them
// alike and sends nothing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool renderPostImage(WidgetCanvas& canvas, bool transparent, const vask::TRect* limit, QWidget* parent,
                     QImage& out)
{
    vask::CMangaDoc& doc = *canvas.mangaCanvas()->GetDoc();
    vask::TRenderParam param;
    param.m_activeLayerOnly = doc.IsShowActiveLayerOnly() ? 1 : 0;
    // The transparent choice comes after SetBackgroundOr, so that the zero is the background the
    // compositor gets.
    param.SetBackgroundOr(doc, 0xFFFFFFFFu);
    if (transparent)
        param.m_background = 0;
    vask::CImage32 image;
    if (!image.Resize(doc.GetWidth(), doc.GetHeight())) {
        QMessageBox::warning(parent, QString(), textGeneral(kGeneralNoMemory), QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    doc.GetCompositor()->RenderImage32(image, &param, nullptr);
    const vask::CImage32* posted = &image;
    vask::CImage32 fitted;
    // A null limit, or one with a side below 1, leaves the size alone.
    if (limit != nullptr && limit->w >= 1 && limit->h >= 1) {
        vask::TRect fit;
        vask::FitAspectSize(limit->w, limit->h, image.GetWidth(), image.GetHeight(), fit);
        // The image is only ever made smaller: for 2000x1000, a fit of 500x250 is used, one of
        // 4000x2000 is not. A fitted side of 0 is raised to one pixel. If scaling fails, posted
        // still points at the full image.
        if ((fit.w < image.GetWidth() || fit.h < image.GetHeight()) &&
            fitted.Resize(std::max(1, fit.w), std::max(1, fit.h)) && vask::Resize(fitted, image, 3, nullptr))
            posted = &fitted;
    }
    // ARGB32 keeps the alpha of a transparent picture; RGB888 has none. The size must be that of
    // the image chosen above.
    out = QImage(posted->GetWidth(), posted->GetHeight(), transparent ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    vask::ImageToQImage(*posted, out, doc.GetDpi());
    vask::EndWaitCursor(cursor);
    return true;
}

bool savePostPng(const QImage& image, QString& path)
{
    path = tempImagePath();
    // The size test also catches a save that reports success but leaves an empty file. On failure
    // path is still set, but the file is removed.
    if (image.save(path, "PNG") && QFileInfo(path).size() > 0)
        return true;
    QFile::remove(path);
    return false;
}

} // namespace VornelNet

int64_t pendingWebRequestStart()
{
    return VornelNet::uploadStart();
}
