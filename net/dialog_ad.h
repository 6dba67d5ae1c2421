// The advertisement page shown once at every start, fetched with a form post
// that names the installation and carries a check value: the MD5 of a fresh
// random identifier followed by the check constant from the settings. No
// constant, or no base address, means no advertisement.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QUrl>

class QEvent;
class QLabel;
class QWebView;

class DialogAd : public QDialog
{
    Q_OBJECT

public:
    // The settings key of the check constant.
    static const char kCheckKey[];

    explicit DialogAd(QWidget* parent);
    ~DialogAd() override;

    // Whether the base address and the check constant are both set.
    static bool wanted();
    // The form body with a new random identifier and its check value.
    static void makePostData(QByteArray& body);

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;

public Q_SLOTS:
    void onLink(const QUrl& url);

private:
    QLabel* m_adsBy = nullptr;
    QWebView* m_view = nullptr;
};
