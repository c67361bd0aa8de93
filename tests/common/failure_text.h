#pragma once
// What a result's failure says, or nothing after a success: for the message
// of a check, which is worked out whether the check holds or not.

#include "shell/failure.h"

#include <QString>

namespace qm::test {

template <typename T>
QString failureText(const Result<T> &result)
{
    return result ? QString() : result.error().text();
}

} // namespace qm::test
