#pragma once
// The ports of Radical Select: its browser's lister, the boxes it shows, the
// pointer during the walk and the clock that times it.

namespace qm {

class DirectoryLister;
class ElapsedClock;
class MessageBoxes;
class MousePointer;

struct RadicalSelectServices
{
    DirectoryLister &directoryLister;
    MessageBoxes &messageBoxes;
    MousePointer &pointer;
    ElapsedClock &clock;
};

} // namespace qm
