#include "resources/media.h"

#include <QtCore/qglobal.h>

// Q_INIT_RESOURCE must be used outside any namespace; registering once is
// enough for the life of the program.
static void registerMediaResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(media);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace qm {

void initMediaResources()
{
    registerMediaResources();
}

} // namespace qm
