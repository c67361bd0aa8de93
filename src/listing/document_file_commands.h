#pragma once
// Saving the document to a file and opening a file into it: the format by
// the name's last three characters, the file dialogs, the questions and the
// messages. The disk is reached through DocumentStore, the dialogs through
// DocumentFileDialogs.

#include "document/document_buffer.h"
#include "document/document_store.h"
#include "document/save_target.h"
#include "listing/list_window_port.h"
#include "shell/failure.h"
#include "shell/message_boxes.h"

#include <QString>

#include <functional>
#include <optional>

namespace qm {

class ListWindowLogic;
class PrintClock;

// The format for a chosen name: exactly "txt"/"TXT" or "rtf"/"RTF" at its
// end; any other ending (also "Txt") saves nothing.
std::optional<DocumentFormat> saveFormatForName(const QString &name);

// The format of an export to name, chosen in the export dialog as the
// filter filterIndex (1: CSV, 2: HTML): the name's own ending when it is
// one of the two (".csv"; ".html" or ".htm"; in any case), otherwise the
// type chosen.
DocumentFormat exportFormatFor(const QString &name, int filterIndex);
// The export dialog's filter of the format.
int exportFilterIndex(DocumentFormat format);
// name with its ending made the format's ("list.rtf" gives "list.csv").
QString withExportEnding(const QString &name, DocumentFormat format);

// A file dialog as the shared common dialog is prepared for it: the filter
// as description and pattern pairs separated by "|", the 1-based filter
// index, the proposed name and the flags.
struct FileDialogRequest
{
    QString filter;
    int filterIndex = 1;
    QString fileName;
    int flags = 0;
};

// What the export dialog gives back: the chosen name, and the type chosen
// as its 1-based filter index.
struct ExportChoice
{
    QString fileName;
    int filterIndex = 1;
};

struct OpenChoice
{
    QString fileName;     // empty when the user cancelled
    bool readOnly = false; // the read-only box was ticked
};

class DocumentFileDialogs
{
public:
    // Flag bits of the common dialog.
    static constexpr int kReadOnly = 1;
    static constexpr int kOverwritePrompt = 2;
    static constexpr int kHideReadOnly = 4;
    virtual ~DocumentFileDialogs() = default;
    // The chosen name, or nothing when the user cancelled.
    virtual std::optional<QString> showSave(const FileDialogRequest &request) = 0;
    virtual OpenChoice showOpen(const FileDialogRequest &request) = 0;
    // A save dialog titled as the export, whose type decides the format:
    // the name gets the chosen type's ending when the user gives it none.
    // Nothing when the user cancelled.
    virtual std::optional<ExportChoice> showExport(const FileDialogRequest &request) = 0;
};

// What the commands need of the window beyond the command states.
class DocumentFileWindow
{
public:
    virtual ~DocumentFileWindow() = default;
    virtual void focusDriveList() = 0;
    // Shows the document and the Clear List button Command3.
    virtual void showDocumentAndClear() = 0;
    virtual void processEvents() = 0;
};

struct DocumentFilePorts
{
    DocumentBuffer &document;   // RichTextBox2
    ListWindowPort &window;
    DocumentFileWindow &view;
    ListWindowLogic &list;
    MessageBoxes &boxes;
    DocumentFileDialogs &dialogs;
    DocumentStore &store;
    // The print header's clock: its time and date are an exported page's
    // caption.
    PrintClock &clock;
    // Whether the document's first line heads its columns (a list in
    // columns begins with one); none: it never does.
    std::function<bool()> listHasHeading = {};
};

namespace fileText {
inline QString saveFilter()
{
    return QStringLiteral("All Files (*.*)|*.*|RTF Files (*.rtf)|*.rtf|TXT Files (*.txt)|*.txt");
}
inline constexpr int kSaveFilterIndex = 2;
inline QString openFilter()
{
    return QStringLiteral("Rich Text File (*.rtf)|*.rtf|TXT Files (*.txt)|*.txt|All Files (*.*)|*.*");
}
inline QString listEmpty() { return QStringLiteral("Your list is empty."); }
inline QString nothingToSave() { return QStringLiteral("Nothing to save"); }
inline QString openAnyway() { return QStringLiteral("Do you want to open the file anyway?"); }
inline QString mayNotBeRtf() { return QStringLiteral("This May Not Be A Rich Text File"); }
// The export dialog's types, in the order of their filter indexes.
QString exportFilter();
} // namespace fileText

class DocumentFileCommands
{
public:
    explicit DocumentFileCommands(const DocumentFilePorts &ports) : m_ports(ports) {}

    void save();   // Command5, savess, toolbar "b"
    void open();   // openss
    void close();  // newss: Clear List
    // File > Export...: the document as CSV or as a web page, with the
    // save's rules for what it writes over.
    void exportList();

    // The name the shared dialog proposes next.
    const QString &dialogFileName() const { return m_fileName; }

    // The opened file that held content the document does not keep, until
    // it is saved over or another file is opened; empty when there is none.
    const QString &fileLosingContent() const { return m_fileLosingContent; }

private:
    // Not in picture view, and a list to write: an empty one is refused
    // with a message.
    bool hasListToWrite();
    // Whether a save may go ahead: nothing there, a regular file, or a
    // read-only one the user has agreed to replace.
    bool confirmSaveTarget(const QString &path);
    bool mayReplace(const QString &path);
    bool mayChangeNames(DocumentFormat format);

    DocumentFilePorts m_ports;
    QString m_fileName;
    // The export dialog's own: Save goes on proposing what it proposed.
    QString m_exportName;
    int m_exportFilterIndex = 1;
    QString m_fileLosingContent;
};

} // namespace qm
