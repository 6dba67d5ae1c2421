/*
 * Edits brush sizes as plain text, one number a line. Both the window's list and the built-in one
 * reach the text through showSizes, and getSizes parses the text back. Showing the dialog reloads
 * the text, so edits from an earlier showing are lost.
 */
#include "dialogs/dialog_brush_size.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/ui_scale.h"
#include "controls/settings_lists.h"
#include "controls/ui_hub.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const int kTextEditBrushSize = 900;
const int kTextInitBrushSize = 901;

} // namespace

DialogBrushSize::DialogBrushSize(QWidget* parent)
    : OptionDialog(parent), m_reset(new QPushButton(textGeneral(kTextInitBrushSize))), m_text(new QTextEdit)
{
    m_top->addWidget(m_text);
    m_top->addWidget(m_reset);
    addOkCancelRow();
    installLayout(textGeneral(kTextEditBrushSize), QSize(vask::ScaleUI(350), vask::ScaleUI(400)));
    connect(m_reset, SIGNAL(clicked(bool)), this, SLOT(onButtonInit(bool)));
}

void DialogBrushSize::showSizes(const std::vector<double>& sizes)
{
    m_text->clear();
    // Six significant digits are kept: 0.5 stays 0.5, while 12.34567 becomes 12.3457.
    for (double size : sizes)
        m_text->append(QString::number(size, 'g', 6));
}

void DialogBrushSize::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    CWindowHost* window = UIHub::instance()->m_mainWindow;
    showSizes(window != nullptr ? window->brushSizeList() : std::vector<double>());
}

void DialogBrushSize::onButtonInit(bool)
{
    showSizes(defaultBrushSizes());
}

std::vector<double> DialogBrushSize::getSizes() const
{
    std::vector<double> sizes;
    for (const QString& line : m_text->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double size = line.toDouble(&ok);
        if (ok && size > 0.0 && size <= vask::kMaxBrushSize)
            sizes.push_back(size);
    }
    return sizes;
}
