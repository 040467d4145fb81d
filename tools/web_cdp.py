"""A small driver of Debian's Chromium over the DevTools protocol, and a
static server for build/web/, shared by tools/web-test and tools/web-bench.
Debian's python3 with python3-websockets runs it."""
import asyncio
import base64
import contextlib
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time

import websockets


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript",
                             ".webmanifest": "application/manifest+json"})

    def end_headers(self):
        # What a plain static host sends; the page needs nothing more.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server:
    """Serves `root` (and, under /extra/, files the test adds) on a free port."""

    def __init__(self, root):
        handler = functools.partial(_Handler, directory=root)
        socketserver.TCPServer.allow_reuse_address = True
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """Headless Chromium with a fresh profile; `page()` gives the first tab."""

    def __init__(self, profile=None, extra_args=()):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="kd-chromium-")
        args = [shutil.which("chromium") or "/usr/bin/chromium", "--headless=new",
                "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
                "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                "--disable-backgrounding-occluded-windows", "--autoplay-policy=no-user-gesture-required",
                "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--window-size=390,844", "about:blank"]
        # Chromium's sandbox refuses to start as root; anyone else keeps it.
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        args[1:1] = list(extra_args)
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                     text=True)
        self.ws_url = None
        deadline = time.monotonic() + 60
        for line in self.proc.stderr:
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                self.ws_url = m.group(1)
                break
            if time.monotonic() > deadline:
                break
        if not self.ws_url:
            self.close()
            raise RuntimeError("chromium did not start")
        # Keep reading its log so it never blocks on a full pipe.
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()
        self.http = self.ws_url.split("/devtools/")[0].replace("ws://", "http://")

    def page_ws(self):
        import urllib.request
        for _ in range(100):
            with urllib.request.urlopen(self.http + "/json/list") as r:
                pages = [t for t in json.load(r) if t["type"] == "page"]
            if pages:
                return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise RuntimeError("no page target")

    def close(self):
        with contextlib.suppress(Exception):
            self.proc.terminate()
            self.proc.wait(10)
        with contextlib.suppress(Exception):
            self.proc.kill()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab over its DevTools socket: commands, events, console lines."""

    def __init__(self, ws):
        self.ws = ws
        self.next_id = 0
        self.waiting = {}
        self.events = []
        self.console = []
        self.reader = asyncio.get_event_loop().create_task(self._read())

    @classmethod
    async def open(cls, url):
        ws = await websockets.connect(url, max_size=None, ping_interval=None)
        return cls(ws)

    async def _read(self):
        async for text in self.ws:
            msg = json.loads(text)
            if "id" in msg and msg["id"] in self.waiting:
                self.waiting.pop(msg["id"]).set_result(msg)
                continue
            self.events.append(msg)
            if msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in args))
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                self.console.append("exception: " + d.get("exception", {}).get(
                    "description", d.get("text", "")))

    async def send(self, method, **params):
        self.next_id += 1
        fut = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = fut
        await self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        msg = await asyncio.wait_for(fut, 60)
        if "error" in msg:
            raise RuntimeError("%s: %s" % (method, msg["error"]))
        return msg.get("result", {})

    async def eval(self, expr, await_promise=False):
        r = await self.send("Runtime.evaluate", expression=expr, returnByValue=True,
                            awaitPromise=await_promise)
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + json.dumps(r["exceptionDetails"])[:500])
        return r["result"].get("value")

    async def phone(self, width=390, height=844, ratio=3):
        await self.send("Runtime.enable")
        await self.send("Page.enable")
        await self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=ratio, mobile=True)
        await self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    async def until(self, expr, timeout=30, what=None):
        """Polls a page expression until it is truthy; its value."""
        end = time.monotonic() + timeout
        while True:
            try:
                v = await self.eval(expr)
            except RuntimeError as e:  # asked while the page changes documents
                if "navigated" not in str(e) and "context" not in str(e):
                    raise
                v = None
            if v:
                return v
            if time.monotonic() > end:
                raise TimeoutError("waited %.0f s for %s\n%s" % (
                    timeout, what or expr, "\n".join(self.console[-20:])))
            await asyncio.sleep(0.05)

    async def tree(self):
        """The game's own dump of its tree (path, type, visibility, rect, texts)."""
        text = await self.eval(
            "(() => { const p = Module._kd_describe(); const t = UTF8ToString(p);"
            " Module._free(p); return t; })()")
        return json.loads(text)

    async def touch(self, points, kind):
        await self.send("Input.dispatchTouchEvent", type=kind,
                        touchPoints=[{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)])

    async def tap(self, x, y):
        await self.touch([(x, y)], "touchStart")
        await asyncio.sleep(0.05)
        await self.touch([], "touchEnd")

    async def drag(self, x1, y1, x2, y2, steps=12):
        await self.touch([(x1, y1)], "touchStart")
        for i in range(1, steps + 1):
            await asyncio.sleep(1 / 60)
            t = i / steps
            await self.touch([(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t)], "touchMove")
        await asyncio.sleep(0.05)
        await self.touch([], "touchEnd")

    async def screenshot(self, path):
        r = await self.send("Page.captureScreenshot", format="png")
        data = base64.b64decode(r["data"])
        with open(path, "wb") as f:
            f.write(data)
        return data

    async def close(self):
        self.reader.cancel()
        await self.ws.close()
