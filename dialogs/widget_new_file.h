// The "Template" page of the new-canvas dialog: a file of the template
// folder opened as a new untitled document. Only its file combo exists yet
// (empty); listing the folder and opening it in the file browser are not built.
#pragma once

#include <QComboBox>
#include <QVBoxLayout>
#include <QWidget>

class WidgetNewFile : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetNewFile(QWidget* parent = nullptr) : QWidget(parent), m_comboTemplate(new QComboBox)
    {
        (new QVBoxLayout(this))->addWidget(m_comboTemplate);
    }

    // One item per file name of the template folder.
    QComboBox* m_comboTemplate;
};
