// The name of a brush group: one line, OK and Cancel. The name is returned
// as typed; the dialog reopens where it was last closed.
#pragma once

#include <QDialog>
#include <QPoint>

class QLineEdit;

class DialogBrushFolder : public QDialog
{
    Q_OBJECT

public:
    // The field proposes a number from 0 to 998.
    explicit DialogBrushFolder(QWidget* parent = nullptr);

    void setName(const QString& name);
    QString getName() const;
    QSize sizeHint() const override;

    QLineEdit* m_name;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static bool s_placed;
    static QPoint s_place;
};
