#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loop as Ogg Vorbis files in content/sounds/.

The sounds are made, not recorded, so the repository carries their recipe; run this script again after
changing one. Each is synthesised as mono 16-bit 22 050 Hz, then encoded with oggenc (Debian's
vorbis-tools) at quality 2: the music loop is 67 KB instead of 756 KB of WAV.
"""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def note(freq, seconds, volume=0.5, shape="sine", attack=0.005, release=0.08):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        phase = (freq * t) % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * phase)
        elif shape == "square":
            v = 1.0 if phase < 0.5 else -1.0
            v *= 0.4
        elif shape == "triangle":
            v = 4 * abs(phase - 0.5) - 1
        else:
            v = 0.0
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if t > seconds - release:
            env *= max(0.0, (seconds - t) / release)
        out.append(v * env * volume)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def offset(track, seconds):
    return silence(seconds) + track


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    path = os.path.join(OUT, name + ".ogg")
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples))
        # A fixed stream serial number keeps the files the same from run to run.
        subprocess.run(["oggenc", "--quiet", "-q", "2", "--serial", "1", "-o", path, wav], check=True)
    print("wrote", os.path.relpath(path))


def main():
    os.makedirs(OUT, exist_ok=True)
    c5, e5, g5, c6 = 523.25, 659.25, 783.99, 1046.5
    # Start: a quick rising arpeggio.
    write("start_game", concat(note(c5, 0.09, shape="triangle"), note(e5, 0.09, shape="triangle"),
                                   note(g5, 0.09, shape="triangle"), note(c6, 0.25, shape="triangle")))
    # Win: arpeggio into a held major chord.
    chord = mix(note(c5, 0.8, 0.3), note(e5, 0.8, 0.3), note(g5, 0.8, 0.3), note(c6, 0.8, 0.2, release=0.5))
    write("win_game", concat(note(g5, 0.1, shape="square"), note(c6, 0.12, shape="square"), chord))
    # Lose: a falling minor line.
    write("lose_game", concat(note(392.0, 0.18, shape="triangle"), note(311.1, 0.18, shape="triangle"),
                                  note(261.6, 0.5, shape="triangle", release=0.3)))
    # Click: a short tick.
    write("click", note(1800, 0.03, 0.6, shape="square", attack=0.001, release=0.02))
    # Collect: a bright two-step blip for money.
    write("collect", concat(note(1318.5, 0.04, 0.4, shape="square", release=0.01),
                                note(1760.0, 0.08, 0.4, shape="square", release=0.05)))
    # Reject: a low double buzz for a purchase that cannot be made.
    write("reject", concat(note(196.0, 0.07, 0.5, shape="square", release=0.02), silence(0.03),
                               note(155.6, 0.12, 0.5, shape="square", release=0.06)))
    # Upgrade: a quick upward sweep of three notes.
    write("upgrade", concat(note(g5, 0.05, 0.4, shape="triangle", release=0.02),
                                note(c6, 0.05, 0.4, shape="triangle", release=0.02),
                                note(1568.0, 0.12, 0.4, shape="triangle", release=0.08)))
    # Chunk complete: a bright chime over a fifth, held while the camera moves on.
    write("chunk_complete", concat(note(e5, 0.08, 0.35, shape="triangle"),
                                       mix(note(c6, 0.6, 0.3, release=0.4), note(g5, 0.6, 0.25, release=0.4))))
    # Ball hit: a soft pop.
    random.seed(7)
    pop = [math.sin(2 * math.pi * (300 - 200 * i / 800) * i / RATE) * (1 - i / 800) * 0.6 for i in range(800)]
    write("ball_hit", pop)
    # Music: an eight-bar loop (bass and a light melody), seamless at its ends.
    beat = 60.0 / 112  # 112 beats per minute
    bass_line = [130.81, 130.81, 174.61, 196.0]  # C C F G, one bar each, four beats
    melody = [523.25, 587.33, 659.25, 783.99, 659.25, 587.33, 523.25, 392.0]
    bars = []
    for bar in range(8):
        root = bass_line[bar % 4]
        bass = concat(*[note(root, beat, 0.35, shape="triangle", release=0.05) for _ in range(4)])
        mel = concat(note(melody[bar], beat * 2, 0.15, release=0.3), note(melody[(bar + 2) % 8], beat * 2, 0.12,
                                                                          release=0.3))
        bars.append(mix(bass, mel))
    write("music_loop", concat(*bars))


if __name__ == "__main__":
    main()
