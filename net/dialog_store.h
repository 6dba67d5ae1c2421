// The brush store page of the product web site. Its scripts start brush
// downloads through the object "dialogStore", which only the store's own
// pages (the base address's scheme, host and port) see and which offers
// nothing but brush_dl.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

class QWebView;

// The page's bridge: one slot, nothing of the dialog.
class DialogStoreBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public Q_SLOTS:
    void brush_dl(int id);
};

class DialogStore : public QDialog
{
    Q_OBJECT

public:
    explicit DialogStore(QWidget* parent);
    ~DialogStore() override;

    // The store page's address; empty while the base address is not set.
    static QString pageUrl();
    // Downloads brush `id` into the brush list; the dialog stays open.
    static void brush_dl(int id);

    QSize sizeHint() const override;

public Q_SLOTS:
    void onLink(const QUrl& url);

private:
    void addBridge();

    QWebView* m_view = nullptr;
    // Made anew should a page have deleted it.
    QPointer<DialogStoreBridge> m_bridge;
};

// Runs the store modally without a parent; while the base address is not
// set, the "not ready" box instead.
void runBrushStoreDialog();
