/*
 * Edits one text record through a dialog and previews it in the document. The controls start from
 * a process-wide memory that the dialogs share, refreshed from stored settings; setTextInfo or
 * initNewText then fills them. A change marks itself pending with a time, and timerEvent writes
 * the controls into the preview layer or the current vector text once a second has passed without
 * further changes. The face list and the vertical box are kept in step, since column faces have
 * names of their own. Ok needs visible text and an accepted size.
 */
#include "canvas_window/dialog_text.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/text_render/font_list.h"
#include "host/update_flags.h"
#include "canvas_window/dialog_font.h"
#include "canvas_window/dialog_text_color.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// The GetKind value applyToDocument requires before it writes into a vector object.
const int kTextObjectKind = 8;
const int kTextUnitPixel = 1;
// The largest size the size box takes, in either unit.
const double kMaxSizeBoxValue = 1024.0;
const int kTextSizeAboveRange = 40;
const int kTextSizeNotDrawn = 41;
const int kTextBoxNotDrawn = 42;

// The process-wide state every dialog shares.
struct TTextDialogMemory {
    // Parallel to fontCharSets: one index, such as fontIndex, names a face in both.
    std::vector<vask::WString> fontNames;
    std::vector<int> fontCharSets;
    bool fontListBuilt = false;
    int fontIndex = 0;
    // Size and unit go to the settings together with fontIndex; the other choices last only while
    // the program runs.
    double size = 10.0;
    int unit = 0;
    int charSpacing = 0;
    int lineSpacing = 0;
    int align = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool antiAlias = true;
    // The swatches receive the addresses of these three colours, so the record has to stay in one
    // place, as the function static below does.
    uint32_t textColor = 0;
    uint32_t innerEdgeColor = 0xFFFFFFFFu;
    uint32_t outerEdgeColor = 0xFF000000u;
    TTextDialogPlace place;
};

TTextDialogMemory& textMemory()
{
    static TTextDialogMemory memory;
    return memory;
}

// The newest dialog; an older one that is destroyed later leaves it alone.
DialogText* g_currentTextDialog = nullptr;

const char* const kKeyFontIndex = "text/fontIndex";
const char* const kKeyFontSize = "text/fontSize";
const char* const kKeyFontUnit = "text/fontUnit";

QSettings* textSettingsStore()
{
    CWindowHost* window = windowHost();
    return window != nullptr ? window->settingsStore() : nullptr;
}

