#include "browser/browser_drive_list.h"

#include "browser/directory_lister.h"
#include "shell/visible_text.h"

#include <QSignalBlocker>

namespace qm {

DriveListBox::DriveListBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit driveChosen(itemData(index).toString());
    });
}

void DriveListBox::setLister(DirectoryLister *lister)
{
    m_lister = lister;
    reload();
}

void DriveListBox::reload()
{
    const QSignalBlocker block(this);
    const QString shown = drive();
    clear();
    if (m_lister) {
        for (const QString &d : m_lister->drives())
            addDrive(d);
    }
    if (!shown.isEmpty())
        setDrive(shown);
}

void DriveListBox::setDrive(const QString &drive)
{
    const QSignalBlocker block(this);
    int index = findData(drive, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        addDrive(drive);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

QString DriveListBox::drive() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void DriveListBox::addDrive(const QString &drive)
{
    // Shown with its control characters escaped; chosen by its real name.
    addItem(escapedControlCharacters(drive), drive);
}

} // namespace qm
