#pragma once
// The platform's adapters as the windows receive them. main.cpp creates the
// real ones; tests hand in fakes. A window passes the same services on to the
// windows it opens. Add a member here for each new port a window needs.

namespace qm {

class MessageBoxes;
class MousePointer;
class SoundPlayer;
class FileRenamer;
class SystemApi;
class HelpViewer;
class DirectoryLister;
class ClipboardPort;
class FontDialogPort;

struct AppServices
{
    MessageBoxes *messageBoxes = nullptr;
    MousePointer *pointer = nullptr;
    SoundPlayer *sound = nullptr;
    FileRenamer *renamer = nullptr;
    SystemApi *systemApi = nullptr;
    HelpViewer *help = nullptr;
    DirectoryLister *directoryLister = nullptr;
    class UserNameSource *userNames = nullptr;
    class InstanceGuard *instanceGuard = nullptr;
    class DesktopMetrics *desktop = nullptr;
    ClipboardPort *clipboard = nullptr;
    FontDialogPort *fontDialog = nullptr;
};

} // namespace qm
