#pragma once
// Looks at what a save would write over, without opening it (a FIFO would
// wait, a device would be written): lstat, then stat through a link.

#include "document/save_target.h"

#include <QByteArray>

namespace qm {

// path as the bytes on disk. *resolved (when given) is where the bytes go:
// the path itself, or for a link the file it leads to.
SaveTarget inspectSaveTargetBytes(const QByteArray &path, QByteArray *resolved = nullptr);

} // namespace qm
