#include "platform/posix_user_name.h"

#include "platform/file_name_codec.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace qm {

std::optional<QString> effectiveUserName()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    // A buffer too small for the entry is doubled, up to 1 MiB.
    for (; size <= (1L << 20); size *= 2) {
        std::vector<char> buffer(static_cast<size_t>(size));
        passwd entry{};
        passwd *found = nullptr;
        const int rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (rc == ERANGE)
            continue;
        if (rc != 0 || !found || !found->pw_name || !*found->pw_name)
            return std::nullopt;
        return decodeFileName(QByteArray(found->pw_name));
    }
    return std::nullopt;
}

} // namespace qm
