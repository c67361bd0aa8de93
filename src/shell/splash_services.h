#pragma once
// The ports of the start-up splash: the desktop it measures, the boxes it
// shows, the guard against a second copy, the start-up sound, and the opener
// of the main windows for the mode chooser it opens. The About box uses none.

namespace qm {

class DesktopMetrics;
class InstanceGuard;
class MainWindowOpener;
class MessageBoxes;
class SoundPlayer;

struct SplashServices
{
    DesktopMetrics &desktop;
    MessageBoxes &messageBoxes;
    InstanceGuard &instanceGuard;
    SoundPlayer &sound;
    MainWindowOpener &mainWindows;
};

} // namespace qm
