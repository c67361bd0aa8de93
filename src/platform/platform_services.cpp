#include "platform/platform_services.h"

namespace qm {

PlatformServices::PlatformServices()
    : m_services{
          .messageBoxes = &m_messageBoxes,
          .pointer = &m_pointer,
          .sound = &m_sound,
          .renamer = &m_renamer,
          .systemApi = &m_systemApi,
          .help = &m_help,
          .directoryLister = &m_directoryLister,
          .userNames = &m_userNames,
          .instanceGuard = &m_instanceGuard,
          .desktop = &m_desktop,
          .clipboard = &m_clipboard,
          .fontDialog = &m_fontDialog,
          .pictureLoader = &m_pictureLoader,
      }
{
}

} // namespace qm
