// The pen-input API choice: the engine works with 1 (tablet events only)
// until the user has chosen.
#include "app/main_window.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/image/qt_bridge.h"
#include "dialogs/dialog_tablet_api.h"

namespace {

// The API of the "PC + Pen Tablet" choice.
const int kPenTabletApi = 1;

} // namespace

void MainWindow::askTabletApi()
{
    auto* dialog = new DialogTabletAPI(nullptr);
    // Without a stored choice the pen tablet, what a desktop computer has.
    dialog->setStylusAPI(tabletApi >= 0 ? tabletApi : kPenTabletApi);
    // Inside the main window, which may be narrower than the three pictures.
    dialog->adjustSize();
    // The dialog framed as the window is, inside the window's frame.
    dialog->fitWidth(width() - (frameGeometry().width() - width()));
    vask::MoveToCenter(dialog, this);
    if (dialog->exec() == QDialog::Accepted) {
        tabletApi = dialog->stylusAPI();
        applyTabletApi();
    }
    delete dialog;
}

void MainWindow::applyTabletApi()
{
    vask::CMangaSettings* engineSettings = vask::GetMangaEngine()->GetSettings();
    engineSettings->SetTabletApi(1);
    if (tabletApi >= 0)
        engineSettings->SetTabletApi(tabletApi);
}
