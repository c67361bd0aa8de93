#include "listing/listing_text.h"

#include "shell/visible_text.h"

namespace qm {

QString listingLine(const QString &directory, const QString &fileName, bool includePath)
{
    // Written as the file list shows it, so that a name holding a line feed
    // stays one line of the document.
    if (!includePath)
        return escapedControlCharacters(fileName);
    // A directory at the root already ends with the separator.
    if (directory.endsWith(QLatin1Char('/')))
        return escapedControlCharacters(directory + fileName);
    return escapedControlCharacters(directory + QLatin1Char('/') + fileName);
}

} // namespace qm
