// The web view of the page dialogs: zoomed by the UI scale, every clicked
// link handed to the dialog instead of followed in the view.
#pragma once

class QWebView;

// A new view without a parent; the dialog connects its linkClicked.
QWebView* newPageView();
