// Quillmark: the application, the platform adapters and the splash.

#include "platform/help_browser.h"
#include "platform/posix_directory_lister.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_user_name.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_desktop_metrics.h"
#include "platform/qt_font_dialog.h"
#include "platform/qt_instance_guard.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_mouse_pointer.h"
#include "platform/qt_sound_player.h"
#include "shell/Scroll.h"
#include "shell/app_services.h"

#include "platform/posix_system_api.h"
#include "listing/aber.h"
#include "renamer/frmMain.h"
#include "resources/media.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillmark"));
    qm::initMediaResources();

    qm::QtMessageBoxes messageBoxes;
    qm::QtMousePointer pointer;
    qm::QtSoundPlayer sound;
    qm::PosixUserName userName;
    qm::QtInstanceGuard instanceGuard;
    qm::QtDesktopMetrics desktop;
    qm::PosixFileRenamer renamer;
    qm::PosixDirectoryLister directoryLister;
    qm::HelpBrowser help(&messageBoxes);
    qm::PosixSystemApi systemApi;
    qm::QtClipboard clipboard;
    qm::QtFontDialog fontDialog;

    qm::AppServices services;
    services.messageBoxes = &messageBoxes;
    services.pointer = &pointer;
    services.sound = &sound;
    services.userNames = &userName;
    services.instanceGuard = &instanceGuard;
    services.desktop = &desktop;
    services.renamer = &renamer;
    services.directoryLister = &directoryLister;
    services.help = &help;
    services.systemApi = &systemApi;
    services.clipboard = &clipboard;
    services.fontDialog = &fontDialog;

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
