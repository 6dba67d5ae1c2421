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

class QNetworkReply;

namespace VornelNet {

// The settings key of the product web site's address.
extern const char kBaseUrlKey[];

// The address of the product web site from the settings, ending with a
// slash; every path of the site is appended to it directly. Empty while the
// setting is empty or names neither an https address nor an http address of
// a loopback host: then no request is sent.
QString baseUrl();

// Whether posts can be sent: the posting services are not built yet, so
// never. The sharing actions say their post is not ready and send nothing.
inline bool isReady()
{
    return false;
}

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
// A temporary PNG path in the settings folder, named by the millisecond clock.
QString tempImagePath();

inline QNetworkReply* postPixivSketch()
{
    return nullptr;
}

inline QNetworkReply* requestPixivToken()
{
    return nullptr;
}

// Handlers of the pixiv Sketch token and post replies; the posting services
// are not built yet.
inline void onPixivTokenReply(const QByteArray& body)
{
    (void)body;
}

inline void onPixivPostReply(const QByteArray& body)
{
    (void)body;
}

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
// and deleted again with the folder.
void onTemplateReply(const QByteArray& body, const QString& name);
// A downloaded brush file read and added to the brush list under the name;
// a body that is no readable brush file adds nothing.
void onBrushStoreReply(const QByteArray& body, const QString& name);

} // namespace VornelNet
