// The gradient preview of the gradient option bar.
#include "app/main_window.h"

void MainWindow::updateGradPreview(int index)
{
    // The gradient option bar and its preview are not built yet.
    (void)index;
}
