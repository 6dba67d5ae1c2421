/*
 * Shows the credits page in the web view that beginPageDialog supplies through m_view, and passes
 * the links the view reports to the system browser.
 */
#include "net/dialog_staff.h"

#include "_manga/core/ui_scale.h"
#include "net/web_client.h"
#include "net/web_page.h"

#include <QVBoxLayout>
#include <QWebView>

DialogStaff::DialogStaff(QWidget* parent) : QDialog(parent)
{
    QVBoxLayout* layout = beginPageDialog(*this, QStringLiteral("Quillmoss Development Staff"), m_view);
    m_view->load(QUrl(pageUrl(), QUrl::TolerantMode));
    layout->addWidget(m_view, 0);
    setLayout(layout);
    connect(m_view, &QWebView::linkClicked, this, &DialogStaff::onLink);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

DialogStaff::~DialogStaff()
{
    // QObject takes a deleted child off its parent's list, so the view is not destroyed a second
    // time with the dialog.
    delete m_view;
}

QString DialogStaff::pageUrl()
{
    const QString base = VornelNet::baseUrl();
    return base.isEmpty() ? QString() : base + QStringLiteral("qj_page?kind=staff_pc");
}

QSize DialogStaff::sizeHint() const
{
    return QSize(vask::ScaleUI(500), vask::ScaleUI(500));
}

void DialogStaff::onLink(const QUrl& url)
{
    VornelNet::openInBrowser(url);
}
