"""The windowed game in Xvfb, driven by xdotool as a player would.

The window opens at the largest portrait size the screen fits (checked on a
1366 x 768 laptop screen and a 1920 x 1080 one, under a window manager, with
the coin counter and the drawer handle on screen), and at the size and place
the player left it at on the next run, kept on a screen that shrank since;
a damaged settings file only costs the remembering.

The game runs a probe script that only dumps the tree a few times a second,
so the test can find the button, rocks and drawer and see what they did;
every input is a real X event. Views are checked on screenshots of the root
window: the game's picture must fill the letterboxed rectangle that the
window's real size gives, matching (on a coarse thumbnail) the picture the
same screen showed at 540 x 960, with even bars beside it.

Waits poll for a condition with a generous timeout; nothing relies on a
fixed delay. Exit 77 (skipped) when no X server can be started.
"""
import json
import os
import select
import signal
import stat
import subprocess
import sys
import time

import numpy as np
from PIL import Image

BIN, OUT = sys.argv[1], sys.argv[2]
SCREEN = (1600, 1200)
SAVE = "挖矿存档.json"
WINDOW_STATE = "窗口.json"
# Mean difference (0-255) between thumbnails of the same screen drawn at two
# sizes; animation and filtering stay well under it, a cropped or misplaced
# view is far over it.
SAME_VIEW = 14.0
THUMB = (36, 64)

env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
env.pop("WAYLAND_DISPLAY", None)
children = []
windows = {}  # grab name -> window geometry in it, written to OUT/windows.json


class Fail(Exception):
    pass


def poll(what, check, timeout=60.0, every=0.1):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise Fail(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(every)


def run(*cmd, check=True):
    r = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if check and r.returncode != 0:
        raise Fail(f"{' '.join(cmd)} failed: {r.stderr.strip()}")
    return r.stdout


def start_xvfb(size=SCREEN):
    r, w = os.pipe()
    log = open(os.path.join(OUT, f"xvfb-{size[0]}x{size[1]}.log"), "w")
    p = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", f"{size[0]}x{size[1]}x24",
                          "-nolisten", "tcp", "-br", "-noreset"], pass_fds=(w,), stdout=log, stderr=log)
    children.append(p)
    os.close(w)
    number = b""
    end = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < end and p.poll() is None:
        if select.select([r], [], [], 0.5)[0]:
            chunk = os.read(r, 16)
            if not chunk:
                break
            number += chunk
    os.close(r)
    if not number.strip().isdigit():
        print(f"skipped: no X server could be started (Xvfb: see {log.name})")
        sys.exit(77)
    env["DISPLAY"] = ":" + number.strip().decode()
    return p


def stop(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def start_wm():
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    children.append(wm)
    poll("the window manager", lambda: subprocess.run(["wmctrl", "-m"], env=env, capture_output=True)
         .returncode == 0, timeout=30)
    return wm


class Game:
    def __init__(self, data_dir, tag):
        self.tag = tag
        self.dump = os.path.join(OUT, f"{tag}-tree.json")
        probe = os.path.join(OUT, f"{tag}-probe.txt")
        with open(probe, "w") as f:
            f.write(f"wait 0.2\ndump {self.dump}\n" * 3000)
        self.log = open(os.path.join(OUT, f"{tag}-game.log"), "w")
        self.proc = subprocess.Popen([BIN, "--data-dir", data_dir, "--seed", "7", "--script", probe],
                                     env=env, stdout=self.log, stderr=subprocess.STDOUT)
        children.append(self.proc)
        self.win = poll("the game window", self.find_window, timeout=120, every=0.2)

    def find_window(self):
        if self.proc.poll() is not None:
            raise Fail(f"the game exited ({self.proc.returncode}) before its window showed")
        ids = run("xdotool", "search", "--onlyvisible", "--class", "kuangdong", check=False).split()
        return ids[0] if ids else None

    def geometry(self):
        info = run("xwininfo", "-id", self.win)
        g = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            g[key] = value.strip()
        return (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]), int(g["Width"]),
                int(g["Height"]))

    def nodes(self):
        """The latest tree dump as {path: [node, ...]} (read again while half written)."""
        def read():
            try:
                with open(self.dump) as f:
                    return [json.load(f)]
            except (OSError, ValueError):
                return None

        data = poll("a whole tree dump", read, timeout=60, every=0.05)[0]
        by_path = {}
        for n in data:
            by_path.setdefault(n["path"], []).append(n)
        return by_path

    def node(self, path):
        return self.nodes().get(path, [None])[0]

    def frames_pass(self, dumps=6):
        """Returns after the game wrote `dumps` more dumps (0.2 s of frames each)."""
        for _ in range(dumps):
            before = os.stat(self.dump).st_mtime_ns if os.path.exists(self.dump) else 0
            poll("the game to run frames", lambda: os.path.exists(self.dump) and
                 os.stat(self.dump).st_mtime_ns != before, timeout=30, every=0.05)

    def to_window(self, logical):
        _, _, w, h = self.geometry()
        s, ox, oy, _ = letterbox(w, h)
        return round(logical[0] * s + ox), round(logical[1] * s + oy)

    def centre(self, node):
        x, y, w, h = node["rect"]
        return self.to_window((x + w / 2, y + h / 2))

    def click(self, node, times=1):
        x, y = self.centre(node)
        run("xdotool", "mousemove", "--window", self.win, str(x), str(y), "click", "--repeat", str(times),
            "--delay", "120", "1")

    def frame(self):
        """What the window manager draws around the window: (left, right, top, bottom)."""
        out = run("xprop", "-id", self.win, "_NET_FRAME_EXTENTS", check=False)
        if "=" not in out:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def on_screen(self, path, screen, whole=True):
        """Whether the node, through the letterbox, lies inside the screen (or its centre does)."""
        n = self.node(path)
        if not n or not n["visible"]:
            return False
        x, y, w, h = n["rect"]
        wx, wy, _, _ = self.geometry()
        if not whole:
            x, y, w, h = x + w / 2, y + h / 2, 0, 0
        (ax, ay), (bx, by) = self.to_window((x, y)), self.to_window((x + w, y + h))
        return 0 <= wx + ax and wx + bx <= screen[0] and 0 <= wy + ay and wy + by <= screen[1]

    def key(self, name):
        run("xdotool", "windowfocus", "--sync", self.win)
        run("xdotool", "key", name)

    def quit_and_check(self, how, stop):
        stop()
        try:
            code = self.proc.wait(timeout=90)
        except subprocess.TimeoutExpired:
            raise Fail(f"{how}: the game did not quit")
        if code != 0:
            raise Fail(f"{how}: the game exited with {code} (log: {self.log.name})")


