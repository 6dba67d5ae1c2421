/*
 * Draws a scrollable list of faces into an off-screen image and turns a click into a choice in the
 * text dialog. setFaces stores the names, updateScrollBar fits the bar to them, and render draws
 * the visible rows plus the hover preview; paintEvent merely copies the finished image. Scrolling,
 * pointer moves, the wheel and resizing therefore each end in render. The list shown may be a part
 * of the text dialog's faces, so a clicked row is looked up by name before its index goes to
 * DialogTextFont.
 */
#include "canvas_window/dialog_font_list.h"

#include "_manga/core/ui_scale.h"
#include "_manga/image/image.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/line_draw.h"
#include "_manga/text_render/font_win32.h"
#include "canvas_window/dialog_font.h"
#include "canvas_window/dialog_text.h"
#include "controls/scroll_helpers.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

const char16_t kFontSampleText[] = u"Hello, World! 12345";

// The first two lines of the text, empty parts kept.
QStringList fontPreviewLines()
{
    // The result holds at least one string: split returns one part even for an empty text, and the
    // fallback is one empty string. renderPreview relies on this when it calls front().
    DialogText* text = DialogText::current();
    return text != nullptr ? text->plainText().split(QLatin1Char('\n')) : QStringList(QString());
}

// Black over the image grown by the margin, then the image on top.
void blitWithBackdrop(vask::CImage32& target, const vask::CImage32& image, int x, int y, int margin)
{
    target.BlendRect(x - margin, y - margin, image.GetWidth() + 2 * margin, image.GetHeight() + 2 * margin,
                     vask::TPixel32{0xFF000000u}, 64);
    target.CopyAt(x, y, image);
}

} // namespace

bool WidgetTextFont::faceShowsItsName(const vask::WString& face)
{
    QString family = QString::fromStdU16String(face);
    if (family.startsWith(QLatin1Char('@')))
        family.remove(0, 1);
    // A family that reports both Symbol and Latin counts as readable, and so does one that reports
    // no writing systems.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase().writingSystems(family);
    return !systems.contains(QFontDatabase::Symbol) || systems.contains(QFontDatabase::Latin);
}

