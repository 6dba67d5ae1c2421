// The web view of the page dialogs: zoomed by the UI scale, every clicked
// link handed to the dialog instead of followed in the view.
#pragma once

class QDialog;
class QString;
class QVBoxLayout;
class QWebView;

// A new view without a parent; the dialog connects its linkClicked.
QWebView* newPageView();

// The frame of a page dialog: no help button, no margins, the title; gives
// the new view and returns the top layout (no margins, not installed yet).
QVBoxLayout* beginPageDialog(QDialog& dialog, const QString& title, QWebView*& view);
