/*
 * Shows the brush environment's colours and lets presses on the swatches change them. The swatches
 * keep no colour of their own: a press writes to the environment, then the panel is found through
 * the UI hub and repainted, and painting reads the new state back. There are two refresh paths:
 * repaintColors() redraws the swatches and the picker as they stand, while updateColor() also
 * moves the picker's markers and refills the edits.
 */
#include "panels/widget_color.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/raster/color_picker.h"
#include "_manga/core/ui_scale.h"
#include "host/window_host.h"
#include "controls/ui_hub.h"
#include "panels/widget_color_picker.h"
#include "panels/widget_rgb_code.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Side of the swatch images, truncated (their widgets hint ScaleUI(30)).
int swatchSide()
{
    // The cast drops the fraction: a scale of 1.25 gives 37.5 and so a side of 37.
    return static_cast<int>(vask::GetUIScale() * 30);
}

vask::CBrushEnv* brushEnv()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

void repaintColorPanel()
{
    // The hub may hold no colour panel; the colour change then stands without a repaint.
    if (WidgetColor* color = UIHub::instance()->m_widgetColor)
        color->repaintColors();
}

} // namespace

// ---- swatches ----

WidgetColorSwatch::WidgetColorSwatch(QWidget* parent) : QWidget(parent), m_view(swatchSide(), swatchSide())
{
    // The image got its size in the initialiser and is reused by the paint methods, which fill it
    // with the window colour before drawing so that nothing of the last state shows through.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetColorSwatch::sizeHint() const
{
    return QSize(vask::ScaleUI(30), vask::ScaleUI(30));
}

void WidgetForeBG::paintEvent(QPaintEvent*)
{
    vask::CBrushEnv* env = brushEnv();
    const int side = m_view.GetWidth();
    m_view.Fill(vask::TPixel32{palette().window().color().rgba()});
    // The division comes first and truncates: a side of 30 gives 30 / 4 * 3 = 21, not 22.
    vask::DrawForeBackColor(m_view, env->GetForeColor(), env->GetBackColor(), side, side / 4 * 3,
                            !env->IsTransparentColor(), vask::GetUIScale());
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetForeBG::mousePressEvent(QMouseEvent*)
{
    vask::CBrushEnv* env = brushEnv();
    if (env->IsTransparentColor()) {
        // An opaque fore colour ends the transparent choice.
        env->SetForeColor(env->GetForeColor());
        // The whole panel is repainted and not just this swatch, because the transparent swatch
        // shows the same state and has to change with it.
        repaintColorPanel();
        return;
    }
    if (CWindowHost* main = UIHub::instance()->m_mainWindow)
        main->onColorSwap();
}

void WidgetToumei::paintEvent(QPaintEvent*)
{
    m_view.Fill(vask::TPixel32{palette().window().color().rgba()});
    vask::DrawTransparentColor(m_view, 4, brushEnv()->IsTransparentColor(), vask::GetUIScale());
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetToumei::mousePressEvent(QMouseEvent*)
{
    // Alpha 0 chooses the transparent colour and keeps the stored fore colour.
    brushEnv()->SetForeColor(0);
    repaintColorPanel();
}

// ---- the information column ----

WidgetColorInfo::WidgetColorInfo(QWidget* parent)
    : QWidget(parent), m_foreBG(new WidgetForeBG(this)), m_toumei(new WidgetToumei(this)),
      m_rgbCode(new WidgetRGBCode(this))
{
    m_rgbCode->m_mode = 0;
    // The fixed width comes from the size hint; the height is ignored by the parent layout, which
    // is why the hint can give 1.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* swatches = new QHBoxLayout;
    swatches->addWidget(m_foreBG);
    swatches->addWidget(m_toumei);
    layout->addLayout(swatches);
    layout->addWidget(m_rgbCode);
    layout->addStretch();
}

QSize WidgetColorInfo::sizeHint() const
{
    return QSize(vask::ScaleUI(55), 1);
}

void WidgetColorInfo::repaintSwatches()
{
    m_foreBG->repaint();
    m_toumei->repaint();
}

void WidgetColorInfo::updateControl()
{
    // The edits get an opaque colour whatever alpha is stored: 0x00123456 becomes 0xFF123456.
    m_rgbCode->setColor(brushEnv()->GetForeColor() | 0xFF000000u);
    repaint();
}

// ---- the panel ----

WidgetColor::WidgetColor(QWidget* parent)
    : QWidget(parent), m_info(new WidgetColorInfo(this)), m_picker(new WidgetColorPicker(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // The column's width is fixed, so spare width goes to the picker.
    layout->addWidget(m_info, 1);
    layout->addWidget(m_picker, 100);
    // The information column ignores its height in the layout: keep room for
    // its swatches and channel fields, so they are never squeezed.
    const QMargins margins = layout->contentsMargins();
    // With a column minimum of 110 this gives 110 + 2 + 2 = 114, which then wins over a scaled 90.
    const int column = m_info->minimumSizeHint().height() + margins.top() + margins.bottom();
    setMinimumHeight(std::max(vask::ScaleUI(90), column));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize WidgetColor::sizeHint() const
{
    return QSize(vask::ScaleUI(240), vask::ScaleUI(120));
}

void WidgetColor::repaintColors()
{
    // The edits are left alone here; a changed fore colour reaches them through updateControl().
    m_info->repaintSwatches();
    m_picker->repaint();
}

void WidgetColor::updateColor()
{
    m_picker->updateColor();
    m_info->updateControl();
}

int WidgetColor::pickerMode() const
{
    return m_picker->m_picker.GetKind();
}
