/*
 * Builds the web view and the bare dialog frame around it, and decides which pages count as the
 * web site's own. beginPageDialog gets its view from newPageView, and isSiteFrame passes a frame's
 * address to isSitePage, the test made before a page is offered a bridge object.
 */
#include "net/web_page.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "net/web_client.h"

#include <QDialog>
#include <QString>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

QWebView* newPageView()
{
    auto* view = new QWebView;
    view->setZoomFactor(vask::GetUIScale());
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    return view;
}

QVBoxLayout* beginPageDialog(QDialog& dialog, const QString& title, QWebView*& view)
{
    vask::RemoveHelpButton(&dialog);
    dialog.setContentsMargins(0, 0, 0, 0);
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    view = newPageView();
    return layout;
}

namespace {

int defaultPort(const QUrl& url)
{
    // The scheme's usual port stands in when the address names none, so an https address without a
    // port matches one that spells out 443.
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

bool isSitePage(const QUrl& page)
{
    const QUrl base(VornelNet::baseUrl());
    return !base.isEmpty() && page.scheme() == base.scheme() &&
           page.host().compare(base.host(), Qt::CaseInsensitive) == 0 && defaultPort(page) == defaultPort(base);
}

bool isSiteFrame(const QWebFrame& frame)
{
    return isSitePage(frame.url());
}

void addBridgeObject(QWebFrame& frame, QObject* bridge)
{
    frame.addToJavaScriptWindowObject(QStringLiteral("dialogStore"), bridge);
}
