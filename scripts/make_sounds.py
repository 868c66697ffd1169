#!/usr/bin/env python3
"""Synthesizes the game's sounds into resources/Audio/ as 16-bit mono WAV files at 22.05 kHz.

Everything is made from sines, filtered noise and envelopes with fixed seeds, so every run writes the
same bytes: the shipped files are this script's output, and running it again must leave them unchanged.

    python3 scripts/make_sounds.py                  # writes every sound into resources/Audio/
    python3 scripts/make_sounds.py --out DIR        # somewhere else
    python3 scripts/make_sounds.py --only CardPlay  # some sounds only (names as listed by --list)
    python3 scripts/make_sounds.py --list

Only the Python standard library is used.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi

# The music bed peaks 3 dB under full scale; the effects 6 dB under the music, so that a chime over the
# bed never sounds louder than the bed's own swells by much, and nothing clips when several overlap.
MUSIC_PEAK = 10 ** (-3 / 20)
EFFECT_PEAK = MUSIC_PEAK * 10 ** (-6 / 20)


def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def note(name):
    """Frequency of a note such as "A4" or "F#3" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


def mix(target, signal, at_seconds, gain=1.0):
    """Adds `signal` into `target` from `at_seconds`, growing the target when needed."""
    start = samples(at_seconds)
    end = start + len(signal)
    if end > len(target):
        target.extend([0.0] * (end - len(target)))
    for i, value in enumerate(signal):
        target[start + i] += value * gain
    return target


def mix_circular(target, signal, at_sample, gain=1.0):
    """Adds `signal` into a loop buffer, wrapping past its end to its start (seamless loops)."""
    n = len(target)
    for i, value in enumerate(signal):
        target[(at_sample + i) % n] += value * gain


def trim_tail(signal, below_db=-50.0):
    """Cuts the tail where it has died away to `below_db` under the peak (notes are made generously long)."""
    floor = max(abs(v) for v in signal) * 10 ** (below_db / 20)
    end = len(signal)
    while end > 1 and abs(signal[end - 1]) < floor:
        end -= 1
    return signal[:end]


def normalize(signal, peak):
    top = max(abs(v) for v in signal)
    if top == 0:
        return signal
    scale = peak / top
    return [v * scale for v in signal]


