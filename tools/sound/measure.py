"""Prints level and spectral balance of every Ogg in 游戏音效/ (or the files
given): peak and RMS in dBFS, the share of energy per band, and for looping
files the jump where the end joins the start.

Phone speakers give little below 200-300 Hz, so a sound with most of its
energy under 300 Hz is nearly silent there. Run it before and after changing
the generator: `python3 tools/sound/measure.py [--markdown] [FILES]`;
`--together A B` prints the peak of A and B started at once; `--frame N`
prints the peak of N rocks breaking in one frame, with and without the
mixer's limit on copies of one sound started in one frame."""
import glob
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BANDS = ((0, 150), (150, 300), (300, 2000), (2000, 6000), (6000, None))
BAND_NAMES = ("<150", "150-300", "300-2k", "2k-6k", ">6k")


def decode(path):
    """Samples as float (frames x channels) and the rate, through oggdec."""
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wav = tmp.name
    try:
        subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
        with wave.open(wav, "rb") as w:
            ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
            pcm = np.frombuffer(w.readframes(n), dtype="<i2").reshape(-1, ch)
    finally:
        os.unlink(wav)
    return pcm.astype(np.float64) / 32768.0, rate


def db(x):
    return 20 * np.log10(max(x, 1e-12))


def bands(x, rate):
    mono = x.mean(axis=1)
    power = np.abs(np.fft.rfft(mono)) ** 2
    f = np.fft.rfftfreq(len(mono), 1 / rate)
    total = max(power.sum(), 1e-30)
    return [power[(f >= lo) & (f < (hi if hi else np.inf))].sum() / total for lo, hi in BANDS]


def a_weight(f):
    f2 = f ** 2
    ra = 12194 ** 2 * f2 ** 2 / ((f2 + 20.6 ** 2) * np.sqrt((f2 + 107.7 ** 2) * (f2 + 737.9 ** 2)) * (f2 + 12194 ** 2))
    return ra / 0.7943  # 0 dB at 1 kHz


def phone_rms(x, rate):
    """RMS after a small phone speaker (4th-order high-pass at 300 Hz) and the
    ear (A-weighting): how loud the file comes out of a phone, in dB against
    a full-scale sine's weighted RMS at 1 kHz, comparable between files."""
    mono = x.mean(axis=1)
    spectrum = np.fft.rfft(mono)
    f = np.fft.rfftfreq(len(mono), 1 / rate)
    r = (f / 300.0) ** 4
    spectrum = spectrum * (r / np.sqrt(1 + r ** 2)) * a_weight(f)
    y = np.fft.irfft(spectrum, len(mono))
    return db(np.sqrt(np.mean(y ** 2)))


def measure(path):
    x, rate = decode(path)
    m = {
        "name": os.path.basename(path),
        "seconds": len(x) / rate,
        "peak": db(np.max(np.abs(x))),
        "rms": db(np.sqrt(np.mean(x ** 2))),
        "phone": phone_rms(x, rate),
        "over": int(np.sum(np.abs(x) >= 32767 / 32768)),
        "bands": bands(x, rate),
    }
    # the loop seam: the step from the last frame to the first, against the
    # largest step the sound itself takes within 256 frames of the join
    # (a seam no larger than those is no click)
    steps = np.abs(np.diff(x, axis=0)).max(axis=1)
    m["seam"] = float(np.abs(x[0] - x[-1]).max())
    m["near"] = float(max(steps[:256].max(), steps[-256:].max()))
    return m


def together(paths):
    """Peak of the files started in the same frame, summed as a mixer without
    a limiter would, and how many samples of that sum pass full scale."""
    xs = [decode(p)[0] for p in paths]
    n = max(len(x) for x in xs)
    total = np.zeros((n, 2))
    for x in xs:
        total[:len(x)] += x if x.shape[1] == 2 else np.repeat(x, 2, axis=1)
    over = int(np.sum(np.abs(total) > 1.0))
    print(f"together: peak {db(np.max(np.abs(total))):+.2f} dBFS, {over} samples beyond full scale")


