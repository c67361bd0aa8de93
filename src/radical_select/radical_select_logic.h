#pragma once
// The rules of frmsearch below its widgets: the Start run (walk, time taken,
// transfer into the list window's document, the closing message), Cancel and
// Esc, and the texts the window shows.

#include "radical_select/radical_select_port.h"
#include "radical_select/radical_walk.h"
#include "radical_select/radical_walk_thread.h"

#include <QLocale>

#include <memory>

namespace qm {

class DirectoryLister;
class MessageBoxes;
class MousePointer;

// "Time Taken: 1.5 seconds" ("1 second" for one): the seconds in the general number format of
// locale (up to seven significant digits, its decimal separator, no
// trailing zeros, no group separators).
QString timeTakenText(double seconds, const QLocale &locale);
// The general number format alone.
QString generalNumber(double value, const QLocale &locale);
// "Searching . . . /home/anna", the directory shown escaped.
QString searchingText(const QString &directory);
// The line that says how many directories could not be read, after a CR;
// empty when none.
QString unreadableText(std::int64_t directories);
// "File Transference: 12 files" ("1 file" for one), and that line when
// directories could not be read.
QString transferenceText(std::int64_t files, std::int64_t unreadableDirectories = 0);

struct RadicalSelectPorts
{
    SearchWindowPort &window;
    ListWindowLink &list;
    DirectoryLister &lister;
    MessageBoxes &boxes;
    MousePointer &pointer;
    ElapsedClock &clock;
};

class RadicalSelectLogic
{
public:
    // How often the window runs during a walk (the walk is on its own thread),
    // and how often its label and progress bar are written: by the clock,
    // never per entry.
    static constexpr double kEventSliceMs = 10;
    static constexpr double kDisplaySliceMs = 40;

    enum class Outcome {
        Transferred,    // the paths are in the document; the window is closed
        NothingFound,   // the message was shown; the window stays open
        Cancelled,      // Cancel or Esc during the walk or the transfer: nothing inserted; closed
        NotTransferred, // the transfer was taken back (no memory): nothing inserted; open
        Ignored,        // Start during a walk: nothing happens
    };

    RadicalSelectLogic(const RadicalSelectPorts &ports, QLocale locale = QLocale::system());
    ~RadicalSelectLogic();

    // cmdgo.
    Outcome start();
    // Command1 and Esc: during a walk or its transfer, they stop at once (a
    // transfer is taken back) and the window closes when they have;
    // otherwise the window closes now.
    void cancel();
    bool walking() const { return m_walking; }

    // A walk is on its thread now (after Cancel, none is: what it finds is
    // dropped).
    bool walkInFlight() const { return m_walker != nullptr; }

private:
    RadicalSelectPorts m_ports;
    QLocale m_locale;
    std::unique_ptr<RadicalWalkThread> m_walker;
    bool m_walking = false;
    bool m_cancelled = false;
};

} // namespace qm
