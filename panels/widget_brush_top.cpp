// The brush panel's search bar and the tool bar's enable state that follows it.
#include "panels/widget_brush.h"

#include "_manga/core/ui_scale.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kSearchKey = QStringLiteral("brushList/brushSearch");

} // namespace

WidgetBrushTop::WidgetBrushTop(WidgetBrush* panel)
    : QWidget(panel),
      filterCheck(new QCheckBox(textBrushMenu(30), this)),
      searchEdit(new QLineEdit(this)),
      clearButton(new QPushButton(textBrushMenu(31), this)),
      m_panel(panel)
{
    searchEdit->setText(textBrushEdit(2));
    for (QWidget* control : {static_cast<QWidget*>(filterCheck), static_cast<QWidget*>(searchEdit),
                             static_cast<QWidget*>(clearButton)})
        control->setMinimumWidth(10);
    auto* row = new QHBoxLayout();
    const int margin = vask::ScaleUI(3);
    row->setContentsMargins(margin, margin, margin, margin);
    row->addWidget(filterCheck, 2);
    row->addWidget(searchEdit, 3);
    row->addWidget(clearButton, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    connect(filterCheck, SIGNAL(clicked(bool)), this, SLOT(onCheck(bool)));
    connect(searchEdit, SIGNAL(textEdited(QString)), this, SLOT(onEdit(QString)));
    connect(clearButton, SIGNAL(clicked(bool)), this, SLOT(onButton(bool)));
    searchEdit->installEventFilter(this);
    updateEnabled();
}

// The field's text is selected whenever the field takes the focus, so that
// typing replaces the starting "Pen" (or the last search) instead of adding
// to it. A click's own cursor placement comes after the focus event, hence
// the selection after it.
bool WidgetBrushTop::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == searchEdit && e->type() == QEvent::FocusIn)
        QTimer::singleShot(0, searchEdit, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, e);
}

void WidgetBrushTop::loadSettings(const QSettings& store)
{
    const QVariant text = store.value(kSearchKey);
    if (text.isValid())
        searchEdit->setText(text.toString());
}

void WidgetBrushTop::saveSettings(QSettings& store) const
{
    store.setValue(kSearchKey, searchEdit->text());
}

void WidgetBrushTop::updateEnabled()
{
    const bool on = filterCheck->isChecked();
    searchEdit->setEnabled(on);
    clearButton->setEnabled(on);
}

void WidgetBrushTop::applyFilter()
{
    WidgetBrushList* list = m_panel->list;
    if (filterCheck->isChecked())
        list->search();
    list->setFiltered(filterCheck->isChecked() ? 1 : 0);
    list->setListKind(list->listKind());
    list->activateBrush();
    list->repaintList();
}

void WidgetBrushTop::onCheck(bool checked)
{
    updateEnabled();
    applyFilter();
    m_panel->bottom->updatePanel();
    if (checked) {
        searchEdit->setFocus(Qt::OtherFocusReason);
        searchEdit->selectAll();
    }
}

void WidgetBrushTop::onEdit(const QString& /*text*/)
{
    applyFilter();
}

void WidgetBrushTop::onButton(bool /*checked*/)
{
    searchEdit->clear();
    applyFilter();
    searchEdit->setFocus(Qt::OtherFocusReason);
}
