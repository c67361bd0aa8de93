// Quillmark: the application, the platform adapters and the splash.

#include "listing/aber.h"
#include "platform/platform_services.h"
#include "platform/qt_translations.h"
#include "renamer/frmMain.h"
#include "renamer/last_batch_commands.h"
#include "resources/media.h"
#include "resources/strings.h"
#include "shell/Scroll.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillmark"));
    qm::initMediaResources();
    qm::installQtTranslations(app, qm::strings().language(), qm::localeNameFromEnvironment());
    // The icon installed in the desktop's icon theme, at every size painted;
    // the desktop file name lets a Wayland desktop match the menu entry.
    QIcon icon;
    for (const QFileInfo &size : QDir(QStringLiteral(":/pictures/icon")).entryInfoList(QDir::Files))
        icon.addFile(size.filePath());
    app.setWindowIcon(icon);
    app.setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));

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
    // A rename run that was killed in the middle is put right before anything else.
    qm::OfferRecoveryOfUnfinishedRun(*services.lastBatch, *services.messageBoxes);
    splash->show();
    return app.exec();
}
