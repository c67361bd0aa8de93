#pragma once
// Stand-ins for the shell's ports where nobody is there to answer: no boxes
// (each answered with its default button), no pointer changes, silence, no
// help, no user name, no earlier copy, no desktop.

namespace qm {

class MessageBoxes;
class MousePointer;
class SoundPlayer;
class HelpViewer;
class UserNameSource;
class InstanceGuard;
class DesktopMetrics;

MessageBoxes &doNothingMessageBoxes();
MousePointer &doNothingPointer();
SoundPlayer &doNothingSound();
HelpViewer &doNothingHelp();
UserNameSource &doNothingUserNames();
InstanceGuard &doNothingInstanceGuard();
DesktopMetrics &doNothingDesktop();

} // namespace qm
