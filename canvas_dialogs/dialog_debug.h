// The "Debug Log" window: nine status labels, the log view, the buttons that
// report on the current canvas and the two check boxes that gate the log
// writers. While it is shown the profiling tables record.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;

class DialogDebug : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kLabelCount = 9;

    explicit DialogDebug(QWidget* parent);

    QSize sizeHint() const override;

    // Appends the text as one paragraph of the log view.
    void appendLog(const QString& text);
    // Sets status label index; an index outside 0..8 is ignored.
    void setLabelText(int index, const QString& text);
    // name + ": " + ms + " ms -> " + 1000 / ms + " fps" (0 fps for 0 ms).
    void setLabelTiming(int index, const QString& name, unsigned ms);
    // name + ": " + ms + " ms" as one log paragraph.
    void appendTiming(const QString& name, unsigned ms);

    QString labelText(int index) const;
    QString logText() const;

    QPushButton* m_clear;
    QPushButton* m_info;
    QPushButton* m_memory;
    QPushButton* m_exportMipTiles;
    QCheckBox* m_addLog;
    QCheckBox* m_addWMLog;

public Q_SLOTS:
    void onClear(bool);
    // The screen's dpi and UI scale, then the current layer, its mask and
    // the timed bounds of every bitmap layer.
    void onInfo(bool);
    void onMemory(bool);
    // Dumps the view's cached display tiles and opens the debug folder.
    void onExportMipTiles(bool);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_labels[kLabelCount];
    QTextEdit* m_log;
};

// Opens the settings folder's "debug" folder in the system file browser.
void openDebugFolder();

// Turns recording of both profiling tables on or off; the debug and
// benchmark windows call it as they are shown and hidden.
void setProfilingRecording(bool on);
