/*
 * Shows the template catalogue in a web view and gives its pages two ways out. A script call goes
 * through the bridge to the dialog's template_dl() and on to the main window, while a clicked link
 * goes to onLink() and the system browser. The bridge is offered again whenever the page's script
 * window is reset.
 */
#include "net/dialog_new_template.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "net/web_page.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include <QDesktopServices>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

const int kGeneralNewTemplate = 2801;
constexpr int kHintWidth = 1100;
constexpr int kHintHeight = 800;

} // namespace

// The dialog is also the QObject parent, so it frees the bridge and the plain back pointer needs
// no null test.
DialogNewTemplateBridge::DialogNewTemplateBridge(DialogNewTemplate* dialog) : QObject(dialog), m_dialog(dialog) {}

void DialogNewTemplateBridge::template_dl(int item)
{
    m_dialog->template_dl(item);
}

DialogNewTemplate::DialogNewTemplate(QWidget* parent)
    : QDialog(parent), m_layout(new QVBoxLayout), m_view(new QWebView)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(0, 0, 0, 0);
    setWindowTitle(textGeneral(kGeneralNewTemplate));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_view->setZoomFactor(vask::GetUIScale());
    // Connected before the load so the first page is covered too. A reset script window loses the
    // objects added to it, hence the repeated addBridge().
    connect(m_view->page()->mainFrame(), SIGNAL(javaScriptWindowObjectCleared()), this, SLOT(addBridge()));
    // Without delegation the view would follow links itself and linkClicked would not be emitted.
    m_view->page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
    connect(m_view, SIGNAL(linkClicked(QUrl)), this, SLOT(onLink(QUrl)));
    const QUrl url = catalogueUrl();
    if (!url.isEmpty())
        m_view->load(url);
    m_layout->addWidget(m_view, 0);
    setLayout(m_layout);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

DialogNewTemplate::~DialogNewTemplate()
{
    delete m_view;
}

QSize DialogNewTemplate::sizeHint() const
{
    return QSize(vask::ScaleUI(kHintWidth), vask::ScaleUI(kHintHeight));
}

QUrl DialogNewTemplate::catalogueUrl()
{
    const QString address = VornelNet::materialPageUrl(QStringLiteral("template"));
    return address.isEmpty() ? QUrl() : QUrl(address, QUrl::TolerantMode);
}

void DialogNewTemplate::addBridge()
{
    offerSiteBridge(*m_view->page()->mainFrame(), *this, m_bridge);
}

void DialogNewTemplate::onLink(const QUrl& url)
{
    // openUrl() hands an address to whatever the desktop has registered for its scheme, so "file:"
    // or "mailto:" links from a page are dropped here.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    QDesktopServices::openUrl(url);
    vask::EndWaitCursor(cursor);
}

void DialogNewTemplate::template_dl(int item)
{
    // Without a main window the request is dropped silently.
    if (windowHost() != nullptr)
        windowHost()->downloadTemplate(item);
}
