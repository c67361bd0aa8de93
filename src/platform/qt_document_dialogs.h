#pragma once
// The save and open dialogs of the list window: Qt's own file dialog (not
// the desktop's), so that the open dialog can carry a read-only box, which
// Qt's dialogs lack.

#include "listing/document_file_commands.h"

#include <QStringList>

namespace qm {

// A "description|pattern|..." filter as Qt's name filters, one per pair,
// matching either case as the original's dialogs did ("*.*" matches every
// name); the descriptions show unchanged.
QStringList qtNameFilters(const QString &filter);

class QtDocumentDialogs : public DocumentFileDialogs
{
public:
    std::optional<QString> showSave(const FileDialogRequest &request) override;
    OpenChoice showOpen(const FileDialogRequest &request) override;
    std::optional<ExportChoice> showExport(const FileDialogRequest &request) override;
};

// The ending a filter's type gives a name without one: its first pattern's
// ("*.html;*.htm" gives "html"), or nothing for "*.*".
QString defaultSuffixOf(const QString &patterns);

} // namespace qm