def fade_edges(signal, fade_in=0.002, fade_out=0.010):
    """Short raised-cosine edges, so that no sound starts or stops with a click."""
    n = len(signal)
    a = min(samples(fade_in), n // 2)
    b = min(samples(fade_out), n // 2)
    out = list(signal)
    for i in range(a):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


class Biquad:
    """A second-order filter (the usual audio cookbook forms); its frequency may move while it runs."""

    def __init__(self, kind, frequency, q):
        self.kind = kind
        self.q = q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set_frequency(frequency)

    def set_frequency(self, frequency):
        w = TAU * min(frequency, RATE * 0.45) / RATE
        cos_w = math.cos(w)
        alpha = math.sin(w) / (2 * self.q)
        if self.kind == "lowpass":
            b0, b1, b2 = (1 - cos_w) / 2, 1 - cos_w, (1 - cos_w) / 2
        elif self.kind == "highpass":
            b0, b1, b2 = (1 + cos_w) / 2, -(1 + cos_w), (1 + cos_w) / 2
        elif self.kind == "bandpass":
            b0, b1, b2 = alpha, 0.0, -alpha
        else:
            raise ValueError("unknown filter " + self.kind)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = b0 / a0, b1 / a0, b2 / a0
        self.a1, self.a2 = -2 * cos_w / a0, (1 - alpha) / a0

    def run(self, signal, frequency_at=None, block=32):
        out = []
        for i, x in enumerate(signal):
            if frequency_at is not None and i % block == 0:
                self.set_frequency(frequency_at(i / len(signal)))
            y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
            self.x2, self.x1 = self.x1, x
            self.y2, self.y1 = self.y1, y
            out.append(y)
        return out


def filtered(signal, kind, frequency, q=0.707, frequency_at=None):
    return Biquad(kind, frequency, q).run(signal, frequency_at)


def envelope(signal, attack, decay, hold=0.0):
    """Linear attack, an optional hold, then an exponential decay with time constant `decay`."""
    a = max(1, samples(attack))
    h = samples(hold)
    out = []
    for i, v in enumerate(signal):
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        else:
            g = math.exp(-(i - a - h) / (decay * RATE))
        out.append(v * g)
    return out


def tone(frequency, seconds, partials=((1.0, 1.0, None),), attack=0.004, decay=0.3, vibrato=0.0,
         glide_to=None):
    """A sum of partials (ratio, amplitude, own decay or None for the note's decay) with an envelope.

    `glide_to` bends the pitch exponentially towards another frequency over the note."""
    n = samples(seconds)
    a = max(1, samples(attack))
    out = [0.0] * n
    for ratio, amplitude, own_decay in partials:
        d = own_decay if own_decay is not None else decay
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = frequency
            if glide_to is not None:
                f = frequency * (glide_to / frequency) ** (i / n)
            if vibrato:
                f *= 1 + vibrato * math.sin(TAU * 5.2 * t)
            phase += TAU * f * ratio / RATE
            if f * ratio >= RATE * 0.45:
                continue
            g = (i / a) if i < a else math.exp(-(i - a) / (d * RATE))
            out[i] += amplitude * g * math.sin(phase)
    return out


def bell(frequency, seconds, decay=0.6, brightness=1.0):
    """A soft chime: a strong fundamental over a few inharmonic partials that die away sooner."""
    return tone(frequency, seconds, attack=0.003, decay=decay, partials=(
        (1.0, 1.0, None),
        (2.0, 0.35 * brightness, decay * 0.5),
        (2.76, 0.18 * brightness, decay * 0.35),
        (5.4, 0.08 * brightness, decay * 0.15),
    ))


def brass(frequency, seconds, attack=0.03, decay=0.6, hold=0.0):
    """A mellow horn for fanfares: harmonics falling away as 1/k, the upper ones fading first."""
    n = samples(seconds)
    a = max(1, samples(attack))
    h = samples(hold)
    out = [0.0] * n
    for k in range(1, 8):
        if frequency * k >= RATE * 0.45:
            break
        amplitude = 0.6 / k
        own_decay = decay / (1 + 0.35 * (k - 1))
        phase = 0.0
        for i in range(n):
            t = i / RATE
            f = frequency * (1 + 0.004 * math.sin(TAU * 5.0 * t) * min(1.0, t / 0.25))
            phase += TAU * f * k / RATE
            if i < a:
                g = (i / a) ** (1 + 0.5 * (k - 1))
            elif i < a + h:
                g = 1.0
            else:
                g = math.exp(-(i - a - h) / (own_decay * RATE))
            out[i] += amplitude * g * math.sin(phase)
    return out


def chirp_noise(seconds, rng, start_hz, end_hz, q, attack, decay, hold=0.0):
    """A noise burst through a band-pass filter whose centre slides from `start_hz` to `end_hz`."""
    src = noise(seconds, rng)
    ratio = end_hz / start_hz
    band = filtered(src, "bandpass", start_hz, q, frequency_at=lambda x: start_hz * ratio ** x)
    return envelope(band, attack, decay, hold)


# --- Effects -----------------------------------------------------------------------------------------

def card_deal(rng):
    swish = chirp_noise(0.2, rng, 3800, 2000, 1.1, attack=0.006, decay=0.028)
    air = envelope(filtered(noise(0.2, rng), "highpass", 5000), 0.002, 0.012)
    return mix(swish, air, 0.0, 0.3)


def card_play(rng):
    slide = chirp_noise(0.34, rng, 1500, 650, 0.9, attack=0.018, decay=0.05, hold=0.05)
    # The card lands: a soft, low tap near the end of the slide.
    tap = tone(150, 0.2, attack=0.002, decay=0.025, glide_to=110)
    thud = envelope(filtered(noise(0.05, rng), "lowpass", 900), 0.001, 0.008)
    out = mix(slide, tap, 0.085, 0.55)
    return mix(out, thud, 0.085, 0.4)


def trick_gather(rng):
    seconds = 0.55
    src = noise(seconds, rng)
    sweep = filtered(src, "bandpass", 450, 1.6, frequency_at=lambda x: 450 * (2600 / 450) ** x)
    shaped = [v * math.sin(math.pi * i / len(sweep)) ** 2 for i, v in enumerate(sweep)]
    body = filtered(shaped, "lowpass", 4000)
    # A faint rising tone under the air keeps it gentle rather than hissy.
    rise = tone(330, seconds, attack=0.2, decay=0.12, glide_to=520)
    return mix(body, rise, 0.0, 0.08)


def button_tap(rng):
    click = tone(880, 0.07, partials=((1.0, 1.0, None), (2.0, 0.25, 0.006)), attack=0.001, decay=0.014)
    grain = envelope(filtered(noise(0.02, rng), "bandpass", 2500, 1.0), 0.0005, 0.003)
    return mix(click, grain, 0.0, 0.25)


def score_tick(rng):
    tick = tone(2400, 0.04, partials=((1.0, 1.0, None), (1.5, 0.3, 0.003)), attack=0.0005, decay=0.006)
    grain = envelope(filtered(noise(0.01, rng), "highpass", 3500), 0.0003, 0.002)
    return mix(tick, grain, 0.0, 0.2)


def chime_run(notes, gap, tail, decay, sparkle=0.0, rng=None):
    out = []
    for index, name in enumerate(notes):
        last = index == len(notes) - 1
        length = tail if last else gap + decay * 5
        mix(out, bell(note(name), length, decay=decay * (1.6 if last else 1.0)), index * gap, 0.8 if not last else 1.0)
    if sparkle and rng is not None:
        # Quick quiet high glints over the last note.
        top = note(notes[-1]) * 2
        for k in range(4):
            mix(out, bell(top * (1.0, 1.26, 1.5, 2.0)[k], 0.5, decay=0.12, brightness=0.4),
                (len(notes) - 1) * gap + 0.05 + 0.06 * k + rng.uniform(0.0, 0.01), sparkle)
    return out


def round_complete(rng):
    return chime_run(["C5", "G5"], 0.13, 1.6, 0.22)


def round_excellent(rng):
    return chime_run(["E5", "G5", "C6"], 0.11, 1.8, 0.25)


def round_incredible(rng):
    return chime_run(["G5", "C6", "E6", "G6"], 0.1, 2.1, 0.28, sparkle=0.25, rng=rng)


def spades_broken(rng):
    crack = envelope(filtered(noise(0.12, rng), "highpass", 1800), 0.0008, 0.018)
    low = []
    for name, gain in (("A2", 1.0), ("E3", 0.7), ("A3", 0.45)):
        mix(low, tone(note(name), 1.6, partials=((1.0, 1.0, None), (2.0, 0.4, 0.25), (3.0, 0.2, 0.15)),
                      attack=0.01, decay=0.35), 0.02, gain)
    # The low chord sinks a touch, a fall rather than a blow.
    sink = tone(note("E4"), 1.2, attack=0.01, decay=0.22, glide_to=note("C#4"))
    out = mix(low, crack, 0.0, 0.9)
    return mix(out, sink, 0.04, 0.35)


def marimba(frequency, seconds, decay):
    return tone(frequency, seconds, attack=0.002, decay=decay,
                partials=((1.0, 1.0, None), (4.0, 0.25, decay * 0.2), (10.0, 0.05, decay * 0.05)))


def win(rng):
    out = []
    for index, name in enumerate(["C5", "E5", "G5", "C6"]):
        mix(out, marimba(note(name), 1.1, 0.22), index * 0.11)
    for name in ("C5", "E5", "G5"):
        mix(out, tone(note(name), 2.0, attack=0.08, decay=0.4, partials=((1.0, 1.0, None), (2.0, 0.2, 0.3))),
            0.44, 0.22)
    return mix(out, bell(note("C6"), 1.8, decay=0.4), 0.44, 0.6)


def lose(rng):
    out = []
    for index, name in enumerate(["G4", "Eb4", "C4"]):
        last = index == 2
        mix(out, tone(note(name), 1.8 if last else 0.8, attack=0.03, decay=0.35 if last else 0.16, vibrato=0.003,
                      partials=((1.0, 1.0, None), (2.0, 0.15, 0.12))), index * 0.24)
    return out


def knock(rng):
    body = tone(190, 0.25, attack=0.001, decay=0.035, glide_to=85)
    click = envelope(filtered(noise(0.02, rng), "lowpass", 1800), 0.0005, 0.004)
    return mix(body, click, 0.0, 0.35)


def set_knock(rng):
    out = mix([], knock(rng), 0.0)
    return mix(out, knock(rng), 0.15, 0.8)


def stamp(rng):
    thump = tone(120, 0.2, attack=0.001, decay=0.05, glide_to=55)
    smack = envelope(filtered(noise(0.1, rng), "highpass", 2800), 0.0005, 0.02)
    ring = tone(2200, 0.35, attack=0.002, decay=0.09, partials=((1.0, 1.0, None), (1.41, 0.6, 0.07)))
    out = mix(thump, smack, 0.0, 0.8)
    return mix(out, ring, 0.004, 0.18)


def level_up(rng):
    out = []
    for index, name in enumerate(["G4", "C5", "E5"]):
        mix(out, brass(note(name), 0.3, attack=0.02, decay=0.12), index * 0.12, 0.8)
    mix(out, brass(note("G5"), 1.8, attack=0.03, decay=0.4, hold=0.3), 0.36)
    for name in ("C5", "E5"):
        mix(out, brass(note(name), 1.7, attack=0.05, decay=0.4, hold=0.25), 0.36, 0.45)
    return out


def trophy(rng):
    out = []
    for index, name in enumerate(["D5", "D5", "G5"]):
        mix(out, brass(note(name), 0.25, attack=0.015, decay=0.08), index * 0.13, 0.8)
    mix(out, brass(note("B5"), 2.3, attack=0.04, decay=0.5, hold=0.4), 0.39)
    for name in ("G4", "D5", "G5"):
        mix(out, brass(note(name), 2.2, attack=0.06, decay=0.5, hold=0.35), 0.39, 0.35)
    for k, name in enumerate(["G6", "B6", "D7", "G7"]):
        mix(out, bell(note(name), 0.8, decay=0.2, brightness=0.3), 0.45 + 0.09 * k + rng.uniform(0.0, 0.012), 0.12)
    return out


def notification(rng):
    out = mix([], bell(note("A5"), 0.7, decay=0.13), 0.0, 0.8)
    return mix(out, bell(note("E6"), 1.0, decay=0.18), 0.12)


EFFECTS = {
    "CardDeal": card_deal,
    "CardPlay": card_play,
    "TrickGather": trick_gather,
    "ButtonTap": button_tap,
    "ScoreTick": score_tick,
    "RoundComplete": round_complete,
    "RoundExcellent": round_excellent,
    "RoundIncredible": round_incredible,
    "SpadesBroken": spades_broken,
    "Win": win,
    "Lose": lose,
    "SetKnock": set_knock,
    "Stamp": stamp,
    "LevelUp": level_up,
    "Trophy": trophy,
    "Notification": notification,
}


# --- Music -------------------------------------------------------------------------------------------

LOOP_SECONDS = 32.0
BEAT = 60.0 / 90.0  # 90 beats a minute: 48 beats, 12 bars of four, make the loop
CHORDS = [
    ["F3", "A3", "C4", "E4"],  # F major seventh
    ["E3", "G3", "B3", "D4"],  # E minor seventh
    ["D3", "F3", "A3", "C4"],  # D minor seventh
    ["C3", "G3", "D4", "E4"],  # C with an added ninth
]
ARPEGGIO = [0, 2, 1, 3, 2, 1, 3, None]  # chord tones an octave up, by eighth notes; None rests


def pad_note(frequency, seconds, rng):
    """A slow, soft pad voice: two slightly detuned sines and a quiet octave, swelling in and out."""
    n = samples(seconds)
    attack, release = samples(1.6), samples(2.4)
    detune = 2 ** (3 / 1200)
    phases = [rng.uniform(0, TAU) for _ in range(3)]
    steps = [TAU * frequency / RATE * m for m in (1 / detune, detune, 2.0)]
    levels = (0.5, 0.5, 0.12)
    out = [0.0] * n
    for i in range(n):
        if i < attack:
            g = 0.5 - 0.5 * math.cos(math.pi * i / attack)
        elif i > n - release:
            g = 0.5 + 0.5 * math.cos(math.pi * (i - (n - release)) / release)
        else:
            g = 1.0
        v = 0.0
        for k in range(3):
            v += levels[k] * math.sin(phases[k] + steps[k] * i)
        out[i] = v * g
    return out


def pluck(frequency, seconds, velocity):
    n = samples(seconds)
    step = TAU * frequency / RATE
    out = [0.0] * n
    a = samples(0.006)
    for i in range(n):
        g = (i / a) if i < a else math.exp(-(i - a) / (0.45 * RATE))
        out[i] = velocity * g * (math.sin(step * i) + 0.18 * math.sin(2 * step * i) * math.exp(-i / (0.12 * RATE)))
    return out


def music_bed(rng):
    n = samples(LOOP_SECONDS)
    bed = [0.0] * n
    chord_seconds = LOOP_SECONDS / len(CHORDS)
    eighth = BEAT / 2
    for c, chord in enumerate(CHORDS):
        start = samples(c * chord_seconds)
        # Each pad rings on into the next chord; the last one wraps round into the first, so the loop
        # has no seam.
        for name in chord:
            mix_circular(bed, pad_note(note(name), chord_seconds + 2.0, rng), start, 0.16)
        mix_circular(bed, pad_note(note(chord[0]) / 2, chord_seconds + 2.0, rng), start, 0.22)
        steps = int(round(chord_seconds / eighth))
        for s in range(steps):
            degree = ARPEGGIO[s % len(ARPEGGIO)]
            if degree is None:
                continue
            velocity = 0.11 * (1.0 if s % 4 == 0 else 0.75) * rng.uniform(0.85, 1.0)
            at = start + samples(s * eighth)
            mix_circular(bed, pluck(note(chord[degree]) * 2, 1.8, velocity), at)
    return bed


MUSIC = {"MusicBed": music_bed}

# Fixed seeds, one a sound, so that changing one sound leaves the others' bytes alone.
SEEDS = {name: 1000 + index for index, name in enumerate(list(EFFECTS) + list(MUSIC))}


def write_wav(path, signal):
    data = bytearray()
    for v in signal:
        data += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data))


def build(name):
    rng = random.Random(SEEDS[name])
    if name in MUSIC:
        return normalize(MUSIC[name](rng), MUSIC_PEAK)
    return normalize(fade_edges(trim_tail(EFFECTS[name](rng))), EFFECT_PEAK)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Synthesizes the game's sounds.")
    parser.add_argument("--out", default=os.path.join(root, "resources", "Audio"), help="folder to write into")
    parser.add_argument("--only", nargs="+", metavar="NAME", help="make these sounds only")
    parser.add_argument("--list", action="store_true", help="list the sounds and exit")
    args = parser.parse_args(argv)
    names = list(EFFECTS) + list(MUSIC)
    if args.list:
        print("\n".join(names))
        return 0
    chosen = args.only or names
    unknown = [n for n in chosen if n not in SEEDS]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in chosen:
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, build(name))
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
