// New from an online template: the web site's template catalogue in a web
// view. Pages of the site's own origin reach the script object
// "dialogStore", a bridge whose template_dl(number) downloads that template
// through the main window, which opens it as a new untitled canvas; nothing
// of the dialog itself reaches a page. Links open in the system browser.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QUrl>

class DialogNewTemplate;
class QVBoxLayout;
class QWebView;

// The page's bridge: one slot, nothing of the dialog.
class DialogNewTemplateBridge : public QObject
{
    Q_OBJECT

public:
    explicit DialogNewTemplateBridge(DialogNewTemplate* dialog);

public Q_SLOTS:
    void template_dl(int item);

private:
    DialogNewTemplate* m_dialog;
};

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
    // A child of the dialog, made anew should a page have deleted it.
    QPointer<DialogNewTemplateBridge> m_bridge;
};
