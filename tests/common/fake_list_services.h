#pragma once
// The list window's own ports as fakes, for every test that opens the list
// window: wire() sets them into a copy of the shell's services. A test that
// wants a real adapter (a printer into a PDF file, the picture loader) sets
// it in what wire() returns. Documents go to real files.

#include "common/fake_print_ports.h"
#include "listing/fake_list_window.h"
#include "listing/fake_picture_view.h"
#include "platform/posix_document_files.h"
#include "shell/app_services.h"

namespace qm::test {

struct ListWindowFakes
{
    FakeClipboard clipboard;
    FakeFontDialog fontDialog;
    RecordingPrinter printer;
    RecordingPrinterSetup printerSetup;
    FixedClock clock;
    ScriptedFileDialogs fileDialogs;
    PosixDocumentFiles documentFiles;
    FakePictureLoader pictureLoader;

    AppServices wire(AppServices services)
    {
        services.clipboard = &clipboard;
        services.fontDialog = &fontDialog;
        services.printer = &printer;
        services.printerSetup = &printerSetup;
        services.printClock = &clock;
        services.fileDialogs = &fileDialogs;
        services.documentFiles = &documentFiles;
        services.pictureLoader = &pictureLoader;
        return services;
    }
};

} // namespace qm::test
