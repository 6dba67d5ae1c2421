// New from an online template: the web site's template catalogue in a web
// view. Pages of the site's own origin reach the dialog as the script
// object "dialogStore", whose template_dl(number) downloads that template
// through the main window, which opens it as a new untitled canvas. Links
// open in the system browser.
#pragma once

#include <QDialog>
#include <QSize>
#include <QUrl>

class QVBoxLayout;
class QWebView;

class DialogNewTemplate : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog and starts loading the catalogue; nothing is loaded
    // while the web site's address is not set.
    explicit DialogNewTemplate(QWidget* parent = nullptr);
    ~DialogNewTemplate() override;

    // 1100 x 800 at the UI scale.
    QSize sizeHint() const override;

    // The catalogue's address; empty while the web site's address is not set.
    static QUrl catalogueUrl();

    QWebView* view() const { return m_view; }

public Q_SLOTS:
    // An http or https link opens in the system browser; other links nowhere.
    void onLink(const QUrl& url);
    // Called by the catalogue's script: downloads template number item.
    void template_dl(int item);

private Q_SLOTS:
    void addBridge();

private:
    QVBoxLayout* m_layout;
    QWebView* m_view;
};
