#include "platform/qt_sound_player.h"

#include <QSoundEffect>
#include <QUrl>

#include <utility>

namespace qm {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::hold()
{
    m_held = true;
}

void QtSoundPlayer::release()
{
    m_held = false;
    if (!m_waiting.isEmpty())
        start(std::exchange(m_waiting, QString()));
}

void QtSoundPlayer::play(const QString &resourcePath)
{
    if (m_held)
        m_waiting = resourcePath;
    else
        start(resourcePath);
}

void QtSoundPlayer::start(const QString &resourcePath)
{
    QString url = resourcePath;
    if (url.startsWith(QLatin1Char(':')))
        url.prepend(QLatin1String("qrc"));
    const QUrl source(url);
    if (!m_effect)
        m_effect = std::make_unique<QSoundEffect>();
    // A sound still playing stops before the new one starts.
    m_effect->stop();
    if (m_effect->source() != source)
        m_effect->setSource(source);
    m_effect->play();
}

} // namespace qm
