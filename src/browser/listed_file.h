#pragma once
// A listed file: one row of what Add to List and Radical Select put into a
// list, before it is text. The directory and the name are kept as the disk
// has them (browser/listing_format.h makes them text); the facts are there
// only when they were asked for.

#include "browser/file_facts.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

class DirectoryLister;

struct ListedFile
{
    QString directory; // the rows of one directory share one text
    QString name;
    FileFacts facts; // facts.known says which were read
};

// The files names[rows[i]] of directory as rows, in the order of rows, with
// the facts asked for read through lister. With none asked nothing is read
// and lister may be null; a file gone since it was listed keeps its row,
// without facts.
QList<ListedFile> listedFiles(const QString &directory, const QStringList &names, const QList<int> &rows,
                              FileFactSet facts, DirectoryLister *lister);

} // namespace qm
