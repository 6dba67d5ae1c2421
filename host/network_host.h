// The main window's network requests and the installation's id they send.
#pragma once

#include <QString>

class CNetworkHost
{
public:
    virtual QString installId() const = 0;
    virtual void requestPixivToken() = 0;
    virtual void requestPixivPost() = 0;
    virtual void downloadBrush(int item) = 0;
    virtual void downloadTemplate(int item) = 0;

protected:
    ~CNetworkHost() = default;
};
