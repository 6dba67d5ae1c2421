// The process-wide HTTP helper through which the program issues its own web
// requests: it owns the network access manager and lists the replies that
// have not finished yet. GUI thread only.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QPointer>

#include <cstdint>

class QHttpMultiPart;
class QNetworkReply;
class QObject;
class QUrl;

namespace Http {

// A reply that transfers nothing for this long fails with a timeout.
constexpr int kTransferTimeoutMs = 60000;
// A reply that announces or delivers more is aborted.
constexpr int64_t kMaxReplyBytes = int64_t(256) << 20;

// The manager; null before init.
QPointer<QNetworkAccessManager>& manager();

// Creates the manager with the parent when none exists; true when it did.
bool init(QObject* parent);

// Forgets the first pending entry of the reply; false when it was not listed.
bool removeReply(QNetworkReply* reply);

// The number of replies that have not been read yet.
int pendingReplies();

// A GET with Content-Type "application/x-www-form-urlencoded" and no body.
// Each request returns the manager's reply, now pending; null without a
// manager.
QNetworkReply* get(const QUrl& url);
// A POST of the multipart body with one raw header besides the multipart's;
// the multipart becomes the reply's child, so that both go together.
QNetworkReply* postMultipartWithHeader(const QUrl& url, const QByteArray& name, const QByteArray& value,
                                       QHttpMultiPart* multipart);

} // namespace Http
