/*
 * Posts a form to the site's "a2/" page and shows the answer in a web view above a clickable "Ads
 * by" label and an OK button. The constructor builds the body with makePostData(), which mixes the
 * settings' check constant into a hash. Clicks on the label and links in the page both end in the
 * system browser. Callers can ask wanted() before making a dialog.
 */
#include "net/dialog_ad.h"

#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "net/web_page.h"
#include "text/ui_language.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QNetworkRequest>
#include <QSettings>
#include <QUuid>
#include <QVBoxLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>

const char DialogAd::kCheckKey[] = "web/adCheck";

namespace {

// Empty without a main window, without an open store or without a stored value; wanted() treats
// these cases alike.
QByteArray checkConstant()
{
    if (windowHost() == nullptr || windowHost()->settingsStore() == nullptr)
        return QByteArray();
    return windowHost()->settingsStore()->value(QLatin1String(DialogAd::kCheckKey)).toString().toLatin1();
}

} // namespace

DialogAd::DialogAd(QWidget* parent) : QDialog(parent)
{
    // m_view is still null here and is passed by reference for the call to fill in; the lines
    // below depend on it.
    QVBoxLayout* layout = beginPageDialog(*this, QStringLiteral("Quillmoss"), m_view);

    QByteArray body;
    makePostData(body);
    const QString base = VornelNet::baseUrl();
    QNetworkRequest request(QUrl(base + QStringLiteral("a2/?"), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // Without a base address the address would be only "a2/?", so nothing is requested and the
    // view stays blank.
    if (!base.isEmpty())
        m_view->load(request, QNetworkAccessManager::PostOperation, body);
    QWebFrame* frame = m_view->page()->mainFrame();
    frame->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
    frame->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_view, 0);

    auto* row = new QHBoxLayout;
    m_adsBy = new QLabel(QStringLiteral("Ads by ") + base);
    m_adsBy->setMargin(3);
    m_adsBy->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the label's mouse events in
    // eventFilter().
    m_adsBy->installEventFilter(this);
    row->addWidget(m_adsBy, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    row->addWidget(buttons, 0);
    layout->addLayout(row);
    setLayout(layout);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_view, &QWebView::linkClicked, this, &DialogAd::onLink);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

DialogAd::~DialogAd()
{
    // Deleting the view here also takes it off its parent's child list, so Qt's later clean-up of
    // children does not free it twice.
    delete m_view;
}

bool DialogAd::wanted()
{
    return !VornelNet::baseUrl().isEmpty() && !checkConstant().isEmpty();
}

void DialogAd::makePostData(QByteArray& body)
{
    const QLocale locale = UILanguage::instance()->locale();
    const QString uuid = windowHost() != nullptr ? windowHost()->installId() : QString();
    const QByteArray random = QUuid::createUuid().toString().toLatin1();
    // The identifier comes first and the constant second; swapping them changes the hash. The
    // identifier and the hash are sent but the constant is not, so a receiver needs its own copy
    // to recompute the value.
    const QByteArray check = QCryptographicHash::hash(random + checkConstant(), QCryptographicHash::Md5).toHex();
    // Replaces whatever body held. The language goes out as Qt's English name, such as "Japanese"
    // rather than "ja", and uuid stays empty without a main window.
    body = "language=" + QLocale::languageToString(locale.language()).toLatin1() + '&' +
           VornelNet::queryCountry().toLatin1() + '&' + VornelNet::queryRevision().toLatin1() + '&' +
           VornelNet::queryVersion().toLatin1() + '&' + VornelNet::queryOs().toLatin1() + '&' +
           VornelNet::queryOsVersion().toLatin1() + "&uuid=" + uuid.toLatin1() + "&random=" + random + "&h=" + check;
}

bool DialogAd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_adsBy && event->type() == QEvent::MouseButtonPress)
        VornelNet::openInBrowser(QUrl(VornelNet::baseUrl()));
    // The press is passed on rather than consumed here.
    return QDialog::eventFilter(watched, event);
}

QSize DialogAd::sizeHint() const
{
    return QSize(vask::ScaleUI(490), vask::ScaleUI(510));
}

void DialogAd::onLink(const QUrl& url)
{
    VornelNet::openInBrowser(url);
}
