// The "Benchmark Log" window: its log view. The system information and the
// benchmark controls are not built yet.
#pragma once

#include <QDialog>
#include <QString>

class QTextEdit;

class DialogBench : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBench(QWidget* parent);

    // Appends the text as one paragraph of the log view.
    void appendLog(const QString& text);
    QString logText() const;

private:
    QTextEdit* m_log;
};
