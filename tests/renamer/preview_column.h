#pragma once
// A column of the preview of the new names, row by row, as its view shows
// it: what the window tests compare with the disk after RENAME.

#include "renamer/frmNewNames.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>

namespace qm::test {

inline QStringList column(const frmNewNames *preview, int c)
{
    QStringList out;
    const QAbstractItemModel *m = preview->tblNames->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, c).data().toString();
    return out;
}

} // namespace qm::test
