#include "_manga/tool/tool_preview.h"

namespace vask {

void CToolPreview::DrawLineFromLast() {}
void CToolPreview::DrawDragRect() {}
void CToolPreview::DrawPolyline(bool) {}
void CToolPreview::DrawDragLine() {}
void CToolPreview::DrawRectShape() {}
void CToolPreview::DrawEllipseShape(bool) {}
void CToolPreview::DrawCurve() {}

} // namespace vask