def letterbox(w, h):
    """Window points per logical pixel, offset and logical height (as the game maps)."""
    if w / h > 9 / 16:
        s = h / 1280
        return s, (w - 720 * s) / 2, 0.0, 1280
    s = w / 720
    return s, 0.0, 0.0, round(h / s)


def grab(name):
    path = os.path.join(OUT, name + ".png")
    run("import", "-window", "root", path)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int16)


def thumb(pixels):
    img = Image.fromarray(pixels.astype(np.uint8)).resize(THUMB, Image.BOX)
    return np.asarray(img).astype(np.float32)


def view(game, name):
    """(thumbnail of the letterboxed rectangle, bars even?, geometry)."""
    geom = game.geometry()
    x, y, w, h = geom
    win = grab(name)[y:y + h, x:x + w]
    windows[name] = geom
    s, ox, oy, lh = letterbox(w, h)
    rx, ry, rw, rh = round(ox), round(oy), round(720 * s), round(lh * s)
    content = win[ry:ry + rh, rx:rx + rw]
    bars = [win[:, :max(rx - 2, 0)], win[:, rx + rw + 2:]]
    bars = np.concatenate([b.reshape(-1, 3) for b in bars]) if rx > 2 else np.zeros((0, 3))
    even = bars.size == 0 or float(bars.std(axis=0).max()) < 3
    return thumb(content), even, geom


def settled_view(game, name):
    """The window's picture once two grabs in a row agree (animations at rest)."""
    last = [None]

    def steady():
        t, _, _ = view(game, name)
        ok = last[0] is not None and np.abs(t - last[0]).mean() < SAME_VIEW / 3
        last[0] = t
        return [t] if ok else None

    return poll(f"the {name} view to settle", steady, timeout=30, every=0.3)[0]


def expect_view(game, base, name, size=None):
    """The whole logical screen shows in the letterboxed rectangle."""
    game.frames_pass()
    seen = {}

    def ok():
        t, even, geom = view(game, name)
        seen.update(diff=float(np.abs(t - base).mean()), even=even, geom=geom)
        return seen["diff"] < SAME_VIEW and even and (size is None or geom[2:] == size)

    try:
        poll(f"the whole screen in the letterbox ({name})", ok, timeout=30, every=0.3)
    except Fail as e:
        raise Fail(f"{e}: last grab {OUT}/{name}.png, window {seen.get('geom')}, "
                   f"difference {seen.get('diff', 0):.1f} (limit {SAME_VIEW}), bars even {seen.get('even')}")
    print(f"{name}: window {seen['geom'][2]}x{seen['geom'][3]}, difference {seen['diff']:.1f}")


