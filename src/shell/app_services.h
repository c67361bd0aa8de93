#pragma once
// The platform's adapters as the windows receive them. The program gets the
// real ones from PlatformServices (platform/platform_services.h), tests from
// FakeServices (tests/common/fake_services.h). A window passes the same
// services on to the windows it opens. Add a member here for each new port a
// window needs.
//
// The shell's ports are never null: one not given is a do-nothing
// implementation (no boxes, no pointer changes, silence, no help, no user
// name, no earlier copy, no desktop), so no caller checks for it. The ports
// of one job (renamer, directory lister, clock, system facts, document files,
// the list window's clipboard, font dialog, printer, file dialogs, picture
// loader and Radical Select's opener) have no such stand-in: the window that
// needs one says so where it is made.

namespace qm {

class MessageBoxes;
class MousePointer;
class SoundPlayer;
class FileRenamer;
class SystemApi;
class HelpViewer;
class DirectoryLister;
class ElapsedClock;
class RadicalSelectOpener;
class UserNameSource;
class InstanceGuard;
class DesktopMetrics;
class DocumentFiles;
class ClipboardPort;
class FontDialogPort;
class PrinterDevice;
class PrinterSetupPort;
class PrintClock;
class DocumentFileDialogs;
class PictureLoader;
class DirectoryProbe;
class RenameJournal;
class LastBatch;

MessageBoxes &doNothingMessageBoxes();
MousePointer &doNothingPointer();
SoundPlayer &doNothingSound();
HelpViewer &doNothingHelp();
UserNameSource &doNothingUserNames();
InstanceGuard &doNothingInstanceGuard();
DesktopMetrics &doNothingDesktop();

struct AppServices
{
    MessageBoxes *messageBoxes = &doNothingMessageBoxes();
    MousePointer *pointer = &doNothingPointer();
    SoundPlayer *sound = &doNothingSound();
    FileRenamer *renamer = nullptr;
    SystemApi *systemApi = nullptr;
    HelpViewer *help = &doNothingHelp();
    DirectoryLister *directoryLister = nullptr;
    ElapsedClock *clock = nullptr;
    UserNameSource *userNames = &doNothingUserNames();
    InstanceGuard *instanceGuard = &doNothingInstanceGuard();
    DesktopMetrics *desktop = &doNothingDesktop();
    // The list window's ports.
    DocumentFiles *documentFiles = nullptr;
    ClipboardPort *clipboard = nullptr;
    FontDialogPort *fontDialog = nullptr;
    // Opens Radical Select over it; the program's own opener is frmsearch's.
    RadicalSelectOpener *radicalSelect = nullptr;
    // The list window's printer, its setup dialog, the header's clock, and
    // the save and open dialogs.
    PrinterDevice *printer = nullptr;
    PrinterSetupPort *printerSetup = nullptr;
    PrintClock *printClock = nullptr;
    DocumentFileDialogs *fileDialogs = nullptr;
    PictureLoader *pictureLoader = nullptr;
    // The rename window's view of its directories, for the batch check
    // and the preview. Without it RENAME runs unchecked, entry by entry.
    DirectoryProbe *directoryProbe = nullptr;
    // The journal of rename runs and the last batch it keeps, for "Undo Last
    // Rename" and the recovery of a killed run. Without them nothing is
    // journaled and there is nothing to undo.
    RenameJournal *renameJournal = nullptr;
    LastBatch *lastBatch = nullptr;
};

} // namespace qm
