/*
 * Stacks the tabbed document area and the two transform bars in one column without margins. Both
 * bars hide themselves when built, so the document area has the whole widget until one is shown.
 */
#include "widgets/widget_central.h"

#include "widgets/widget_transform.h"

#include <QMdiArea>
#include <QVBoxLayout>

WidgetCentral::WidgetCentral(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setViewMode(QMdiArea::TabbedView);
    layout->addWidget(m_mdiArea);
    m_transformBar = new WidgetTransform(this);
    layout->addWidget(m_transformBar);
    m_meshBar = new WidgetTransformMesh(this);
    layout->addWidget(m_meshBar);
}
