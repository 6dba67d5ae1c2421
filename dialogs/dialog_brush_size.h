// The editor of the brush-size list: the sizes as text, one a line, with a
// button that puts the built-in list back into the text. The dialog never
// writes the list; its caller takes getSizes after OK.
#pragma once

#include "dialogs/option_dialog.h"

#include <vector>

class QPushButton;
class QTextEdit;

class DialogBrushSize : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogBrushSize(QWidget* parent = nullptr);

    // The lines that read as a number above 0 and at most 2000 ("." the
    // decimal point), in the typed order, duplicates kept.
    std::vector<double> getSizes() const;

    QPushButton* m_reset;
    QTextEdit* m_text;

public Q_SLOTS:
    // Shows the main window's list.
    void showEvent(QShowEvent* event) override;
    void onButtonInit(bool checked = false);

private:
    void showSizes(const std::vector<double>& sizes);
};
