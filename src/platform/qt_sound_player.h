#pragma once
// Sounds through Qt Multimedia, in the module quillmark-sound that is loaded
// on the first sound played. Without an audio device, or without the module,
// it stays silent.

#include "shell/sound_player.h"

#include <QString>

#include <memory>

class QObject;

namespace qm {

class QtSoundPlayer : public SoundPlayer
{
public:
    // module: the path of quillmark-sound; empty: found from the program's
    // own directory (beside it in the build tree, libexec/quillmark/ when installed).
    explicit QtSoundPlayer(const QString &module = QString());
    ~QtSoundPlayer() override;
    void play(const QString &resourcePath) override;

    // While held, a sound to play waits, the last one asked for, and plays
    // on release: the audio system (its libraries' set-up, the connection to
    // the sound server) then costs nothing before the first window shows.
    void hold();
    void release();

    // The QSoundEffect of the last play(); null before the first, or when
    // the module could not be loaded.
    const QObject *effect() const;

    static QString defaultModule();

private:
    void start(const QString &resourcePath);

    QString m_module;
    bool m_loadFailed = false;
    std::unique_ptr<SoundPlayer> m_player;
    QObject *(*m_effectOf)(SoundPlayer *) = nullptr;
    bool m_held = false;
    QString m_waiting;
};

} // namespace qm
