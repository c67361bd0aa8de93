#pragma once
// The splash's services for its tests: a fake desktop (1024 x 768 without a
// task bar unless the test says otherwise), boxes that log what they showed,
// the guard against a second copy and the sound player.

#include "common/fake_shell_ports.h"
#include "shell/splash_services.h"

namespace qm::test {

struct FakeSplashServices
{
    OrderedMessageBoxes boxes;
    FakeSoundPlayer sound;
    FakeInstanceGuard guard;
    FakeDesktop desktop;

    SplashServices services()
    {
        return {.desktop = desktop, .messageBoxes = boxes, .instanceGuard = guard, .sound = sound};
    }
};

} // namespace qm::test
