#pragma once
// What the browser shows of a directory: the rules behind the directory tree
// and the file list, apart from the widgets.

#include "browser/directory_lister.h"
#include "browser/file_pattern.h"

#include <QStringList>

namespace qm {

// Hidden entries are those whose name starts with a dot.
bool isHiddenName(const QString &name);

// Sorted without regard to case, then by the exact name, so that the order is
// total and the same on every run.
void sortNamesForDisplay(QStringList &names);

// The files of a listing that the pattern matches, hidden ones left out, sorted.
QStringList filesToShow(const DirectoryEntries &entries, const FilePattern &pattern);
// The names of sorted that the pattern matches, in the same order; sorted
// itself (shared, not copied) when the pattern matches every name.
QStringList matchingNames(const QStringList &sorted, const FilePattern &pattern);
// The subdirectories to show in the tree, hidden ones left out, sorted.
QStringList directoriesToShow(const DirectoryEntries &entries);

// Joins a directory and a name with one separator ("/" + "etc" is "/etc").
QString joinPath(const QString &directory, const QString &name);
// The directories from the root down to path, path included: "/a/b" gives
// "/", "/a", "/a/b". path is absolute and clean.
QStringList pathChain(const QString &path);

} // namespace qm
