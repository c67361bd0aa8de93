#include "browser/browser_coupling.h"

#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "browser/directory_lister.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>

namespace qm {

BrowserCoupling::BrowserCoupling(DriveListBox *drives, DirectoryTree *tree, FileListBox *files,
                                 QLineEdit *patternField, DirectoryLister *lister, QObject *parent)
    : QObject(parent)
    , m_drives(drives)
    , m_tree(tree)
    , m_files(files)
    , m_patternField(patternField)
    , m_lister(lister)
{
    connect(m_drives, &DriveListBox::driveChosen, this, &BrowserCoupling::chooseDrive);
    connect(m_tree, &DirectoryTree::pathChanged, this, [this](const QString &path) {
        m_files->setPath(path, m_tree->takeListing(path));
        m_drives->setDrive(m_lister->driveOf(path));
    });
    // While the tree waits for its next directory the file list shows none
    // of the last one; the drive list follows the tree when it is there.
    connect(m_tree, &DirectoryTree::movingChanged, this, [this](bool moving) {
        m_files->setWaiting(moving);
        if (!moving && !m_tree->path().isEmpty())
            m_drives->setDrive(m_lister->driveOf(m_tree->path()));
    });
    connect(m_files, &QAbstractItemView::clicked, this, [this] { m_files->setPath(m_tree->path()); });
    // A window without a pattern field (Radical Select) lists every file.
    if (m_patternField)
        connect(m_patternField, &QLineEdit::textChanged, m_files, &FileListBox::setPattern);
}

void BrowserCoupling::start(const QString &startPath)
{
    m_drives->setLister(m_lister);
    // The file list first, so that it takes the names the tree reads.
    m_files->blockSignals(true);
    if (m_patternField)
        m_files->setPattern(m_patternField->text());
    m_files->setLister(m_lister);
    m_files->blockSignals(false);
    m_tree->setLister(m_lister);
    m_tree->setPathOrAbove(QDir::cleanPath(QDir(startPath).absolutePath()));
    // A start on a disk that does not answer ends when the tree is there.
    if (m_tree->isMoving())
        return;
    m_files->setPath(m_tree->path());
    m_drives->setDrive(m_lister->driveOf(m_tree->path()));
}

void BrowserCoupling::chooseDrive(const QString &drive)
{
    m_tree->setPath(drive);  // an unreadable drive leaves the tree where it was
    // On its way, the drive list shows the drive chosen until the tree is there.
    if (!m_tree->isMoving())
        m_drives->setDrive(m_lister->driveOf(m_tree->path()));
}

} // namespace qm
