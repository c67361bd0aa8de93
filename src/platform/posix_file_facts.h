#pragma once
// The facts of files by statx, never through a symbolic link: the rows of
// the browser's lister and the renamer's numbering by date and size. Only
// what is asked for is asked of the file system.

#include "browser/file_facts.h"
#include "browser/listed_file.h"

#include <QList>

#include <optional>

namespace qm {

// The facts of name, relative to the open directory dirFd (AT_FDCWD: a
// path); nothing when the file cannot be read (gone, no rights).
std::optional<FileFacts> readFileFacts(int dirFd, const char *name, FileFactSet facts);

// Every row's facts: a run of rows of one directory through one descriptor
// of it, each with one statx; the type alone of many rows comes from the
// directory's own entries, which hold it.
void readFileFacts(QList<ListedFile> &rows, FileFactSet facts);

} // namespace qm
