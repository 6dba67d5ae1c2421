#include "controls/small_widgets.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/image.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

QSliderHD::QSliderHD() : QSlider(Qt::Horizontal), hintHeight(vask::ScaleUI(20))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize QSliderHD::sizeHint() const
{
    return QSize(1, hintHeight);
}

QSliderAlpha::QSliderAlpha() : QSlider(Qt::Horizontal)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QSize QSliderAlpha::sizeHint() const
{
    return QSize(vask::ScaleUI(100), vask::ScaleUI(12));
}

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    (void)event;
    Q_EMIT clicked();
}

WidgetResource::WidgetResource(const QString& path, QWidget* parent)
    : QWidget(parent), image(QPixmap(path).toImage()), hintWidth(vask::ScaleUI(image.width())),
      hintHeight(vask::ScaleUI(image.height()))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetResource::sizeHint() const
{
    return QSize(hintWidth, hintHeight);
}

void WidgetResource::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, width(), height()), image);
}

WidgetImage32::WidgetImage32(const vask::CImage32* image, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setImage(image);
}

void WidgetImage32::setImage(const vask::CImage32* source)
{
    if (source == nullptr)
        return;
    QImage copy(source->GetWidth(), source->GetHeight(), QImage::Format_ARGB32);
    if (copy.isNull())
        return;
    vask::ImageToQImage(*source, copy, 0.0);
    image = copy;
    hintWidth = source->GetWidth();
    hintHeight = source->GetHeight();
    adjustSize();
}

QSize WidgetImage32::sizeHint() const
{
    return QSize(hintWidth, hintHeight);
}

void WidgetImage32::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(0, 0, image);
}

void WidgetImage32::resizeEvent(QResizeEvent* event)
{
    (void)event;
    update();
}

int fullHintWidth(const QLayout* layout)
{
    if (layout == nullptr)
        return 0;
    // A grid's columns side by side, each as wide as its widest cell.
    if (qobject_cast<const QGridLayout*>(layout) != nullptr)
        return layout->sizeHint().width();
    const QMargins margins = layout->contentsMargins();
    const auto* box = qobject_cast<const QBoxLayout*>(layout);
    const bool row = box != nullptr && (box->direction() == QBoxLayout::LeftToRight ||
                                        box->direction() == QBoxLayout::RightToLeft);
    int fixed = 0;
    int stretchSum = 0;
    double perStretch = 0;
    int widest = 0;
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->isEmpty() && item->spacerItem() == nullptr)
            continue;
        const int hint = item->layout() != nullptr ? fullHintWidth(item->layout()) : item->sizeHint().width();
        widest = std::max(widest, hint);
        if (!row || item->spacerItem() != nullptr)
            continue;
        ++shown;
        const int stretch = box->stretch(i);
        if (stretch > 0) {
            stretchSum += stretch;
            perStretch = std::max(perStretch, static_cast<double>(hint) / stretch);
        } else {
            fixed += hint;
        }
    }
    int width = widest;
    if (row) {
        const int spacing = std::max(0, box->spacing());
        width = fixed + static_cast<int>(std::ceil(perStretch * stretchSum)) + spacing * std::max(0, shown - 1);
    }
    return width + margins.left() + margins.right();
}
