#include "platform/platform_services.h"

namespace qm {

PlatformServices::PlatformServices(const QString &wmfPlayer)
    : m_pictureLoader(0, 0, wmfPlayer)
    , m_services{
          .messageBoxes = &m_messageBoxes,
          .pointer = &m_pointer,
          .sound = &m_sound,
          .renamer = &m_renamer,
          .systemApi = &m_systemApi,
          .help = &m_help,
          .directoryLister = &m_directoryLister,
          .clock = &m_clock,
          .userNames = &m_userNames,
          .instanceGuard = &m_instanceGuard,
          .desktop = &m_desktop,
          .documentFiles = &m_documentFiles,
          .clipboard = &m_clipboard,
          .fontDialog = &m_fontDialog,
          .printer = &m_printer,
          .printerSetup = &m_printerSetup,
          .printClock = &m_printClock,
          .fileDialogs = &m_fileDialogs,
          .pictureLoader = &m_pictureLoader,
          .directoryProbe = &m_directoryProbe,
          .renameJournal = &m_renameJournal,
          .lastBatch = &m_renameJournal,
      }
{
}

} // namespace qm
