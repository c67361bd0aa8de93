#pragma once
// The ports of the start-up splash: the desktop it measures, the boxes it
// shows, the guard against a second copy and the start-up sound. The mode
// chooser and the About box use none.

namespace qm {

class DesktopMetrics;
class InstanceGuard;
class MessageBoxes;
class SoundPlayer;

struct SplashServices
{
    DesktopMetrics &desktop;
    MessageBoxes &messageBoxes;
    InstanceGuard &instanceGuard;
    SoundPlayer &sound;
};

} // namespace qm
