// The dialog that names one palette or history colour and edits its colour
// as R, G and B (each 0..255) or as six hexadecimal digits, beside a swatch
// of the colour it opened with and one of the colour being edited. The
// caller fills the name and the channels, runs it with exec and on OK reads
// them back; OK takes the colour from the hexadecimal field.
#pragma once

#include "dialogs/option_dialog.h"

#include <QValidator>

class QLabel;
class QLineEdit;

// Accepts an empty text or a hexadecimal number within the range; answers
// Invalid to anything else, so no keystroke leaves a text out of range.
class QHexValidator : public QValidator
{
public:
    QHexValidator(int minimum, int maximum, QObject* parent);

    State validate(QString& input, int& pos) const override;

private:
    int m_minimum;
    int m_maximum;
};

class DialogPaletteName : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogPaletteName(QWidget* parent = nullptr);

    // Starts with "---".
    QLineEdit* m_editName;
    QLineEdit* m_editRed;
    QLineEdit* m_editGreen;
    QLineEdit* m_editBlue;
    QLineEdit* m_editHex;

    // The "#RRGGBB" labels beside the swatches.
    QLabel* previousLabel() const { return m_previousLabel; }
    QLabel* currentLabel() const { return m_currentLabel; }
    QWidget* previousSwatch() const { return m_previousSwatch; }
    QWidget* currentSwatch() const { return m_currentSwatch; }

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void accept() override;
    void onTextEdited(const QString& text);

private:
    // The six digits of the channel fields, each channel held to 0..255.
    QString hexFromChannels() const;
    void setChannelsFromHex();
    // The label and the swatch show the six digits.
    static void showColor(QLabel* label, QWidget* swatch, const QString& hex);

    QLabel* m_previousLabel;
    QWidget* m_previousSwatch;
    QLabel* m_currentLabel;
    QWidget* m_currentSwatch;
};
