// The hidden flag of a dock panel: set by the panel's hide events and
// cleared by its show events, unless frozen. The settings keep the panels'
// visibility from it, so showing every dock for a moment (at close, or to
// restore a layout) can leave it alone by freezing it first.
#pragma once

#include <QObject>

class QWidget;

class PanelVisibility : public QObject
{
    Q_OBJECT

public:
    // Watches the panel's show and hide events; a child of the panel.
    explicit PanelVisibility(QWidget* panel);

    bool hidden = false;
    bool frozen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
