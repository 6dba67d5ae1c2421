// The layer alignment dialog: which edge or centre, whether the layers'
// edges or centres meet it, and the reference. Each choice previews at
// once; the command reads the three choices and aligns.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

class QComboBox;

class DialogFilterAlign : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterAlign(QWidget* parent = nullptr);

    int position() const;
    int base() const;
    int reference() const;
    void updatePreview() override;
    // The command aligns through the canvas itself.
    void apply() override {}
    // The base is enabled unless the position is a centre (1 or 4).
    void updateBaseEnabled();

    QComboBox* m_position;
    QComboBox* m_base;
    QComboBox* m_reference;

    static TFilterDialogPlace s_place;
    static int s_position;
    static int s_base;
    static int s_reference;

public Q_SLOTS:
    void onComboPos(int index);
    void onComboBase(int index);
    void onComboRef(int index);
};

class CWindowHost;
class WidgetCanvas;

// The Layer > Align command on the canvas window, once the window's filter
// guard let it through (moving layers under a stroke would corrupt them):
// the dialog, a child of the window, aligns its choices on OK and drops the
// preview on Cancel; the filter mode ends through the window's afterFilter.
void runLayerAlign(CWindowHost* window, WidgetCanvas* canvas);
