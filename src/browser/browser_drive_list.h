#pragma once
// The drive list of a browser: the mount points of the real file systems.

#include <QComboBox>

namespace qm {

class DirectoryLister;

class DriveListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveListBox(QWidget *parent = nullptr);

    void setLister(DirectoryLister *lister);
    // Reads the drives again.
    void reload();
    QString drive() const { return currentText(); }
    // Shows drive without announcing it; a drive not in the list is added.
    void setDrive(const QString &drive);

signals:
    // The user picked a drive (also the one already shown).
    void driveChosen(const QString &drive);

private:
    DirectoryLister *m_lister = nullptr;
};

} // namespace qm
