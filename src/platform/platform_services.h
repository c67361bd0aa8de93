#pragma once
// The real adapters of every port, made once and owned here. The program and
// the preview tools take each window's services from one of these; it must
// outlive every window it served. Needs the QApplication.

#include "listing/list_window_services.h"
#include "platform/exiv2_picture_dates.h"
#include "platform/help_browser.h"
#include "platform/posix_directory_lister.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_document_files.h"
#include "platform/posix_file_renamer.h"
#include "platform/posix_memory_headroom.h"
#include "platform/posix_preset_files.h"
#include "platform/posix_rename_journal.h"
#include "platform/posix_system_api.h"
#include "platform/posix_user_name.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_desktop_metrics.h"
#include "platform/qt_document_dialogs.h"
#include "platform/qt_font_dialog.h"
#include "platform/qt_instance_guard.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_mouse_pointer.h"
#include "platform/qt_picture_loader.h"
#include "platform/qt_printer.h"
#include "platform/qt_sound_player.h"
#include "platform/steady_clock.h"
#include "platform/system_print_clock.h"
#include "radical_select/radical_select_services.h"
#include "renamer/rename_window_services.h"
#include "shell/splash_services.h"
#include "sysinfo/system_info_services.h"

namespace qm {

class PlatformServices
{
public:
    // wmfPlayer: the WMF player's path for tools outside the program's
    // directory; empty: the one beside the program.
    explicit PlatformServices(const QString &wmfPlayer = QString());
    PlatformServices(const PlatformServices &) = delete;
    PlatformServices &operator=(const PlatformServices &) = delete;

    // The main windows sit above the platform too: the program hands in
    // the opener of the two.
    SplashServices splash(MainWindowOpener &mainWindows);
    SystemInfoServices systemInfo();
    RadicalSelectServices radicalSelect();
    // Radical Select's window sits above the platform: the program makes
    // its opener from radicalSelect() and hands it in.
    ListWindowServices listWindow(RadicalSelectOpener &radicalSelect);
    RenameWindowServices renameWindow();

    MessageBoxes &messageBoxes() { return m_messageBoxes; }
    LastBatch &lastBatch() { return m_renameJournal; }
    QtSoundPlayer &soundPlayer() { return m_sound; }

private:
    QtMessageBoxes m_messageBoxes;
    QtMousePointer m_pointer;
    QtSoundPlayer m_sound;
    PosixUserName m_userNames;
    QtInstanceGuard m_instanceGuard;
    QtDesktopMetrics m_desktop;
    PosixFileRenamer m_renamer;
    PosixDirectoryLister m_directoryLister;
    SteadyClock m_clock;
    PosixDirectoryProbe m_directoryProbe;
    PosixRenameJournal m_renameJournal;
    Exiv2PictureDates m_pictureDates;
    PosixPresetFiles m_presetFiles;
    HelpBrowser m_help{&m_messageBoxes};
    PosixSystemApi m_systemApi;
    PosixDocumentFiles m_documentFiles;
    PosixMemoryHeadroom m_memory;
    QtClipboard m_clipboard;
    QtFontDialog m_fontDialog;
    QtPrinterDevice m_printer;
    QtPrinterSetup m_printerSetup{m_printer};
    SystemPrintClock m_printClock;
    QtDocumentDialogs m_fileDialogs;
    QtPictureLoader m_pictureLoader;
};

} // namespace qm
