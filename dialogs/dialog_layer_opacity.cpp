/*
 * Remembers a typed percentage in one variable shared by all dialogs: the constructor shows it and
 * getOpacity overwrites it. That getter therefore has a side effect, and calling it after Cancel
 * would still store the text.
 */
#include "dialogs/dialog_layer_opacity.h"

#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

constexpr int kOpacityTitle = 2900;
constexpr int kOpacityLabel = 2901;

int s_customOpacity = 66;

} // namespace

int layerCustomOpacity()
{
    return s_customOpacity;
}

void setLayerCustomOpacity(int percent)
{
    s_customOpacity = std::min(std::max(percent, 0), 100);
}

DialogLayerOpacity::DialogLayerOpacity(QWidget* parent) : OptionDialog(parent), m_edit(new QLineEdit)
{
    QHBoxLayout* row = addRow();
    row->addWidget(new QLabel(textGeneral(kOpacityLabel)));
    m_edit->setText(QString::number(s_customOpacity));
    row->addWidget(m_edit);
    row->addWidget(new QLabel(QStringLiteral("%")));
    addOkCancelRow();
    installLayout(textGeneral(kOpacityTitle), QSize(vask::ScaleUI(250), 1));
    m_edit->setFocus(Qt::OtherFocusReason);
}

int DialogLayerOpacity::getOpacity()
{
    bool ok = false;
    const int percent = m_edit->text().trimmed().toInt(&ok);
    if (!ok || percent < 0)
        return -1;
    setLayerCustomOpacity(percent);
    // Converts the stored, clamped value and not the typed one: 150 is stored and converted as
    // 100, while "12.5" has already returned -1.
    return vask::PercentTo255(s_customOpacity);
}
