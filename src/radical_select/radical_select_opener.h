#pragma once
// How a list window opens Radical Select without depending on its window:
// the program gives the real opener, which holds Radical Select's own ports,
// tests one that records.

class QWidget;

namespace qm {

class ListWindowLink;

class RadicalSelectOpener
{
public:
    virtual ~RadicalSelectOpener() = default;
    // Opens Radical Select modally over parent, working for list; returns
    // when it has gone.
    virtual void open(ListWindowLink &list, QWidget *parent) = 0;
};

} // namespace qm
