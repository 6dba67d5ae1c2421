// The colour-management dialog: edits a document's colour manager live and
// has the main window refresh after each change. Not built yet: it shows
// only the monitor-profile check box with OK and Cancel and changes nothing.
#pragma once

#include <QDialog>

class QCheckBox;
class WidgetCanvas;

class DialogCMS : public QDialog
{
    Q_OBJECT

public:
    explicit DialogCMS(QWidget* parent = nullptr);

    // The canvas window whose document's colour manager the dialog edits.
    void bind(WidgetCanvas* canvas);
    QCheckBox* monitorProfileBox() const { return m_monitorProfile; }

private:
    QCheckBox* m_monitorProfile;
    WidgetCanvas* m_canvas = nullptr;
};
