#include "shell/failure.h"

#include "resources/strings.h"

namespace qm {

QString Failure::text() const
{
    if (stringId == 0)
        return detail;
    const QString said = str(stringId);
    return detail.isEmpty() ? said : said + QLatin1Char('\r') + detail;
}

} // namespace qm
