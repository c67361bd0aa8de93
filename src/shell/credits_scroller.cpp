#include "shell/credits_scroller.h"

#include <stdexcept>

namespace qm {

QStringList aboutCredits()
{
    // Credits wording, kept together here.
    const QStringList credits = {
        QStringLiteral("German translation: Katrin Vollmer"),
        QStringLiteral("Spanish translation: Tomas Ibarra"),
        QStringLiteral("Swedish translation: Linnea Dahlgren"),
        QStringLiteral("Programming: Henrik Solberg"),
        QStringLiteral("Additional programming: Mara Ostendorf"),
        QStringLiteral("Thanks to: the Lakeside testers"),
        QStringLiteral("Support: support@example.org"),
        QStringLiteral("Graphics: Jonas Feldmann"),
        QStringLiteral("Contact: info@example.org"),
        QStringLiteral("Web: www.example.org"),
    };
    QStringList lines = {QString(), QString(), QString(),
                         QString(25, QLatin1Char(' ')) + QStringLiteral("Credits"),
                         QString(60, QLatin1Char('-'))};
    for (int i = 0; i < credits.size(); ++i) {
        // The last line follows the one before directly.
        if (i < credits.size() - 1)
            lines << QString();
        lines << credits.at(i);
    }
    return lines;
}

CreditsScroller::CreditsScroller(int step) : m_step(static_cast<qint16>(step))
{
    if (step <= 0 || kWrapAt % step != 0)
        throw std::invalid_argument("scroll step must divide the wrap offset");
}

int CreditsScroller::tick()
{
    // 16-bit offset: the wrap keeps it far from overflowing, since every
    // accepted step divides kWrapAt.
    m_offset = static_cast<qint16>(m_offset + m_step);
    m_listTop = -m_offset;
    if (m_offset == kWrapAt)
        m_offset = kWrapTo;
    return m_listTop;
}

void CreditsScroller::reset()
{
    m_offset = 0;
    m_listTop = 0;
}

} // namespace qm
