// The web client's requests to the product web site and its reply
// dispatcher. Not built yet: no request is started and replies are only
// released.
#pragma once

#include "net/web_host.h"

#include <QNetworkReply>
#include <QString>

namespace VornelNet {

// The product web site's address, ending with a slash; every path of the
// site is appended to it directly.
inline QString baseUrl()
{
    return QStringLiteral("https://" QM_WEB_HOST "/");
}

// Whether posts can be sent: the web client is not built yet, so never.
// The sharing actions say their post is not ready and send nothing.
inline bool isReady()
{
    return false;
}

inline QNetworkReply* postPixivSketch()
{
    return nullptr;
}

inline QNetworkReply* requestPixivToken()
{
    return nullptr;
}

inline QNetworkReply* brushDownload(int item)
{
    (void)item;
    return nullptr;
}

inline QNetworkReply* templateDownload(int item)
{
    (void)item;
    return nullptr;
}

inline void onReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
}

} // namespace VornelNet
