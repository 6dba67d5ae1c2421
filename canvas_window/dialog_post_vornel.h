// Sharing a picture on the product web site: the options (how long the
// picture stays published, a transparent background) and the post dialog,
// which on its first show renders the current document into a PNG, posts it
// as Base64 with the describing fields through its own web view and shows
// the site's answer page.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QSize>
#include <QUrl>

class QCheckBox;
class QComboBox;
class QShowEvent;
class QWebView;

class DialogPostVornelParam : public QDialog
{
    Q_OBJECT

public:
    explicit DialogPostVornelParam(QWidget* parent);

    // The seconds of the chosen publication duration.
    int period() const;
    bool isTransparent() const;
    QSize sizeHint() const override;

    // The seconds of duration index `index`; 180 for any unknown index.
    static int periodOfIndex(int index);

private:
    QComboBox* m_period = nullptr;
    QCheckBox* m_transparent = nullptr;
};

class DialogPostVornel : public QDialog
{
    Q_OBJECT

public:
    explicit DialogPostVornel(QWidget* parent);
    ~DialogPostVornel() override;

    // Whether a current canvas exists and W x H x 16 bytes can be had; the
    // memory warning otherwise.
    bool canPost();
    // Renders the current document and posts it with the period; nothing
    // is sent when there is no canvas or the PNG cannot be written.
    void postImage(int period);
    // The form body: Base64 and the describing fields, unencoded.
    static QByteArray postBody(const QByteArray& base64, int period);

    QSize sizeHint() const override;

    int m_period = 180;
    bool m_transparent = false;

public Q_SLOTS:
    void onLink(const QUrl& url);
    void onPostDone(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWebView* m_view = nullptr;
    bool m_posted = false;
};
