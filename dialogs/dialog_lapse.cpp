/*
 * Shows three recording options and writes them back when apply is called. The constructor and
 * apply each ask windowHost() anew and test it for null, so no host pointer is kept while the
 * dialog is open.
 */
#include "dialogs/dialog_lapse.h"

#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

const int kGeneralLapseSettings = 4400;

QCheckBox* newOptionBox(int text, bool checked)
{
    auto* box = new QCheckBox(DialogLapse::generalText(text));
    box->setChecked(checked);
    return box;
}

} // namespace

DialogLapse::DialogLapse(QWidget* parent) : OptionDialog(parent)
{
    const CWindowHost* window = windowHost();
    m_mirror = newOptionBox(1, window != nullptr && window->lapseMirror());
    m_select = newOptionBox(2, window != nullptr && window->lapseSelect());
    // Without a window this box starts checked while the other two start clear, hence == with ||
    // here. The null test stands first so that a null window is not dereferenced.
    m_draft = newOptionBox(3, window == nullptr || window->lapseDraft());
    for (QCheckBox* box : {m_mirror, m_select, m_draft})
        m_top->addWidget(box);
    addOkCancelRow();
    m_top->addStretch();
    installLayout(generalText(0), QSize(vask::ScaleUI(450), vask::ScaleUI(100)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void DialogLapse::apply()
{
    CWindowHost* window = windowHost();
    if (window == nullptr)
        return;
    window->setLapseMirror(m_mirror->isChecked());
    window->setLapseSelect(m_select->isChecked());
    window->setLapseDraft(m_draft->isChecked());
}

QString DialogLapse::generalText(int n)
{
    return textGeneral(kGeneralLapseSettings + n);
}
