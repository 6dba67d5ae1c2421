/*
 * Keeps three channel edits, a code label and a paste action in step with one colour, packed as
 * alpha, R, G, B from the top byte down. Typing reaches editChannel, which replaces one byte of
 * the current colour and hands the result to applyColor; that routes it by m_mode. The copy
 * actions read the colour afresh through currentColor. m_mode has to be set first, with m_picker
 * and m_callback for mode 1, or edits have no effect.
 */
#include "panels/widget_rgb_code.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/lexical.h"
#include "_manga/image/qt_bridge.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "panels/widget_color.h"
#include "panels/widget_palette.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTextCopy = 2300;
constexpr int kTextPaste = 2301;
constexpr uint32_t kOpaque = 0xFF000000u;

// The parent owns the label and the edit, and the outer layout takes over the row, so the returned
// pointer needs no delete.
QLineEdit* addChannelRow(QVBoxLayout* layout, const QString& name, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    row->addWidget(new QLabel(name, parent));
    row->addWidget(edit);
    layout->addLayout(row);
    return edit;
}

// Alpha is forced to 255, so a channel edit in mode 0 passes on an opaque colour.
uint32_t foreColor()
{
    return vask::GetMangaEngine()->GetBrushEnv()->GetForeColor() | kOpaque;
}

void setForeColor(uint32_t color)
{
    vask::GetMangaEngine()->GetBrushEnv()->SetForeColor(color);
}

void updateColorPanel()
{
    if (WidgetColor* color = UIHub::instance()->m_widgetColor)
        color->updateColor();
}

} // namespace

QString ColorToHexCode(uint32_t color)
{
    // Each cast keeps the low byte of the shifted value, which also drops alpha: 0xFFFF8000 >> 8
    // is 0xFFFF80, cast to 0x80.
    const std::string code = vask::ByteToHex(static_cast<uint8_t>(color >> 16)) +
                             vask::ByteToHex(static_cast<uint8_t>(color >> 8)) +
                             vask::ByteToHex(static_cast<uint8_t>(color));
    return QString::fromStdString(code).toUpper();
}

WidgetRGBCode::WidgetRGBCode(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editRed = addChannelRow(layout, QStringLiteral("R"), this);
    m_editGreen = addChannelRow(layout, QStringLiteral("G"), this);
    m_editBlue = addChannelRow(layout, QStringLiteral("B"), this);
    // Four digits are admitted, so 300 can be typed; editChannel brings it down to 255.
    // setValidator takes no ownership, so one object can serve the three edits.
    auto* validator = new QIntValidator(0, 9999, this);
    for (QLineEdit* edit : {m_editRed, m_editGreen, m_editBlue})
        edit->setValidator(validator);
    m_codeLabel = new ClickableLabel(this);
    m_codeLabel->setText(QStringLiteral("#000000"));
    layout->addWidget(m_codeLabel);
    layout->addStretch();
    m_actCopy1 = new QAction(textGeneral(kTextCopy), this);
    m_actCopy2 = new QAction(textGeneral(kTextCopy), this);
    m_actPaste = new QAction(textGeneral(kTextPaste), this);
    // textEdited fires for typing but not for setText, so setColor and onActPaste can fill the
    // edits without setting off another applyColor.
    connect(m_editRed, SIGNAL(textEdited(QString)), this, SLOT(onEditRed()));
    connect(m_editGreen, SIGNAL(textEdited(QString)), this, SLOT(onEditGreen()));
    connect(m_editBlue, SIGNAL(textEdited(QString)), this, SLOT(onEditBlue()));
    connect(m_codeLabel, SIGNAL(clicked()), this, SLOT(onColorCode()));
    connect(m_actCopy1, SIGNAL(triggered(bool)), this, SLOT(onActCopy1(bool)));
    connect(m_actCopy2, SIGNAL(triggered(bool)), this, SLOT(onActCopy2(bool)));
    connect(m_actPaste, SIGNAL(triggered(bool)), this, SLOT(onActPaste(bool)));
}

void WidgetRGBCode::setColor(uint32_t color)
{
    m_editRed->setText(QString::number((color >> 16) & 0xFF));
    m_editGreen->setText(QString::number((color >> 8) & 0xFF));
    m_editBlue->setText(QString::number(color & 0xFF));
    setCodeLabel(color);
}

void WidgetRGBCode::setCodeLabel(uint32_t color)
{
    m_codeLabel->setText(QStringLiteral("#") + ColorToHexCode(color));
}

