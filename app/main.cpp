// The program entry: one instance per title, user and data folder (a later
// start brings the running one to the front, hands it its files and ends), the UI scale of the primary screen, every
// dialog kept inside its screen, the main window and the event loop.
#include "_manga/core/ui_scale.h"
#include "app/main_window.h"
#include "app/program_start.h"
#include "canvas_window/tablet_application.h"
#include "canvas_window/windows_tablet_handler.h"
#include "controls/dialog_screen_fit.h"

#include <QCoreApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    const QString title = programTitle();
    setProgramNames();
    const InstanceLock lock = acquireInstanceLock(title);
    if (lock != InstanceLock::First) {
        // A start that can make no lock still hands its files to a running
        // instance it reaches, and otherwise runs on its own.
        bool handedOver = false;
        {
            QCoreApplication forwarder(argc, argv);
            handedOver = sendFilesToFirstInstance(title, forwarder.arguments().mid(1));
        }
        if (lock == InstanceLock::Running || handedOver)
            return 0;
    }
    TabletApplication app(argc, argv);
    vask::SetUIScaleFromDpi(QGuiApplication::primaryScreen()->logicalDotsPerInchX());
    DialogScreenFit::install();
    MainWindow window;
    window.setWindowTitle(title);
    app.setMainWindow(&window);
    app.installNativeEventFilter(&tabletHandler());
    InstanceInbox inbox;
    QObject::connect(&inbox, &InstanceInbox::startArrived, &window, &MainWindow::comeToFront);
    QObject::connect(&inbox, &InstanceInbox::filesArrived, &window, [](const QStringList& files) {
        for (const QString& file : files)
            MainWindow::openFile(file, true, false);
    });
    inbox.listen(title);
    window.show();
    return app.exec();
}
