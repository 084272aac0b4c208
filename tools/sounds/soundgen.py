#!/usr/bin/env python3
"""Generates the game's sound clips as 16-bit mono WAV files in assets/sounds/.

Every clip is synthesised from a fixed recipe (tones, envelopes, seeded noise), so
running this again gives byte-identical files. Run: python3 tools/sounds/soundgen.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")


def envelope(i, n, attack=0.005, release=0.05):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(seconds, freqs, volume=0.5, decay=0.0, attack=0.005, release=0.05, shape="sine"):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for f in freqs:
            phase = (t * f) % 1.0
            if shape == "sine":
                v += math.sin(2 * math.pi * phase)
            elif shape == "square":
                v += 1.0 if phase < 0.5 else -1.0
            elif shape == "saw":
                v += 2.0 * phase - 1.0
        v /= max(1, len(freqs))
        if decay > 0:
            v *= math.exp(-t * decay)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def sweep(seconds, f0, f1, volume=0.5, release=0.05):
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += f / RATE
        out.append(math.sin(2 * math.pi * phase) * volume * envelope(i, n, 0.005, release))
    return out


def noise(seconds, volume=0.5, decay=0.0, seed=1, smooth=0.0):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        s = rng.uniform(-1.0, 1.0)
        last = last * smooth + s * (1.0 - smooth)
        v = last * volume * envelope(i, n, 0.002, 0.05)
        if decay > 0:
            v *= math.exp(-(i / RATE) * decay)
        out.append(v)
    return out


def engine_loop(seconds, base, harmonics, volume=0.45, seed=3):
    """A loopable engine hum: whole cycles of the base frequency plus a little rumble."""
    cycles = max(1, round(seconds * base))
    n = int(round(cycles * RATE / base))
    rng = random.Random(seed)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for k, amp in harmonics:
            v += amp * math.sin(2 * math.pi * base * k * t)
        v += 0.05 * rng.uniform(-1.0, 1.0)
        out.append(v * volume)
    return out


def swell(samples, peak=0.35):
    """Fades a sound in up to `peak` of its length and out after, like air rushing past."""
    n = len(samples)
    top = max(1, int(n * peak))
    return [v * (i / top if i < top else (n - i) / max(1, n - top)) for i, v in enumerate(samples)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


CLIPS = {
    "click": lambda: tone(0.05, [1800], 0.5, decay=60, release=0.01),
    "popup": lambda: sweep(0.16, 500, 1100, 0.45),
    "coin": lambda: concat(tone(0.07, [988], 0.45, release=0.01), tone(0.22, [1319], 0.45, decay=10)),
    "checkpoint": lambda: concat(tone(0.1, [784], 0.4), tone(0.1, [988], 0.4), tone(0.25, [1175], 0.4, decay=6)),
    "countdown_beep": lambda: tone(0.25, [660], 0.5, decay=4, shape="square"),
    "countdown_go": lambda: tone(0.6, [880, 1320], 0.5, decay=3, shape="square"),
    "mission_complete": lambda: concat(tone(0.15, [523], 0.4), tone(0.15, [659], 0.4), tone(0.15, [784], 0.4),
                                       tone(0.5, [1047, 784], 0.4, decay=3)),
    "mission_failed": lambda: concat(tone(0.25, [392], 0.4, shape="saw"), tone(0.5, [262], 0.4, decay=3, shape="saw")),
    "phone_ring": lambda: concat(tone(0.4, [440, 480], 0.4), silence(0.2), tone(0.4, [440, 480], 0.4)),
    "reward": lambda: concat(*[tone(0.06, [1200 + 150 * k], 0.35, release=0.01) for k in range(6)]),
    "car_engine": lambda: engine_loop(1.0, 55.0, [(1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15)]),
    "bike_engine": lambda: engine_loop(1.0, 80.0, [(1, 0.8), (2, 0.6), (3, 0.4), (5, 0.2)], seed=4),
    "skid": lambda: noise(0.8, 0.35, smooth=0.6, seed=5),
    "crash": lambda: concat(noise(0.6, 0.8, decay=6, seed=6), noise(0.3, 0.3, decay=10, smooth=0.8, seed=7)),
    "horn": lambda: tone(0.5, [400, 500], 0.45, shape="square"),
    "nitro": lambda: noise(0.9, 0.45, smooth=0.3, seed=8),
    "door": lambda: concat(noise(0.05, 0.7, decay=40, seed=9), tone(0.12, [120], 0.6, decay=25)),
    "footstep": lambda: noise(0.08, 0.5, decay=50, smooth=0.85, seed=10),
    "whoosh": lambda: swell(noise(0.7, 2.0, smooth=0.92, seed=11)),
    "shot": lambda: concat(noise(0.04, 0.95, decay=30, seed=12), noise(0.22, 0.5, decay=18, smooth=0.7, seed=13)),
    "punch": lambda: concat(noise(0.03, 0.6, decay=60, smooth=0.5, seed=14), tone(0.12, [90], 0.7, decay=30)),
    "jump": lambda: sweep(0.16, 260, 420, 0.4),
    "crouch": lambda: noise(0.18, 0.3, smooth=0.9, seed=15),
    "dog_jump": lambda: concat(sweep(0.07, 900, 1300, 0.5), silence(0.03), sweep(0.06, 1100, 800, 0.45)),
    "bark": lambda: concat(sweep(0.09, 700, 420, 0.6), silence(0.06), sweep(0.09, 700, 420, 0.6)),
}


def main():
    for name, make in CLIPS.items():
        write(name, make())
    print(f"wrote {len(CLIPS)} clips to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
