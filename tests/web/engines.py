"""Firefox and WebKit with Python's standard library only, each behind the
few calls the browser cases make of headless Chromium (browser.Browser):
evaluate, navigate, key, click, drag and set_size.

Firefox speaks WebDriver BiDi on its own --remote-debugging-port, over a
WebSocket. WebKitGTK is driven by WebKitWebDriver over the W3C WebDriver
HTTP protocol; its MiniBrowser must be started with --automation, and needs
a display (Xvfb)."""

import base64
import http.client
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

from browser import BrowserFailure, wait_until

START_SECONDS = 30.0
ANSWER_SECONDS = 30.0

# The DOM's names of the keys without a character, as WebDriver's key values.
WEBDRIVER_KEYS = {
    "Enter": "\ue007", "Escape": "\ue00c", "Backspace": "\ue003", "Tab": "\ue004",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Home": "\ue011", "End": "\ue010", "Insert": "\ue016", "Delete": "\ue017",
    "PageUp": "\ue00e", "PageDown": "\ue00f",
    **{"F%d" % n: chr(0xe031 + n - 1) for n in range(1, 13)},
}
CONTROL, SHIFT, ALT = "\ue009", "\ue008", "\ue00a"
MODIFIER_KEYS = [(1, ALT), (2, CONTROL), (8, SHIFT)]  # the DevTools modifier bits


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def key_actions(key, modifiers):
    """A key press with its modifiers as WebDriver key actions."""
    value = WEBDRIVER_KEYS.get(key, key)
    held = [code for bit, code in MODIFIER_KEYS if modifiers & bit]
    return ([{"type": "keyDown", "value": code} for code in held]
            + [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
            + [{"type": "keyUp", "value": code} for code in reversed(held)])


def pointer_actions(points, pointer="mouse"):
    """Press at the first point, move through the others, release at the
    last; `pointer` "mouse" or "touch" (a finger)."""
    (x, y), rest = points[0], points[1:]
    actions = [{"type": "pointerMove", "x": int(x), "y": int(y)}, {"type": "pointerDown", "button": 0}]
    actions += [{"type": "pointerMove", "x": int(px), "y": int(py), "duration": 50} for px, py in rest]
    actions.append({"type": "pointerUp", "button": 0})
    return {"type": "pointer", "id": pointer, "parameters": {"pointerType": pointer}, "actions": actions}


def as_json_expression(expression):
    """The expression's value passed back as JSON text, the same in every
    engine (awaited first if it is a Promise)."""
    return "Promise.resolve(%s).then((v) => JSON.stringify(v === undefined ? null : v))" % expression


def stop(process):
    """Ends a process the driver started, killing it if it will not go."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class WebDriverInput:
    """Keys and the mouse as WebDriver input actions, which both protocols
    take alike; a driver gives _perform(*sources)."""

    def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        self._perform({"type": "key", "id": "keyboard", "actions": key_actions(key, modifiers)})

    def click(self, x, y):
        self._perform(pointer_actions([(x, y), (x, y)]))

    def tap(self, x, y):
        self._perform(pointer_actions([(x, y), (x, y)], "touch"))

    def drag(self, points):
        self._perform(pointer_actions(points))


class WebSocket:
    """A client WebSocket, text frames only, enough for WebDriver BiDi."""

    def __init__(self, host, port, path):
        self.sock = socket.create_connection((host, port), timeout=ANSWER_SECONDS)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n"
                           % (path, host, port, key)).encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise BrowserFailure("the WebSocket closed during its handshake")
            answer += chunk
        head, self.buffer = answer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise BrowserFailure("WebSocket refused: %r" % head[:200])

    def send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        length = len(data)
        if length < 126:
            header = struct.pack("!BB", 0x81, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x81, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x81, 0x80 | 127, length)
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _take(self, count):
        while len(self.buffer) < count:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise BrowserFailure("the WebSocket closed")
            self.buffer += chunk
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def receive(self):
        message = b""
        while True:
            first, second = self._take(2)
            length = second & 0x7f
            if length == 126:
                length = struct.unpack("!H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8))[0]
            payload = self._take(length)
            opcode = first & 0x0f
            if opcode == 8:
                raise BrowserFailure("the WebSocket was closed by the browser")
            if opcode in (0, 1, 2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        self.sock.close()


# A touch screen for Firefox: touch events, a finger as the primary pointer
# (the coarse pointer of CSS) and its touch points.
TOUCH_PREFERENCES = [("dom.w3c_touch_events.enabled", 1), ("ui.primaryPointerCapabilities", 1),
                     ("ui.allPointerCapabilities", 1), ("dom.maxtouchpoints.testing.value", 5)]


class Firefox(WebDriverInput):
    """Headless Firefox over WebDriver BiDi, one tab."""

    places_text_on_whole_pixels = False

    def __init__(self, width=1000, height=560, touch=False):
        self.width, self.height = width, height
        self.touch = touch
        self.next_id = 0

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="suite-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            # No first-run pages, updates or telemetry; a page's audio may start.
            for name, value in [("browser.shell.checkDefaultBrowser", False),
                                ("browser.startup.homepage_override.mstone", "ignore"),
                                ("datareporting.policy.dataSubmissionEnabled", False),
                                ("app.update.disabledForTesting", True),
                                ("media.autoplay.default", 0)] + TOUCH_PREFERENCES * self.touch:
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        port = free_port()
        self.process = subprocess.Popen(
            [os.environ.get("FIREFOX", "firefox-esr"), "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=%d" % port, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        try:
            deadline = time.monotonic() + START_SECONDS
            while True:
                try:
                    self.socket = WebSocket("127.0.0.1", port, "/session")
                    break
                except (OSError, BrowserFailure):
                    if time.monotonic() > deadline or self.process.poll() is not None:
                        raise BrowserFailure("Firefox did not open its WebDriver BiDi port")
                    time.sleep(0.2)
            self.send("session.new", capabilities={})
            self.context = self.send("browsingContext.getTree")["contexts"][0]["context"]
            self.set_size(self.width, self.height)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        try:
            self.send("session.end")
        except Exception:
            pass
        if getattr(self, "socket", None):
            self.socket.close()
        stop(self.process)
        shutil.rmtree(self.profile, ignore_errors=True)

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            answer = json.loads(self.socket.receive())
            if answer.get("id") != self.next_id:
                continue  # an event
            if answer.get("type") == "error":
                raise BrowserFailure("%s: %s %s" % (method, answer.get("error"), answer.get("message")))
            return answer.get("result", {})

    def evaluate(self, expression, user_activation=False):
        result = self.send("script.evaluate", expression=as_json_expression(expression),
                           target={"context": self.context}, awaitPromise=True,
                           userActivation=user_activation)
        if result.get("type") != "success":
            raise BrowserFailure("%s: %s" % (expression[:60], result.get("exceptionDetails")))
        return json.loads(result["result"]["value"])

    def navigate(self, url):
        self.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def set_size(self, width, height):
        self.send("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})

    def _perform(self, *sources):
        self.send("input.performActions", context=self.context, actions=list(sources))

    def paste(self, text):
        """A real paste: the text on the clipboard, then Ctrl+V."""
        self.evaluate("navigator.clipboard.writeText(%s)" % json.dumps(text), user_activation=True)
        self.key("v", modifiers=2)


class WebKit(WebDriverInput):
    """WebKitGTK's MiniBrowser, driven by WebKitWebDriver over HTTP."""

    places_text_on_whole_pixels = True

    MINIBROWSER = ["/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                   "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser"]

    def __init__(self, width=1000, height=560):
        self.width, self.height = width, height
        self.session = None

    def __enter__(self):
        self.port = free_port()
        self.display = None
        environment = dict(os.environ)
        if not environment.get("DISPLAY"):
            environment["DISPLAY"] = self._start_display()
        self.process = subprocess.Popen(
            [os.environ.get("WEBKIT_WEBDRIVER", "WebKitWebDriver"), "--port=%d" % self.port],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True, env=environment)
        try:
            binary = os.environ.get("MINIBROWSER") or next(
                (path for path in self.MINIBROWSER if os.path.exists(path)), None)
            if not binary:
                raise BrowserFailure("no MiniBrowser of WebKitGTK")
            options = {"binary": binary, "args": ["--automation"]}
            deadline = time.monotonic() + START_SECONDS
            while True:
                try:
                    answer = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
                        "webkitgtk:browserOptions": options}}})
                    break
                except OSError:
                    if time.monotonic() > deadline or self.process.poll() is not None:
                        raise BrowserFailure("WebKitWebDriver did not answer")
                    time.sleep(0.2)
            self.session = answer["sessionId"]
            self.set_size(self.width, self.height)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *exc):
        if self.session:
            try:
                self._request("DELETE", "/session/" + self.session)
            except Exception:
                pass
        for process in (self.process, self.display):
            if process is not None:
                stop(process)

    def _start_display(self):
        """A private Xvfb on a free display number, which it writes to a pipe."""
        reading, writing = os.pipe()
        self.display = subprocess.Popen(
            [os.environ.get("XVFB", "Xvfb"), "-displayfd", str(writing), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp"], pass_fds=(writing,), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(writing)
        with os.fdopen(reading) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise BrowserFailure("Xvfb did not start")
        return ":" + number

    def _request(self, method, path, body=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=ANSWER_SECONDS)
        try:
            data = None if body is None else json.dumps(body).encode()
            connection.request(method, path, body=data, headers={"Content-Type": "application/json"})
            answer = json.loads(connection.getresponse().read() or b"{}")
        finally:
            connection.close()
        value = answer.get("value")
        if isinstance(value, dict) and "error" in value:
            raise BrowserFailure("%s %s: %s %s" % (method, path, value["error"], value.get("message", "")[:300]))
        return value

    def _command(self, method, path, body=None):
        return self._request(method, "/session/%s%s" % (self.session, path), body)

    def evaluate(self, expression):
        script = "const done = arguments[0]; %s.then(done, (e) => done(JSON.stringify({thrown: String(e)})));" \
            % as_json_expression(expression)
        text = self._command("POST", "/execute/async", {"script": script, "args": []})
        value = json.loads(text)
        if isinstance(value, dict) and set(value) == {"thrown"}:
            raise BrowserFailure("%s: %s" % (expression[:60], value["thrown"]))
        return value

    def navigate(self, url):
        self._command("POST", "/url", {"url": url})

    def set_size(self, width, height):
        """The viewport at width x height: the window less what its frame
        takes, measured."""
        self._command("POST", "/window/rect", {"width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        self._command("POST", "/window/rect", {"width": 2 * width - inner[0], "height": 2 * height - inner[1]})
        wait_until(lambda: self.evaluate("[innerWidth, innerHeight]") == [width, height],
                   "a viewport of %dx%d" % (width, height))

    def _perform(self, *sources):
        self._command("POST", "/actions", {"actions": list(sources)})
        self._command("DELETE", "/actions")

    def paste(self, text):
        """A paste event with the text, at the focused element: a script over
        WebDriver has no user activation, which writing to the clipboard
        needs, so the event stands in for Ctrl+V."""
        self.evaluate("""(() => { const data = new DataTransfer(); data.setData("text/plain", %s);
            (document.activeElement || document.body).dispatchEvent(new ClipboardEvent("paste",
                { clipboardData: data, bubbles: true, cancelable: true })); })()""" % json.dumps(text))


ENGINES = {"firefox": Firefox, "webkit": WebKit}
