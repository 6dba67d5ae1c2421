// The preset brush dialog: one of the built-in preset brushes chosen by
// name, shown as a sample stroke, and added to the brush list on OK.
#pragma once

#include "_manga/brush/brush_info.h"

#include <QDialog>

class QComboBox;
class WidgetBrushEditPreview;

class DialogBrushPreset : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBrushPreset(QWidget* parent = nullptr);
    ~DialogBrushPreset() override;

    QSize sizeHint() const override;
    // The names of the preset kinds, in kind order.
    void initCombo();
    // Inserts a copy of the brush after the brush list's active entry and
    // saves the lists.
    void addBrush();

    // Preset 0 until the user chooses another.
    vask::CBrushInfo m_brush;
    // The kind of the brush, which the combo shows.
    int m_kind = 0;
    WidgetBrushEditPreview* m_preview;
    QComboBox* m_combo;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    // Rebuilds the brush as the preset and its sample stroke, also for the
    // entry already shown. A kind whose tip or script the brush folder
    // cannot take is named in a warning, with the brush and the combo left
    // on the kind shown before.
    void onComboSelect(int index);

private:
    void showBrush();
};

// Runs the dialog modally without a parent; on OK the brush is added.
void runBrushPresetDialog();
