#include "platform/name_only_icon_provider.h"

#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QStyle>

namespace qm {

QIcon NameOnlyIconProvider::icon(IconType type) const
{
    QStyle *style = QApplication::style();
    switch (type) {
    case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
    case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
    case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
    case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
    case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
    case Folder: return style->standardIcon(QStyle::SP_DirIcon);
    case File: break;
    }
    return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isRoot())
        return icon(Drive);
    if (info.isDir())
        return icon(Folder);
    if (info.isFile()) {
        const QMimeType mime = m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        const QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
        if (!themed.isNull())
            return themed;
    }
    return icon(File);
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot() || info.isDir())
        return QAbstractFileIconProvider::type(info);  // "Drive", "Folder": no read
    if (!info.isFile())
        return QAbstractFileIconProvider::type(info);  // "Unknown" for pipes, sockets, devices
    const QMimeType mime = m_mimeTypes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

NameOnlyIconProvider *NameOnlyIconProvider::instance()
{
    static NameOnlyIconProvider provider;
    return &provider;
}

void useNameOnlyIcons(QFileDialog &dialog)
{
    dialog.setIconProvider(NameOnlyIconProvider::instance());
}

bool useNameOnlyIcons(QCompleter &completer)
{
    auto *model = qobject_cast<QFileSystemModel *>(completer.model());
    if (!model)
        return false;
    model->setIconProvider(NameOnlyIconProvider::instance());
    return true;
}

int useNameOnlyIconsBelow(QWidget &widget)
{
    int count = 0;
    for (QCompleter *completer : widget.findChildren<QCompleter *>())
        count += useNameOnlyIcons(*completer) ? 1 : 0;
    return count;
}

} // namespace qm
