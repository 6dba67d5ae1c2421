// The stroke-debug bar under the document area: the canvas window's pointer
// moves and tablet events as text lines while the bar is shown, with the
// pen-input API as a header, and buttons to clear and copy them.
#pragma once

#include <QString>
#include <QWidget>

class QPushButton;
class QTextEdit;

class WidgetStrokeDebug : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetStrokeDebug(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // One paragraph, only while the bar is visible.
    void appendLine(const QString& text);
    // Clears the lines, then writes the pen-input API header ("TabletAPI: 1
    // (Wintab)"; none for an unknown API) and an empty line.
    void reset();
    QString logText() const;

    QTextEdit* m_log;
    QPushButton* m_clearLog;
    QPushButton* m_copyLog;

public Q_SLOTS:
    void onClear(bool);
    // The lines as plain text onto the system clipboard.
    void onCopy(bool);
};

// Appends the line to the main window's stroke-debug bar while it is shown.
void appendStrokeDebugLine(const QString& text);