void WidgetRGBCode::applyColor(uint32_t color)
{
    if (m_mode == 0) {
        setForeColor(color);
        updateColorPanel();
        if (WidgetPalette* palette = UIHub::instance()->m_widgetPalette)
            palette->syncPalette();
    } else if (m_mode == 1 && m_callback != nullptr && m_picker != nullptr) {
        // The model takes the colour before the callback runs, so the callback can already read it
        // there. The edits are not rewritten, which leaves the text being typed alone.
        m_picker->SetColor(color);
        setCodeLabel(color);
        m_callback();
    }
}

uint32_t WidgetRGBCode::currentColor() const
{
    if (m_mode == 0)
        return foreColor();
    if (m_mode == 1 && m_picker != nullptr)
        return m_picker->GetColor();
    return 0;
}

void WidgetRGBCode::editChannel(const QLineEdit* edit, int shift)
{
    bool ok = false;
    // An emptied field gives ok false, and the colour stays as it was until a digit is typed.
    const int value = edit->text().toInt(&ok);
    if (!ok)
        return;
    const uint32_t channel = static_cast<uint32_t>(std::max(0, std::min(value, 255)));
    uint32_t base = 0;
    if (m_mode == 0)
        base = foreColor();
    else if (m_mode == 1 && m_picker != nullptr)
        base = m_picker->GetColor();
    // Clears the byte at shift and fills in the new one. With base 0xFF102030, shift 8 and 300
    // typed, channel is 0xFF and the result 0xFF10FF30.
    applyColor((base & ~(0xFFu << shift)) | channel << shift);
}

void WidgetRGBCode::onEditRed()
{
    editChannel(m_editRed, 16);
}

void WidgetRGBCode::onEditGreen()
{
    editChannel(m_editGreen, 8);
}

void WidgetRGBCode::onEditBlue()
{
    editChannel(m_editBlue, 0);
}

void WidgetRGBCode::prepareCodeMenu()
{
    const QString code = ColorToHexCode(currentColor());
    const QString copy = textGeneral(kTextCopy);
    const QString paste = textGeneral(kTextPaste);
    m_actCopy1->setText(copy + QStringLiteral(" (") + code + QStringLiteral(")"));
    m_actCopy2->setText(copy + QStringLiteral(" (#") + code + QStringLiteral(")"));
    // Paste starts disabled with its plain text, so the early returns below leave the menu
    // complete. m_pasteColor then keeps its old value, but the disabled item cannot apply it.
    m_actPaste->setEnabled(false);
    m_actPaste->setText(paste);
    if (!vask::HasClipboardText())
        return;
    QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    if (text.size() != 6 && text.size() != 7)
        return;
    // "#FF8000" is cut to "FF8000", so both lengths go through the same digit test.
    if (text.size() == 7)
        text.remove(0, 1);
    const std::string digits = text.toStdString();
    if (!vask::IsHexString(digits))
        return;
    m_pasteColor = kOpaque | vask::ParseHex(digits);
    m_actPaste->setEnabled(true);
    m_actPaste->setText(paste + QStringLiteral(" (#") + text + QStringLiteral(")"));
}

void WidgetRGBCode::onColorCode()
{
    prepareCodeMenu();
    // The actions are children of this widget, so they outlive the local menu. exec blocks until
    // the menu closes, hence the preparation beforehand.
    QMenu menu;
    menu.addAction(m_actCopy1);
    menu.addAction(m_actCopy2);
    menu.addSeparator();
    menu.addAction(m_actPaste);
    menu.exec(QCursor::pos());
}

void WidgetRGBCode::copyCode(bool withHash)
{
    const QString code = ColorToHexCode(currentColor());
    QApplication::clipboard()->setText(withHash ? QStringLiteral("#") + code : code, QClipboard::Clipboard);
}

void WidgetRGBCode::onActCopy1(bool)
{
    copyCode(false);
}

void WidgetRGBCode::onActCopy2(bool)
{
    copyCode(true);
}

void WidgetRGBCode::onActPaste(bool)
{
    if (m_mode == 0) {
        setForeColor(m_pasteColor);
        updateColorPanel();
    } else if (m_mode == 1) {
        // applyColor refreshes just the label in mode 1, so the edits are filled here.
        m_editRed->setText(QString::number((m_pasteColor >> 16) & 0xFF));
        m_editGreen->setText(QString::number((m_pasteColor >> 8) & 0xFF));
        m_editBlue->setText(QString::number(m_pasteColor & 0xFF));
        applyColor(m_pasteColor);
    }
}
