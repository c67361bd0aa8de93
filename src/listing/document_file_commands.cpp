#include "listing/document_file_commands.h"

#include "document/csv_writer.h"
#include "document/html_writer.h"
#include "listing/list_window_logic.h"
#include "printing/print_ports.h"
#include "printing/rtf_print.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QDir>
#include <QFileInfo>

namespace qm {

namespace {

// The message of a save or an open that failed: the headline, then what the
// failure says on a line of its own.
QString failureMessage(int headline, const Failure &failure)
{
    QString text = str(headline);
    if (const QString why = failure.text(); !why.isEmpty())
        text += QLatin1Char('\r') + why;
    return text;
}

} // namespace

std::optional<DocumentFormat> saveFormatForName(const QString &name)
{
    const QString last = name.right(3);
    if (last == QLatin1String("txt") || last == QLatin1String("TXT"))
        return DocumentFormat::PlainText;
    if (last == QLatin1String("rtf") || last == QLatin1String("RTF"))
        return DocumentFormat::RichText;
    return std::nullopt;
}

namespace fileText {
QString exportFilter()
{
    return str(sid::ExportCsvFilter) + QStringLiteral("|*.csv|") + str(sid::ExportHtmlFilter)
         + QStringLiteral("|*.html;*.htm");
}
} // namespace fileText

DocumentFormat exportFormatFor(const QString &name, int filterIndex)
{
    const QString lower = QFileInfo(name).fileName().toLower();
    if (lower.endsWith(QLatin1String(".csv")))
        return DocumentFormat::Csv;
    if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        return DocumentFormat::Html;
    return filterIndex == 2 ? DocumentFormat::Html : DocumentFormat::Csv;
}

int exportFilterIndex(DocumentFormat format)
{
    return format == DocumentFormat::Html ? 2 : 1;
}

QString withExportEnding(const QString &name, DocumentFormat format)
{
    const QString ending = format == DocumentFormat::Html ? QStringLiteral(".html") : QStringLiteral(".csv");
    const QFileInfo info(name);
    const QString base = info.fileName();
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    // A leading dot begins a hidden file's name, not its ending.
    const QString stem = dot > 0 ? base.left(dot) : base;
    const qsizetype baseAt = name.size() - base.size();
    return name.left(baseAt) + stem + ending;
}

bool DocumentFileCommands::hasListToWrite()
{
    if (m_ports.window.pictureView())
        return false;
    if (m_ports.document.textLength() == 0) {
        m_ports.boxes.show(fileText::listEmpty(), MsgButtons::Ok, MsgIcon::Information, fileText::nothingToSave());
        m_ports.view.focusDriveList();
        return false;
    }
    return true;
}

void DocumentFileCommands::save()
{
    if (!hasListToWrite())
        return;
    const FileDialogRequest request{fileText::saveFilter(), fileText::kSaveFilterIndex, m_fileName,
                                    DocumentFileDialogs::kOverwritePrompt | DocumentFileDialogs::kHideReadOnly};
    const std::optional<QString> chosen = m_ports.dialogs.showSave(request);
    if (!chosen || chosen->isEmpty())
        return;
    m_fileName = *chosen;

    const std::optional<DocumentFormat> format = saveFormatForName(*chosen);
    if (!format) {
        // Nothing is written; the user must not leave believing it was.
        m_ports.boxes.show(str(sid::SaveEndingNotSaved), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (!confirmSaveTarget(*chosen) || !mayReplace(*chosen) || !mayChangeNames(*format))
        return;
    if (const Result<void> saved = m_ports.store.save(*chosen, *format); !saved) {
        m_ports.boxes.show(failureMessage(sid::SaveFailed, saved.error()), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    if (!m_fileLosingContent.isEmpty() && QDir::cleanPath(*chosen) == m_fileLosingContent)
        m_fileLosingContent.clear(); // the file now holds what the document holds
}

// The save dialog proposes the name of the file just opened, so Save and
// the dialog's own Yes would replace a file that held pictures or tables
// with the bare list. That is asked once, No being the default.
bool DocumentFileCommands::mayReplace(const QString &path)
{
    if (m_fileLosingContent.isEmpty() || QDir::cleanPath(path) != m_fileLosingContent)
        return true;
    return m_ports.boxes.show(str(sid::SaveOverLosesContent), MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation,
                              str(sid::ContentWouldBeLost))
        == MsgAnswer::Yes;
}

// Names are bytes on disk, and RTF holds characters: a name that is not
// UTF-8 would be saved with U+FFFD for its bytes, and match no file. A text
// save keeps them. That is asked, No being the default.
bool DocumentFileCommands::mayChangeNames(DocumentFormat format)
{
    if (!m_ports.store.losesNameBytes(format))
        return true;
    return m_ports.boxes.show(str(sid::SaveChangesNameBytes).arg(QChar(QChar::ReplacementCharacter)),
                              MsgButtons::YesNoDefaultNo, MsgIcon::Exclamation, str(sid::NamesWouldChange))
        == MsgAnswer::Yes;
}

bool DocumentFileCommands::confirmSaveTarget(const QString &path)
{
    // The file dialog has asked whether to replace an existing file; what it
    // cannot tell is a file that is read-only, or no file at all.
    const SaveTarget target = m_ports.store.inspect(path);
    if (!isWritableKind(target.kind)) {
        m_ports.boxes.show(str(sid::SaveNotAFile).arg(path, describeSaveTarget(target)), MsgButtons::Ok,
                           MsgIcon::Critical);
        return false;
    }
    if (target.readOnly)
        return m_ports.boxes.show(str(sid::SaveReadOnlyQuestion).arg(path), MsgButtons::YesNoDefaultNo,
                                  MsgIcon::Exclamation, str(sid::SaveReadOnlyTitle))
            == MsgAnswer::Yes;
    return true;
}

void DocumentFileCommands::exportList()
{
    if (!hasListToWrite())
        return;
    // The name exported to last, else the name saved or opened last with
    // the ending of the type chosen last.
    const DocumentFormat lastFormat = m_exportFilterIndex == 2 ? DocumentFormat::Html : DocumentFormat::Csv;
    const QString proposed = !m_exportName.isEmpty() ? m_exportName
                           : m_fileName.isEmpty()    ? QString()
                                                     : withExportEnding(m_fileName, lastFormat);
    const FileDialogRequest request{fileText::exportFilter(), m_exportFilterIndex, proposed,
                                    DocumentFileDialogs::kOverwritePrompt | DocumentFileDialogs::kHideReadOnly};
    const std::optional<ExportChoice> chosen = m_ports.dialogs.showExport(request);
    if (!chosen || chosen->fileName.isEmpty())
        return;
    const QString &path = chosen->fileName;
    const DocumentFormat format = exportFormatFor(path, chosen->filterIndex);
    m_exportName = path;
    m_exportFilterIndex = exportFilterIndex(format);
    if (!confirmSaveTarget(path) || !mayReplace(path))
        return;

    // The names' bytes that are not UTF-8 are written as escapes: nothing
    // is lost, so nothing is asked.
    Result<void> written;
    if (format == DocumentFormat::Csv) {
        written = m_ports.store.write(path, CsvWriter());
    } else {
        const HtmlPage page{str(sid::ExportPageTitle),
                            RTFPRINT::headerFacts(m_ports.clock.timeText(), m_ports.clock.dateText()),
                            languageTag(strings().language()), m_ports.listHasHeading && m_ports.listHasHeading()};
        written = m_ports.store.write(path, HtmlWriter(page));
    }
    if (!written) {
        m_ports.boxes.show(failureMessage(sid::ExportFailed, written.error()), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    if (!m_fileLosingContent.isEmpty() && QDir::cleanPath(path) == m_fileLosingContent)
        m_fileLosingContent.clear(); // what it held is gone now
}

void DocumentFileCommands::open()
{
    if (m_ports.window.pictureView())
        return;
    // Fixed flags: the read-only box shows and starts unticked every time.
    const FileDialogRequest request{fileText::openFilter(), 1, QString(), 0};
    const OpenChoice choice = m_ports.dialogs.showOpen(request);
    m_fileName = choice.fileName;
    if (!choice.fileName.toUpper().endsWith(QLatin1String(".RTF"))) {
        if (choice.fileName.isEmpty())
            return;
        if (m_ports.boxes.show(fileText::openAnyway(), MsgButtons::YesNo, MsgIcon::Question, fileText::mayNotBeRtf())
            != MsgAnswer::Yes)
            return;
    }
    const Result<LoadedFile> loaded = m_ports.store.load(choice.fileName);
    if (!loaded) {
        // The reader knows why (a FIFO, a device, no rights): say it.
        m_ports.boxes.show(failureMessage(sid::OpenFailed, loaded.error()), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    m_fileLosingContent = loaded->droppedContent ? QDir::cleanPath(choice.fileName) : QString();
    if (choice.readOnly)
        m_ports.document.setLocked(true);
    m_ports.view.processEvents();
    m_ports.view.showDocumentAndClear();
    m_ports.list.startHistoryAtLoad();
}

void DocumentFileCommands::close()
{
    m_ports.list.clearList();
}

} // namespace qm
