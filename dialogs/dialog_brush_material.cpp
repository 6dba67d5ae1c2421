/*
 * Shows image files as a grid of thumbnails and lets a click choose one. The file names are
 * expected in m_names before the dialog is shown; showEvent then pairs them with items and fits
 * the view and scroll range to them. From then on a 100 ms timer calls Render(true), which decodes
 * files for visible cells, and a repaint follows when something was loaded. Painting goes through
 * Render(false), which reads no file. Mouse moves keep m_hover, which a press copies into
 * m_selected before accepting the dialog.
 */
#include "dialogs/dialog_brush_material.h"

#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/project/project_brush_images.h"
#include "_manga/project/project_info.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/resize.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/scroll_helpers.h"
#include "controls/ui_hub.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Where the last gallery was hidden; none at program start.
bool g_hasPosition = false;
QPoint g_position;

// Render compares this with the time already spent before it goes on to an item, so one slow image
// can run past it.
const uint32_t kLoadStepMs = 49;
const int32_t kScrollBarWidth = 20;

// The tests above 0 also catch an unreadable header, for which QImageReader reports a size of -1
// by -1.
bool SideFits(int32_t w, int32_t h)
{
    return w > 0 && h > 0 && w <= WidgetThumbList::kMaxDecodedSide && h <= WidgetThumbList::kMaxDecodedSide;
}

// The image of a PNG file whose header size fits.
bool ReadPng(const QString& path, vask::CImage32& image)
{
    QImageReader reader(path);
    if (!SideFits(reader.size().width(), reader.size().height()))
        return false;
    const QImage decoded = reader.read();
    return !decoded.isNull() && vask::QImageToImage(decoded, image);
}

// The composite of a project file whose header size fits.
bool ReadProject(const QString& path, vask::CImage32& image)
{
    const vask::WString file = vask::FromQString(path);
    vask::TProjectInfo info;
    if (!vask::ReadProjectHeader(file, info) || !SideFits(info.m_width, info.m_height))
        return false;
    return vask::RenderProjectImage(image, file);
}

} // namespace

QString thumbListInfo(const QString& name, int32_t width, int32_t height, int64_t fileSize)
{
    // Whole KB are cut, not rounded: 1048575 bytes give 1023 KB and 500 bytes give 0 KB, while
    // 1572864 bytes give 1.50 MB.
    const QString size = fileSize >= 1048576
                             ? QString::number(static_cast<double>(fileSize) / 1048576.0, 'f', 2) + QStringLiteral(" MB")
                             : QString::number(fileSize / 1024) + QStringLiteral(" KB");
    return QStringLiteral("%1 (%2 * %3)  %4").arg(name).arg(width).arg(height).arg(size);
}

WidgetThumbList::WidgetThumbList(QWidget* parent) : QWidget(parent), m_scrollBar(new QScrollBar(Qt::Vertical, this))
{
    Clear(64);
    m_scrollBar->setFocusPolicy(Qt::NoFocus);
    connect(m_scrollBar, SIGNAL(sliderMoved(int)), this, SLOT(onScroll(int)));
    connect(m_scrollBar, SIGNAL(sliderReleased()), this, SLOT(onReleased()));
    setMouseTracking(true);
}

// Drops the names as well as the items, so new names have to be set after this call.
void WidgetThumbList::Clear(int32_t cellSize)
{
    m_cellSize = cellSize;
    m_items.clear();
    m_names.clear();
    m_selected = m_hover = -1;
}

int32_t WidgetThumbList::Cell() const
{
    return vask::ScaleUI(m_cellSize);
}

int32_t WidgetThumbList::GetColumnCount() const
{
    // At least 1, since the row and cell arithmetic divides by it. A view 480 wide with cells of
    // 64 has 7 columns, and the remaining 32 stay empty.
    return std::max(1, m_view.m_width / Cell());
}

int32_t WidgetThumbList::GetRowCount() const
{
    const int32_t columns = GetColumnCount();
    // Rounds up so that a partly filled last row counts: 10 items in 4 columns give (10 + 3) / 4 =
    // 3 rows, and no items give 0.
    return (static_cast<int32_t>(m_items.size()) + columns - 1) / columns;
}

// Items and names are paired by index alone, so an item that survives keeps its thumbnail even if
// the name at its index has changed; Clear starts afresh.
void WidgetThumbList::syncItems()
{
    m_items.resize(static_cast<size_t>(m_names.size()));
}

