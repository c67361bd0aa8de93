#pragma once
// How a list window opens Radical Select without depending on its window:
// the program gives the real opener, tests one that records.

class QWidget;

namespace qm {

struct AppServices;
class ListWindowLink;

class RadicalSelectOpener
{
public:
    virtual ~RadicalSelectOpener() = default;
    // Opens Radical Select modally over parent, working for list with the
    // services of the window that opens it; returns when it has gone.
    virtual void open(const AppServices &services, ListWindowLink &list, QWidget *parent) = 0;
};

} // namespace qm
