// The debug dialog that edits a layer's id and parent id as decimal text.
#pragma once

#include <QDialog>

class QLineEdit;

class DialogLayerID : public QDialog
{
    Q_OBJECT

public:
    explicit DialogLayerID(QWidget* parent = nullptr);

    QLineEdit* m_editId;
    QLineEdit* m_editParentId;
};
