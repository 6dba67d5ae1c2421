/*
 * Asks which of two clipboards to use and remembers the answer between dialogs. The constructor
 * checks the button named by g_clipChoice, and hideEvent writes the checked button back there, so
 * the next dialog starts with it.
 */
#include "dialogs/dialog_clip_select.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kClipSelectTitle = 3500;
constexpr int kClipSelectOwn = 3501;
constexpr int kClipSelectOS = 3502;

// 0 the own clipboard, 1 the system one.
int g_clipChoice = 0;

} // namespace

DialogClipSelect::DialogClipSelect(QWidget* parent)
    : OptionDialog(parent), m_own(new QRadioButton(textGeneral(kClipSelectOwn))), m_os(new QRadioButton(textGeneral(kClipSelectOS)))
{
    m_top->addWidget(m_own);
    m_top->addWidget(m_os);
    addOkCancelRow();
    installLayout(textGeneral(kClipSelectTitle), QSize(vask::ScaleUI(250), 1));
    (g_clipChoice == 1 ? m_os : m_own)->setChecked(true);
}

int DialogClipSelect::isOSClipboard() const
{
    return m_own->isChecked() ? 0 : 1;
}

void DialogClipSelect::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    // Paints at once instead of waiting for the event loop to deliver the queued paint.
    repaint();
}

void DialogClipSelect::hideEvent(QHideEvent* event)
{
    OptionDialog::hideEvent(event);
    g_clipChoice = m_os->isChecked() ? 1 : 0;
}
