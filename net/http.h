// The process-wide network manager through which every web request runs.
#pragma once

#include <QNetworkAccessManager>
#include <QPointer>

namespace Http {

// The manager; null before init.
inline QPointer<QNetworkAccessManager>& manager()
{
    static QPointer<QNetworkAccessManager> instance;
    return instance;
}

// Creates the manager with the parent when none exists; true when it did.
inline bool init(QObject* parent)
{
    if (manager() != nullptr)
        return false;
    manager() = new QNetworkAccessManager(parent);
    return true;
}

} // namespace Http
