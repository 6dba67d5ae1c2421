#include "net/http.h"

#include <QHttpMultiPart>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace Http {

namespace {

std::vector<QNetworkReply*>& pending()
{
    static std::vector<QNetworkReply*> replies;
    return replies;
}

// Redirects are not followed (a redirect is no download), a silent server
// fails after the transfer timeout and certificates are verified as Qt does
// by default.
QNetworkRequest makeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    return request;
}

void abortWhenTooLarge(QNetworkReply* reply, qint64 received)
{
    if (received > kMaxReplyBytes || reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxReplyBytes)
        reply->abort();
}

// Aborts a reply that announces or grows beyond the size cap; lists the
// reply as pending until it is read or destroyed with its manager.
QNetworkReply* track(QNetworkReply* reply)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { abortWhenTooLarge(reply, 0); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply](qint64 received, qint64) { abortWhenTooLarge(reply, received); });
    QObject::connect(reply, &QObject::destroyed, [reply] { removeReply(reply); });
    pending().push_back(reply);
    return reply;
}

} // namespace

QPointer<QNetworkAccessManager>& manager()
{
    static QPointer<QNetworkAccessManager> instance;
    return instance;
}

bool init(QObject* parent)
{
    if (manager() != nullptr)
        return false;
    manager() = new QNetworkAccessManager(parent);
    return true;
}

bool removeReply(QNetworkReply* reply)
{
    std::vector<QNetworkReply*>& replies = pending();
    const auto it = std::find(replies.begin(), replies.end(), reply);
    if (it == replies.end())
        return false;
    replies.erase(it);
    return true;
}

int pendingReplies()
{
    return static_cast<int>(pending().size());
}

QNetworkReply* get(const QUrl& url)
{
    if (manager() == nullptr)
        return nullptr;
    QNetworkRequest request = makeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return track(manager()->get(request));
}

QNetworkReply* postMultipartWithHeader(const QUrl& url, const QByteArray& name, const QByteArray& value,
                                       QHttpMultiPart* multipart)
{
    if (manager() == nullptr) {
        delete multipart;
        return nullptr;
    }
    QNetworkRequest request = makeRequest(url);
    request.setRawHeader(name, value);
    QNetworkReply* reply = manager()->post(request, multipart);
    multipart->setParent(reply);
    return track(reply);
}

} // namespace Http
