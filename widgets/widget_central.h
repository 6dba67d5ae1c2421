// The main window's central widget: the tabbed document area of canvas
// windows. Its progress, timeline and stroke-log bars are not built yet.
#pragma once

#include <QWidget>

class QMdiArea;
class WidgetTransform;
class WidgetTransformMesh;

class WidgetCentral : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetCentral(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdiArea; }
    WidgetTransform* transformBar() const { return m_transformBar; }
    WidgetTransformMesh* meshBar() const { return m_meshBar; }
    // A long operation runs under the processing bar.
    bool isProcessing() const { return m_processing; }
    void setProcessing(bool on) { m_processing = on; }

private:
    QMdiArea* m_mdiArea;
    WidgetTransform* m_transformBar;
    WidgetTransformMesh* m_meshBar;
    bool m_processing = false;
};
