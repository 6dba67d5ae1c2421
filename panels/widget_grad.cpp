/*
 * Paints a live preview of the current gradient as a button that opens the gradient editor.
 * Nothing of the preview is kept between paints: options, colours and tables are read from the
 * brush environment each time, so a repaint is enough to show a change. The gear is loaded and
 * prepared once, in the constructor.
 */
#include "panels/widget_grad.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "_manga/gradient/gradient_preview.h"
#include "_manga/format/image_load.h"
#include "_manga/image/image_view.h"
#include "panels/dialog_grad_edit.h"
#include "controls/ui_icon_manager.h"

#include <QPainter>

WidgetGrad::WidgetGrad(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(4, 4, 4, 4);
    setCursor(Qt::PointingHandCursor);
    // The icon resources are set up before the gear is loaded from its resource path.
    initIconResources();
    vask::LoadImageQt(QStringLiteral(":/images/gear_12.png"), gearIcon);
    vask::ScaleIconImage(gearIcon, 1.0);
    greyIcon(gearIcon);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
}

QSize WidgetGrad::sizeHint() const
{
    return QSize(vask::ScaleUI(120), vask::ScaleUI(24));
}

void WidgetGrad::mousePressEvent(QMouseEvent* event)
{
    (void)event;
    showGradientEditor();
}

void WidgetGrad::paintEvent(QPaintEvent* event)
{
    (void)event;
    // The image is made at the widget's present size, so a resize needs no handling of its own.
    vask::CImageView image(width(), height());
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    vask::DrawGradientPreview(image, env->m_gradOption1, env->m_gradOption2, env->m_gradOption3, env->GetForeColor(),
                              env->GetBackColor(), currentGradient(), env->m_gradTable32, env->m_gradTable64);
    vask::CImage32::TContext context;
    context.m_op = vask::PAINT_NORMAL;
    context.m_opacity = 255;
    // The gear sits flush right and centred in height: a 120 by 24 widget with a 12 by 12 icon
    // puts it at x = 108, y = 12 - 6 = 6.
    image.BltAll(context, image.GetWidth() - gearIcon.GetWidth(), image.GetHeight() / 2 - gearIcon.GetHeight() / 2,
                 gearIcon);
    QPainter painter(this);
    image.DrawAt(&painter, 0, 0);
}
