"""Headless Chromium over the DevTools protocol, with Python's standard
library only: the browser talks on file descriptors 3 and 4
(--remote-debugging-pipe), one JSON message per NUL-terminated chunk. The
site folder is served on a local port, as a user would serve it."""

import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

WAIT_SECONDS = 10.0


class BrowserFailure(Exception):
    pass


class QuietServer(http.server.ThreadingHTTPServer):
    """A server that takes a browser dropping a request (a page closed or
    reloaded while its files come in) as the browser's business."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class SiteServer:
    """The static files of a folder on 127.0.0.1, on a free port."""

    def __init__(self, folder, handler_class=None):
        handler = functools.partial(handler_class or QuietHandler, directory=folder)
        self.server = QuietServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], path)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def chromium_command(profile, width, height):
    command = [os.environ.get("CHROMIUM", "chromium"), "--headless=new", "--disable-gpu",
               "--remote-debugging-pipe", "--user-data-dir=" + profile, "--no-first-run",
               "--no-default-browser-check", "--window-size=%d,%d" % (width, height),
               "--autoplay-policy=no-user-gesture-required", "about:blank"]
    # The sandbox cannot start as root; a normal user keeps it.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


class Browser:
    """One headless Chromium with one page; send() runs a DevTools command
    on that page and returns its result."""

    def __init__(self, width=1000, height=560):
        self.width, self.height = width, height
        self.next_id = 0
        self.buffer = b""
        self.events = []
        self.session = None

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="suite-chromium-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def give_pipes():  # in the child: the browser reads 3 and writes 4
            reading, writing = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(reading, 3)
            os.dup2(writing, 4)
        self.process = subprocess.Popen(
            chromium_command(self.profile, self.width, self.height), preexec_fn=give_pipes,
            pass_fds=(3, 4), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(to_browser_read)
        os.close(from_browser_write)
        try:
            self._open_page()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            os.close(self.to_browser)
        except OSError:
            pass
        try:
            self.process.terminate()
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise BrowserFailure("no answer from the browser")
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise BrowserFailure("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def _post(self, method, browser=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if not browser:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        return self.next_id

    def _answer(self, method, message_id):
        return self._answers({message_id: method})[message_id]

    def _answers(self, methods):
        """The results of the commands posted under these ids ({id: method}),
        in whatever order their answers come."""
        deadline = time.monotonic() + WAIT_SECONDS * 3
        results = {}
        while len(results) < len(methods):
            answer = self._read_message(deadline)
            message_id = answer.get("id")
            if message_id not in methods:
                self.events.append(answer)
                continue
            if "error" in answer:
                raise BrowserFailure("%s: %s" % (methods[message_id], answer["error"]))
            results[message_id] = answer.get("result", {})
        return results

    def send(self, method, browser=False, **params):
        return self._answer(method, self._post(method, browser, **params))

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited if a Promise)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserFailure("%s: %s" % (expression[:60], result["exceptionDetails"]))
        return result["result"].get("value")

    def _open_page(self, context=None):
        """A page (in the given browser context, or the default one) that
        send() drives from then on."""
        target = self.send("Target.createTarget", url="about:blank", browser=True,
                           **({"browserContextId": context} if context else {}))["targetId"]
        self.session = self.send("Target.attachToTarget", targetId=target, flatten=True,
                                 browser=True)["sessionId"]
        # The viewport itself, whatever the window's frame takes.
        self.send("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                  deviceScaleFactor=1, mobile=False)
        self.send("Page.enable")
        self.send("Runtime.enable")

    def fresh_context(self):
        """A new browser context with one page, which send() drives from then
        on: nothing cached, no service worker, no storage. The earlier one
        made here is closed."""
        earlier = getattr(self, "context", None)
        self.context = self.send("Target.createBrowserContext", browser=True)["browserContextId"]
        self._open_page(self.context)
        if earlier:
            self.send("Target.disposeBrowserContext", browserContextId=earlier, browser=True)
        self.events.clear()

    def navigate(self, url):
        self.send("Page.navigate", url=url)

    @staticmethod
    def _key_events(key, code=None, text=None, key_code=0, modifiers=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code or "",
                "windowsVirtualKeyCode": key_code, "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        up = {"type": "keyUp", "key": key, "code": code or "", "windowsVirtualKeyCode": key_code,
              "modifiers": modifiers}
        return [down, up]

    def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        """A real key press: keydown (with its character, if any) and keyup."""
        for event in self._key_events(key, code, text, key_code, modifiers):
            self.send("Input.dispatchKeyEvent", **event)

    def keys_at_once(self, presses):
        """Several key presses sent before the first is answered, as keys typed
        faster than the page runs: each press is the arguments of key()."""
        self.at_once([command for press in presses for command in self.key_commands(*press)])

    @classmethod
    def key_commands(cls, key, code=None, text=None, key_code=0, modifiers=0):
        """The commands of one key press, as at_once() takes them."""
        return [("Input.dispatchKeyEvent", event) for event in cls._key_events(key, code, text, key_code, modifiers)]

    @staticmethod
    def tap_commands(x, y):
        """The commands of a finger's tap at (x, y), as at_once() takes them."""
        return [("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]}),
                ("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})]

    def at_once(self, commands):
        """DevTools commands, each (method, params), posted one after the other
        without waiting for their answers, as input given faster than the page
        takes it; a number among them is a pause of that many seconds before
        the next. Returns once all have answered."""
        sent = {}
        for command in commands:
            if isinstance(command, (int, float)):
                time.sleep(command)
                continue
            method, params = command
            sent[self._post(method, **params)] = method
        self._answers(sent)

    def emulate(self, width, height, phone=False, screen=None):
        """The viewport at width x height; a phone's (mobile, touch, three
        device pixels to a CSS pixel) when phone is true. `screen`: the
        device's screen (width, height) where it is larger than the view, as
        with a phone's keyboard up."""
        screen_size = {"screenWidth": screen[0], "screenHeight": screen[1]} if screen else {}
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=3 if phone else 1, mobile=phone, **screen_size)
        self.send("Emulation.setTouchEmulationEnabled", enabled=phone, maxTouchPoints=5 if phone else 1)

    def tap(self, x, y):
        """A finger's tap at (x, y) in CSS pixels."""
        point = [{"x": x, "y": y}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        """A mouse click at (x, y) in CSS pixels."""
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def wait_until(predicate, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise BrowserFailure("timed out waiting for " + what)
        time.sleep(0.01)
