#pragma once
// Our own translations of what Qt's catalogues leave in English in the
// dialogs and texts the program shows, compiled in as Qt translation files.

#include <QString>

namespace qm {

// The resource holding our texts for a Qt catalogue name ("sv", "pt_BR");
// empty when we have none for it.
QString qtTextsFile(const QString &catalogue);

} // namespace qm
