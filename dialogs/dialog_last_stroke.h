// "Show Last Raw Wintab Input": the raw tablet samples of the canvas
// window's last stroke as text, five lines a sample. Opens where the last
// one was closed in this run, the first time centred on the main window.
#pragma once

#include "dialogs/option_dialog.h"

class QTextEdit;

class DialogLastStroke : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLastStroke(QWidget* parent);

    // "[index] i", "[x] x", "[y] y", "[p] pressure" (6 significant digits)
    // and an empty line.
    void appendSample(int index, double x, double y, double pressure);

    QTextEdit* m_log;
};
