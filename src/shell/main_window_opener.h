#pragma once
// How the mode chooser opens the program's two main windows without
// depending on them: the program gives the real opener, tests one that
// records.

namespace qm {

class MainWindowOpener
{
public:
    virtual ~MainWindowOpener() = default;
    // Each opens its window (shown without waiting).
    virtual void openList() = 0;
    virtual void openRenamer() = 0;
};

} // namespace qm
