#pragma once
// The ports of the rename window and of the windows it opens: the shell's
// boxes, pointer and help, its browser's lister, the renamer, the system
// information, and the two its safety net may go without.

#include "sysinfo/system_info_services.h"

#include <functional>
#include <optional>

namespace qm {

class DirectoryLister;
class PictureDates;
class PresetFiles;
class DirectoryProbe;
class FileRenamer;
class HelpViewer;
class LastBatch;
class MessageBoxes;
class MousePointer;
class RenameJournal;

// The view of the directories, for the batch check and the preview.
// Without it RENAME runs unchecked, entry by entry, and the preview does
// not know the names already on the disk.
using OptionalDirectoryProbe = std::optional<std::reference_wrapper<DirectoryProbe>>;

// The journal of rename runs and the last batch it keeps, for "Undo Last
// Rename" and the recovery of a killed run.
struct RenameHistory
{
    RenameJournal &journal;
    LastBatch &lastBatch;
};

// What name templates read and keep: the pictures' dates taken and the
// folder of the presets.
struct RenameRecipes
{
    PictureDates &pictureDates;
    PresetFiles &presets;
};

struct RenameWindowServices
{
    MessageBoxes &messageBoxes;
    MousePointer &pointer;
    HelpViewer &help;
    DirectoryLister &directoryLister;
    FileRenamer &renamer;
    SystemInfoServices systemInfo;
    OptionalDirectoryProbe directoryProbe = std::nullopt;
    // Without it nothing is journaled, there is nothing to undo and the
    // window has no "Undo Last Rename".
    std::optional<RenameHistory> history = std::nullopt;
    // Without it the Options menu has no "Name Template...", and a picture
    // counts by its date modified in the order by date taken.
    std::optional<RenameRecipes> recipes = std::nullopt;
};

} // namespace qm
