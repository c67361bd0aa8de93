// quillmark-sound: the start-up sound through Qt Multimedia, in a module of
// its own that the program loads when it first plays a sound, after the
// splash has shown: Qt Multimedia and what it links (the sound server's
// client, the audio codecs, Qt Network) then cost nothing before it.

#include "shell/sound_player.h"

#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class SoundEffectPlayer : public qm::SoundPlayer
{
public:
    void play(const QString &resourcePath) override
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
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT qm::SoundPlayer *qm_make_sound_player()
{
    return new SoundEffectPlayer;
}

// The effect behind the player, for the tests: a QSoundEffect, or null
// before the first sound.
extern "C" Q_DECL_EXPORT QObject *qm_sound_effect(qm::SoundPlayer *player)
{
    return static_cast<SoundEffectPlayer *>(player)->m_effect.get();
}
