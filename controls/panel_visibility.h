// The hidden flag of a dock panel (the panel's "closed" flag): set by the
// panel's hide events and cleared by its show events, unless frozen (the
// "lock closed" flag). The settings keep the panels' visibility from it, so
// showing every dock for a moment (at close, or to restore a layout) can
// leave it alone by freezing it first. It starts frozen: the main window
// lets the events count once the start-up has hidden the closed docks.
#pragma once

#include <QObject>

class QWidget;

class PanelVisibility : public QObject
{
    Q_OBJECT

public:
    // Watches the panel's show and hide events; a child of the panel.
    // closed: the panel counts as closed until the settings say otherwise.
    explicit PanelVisibility(QWidget* panel, bool closed = false);

    bool hidden = false;
    bool frozen = true;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
