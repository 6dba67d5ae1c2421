/*
 * Collects the sharing options in one dialog and posts the current picture from another. m_period
 * and m_transparent have to be set before the first show, because showEvent starts postImage once
 * with them. postImage renders the document, writes a PNG, reads it back and sends it as a form
 * through the web view; loadFinished then reaches onPostDone, which ends the waiting state.
 * canPost is a separate memory check that postImage does not call itself.
 */
#include "canvas_window/dialog_post_vornel.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "host/window_host.h"
#include "net/web_client.h"
#include "net/web_page.h"
#include "text/text_tables.h"
#include "text/ui_language.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkRequest>
#include <QVBoxLayout>
#include <QWebView>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

const int kGeneralTitleOptions = 10;
const int kGeneralDuration = 11;
// The first of four consecutive text ids, 12 to 15, one for each entry of kPeriodSeconds in the
// same order.
const int kGeneralFirstPeriod = 12;
const int kGeneralNoMemory = 16;
const int kGeneralTransparent = 17;
const int kGeneralPosting = 20;
const int kGeneralDone = 21;
// In other units: 3 minutes, 3 hours, 3 days and 33 days.
const int kPeriodSeconds[] = {180, 10800, 259200, 2851200};

WidgetCanvas* currentCanvas()
{
    return windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
}

} // namespace

DialogPostVornelParam::DialogPostVornelParam(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setWindowTitle(textGeneral(kGeneralTitleOptions));
    m_period = new QComboBox;
    for (int i = 0; i < 4; ++i)
        m_period->addItem(textGeneral(kGeneralFirstPeriod + i));
    m_transparent = new QCheckBox(textGeneral(kGeneralTransparent));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout;
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(textGeneral(kGeneralDuration)), 1);
    periodRow->addWidget(m_period, 2);
    layout->addLayout(periodRow);
    layout->addWidget(m_transparent);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    layout->addLayout(buttonRow);
    setLayout(layout);
}

int DialogPostVornelParam::period() const
{
    return periodOfIndex(m_period->currentIndex());
}

bool DialogPostVornelParam::isTransparent() const
{
    return m_transparent->isChecked();
}

QSize DialogPostVornelParam::sizeHint() const
{
    // A hint this small lets the layout's minimum size decide, so the dialog opens as tight as its
    // contents allow.
    return QSize(1, 1);
}

int DialogPostVornelParam::periodOfIndex(int index)
{
    // Index 2 gives 259200; the -1 of an empty selection falls back to 180.
    return index >= 1 && index <= 3 ? kPeriodSeconds[index] : kPeriodSeconds[0];
}

DialogPostVornel::DialogPostVornel(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    m_view = newPageView();
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 0);
    setLayout(layout);
    setWindowTitle(textGeneral(kGeneralPosting));
    // This cursor stays until onPostDone, longer than the wait cursor of postImage, which covers
    // only the preparation.
    setCursor(Qt::WaitCursor);
    connect(m_view, &QWebView::linkClicked, this, &DialogPostVornel::onLink);
    connect(m_view, &QWebView::loadFinished, this, &DialogPostVornel::onPostDone);
}

DialogPostVornel::~DialogPostVornel()
{
    // Deleting the view takes it out of its parent's child list, so Qt does not delete it a second
    // time.
    delete m_view;
}

bool DialogPostVornel::canPost()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return false;
    const vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    // The factors are widened before multiplying, so large sizes do not overflow int: 4000 x 3000
    // needs 192000000 bytes. The SIZE_MAX test keeps a 32-bit size_t from cutting the number
    // short. The block is freed at once: it is a trial, not a reservation.
    const uint64_t bytes = uint64_t(std::max(doc.GetWidth(), 0)) * uint64_t(std::max(doc.GetHeight(), 0)) * 16u;
    void* block = bytes <= SIZE_MAX ? std::malloc(static_cast<size_t>(bytes)) : nullptr;
    if (block != nullptr) {
        std::free(block);
        return true;
    }
    QMessageBox::warning(this, QString(), textGeneral(kGeneralNoMemory), QMessageBox::Ok, QMessageBox::NoButton);
    return false;
}

void DialogPostVornel::postImage(int period)
{
    WidgetCanvas* canvas = currentCanvas();
    const QString base = VornelNet::baseUrl();
    QImage image;
    // Tested from left to right, so rendering starts only with a canvas and an address to post to.
    if (canvas == nullptr || base.isEmpty() || !VornelNet::renderPostImage(*canvas, m_transparent, nullptr, this, image))
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    QString path;
    const bool saved = VornelNet::savePostPng(image, path);
    // The file only carries the PNG from savePostPng into memory and is removed before the upload
    // starts.
    const QByteArray png = saved ? VornelNet::readFile(path) : QByteArray();
    if (saved)
        QFile::remove(path);
    if (!png.isEmpty()) {
        QNetworkRequest request(QUrl(base + QStringLiteral("p/?"), QUrl::TolerantMode));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        m_view->load(request, QNetworkAccessManager::PostOperation, postBody(png.toBase64(), period));
    }
    vask::EndWaitCursor(cursor);
}

QByteArray DialogPostVornel::postBody(const QByteArray& base64, int period)
{
    // languageToString gives the English name, such as Japanese, not a code. Without a host window
    // the uuid field is still sent, with no value.
    const QLocale locale = UILanguage::instance()->locale();
    const QString installationId = windowHost() != nullptr ? windowHost()->installId() : QString();
    return "base64=" + base64 + "&s=" + QByteArray::number(period) + "&language=" +
           QLocale::languageToString(locale.language()).toLatin1() + '&' + VornelNet::queryCountry().toLatin1() +
           "&uuid=" + installationId.toLatin1() + "&service=VornelGET&app=Quillmoss&" +
           VornelNet::queryProductKind().toUtf8() + '&' + VornelNet::queryUiColor().toUtf8();
}

QSize DialogPostVornel::sizeHint() const
{
    return QSize(vask::ScaleUI(490), vask::ScaleUI(510));
}

void DialogPostVornel::onLink(const QUrl& url)
{
    VornelNet::openInBrowser(url);
}

void DialogPostVornel::onPostDone(bool)
{
    setWindowTitle(textGeneral(kGeneralDone));
    setCursor(Qt::ArrowCursor);
}

void DialogPostVornel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog appears again; the flag, set before posting
    // begins, limits it to one post per dialog.
    if (m_posted)
        return;
    m_posted = true;
    postImage(m_period);
}