def open_main_screen(game):
    button = poll("the start button", lambda: (n := game.node("/root/开始界面/主按钮")) and n["visible"] and n,
                  timeout=120)
    game.click(button)
    poll("the main screen with its rocks",
         lambda: len(game.nodes().get("/root/游戏主界面/石头刷新区域/石头", [])) == 3, timeout=180)


def coins(game):
    n = game.node("/root/游戏主界面/金币数值")
    return int(n["text"]) if n and n["text"].isdigit() else None


def break_a_rock(game):
    before = poll("the coin counter", lambda: (c := coins(game)) is not None and [c])[0]
    rock = game.nodes()["/root/游戏主界面/石头刷新区域/石头"][0]
    spot = rock["rect"][:2]

    def gone():
        rocks = game.nodes().get("/root/游戏主界面/石头刷新区域/石头", [])
        return all(abs(r["rect"][0] - spot[0]) > 1 or abs(r["rect"][1] - spot[1]) > 1 for r in rocks)

    for _ in range(40):
        game.click(rock, times=3)
        game.frames_pass(2)
        if gone():
            break
    else:
        raise Fail("clicking a rock 120 times did not break it")
    poll("the coins of the broken rock", lambda: (c := coins(game)) is not None and c > before, timeout=60)
    print(f"{game.tag}: a rock broke, coins {before} -> {coins(game)}")


def drawer_y(game):
    n = game.node("/root/游戏主界面/游戏菜单")
    return n["rect"][1] if n else None


def drag_drawer_open(game):
    closed = poll("the drawer", lambda: drawer_y(game))
    x, y = game.centre(game.node("/root/游戏主界面/游戏菜单/菜单按钮"))
    steps = []
    for i in range(1, 13):
        steps += ["mousemove", "--window", game.win, str(x), str(y - 40 * i), "sleep", "0.02"]
    run("xdotool", "mousemove", "--window", game.win, str(x), str(y), "mousedown", "1", *steps, "mouseup", "1")
    poll("the drawer to open", lambda: (d := drawer_y(game)) is not None and d < closed - 300, timeout=30)
    return closed


def save_mode(data_dir):
    path = os.path.join(data_dir, SAVE)
    if not os.path.isfile(path):
        raise Fail(f"no save at {path}")
    mode = stat.S_IMODE(os.stat(path).st_mode)
    if mode != 0o600:
        raise Fail(f"the save is mode {mode:o}, not 600")
    with open(path, "rb") as f:
        return f.read()


def fitted(game, screen):
    """Why the window is not the largest 9:16 one the screen holds with its frame, or None."""
    x, y, w, h = game.geometry()
    left, right, top, bottom = game.frame()
    if x - left < 0 or y - top < 0 or x + w + right > screen[0] or y + h + bottom > screen[1]:
        return f"window {w}x{h} at {x},{y} (frame {left},{right},{top},{bottom}) leaves the screen"
    if abs(w * 16 - h * 9) > 16:
        return f"window {w}x{h} is not 9:16"
    if h < screen[1] - top - bottom - 2:
        return f"window {w}x{h} is smaller than the {screen[1]} px screen allows"
    return None


def expect_fitted(game, screen, tag):
    """The window fits the screen once the window manager has told its frame."""
    why = [None]

    def ok():
        why[0] = fitted(game, screen)
        return why[0] is None

    try:
        poll(f"the window to fit the screen", ok, timeout=30, every=0.2)
    except Fail:
        raise Fail(f"{tag}: {why[0]} ({screen[0]}x{screen[1]})")
    x, y, w, h = game.geometry()
    print(f"{tag}: opened {w}x{h} at {x},{y}, frame {game.frame()}")
    return x, y, w, h


def write_state(data, box):
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, WINDOW_STATE), "w") as f:
        f.write(box)


