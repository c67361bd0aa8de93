#include "listing/listing_text.h"

namespace qm {

QString listingLine(const QString &directory, const QString &fileName, bool includePath)
{
    if (!includePath)
        return fileName;
    // A directory at the root already ends with the separator.
    if (directory.endsWith(QLatin1Char('/')))
        return directory + fileName;
    return directory + QLatin1Char('/') + fileName;
}

} // namespace qm
