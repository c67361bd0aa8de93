#pragma once
// The list window's services for its tests: a fake of every port it uses,
// documents in real files. A test that wants a real adapter or a fake of its
// own (a printer into a PDF file, the picture loader, Radical Select's real
// opener) gives it in services({...}); every port left out is the fake here.

#include "common/fake_print_ports.h"
#include "common/fake_shell_ports.h"
#include "common/fake_window_ports.h"
#include "document/fake_memory_headroom.h"
#include "listing/fake_list_window.h"
#include "listing/fake_picture_view.h"
#include "listing/list_window_services.h"
#include "platform/posix_document_files.h"
#include "radical_select/radical_select_opener.h"
#include "radical_select/radical_select_port.h"
#include "sysinfo/fake_system_api.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace qm::test {

// Radical Select as the list window asks for it: every request recorded
// with the window it opens over and the directory the link hands over; then
// onOpen, if given, works through the link as Radical Select would.
class RecordingRadicalSelectOpener : public RadicalSelectOpener
{
public:
    QList<QWidget *> parents;
    QStringList directories;
    std::function<void(ListWindowLink &)> onOpen;
    void open(ListWindowLink &list, QWidget *parent) override
    {
        parents << parent;
        directories << list.directory();
        if (onOpen)
            onOpen(list);
    }
};

struct FakeListWindowServices
{
    OrderedMessageBoxes boxes;
    CountingPointer pointer;
    RecordingHelpViewer help;
    FakeUserNames userNames;
    ScriptedLister lister;
    FakeClipboard clipboard;
    FakeFontDialog fontDialog;
    PosixDocumentFiles documentFiles;
    FakeMemoryHeadroom memory;
    ScriptedFileDialogs fileDialogs;
    RecordingPrinter printer;
    RecordingPrinterSetup printerSetup;
    FixedClock clock;
    FakePictureLoader pictureLoader;
    RecordingRadicalSelectOpener radicalSelect;
    FakeSystemApi systemApi;

    // What a test gives in place of the fakes above.
    struct Instead
    {
        MessageBoxes *messageBoxes = nullptr;
        MousePointer *pointer = nullptr;
        HelpViewer *help = nullptr;
        UserNameSource *userNames = nullptr;
        DirectoryLister *directoryLister = nullptr;
        FontDialogPort *fontDialog = nullptr;
        DocumentFiles *documentFiles = nullptr;
        MemoryHeadroom *memory = nullptr;
        PrinterDevice *printer = nullptr;
        PrinterSetupPort *printerSetup = nullptr;
        PictureLoader *pictureLoader = nullptr;
        RadicalSelectOpener *radicalSelect = nullptr;
        SystemApi *systemApi = nullptr;
    };

    ListWindowServices services() { return services(Instead{}); }
    ListWindowServices services(const Instead &instead)
    {
        return {
            .messageBoxes = instead.messageBoxes ? *instead.messageBoxes : boxes,
            .pointer = instead.pointer ? *instead.pointer : pointer,
            .help = instead.help ? *instead.help : help,
            .userNames = instead.userNames ? *instead.userNames : userNames,
            .directoryLister = instead.directoryLister ? *instead.directoryLister : lister,
            .clipboard = clipboard,
            .fontDialog = instead.fontDialog ? *instead.fontDialog : fontDialog,
            .documentFiles = instead.documentFiles ? *instead.documentFiles : documentFiles,
            .memory = instead.memory ? *instead.memory : memory,
            .fileDialogs = fileDialogs,
            .printer = instead.printer ? *instead.printer : printer,
            .printerSetup = instead.printerSetup ? *instead.printerSetup : printerSetup,
            .printClock = clock,
            .pictureLoader = instead.pictureLoader ? *instead.pictureLoader : pictureLoader,
            .radicalSelect = instead.radicalSelect ? *instead.radicalSelect : radicalSelect,
            .systemInfo = {.systemApi = instead.systemApi ? *instead.systemApi : systemApi},
        };
    }
};

} // namespace qm::test
