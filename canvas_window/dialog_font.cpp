/*
 * Lets the user pick a font for the current DialogText from a list narrowed by a search text.
 * Typing or clearing the search rebuilds the list through applyFilter, and selectFont hands the
 * chosen index to the text dialog and closes the picker. The search text, the window placement and
 * the pointer to the current picker are file-level variables, so the first two carry over to the
 * next picker.
 */
#include "canvas_window/dialog_font.h"

#include "_manga/image/qt_bridge.h"
#include "canvas_window/dialog_font_list.h"
#include "canvas_window/dialog_text.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <vector>

namespace {

QString g_fontPickerSearch;
DialogTextFont* g_currentFontPicker = nullptr;
TTextDialogPlace g_fontPickerPlace;

} // namespace

DialogTextFont::DialogTextFont(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    g_currentFontPicker = this;
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    searchEdit = new QLineEdit(g_fontPickerSearch, this);
    clearButton = new QPushButton(textTextEdit(37), this);
    row->addWidget(new QLabel(textTextEdit(36), this), 1);
    row->addWidget(searchEdit, 5);
    row->addWidget(clearButton, 1);
    column->addLayout(row, 1);
    list = new WidgetTextFont(this);
    column->addWidget(list, 999);
    setWindowTitle(textTextEdit(35));
    connect(searchEdit, SIGNAL(textEdited(QString)), this, SLOT(onEditSearch(QString)));
    connect(clearButton, SIGNAL(clicked(bool)), this, SLOT(onButtonClear(bool)));
    // Has to run once by hand after the list exists: the search field already holds the last
    // search, and setting text from code emits no textEdited.
    applyFilter();
    // Follows applyFilter, which updates the scroll bar, because a scroll bar clamps a new value
    // to its current range. With a row height of 20, index 12 scrolls to 240.
    if (DialogText* text = DialogText::current())
        list->scrollBar()->setValue(text->fontCombo->currentIndex() * WidgetTextFont::rowHeight());
}

DialogTextFont::~DialogTextFont()
{
    // A newer picker may have replaced the pointer already, and deleting the older one must not
    // clear it.
    if (g_currentFontPicker == this)
        g_currentFontPicker = nullptr;
}

DialogTextFont* DialogTextFont::current()
{
    return g_currentFontPicker;
}

QString DialogTextFont::lastSearch()
{
    return g_fontPickerSearch;
}

void DialogTextFont::applyFilter()
{
    std::vector<vask::WString> names = DialogText::fontNames();
    std::vector<int> charSets = DialogText::fontCharSets();
    const vask::WString search = searchEdit->text().toStdU16String();
    // Runs backwards so that erasing an entry moves only entries already checked. Names and
    // character sets are parallel, so both lose the same index. The match is an exact,
    // case-sensitive substring, and an empty search keeps every name.
    for (size_t i = names.size(); i-- > 0;) {
        if (names[i].find(search) != vask::WString::npos)
            continue;
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
        charSets.erase(charSets.begin() + static_cast<std::ptrdiff_t>(i));
    }
    list->setFaces(names, charSets);
    list->updateScrollBar();
}

void DialogTextFont::onEditSearch(const QString& text)
{
    applyFilter();
    // The rows have changed, so the old hover is dropped before the list is rendered and shown
    // again.
    list->clearHover();
    list->render();
    list->repaint();
    g_fontPickerSearch = text;
}

void DialogTextFont::onButtonClear(bool)
{
    searchEdit->setText(QString());
    // setText does not emit textEdited, so the slot is called directly to refresh the list and
    // forget the kept search.
    onEditSearch(QString());
}

void DialogTextFont::selectFont(int index)
{
    // Without a current text dialog the choice has no target and the picker just closes.
    if (DialogText* text = DialogText::current())
        text->setFontIndex(index);
    close();
}

QSize DialogTextFont::sizeHint() const
{
    return QSize(450, 1);
}

void DialogTextFont::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    g_fontPickerPlace.restore(this);
}

void DialogTextFont::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // The place object outlives this dialog, so what is remembered on hiding is available to the
    // next showEvent.
    g_fontPickerPlace.remember(this);
}

void DialogTextFont::paintEvent(QPaintEvent*)
{
}

void DialogTextFont::resizeEvent(QPaintEvent*)
{
}
