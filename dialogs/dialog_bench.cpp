/*
 * Wraps a single text view that collects log paragraphs and gives them back without formatting.
 */
#include "dialogs/dialog_bench.h"

#include "_manga/core/qt_bridge.h"

#include <QTextEdit>
#include <QVBoxLayout>

DialogBench::DialogBench(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    auto* layout = new QVBoxLayout(this);
    m_log = new QTextEdit(this);
    layout->addWidget(m_log);
}

void DialogBench::appendLog(const QString& text)
{
    // QTextEdit guesses the format, so text that looks like HTML is shown as rich text.
    m_log->append(text);
}

QString DialogBench::logText() const
{
    return m_log->toPlainText();
}
