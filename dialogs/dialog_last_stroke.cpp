/*
 * Lists stroke samples as text. Each appendSample call adds its paragraphs below the earlier ones,
 * so samples appear in call order; nothing here clears the view.
 */
#include "dialogs/dialog_last_stroke.h"

#include "_manga/core/ui_scale.h"

#include <QTextEdit>
#include <QVBoxLayout>

DialogLastStroke::DialogLastStroke(QWidget* parent) : OptionDialog(parent), m_log(new QTextEdit(this))
{
    m_top->addWidget(m_log, 0);
    addOkCancelRow();
    installLayout(QStringLiteral("Show Last Raw Wintab Input"), QSize(vask::ScaleUI(500), vask::ScaleUI(800)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void DialogLastStroke::appendSample(int index, double x, double y, double pressure)
{
    m_log->append(QStringLiteral("[index] ") + QString::number(index));
    // Six significant digits in total, not six decimals: 1234.5678 is shown as 1234.57.
    m_log->append(QStringLiteral("[x] ") + QString::number(x, 'g', 6));
    m_log->append(QStringLiteral("[y] ") + QString::number(y, 'g', 6));
    m_log->append(QStringLiteral("[p] ") + QString::number(pressure, 'g', 6));
    m_log->append(QString());
}
