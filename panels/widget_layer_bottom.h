// The layer panel's button bar: add a colour, grey or one-bit layer or a
// folder, duplicate, merge down and delete, each enabled by the current
// document's checks.
#pragma once

#include <QWidget>

class QAction;
class QToolBar;

class WidgetLayerBottom : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetLayerBottom(QWidget* parent = nullptr);

    QToolBar* toolBar;
    QAction* actionAdd;
    QAction* actionAdd8;
    QAction* actionAdd1;
    QAction* actionAddFolder;
    QAction* actionDuplicate;
    QAction* actionMerge;
    QAction* actionRemove;
    // Ready but not placed on the bar.
    QAction* actionAddLM;

public Q_SLOTS:
    // Enables each button by its check on the current document; all off
    // without a canvas.
    virtual void updatePanel();
    void onAdd();
    void onAdd8();
    void onAdd1();
    void onAddFolder();
    void onDuplicate();
    void onMerge();
    void onRemove();
    void onAddLM();
};
