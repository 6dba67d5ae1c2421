// The credits page of the product web site in a web view; links open in
// the system browser.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QUrl>

class QWebView;

class DialogStaff : public QDialog
{
    Q_OBJECT

public:
    explicit DialogStaff(QWidget* parent);
    ~DialogStaff() override;

    // The credits page's address; empty while the base address is not set.
    static QString pageUrl();

    QSize sizeHint() const override;

public Q_SLOTS:
    void onLink(const QUrl& url);

private:
    QWebView* m_view = nullptr;
};
