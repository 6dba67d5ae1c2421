// Saves and restores the main window's layout. Nothing is stored yet: there
// is no initial state, and saving and restoring do nothing.
#pragma once

#include <QObject>

class QMainWindow;

class WindowStateManager : public QObject
{
    Q_OBJECT

public:
    explicit WindowStateManager(QMainWindow* window);

    bool hasInitialState() const { return false; }

public Q_SLOTS:
    void saveInitialState() {}
    void restore() {}
    void restoreInitialState() {}

Q_SIGNALS:
    // A restore started by restore() has ended.
    void restoreFinished();
};
