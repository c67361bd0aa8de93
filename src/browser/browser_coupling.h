#pragma once
// Ties a browser's drive list, directory tree, file list and pattern field
// together: a drive moves the tree, the tree moves the file list, the
// pattern field filters it.

#include <QObject>

class QLineEdit;

namespace qm {

class DirectoryLister;
class DirectoryTree;
class DriveListBox;
class FileListBox;

class BrowserCoupling : public QObject
{
    Q_OBJECT
public:
    // patternField may be null: the file list then keeps its own pattern.
    BrowserCoupling(DriveListBox *drives, DirectoryTree *tree, FileListBox *files,
                    QLineEdit *patternField, DirectoryLister *lister, QObject *parent = nullptr);

    // Shows startPath (or the nearest readable directory above it).
    void start(const QString &startPath);

    // Choosing a drive: the tree moves there when the drive can be read; the
    // drive list then shows the drive of the directory the tree shows.
    void chooseDrive(const QString &drive);

private:
    DriveListBox *m_drives;
    DirectoryTree *m_tree;
    FileListBox *m_files;
    QLineEdit *m_patternField;
    DirectoryLister *m_lister;
};

} // namespace qm
