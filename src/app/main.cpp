// Quillmark: the application, the platform adapters and the splash.

#include "listing/aber.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "resources/media.h"
#include "shell/Scroll.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillmark"));
    qm::initMediaResources();

    const qm::PlatformServices platform;
    const qm::AppServices services = platform.services();

    // The chooser opens the main windows through these.
    qm::MainWindowOpeners openers;
    openers.openList = [services] { qm::aber::showNew(services); };
    openers.openRenamer = [services] { qm::frmMain::showNew(services); };

    auto *splash = new qm::Scroll(services, openers);
    if (!splash->Form_Load()) {
        delete splash;
        return 0;
    }
    splash->show();
    return app.exec();
}
