#pragma once
// The one fixture of services for window tests: a fake of every shell port
// and the browser's lister, wired into `services`. A test that wants a real
// adapter, or a job port (renamer, system facts), sets it in a copy:
//   FakeServices f;
//   AppServices s = f.services;
//   s.renamer = &realRenamer;
// Ports left out are the do-nothing ones of AppServices.

#include "common/fake_message_boxes.h"
#include "common/fake_shell_ports.h"
#include "common/fake_window_ports.h"
#include "platform/steady_clock.h"
#include "shell/app_services.h"

namespace qm::test {

struct FakeServices
{
    OrderedMessageBoxes boxes;
    CountingPointer pointer;
    FakeSoundPlayer sound;
    FakeUserNames userNames;
    FakeInstanceGuard guard;
    FakeDesktop desktop;
    RecordingHelpViewer help;
    ScriptedLister lister;
    SteadyClock clock;
    const AppServices services{
        .messageBoxes = &boxes,
        .pointer = &pointer,
        .sound = &sound,
        .help = &help,
        .directoryLister = &lister,
        .clock = &clock,
        .userNames = &userNames,
        .instanceGuard = &guard,
        .desktop = &desktop,
    };

    FakeServices() = default;
    FakeServices(const FakeServices &) = delete;
    FakeServices &operator=(const FakeServices &) = delete;
};

} // namespace qm::test
