/*
 * Assembles the grid dialog from four pages with a common base. The base constructor installs an
 * empty column layout; each page fetches it, fills it through the two row helpers and ends it with
 * a stretch that keeps the rows at the top. The dialog puts the pages into tabs and adds the
 * button row before it installs the layout. Entries stay plain text or combo indexes: nothing here
 * parses or checks them.
 */
#include "dialogs/dialog_grid.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const int kGridTitle = 1800;
const int kGridWidthCaption = 1801;
const int kGridHeightCaption = 1802;
const int kGridSubdivisions = 1803;
const int kGridDivision = 1804;
const int kGridSubdivisionCount = 10;
const int kGridDivisionCount = 40;
const int kGridDivisionVisible = 50;
const int kGridNarrowPage = 200;
const int kGridWidePage = 250;

// A caption, the edit and the unit word, each with stretch 1.
QLineEdit* addEditRow(QVBoxLayout* column, int caption, const char* text, const char* unit)
{
    auto* edit = new QLineEdit(QString::fromLatin1(text));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(textGeneral(caption)), 1);
    row->addWidget(edit, 1);
    row->addWidget(new QLabel(QString::fromLatin1(unit)), 1);
    column->addLayout(row);
    return edit;
}

// The entry at index i reads i + 1: with a count of 10, index 0 is "1" and index 9 is "10". The
// caption has stretch 1, so a stretch of 2 favours the combo two to one.
QComboBox* addNumberRow(QVBoxLayout* column, int caption, int count, int stretch)
{
    auto* combo = new QComboBox;
    for (int i = 1; i <= count; ++i)
        combo->addItem(QString::number(i));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(textGeneral(caption)), 1);
    row->addWidget(combo, stretch);
    column->addLayout(row);
    return combo;
}

} // namespace

WidgetGridPage::WidgetGridPage(int hintWidth) : m_hintWidth(hintWidth)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The parent argument makes this the page's layout, so no pointer is kept. The derived
    // constructors get it back from layout(), and their static_cast relies on it being a
    // QVBoxLayout.
    new QVBoxLayout(this);
}

QSize WidgetGridPage::sizeHint() const
{
    return QSize(vask::ScaleUI(m_hintWidth), 1);
}

void WidgetGridPage::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
}

WidgetGridPixel::WidgetGridPixel() : WidgetGridPage(kGridNarrowPage)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_editWidth = addEditRow(column, kGridWidthCaption, "101", "px");
    m_editHeight = addEditRow(column, kGridHeightCaption, "101", "px");
    m_comboSub = addNumberRow(column, kGridSubdivisions, kGridSubdivisionCount, 2);
    column->addStretch();
}

WidgetGridCm::WidgetGridCm() : WidgetGridPage(kGridWidePage)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_editWidth = addEditRow(column, kGridWidthCaption, "1.1", "cm");
    m_editHeight = addEditRow(column, kGridHeightCaption, "1.1", "cm");
    column->addStretch();
}

WidgetGridMm::WidgetGridMm() : WidgetGridPage(kGridWidePage)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_editWidth = addEditRow(column, kGridWidthCaption, "1", "mm");
    m_editHeight = addEditRow(column, kGridHeightCaption, "1", "mm");
    column->addStretch();
}

WidgetGridDiv::WidgetGridDiv() : WidgetGridPage(kGridNarrowPage)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    m_comboWidth = addNumberRow(column, kGridWidthCaption, kGridDivisionCount, 1);
    m_comboHeight = addNumberRow(column, kGridHeightCaption, kGridDivisionCount, 1);
    // The limit of 50 is above the 40 entries, so it does not cut the open list short.
    for (QComboBox* combo : {m_comboWidth, m_comboHeight})
        combo->setMaxVisibleItems(kGridDivisionVisible);
    column->addStretch();
}

DialogGrid::DialogGrid(QWidget* parent)
    : OptionDialog(parent), m_tabs(new QTabWidget), m_pixel(new WidgetGridPixel), m_cm(new WidgetGridCm),
      m_mm(new WidgetGridMm), m_div(new WidgetGridDiv)
{
    // The order of the addTab calls fixes the tab indexes and must match kTabPixel to
    // kTabDivision.
    m_tabs->addTab(m_pixel, QStringLiteral("pixel"));
    m_tabs->addTab(m_cm, QStringLiteral("cm"));
    m_tabs->addTab(m_mm, QStringLiteral("mm"));
    m_tabs->addTab(m_div, textGeneral(kGridDivision));
    m_top->setContentsMargins(0, 0, 0, vask::ScaleUI(8));
    m_top->addWidget(m_tabs);
    addOkCancelRow();
    installLayout(textGeneral(kGridTitle));
}

int DialogGrid::currentIndex() const
{
    return m_tabs->currentIndex();
}

void DialogGrid::setCurrentIndex(int index)
{
    // An index of 7 selects the division tab (3) and -2 the pixel tab (0). The cast gives std::min
    // two ints; with the bare enumerator the argument types would differ.
    m_tabs->setCurrentIndex(std::min(std::max(index, 0), static_cast<int>(kTabDivision)));
}
