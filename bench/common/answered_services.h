#pragma once
// The platform's services for a window, with message boxes (and, where a
// benchmark counts them, a lister or the file dialogs) of the benchmark's
// own, so that no round waits for a click.

#include "listing/list_window_services.h"
#include "radical_select/radical_select_services.h"
#include "renamer/rename_window_services.h"

namespace qm::bench {

inline RenameWindowServices answeredBy(MessageBoxes &boxes, const RenameWindowServices &real,
                                       DirectoryLister *lister = nullptr)
{
    return {
        .messageBoxes = boxes,
        .pointer = real.pointer,
        .help = real.help,
        .directoryLister = lister ? *lister : real.directoryLister,
        .renamer = real.renamer,
        .systemInfo = real.systemInfo,
        .directoryProbe = real.directoryProbe,
        .history = real.history,
    };
}

inline RadicalSelectServices answeredBy(MessageBoxes &boxes, const RadicalSelectServices &real)
{
    return {
        .directoryLister = real.directoryLister,
        .messageBoxes = boxes,
        .pointer = real.pointer,
        .clock = real.clock,
    };
}

inline ListWindowServices answeredBy(MessageBoxes &boxes, DocumentFileDialogs &dialogs,
                                     const ListWindowServices &real)
{
    return {
        .messageBoxes = boxes,
        .pointer = real.pointer,
        .help = real.help,
        .userNames = real.userNames,
        .directoryLister = real.directoryLister,
        .clipboard = real.clipboard,
        .fontDialog = real.fontDialog,
        .documentFiles = real.documentFiles,
        .memory = real.memory,
        .fileDialogs = dialogs,
        .printer = real.printer,
        .printerSetup = real.printerSetup,
        .printClock = real.printClock,
        .pictureLoader = real.pictureLoader,
        .radicalSelect = real.radicalSelect,
        .systemInfo = real.systemInfo,
    };
}

} // namespace qm::bench
