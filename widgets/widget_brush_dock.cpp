// The brush dock: the search bar, the list and the tool bar, and the files
// dropped on it.
#include "widgets/widget_brush.h"

#include "_manga/core/text_encoding.h"

#include <QVBoxLayout>

// The three parts are children of the panel, so Qt deletes them with it.
WidgetBrush::WidgetBrush(QWidget* parent)
    : QWidget(parent),
      top(new WidgetBrushTop(this)),
      list(new WidgetBrushList(this)),
      bottom(new WidgetBrushBottom(this))
{
    // The list's search reads its text through this pointer, so it is set before any search can
    // run.
    list->m_searchEdit = top->searchEdit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top, 0);
    // Stretch 1 gives the list the spare height, while the two bars at stretch 0 keep their own.
    layout->addWidget(list, 1);
    layout->addWidget(bottom, 0);
}

// Not built yet: drops and script imports add nothing.
void WidgetBrush::importScript(const QString& /*path*/) {}
void WidgetBrush::dragEnterEvent(QDragEnterEvent* event) { QWidget::dragEnterEvent(event); }
void WidgetBrush::dropEvent(QDropEvent* event) { QWidget::dropEvent(event); }
void WidgetBrush::showEvent(QShowEvent* event) { QWidget::showEvent(event); }
void WidgetBrush::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }

// Both copy functions return a null string and leave baseName as it was.
QString copyToBrushBitmapFolder(const QString& /*source*/, QString& /*baseName*/) { return QString(); }
QString copyToBrushScriptFolder(const QString& /*source*/, QString& /*baseName*/) { return QString(); }

namespace {

const double kNewFileBrushSize = 70.0;
const double kNewFileBrushMinR = 0.8;

// The last step of both setups below: the type is chosen first, then the name, the SetMinR value
// 0.8 and the size 70 are written.
void setFileBrushBasics(vask::CBrushInfo& brush, const QString& name)
{
    brush.m_name = vask::FromQString(name);
    brush.SetMinR(kNewFileBrushMinR);
    brush.SetSize(kNewFileBrushSize, true);
}

} // namespace

// Changes the given brush in place and names the tip file in the first tip of the first block.
void setupBitmapBrush(vask::CBrushInfo& brush, const QString& tipFile, const QString& name)
{
    brush.SetTypeBitmap();
    brush.m_unified.m_blocks[0].GetTipAt(0).m_file = vask::FromQString(tipFile);
    setFileBrushBasics(brush, name);
}

// The same sequence for a script, except that the file is named in the brush parameters instead of
// in a tip.
void setupScriptBrush(vask::CBrushInfo& brush, const QString& scriptFile, const QString& name)
{
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = vask::FromQString(scriptFile);
    setFileBrushBasics(brush, name);
}
void addScriptBrushFromFile(QWidget* /*parent*/) {}
