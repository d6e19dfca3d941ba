#!/usr/bin/env python3
"""Figures for the game's short sound effects (8-bit unsigned mono WAV files).

  scripts/measure_sound.py bands FILE...
      length, peak, and the share of each file's energy above 1.5, 3 and
      4.5 kHz (from a plain DFT of the whole sound).
  scripts/measure_sound.py repeat FILE RATE SECONDS OUT.wav
      writes OUT.wav: FILE started RATE times a second for SECONDS, summed
      (what a burst of hits sounds like), for `sox OUT.wav -n spectrogram`.

Python 3 only.
"""
import math
import struct
import sys
import wave


def samples(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 1 or w.getnchannels() != 1:
            raise SystemExit(path + ": not 8-bit mono")
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    return rate, [(b - 128) / 128.0 for b in data]


def bands(paths):
    print("%-14s %7s %6s %8s %8s %8s" % ("file", "ms", "peak", ">1.5kHz", ">3kHz", ">4.5kHz"))
    for path in paths:
        rate, x = samples(path)
        n = len(x)
        power = []
        for k in range(n // 2 + 1):
            re = im = 0.0
            for i, v in enumerate(x):
                a = 2 * math.pi * k * i / n
                re += v * math.cos(a)
                im -= v * math.sin(a)
            power.append((k * rate / n, re * re + im * im))
        total = sum(p for _, p in power) or 1.0
        share = lambda f: sum(p for hz, p in power if hz > f) / total
        print("%-14s %7.1f %6.2f %7.1f%% %7.1f%% %7.1f%%" % (
            path.split("/")[-1], 1000.0 * n / rate, max(abs(v) for v in x),
            100 * share(1500), 100 * share(3000), 100 * share(4500)))


def repeat(path, rate_per_second, seconds, out):
    rate, x = samples(path)
    total = int(rate * seconds)
    mix = [0.0] * (total + len(x))
    step = rate / rate_per_second
    t = 0.0
    while t < total:
        start = int(t)
        for i, v in enumerate(x):
            mix[start + i] += v
        t += step
    peak = max(1.0, max(abs(v) for v in mix))
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(32767 * v / peak)) for v in mix))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "bands":
        bands(sys.argv[2:])
    elif len(sys.argv) == 6 and sys.argv[1] == "repeat":
        repeat(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]), sys.argv[5])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
