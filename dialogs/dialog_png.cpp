#include "dialogs/dialog_png.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const int kPngSaveSettings = 0;
const int kPngTransparent = 1;
const int kPng24Bit = 2;

} // namespace

DialogPng::DialogPng(QWidget* parent)
    : OptionDialog(parent), m_radioTransparent(new QRadioButton(textSaveOption(kPngTransparent))),
      m_radio24Bit(new QRadioButton(textSaveOption(kPng24Bit)))
{
    m_top->addWidget(m_radioTransparent);
    m_top->addWidget(m_radio24Bit);
    addOkCancelRow();
    installLayout(textSaveOption(kPngSaveSettings) + QStringLiteral(" (PNG)"), QSize(vask::ScaleUI(100), 1));
}