WidgetTextFont::WidgetTextFont(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the hover row would
    // not follow the pointer.
    setMouseTracking(true);
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    updateScrollBar();
    connect(m_scrollBar, SIGNAL(sliderMoved(int)), this, SLOT(onScroll(int)));
    connect(m_scrollBar, SIGNAL(sliderReleased()), this, SLOT(onReleased()));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

int WidgetTextFont::rowHeight()
{
    return vask::ScaleUI(28);
}

int WidgetTextFont::scrollBarWidth()
{
    return vask::ScaleUI(20);
}

// Stores only; updateScrollBar and render have to follow to show the new list. Both vectors need
// the same length, because rendering uses one index for both.
void WidgetTextFont::setFaces(const std::vector<vask::WString>& names, const std::vector<int>& charSets)
{
    m_names = names;
    m_charSets = charSets;
}

void WidgetTextFont::clearHover()
{
    m_hoverX = -1;
    m_hoverY = -1;
}

int WidgetTextFont::rowAt(int y) const
{
    // With 28-pixel rows and the bar at 56, y = 30 gives 86 / 28 = row 3. The test for a negative
    // y comes first because the cleared hover value -1 would otherwise give row 1 here.
    return y < 0 ? -1 : (y + m_scrollBar->value()) / rowHeight();
}

void WidgetTextFont::updateScrollBar()
{
    m_scrollBar->setGeometry(width() - scrollBarWidth(), 0, scrollBarWidth(), height());
    SetScrollExtent(m_scrollBar, rowHeight() * static_cast<int>(m_names.size()), m_image.GetHeight());
}

QSize WidgetTextFont::sizeHint() const
{
    return QSize(vask::ScaleUI(500), vask::ScaleUI(400));
}

void WidgetTextFont::render()
{
    // Rows go first and the preview last, so that the preview covers them. Rows with any pixel
    // inside the image are drawn, partly visible ones included.
    m_image.Fill(vask::TPixel32{0xFFFFFFFFu});
    const int hoverRow = rowAt(m_hoverY);
    const int rowH = rowHeight();
    for (int i = 0; i < static_cast<int>(m_names.size()); ++i) {
        const int top = i * rowH - m_scrollBar->value();
        if (top + rowH > 0 && top < m_image.GetHeight())
            renderRow(i, top, hoverRow);
    }
    if (hoverRow >= 0 && hoverRow < static_cast<int>(m_names.size()))
        renderPreview(hoverRow);
    update();
}

void WidgetTextFont::renderRow(int index, int top, int hoverRow)
{
    const int w = m_image.GetWidth();
    const int rowH = rowHeight();
    const size_t i = static_cast<size_t>(index);
    vask::CFontWin32 font;
    font.SetHeight(static_cast<int32_t>(rowH * 0.85));
    int x = 4;
    // A face of symbols would draw its name as symbols: the name comes first
    // in the window's own face, the sample in the face after it.
    if (!faceShowsItsName(m_names[i])) {
        font.SetFace(QApplication::font().family().toStdU16String(), 0);
        vask::CImage32 label;
        font.DrawTextOpaque(label, m_names[i]);
        m_image.CopyAt(x, top, label);
        x += label.GetWidth() + vask::ScaleUI(12);
    }
    font.SetFace(m_names[i], m_charSets[i]);
    vask::CImage32 sample;
    font.DrawTextOpaque(sample, m_names[i]);
    m_image.CopyAt(x, top, sample);
    // The stripe follows the index, not the screen position, so it moves with its row while
    // scrolling.
    if (index % 2 == 1)
        m_image.BlendRect(0, top, w, rowH, vask::TPixel32{0xFF000000u}, 12);
    if (index == hoverRow) {
        vask::DrawRectOutline(m_image, 0, top, w, rowH, vask::GetAccentColor(), 255);
        vask::DrawRectOutline(m_image, 1, top + 1, w - 2, rowH - 2, vask::GetAccentColor(), 255);
    }
}

void WidgetTextFont::renderPreview(int row)
{
    const size_t i = static_cast<size_t>(row);
    vask::CFontWin32 font;
    font.SetHeight(static_cast<int32_t>(rowHeight() * 1.2));
    font.SetFace(m_names[i], m_charSets[i]);
    const QStringList lines = fontPreviewLines();
    const vask::WString first = lines.front().isEmpty() ? vask::WString(kFontSampleText) : lines.front().toStdU16String();
    vask::CImage32 preview;
    font.DrawTextOpaque(preview, first);
    const int margin = vask::ScaleUI(3);
    const int x = m_hoverX + 20 - margin;
    const int y = m_hoverY;
    blitWithBackdrop(m_image, preview, x, y, margin);
    if (lines.size() < 2 || lines[1].isEmpty())
        return;
    vask::CImage32 second;
    font.DrawTextOpaque(second, lines[1].toStdU16String());
    blitWithBackdrop(m_image, second, x, y + preview.GetHeight() + preview.GetHeight() / 4, margin);
}

void WidgetTextFont::onScroll(int)
{
    // The pointer is on the bar during a drag, so the last hover row no longer applies.
    clearHover();
    render();
}

void WidgetTextFont::onReleased()
{
    render();
}

void WidgetTextFont::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image.DrawAt(&painter, 0, 0);
}

void WidgetTextFont::resizeEvent(QResizeEvent*)
{
    // Image first: updateScrollBar reads its height as the visible extent, and render draws into
    // it.
    m_image.Resize(width() - scrollBarWidth(), height());
    updateScrollBar();
    render();
}

void WidgetTextFont::mouseMoveEvent(QMouseEvent* event)
{
    m_hoverX = qRound(event->localPos().x());
    m_hoverY = qRound(event->localPos().y());
    render();
}

void WidgetTextFont::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(qRound(event->localPos().y()));
    if (row < 0 || row >= static_cast<int>(m_names.size()))
        return;
    // The row counts within the narrowed list, while selectFont expects an index into the full
    // one; equal names link the two.
    const std::vector<vask::WString>& all = DialogText::fontNames();
    const auto it = std::find(all.begin(), all.end(), m_names[static_cast<size_t>(row)]);
    DialogTextFont* picker = DialogTextFont::current();
    if (it != all.end() && picker != nullptr)
        picker->selectFont(static_cast<int>(it - all.begin()));
}

void WidgetTextFont::wheelEvent(QWheelEvent* event)
{
    // One row per wheel event, whatever its angle. setValue keeps the bar in its range, and the
    // unchanged hover point then falls on the row that has moved under it.
    const int step = event->angleDelta().y() < 0 ? rowHeight() : -rowHeight();
    m_scrollBar->setValue(m_scrollBar->value() + step);
    render();
}
