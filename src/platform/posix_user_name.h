#pragma once
// The logged-on user: the passwd entry of the effective user.

#include "shell/user_name_source.h"

namespace qm {

// The name in the effective user's passwd entry, decoded like a file name
// (the bytes are the system's, not text of a known encoding); empty optional
// when there is no entry or its name is empty. The one reader of the entry:
// the user name source and the system facts both ask it.
std::optional<QString> effectiveUserName();

class PosixUserName : public UserNameSource
{
public:
    std::optional<QString> userName() override { return effectiveUserName(); }
};

} // namespace qm
