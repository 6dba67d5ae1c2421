// Size fields of the new-canvas pages and the document dialogs: a line edit
// holding a length in pixels, centimetres or inches beside a unit combo, and
// the whole pixels it stands for at a resolution.
#pragma once

class QComboBox;
class QLineEdit;
class QString;

// Unit indices of every size unit combo, in item order.
enum { kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2 };

// Longest canvas side in pixels a size field stores.
constexpr int kMaxCanvasSide = 20000;

// Appends the items "pixel", "cm" and "inch".
void InitUnitCombo(QComboBox* combo);

// Reads the field in the unit and stores whole pixels into *pixels (see the
// definition); a text that is no number in its unit leaves *pixels alone.
void EditToPixels(int* pixels, int dpi, int unit, QLineEdit* edit);

// Writes the pixel size into the field in the unit: pixels as an integer,
// centimetres and inches truncated to two decimals.
void PixelsToEdit(int pixels, int dpi, int unit, QLineEdit* edit);

// A size text as a number: in the user's locale (the one the fields'
// validators accept, without group separators), else in the C locale.
double ReadSizeNumber(const QString& text, bool* ok);

// A resolution text as an integer clamped to 1..2400 (1 when it is no number).
int ReadDpiText(const QString& text);
