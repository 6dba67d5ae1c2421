// The free-transform bar and the mesh-transform bar under the document area.
// Neither holds transform state: every control writes into the transform
// session of the current canvas's view and the last-used choices of the
// application context, then re-lays out the canvas. Without a current
// canvas every control does nothing beyond its own on-screen state.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class WidgetTransform : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTransform(QWidget* parent = nullptr);

    // Free mode: the session angle in degrees, within -180..180, truncated to
    // a tenth, then the degree text; any other mode: empty.
    void updateAngle();
    // The label text of an angle in radians (0..2 pi).
    static QString angleText(double radians);

    QLabel* angleLabel;
    QPushButton* flipButton;
    // 0 fixes the centre, 1 the diagonal.
    QComboBox* anchorList;
    QCheckBox* perspectiveBox;
    // Resampling filter: 0 nearest, 1 bilinear, 2 bicubic.
    QComboBox* filterList;
    QPushButton* okButton;
    QPushButton* cancelButton;

public Q_SLOTS:
    void onFlip(bool checked);
    void onPersp();
    void onButtonOk();
    void onButtonCancel();
    void onFilterSelect(int index);
    void onAnchorSelect(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class WidgetTransformMesh : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTransformMesh(QWidget* parent = nullptr);

    // The session mesh to (column index + 2) x (row index + 2) points.
    void applyDivisions();
    // The session's mirror flags from the two symmetry boxes.
    void applySymmetry();

    // Cells per row and column: the index plus 1, so points: the index plus 2.
    QLabel* columnLabel;
    QComboBox* columnList;
    QLabel* rowLabel;
    QComboBox* rowList;
    QComboBox* filterList;
    QCheckBox* symmetryXBox;
    QCheckBox* symmetryYBox;
    QCheckBox* lockBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

public Q_SLOTS:
    void onDivX(int index);
    void onDivY(int index);
    void onButtonOk();
    void onButtonCancel();
    void onFilterSelect(int index);
    void onCheckSymm(bool checked);
    void onCheckLock(bool checked);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Cancels the current canvas's free transform, when one runs: the layers get
// their pixels from before it back and the bars are hidden. A selection
// lifted by the move tool is left to endFloating (discardCurrentTransform).
void cancelCurrentTransform();
