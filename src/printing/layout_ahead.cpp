#include "printing/layout_ahead.h"

#include <QPaintDevice>
#include <QTextLayout>
#include <QThread>

namespace qm {

namespace {

// Fonts are resolved for a device by its resolution alone; the thread must
// not ask the printer, which the other thread is drawing on.
class ResolutionDevice : public QPaintDevice
{
public:
    ResolutionDevice(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    int m_dpiX;
    int m_dpiY;
};

} // namespace

void layOutLines(QTextLayout &layout, const QTextOption &option, double width)
{
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

LayoutAhead::LayoutAhead() = default;

LayoutAhead::~LayoutAhead()
{
    stop();
}

QTextCharFormat LayoutAhead::ownCopy(const QTextCharFormat &format)
{
    QTextCharFormat copy;
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        copy.setProperty(it.key(), it.value());
    return copy;
}

bool LayoutAhead::add(std::vector<Job> jobs)
{
    if (jobs.empty())
        return true;
    if (m_noThread)
        return false;
    if (!m_thread) {
        m_stop = false;
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->start();
        if (!m_thread->isRunning() && !m_thread->isFinished()) {
            m_thread.reset();
            m_noThread = true;
            return false;
        }
    }
    {
        std::unique_lock lock(m_mutex);
        for (Job &job : jobs) {
            m_queued.insert(job.block);
            m_jobs.push_back(std::move(job));
        }
    }
    m_wake.notify_one();
    return true;
}

LaidParagraph LayoutAhead::take(int block)
{
    std::unique_lock lock(m_mutex);
    if (!m_queued.count(block))
        return {};
    m_ready.wait(lock, [&] { return m_done.count(block) != 0; });
    auto it = m_done.find(block);
    LaidParagraph paragraph = std::move(it->second);
    m_done.erase(it);
    m_queued.erase(block);
    return paragraph;
}

void LayoutAhead::discard(LaidParagraph paragraph)
{
    if (!paragraph.layout)
        return;
    if (!paragraph.ahead || !m_thread) {
        paragraph = {};
        return;
    }
    std::unique_lock lock(m_mutex);
    m_discarded.push_back(std::move(paragraph.layout));
}

void LayoutAhead::clear()
{
    std::map<int, LaidParagraph> dropped;
    {
        std::unique_lock lock(m_mutex);
        m_jobs.clear();
        m_queued.clear();
        ++m_generation;
        m_ready.wait(lock, [&] { return !m_busy; });
        dropped.swap(m_done);
    }
    // The layouts go while the thread whose fonts they use still runs.
    dropped.clear();
}

void LayoutAhead::stop()
{
    clear();
    if (!m_thread)
        return;
    {
        std::unique_lock lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    // The thread frees what was given back before it ends.
    m_thread->wait();
    m_thread.reset();
    // A layout finished between clear() and the stop was dropped by the
    // thread itself (its generation had passed).
}

void LayoutAhead::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
        if (!m_discarded.empty()) {
            std::vector<std::unique_ptr<QTextLayout>> discarded;
            discarded.swap(m_discarded);
            lock.unlock();
            discarded.clear();
            lock.lock();
        }
        if (m_stop)
            return;
        if (m_jobs.empty())
            continue;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        const int block = job.block;
        const std::uint64_t generation = m_generation;
        m_busy = true;
        lock.unlock();

        // As the page formatter lays out such a paragraph on its own thread:
        // the format resolved against the document's font for the device.
        // A paragraph that fails here (no memory) is left to the other thread.
        LaidParagraph paragraph;
        try {
            const ResolutionDevice device(job.dpiX, job.dpiY);
            const QFont font = job.format.font().resolve(QFont(job.base, &device));
            paragraph.layout = std::make_unique<QTextLayout>(job.text, font, &device);
            layOutLines(*paragraph.layout, job.option, job.width);
            paragraph.pen = job.pen;
            paragraph.ahead = true;
        } catch (...) {
            paragraph = {};
        }
        job = {};

        lock.lock();
        if (generation == m_generation) {
            m_done.emplace(block, std::move(paragraph));
        } else {
            lock.unlock();
            paragraph = {};
            lock.lock();
        }
        m_busy = false;
        m_ready.notify_all();
    }
}

} // namespace qm
