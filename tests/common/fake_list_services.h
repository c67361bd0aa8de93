#pragma once
// The list window's own ports as fakes, for every test that opens the list
// window: wire() sets them into a copy of the shell's services. A test that
// wants a real adapter (a printer into a PDF file, the picture loader) sets
// it in what wire() returns. Documents go to real files.

#include "common/fake_print_ports.h"
#include "listing/fake_list_window.h"
#include "listing/fake_picture_view.h"
#include "platform/posix_document_files.h"
#include "radical_select/radical_select_opener.h"
#include "radical_select/radical_select_port.h"
#include "shell/app_services.h"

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
    void open(const AppServices &, ListWindowLink &list, QWidget *parent) override
    {
        parents << parent;
        directories << list.directory();
        if (onOpen)
            onOpen(list);
    }
};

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
    RecordingRadicalSelectOpener radicalSelect;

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
        services.radicalSelect = &radicalSelect;
        return services;
    }
};

} // namespace qm::test
