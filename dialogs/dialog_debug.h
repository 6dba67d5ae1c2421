// The "Debug Log" window: nine status labels, the log view and the two check
// boxes that gate the log writers. Its buttons and reports are not built yet.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QTextEdit;

class DialogDebug : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kLabelCount = 9;

    explicit DialogDebug(QWidget* parent);

    // Appends the text as one paragraph of the log view.
    void appendLog(const QString& text);
    // Sets status label index; an index outside 0..8 is ignored.
    void setLabelText(int index, const QString& text);
    // name + ": " + ms + " ms -> " + 1000 / ms + " fps" (0 fps for 0 ms).
    void setLabelTiming(int index, const QString& name, unsigned ms);

    QString labelText(int index) const;
    QString logText() const;

    QCheckBox* m_addLog;
    QCheckBox* m_addWMLog;

private:
    QLabel* m_labels[kLabelCount];
    QTextEdit* m_log;
};
