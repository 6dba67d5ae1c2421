#include "dialogs/dialog_raster.h"

#include "_manga/core/ui_scale.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/rasterized_render.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kRasterTitle = 0;
constexpr int kRasterOutput = 1;
constexpr int kRasterColor = 2;
constexpr int kRasterGrey = 3;
constexpr int kRasterForce = 4;
constexpr int kRasterArea = 5;
constexpr int kRasterExcludeText = 9;
constexpr int kRasterMono = 10;
constexpr int kRasterNoHalftone = 11;
constexpr int kRasterAreaCanvas = 20;

void addLabelledRow(QVBoxLayout* column, int textId, QWidget* control)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(textRaster(textId)), 1);
    row->addWidget(control, 2);
    column->addLayout(row);
}

// Output index 0 colour, 1 grey, 2 one bit as the operation's output mode.
int32_t outputMode(int outputIndex)
{
    return outputIndex == 1 ? vask::TRasterizeRequest::kOutputGrey
           : outputIndex == 2 ? vask::TRasterizeRequest::kOutputMono
                              : 4;
}

} // namespace

WidgetRasterOption::WidgetRasterOption()
    : m_output(new QComboBox),
      m_force(new QCheckBox(textRaster(kRasterForce))),
      m_excludeText(new QCheckBox(textRaster(kRasterExcludeText))),
      m_noHalftone(new QCheckBox(textRaster(kRasterNoHalftone))),
      m_area(new QComboBox)
{
    for (const int id : {kRasterColor, kRasterGrey, kRasterMono})
        m_output->addItem(textRaster(id));
    const RasterChoices& kept = remembered();
    m_output->setCurrentIndex(kept.output);
    m_force->setChecked(kept.forceBlackWhite);
    m_excludeText->setChecked(kept.excludeText);
    m_noHalftone->setChecked(kept.noHalftone);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    addLabelledRow(column, kRasterOutput, m_output);
    addLabelledRow(column, kRasterArea, m_area);
    column->addWidget(m_force);
    column->addWidget(m_excludeText);
    column->addWidget(m_noHalftone);
    setLayout(column);
}

RasterChoices& WidgetRasterOption::remembered()
{
    static RasterChoices choices;
    return choices;
}

void WidgetRasterOption::setDocument(vask::CMangaDoc* doc)
{
    m_area->clear();
    const bool spread = doc != nullptr && doc->GetComicGuide().m_spread != 0;
    const int count = spread ? 2 : 4;
    for (int i = 0; i < count; ++i)
        m_area->addItem(textRaster(kRasterAreaCanvas + i));
    RasterChoices& kept = remembered();
    if (kept.area >= count)
        kept.area = 0;
    const bool fixed = doc != nullptr && (doc->HasSelection() || doc->GetComicGuide().m_visible == 0);
    if (fixed)
        kept.area = 0;
    m_area->setEnabled(!fixed);
    m_area->setCurrentIndex(kept.area);
}

RasterChoices WidgetRasterOption::choices() const
{
    RasterChoices choices;
    choices.output = m_output->currentIndex();
    choices.forceBlackWhite = m_force->isChecked();
    choices.excludeText = m_excludeText->isChecked();
    choices.noHalftone = m_noHalftone->isChecked();
    choices.area = m_area->currentIndex();
    return choices;
}

void WidgetRasterOption::getOptions(vask::TRasterizeRequest& request) const
{
    request.m_option1 = m_force->isChecked() ? 1 : 0;
    request.m_option2 = m_noHalftone->isChecked() ? 1 : 0;
    request.m_option3 = m_excludeText->isChecked() ? 1 : 0;
    request.m_outputMode = outputMode(m_output->currentIndex());
    request.m_marginMode = m_area->isEnabled() ? m_area->currentIndex() : 0;
}

DialogRaster::DialogRaster(QWidget* parent) : OptionDialog(parent), m_options(new WidgetRasterOption)
{
    m_top->addWidget(m_options);
    addOkCancelRow();
    installLayout(textRaster(kRasterTitle), QSize(vask::ScaleUI(300), 1));
}
