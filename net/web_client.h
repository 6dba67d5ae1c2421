// The web client: the product web site's address, the query parts that
// describe the running program to it, the template and brush downloads and
// the dispatcher that hands every finished reply to the handler waiting for
// it. Queries are plain key=value parts joined by "&", values unencoded (the
// URL parser encodes what it must). Diagnostics go to the debug log only.
// GUI thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QImage;
class QNetworkReply;
class QUrl;
class QWidget;
class WidgetCanvas;

namespace vask {
struct TRect;
}

namespace VornelNet {

// The settings key of the product web site's address.
extern const char kBaseUrlKey[];

// The address of the product web site from the settings, ending with a
// slash; every path of the site is appended to it directly. Empty while the
// setting is empty or names neither an https address nor an http address of
// a loopback host: then no request is sent.
QString baseUrl();
// The address under the settings key by the same rules.
QString safeAddress(const char* key);

// The settings key of the official web site's address, whose pages the
// browser opens; the same rules as the base address.
extern const char kOfficialSiteKey[];
QString officialSite();

// The settings keys of the pixiv Sketch service's root address (its API
// lies below it) and of its web page; the same rules as the base address.
extern const char kPixivRootKey[];
extern const char kPixivPageKey[];
QString pixivRoot();
QString pixivPage();

// Hands the address to the system web browser under the wait cursor when
// its scheme is http or https; anything else is dropped and logged.
bool openInBrowser(const QUrl& url);
// The box that a post shows when it is not ready (no access token): general
// text 38.
void warnNotReady(QWidget* parent);
// The box that a web command shows instead of sending or opening anything
// while its address is not set: general text 44.
void warnNotSetUp(QWidget* parent);

// The query parts that describe the running program.
QString queryCountry();
QString queryRevision();
QString queryVersion();
QString queryOs();
QString queryOsVersion();
QString queryProductKind();
QString queryUiColor();
// The parts in order with "&" between neighbours.
QString joinQuery(const QStringList& parts);
// The address of the site's material page of the mode ("brush", "template"):
// the mode, the language, the program's parts and the installation
// identifier; empty while the base address is not set.
QString materialPageUrl(const QString& mode);
// A temporary PNG path in the settings folder, named by the millisecond clock.
QString tempImagePath();

// ---- pixiv Sketch ----
// The access token is held in memory only: never logged, stored or shown.

// Asks the web site for the access token unless one is held; the reply,
// pending, or null when nothing was sent.
QNetworkReply* pixivSketchToken();
// Drops the token held, as at the program's start.
void forgetPixivSketchToken();
// Runs the post options and uploads the chosen image; the reply, pending,
// or null when nothing was sent (without a token: the "not ready" box).
QNetworkReply* pixivSketchPost();
// Renders and uploads the image: type 0 the current canvas (transparent,
// fitted into the limit when one is given), else the main window as shown.
QNetworkReply* pixivSketchUpload(int type, bool transparent, const vask::TRect* limit);
// The current canvas's composite as a PNG at a fresh temporary path; false
// when nothing was written (the file is then gone).
bool renderCanvasPng(bool transparent, const vask::TRect* limit, QString& path);
// All bytes of the file, empty when it cannot be read.
QByteArray readFile(const QString& path);
// The reply handlers and the readers they use: the non-empty "token"
// string, or the non-empty "data"/"redirect_url" string; empty for any
// other JSON or none.
void onPixivTokenReply(const QByteArray& body);
void onPixivPostReply(const QByteArray& body);
QByteArray tokenOfReply(const QByteArray& body);
QByteArray redirectOfReply(const QByteArray& body);

// The composite of the canvas's document for posting: on the document's
// background, or opaque white where that is transparent, or wholly
// transparent with the flag; 24-bit RGB unless transparent. Shrunk into
// the limit when given (never enlarged). False after the memory warning.
bool renderPostImage(WidgetCanvas& canvas, bool transparent, const vask::TRect* limit, QWidget* parent,
                     QImage& out);
// The temporary PNG of the image at a fresh path; false, with no file
// left, when it cannot be written or reads back empty.
bool savePostPng(const QImage& image, QString& path);

// Requests brush or template number `item` from the web site; the reply,
// listed as pending, or null when nothing was sent.
QNetworkReply* brushDownload(int item);
QNetworkReply* templateDownload(int item);

// Closes the helper's bookkeeping of the reply and logs it; body receives
// everything the reply delivered. True only for a reply without error and
// with the HTTP status 200.
bool readReply(QNetworkReply* reply, QByteArray& body);

// The dispatcher: reads the reply and runs the handler of its pending entry,
// then releases the reply.
void onReplyFinished(QNetworkReply* reply);

// The file name of a download from its Content-Disposition header: the text
// in double quotes, "NONAME" without any; only its last path component, and
// for brushes without the extension.
QString dispositionFileName(const QByteArray& header, bool dropExtension);

// A downloaded template written under its name (a bare "." or ".." reads
// "NONAME") into a temporary folder, opened as a new untitled canvas window
// and deleted again with the folder. Returns the warning of a file that
// could not be written, else empty (the opening warns of its own failures).
QString onTemplateReply(const QByteArray& body, const QString& name);
// A downloaded brush file read and added to the brush list under the name;
// a body that is no readable brush file adds nothing. Returns the warning
// naming the file that could not be written or the address whose body is no
// brush, else empty.
QString onBrushStoreReply(const QByteArray& body, const QString& name, const QString& address);

} // namespace VornelNet
