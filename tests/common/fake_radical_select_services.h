#pragma once
// Radical Select's services for its tests: fakes of the boxes, the pointer
// and the lister, and the real steady clock. A test that walks the real disk
// gives its own lister in services({...}).

#include "common/fake_message_boxes.h"
#include "common/fake_window_ports.h"
#include "platform/steady_clock.h"
#include "radical_select/radical_select_services.h"

namespace qm::test {

struct FakeRadicalSelectServices
{
    FakeMessageBoxes boxes;
    CountingPointer pointer;
    ScriptedLister lister;
    SteadyClock clock;

    struct Instead
    {
        DirectoryLister *directoryLister = nullptr;
    };

    RadicalSelectServices services() { return services(Instead{}); }
    RadicalSelectServices services(const Instead &instead)
    {
        return {
            .directoryLister = instead.directoryLister ? *instead.directoryLister : lister,
            .messageBoxes = boxes,
            .pointer = pointer,
            .clock = clock,
        };
    }
};

} // namespace qm::test
