#include "dialogs/dialog_grid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QComboBox* numberChoice(QWidget* page, int count)
{
    auto* box = new QComboBox(page);
    for (int i = 1; i <= count; ++i)
        box->addItem(QString::number(i));
    page->layout()->addWidget(box);
    return box;
}

QLineEdit* field(QWidget* page)
{
    auto* edit = new QLineEdit(page);
    page->layout()->addWidget(edit);
    return edit;
}

QWidget* page(QTabWidget* tabs, const QString& title)
{
    auto* widget = new QWidget(tabs);
    new QVBoxLayout(widget);
    tabs->addTab(widget, title);
    return widget;
}

} // namespace

DialogGrid::DialogGrid(QWidget* parent) : QDialog(parent), tabs(new QTabWidget(this))
{
    QWidget* pixels = page(tabs, QStringLiteral("pixel"));
    pixelX = field(pixels);
    pixelY = field(pixels);
    pixelSub = numberChoice(pixels, 10);
    QWidget* cm = page(tabs, QStringLiteral("cm"));
    cmX = field(cm);
    cmY = field(cm);
    QWidget* mm = page(tabs, QStringLiteral("mm"));
    mmX = field(mm);
    mmY = field(mm);
    QWidget* divisions = page(tabs, QString());
    divX = numberChoice(divisions, 100);
    divY = numberChoice(divisions, 100);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs);
    column->addWidget(buttons);
}
