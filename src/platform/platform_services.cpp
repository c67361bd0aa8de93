#include "platform/platform_services.h"

namespace qm {

PlatformServices::PlatformServices(const QString &wmfPlayer)
    : m_pictureLoader(0, 0, wmfPlayer)
{
}

SplashServices PlatformServices::splash(MainWindowOpener &mainWindows)
{
    return {
        .desktop = m_desktop,
        .messageBoxes = m_messageBoxes,
        .instanceGuard = m_instanceGuard,
        .sound = m_sound,
        .mainWindows = mainWindows,
    };
}

SystemInfoServices PlatformServices::systemInfo() { return {.systemApi = m_systemApi}; }

RadicalSelectServices PlatformServices::radicalSelect()
{
    return {
        .directoryLister = m_directoryLister,
        .messageBoxes = m_messageBoxes,
        .pointer = m_pointer,
        .clock = m_clock,
    };
}

ListWindowServices PlatformServices::listWindow(RadicalSelectOpener &radicalSelect)
{
    return {
        .messageBoxes = m_messageBoxes,
        .pointer = m_pointer,
        .help = m_help,
        .userNames = m_userNames,
        .directoryLister = m_directoryLister,
        .clipboard = m_clipboard,
        .fontDialog = m_fontDialog,
        .documentFiles = m_documentFiles,
        .memory = m_memory,
        .fileDialogs = m_fileDialogs,
        .printer = m_printer,
        .printerSetup = m_printerSetup,
        .printClock = m_printClock,
        .pictureLoader = m_pictureLoader,
        .radicalSelect = radicalSelect,
        .systemInfo = systemInfo(),
    };
}

RenameWindowServices PlatformServices::renameWindow()
{
    return {
        .messageBoxes = m_messageBoxes,
        .pointer = m_pointer,
        .help = m_help,
        .directoryLister = m_directoryLister,
        .renamer = m_renamer,
        .systemInfo = systemInfo(),
        .directoryProbe = m_directoryProbe,
        .history = RenameHistory{.journal = m_renameJournal, .lastBatch = m_renameJournal},
        .recipes = RenameRecipes{.pictureDates = m_pictureDates, .presets = m_presetFiles},
    };
}

} // namespace qm
