// The text dialog "Edit Text": a text record's lines, font, size, unit,
// spacing, alignment, styles, anti-aliasing, colour, two edges and rotation.
// While it is open it writes its controls into the text of the current layer
// (or the current text object) of the active canvas window one second after
// the last change. It owns the process-wide list of font faces and a set of
// remembered values that carry the last choices to the next opening; font
// index, size and unit also live in the settings store ("text/...").
//
// Callers: construct; initNewText (new text) or setTextInfo (existing
// text); exec; on Accepted getTextInfo into the record to keep; delete.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/text_render/text_info.h"

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QHideEvent;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QSlider;
class QSpinBox;
class QTimerEvent;
class QToolButton;
class WidgetTextColor;
namespace vask {
class CMangaDoc;
}

// Where a dialog class last stood, shared by its instances while the
// program runs.
struct TTextDialogPlace {
    bool stored = false;
    QPoint pos;
    QSize size;

    // Centred on the main window the first time, else where it was.
    void restore(QWidget* window) const;
    void remember(const QWidget* window);
};

class DialogText : public QDialog
{
    Q_OBJECT

public:
    explicit DialogText(QWidget* parent = nullptr);
    ~DialogText() override;

    // The most recently constructed dialog; null when it is gone.
    static DialogText* current();

    // A new text: empty field, OK off, anti-aliasing and direction as given,
    // the text colour the brush environment's foreground colour.
    void initNewText(bool antiAlias, bool vertical);
    void setTextInfo(const vask::CTextInfo& text);
    // A size box that holds no size above 0 leaves the record's size; the
    // style choices are kept for the next dialog.
    void getTextInfo(vask::CTextInfo& text);
    // Whether the text field holds a line with something to show: a
    // character other than white space. OK is enabled by it, and a caller
    // treats an accepted dialog without one as cancelled.
    bool hasText() const;
    // The resolution of the document the text is for (setResolution; 0,
    // while none is given, checks the size box's range alone).
    void setResolution(int dpi);
    // Whether the size box holds a size its range takes (0.1 to 1024) that
    // a text is drawn at on the document's resolution (at most
    // vask::kMaxTextCharPixels pixels), and the lines typed fit the box a
    // text is drawn in there (vask::kMaxTextBoxPixels a side): another text
    // is not drawn, so OK waits, and sizeWarningLabel names the size or the
    // box the text needs, and why.
    bool isSizeAccepted() const;
    // The size as the size box shows it and the unit (0 pt, 1 pixel) as the
    // unit box names it.
    static QString sizeText(double size);
    static QString unitText(int unit);
    // Selects face i of the font box and remembers it.
    void setFontIndex(int index);
    // The character set of the first listed face of exactly that name; 0
    // when there is none or the list is not built yet.
    static int charSetOfFace(const vask::WString& face);
    // The installed faces and their character sets, in the font box's order.
    static const std::vector<vask::WString>& fontNames();
    static const std::vector<int>& fontCharSets();
    QString plainText() const;
    // The layer the live preview writes into; the current layer (its text or
    // its current text object) while none is given.
    void setPreviewLayer(int index) { m_previewLayer = index; }

    void updateEdgeControls();
    // A change applied one second after the last one / at the next tick.
    void markChanged();
    void markChangedNow();
    static void loadSettings();
    static void saveSettings();
    // Fills the font list from the installed faces, Japanese faces first,
    // and selects the face a new text starts in (CFontList::GetStartingFace).
    static void buildFontList();

    QSize sizeHint() const override;
    // The live-apply timer (100 ms).
    int applyTimerId() const { return m_timerId; }

    QComboBox* fontCombo = nullptr;
    QPushButton* searchButton = nullptr;
    QComboBox* sizeCombo = nullptr;
    QToolButton* sizeMinusButton = nullptr;
    QToolButton* sizePlusButton = nullptr;
    QComboBox* unitCombo = nullptr;
    QCheckBox* antiAliasCheck = nullptr;
    // Under the size row, shown while the size box holds a size it does not
    // take or the document's resolution cannot draw.
    QLabel* sizeWarningLabel = nullptr;
    // "Vertical": the text is laid out in columns, its glyphs upright.
    QCheckBox* verticalCheck = nullptr;
    QSpinBox* charSpacingSpin = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QComboBox* alignCombo = nullptr;
    QCheckBox* boldCheck = nullptr;
    QCheckBox* italicCheck = nullptr;
    QCheckBox* strikeCheck = nullptr;
    WidgetTextColor* textSwatch = nullptr;
    QSpinBox* innerWidthSpin = nullptr;
    QLabel* innerColorLabel = nullptr;
    WidgetTextColor* innerSwatch = nullptr;
    QPushButton* clearButton = nullptr;
    QSpinBox* outerWidthSpin = nullptr;
    QLabel* outerColorLabel = nullptr;
    WidgetTextColor* outerSwatch = nullptr;
    QPushButton* swapButton = nullptr;
    QSlider* angleSlider = nullptr;
    QComboBox* angleCombo = nullptr;
    QPlainTextEdit* textEdit = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    void onFontSelect(int index);
    void onFontPreview(bool checked);
    void onCharSize();
    void onSizeMinus();
    void onSizePlus();
    void onCharSpacing(int value);
    void onLineSpacing(int value);
    void onEdge(int value);
    void onClear(bool checked = false);
    void onSwap(bool checked = false);
    void onBoldItalicStrike();
    // "Vertical" clicked: the font box takes the face's form for the new
    // direction where the list has it.
    void onVertical();
    void onSliderRot(int value);
    void onSliderRotDone();
    void onComboRot(int index = 0);
    void onComboRot2(const QString& text);

private:
    void buildFontRow();
    void buildSizeRow();
    void buildSpacingRow();
    void buildStyleRow();
    void buildColorRows();
    void buildAngleRow();
    void connectControls();
    double sizeBoxValue() const;
    // The record as the controls show it (getTextInfo without keeping).
    void fillTextInfo(vask::CTextInfo& text) const;
    // Why the size in the size box, or the text's box at it, is not taken;
    // empty when it is, and for a box that holds no size above 0.
    QString sizeRefusal() const;
    // OK is enabled by a text to show in a size the box takes; the size
    // warning shows why a size is not.
    void updateOkButton();
    void setSizeText(const QString& text);
    void applyToDocument(vask::CMangaDoc* doc);
    // A face chosen in its column form ("@" before the name) ticks
    // "Vertical", the upright form clears it ...
    void matchDirectionToFace();
    // ... and the box's direction selects the face's form of it.
    void matchFaceToDirection();

    int m_timerId = 0;
    int m_previewLayer = -1;
    int m_dpi = 0;
    uint32_t m_changeTime = 0;
    bool m_pending = false;
};