bool WidgetThumbList::CellVisible(int32_t index) const
{
    const int32_t c = Cell();
    const int32_t columns = GetColumnCount();
    return m_view.IntersectsRect(c * (index % columns), c * (index / columns) - m_scrollBar->value(), c, c);
}

void WidgetThumbList::LoadItem(int32_t index)
{
    ThumbListItem& item = m_items[index];
    // Set before decoding, so that a file that fails or has another suffix is not tried again at
    // the next timer tick; its width and height stay 0.
    item.m_loaded = true;
    const QString path = vask::ToQString(vask::GetBrushBitmapFolder()) + m_names[index];
    const QString suffix = QFileInfo(path).suffix().toLower();
    vask::CImage32 image;
    bool ok = false;
    if (suffix == QLatin1String("png"))
        ok = ReadPng(path, image);
    else if (suffix == QLatin1String("kzp"))
        ok = ReadProject(path, image);
    if (!ok) {
        item.m_thumb.Fill(vask::TPixel32{0});
        return;
    }
    item.m_width = image.m_width;
    item.m_height = image.m_height;
    item.m_fileSize = vask::GetFileLength(vask::FromQString(path));
    vask::TRect fit;
    vask::FitAspectSize(Cell(), Cell(), image.m_width, image.m_height, fit);
    // A very flat or narrow image can scale to less than one pixel, such as 8192 x 10 in a cell of
    // 64 with a height of 0.08, so both sides are held at 1 or more.
    item.m_thumb.Resize(std::max(1, fit.w), std::max(1, fit.h));
    vask::Resize(item.m_thumb, image, 3, nullptr);
}

bool WidgetThumbList::Render(bool load)
{
    if (load) {
        const int64_t start = vask::GetTimeMs();
        bool loaded = false;
        for (int32_t n = 0; n < static_cast<int32_t>(m_items.size()); ++n) {
            if (static_cast<uint32_t>(vask::GetTimeMs() - start) > kLoadStepMs)
                break;
            if (m_items[n].m_loaded || !CellVisible(n))
                continue;
            LoadItem(n);
            loaded = true;
        }
        return loaded;
    }
    m_view.Fill(vask::TPixel32{0xFF404040u});
    for (int32_t n = 0; n < static_cast<int32_t>(m_items.size()); ++n) {
        if (CellVisible(n))
            PaintCell(n);
    }
    return false;
}

void WidgetThumbList::PaintCell(int32_t index)
{
    const int32_t c = Cell();
    const int32_t columns = GetColumnCount();
    const int32_t x = c * (index % columns);
    const int32_t y = c * (index / columns) - m_scrollBar->value();
    vask::CImage32 cell(c, c);
    cell.FillChecker(vask::TPixel32{0xFFFFFFFFu}, vask::TPixel32{0xFFE0E0E0u}, 8);
    const int32_t e = std::max(c - 1, 1);
    const int32_t f = std::max(c - 2, 0);
    const vask::TPixel32 line{0xFF000000u};
    // The horizontal edges take the corners and the vertical ones run between them: in a cell of
    // 64, from 0 to 63 and from 1 to 62.
    vask::DrawLine(cell, 0, 0, e, 0, line, 64);
    vask::DrawLine(cell, 0, e, e, e, line, 64);
    vask::DrawLine(cell, 0, 1, 0, f, line, 64);
    vask::DrawLine(cell, e, 1, e, f, line, 64);
    const ThumbListItem& item = m_items[index];
    if (item.m_loaded) {
        cell.BltAll(vask::TPaintContext32(vask::PAINT_NORMAL), c / 2 - item.m_thumb.m_width / 2,
                    c / 2 - item.m_thumb.m_height / 2, item.m_thumb);
    }
    m_view.CopyAt(x, y, cell);
    if (index == m_hover) {
        vask::DrawRectOutline(m_view, x, y, c, c, vask::TPixel32{0xFFFF0000u}, 128);
        vask::DrawRectOutline(m_view, x + 1, y + 1, c - 2, c - 2, vask::TPixel32{0xFFFF0000u}, 128);
    }
    // Drawn after the hover outline, so the selection is what shows on top when a cell is both.
    if (index == m_selected) {
        vask::DrawRectOutline(m_view, x, y, c, c, vask::TPixel32{0xFF80C4F7u}, 255);
        vask::DrawRectOutline(m_view, x + 1, y + 1, c - 2, c - 2, vask::TPixel32{0xFF80C4F7u}, 255);
    }
}

