#pragma once
// The rename window's services for its tests: fakes of the shell's ports and
// of the lister and the system's facts; the renamer is the real one, working
// in the tests' temporary directories. A test gives real adapters, or the
// probe and the journal the window may go without, in services({...}).

#include "common/fake_shell_ports.h"
#include "common/fake_window_ports.h"
#include "platform/posix_file_renamer.h"
#include "renamer/rename_window_services.h"
#include "sysinfo/fake_system_api.h"

namespace qm::test {

struct FakeRenameWindowServices
{
    OrderedMessageBoxes boxes;
    CountingPointer pointer;
    RecordingHelpViewer help;
    ScriptedLister lister;
    PosixFileRenamer renamer;
    FakeSystemApi systemApi;

    // What a test gives in place of the fakes above, and the optional ports.
    struct Instead
    {
        DirectoryLister *directoryLister = nullptr;
        FileRenamer *renamer = nullptr;
        SystemApi *systemApi = nullptr;
        OptionalDirectoryProbe directoryProbe = std::nullopt;
        std::optional<RenameHistory> history = std::nullopt;
        std::optional<RenameRecipes> recipes = std::nullopt;
    };

    RenameWindowServices services() { return services(Instead{}); }
    RenameWindowServices services(const Instead &instead)
    {
        return {
            .messageBoxes = boxes,
            .pointer = pointer,
            .help = help,
            .directoryLister = instead.directoryLister ? *instead.directoryLister : lister,
            .renamer = instead.renamer ? *instead.renamer : renamer,
            .systemInfo = {.systemApi = instead.systemApi ? *instead.systemApi : systemApi},
            .directoryProbe = instead.directoryProbe,
            .history = instead.history,
            .recipes = instead.recipes,
        };
    }
};

} // namespace qm::test
