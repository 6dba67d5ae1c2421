#include "dialogs/dialog_comic_guide.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

DialogComicGuide::DialogComicGuide(QWidget* parent) : QDialog(parent)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (new QVBoxLayout(this))->addWidget(buttons);
}

void DialogComicGuide::loadFromDocument(vask::CMangaView* view)
{
    (void)view;
}

void DialogComicGuide::applyToDocument(vask::CMangaView* view)
{
    (void)view;
}
