// The effect-line dialogs: focus lines around a picked centre, parallel
// lines in a picked direction and urchin lines in a ring around the
// document's (or the selection's) centre. One family: slider rows whose
// released values the class remembers, a seed for the random arrangement,
// Reset, "Update Randomness", an always-on preview after a rest of 150 ms.
#pragma once

#include "_manga/core/geometry_d.h"
#include "canvas_dialogs/filter/filter_dialog.h"

#include <vector>

class QLabel;
class QSliderHD;
class WidgetLinePicker;

namespace vask {
class CLineConcent;
class CLineRyusen;
class CLineUrchin;
} // namespace vask

// One slider row: its text, minimum (the maximum is 100), reset default and
// the label after the value.
struct TLineSliderRow {
    enum TSuffix { PERCENT, PIXELS, ASPECT };
    int textId;
    int minimum;
    int defaultValue;
    TSuffix suffix;
};

// What a dialog class keeps for the program's run.
struct TLineDialogMemory {
    TFilterDialogPlace place;
    std::vector<int> values; // the defaults until the first release or reset
    int seed = 0;
};

// The label of an aspect value: "Square", or "Landscape" / "Portrait", two
// blanks, the magnitude and " %".
QString aspectText(int value);

class DialogFilterLine : public DialogFilterFrame
{
    Q_OBJECT

public:
    // The urchin centre again, then the sliders back to the remembered values
    // (all: the defaults and seed 0 first).
    void reset(bool all);
    void updateLabels();
    void storeValues();
    int value(int row) const;
    int seed() const { return m_memory->seed; }

    std::vector<QSliderHD*> m_sliders;
    std::vector<QLabel*> m_labels;

public Q_SLOTS:
    void onSliderRelease();
    void onSliderMove(int value);
    void onPushReset();
    void onPushSeed();

protected:
    // The text block's base id (1100, 1200, 1300) gives the title; reset and
    // seed texts are given apart.
    DialogFilterLine(QWidget* parent, TLineDialogMemory* memory, const std::vector<TLineSliderRow>& rows,
                     int width, int titleId, int resetId, int seedId, WidgetLinePicker* picker, int pickerTextId);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The urchin dialog's centre from the document or the selection.
    virtual void resetCentre() {}

    WidgetLinePicker* m_picker;

private:
    void setSlidersFromMemory();

    TLineDialogMemory* m_memory;
    std::vector<TLineSliderRow> m_rows;
};

class DialogFilterLineConcent : public DialogFilterLine
{
    Q_OBJECT

public:
    explicit DialogFilterLineConcent(QWidget* parent = nullptr);

    // The record's values, the seed, and the centre from the picker across
    // the document or the selection's bounds.
    void getParam(vask::CLineConcent& record);
    void updatePreview() override;
    void apply() override;

    vask::TPointD m_centre;
    static TLineDialogMemory s_memory;
    static DialogFilterLineConcent* s_dialog;
};

class DialogFilterLineRyusen : public DialogFilterLine
{
    Q_OBJECT

public:
    explicit DialogFilterLineRyusen(QWidget* parent = nullptr);

    void getParam(vask::CLineRyusen& record);
    void updatePreview() override;
    void apply() override;

    static TLineDialogMemory s_memory;
    static DialogFilterLineRyusen* s_dialog;
};

class DialogFilterLineUrchin : public DialogFilterLine
{
    Q_OBJECT

public:
    explicit DialogFilterLineUrchin(QWidget* parent = nullptr);

    void getParam(vask::CLineUrchin& record);
    void updatePreview() override;
    void apply() override;

    vask::TPointD m_centre;
    static TLineDialogMemory s_memory;

protected:
    void resetCentre() override;
};
