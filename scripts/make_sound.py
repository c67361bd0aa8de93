#!/usr/bin/env python3
"""Synthesises the start-up chime, src/resources/sound/101.wav.

A rising four-note arpeggio of bell-like tones (a few inharmonic partials,
each decaying exponentially, every partial doubled with a slightly detuned
twin for a gentle shimmer). Soft raised-cosine attacks keep the onsets from
clicking, and a closing taper makes the file end in true silence.

Standard library only and fully deterministic: running it again gives the
same bytes. Usage: scripts/make_sound.py [output.wav]
"""

import math
import os
import struct
import sys
import wave

RATE = 11025
SAMPLES = 40928          # 81856 bytes of 16-bit mono sample data (~3.7 s)
PEAK = 0.70              # normalised peak, about -3 dBFS: loud enough, never clipping
NYQUIST_GUARD = 0.45 * RATE

# Partials of one bell tone: (frequency ratio, relative amplitude, decay time in s).
# Ratios near a struck bar/bell; the upper ones die away quickly.
PARTIALS = (
    (1.000, 1.00, 1.10),
    (2.000, 0.32, 0.75),
    (2.756, 0.20, 0.45),
    (4.070, 0.08, 0.25),
)
DETUNE_HZ = 0.9          # twin partial offset: slow beating instead of a static sine
TWIN_LEVEL = 0.35

# (start time in s, fundamental in Hz, loudness): G5, C6, E6, G6, a final C7.
NOTES = (
    (0.00, 783.99, 0.80),
    (0.17, 1046.50, 0.75),
    (0.34, 1318.51, 0.70),
    (0.51, 1567.98, 0.70),
    (0.80, 2093.00, 0.45),
)
ATTACK_S = 0.008         # raised-cosine onset
TAIL_S = 0.45            # closing taper so the last samples are exactly zero


def render():
    buf = [0.0] * SAMPLES
    attack = int(ATTACK_S * RATE)
    for start, fundamental, loudness in NOTES:
        first = int(round(start * RATE))
        for ratio, amp, decay in PARTIALS:
            freq = fundamental * ratio
            if freq + DETUNE_HZ >= NYQUIST_GUARD:
                continue  # would fold back as an off-key alias
            # Higher notes ring a little shorter, as small bells do.
            tau = decay * (784.0 / fundamental) ** 0.35
            for twin_freq, twin_amp in ((freq, 1.0), (freq + DETUNE_HZ, TWIN_LEVEL)):
                w = 2.0 * math.pi * twin_freq / RATE
                a = loudness * amp * twin_amp
                for n in range(SAMPLES - first):
                    t = n / RATE
                    env = math.exp(-t / tau)
                    if env < 1e-5:
                        break
                    if n < attack:
                        env *= 0.5 - 0.5 * math.cos(math.pi * n / attack)
                    buf[first + n] += a * env * math.sin(w * n)

    tail = int(TAIL_S * RATE)
    for i in range(tail):
        k = SAMPLES - tail + i
        buf[k] *= 0.5 + 0.5 * math.cos(math.pi * (i + 1) / tail)

    peak = max(abs(v) for v in buf)
    scale = PEAK * 32767.0 / peak
    return [int(round(v * scale)) for v in buf]


def write(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    assert len(data) == 2 * SAMPLES
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "src", "resources", "sound", "101.wav")
    path = sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(default)
    samples = render()
    write(path, samples)
    print("%s: %d samples, peak %d" % (path, len(samples), max(abs(s) for s in samples)))


if __name__ == "__main__":
    main()
