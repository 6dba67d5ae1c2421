/*
 * Runs the brush store's web page in a modal dialog and lets its scripts start downloads. A script
 * call reaches DialogStoreBridge, goes on to the static DialogStore::brush_dl and from there to
 * the window host, so the bridge needs no pointer to the dialog.
 */
#include "net/dialog_store.h"

#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "net/web_page.h"
#include "text/text_tables.h"
#include "text/ui_language.h"

#include <QStringList>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

namespace {

const int kGeneralBrushStore = 2800;

} // namespace

void DialogStoreBridge::brush_dl(int id)
{
    DialogStore::brush_dl(id);
}

DialogStore::DialogStore(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = beginPageDialog(*this, textGeneral(kGeneralBrushStore), m_view);
    QWebFrame* frame = m_view->page()->mainFrame();
    // Connected before load, so that the first page's clearing is not missed. WebKit clears the
    // script objects for each new page, so the bridge has to be offered again every time.
    connect(frame, &QWebFrame::javaScriptWindowObjectCleared, this, &DialogStore::addBridge);
    m_view->load(QUrl(pageUrl(), QUrl::TolerantMode));
    layout->addWidget(m_view, 0);
    setLayout(layout);
    connect(m_view, &QWebView::linkClicked, this, &DialogStore::onLink);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

DialogStore::~DialogStore()
{
    delete m_view;
}

QString DialogStore::pageUrl()
{
    return VornelNet::materialPageUrl(QStringLiteral("brush"));
}

void DialogStore::brush_dl(int id)
{
    if (windowHost() != nullptr)
        windowHost()->downloadBrush(id);
}

QSize DialogStore::sizeHint() const
{
    return QSize(vask::ScaleUI(720), vask::ScaleUI(500));
}

void DialogStore::onLink(const QUrl& url)
{
    VornelNet::openInBrowser(url);
}

void DialogStore::addBridge()
{
    offerSiteBridge(*m_view->page()->mainFrame(), *this, m_bridge);
}

void runBrushStoreDialog()
{
    // Without a base address there is no page to load, so the box replaces the dialog.
    if (DialogStore::pageUrl().isEmpty()) {
        VornelNet::warnNotSetUp(windowHostWidget());
        return;
    }
    DialogStore store(nullptr);
    store.exec();
}
