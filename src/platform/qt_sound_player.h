#pragma once
// Sounds through Qt Multimedia. Without an audio device it stays silent.

#include "shell/sound_player.h"

#include <memory>

class QSoundEffect;

namespace qm {

class QtSoundPlayer : public SoundPlayer
{
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    void play(const QString &resourcePath) override;

    // While held, a sound to play waits, the last one asked for, and plays
    // on release: the audio system (its libraries' set-up, the connection to
    // the sound server) then costs nothing before the first window shows.
    void hold();
    void release();

    // The effect of the last play(); empty before the first.
    const QSoundEffect *effect() const { return m_effect.get(); }

private:
    void start(const QString &resourcePath);

    std::unique_ptr<QSoundEffect> m_effect;
    bool m_held = false;
    QString m_waiting;
};

} // namespace qm
