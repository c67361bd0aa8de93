#include "browser/listed_file.h"

#include "browser/directory_lister.h"

namespace qm {

QList<ListedFile> listedFiles(const QString &directory, const QStringList &names, const QList<int> &rows,
                              FileFactSet facts, DirectoryLister *lister)
{
    QList<ListedFile> out;
    out.reserve(rows.size());
    for (const int row : rows)
        out.append(ListedFile{directory, names.at(row), {}});
    if (facts && lister)
        lister->readFacts(out, facts);
    return out;
}

} // namespace qm
