#pragma once
// What the window benchmarks time against: one clock for every figure, and
// the paint events of the widget the user looks at, so that a step ends when
// it has been painted, not when the call that asked for it returned.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace qm::bench {

// Milliseconds since the benchmark started.
inline double nowMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1e6;
}

// Counts the paint events of a widget that come once ready() holds (always,
// when it is not set), and when the last of them came.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *w) : m_widget(w) { w->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_widget && e->type() == QEvent::Paint && (!ready || ready())) {
            ++paints;
            lastMs = nowMs();
        }
        return false;
    }
    // Runs the event loop until a paint after `before`; false after timeoutMs.
    bool waitForPaint(int before, double timeoutMs = 600000)
    {
        const double start = nowMs();
        while (paints <= before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (nowMs() - start > timeoutMs)
                return false;
        }
        return true;
    }
    std::function<bool()> ready;
    int paints = 0;
    double lastMs = 0;

private:
    QWidget *m_widget;
};

} // namespace qm::bench
