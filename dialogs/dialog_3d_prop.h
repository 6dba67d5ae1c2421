// The small dialog that renames an object of the 3D editor's list: one name
// field with OK and Cancel. Every instance reopens where the last one closed.
#pragma once

#include <QDialog>

class QLineEdit;

class Dialog3DProp : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog3DProp(QWidget* parent);
    QSize sizeHint() const override;

    void setText(const QString& text);
    QString text() const;

    QLineEdit* m_edit;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static bool s_placeSaved;
    static QPoint s_place;
};
