#pragma once
// Lays out the next paragraphs of a print on a thread of its own while the
// printer's thread draws and writes the pages before them: laying out is a
// third of the time of printing a long list, the PDF engine the rest.
// The thread sees nothing of the document: each job carries copies of what
// its layout needs, and the thread makes its fonts itself. The thread ends
// with this object, and every layout it made must be gone by then, since
// its fonts live in that thread's font cache.

#include <QFont>
#include <QPen>
#include <QString>
#include <QTextCharFormat>
#include <QTextOption>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QTextLayout;
class QThread;

namespace qm {

// A paragraph laid out for the page, and the pen it is drawn with.
struct LaidParagraph
{
    std::unique_ptr<QTextLayout> layout;
    QPen pen;
    // Laid out by the thread ahead, in that thread's memory.
    bool ahead = false;
};

// Breaks a paragraph into lines of the given width, one under the other.
void layOutLines(QTextLayout &layout, const QTextOption &option, double width);

class LayoutAhead
{
public:
    // A paragraph in one format that its font carries whole.
    struct Job
    {
        int block = 0;
        QString text;
        // Shares nothing with the document (see ownCopy).
        QTextCharFormat format;
        // The document's font; the thread only reads it.
        QFont base;
        QTextOption option;
        int dpiX = 0;
        int dpiY = 0;
        double width = 0;
        QPen pen;
    };

    LayoutAhead();
    ~LayoutAhead();
    LayoutAhead(const LayoutAhead &) = delete;
    LayoutAhead &operator=(const LayoutAhead &) = delete;

    // A format whose data no other thread touches: a format's font is
    // worked out on first use and kept inside it.
    static QTextCharFormat ownCopy(const QTextCharFormat &format);

    // Adds paragraphs in order of their numbers; false when no thread could
    // be started: the caller lays them out itself.
    bool add(std::vector<Job> jobs);
    // The paragraph's layout, waiting for it; no layout when it was not
    // added.
    LaidParagraph take(int block);
    // Gives a layout it made back to the thread to free: freeing another
    // thread's memory here costs more than laying it out did.
    void discard(LaidParagraph paragraph);
    // Forgets every job and drops every layout not taken; returns once the
    // thread has stopped working, so that nothing but this thread touches
    // the fonts afterwards (a PDF job embeds them when it ends).
    void clear();

private:
    // Clears and ends the thread.
    void stop();
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ready;
    std::deque<Job> m_jobs;
    // The paragraphs added and not taken: waiting, in work or done.
    std::set<int> m_queued;
    std::map<int, LaidParagraph> m_done;
    std::vector<std::unique_ptr<QTextLayout>> m_discarded;
    std::uint64_t m_generation = 0;
    bool m_stop = false;
    bool m_busy = false;
    bool m_noThread = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace qm
