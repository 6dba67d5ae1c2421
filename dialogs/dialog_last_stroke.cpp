#include "dialogs/dialog_last_stroke.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

DialogLastStroke::DialogLastStroke(QWidget* parent) : QDialog(parent), m_text(new QPlainTextEdit(this))
{
    m_text->setReadOnly(true);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_text);
}
