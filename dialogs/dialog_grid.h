// The grid settings dialog: a tab widget of four pages in the order pixel
// (two spacing fields and a subdivision choice), cm and mm (two spacing
// fields each) and divisions (two choices). The caller fills and reads the
// controls. Its captions and layout beyond the controls are not built yet.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QTabWidget;

class DialogGrid : public QDialog
{
    Q_OBJECT

public:
    explicit DialogGrid(QWidget* parent = nullptr);

    QTabWidget* tabs;
    QLineEdit* pixelX;
    QLineEdit* pixelY;
    // Subdivisions 1..10 as indexes 0..9.
    QComboBox* pixelSub;
    QLineEdit* cmX;
    QLineEdit* cmY;
    QLineEdit* mmX;
    QLineEdit* mmY;
    // Divisions 1..100 as indexes 0..99.
    QComboBox* divX;
    QComboBox* divY;
};
