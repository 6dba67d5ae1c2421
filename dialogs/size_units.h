// Size fields of the new-canvas pages and the document dialogs: a line edit
// holding a length in pixels, centimetres or inches beside a unit combo, and
// the whole pixels it stands for at a resolution. The canvas and image size
// dialogs add a percentage of the old size to their units.
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QWidget;

// Unit indices of every size unit combo, in item order.
enum { kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2 };

// Longest canvas side in pixels a size field stores.
constexpr int kMaxCanvasSide = 20000;

// Appends the items "pixel", "cm" and "inch".
void InitUnitCombo(QComboBox* combo);
// A new unit box of those items showing "cm", and a disabled one of "mm" only
// (the comic guide's lengths).
QComboBox* NewCmUnitCombo();
QComboBox* NewMillimetreCombo();

// A size field of a new-canvas page: the text, the size validator (owned by
// owner) and no input method.
QLineEdit* NewSizeEdit(const QString& text, QObject* owner);

// The size fields of a new-canvas page: width and height ("1600" and "1200",
// with the size validator) with their unit combos, the unit each field's text
// is in and the whole pixels each stands for, and the editable resolution
// combo ("350" or "600", showing "350"). The pages derive from it.
class CSizeFieldPair
{
public:
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getWidthUnit() const;
    int getHeightUnit() const;
    // The resolution text clamped to 1..2400 (1 when it is no number).
    int getDpi() const;

    // Store the pixel size and write it as an integer, whatever the unit.
    void setWidth(int pixels);
    void setHeight(int pixels);
    void setDpi(int dpi);
    // The stored pixels written in the unit, which the combo then shows.
    void setWidthUnit(int unit);
    void setHeightUnit(int unit);

    QLineEdit* widthEdit() const { return m_editWidth; }
    QLineEdit* heightEdit() const { return m_editHeight; }
    QComboBox* dpiCombo() const { return m_comboDpi; }
    QComboBox* widthUnitCombo() const { return m_comboUnitX; }
    QComboBox* heightUnitCombo() const { return m_comboUnitY; }

protected:
    explicit CSizeFieldPair(QObject* owner);

    // The pixels a field's text stands for in its unit (EditToPixels).
    void readWidth();
    void readHeight();
    // The stored pixels written in another unit, which becomes the field's.
    void showWidthIn(int unit);
    void showHeightIn(int unit);
    // Width and height trade texts, units and pixels.
    void swapSides();

    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QComboBox* m_comboUnitX;
    QComboBox* m_comboUnitY;
    QComboBox* m_comboDpi;
    int m_widthUnit = 0;
    int m_heightUnit = 0;
    int m_width = 1600;
    int m_height = 1200;
};

// Appends a row of cells to a page: each a widget with its stretch factor,
// or a stretch of that factor where the widget is null.
QHBoxLayout* AddPageRow(QBoxLayout* page, std::initializer_list<std::pair<QWidget*, int>> cells);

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

// Unit indices of the canvas and image size dialogs' combos, in item order.
enum { kSizeUnitPixel = 0, kSizeUnitPercent = 1, kSizeUnitCm = 2, kSizeUnitInch = 3 };

// Appends the items "pixel", "%", "cm" and "inch".
void InitSizeUnitCombo(QComboBox* combo);

// A caption, the size field with the size validator (owned by owner) and
// its unit combo with the four items, each with stretch 1.
void AddSizeFieldRow(QHBoxLayout* row, const QString& caption, QLineEdit* edit, QComboBox* unit, QObject* owner);

// A length in centimetres (or inches) as pixels at dpi, truncated toward
// zero; beyond +-1e9 pixels (or no number at all) it stops there (or is 0).
int64_t LengthToPixels(double length, int dpi, bool inch);

// A length in pixels as centimetres (or inches) at dpi, with two decimals;
// 0.00 when dpi is 0.
QString PhysicalSizeText(double pixels, int dpi, bool inch);

// The pixels a canvas or image size field stands for, clamped to
// 1..kMaxCanvasSide: pixels and percentages of the old size read whole
// numbers only, centimetres and inches any finite number, truncated toward
// zero at dpi. A field that holds none above 0 stands for the old size.
int ReadSizeField(const QLineEdit* edit, int unit, int oldSize, int dpi);

// Writes the size into the field in the unit: whole pixels, the whole
// percentage of the old size, or centimetres or inches with two decimals.
void ShowSizeField(QLineEdit* edit, int unit, int size, int oldSize, int dpi);

// The kept proportions after a typed size: the other field is rewritten in
// its own unit for typed x otherOld / typedOld (pixels rounded half away
// from zero; a percentage is the typed one, as typed when both fields show
// percentages). Returns the pixels the other field now stands for.
int FitSizeField(const QLineEdit* typedEdit, int typedUnit, int typedSize, int typedOld, QLineEdit* other,
                 int otherUnit, int otherOld, int dpi);
