// The frame-rate box of the animation export dialogs: an editable list of
// the rates 60, 30, 24, 12, 10, 8, 6, 5, 4, 3, 2 and 1 standing at 12, and
// the rate its text gives.
#pragma once

class QComboBox;
class QString;

QComboBox* NewFrameRateCombo();
// The decimal number of the text; 8 for no number, 1 for 0 or below, 120
// for more than 120.
int FrameRateFromText(const QString& text);
// Puts the rate's decimal text into the box, whether or not it lists it.
void SetFrameRateText(QComboBox* box, int fps);
