// The pen-input API choice: the engine works with 1 (tablet events only)
// until the user has chosen.
#include "app/main_window.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "dialogs/dialog_tablet_api.h"

void MainWindow::askTabletApi()
{
    auto* dialog = new DialogTabletAPI(nullptr);
    dialog->setStylusAPI(tabletApi);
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
