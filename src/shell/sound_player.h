#pragma once
// Playing a sound resource. The real adapter uses Qt Multimedia; without an
// audio device it stays silent.

#include <QString>

namespace qm {

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts the RIFF WAVE resource at resourcePath (":/sound/101.wav") and
    // returns at once. A sound still playing stops first. Nothing is reported
    // when the sound cannot be played.
    virtual void play(const QString &resourcePath) = 0;
};

} // namespace qm
