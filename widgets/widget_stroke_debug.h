// The stroke-debug bar of the debug tools under the document area. Its
// content is not built yet: an empty bar.
#pragma once

#include <QWidget>

class WidgetStrokeDebug : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};
