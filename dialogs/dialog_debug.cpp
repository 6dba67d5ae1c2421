/*
 * Displays debugging output as a fixed set of text labels above a growing log, with two check
 * boxes below. setLabelTiming formats a duration and passes it to setLabelText, which, like
 * labelText, tests the index first, so a wrong index changes nothing or reads as an empty string.
 */
#include "dialogs/dialog_debug.h"

#include "_manga/core/qt_bridge.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const int kMargin = 4;

bool isLabelIndex(int index)
{
    return index >= 0 && index < DialogDebug::kLabelCount;
}

} // namespace

DialogDebug::DialogDebug(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    // The loop variable is a reference to the pointer, so the assignment fills m_labels itself.
    for (QLabel*& label : m_labels) {
        label = new QLabel(QStringLiteral("---"), this);
        layout->addWidget(label);
    }
    m_log = new QTextEdit(this);
    layout->addWidget(m_log, 99);
    m_addLog = new QCheckBox(QStringLiteral("Add Log"), this);
    m_addLog->setChecked(true);
    layout->addWidget(m_addLog);
    m_addWMLog = new QCheckBox(QStringLiteral("Add WM Log"), this);
    layout->addWidget(m_addWMLog);
}

void DialogDebug::appendLog(const QString& text)
{
    m_log->append(text);
}

void DialogDebug::setLabelText(int index, const QString& text)
{
    if (isLabelIndex(index))
        m_labels[index]->setText(text);
}

void DialogDebug::setLabelTiming(int index, const QString& name, unsigned ms)
{
    // Zero is caught to avoid a division by zero. Whole division makes 16 ms 62 fps, and a
    // duration above 1000 ms 0 fps.
    const unsigned fps = ms == 0 ? 0 : 1000 / ms;
    setLabelText(index, name + QStringLiteral(": ") + QString::number(ms) + QStringLiteral(" ms -> ") +
                            QString::number(fps) + QStringLiteral(" fps"));
}

QString DialogDebug::labelText(int index) const
{
    return isLabelIndex(index) ? m_labels[index]->text() : QString();
}

QString DialogDebug::logText() const
{
    return m_log->toPlainText();
}
