// The "Template" page of the new-canvas dialog: the openable files of the
// main window's template folder, one of which File > New opens as a new
// untitled document, and a button that shows the folder in the file browser.
#pragma once

#include <QWidget>

class QComboBox;
class QPushButton;

class WidgetNewFile : public QWidget
{
    Q_OBJECT

public:
    // Builds the page and lists the template folder once.
    explicit WidgetNewFile(QWidget* parent = nullptr);

    // Refills the combo with the folder's openable files, by name ignoring case.
    void updateList();

    // One item per file name of the template folder.
    QComboBox* m_comboTemplate;
    QPushButton* m_buttonFolder;

public Q_SLOTS:
    void onButtonFolder(bool checked);
};
