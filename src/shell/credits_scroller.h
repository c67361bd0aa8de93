#pragma once
// The About box's credits: the lines of the list and the rule that scrolls
// them upwards through the viewport and lets them re-enter from below.

#include <QStringList>
#include <QtGlobal>

namespace qm {

// The 24 lines of the credits list: three empty lines, the heading, a rule,
// then ten credits lines.
QStringList aboutCredits();

class CreditsScroller
{
public:
    // Twips the About box's list moves per tick: its timer delivers every
    // tick.
    static constexpr int kStep = 1;

    // Once the list's top stands this far above the viewport, it jumps to
    // kWrapTo below it.
    static constexpr qint16 kWrapAt = 5000;
    static constexpr qint16 kWrapTo = -2500;

    // step: twips per tick; it must divide kWrapAt.
    explicit CreditsScroller(int step = kStep);

    int step() const { return m_step; }
    qint16 offset() const { return m_offset; }
    // The list's top relative to the viewport, in twips.
    int listTop() const { return m_listTop; }

    // One timer tick: advance, place the list, wrap at kWrapAt. Returns the
    // list's new top.
    int tick();
    // Back to the start, as a fresh box.
    void reset();

private:
    qint16 m_step;
    qint16 m_offset = 0;
    int m_listTop = 0;
};

} // namespace qm
