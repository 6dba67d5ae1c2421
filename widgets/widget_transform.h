// The free transform bar and the mesh transform bar of the central widget.
// Only the controls the transform commands set exist yet.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QWidget>

class WidgetTransform : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTransform(QWidget* parent = nullptr);

    // Resampling filter: 0 nearest, 1 bilinear, 2 bicubic.
    QComboBox* filterList;
    // 0 fixes the centre, 1 the diagonal.
    QComboBox* anchorList;
    QPushButton* perspectiveButton;
};

class WidgetTransformMesh : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTransformMesh(QWidget* parent = nullptr);

    // Mesh points per row and column: the index plus 2.
    QComboBox* columnList;
    QComboBox* rowList;
    QComboBox* filterList;
    QCheckBox* lockBox;
    QCheckBox* symmetryXBox;
    QCheckBox* symmetryYBox;
};
