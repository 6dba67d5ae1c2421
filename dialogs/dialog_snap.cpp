/*
 * Builds a one-field name prompt from OptionDialog's parts: the edit row first, the OK/Cancel row
 * below it, then installLayout to adopt both.
 */
#include "dialogs/dialog_snap.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace {

constexpr int kSnapNameTitle = 4220;

} // namespace

DialogSnap::DialogSnap(QWidget* parent) : OptionDialog(parent), m_editName(new QLineEdit)
{
    addRow()->addWidget(m_editName, 0);
    addOkCancelRow();
    installLayout(textGeneral(kSnapNameTitle));
}

QSize DialogSnap::sizeHint() const
{
    // The tiny height leaves the real height to the layout's minimum; only the width is meant as a
    // size.
    return QSize(vask::ScaleUI(300), vask::ScaleUI(1));
}
