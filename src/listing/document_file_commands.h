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

#include <optional>

namespace qm {

class ListWindowLogic;

// The format for a chosen name: exactly "txt"/"TXT" or "rtf"/"RTF" at its
// end; any other ending (also "Txt") saves nothing.
std::optional<DocumentFormat> saveFormatForName(const QString &name);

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
} // namespace fileText

class DocumentFileCommands
{
public:
    explicit DocumentFileCommands(const DocumentFilePorts &ports) : m_ports(ports) {}

    void save();   // Command5, savess, toolbar "b"
    void open();   // openss
    void close();  // newss: Clear List

    // The name the shared dialog proposes next.
    const QString &dialogFileName() const { return m_fileName; }

    // The opened file that held content the document does not keep, until
    // it is saved over or another file is opened; empty when there is none.
    const QString &fileLosingContent() const { return m_fileLosingContent; }

private:
    // Whether a save may go ahead: nothing there, a regular file, or a
    // read-only one the user has agreed to replace.
    bool confirmSaveTarget(const QString &path);
    bool mayReplace(const QString &path);
    bool mayChangeNames(DocumentFormat format);

    DocumentFilePorts m_ports;
    QString m_fileName;
    QString m_fileLosingContent;
};

} // namespace qm
