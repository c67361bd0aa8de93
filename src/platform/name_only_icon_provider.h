#pragma once
// Icons and type names for Qt's file dialogs and completers, decided by a
// file's name and the kind the directory listing already knows, never by its
// content: Qt's own provider reads each file to guess its type, which blocks
// for good on a file that blocks on read (/proc/kmsg, a stalled network file).

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

class QCompleter;
class QFileDialog;
class QWidget;

namespace qm {

class NameOnlyIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

    // The one provider the program's dialogs share.
    static NameOnlyIconProvider *instance();

private:
    QMimeDatabase m_mimeTypes;
};

// Gives the dialog's file model (and so its name completer) the provider.
void useNameOnlyIcons(QFileDialog &dialog);
// The same for a completer over a file system model, as Qt's dialogs make
// them; false when the completer has none.
bool useNameOnlyIcons(QCompleter &completer);
// Every such completer below a widget; how many there were.
int useNameOnlyIconsBelow(QWidget &widget);

} // namespace qm
