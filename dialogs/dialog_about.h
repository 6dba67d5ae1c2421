// The About box: the version, a picture and the libraries the program uses.
// Seven presses on the box open the Debug Log window, seven with Shift held
// the Benchmark Log window; presses on the list and the button do not count.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget* parent);

    QSize sizeHint() const override;

    // The program's name and version under the picture.
    QLabel* m_version;
    QListWidget* m_libraries;

protected Q_SLOTS:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_plainClicks = 0;
    int m_shiftClicks = 0;
};