// A stored number as a double; false when it is not stored or not finite.
bool readStoredNumber(const QSettings& store, const char* key, double& value)
{
    // value is written only on success, so a missing or broken entry leaves the caller's default
    // in place.
    if (!store.contains(QLatin1String(key)))
        return false;
    bool ok = false;
    const double read = store.value(QLatin1String(key)).toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// A stored number truncated toward zero; false as above or beyond int.
bool readStoredInt(const QSettings& store, const char* key, int& value)
{
    double read = 0.0;
    if (!readStoredNumber(store, key, read))
        return false;
    // 12.9 gives 12 and -0.5 gives 0, while 3e9 is refused. The range is tested before the cast,
    // because converting an out-of-range double to int is undefined in C++.
    const double whole = std::trunc(read);
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(whole);
    return true;
}

// Whole degrees of a record's rotation, halves away from zero; 0 when the
// rotation is no finite number.
int rotationDegrees(double radians)
{
    const double degrees = vask::RadToDeg(radians);
    if (!std::isfinite(degrees))
        return 0;
    // 0.785398 radians gives 45 degrees. The limit of 1e9 keeps the cast within int; the slider
    // narrows the angle further to 180 either way.
    const double rounded = std::round(degrees);
    return static_cast<int>(std::max(-1.0e9, std::min(1.0e9, rounded)));
}

int truncatedSpacing(double value)
{
    // 2.7 gives 2, -2.7 gives -2, and a value that is no finite number gives 0. The spin boxes
    // then limit it to 512 either way.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::max(-1.0e6, std::min(1.0e6, std::trunc(value))));
}

// An exact, case-sensitive match; -1 tells callers that the list has no such face.
int faceIndexOf(const vask::WString& face)
{
    const std::vector<vask::WString>& names = textMemory().fontNames;
    const auto it = std::find(names.begin(), names.end(), face);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A face named with a leading "@" draws its glyphs turned for column
// layout; the font list holds both forms of the faces that have them.
bool isColumnFace(const vask::WString& face)
{
    return !face.empty() && face[0] == u'@';
}

// The face in the form for the direction; an empty name stays empty.
vask::WString faceForDirection(const vask::WString& face, bool vertical)
{
    // An existing @ is removed first, so it is not doubled: @Sans stays @Sans when vertical and
    // becomes Sans when horizontal.
    const vask::WString upright = isColumnFace(face) ? face.substr(1) : face;
    return vertical && !upright.empty() ? u"@" + upright : upright;
}

QLabel* rowLabel(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

QHBoxLayout* addRow(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    column->addLayout(row, 0);
    return row;
}

QSpinBox* spinBox(int low, int high, int value, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

DialogText::DialogText(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    g_currentTextDialog = this;
    TTextDialogMemory& memory = textMemory();
    // Fonts are enumerated once for all dialogs. loadSettings has to follow, since buildFontList
    // sets the starting face and would overwrite the stored index.
    if (!memory.fontListBuilt) {
        // The starting face, until a stored choice replaces it.
        buildFontList();
        memory.innerEdgeColor = 0xFFFFFFFFu;
        memory.outerEdgeColor = 0xFF000000u;
    }
    loadSettings();
    // The row builders cast layout() to QVBoxLayout, so this layout must exist before they run.
    auto* column = new QVBoxLayout(this);
    Q_UNUSED(column);
    buildFontRow();
    buildSizeRow();
    buildSpacingRow();
    buildStyleRow();
    buildColorRows();
    buildAngleRow();
    textEdit = new QPlainTextEdit(this);
    layout()->addWidget(textEdit);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout()->addWidget(buttonBox);
    setWindowTitle(textTextEdit(0));
    for (const vask::WString& name : memory.fontNames)
        fontCombo->addItem(QString::fromStdU16String(name));
    // A stored index can lie beyond the present list: 300 with 250 faces selects nothing, while
    // the remembered index stays as it is.
    fontCombo->setCurrentIndex(memory.fontIndex < fontCombo->count() ? memory.fontIndex : -1);
    // Connected after the controls exist and are filled, because the slots read controls from
    // other rows, as updateOkButton reads both the size box and the text.
    connectControls();
    // The timer only looks every 100 ms whether a change is due; the waiting is done in
    // timerEvent.
    m_timerId = startTimer(100, Qt::CoarseTimer);
    m_changeTime = 0;
    m_pending = false;
}

DialogText::~DialogText()
{
    if (g_currentTextDialog == this)
        g_currentTextDialog = nullptr;
}

DialogText* DialogText::current()
{
    return g_currentTextDialog;
}

void DialogText::buildFontRow()
{
    QHBoxLayout* row = addRow(static_cast<QVBoxLayout*>(layout()));
    fontCombo = new QComboBox(this);
    fontCombo->setMaxVisibleItems(30);
    searchButton = new QPushButton(textTextEdit(36), this);
    row->addWidget(rowLabel(textTextEdit(1), this), 2);
    row->addWidget(fontCombo, 5);
    row->addWidget(searchButton, 1);
}

void DialogText::buildSizeRow()
{
    const TTextDialogMemory& memory = textMemory();
    QHBoxLayout* row = addRow(static_cast<QVBoxLayout*>(layout()));
    sizeCombo = new QComboBox(this);
    sizeCombo->setEditable(true);
    // Without this the box would complete typed digits from its list, 1 to 10 for example, and
    // change the size being entered.
    sizeCombo->setCompleter(nullptr);
    sizeCombo->setMaxVisibleItems(30);
    for (const char* item : {"3", "6", "8", "10", "12", "14", "18", "24", "30", "36", "48", "60", "72", "96", "128",
                             "196", "256", "512"})
        sizeCombo->addItem(QLatin1String(item));
    // After the items, because adding the first one to an empty box selects it and would show 3.
    sizeCombo->setEditText(sizeText(memory.size));
    auto* validator = new QDoubleValidator(0.1, kMaxSizeBoxValue, 1, sizeCombo);
    sizeCombo->setValidator(validator);
    sizeMinusButton = new QToolButton(this);
    sizeMinusButton->setText(QStringLiteral("-"));
    sizePlusButton = new QToolButton(this);
    sizePlusButton->setText(QStringLiteral("+"));
    unitCombo = new QComboBox(this);
    unitCombo->addItem(unitText(0));
    unitCombo->addItem(unitText(kTextUnitPixel));
    unitCombo->setCurrentIndex(memory.unit);
    antiAliasCheck = new QCheckBox(textTextEdit(3), this);
    antiAliasCheck->setChecked(memory.antiAlias);
    row->addWidget(rowLabel(textTextEdit(2), this), 100);
    row->addWidget(sizeCombo, 75);
    row->addWidget(sizeMinusButton, 0);
    row->addWidget(sizePlusButton, 0);
    row->addWidget(unitCombo, 75);
    row->addWidget(antiAliasCheck, 150);
    sizeWarningLabel = new QLabel(this);
    sizeWarningLabel->setWordWrap(true);
    sizeWarningLabel->hide();
    layout()->addWidget(sizeWarningLabel);
}

void DialogText::buildSpacingRow()
{
    const TTextDialogMemory& memory = textMemory();
    QHBoxLayout* row = addRow(static_cast<QVBoxLayout*>(layout()));
    charSpacingSpin = spinBox(-512, 512, memory.charSpacing, this);
    lineSpacingSpin = spinBox(-512, 512, memory.lineSpacing, this);
    // One empty label serves as both spacers.
    QLabel* spacer = rowLabel(QString(), this);
    row->addWidget(rowLabel(textTextEdit(4), this), 4);
    row->addWidget(charSpacingSpin, 3);
    row->addWidget(spacer, 1);
    row->addWidget(rowLabel(textTextEdit(5), this), 4);
    row->addWidget(lineSpacingSpin, 3);
    row->addWidget(spacer, 1);
}

void DialogText::buildStyleRow()
{
    const TTextDialogMemory& memory = textMemory();
    QHBoxLayout* row = addRow(static_cast<QVBoxLayout*>(layout()));
    alignCombo = new QComboBox(this);
    for (int id : {6, 7, 8})
        alignCombo->addItem(textTextEdit(id));
    alignCombo->setCurrentIndex(memory.align);
    // Vertical is the one box here that gets no remembered state; initNewText or setTextInfo sets
    // it.
    verticalCheck = new QCheckBox(textTextEdit(13), this);
    boldCheck = new QCheckBox(textTextEdit(9), this);
    boldCheck->setChecked(memory.bold);
    italicCheck = new QCheckBox(textTextEdit(10), this);
    italicCheck->setChecked(memory.italic);
    strikeCheck = new QCheckBox(textTextEdit(11), this);
    strikeCheck->setChecked(memory.strike);
    for (QWidget* widget : {static_cast<QWidget*>(alignCombo), static_cast<QWidget*>(verticalCheck),
                            static_cast<QWidget*>(boldCheck), static_cast<QWidget*>(italicCheck),
                            static_cast<QWidget*>(strikeCheck)})
        row->addWidget(widget, 0);
}

void DialogText::buildColorRows()
{
    TTextDialogMemory& memory = textMemory();
    auto* column = static_cast<QVBoxLayout*>(layout());
    QHBoxLayout* textRow = addRow(column);
    textSwatch = new WidgetTextColor(this);
    textSwatch->bind(&memory.textColor);
    textRow->addWidget(rowLabel(textTextEdit(12), this), 2);
    textRow->addWidget(textSwatch, 1);
    textRow->addStretch(5);

    // Builds both edge rows. The control pointers come by reference, so the lambda fills the
    // dialog's own members, and each swatch is bound to its colour in the shared memory.
    auto edgeRow = [this, column](const QString& number, QSpinBox*& width, QLabel*& colorLabel,
                                  WidgetTextColor*& swatch, uint32_t* colour, QPushButton*& button, int buttonText) {
        QHBoxLayout* row = addRow(column);
        width = spinBox(0, 32, 0, this);
        colorLabel = rowLabel(textTextEdit(17) + number, this);
        swatch = new WidgetTextColor(this);
        swatch->bind(colour);
        button = new QPushButton(textTextEdit(buttonText), this);
        button->setMaximumHeight(vask::ScaleUI(24));
        row->addWidget(rowLabel(textTextEdit(16) + number, this), 1);
        row->addWidget(width, 1);
        row->addWidget(rowLabel(QStringLiteral("px"), this), 1);
        row->addStretch(1);
        row->addWidget(colorLabel, 1);
        row->addWidget(swatch, 1);
        row->addWidget(button, 2);
    };
    edgeRow(QStringLiteral(" 1"), innerWidthSpin, innerColorLabel, innerSwatch, &memory.innerEdgeColor, clearButton,
            20);
    edgeRow(QStringLiteral(" 2"), outerWidthSpin, outerColorLabel, outerSwatch, &memory.outerEdgeColor, swapButton,
            19);
}

void DialogText::buildAngleRow()
{
    QHBoxLayout* row = addRow(static_cast<QVBoxLayout*>(layout()));
    angleSlider = new QSlider(Qt::Horizontal, this);
    angleSlider->setRange(-180, 180);
    angleSlider->setValue(0);
    angleCombo = new QComboBox(this);
    angleCombo->setEditable(true);
    for (const char* item : {"-180", "-135", "-90", "-45", "0", "45", "90", "135", "180"})
        angleCombo->addItem(QLatin1String(item));
    // Adding the items selected -180; the index is cleared so that the box can show the slider's
    // 0.
    angleCombo->setCurrentIndex(-1);
    angleCombo->setEditText(QStringLiteral("0"));
    row->addWidget(rowLabel(textTextEdit(30), this), 2);
    row->addWidget(angleSlider, 4);
    row->addWidget(angleCombo, 1);
    row->addWidget(rowLabel(textTextEdit(31), this), 1);
}

void DialogText::connectControls()
{
    // activated and clicked report the user's actions, so setCurrentIndex and setChecked in this
    // class do not run the slots tied to them. valueChanged, editTextChanged and textChanged also
    // fire for changes made by code.
    connect(buttonBox, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttonBox, SIGNAL(rejected()), this, SLOT(reject()));
    connect(fontCombo, SIGNAL(activated(int)), this, SLOT(onFontSelect(int)));
    connect(searchButton, SIGNAL(clicked(bool)), this, SLOT(onFontPreview(bool)));
    connect(sizeCombo, SIGNAL(editTextChanged(QString)), this, SLOT(onCharSize()));
    connect(sizeMinusButton, SIGNAL(clicked()), this, SLOT(onSizeMinus()));
    connect(sizePlusButton, SIGNAL(clicked()), this, SLOT(onSizePlus()));
    connect(charSpacingSpin, SIGNAL(valueChanged(int)), this, SLOT(onCharSpacing(int)));
    connect(lineSpacingSpin, SIGNAL(valueChanged(int)), this, SLOT(onLineSpacing(int)));
    connect(innerWidthSpin, SIGNAL(valueChanged(int)), this, SLOT(onEdge(int)));
    connect(outerWidthSpin, SIGNAL(valueChanged(int)), this, SLOT(onEdge(int)));
    connect(clearButton, SIGNAL(clicked(bool)), this, SLOT(onClear(bool)));
    connect(swapButton, SIGNAL(clicked(bool)), this, SLOT(onSwap(bool)));
    connect(verticalCheck, SIGNAL(clicked()), this, SLOT(onVertical()));
    for (QCheckBox* box : {boldCheck, italicCheck, strikeCheck, antiAliasCheck})
        connect(box, SIGNAL(clicked()), this, SLOT(onBoldItalicStrike()));
    connect(alignCombo, SIGNAL(activated(int)), this, SLOT(onBoldItalicStrike()));
    connect(unitCombo, SIGNAL(activated(int)), this, SLOT(onBoldItalicStrike()));
    connect(textEdit, SIGNAL(textChanged()), this, SLOT(onBoldItalicStrike()));
    connect(angleSlider, SIGNAL(sliderMoved(int)), this, SLOT(onSliderRot(int)));
    connect(angleSlider, SIGNAL(valueChanged(int)), this, SLOT(onSliderRot(int)));
    connect(angleSlider, SIGNAL(sliderReleased()), this, SLOT(onSliderRotDone()));
    connect(angleCombo, SIGNAL(activated(int)), this, SLOT(onComboRot(int)));
    connect(angleCombo, SIGNAL(editTextChanged(QString)), this, SLOT(onComboRot2(QString)));
}

void DialogText::initNewText(bool antiAlias, bool vertical)
{
    textEdit->clear();
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    antiAliasCheck->setChecked(antiAlias);
    verticalCheck->setChecked(vertical);
    // Needs the vertical box set just above, from which it picks the plain or the @ form of the
    // face.
    matchFaceToDirection();
    textMemory().textColor = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor();
    updateEdgeControls();
}

void DialogText::setTextInfo(const vask::CTextInfo& text)
{
    TTextDialogMemory& memory = textMemory();
    textEdit->clear();
    // Each line gets a closing line break. fillTextInfo drops the one empty part this leaves: ab
    // and c become three parts when split, and two lines again.
    for (const vask::WString& line : text.m_lines)
        textEdit->insertPlainText(QString::fromStdU16String(line) + QLatin1Char('\n'));
    m_pending = false;
    // First the name as recorded, then its form without @; if the list has neither, the selection
    // stays where it was.
    int face = faceIndexOf(text.m_fontName);
    if (face < 0)
        face = faceIndexOf(faceForDirection(text.m_fontName, false));
    if (face >= 0)
        fontCombo->setCurrentIndex(face);
    verticalCheck->setChecked(text.m_column);
    sizeCombo->setEditText(sizeText(text.m_charSize));
    unitCombo->setCurrentIndex(text.m_unit);
    charSpacingSpin->setValue(truncatedSpacing(text.m_charMargin));
    lineSpacingSpin->setValue(truncatedSpacing(text.m_lineMargin));
    antiAliasCheck->setChecked(text.m_antiAlias);
    alignCombo->setCurrentIndex(text.m_align);
    boldCheck->setChecked(text.m_bold);
    italicCheck->setChecked(text.m_italic);
    strikeCheck->setChecked(text.m_strike);
    memory.textColor = text.m_color;
    innerWidthSpin->setValue(text.m_edgePixel[0]);
    outerWidthSpin->setValue(text.m_edgePixel[1]);
    // The colour of an edge with width 0 is not taken over, so the dialog's own colour remains
    // ready for it.
    if (text.m_edgePixel[0] > 0)
        memory.innerEdgeColor = text.m_edgeColor[0];
    if (text.m_edgePixel[1] > 0)
        memory.outerEdgeColor = text.m_edgeColor[1];
    const int degrees = rotationDegrees(text.m_rotRad);
    angleSlider->setValue(degrees);
    angleCombo->setCurrentIndex(-1);
    angleCombo->setEditText(QString::number(degrees));
    updateOkButton();
    updateEdgeControls();
}

void DialogText::getTextInfo(vask::CTextInfo& text)
{
    // Unlike fillTextInfo, this method also remembers alignment and styles for the next dialog, so
    // sizeRefusal, which only tests, calls the other one.
    fillTextInfo(text);
    TTextDialogMemory& memory = textMemory();
    memory.align = alignCombo->currentIndex();
    memory.bold = boldCheck->isChecked();
    memory.italic = italicCheck->isChecked();
    memory.strike = strikeCheck->isChecked();
}

void DialogText::fillTextInfo(vask::CTextInfo& text) const
{
    const TTextDialogMemory& memory = textMemory();
    QStringList parts = textEdit->toPlainText().split(QLatin1Char('\n'));
    // Only one empty part at the end goes; blank lines before it and between lines stay.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    text.m_lines.clear();
    for (const QString& part : parts)
        text.AddLine(part.toStdU16String());
    // A size box that holds no size leaves the record's size.
    const double size = sizeBoxValue();
    if (size > 0.0)
        text.m_charSize = size;
    text.m_unit = unitCombo->currentIndex();
    text.m_charMargin = charSpacingSpin->value();
    text.m_lineMargin = lineSpacingSpin->value();
    text.m_antiAlias = antiAliasCheck->isChecked();
    text.m_rotRad = vask::DegToRad(angleSlider->value());
    text.m_align = alignCombo->currentIndex();
    text.m_bold = boldCheck->isChecked();
    text.m_italic = italicCheck->isChecked();
    text.m_strike = strikeCheck->isChecked();
    const int face = fontCombo->currentIndex();
    // Without a selected face the record keeps its own font.
    if (face >= 0 && face < static_cast<int>(memory.fontNames.size()))
        text.SetFont(memory.fontNames[static_cast<size_t>(face)], memory.fontCharSets[static_cast<size_t>(face)]);
    text.m_column = verticalCheck->isChecked();
    // After SetFont, so that the name is fitted to the vertical box even when the list lacks that
    // form.
    text.m_fontName = faceForDirection(text.m_fontName, text.m_column);
    text.m_color = memory.textColor;
    text.m_edgeColor[0] = memory.innerEdgeColor;
    text.m_edgePixel[0] = innerWidthSpin->value();
    text.m_edgeColor[1] = memory.outerEdgeColor;
    text.m_edgePixel[1] = outerWidthSpin->value();
}

bool DialogText::hasText() const
{
    const QString text = textEdit->toPlainText();
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
}

void DialogText::setResolution(int dpi)
{
    // With a resolution of 0 or less, sizeRefusal tests only the upper limit of the size box.
    m_dpi = dpi;
    updateOkButton();
}

bool DialogText::isSizeAccepted() const
{
    // A copy, because validate takes its text by non-const reference and may change it. An entry
    // that is still incomplete, such as an empty box, counts as not accepted.
    QString text = sizeCombo->currentText();
    int position = 0;
    const bool inRange = sizeCombo->validator() == nullptr ||
                         sizeCombo->validator()->validate(text, position) == QValidator::Acceptable;
    return inRange && sizeRefusal().isEmpty();
}

QString DialogText::sizeText(double size)
{
    // Six significant digits without trailing zeros: 10.0 gives 10 and 10.5 stays 10.5.
    return QString::number(size, 'g', 6);
}

QString DialogText::unitText(int unit)
{
    return unit == kTextUnitPixel ? QStringLiteral("pixel") : QStringLiteral("pt");
}

QString DialogText::sizeRefusal() const
{
    // The tests go from the number alone to the whole text, and the first that fails supplies the
    // message: box limit, character size at the resolution, text box at the resolution. An empty
    // answer means no objection; it is also given for a box without a readable size, which
    // isSizeAccepted refuses through the validator.
    const double size = sizeBoxValue();
    if (size <= 0.0)
        return QString();
    const int unit = unitCombo->currentIndex();
    if (size > kMaxSizeBoxValue)
        return textTextEdit(kTextSizeAboveRange).arg(sizeText(size), unitText(unit), sizeText(kMaxSizeBoxValue));
    vask::CTextInfo probe;
    probe.m_unit = unit;
    probe.m_charSize = size;
    if (m_dpi <= 0)
        return QString();
    if (!probe.IsSizeDrawable(m_dpi))
        return textTextEdit(kTextSizeNotDrawn)
            .arg(sizeText(size), unitText(unit), QString::number(probe.ToPixel(size, m_dpi), 'f', 0),
                 QString::number(m_dpi), QString::number(vask::kMaxTextCharPixels));
    // The size is drawn: the lines typed must fit the box too.
    vask::CTextInfo shown;
    fillTextInfo(shown);
    if (shown.IsSizeDrawable(m_dpi))
        return QString();
    const vask::TTextSizeRefusal refusal = shown.GetSizeRefusal(vask::WString(), m_dpi);
    return textTextEdit(kTextBoxNotDrawn)
        .arg(QString::number(refusal.m_boxWidth), QString::number(refusal.m_boxHeight), QString::number(m_dpi),
             QString::number(vask::kMaxTextBoxPixels));
}

void DialogText::updateOkButton()
{
    // An unreadable size turns Ok off without a warning, because sizeRefusal has no text for it.
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(hasText() && isSizeAccepted());
    const QString refusal = sizeRefusal();
    sizeWarningLabel->setText(refusal);
    sizeWarningLabel->setVisible(!refusal.isEmpty());
}

QString DialogText::plainText() const
{
    return textEdit->toPlainText();
}

void DialogText::setFontIndex(int index)
{
    // setCurrentIndex does not emit activated, so the steps of onFontSelect are repeated here for
    // a face set by code.
    fontCombo->setCurrentIndex(index);
    textMemory().fontIndex = index;
    matchDirectionToFace();
    markChanged();
    updateOkButton();
}

int DialogText::charSetOfFace(const vask::WString& face)
{
    const int index = faceIndexOf(face);
    return index < 0 ? 0 : textMemory().fontCharSets[static_cast<size_t>(index)];
}

const std::vector<vask::WString>& DialogText::fontNames()
{
    return textMemory().fontNames;
}

const std::vector<int>& DialogText::fontCharSets()
{
    return textMemory().fontCharSets;
}

void DialogText::buildFontList()
{
    TTextDialogMemory& memory = textMemory();
    auto fonts = std::make_unique<vask::CFontList>();
    fonts->Enumerate(true);
    memory.fontNames.clear();
    memory.fontCharSets.clear();
    for (int32_t i = 0; i < fonts->GetCount(); ++i) {
        const vask::WString name = fonts->GetName(i);
        memory.fontNames.push_back(name);
        memory.fontCharSets.push_back(fonts->GetCharSet(name));
    }
    memory.fontIndex = fonts->GetStartingFace();
    memory.fontListBuilt = true;
}

void DialogText::loadSettings()
{
    QSettings* store = textSettingsStore();
    if (store == nullptr)
        return;
    TTextDialogMemory& memory = textMemory();
    readStoredInt(*store, kKeyFontIndex, memory.fontIndex);
    readStoredNumber(*store, kKeyFontSize, memory.size);
    readStoredInt(*store, kKeyFontUnit, memory.unit);
}

void DialogText::saveSettings()
{
    QSettings* store = textSettingsStore();
    if (store == nullptr)
        return;
    const TTextDialogMemory& memory = textMemory();
    store->setValue(QLatin1String(kKeyFontIndex), memory.fontIndex);
    store->setValue(QLatin1String(kKeyFontSize), memory.size);
    store->setValue(QLatin1String(kKeyFontUnit), memory.unit);
}

void DialogText::updateEdgeControls()
{
    // The second edge can be edited only while the first has a width, and swapping needs both. A
    // disabled box keeps its value.
    const bool inner = innerWidthSpin->value() != 0;
    const bool outer = outerWidthSpin->value() != 0;
    innerColorLabel->setEnabled(inner);
    outerColorLabel->setEnabled(outer);
    outerWidthSpin->setEnabled(inner);
    swapButton->setEnabled(inner && outer);
}

void DialogText::markChanged()
{
    // Every further change moves the time forward, so quick typing leads to one update after the
    // last key instead of one per key.
    m_changeTime = static_cast<uint32_t>(vask::GetTimeMs());
    m_pending = true;
}

void DialogText::markChangedNow()
{
    // A time of 0 skips the wait, so the next tick of the timer applies the change.
    m_changeTime = 0;
    m_pending = true;
}

QSize DialogText::sizeHint() const
{
    return QSize(450, 1);
}

void TTextDialogPlace::restore(QWidget* window) const
{
    // The first dialog shown in a run is centred on the main window; later ones return to the
    // place of the last hidden one.
    if (!stored) {
        vask::MoveToCenter(window, windowHostWidget());
        return;
    }
    window->move(pos);
    window->resize(size);
}

void TTextDialogPlace::remember(const QWidget* window)
{
    // pos() counts the window frame and geometry() does not, the same way move() and resize() read
    // them in restore.
    pos = window->pos();
    size = window->geometry().size();
    stored = true;
}

void DialogText::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    textMemory().place.restore(this);
}

void DialogText::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Hiding follows Ok as well as Cancel, so place and settings are kept in both cases.
    textMemory().place.remember(this);
    saveSettings();
}

void DialogText::timerEvent(QTimerEvent* event)
{
    // Only the dialog's own timer may take a pending change.
    if (event->timerId() != m_timerId || !m_pending)
        return;
    // A change time of 0 is due at once, however young the clock is.
    if (m_changeTime != 0 && vask::ElapsedMs(m_changeTime, static_cast<uint32_t>(vask::GetTimeMs())) < 1000)
        return;
    // Cleared before the canvas is looked up: without a canvas the change is dropped, not tried
    // again on each tick.
    m_pending = false;
    CWindowHost* window = windowHost();
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    applyToDocument(canvas->mangaCanvas()->GetDoc());
    canvas->onUpdateDirty();
    window->mangaUpdate(UpdateFlags::LAYER_R);
    vask::EndWaitCursor(previous);
}

// The controls into the text of the preview layer or the current text object.
void DialogText::applyToDocument(vask::CMangaDoc* doc)
{
    if (doc == nullptr)
        return;
    // A preview layer of 0 or above wins; otherwise the document's current layer is written.
    vask::CMangaLayer* layer = doc->GetLayer(m_previewLayer >= 0 ? m_previewLayer : doc->GetCurrentIndex());
    if (layer == nullptr)
        return;
    const uint32_t colour = textMemory().textColor;
    if (layer->IsText()) {
        getTextInfo(layer->GetText());
        layer->GetText().m_color = colour;
        layer->RenderText();
        doc->RefreshCurrentLayer();
    } else if (layer->IsVector()) {
        vask::CVectorList& objects = layer->GetVectorList();
        // Only the current object of the list is written, and only if it is a text; a missing one
        // ends the call with nothing changed.
        vask::CVectorObject* object = objects.GetItem(objects.m_current);
        if (object == nullptr || object->GetKind() != kTextObjectKind)
            return;
        getTextInfo(object->GetTextInfo());
        // The object holds a colour in m_prop besides the one in its text record; both are set
        // before rendering.
        object->m_prop.m_color = colour;
        object->RenderText();
    }
}

void DialogText::onFontSelect(int index)
{
    textMemory().fontIndex = index;
    matchDirectionToFace();
    markChanged();
}

void DialogText::onVertical()
{
    matchFaceToDirection();
    onBoldItalicStrike();
}

void DialogText::matchDirectionToFace()
{
    const std::vector<vask::WString>& names = textMemory().fontNames;
    const int index = fontCombo->currentIndex();
    // setChecked emits no clicked, so onVertical does not run and the two match methods cannot
    // call each other in a circle.
    if (index >= 0 && index < static_cast<int>(names.size()))
        verticalCheck->setChecked(isColumnFace(names[static_cast<size_t>(index)]));
}

void DialogText::matchFaceToDirection()
{
    TTextDialogMemory& memory = textMemory();
    const int index = fontCombo->currentIndex();
    if (index < 0 || index >= static_cast<int>(memory.fontNames.size()))
        return;
    const int form = faceIndexOf(faceForDirection(memory.fontNames[static_cast<size_t>(index)],
                                                  verticalCheck->isChecked()));
    // Without the wanted form in the list the selection stays; fillTextInfo still fits the written
    // name to the direction.
    if (form >= 0) {
        fontCombo->setCurrentIndex(form);
        memory.fontIndex = form;
    }
}

void DialogText::onFontPreview(bool)
{
    auto picker = std::make_unique<DialogTextFont>();
    // exec returns when the picker closes. Its result is not read, as the picker gives the chosen
    // face to the text dialog itself.
    picker->exec();
}

double DialogText::sizeBoxValue() const
{
    // 0.0 stands for no usable size; it lies below every size the validator takes.
    bool ok = false;
    const double value = sizeCombo->currentText().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

void DialogText::setSizeText(const QString& text)
{
    // Setting the line edit emits editTextChanged, so onCharSize also runs and stores the size.
    sizeCombo->lineEdit()->setText(text);
    markChanged();
}

void DialogText::onCharSize()
{
    markChanged();
    updateOkButton();
    const double size = sizeBoxValue();
    if (size > 0.0)
        textMemory().size = size;
}

void DialogText::onSizeMinus()
{
    const double e = sizeBoxValue();
    if (e <= 1.0)
        return;
    // Above 20 or in pixels the step is 1 and fractions are cut: 24 gives 23, 20.5 gives 19.
    // Otherwise it is 0.5 and stops at 1: 20 gives 19.5 and 1.2 gives 1.0. A box without a size
    // reads as 0 and has returned above.
    if (e > 20.0 || unitCombo->currentIndex() == kTextUnitPixel)
        setSizeText(QString::number(static_cast<int>(std::trunc(e - 1.0))));
    else
        setSizeText(QString::number(std::max(1.0, e - 0.5), 'f', 1));
}

void DialogText::onSizePlus()
{
    const double e = sizeBoxValue();
    if (e >= kMaxSizeBoxValue)
        return;
    // The change of step lies at 19.5, so half steps end on a whole number: 19 gives 19.5, 19.5
    // gives 20, and 20 gives 21.
    if (e >= 19.5 || unitCombo->currentIndex() == kTextUnitPixel)
        setSizeText(QString::number(static_cast<int>(std::trunc(e + 1.0))));
    else
        setSizeText(QString::number(e + 0.5, 'f', 1));
}

void DialogText::onCharSpacing(int value)
{
    markChanged();
    textMemory().charSpacing = value;
    // Spacing belongs to the text that sizeRefusal measures, so Ok and the warning are worked out
    // again.
    updateOkButton();
}

void DialogText::onLineSpacing(int value)
{
    markChanged();
    textMemory().lineSpacing = value;
    updateOkButton();
}

void DialogText::onEdge(int)
{
    markChanged();
    updateEdgeControls();
}

void DialogText::onClear(bool)
{
    TTextDialogMemory& memory = textMemory();
    memory.innerEdgeColor = 0xFFFFFFFFu;
    memory.outerEdgeColor = 0xFF000000u;
    innerWidthSpin->setValue(0);
    outerWidthSpin->setValue(0);
    update();
    markChanged();
    updateEdgeControls();
}

void DialogText::onSwap(bool)
{
    TTextDialogMemory& memory = textMemory();
    std::swap(memory.innerEdgeColor, memory.outerEdgeColor);
    // Both widths are read before either is set; with 3 and 5, setting the first box straight from
    // the second would lose the 3.
    const int inner = innerWidthSpin->value();
    const int outer = outerWidthSpin->value();
    innerWidthSpin->setValue(outer);
    outerWidthSpin->setValue(inner);
    update();
    markChanged();
    updateEdgeControls();
}

void DialogText::onBoldItalicStrike()
{
    // Serves the style boxes, alignment, unit, anti-alias and changes of the text alike. Of these
    // it remembers only anti-alias and unit; getTextInfo remembers alignment and styles.
    markChanged();
    TTextDialogMemory& memory = textMemory();
    memory.antiAlias = antiAliasCheck->isChecked();
    memory.unit = unitCombo->currentIndex();
    updateOkButton();
}

void DialogText::onSliderRot(int value)
{
    // Changing the text runs onComboRot, which asks for an immediate update; markChanged comes
    // after it to bring back the one-second wait during a drag. onSliderRotDone ends that wait on
    // release.
    angleCombo->setEditText(QString::number(value));
    markChanged();
}

void DialogText::onSliderRotDone()
{
    markChangedNow();
}

void DialogText::onComboRot(int)
{
    // Unfinished entries such as a lone minus sign are ignored.
    bool ok = false;
    const int degrees = angleCombo->currentText().toInt(&ok, 10);
    if (!ok)
        return;
    // The slider limits a value beyond its range: typing 270 moves it to 180, and onSliderRot
    // writes 180 into the box. markChangedNow comes last because onSliderRot has just set the
    // longer wait.
    angleSlider->setValue(degrees);
    markChangedNow();
}

void DialogText::onComboRot2(const QString&)
{
    onComboRot();
}
