#include "browser/browser_drive_list.h"

#include "browser/directory_lister.h"

#include <QSignalBlocker>

namespace qm {

DriveListBox::DriveListBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit driveChosen(itemText(index));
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
    const QString shown = currentText();
    clear();
    if (m_lister)
        addItems(m_lister->drives());
    if (!shown.isEmpty())
        setDrive(shown);
}

void DriveListBox::setDrive(const QString &drive)
{
    const QSignalBlocker block(this);
    int index = findText(drive, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        addItem(drive);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace qm
