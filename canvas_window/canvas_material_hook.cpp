// The material-property hook of a canvas window's edit context, installed
// with the view of each new document.
#include "canvas_window/widget_canvas.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/tool/manga_edit.h"
#include "host/window_host.h"

namespace {

// The frame property dialog of the material whose property button was
// pressed; the pointer gesture that the dialog interrupted then ends.
void editMaterialProperties(vask::CMangaEdit*)
{
    CWindowHost* window = windowHost();
    if (window == nullptr)
        return;
    window->editMaterialProperty();
    if (WidgetCanvas* current = window->currentCanvas())
        current->mangaCanvas()->GetEdit()->MouseUp(2, 0.0, 0.0, 1.0);
}

} // namespace

void WidgetCanvas::installMaterialPropertiesHook()
{
    canvas->GetEdit()->SetMaterialPropertiesHook(&editMaterialProperties);
}
