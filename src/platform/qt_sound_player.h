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

    // The effect of the last play(); empty before the first.
    const QSoundEffect *effect() const { return m_effect.get(); }

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace qm
