#pragma once
// The ports of the list window and of the windows it opens: the shell's
// boxes, pointer, help and user name, its browser's lister, the clipboard and
// font dialog of its document, the document's files and their dialogs, the
// memory it may take, the
// printer with its setup and the header's clock, the picture loader,
// Radical Select's opener and the system information.

#include "sysinfo/system_info_services.h"

namespace qm {

class ClipboardPort;
class DirectoryLister;
class DocumentFileDialogs;
class DocumentFiles;
class FontDialogPort;
class MemoryHeadroom;
class HelpViewer;
class MessageBoxes;
class MousePointer;
class PictureLoader;
class PrintClock;
class PrinterDevice;
class PrinterSetupPort;
class RadicalSelectOpener;
class UserNameSource;

struct ListWindowServices
{
    MessageBoxes &messageBoxes;
    MousePointer &pointer;
    HelpViewer &help;
    UserNameSource &userNames;
    DirectoryLister &directoryLister;
    ClipboardPort &clipboard;
    FontDialogPort &fontDialog;
    DocumentFiles &documentFiles;
    // What the document may still take, asked before large loads and
    // insertions and between their steps.
    MemoryHeadroom &memory;
    DocumentFileDialogs &fileDialogs;
    PrinterDevice &printer;
    PrinterSetupPort &printerSetup;
    PrintClock &printClock;
    PictureLoader &pictureLoader;
    // Radical Select's window holds its own ports; this window hands it
    // only the link to itself.
    RadicalSelectOpener &radicalSelect;
    SystemInfoServices systemInfo;
};

} // namespace qm
