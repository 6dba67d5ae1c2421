// The channel operation dialog: each of alpha, red, green and blue rebuilt
// from one of twelve sources; presets fill the four choices. Every change
// previews at once.
#pragma once

#include "canvas_dialogs/filter/filter_dialog.h"

class QComboBox;

class DialogFilterChannelOp : public DialogFilterFrame
{
    Q_OBJECT

public:
    explicit DialogFilterChannelOp(QWidget* parent = nullptr);

    void updatePreview() override;
    void apply() override;

    // Alpha, red, green, blue.
    QComboBox* m_sources[4];
    QComboBox* m_preset;

    static TFilterDialogPlace s_place;
    static int s_sources[4];

public Q_SLOTS:
    void onComboChanged(int index);
    void onComboPreset(int index);
    void onReset(bool checked);

private:
    void setSources(const int sources[4]);
};
