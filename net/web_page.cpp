#include "net/web_page.h"

#include "_manga/core/ui_scale.h"

#include <QWebPage>
#include <QWebView>

QWebView* newPageView()
{
    auto* view = new QWebView;
    view->setZoomFactor(vask::GetUIScale());
    view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    return view;
}