def fit_and_remember(screen):
    """A first run fits the screen; the size and place the player leaves it at come back."""
    xvfb = start_xvfb(screen)
    wm = start_wm()
    tag = f"{screen[0]}x{screen[1]}"
    data = os.path.join(OUT, f"data-{tag}")
    game = Game(data, tag)
    expect_fitted(game, screen, tag)
    if screen == (1366, 768):
        open_main_screen(game)
        # The handle reaches past the screen's foot by design; a player taps its middle.
        for path, whole in (("/root/游戏主界面/金币数值", True), ("/root/游戏主界面/游戏菜单/菜单按钮", False)):
            poll(f"{path} on the screen", lambda: game.on_screen(path, screen, whole), timeout=30)
        settled_view(game, "laptop-1366x768")
        closed = drawer_y(game)
        game.click(game.node("/root/游戏主界面/游戏菜单/菜单按钮"))
        poll("the drawer to open on a tap", lambda: (d := drawer_y(game)) is not None and d < closed - 300,
             timeout=30)
        settled_view(game, "laptop-1366x768-drawer")
        print(f"{tag}: the coin counter and the drawer handle are on the screen; a tap opens the drawer")
    # The player makes it smaller and puts it elsewhere, then closes it.
    want = (360, 640)
    run("xdotool", "windowsize", game.win, str(want[0]), str(want[1]))
    poll(f"the window to take {want}", lambda: game.geometry()[2:] == want, timeout=30)
    before = game.geometry()
    run("xdotool", "windowmove", game.win, "40", "60")
    poll("the window to move", lambda: game.geometry()[:2] != before[:2], timeout=30)
    game.frames_pass(2)
    left_at = game.geometry()
    game.quit_and_check("close request", lambda: run("wmctrl", "-i", "-c", game.win))
    game = Game(data, tag + "-again")
    poll("the window where it was left",
         lambda: all(abs(a - b) <= 2 for a, b in zip(game.geometry(), left_at)), timeout=30)
    print(f"{tag}: reopened at {game.geometry()} as left")
    game.quit_and_check("close request", lambda: run("wmctrl", "-i", "-c", game.win))
    if screen == (1366, 768):
        # Kept on a bigger screen, far right and taller than this one: shrunk and moved on.
        write_state(data, '{"x": 1500, "y": 40, "w": 594, "h": 1056}')
        game = Game(data, tag + "-shrank")
        expect_fitted(game, screen, tag + "-shrank")
        game.quit_and_check("close request", lambda: run("wmctrl", "-i", "-c", game.win))
        # A damaged file: a warning, and the fitted window.
        write_state(data, '{"x": 12, "w": "wide"')
        game = Game(data, tag + "-damaged")
        expect_fitted(game, screen, tag + "-damaged")
        game.quit_and_check("close request", lambda: run("wmctrl", "-i", "-c", game.win))
        with open(game.log.name) as f:
            if "does not say where the window was" not in f.read():
                raise Fail("a damaged window settings file passed without a warning")
        print(f"{tag}: a damaged settings file gives a warning and the fitted window")
    stop(wm)
    stop(xvfb)


def main():
    for screen in ((1366, 768), (1920, 1080)):
        fit_and_remember(screen)

    start_xvfb()
    data = os.path.join(OUT, "data")

    # No window manager: full screen cannot be granted; the view must stay whole.
    game = Game(data, "plain")
    opened = expect_fitted(game, SCREEN, "plain")[2:]
    title = run("xprop", "-id", game.win, "_NET_WM_NAME")
    if "矿洞深处" not in title:
        raise Fail(f"window title: {title.strip()}")
    open_main_screen(game)
    break_a_rock(game)
    closed = drag_drawer_open(game)
    base = settled_view(game, "plain-windowed")
    game.key("F11")
    expect_view(game, base, "plain-f11", size=opened)
    game.key("F11")
    expect_view(game, base, "plain-f11-again", size=opened)
    run("xdotool", "windowsize", game.win, "1000", "800")
    poll("the window to take 1000 x 800", lambda: game.geometry()[2:] == (1000, 800), timeout=30)
    expect_view(game, base, "plain-resized", size=(1000, 800))
    root = game.node("/root")
    if root["rect"][2:] != [720, 1280]:
        raise Fail(f"logical screen {root['rect'][2:]} after the resize, not 720 x 1280")
    # Pointer mapping through the letterbox: a tap on the handle closes the drawer.
    game.click(game.node("/root/游戏主界面/游戏菜单/菜单按钮"))
    poll("the drawer to close on a tap", lambda: (d := drawer_y(game)) is not None and abs(d - closed) < 1, timeout=30)
    game.quit_and_check("SIGTERM", lambda: game.proc.send_signal(signal.SIGTERM))
    first_save = save_mode(data)
    print("SIGTERM: quit, save written (0600)")

    # A window manager grants full screen, and closing the window quits.
    start_wm()
    game = Game(data, "wm")
    opened = game.geometry()[2:]
    open_main_screen(game)
    poll("the coins kept in the save", lambda: (c := coins(game)) is not None and c > 0, timeout=30)
    base = settled_view(game, "wm-windowed")
    game.key("F11")
    expect_view(game, base, "wm-fullscreen", size=SCREEN)
    game.key("F11")
    expect_view(game, base, "wm-windowed-again", size=opened)
    break_a_rock(game)
    game.quit_and_check("close request", lambda: run("wmctrl", "-i", "-c", game.win))
    if save_mode(data) == first_save:
        raise Fail("closing the window did not write the new coins")
    print("close request: quit, save written (0600)")


if __name__ == "__main__":
    try:
        main()
        print("x_window: passed")
    except Fail as e:
        print(f"FAILED: {e}")
        sys.exit(1)
    finally:
        with open(os.path.join(OUT, "windows.json"), "w") as f:
            json.dump(windows, f, indent=1)
        for p in reversed(children):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    p.kill()
