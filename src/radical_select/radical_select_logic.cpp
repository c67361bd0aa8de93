#include "radical_select/radical_select_logic.h"

#include "browser/directory_lister.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"
#include "shell/visible_text.h"

#include <algorithm>

namespace qm {

namespace {

// The texts of the run that are not in the string table.
namespace text {
const QString searching = QStringLiteral("Searching . . . ");
const QString join = QStringLiteral(": ");
const QString seconds = QStringLiteral(" seconds");
const QString files = QStringLiteral(" files");
// A count of one says so: "1 file", "1 second".
const QString second = QStringLiteral(" second");
const QString file = QStringLiteral(" file");
} // namespace text

} // namespace

QString generalNumber(double value, const QLocale &locale)
{
    // Single precision, as the time is kept, and seven significant digits:
    // 1.5 stays 1.5 and 0.1 does not become 0.100000001.
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(float(value)), 'G', 7);
}

QString timeTakenText(double seconds, const QLocale &locale)
{
    const QString number = generalNumber(seconds, locale);
    return str(sid::TimeTaken) + text::join + number
         + (number == QLatin1String("1") ? text::second : text::seconds);
}

QString searchingText(const QString &directory)
{
    return text::searching + escapedControlCharacters(directory);
}

QString unreadableText(std::int64_t directories)
{
    if (directories <= 0)
        return QString();
    return QLatin1Char('\r') + str(sid::DirectoriesUnreadable, {directories});
}

QString transferenceText(std::int64_t files, std::int64_t unreadableDirectories)
{
    return str(sid::FileTransference) + text::join + QString::number(files) + (files == 1 ? text::file : text::files)
         + unreadableText(unreadableDirectories);
}

RadicalSelectLogic::RadicalSelectLogic(const RadicalSelectPorts &ports, QLocale locale)
    : m_ports(ports)
    , m_locale(std::move(locale))
{
}

RadicalSelectLogic::~RadicalSelectLogic() = default;

RadicalSelectLogic::Outcome RadicalSelectLogic::start()
{
    // The window runs during the walk, so Start can be pressed again there.
    if (m_walking)
        return Outcome::Ignored;
    m_walking = true;
    m_cancelled = false;
    SearchWindowPort &window = m_ports.window;
    const ElapsedClock &clock = m_ports.clock;

    m_ports.pointer.setWait();
    const double started = clock.milliseconds();
    const QString startDirectory = window.startDirectory();
    window.setStatusText(searchingText(startDirectory));
    // The walk runs on a thread of its own; this thread runs the window's
    // events at least every slice, whatever the disk does.
    m_walker = std::make_unique<RadicalWalkThread>(m_ports.lister, startDirectory);
    double lastShown = started;
    QString shownDirectory = startDirectory;
    while (!m_walker->waitUntilFinished(kEventSliceMs)) {
        window.processEvents();
        if (m_cancelled) {
            m_walker.reset();  // a stalled listing ends on its own; nothing of it is kept
            m_walking = false;
            m_ports.pointer.restore();
            window.close();
            return Outcome::Cancelled;
        }
        const double now = clock.milliseconds();
        if (now - lastShown >= kDisplaySliceMs) {
            if (QString directory = m_walker->currentDirectory(); directory != shownDirectory) {
                window.setStatusText(searchingText(directory));
                shownDirectory = std::move(directory);
            }
            lastShown = now;
        }
    }
    RadicalWalk &walk = m_walker->walk();
    // The label ends on the last directory listed, as the walk ends.
    if (const QString last = walk.lastDirectory(); last != shownDirectory)
        window.setStatusText(searchingText(last));

    const double seconds = (clock.milliseconds() - started) / 1000.0;
    window.setStatusText(timeTakenText(seconds, m_locale));
    window.showProgress();
    const std::int64_t count = walk.fileCount();
    if (count == 0) {
        const std::int64_t unreadable = walk.unreadableDirectoryCount();
        m_walker.reset();
        m_walking = false;
        m_ports.pointer.restore();
        m_ports.boxes.show(str(sid::NoFilesToSend) + unreadableText(unreadable), MsgButtons::Ok, MsgIcon::None);
        return Outcome::NothingFound;
    }

    window.setProgressMaximum(count);
    double lastProgress = clock.milliseconds() - kDisplaySliceMs;
    // The bar's end comes with the transfer that follows.
    QString collected = walk.collectedText([&](std::int64_t position) {
        const double now = clock.milliseconds();
        if (now - lastProgress >= kDisplaySliceMs) {
            window.setProgressValue(position);
            lastProgress = now;
        }
    });

    // Into the scratch box, replacing what it holds, then into the document
    // at its caret or over its selection: one change, one step of Undo.
    m_ports.list.setScratchText(collected);
    collected.clear();
    const std::int64_t unreadable = walk.unreadableDirectoryCount();
    m_walker.reset();
    // The transfer's progress shows in this window's bar, whose Cancel and
    // Esc stay live and call it off.
    const bool transferred = m_ports.list.blockTransfer([&](std::int64_t done, std::int64_t total) {
        const double now = clock.milliseconds();
        if (now - lastProgress >= kDisplaySliceMs && total > 0) {
            window.setProgressValue((count - 1) * std::min(done, total) / total);
            lastProgress = now;
        }
        window.processEvents();
        return !m_cancelled;
    });

    m_ports.pointer.restore();
    m_walking = false;
    if (!transferred) {
        // Called off by Cancel or Esc: nothing went in, and the window goes
        // as Cancel always makes it go.
        if (m_cancelled) {
            window.close();
            return Outcome::Cancelled;
        }
        // Nothing went in: no message says it did, and the window stays.
        return Outcome::NotTransferred;
    }
    window.setProgressValue(count - 1);
    m_ports.boxes.show(transferenceText(count, unreadable), MsgButtons::Ok, MsgIcon::Information, str(sid::Ok));
    window.close();
    return Outcome::Transferred;
}

void RadicalSelectLogic::cancel()
{
    if (m_walking) {
        m_cancelled = true;  // the walk sees it when the events it runs return
        return;
    }
    m_ports.window.close();
}

} // namespace qm
