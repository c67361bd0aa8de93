#pragma once
// The splash's services for its tests: a fake desktop (1024 x 768 without a
// task bar unless the test says otherwise), boxes that log what they showed,
// the guard against a second copy, the sound player and the opener of the
// main windows.

#include "common/fake_shell_ports.h"
#include "shell/main_window_opener.h"
#include "shell/splash_services.h"

#include <QStringList>

#include <functional>

namespace qm::test {

// The main windows as the chooser asks for them: every request recorded
// ("list", "renamer"); then onList or onRenamer, if given, opens the window.
class RecordingMainWindowOpener : public MainWindowOpener
{
public:
    QStringList calls;
    std::function<void()> onList, onRenamer;
    void openList() override
    {
        calls << QStringLiteral("list");
        if (onList)
            onList();
    }
    void openRenamer() override
    {
        calls << QStringLiteral("renamer");
        if (onRenamer)
            onRenamer();
    }
};

struct FakeSplashServices
{
    OrderedMessageBoxes boxes;
    FakeSoundPlayer sound;
    FakeInstanceGuard guard;
    FakeDesktop desktop;
    RecordingMainWindowOpener opener;

    SplashServices services()
    {
        return {.desktop = desktop, .messageBoxes = boxes, .instanceGuard = guard, .sound = sound, .mainWindows = opener};
    }
};

} // namespace qm::test
