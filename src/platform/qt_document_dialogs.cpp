#include "platform/qt_document_dialogs.h"

#include "platform/name_only_icon_provider.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace qm {

namespace {

QString eitherCase(const QString &pattern)
{
    if (pattern == QLatin1String("*.*"))
        return QStringLiteral("*");
    QString out;
    for (const QChar c : pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// Where the last dialog was left, as Qt's dialogs remember it.
QString &lastDirectory()
{
    static QString directory;
    return directory;
}

void prepare(QFileDialog &dialog, const FileDialogRequest &request)
{

    // The dialog was made listing "/" (see makeDialog); only with the icon
    // provider in place does it go where the user works.
    useNameOnlyIcons(dialog);
    dialog.setDirectory(lastDirectory().isEmpty() ? QDir::currentPath() : lastDirectory());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The pattern behind each description is ours; the user sees the
    // description as it stands.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = qtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex - 1));
    if (!request.fileName.isEmpty()) {
        const QFileInfo info(request.fileName);
        if (info.dir().exists())
            dialog.setDirectory(info.dir());
        dialog.selectFile(info.fileName());
    }
}

// A file dialog starts listing its directory as it is made, before an icon
// provider can be given: it starts at "/", whose entries are directories and
// never block, and prepare() moves it on.
std::unique_ptr<QFileDialog> makeDialog()
{
    return std::make_unique<QFileDialog>(QApplication::activeWindow(), QString(), QDir::rootPath());
}

void remember(const QFileDialog &dialog)
{
    lastDirectory() = dialog.directory().absolutePath();
}

} // namespace

QStringList qtNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << eitherCase(p.trimmed());
        out << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

std::optional<QString> QtDocumentDialogs::showSave(const FileDialogRequest &request)
{
    const std::unique_ptr<QFileDialog> made = makeDialog();
    QFileDialog &dialog = *made;
    dialog.setObjectName(QStringLiteral("CommonDialog1Save"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!(request.flags & kOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    remember(dialog);
    return dialog.selectedFiles().constFirst();
}

QString defaultSuffixOf(const QString &patterns)
{
    const QString first = patterns.section(QLatin1Char(';'), 0, 0).trimmed();
    const QString ending = first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
    if (ending.contains(QLatin1Char('*')) || ending.contains(QLatin1Char('?')))
        return QString();
    return ending;
}

std::optional<ExportChoice> QtDocumentDialogs::showExport(const FileDialogRequest &request)
{
    const std::unique_ptr<QFileDialog> made = makeDialog();
    QFileDialog &dialog = *made;
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setWindowTitle(str(sid::ExportTitle));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!(request.flags & kOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    prepare(dialog, request);
    // Each type's ending, in the order of the filters.
    const QStringList parts = request.filter.split(QLatin1Char('|'));
    QStringList suffixes;
    for (qsizetype i = 1; i < parts.size(); i += 2)
        suffixes << defaultSuffixOf(parts.at(i));
    const QStringList filters = dialog.nameFilters();
    int chosen = std::clamp(request.filterIndex, 1, int(std::max<qsizetype>(1, filters.size()))) - 1;
    // The chosen type gives a name typed without an ending its ending. Qt
    // changes the ending of a name typed with one to the new type's first
    // pattern, which matches either case here ("[hH][tT][mM][lL]"): that
    // becomes the ending itself.
    const auto follow = [&] {
        const QString suffix = suffixes.value(chosen);
        dialog.setDefaultSuffix(suffix);
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit || suffix.isEmpty())
            return;
        const QString typed = edit->text();
        for (const QString &other : std::as_const(suffixes)) {
            if (other.isEmpty())
                continue;
            for (const QString &ending : {QLatin1Char('.') + eitherCase(other), QLatin1Char('.') + other}) {
                if (typed.endsWith(ending, Qt::CaseInsensitive) && ending != QLatin1Char('.') + suffix) {
                    edit->setText(typed.left(typed.size() - ending.size()) + QLatin1Char('.') + suffix);
                    return;
                }
            }
        }
    };
    follow();
    // The filter as chosen is what its box shows: the patterns hidden.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &shown) {
        for (qsizetype i = 0; i < filters.size(); ++i) {
            if (filters.at(i) == shown || filters.at(i).startsWith(shown + QLatin1String(" ("))) {
                chosen = int(i);
                break;
            }
        }
        follow();
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    remember(dialog);
    return ExportChoice{dialog.selectedFiles().constFirst(), chosen + 1};
}

OpenChoice QtDocumentDialogs::showOpen(const FileDialogRequest &request)
{
    const std::unique_ptr<QFileDialog> made = makeDialog();
    QFileDialog &dialog = *made;
    dialog.setObjectName(QStringLiteral("CommonDialog1Open"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, request);
    // Made with the dialog, so it starts as the flags say at every opening.
    auto *readOnly = new QCheckBox(str(sid::OpenReadOnly), &dialog);
    readOnly->setObjectName(QStringLiteral("readOnlyBox"));
    readOnly->setChecked(request.flags & kReadOnly);
    readOnly->setVisible(!(request.flags & kHideReadOnly));
    if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
        grid->addWidget(readOnly, grid->rowCount(), 0, 1, grid->columnCount());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    remember(dialog);
    return OpenChoice{dialog.selectedFiles().constFirst(), readOnly->isChecked()};
}

} // namespace qm
