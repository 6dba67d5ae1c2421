// Keeps the main window's geometry and dock layout across runs: the user's
// layout in the main settings store ("main/geometry2", "main/windowState2")
// and the built-in layout per screen configuration in "Initialize.ini".
// A restore applies the user's layout at once and once more 60 ms after the
// window last moved or was resized, once the window system shows it. A
// window made normal again after it was maximised is kept on its screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSettings>
#include <QString>
#include <QTimer>

class QEvent;
class QMainWindow;
class QScreen;

class WindowStateManager : public QObject
{
    Q_OBJECT

public:
    // The version "Initialize.ini" must carry; another one empties the file.
    static const char* const kVersion;

    // Reads "Initialize.ini": a file of another version is emptied and
    // stamped; otherwise a layout stored for this screen sets hasInitialState.
    WindowStateManager(QSettings* settings, QMainWindow* window, const QString& initializeIniPath);
    ~WindowStateManager() override;

    bool hasInitialState() const { return m_hasInitialState; }
    // False while the last write of "Initialize.ini" failed (the file as it was).
    bool isInitialFileSaved() const { return m_initialFileSaved; }
    // The main settings store holds a layout of the user's.
    bool hasUserState() const;
    // "<available width>x<available height>_<logical dpi>" of the primary
    // screen, e.g. "1920x1040_96"; empty without a primary screen.
    static QString screenKey();

public Q_SLOTS:
    void save();
    void restore();
    void saveInitialState();
    void restoreInitialState();
    void loadState();
    void setHasInitialState(bool has);

Q_SIGNALS:
    void restoreFinished();
    void hasInitialStateChanged(bool has);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The saved geometry applied, then placed.
    void restoreGeometry(const QByteArray& saved);
    // A window of a saved plain geometry put at its frame's place where no
    // frame was saved or none is drawn now, then kept on a screen.
    void placeRestored(const QByteArray& saved);
    // Maximised or full screen.
    bool isLarge() const;
    // The window system shows the window (a window manager has mapped it).
    bool isMapped() const;
    // The window with the frame the window system draws around it now.
    QRect frameNow() const;
    // Shown and mapped, and nothing draws a frame around it (no window manager).
    bool isFramelessNow() const;
    // The screen the window's frame shares most with, the primary one when it
    // meets none; null without a screen.
    const QScreen* homeScreen() const;
    // Moves a restored window inside the available area of its home screen,
    // shrunk where larger; a maximised (full-screen) window without a window
    // manager fills that area (the screen), one under a manager stays as it
    // placed it.
    void keepOnScreen();
    // Writes "Initialize.ini" out now and notes whether it was saved.
    void noteInitialWrite(QSettings& initial);

    // The window's close deletes the store, maybe while a restore is under way.
    QPointer<QSettings> m_settings;
    QMainWindow* m_window;
    QTimer* m_restoreTimer = nullptr;
    // Runs once a window made normal again has settled.
    QTimer m_placeTimer;
    // Shown maximised or full screen, and so since.
    bool m_shownLarge = false;
    // Settle times the restore under way has waited for the window's mapping.
    int m_mapWaits = 0;
    QString m_initializeIniPath;
    bool m_hasInitialState = false;
    bool m_initialFileSaved = true;
};
