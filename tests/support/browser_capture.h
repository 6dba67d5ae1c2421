// Every address handed to the system browser, for tests that install it as
// the URL handler (QDesktopServices::setUrlHandler(scheme, capture, "open")).
// A program that uses it includes "tests/support/moc_browser_capture.cpp" once.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class BrowserCapture : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> m_urls;

public Q_SLOTS:
    void open(const QUrl& url) { m_urls.append(url); }
};
