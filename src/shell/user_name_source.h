#pragma once
// The name of the logged-on user, as the platform reports it.

#include <QString>
#include <optional>

namespace qm {

class UserNameSource
{
public:
    virtual ~UserNameSource() = default;
    // The user's login name; empty optional when the platform cannot tell.
    virtual std::optional<QString> userName() = 0;
};

} // namespace qm
