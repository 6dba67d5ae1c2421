// The second debug window: dumps of the current layer's working images and
// three test sheets of the sub-pixel blits, each opened as a new canvas.
#pragma once

#include <QDialog>

class QPushButton;

namespace vask {
class CImage32;
}

class DialogDebug2 : public QDialog
{
    Q_OBJECT

public:
    explicit DialogDebug2(QWidget* parent);

    QSize sizeHint() const override;

    QPushButton* m_buttons[4];

public Q_SLOTS:
    // The layer's bitmap and working copy, the liquify buffers and the
    // stroke backup's cells as debug dumps; then the debug folder opens.
    void onButton0(bool);
    void onButton1(bool);
    void onButton2(bool);
    void onButton3(bool);
};

// The sheets of "BltRectAA Test" (1000 x 1000), "BltRectRotAA Test" (1000 x
// 1000) and "BltRectRotTri Test" (1000 x 2000).
void DrawBltRectSheet(vask::CImage32& sheet);
void DrawBltRectRotSheet(vask::CImage32& sheet);
void DrawBltRectRotTriSheet(vask::CImage32& sheet);
