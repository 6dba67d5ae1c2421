#include "dialogs/dialog_psd.h"

#include "_manga/core/ui_scale.h"
#include "_manga/format/psd_layout.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

const int kPsdSaveSettings = 1700;
const int kPsdNoAlpha = 1701;

} // namespace

DialogPsd::DialogPsd(QWidget* parent) : OptionDialog(parent), m_checkNoAlpha(new QCheckBox(textGeneral(kPsdNoAlpha)))
{
    m_checkNoAlpha->setChecked(true);
    m_top->addWidget(m_checkNoAlpha);
    addOkCancelRow();
    installLayout(textGeneral(kPsdSaveSettings), QSize(vask::ScaleUI(100), 1));
}

bool DialogPsd::isNeeded(vask::CMangaDoc& doc)
{
    return !vask::CanExportPsd(doc);
}

void DialogPsd::setDocument(vask::CMangaDoc& doc)
{
    m_checkNoAlpha->setEnabled(isNeeded(doc));
}

bool DialogPsd::isNoAlpha() const
{
    return m_checkNoAlpha->isChecked();
}
