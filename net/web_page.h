// The web view of the page dialogs: zoomed by the UI scale, every clicked
// link handed to the dialog instead of followed in the view. Pages of the
// web site itself may reach a small bridge object of their dialog.
#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QObject;
class QUrl;
class QWebFrame;
class QVBoxLayout;
class QWebView;

// A new view without a parent; the dialog connects its linkClicked.
QWebView* newPageView();

// The frame of a page dialog: no help button, no margins, the title; gives
// the new view and returns the top layout (no margins, not installed yet).
QVBoxLayout* beginPageDialog(QDialog& dialog, const QString& title, QWebView*& view);

// Whether the address has the web site's origin: the base address's scheme,
// host and port; never while the base address is not set.
bool isSitePage(const QUrl& page);
// isSitePage of the frame's address.
bool isSiteFrame(const QWebFrame& frame);
// The bridge as the frame's script object "dialogStore".
void addBridgeObject(QWebFrame& frame, QObject* bridge);

// Called whenever the frame clears its script window object: a page of the
// site gets the bridge as the object "dialogStore", other pages nothing. The
// bridge is a child of the owner, made anew should a page have deleted it;
// it offers the page its own slots, never the dialog's.
template <class TBridge, class TOwner>
void offerSiteBridge(QWebFrame& frame, TOwner& owner, QPointer<TBridge>& bridge)
{
    if (!isSiteFrame(frame))
        return;
    if (bridge.isNull())
        bridge = new TBridge(&owner);
    addBridgeObject(frame, bridge.data());
}
