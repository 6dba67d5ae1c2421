// The tone curve dialog: the curve editor, the channel choice ("RGB", "R",
// "G", "B") and "Reset". Every release of an edit previews the curves; the
// curves are not remembered between openings.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

#include <vector>

class QComboBox;
class QPushButton;
class WidgetToneCurve;

class DialogFilterToneCurve : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterToneCurve(QWidget* parent = nullptr);
    ~DialogFilterToneCurve() override;

    // The 65536-entry tables of RGB, R, G and B (the channels copied from
    // RGB first while RGB is the channel edited).
    std::vector<std::vector<double>> buildTables();
    void updatePreview() override;
    void apply() override;
    static QString text(int n);

    WidgetToneCurve* m_curve;
    QComboBox* m_channel;
    QPushButton* m_reset;

    static TFilterDialogPlace s_place;
    // The open dialog, for its editor.
    static DialogFilterToneCurve* s_dialog;

public Q_SLOTS:
    void onComboSelect(int index);
    void onReset(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
};
