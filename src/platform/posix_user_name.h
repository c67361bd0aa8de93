#pragma once
// The logged-on user: the passwd entry of the effective user.

#include "shell/user_name_source.h"

namespace qm {

class PosixUserName : public UserNameSource
{
public:
    std::optional<QString> userName() override;
};

} // namespace qm