void WidgetThumbList::resizeEvent(QResizeEvent*)
{
    const int32_t bar = vask::ScaleUI(kScrollBarWidth);
    m_scrollBar->setGeometry(width() - bar, 0, bar, height());
    m_view.Resize(std::max(1, width() - bar), std::max(1, height()));
    // Has to follow the resize of m_view, because GetRowCount derives its columns from the view's
    // width.
    SetScrollRange(m_scrollBar, GetRowCount(), Cell(), m_view.m_height);
}

void WidgetThumbList::paintEvent(QPaintEvent*)
{
    Render(false);
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetThumbList::mouseMoveEvent(QMouseEvent* event)
{
    const int32_t c = Cell();
    const int32_t columns = GetColumnCount();
    const int32_t x = event->pos().x();
    const int32_t y = event->pos().y();
    // Division truncates towards 0, so -5 / 64 would count as column 0. Negative positions, which
    // Qt can deliver while a button is held, are therefore sorted out first.
    const int32_t column = x >= 0 ? x / c : -1;
    const int32_t row = y + m_scrollBar->value() >= 0 ? (y + m_scrollBar->value()) / c : -1;
    m_hover = -1;
    if (column >= 0 && column < columns && row >= 0 && row < GetRowCount()) {
        // A cell inside the grid can still lack an item: with 10 items in 4 columns, row 2 and
        // column 3 give index 11, and m_hover stays -1.
        const int32_t index = column + columns * row;
        if (index < static_cast<int32_t>(m_items.size()))
            m_hover = index;
    }
    if (m_owner != nullptr) {
        if (m_hover >= 1 && m_hover < static_cast<int>(m_items.size())) {
            const ThumbListItem& item = m_items[m_hover];
            m_owner->m_info->setText(thumbListInfo(m_names[m_hover], item.m_width, item.m_height, item.m_fileSize));
        } else {
            m_owner->m_info->setText(QStringLiteral("-----"));
        }
    }
    update();
}

// Takes the item from the last mouse move, not from the event. A press over no item sets
// m_selected to -1 and still accepts, so the caller has to check it.
void WidgetThumbList::mousePressEvent(QMouseEvent*)
{
    m_selected = m_hover;
    if (m_owner != nullptr)
        m_owner->accept();
}

void WidgetThumbList::onScroll(int)
{
    update();
}

void WidgetThumbList::onReleased()
{
    update();
}

DialogBrushMaterial::DialogBrushMaterial(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    QVBoxLayout* layout = new QVBoxLayout(this);
    m_info = new QLabel(QStringLiteral("-----"), this);
    layout->addWidget(m_info, 1);
    m_list = new WidgetThumbList;
    m_list->Clear(64);
    m_list->m_owner = this;
    layout->addWidget(m_list, 98);
    QHBoxLayout* row = new QHBoxLayout;
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, SIGNAL(accepted()), this, SLOT(accept()));
    connect(buttons, SIGNAL(rejected()), this, SLOT(reject()));
    row->addWidget(buttons);
    layout->addLayout(row, 1);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    setWindowTitle(textGeneral(3700) + QStringLiteral(" (/brush_bitmap)"));
    m_timerId = startTimer(100, Qt::CoarseTimer);
}

QSize DialogBrushMaterial::sizeHint() const
{
    return QSize(vask::ScaleUI(500), vask::ScaleUI(400));
}

void DialogBrushMaterial::showEvent(QShowEvent* event)
{
    if (g_hasPosition)
        move(g_position);
    else
        vask::MoveToCenter(this, windowHostWidget());
    m_list->syncItems();
    // Qt sends no resize event when the list's size is unchanged since the last show, so one is
    // sent by hand to work out the scroll range for the current number of items.
    QResizeEvent resize(m_list->size(), m_list->size());
    QCoreApplication::sendEvent(m_list, &resize);
    QDialog::showEvent(event);
}

void DialogBrushMaterial::hideEvent(QHideEvent* event)
{
    g_hasPosition = true;
    g_position = pos();
    QDialog::hideEvent(event);
}

void DialogBrushMaterial::timerEvent(QTimerEvent* event)
{
    // repaint paints at once instead of queuing, so new thumbnails appear before the next batch is
    // decoded.
    if (event->timerId() == m_timerId && m_list->Render(true))
        m_list->repaint();
}

void DialogBrushMaterial::paintEvent(QPaintEvent*) {}

void DialogBrushMaterial::resizeEvent(QResizeEvent*) {}
