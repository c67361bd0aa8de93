#pragma once
// A machine whose free memory the test decides: none told (the default,
// loads go in unchecked), or so many bytes, and from some question on none.

#include "document/memory_headroom.h"

namespace qm::test {

class FakeMemoryHeadroom : public MemoryHeadroom
{
public:
    explicit FakeMemoryHeadroom(std::optional<qint64> room = std::nullopt) : room(room) {}
    std::optional<qint64> headroom() const override
    {
        ++asked;
        if (noneFrom > 0 && asked >= noneFrom)
            return 0;
        return room;
    }
    std::optional<qint64> room;
    // From this question on (1 for the first), nothing is left; 0: never.
    int noneFrom = 0;
    mutable int asked = 0;
};

} // namespace qm::test
