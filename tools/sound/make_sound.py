"""Sound effects and the background loop, synthesised with numpy.

Effects are mono 44.1 kHz, peak-normalised, with short fades at both ends so
they never click. The music is rendered into a buffer exactly one loop long
and every note tail (and the reverb, done as a circular convolution) wraps
around to the start, so the file loops without a seam."""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
# Effects peak at -6 dBFS: the game often starts two at once (a strike and
# the break), and the sum must stay clear of full scale.
HEADROOM = 10 ** (-6 / 20)
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "游戏音效")


def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def env(t, attack, decay):
    a = np.clip(t / max(attack, 1e-4), 0, 1)
    return a * np.exp(-np.maximum(t - attack, 0) / decay)


def fades(x, fin=0.002, fout=0.03):
    n_in, n_out = int(fin * SR), int(fout * SR)
    x = x.copy()
    x[:n_in] *= np.linspace(0, 1, n_in) ** 2
    x[-n_out:] *= np.linspace(1, 0, n_out) ** 2
    return x


def norm(x, peak=HEADROOM):
    return x * (peak / max(1e-9, np.max(np.abs(x))))


def bandnoise(rng, n, lo, hi):
    """White noise kept between lo and hi Hz (done in the frequency domain)."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / SR)
    spectrum[(f < lo) | (f > hi)] = 0
    out = np.fft.irfft(spectrum, n)
    return out / max(1e-9, np.max(np.abs(out)))


def highpass(x, fc):
    """Rolls off below fc (4th order, in the frequency domain)."""
    spectrum = np.fft.rfft(x)
    r = (np.fft.rfftfreq(len(x), 1 / SR) / fc) ** 4
    return np.fft.irfft(spectrum * r / np.sqrt(1 + r ** 2), len(x))


def sweep(t, f0, f1, tau):
    """Sine whose pitch glides exponentially from f0 to f1."""
    f = f1 + (f0 - f1) * np.exp(-t / tau)
    return np.sin(2 * np.pi * np.cumsum(f) / SR)


def bell(t, f, decay, partials=((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))):
    out = np.zeros_like(t)
    for ratio, amp in partials:
        out += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t * ratio / decay)
    return out


# --- effects ----------------------------------------------------------------

def strike(rng):
    # Pitched from x0.45 to x1.7 by the game, so nothing here sits low enough
    # to vanish on a phone speaker at the bottom of that range. What carries
    # is the steel point meeting stone: a few milliseconds of bright grit and
    # the pick head ringing at inharmonic partials, over a short mid knock.
    t = t_axis(0.24)
    n = len(t)
    tick = bandnoise(rng, n, 2200, 7500) * env(t, 0.0002, 0.0035)
    ring = sum(a * np.sin(2 * np.pi * f * t) * env(t, 0.0003, d)
               for f, a, d in ((2380, 0.8, 0.034), (3170, 0.7, 0.026), (4310, 0.5, 0.018), (5560, 0.25, 0.012)))
    knock = sweep(t, 980, 640, 0.012) * env(t, 0.0008, 0.03)
    grit = bandnoise(rng, n, 700, 2600) * env(t, 0.0004, 0.014)
    x = tick + 0.6 * ring + 0.65 * knock + 0.35 * grit
    # rounding off the first peaks buys loudness under the -6 dB ceiling
    return fades(norm(np.tanh(2.2 * norm(x, 1.0))), 0.0006, 0.04)


def shatter(rng):
    # Phones drop everything under ~250 Hz, so the break is a crunch in the
    # mid range (the rock splitting in a burst of short cracks), a knock just
    # above the speaker's floor, and bright debris settling.
    t = t_axis(0.75)
    n = len(t)
    x = 0.8 * bandnoise(rng, n, 450, 3800) * env(t, 0.0004, 0.02)
    x += 0.55 * sweep(t, 480, 330, 0.03) * env(t, 0.0015, 0.04)
    for _ in range(16):
        st = rng.uniform(0.0, 0.11) ** 1.3 / 0.11 ** 0.3
        centre = rng.uniform(600, 2600)
        gt = t_axis(0.04)
        grain = bandnoise(rng, len(gt), centre * 0.7, centre * 1.5) * env(gt, 0.0003, rng.uniform(0.004, 0.01))
        s = int(st * SR)
        x[s:s + len(gt)] += rng.uniform(0.35, 0.7) * grain[:n - s]
    # saturating the cluster thickens it into one crunch instead of clicks
    x = np.tanh(2.2 * x)
    # falling debris: little bright grains thinning out
    for _ in range(30):
        st = 0.05 + (rng.random() ** 1.6) * 0.58
        f = rng.uniform(1300, 4800)
        gt = t_axis(0.05)
        grain = np.sin(2 * np.pi * f * gt) * env(gt, 0.0005, rng.uniform(0.006, 0.018))
        grain += 0.6 * bandnoise(rng, len(gt), 1500, 7000) * env(gt, 0.0003, 0.004)
        a = 0.4 * (1 - st / 0.7) * rng.uniform(0.4, 1)
        s = int(st * SR)
        x[s:s + len(gt)] += a * grain[:n - s]
    return fades(norm(x), 0.0008, 0.08)


def upgrade(rng):
    t = t_axis(0.9)
    x = np.zeros_like(t)
    for i, f in enumerate((523.25, 659.25, 783.99, 1046.5)):
        s = int(i * 0.07 * SR)
        nt = t[:len(t) - s]
        x[s:] += (0.8 + 0.1 * i) * bell(nt, f, 0.35) * env(nt, 0.003, 0.5)
    # shimmer on top
    for i in range(6):
        s = int((0.25 + i * 0.06) * SR)
        nt = t[:len(t) - s]
        x[s:] += 0.18 * np.sin(2 * np.pi * 2093 * (1 + 0.5 * (i % 3)) * nt) * env(nt, 0.002, 0.12)
    return fades(norm(x), 0.002, 0.12)


def sell(rng):
    t = t_axis(0.6)
    metal = ((1, 1.0), (2.76, 0.5), (5.4, 0.25), (8.9, 0.1))
    x = np.zeros_like(t)
    for st, f in ((0.0, 2093.0), (0.085, 2637.0)):
        s = int(st * SR)
        nt = t[:len(t) - s]
        x[s:] += bell(nt, f, 0.6, metal) * env(nt, 0.0008, 0.35)
    x += 0.5 * bandnoise(rng, len(t), 3000, 12000) * env(t, 0.0005, 0.02)
    return fades(norm(x), 0.001, 0.1)


def reward(rng):
    t = t_axis(1.3)
    x = np.zeros_like(t)
    for i, f in enumerate((783.99, 987.77, 1174.66, 1567.98)):
        s = int(i * 0.08 * SR)
        nt = t[:len(t) - s]
        x[s:] += bell(nt, f, 0.5) * env(nt, 0.004, 0.7)
    for _ in range(18):
        s = int(rng.uniform(0.15, 1.0) * SR)
        nt = t[:len(t) - s]
        f = rng.choice([2093.0, 2349.3, 2637.0, 3136.0, 3520.0])
        x[s:] += 0.18 * np.sin(2 * np.pi * f * nt) * env(nt, 0.001, 0.08)
    return fades(norm(x), 0.003, 0.2)


def get_hit(rng):
    t = t_axis(0.36)
    # the glide stops above 300 Hz: lower, a phone would swallow its tail
    bonk = sweep(t, 900, 330, 0.05)
    bonk = (np.tanh(2.2 * bonk)) * env(t, 0.001, 0.09)
    squeak = np.zeros_like(t)
    s = int(0.07 * SR)
    st = t[:len(t) - s]
    squeak[s:] = 0.45 * sweep(st, 1100, 1900, 0.03) * env(st, 0.005, 0.06)
    click = bandnoise(rng, len(t), 800, 6000) * env(t, 0.0003, 0.005)
    return fades(norm(bonk + squeak + 0.5 * click), 0.0008, 0.06)


def click(rng):
    t = t_axis(0.07)
    x = sweep(t, 1800, 950, 0.008) * env(t, 0.0006, 0.014)
    x += 0.5 * bandnoise(rng, len(t), 2000, 8000) * env(t, 0.0002, 0.0025)
    return fades(norm(x), 0.0005, 0.02)


def explosion(rng):
    # A phone cannot give the deep boom of a blast, so the boom is a falling
    # tone driven hard into saturation: its overtones carry it at 300 Hz and
    # up while the ear fills in the fundamental. Over it a mid-range blast of
    # noise, crackling grains flying out, and a rumble of mid noise dying away.
    t = t_axis(1.2)
    n = len(t)
    boom = highpass(np.tanh(4.0 * sweep(t, 260, 110, 0.09)), 320) * env(t, 0.002, 0.16)
    blast = bandnoise(rng, n, 350, 4200) * env(t, 0.0008, 0.06)
    rumble = bandnoise(rng, n, 320, 1400) * env(t, 0.02, 0.3)
    x = 0.9 * boom + 0.8 * blast + 0.5 * rumble
    for _ in range(26):
        st = 0.02 + (rng.random() ** 1.8) * 0.6
        gt = t_axis(0.03)
        centre = rng.uniform(900, 4200)
        grain = bandnoise(rng, len(gt), centre * 0.7, centre * 1.4) * env(gt, 0.0003, rng.uniform(0.003, 0.008))
        s = int(st * SR)
        x[s:s + len(gt)] += 0.5 * (1 - st / 0.7) * rng.uniform(0.4, 1) * grain[:n - s]
    return fades(norm(np.tanh(1.8 * norm(x, 1.0))), 0.0008, 0.2)


def chest_burst(rng):
    # The lid bursting open: a dry wooden crack, a short upward pop, and a
    # puff of bright air; the reward's bells follow a moment later, so
    # nothing here is a bell.
    t = t_axis(0.5)
    n = len(t)
    crack = bandnoise(rng, n, 500, 2800) * env(t, 0.0004, 0.012)
    knock = sweep(t, 720, 520, 0.02) * env(t, 0.001, 0.035)
    pop = sweep(t, 600, 1500, 0.05) * env(t, 0.01, 0.06)
    air = bandnoise(rng, n, 3500, 11000) * env(t, 0.03, 0.1)
    x = crack + 0.6 * knock + 0.5 * pop + 0.35 * air
    return fades(norm(np.tanh(1.6 * norm(x, 1.0))), 0.0006, 0.12)


def coin_tick(rng):
    # A coin dropping into the counter: a small, soft metallic tick. Many
    # play in a row (throttled by the game), so it is short, bright and quiet.
    t = t_axis(0.12)
    metal = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))
    x = bell(t, 3520.0, 0.035, metal) * env(t, 0.0005, 0.03)
    x += 0.3 * bandnoise(rng, len(t), 4000, 10000) * env(t, 0.0002, 0.002)
    return fades(norm(x, 10 ** (-12 / 20)), 0.0005, 0.03)


EFFECTS = {"击中": strike, "碎裂": shatter, "升级": upgrade, "卖出": sell, "奖励": reward, "挨打": get_hit, "点击": click,
           "爆炸": explosion, "开箱": chest_burst, "进账": coin_tick}


# --- music ------------------------------------------------------------------

BPM = 120
BEAT = SR * 60 // BPM  # 22050 samples: every beat lands on a whole sample
BARS = 32
LOOP = BARS * 4 * BEAT
EIGHTH = BEAT // 2

NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + (1 if "#" in name else 0)


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


CHORDS = {"C": (0, 4, 7), "G": (7, 11, 14), "Am": (9, 12, 16), "F": (5, 9, 12), "Em": (4, 7, 11), "Dm": (2, 5, 9)}
SECTION_A = ["C", "G", "Am", "F", "C", "G", "F", "G"]
SECTION_B = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
SECTION_C = ["Dm", "G", "C", "Am", "F", "G", "C", "G"]
PROGRESSION = SECTION_A + SECTION_B + SECTION_A + SECTION_C

# melody, one bar per string, note:eighths ("r" rests)
MEL_A = ["E5:1 G5:1 C6:2 G5:2 E5:2", "D5:1 G5:1 B5:2 D6:2 B5:2", "C6:2 B5:1 A5:1 E5:2 A5:2", "F5:1 G5:1 A5:2 C6:3 r:1",
         "E5:1 G5:1 C6:2 D6:2 E6:2", "D6:2 B5:2 G5:2 D5:2", "A5:2 C6:1 A5:1 F5:2 A5:2", "G5:3 A5:1 B5:2 D6:2"]
MEL_B = ["A5:3 G5:1 F5:2 A5:2", "B5:3 A5:1 G5:2 B5:2", "G5:2 E5:2 B5:2 G5:2", "A5:4 r:2 E5:1 G5:1",
         "A5:2 C6:2 F6:2 E6:1 D6:1", "D6:2 B5:2 G5:2 A5:1 B5:1", "C6:2 G5:2 E5:2 G5:2", "C6:4 r:4"]
MEL_A2 = MEL_A[:7] + ["G5:2 B5:2 D6:2 F6:2"]
MEL_C = ["F5:1 A5:1 D6:2 C6:2 A5:2", "B5:1 D6:1 G6:2 F6:2 D6:2", "E6:3 D6:1 C6:2 G5:2", "A5:2 C6:2 E6:2 C6:2",
         "F6:2 E6:2 D6:2 C6:2", "B5:2 D6:2 G5:2 B5:2", "C6:2 E6:2 G5:2 E5:2", "D5:2 G5:2 B5:2 D6:1 r:1"]
MELODY = MEL_A + MEL_B + MEL_A2 + MEL_C


def add(buf, start, sig):
    """Mix sig into the loop buffer at start, wrapping past the end."""
    start %= len(buf)
    n = min(len(sig), len(buf) - start)
    buf[start:start + n] += sig[:n]
    rest = sig[n:]
    while len(rest):
        k = min(len(rest), len(buf))
        buf[:k] += rest[:k]
        rest = rest[k:]


def marimba(f, dur):
    t = t_axis(dur + 0.5)
    x = np.sin(2 * np.pi * f * t) * env(t, 0.002, 0.32 + dur * 0.3)
    # the bar's bright overtones: short, but they are what a phone plays
    x += 0.55 * np.sin(2 * np.pi * f * 4.0 * t) * env(t, 0.001, 0.09)
    x += 0.2 * np.sin(2 * np.pi * f * 9.9 * t) * env(t, 0.0005, 0.025)
    x += 0.1 * np.sin(2 * np.pi * f * 2.0 * t) * env(t, 0.002, 0.2)
    return x


def glock(f):
    t = t_axis(0.6)
    return bell(t, f, 0.25, ((1, 1.0), (2.76, 0.3), (5.4, 0.12))) * env(t, 0.0008, 0.35)


def pluck(f, dur=0.6):
    t = t_axis(dur)
    x = np.zeros_like(t)
    for n in range(1, 13):
        x += (1 / n) * np.sin(2 * np.pi * f * n * t) * np.exp(-t * (3 + 2.2 * n))
    return x * np.clip(t / 0.002, 0, 1)


def bass(f, dur):
    # A plucked bass an octave above where a club would put it, rich in
    # harmonics: a phone speaker drops the fundamental and the ear fills it
    # in from the overtones.
    t = t_axis(dur + 0.15)
    x = sum((0.8 ** (n - 1)) * np.sin(2 * np.pi * n * f * t) * np.exp(-t * 2.5 * n) for n in range(1, 7))
    e = np.clip(t / 0.004, 0, 1) * np.exp(-t / 0.45)
    e *= np.clip((dur + 0.15 - t) / 0.08, 0, 1)
    return x * e


def kick(rng):
    # short and tuned high, with a beater click: a sub kick is silence on a phone
    t = t_axis(0.2)
    body = np.tanh(2.5 * sweep(t, 260, 100, 0.016)) * env(t, 0.001, 0.055)
    beater = bandnoise(rng, len(t), 1500, 6000) * env(t, 0.0003, 0.005)
    return body + 0.9 * beater


def snare(rng):
    t = t_axis(0.22)
    return (0.75 * bandnoise(rng, len(t), 1200, 9000) * env(t, 0.001, 0.07)
            + 0.35 * np.sin(2 * np.pi * 240 * t) * env(t, 0.001, 0.035))


def hat(rng, open_=False):
    t = t_axis(0.14 if open_ else 0.05)
    return bandnoise(rng, len(t), 5000, 14000) * env(t, 0.0005, 0.05 if open_ else 0.012)


def shaker(rng):
    t = t_axis(0.06)
    return bandnoise(rng, len(t), 3500, 9000) * env(t, 0.006, 0.012)


def soft_knee(x, knee):
    """Unchanged up to knee, then bending smoothly towards 1."""
    a = np.abs(x)
    over = knee + (1 - knee) * np.tanh((a - knee) / (1 - knee))
    return np.where(a > knee, np.sign(x) * over, x)


def circular_highpass(x, fc):
    """Rolls off below fc (4th order, zero phase) over the whole loop at once:
    filtering in the frequency domain of a circular buffer keeps the seam."""
    spectrum = np.fft.rfft(x, axis=0)
    r = (np.fft.rfftfreq(len(x), 1 / SR) / fc) ** 4
    spectrum *= (r / np.sqrt(1 + r ** 2))[:, None]
    return np.fft.irfft(spectrum, len(x), axis=0)


def music(rng, parts=None):
    """The loop; `parts` keeps only the named parts (for balancing the mix)."""
    L = np.zeros(LOOP)
    R = np.zeros(LOOP)

    def put(part, sig, start, gain, pan):
        if parts is not None and part not in parts:
            return
        add(L, start, sig * gain * np.sqrt(1 - pan))
        add(R, start, sig * gain * np.sqrt(pan))

    k, sn = kick(rng), snare(rng)
    hats = [hat(rng) for _ in range(4)]
    shakes = [shaker(rng) for _ in range(4)]
    ohat = hat(rng, True)
    for bar in range(BARS):
        b0 = bar * 4 * BEAT
        root = CHORDS[PROGRESSION[bar]]
        base = 48  # C3
        section = bar // 8
        for beat in range(4):
            s = b0 + beat * BEAT
            if beat in (0, 2) or (section == 1 and beat == 3 and bar % 2):
                put("kick", k, s, 0.7, 0.5)
            if beat in (1, 3):
                put("snare", sn, s, 2.0, 0.55)
            for e in range(2):
                h = hats[(bar + beat + e) % 4]
                put("hats", ohat if (e == 1 and beat == 3 and bar % 4 == 3) else h, s + e * EIGHTH, 1.4 if e else 0.9, 0.65)
            # sixteenth shaker from the second section on keeps the loop moving
            if section >= 1:
                for q in range(4):
                    put("shaker", shakes[(beat + q) % 4], s + q * (BEAT // 4), 0.7 if q % 2 else 0.35, 0.3)
        # bass: root on 1 and 3, octave bounce on the "and" of 2 and 4
        for beat, octave, ln in ((0, 0, 1.2), (1.5, 12, 0.4), (2, 0, 1.2), (3.5, 12, 0.4)):
            f = hz(base + root[0] + octave)
            put("bass", bass(f, ln * 60 / BPM), b0 + int(beat * BEAT), 0.4, 0.5)
        # off-beat ukulele-style strums
        for beat in range(4):
            s = b0 + beat * BEAT + EIGHTH
            for i, iv in enumerate(root):
                f = hz(base + 12 + iv)
                put("strum", pluck(f), s + i * int(0.012 * SR), 0.2, 0.3)
        # soft pad under sections B and C for lift
        if section in (1, 3):
            t = t_axis(4 * 60 / BPM)
            pad = sum(np.sin(2 * np.pi * hz(base + 12 + iv) * (1 + d) * t) for iv in root for d in (-0.003, 0.003))
            pad *= np.clip(t / 0.4, 0, 1) * np.clip((t[-1] - t) / 0.4, 0, 1)
            put("pad", pad, b0, 0.035, 0.5)
        # melody, with a glockenspiel an octave up from the second time round
        pos = 0
        for tok in MELODY[bar].split():
            name, ln = tok.split(":")
            ln = int(ln)
            if name != "r":
                f = hz(midi(name))
                put("melody", marimba(f, ln * EIGHTH / SR), b0 + pos * EIGHTH, 0.42, 0.42)
                if section >= 1:
                    put("glock", glock(f * 2), b0 + pos * EIGHTH, 0.45 if section == 2 else 0.32, 0.6)
            pos += ln
        assert pos == 8, (bar, MELODY[bar])

    # circular convolution reverb: its tail wraps into the loop start
    out = []
    for ch, seed in ((L, 1), (R, 2)):
        r = np.random.default_rng(seed)
        n = int(1.4 * SR)
        ir = r.standard_normal(n) * np.exp(-np.arange(n) / (0.35 * SR))
        ir[:int(0.012 * SR)] = 0
        ir /= np.sqrt(np.sum(ir ** 2))
        irp = np.zeros(LOOP)
        irp[:n] = ir
        wet = np.fft.irfft(np.fft.rfft(ch) * np.fft.rfft(irp), LOOP)
        out.append(ch + 0.22 * wet)
    st = circular_highpass(np.stack(out, axis=1), 110)
    if parts is not None:
        return st
    # the few drum hits that stick out get rounded off (sample by sample, so
    # the seam stays whole), which lets the whole loop sit louder
    st = soft_knee(1.6 * st / np.max(np.abs(st)), 0.4)
    # the music peaks 3 dB down so that alone at full volume it passes the
    # mixer's limiter untouched
    return st * (10 ** (-3 / 20) / np.max(np.abs(st)))


# --- output -----------------------------------------------------------------

def write_ogg(path, x, quality):
    if x.ndim == 1:
        x = x[:, None]
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wav = tmp.name
    try:
        with wave.open(wav, "wb") as w:
            w.setnchannels(pcm.shape[1])
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        # fixed serial number: the same input gives the same bytes
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1234", "-o", path, wav], check=True)
    finally:
        os.unlink(wav)


def main():
    os.makedirs(OUT, exist_ok=True)
    which = sys.argv[1:] or list(EFFECTS) + ["bgm"]
    for name in which:
        rng = np.random.default_rng(sum(name.encode("utf-8")))
        if name == "bgm":
            write_ogg(os.path.join(OUT, "bgm_casual_sunny.ogg"), music(rng), 4)
        else:
            write_ogg(os.path.join(OUT, f"{name}.ogg"), EFFECTS[name](rng), 5)


if __name__ == "__main__":
    main()