def copy_rule():
    """The mixer's limit on copies of one sound in one frame, read from its
    header so the two cannot drift apart: (copies, dB step, pitches)."""
    with open(os.path.join(ROOT, "engine", "audio", "audio_server.h"), encoding="utf-8") as f:
        text = f.read()
    copies = int(re.search(r"kCopiesPerFrame = (\d+)", text).group(1))
    step = float(re.search(r"kCopyStepDb = (-?[\d.]+)f", text).group(1))
    pitches = [float(p) for p in re.findall(r"(-?[\d.]+)f", re.search(r"kCopyPitch\[kCopiesPerFrame\] = \{([^}]*)\}", text).group(1))]
    return copies, step, pitches


def resample(x, pitch):
    """Linear interpolation at `pitch`, as the mixer reads a voice."""
    n = int(np.ceil(len(x) / pitch))
    t = np.arange(n) * pitch
    i = np.floor(t).astype(int)
    f = (t - i)[:, None]
    nxt = np.vstack([x, np.zeros((1, x.shape[1]))])[i + 1]
    return x[i] * (1 - f) + nxt * f


def rocks_in_one_frame(n):
    """N rocks breaking in one frame: each starts the strike (at a pitch drawn
    from the rock's 0.92-1.08, fixed seed) and the break. Prints the peak of
    the sum before the master limiter and how far the limiter then turns the
    whole mix down (its ceiling is -1 dBFS), without and with the copy limit."""
    hit = decode(os.path.join(ROOT, "游戏音效", "击中.ogg"))[0]
    brk = decode(os.path.join(ROOT, "游戏音效", "碎裂.ogg"))[0]
    copies, step, pitches = copy_rule()
    for limited in (False, True):
        rng = np.random.default_rng(1)
        starts = [(hit, rng.uniform(0.92, 1.08)) for _ in range(n)] + [(brk, 1.0)] * n
        seen = {}
        total = np.zeros((int(max(len(hit), len(brk)) / 0.8), 2))
        for x, pitch in starts:
            k = seen.get(id(x), 0)
            seen[id(x)] = k + 1
            gain = 1.0
            if limited:
                if k >= copies:
                    continue
                gain, pitch = 10 ** (step * k / 20), pitch * pitches[k]
            y = resample(x, pitch) * gain
            total[:len(y)] += y
        peak = db(np.max(np.abs(total)))
        label = "copy limit" if limited else "no limit  "
        print(f"{n} rocks, {label}: peak {peak:+.2f} dBFS, limiter cut {max(0.0, peak + 1):.1f} dB")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--frame" in sys.argv:
        rocks_in_one_frame(int(args[0]))
        return
    if "--together" in sys.argv:
        together(args)
        return
    markdown = "--markdown" in sys.argv
    files = args or sorted(glob.glob(os.path.join(ROOT, "游戏音效", "*.ogg")))
    rows = [measure(p) for p in files]
    if markdown:
        print("| file | s | peak dBFS | RMS dBFS | phone dB | " + " | ".join(BAND_NAMES) + " |")
        print("|---|---:|---:|---:|---:|" + "---:|" * len(BANDS))
        for m in rows:
            share = " | ".join(f"{100 * b:.1f} %" for b in m["bands"])
            print(f"| {m['name']} | {m['seconds']:.2f} | {m['peak']:.2f} | {m['rms']:.1f} | {m['phone']:.1f} | {share} |")
        return
    print(f"{'file':24s} {'s':>5s} {'peak':>7s} {'rms':>6s} {'phone':>6s} " + " ".join(f"{b:>7s}" for b in BAND_NAMES)
          + f" {'seam':>6s} {'near':>6s}")
    for m in rows:
        share = " ".join(f"{100 * b:6.1f}%" for b in m["bands"])
        # names are CJK (two columns wide each): pad by display width
        pad = 24 - sum(2 if ord(c) > 0x2e80 else 1 for c in m["name"])
        print(f"{m['name']}{' ' * max(pad, 1)}{m['seconds']:5.2f} {m['peak']:7.2f} {m['rms']:6.1f} {m['phone']:6.1f} {share}"
              f" {m['seam']:6.3f} {m['near']:6.3f}")


if __name__ == "__main__":
    main()
