"""What every loopback fake server shares: the port line, the request log, the per-path reply
switches and the control paths under /__fake__/.

A fake subclasses FakeHandler, implements answer(path, query, body) and calls serve(Handler).
Control paths (the client never uses them):
  POST /__fake__/switch {"name": path, "value": {...}, "count": n}  reply switch for a path; a
       count of n makes it hold for n requests, none for all of them
  GET  /__fake__/log    the recorded requests, oldest first
  POST /__fake__/reset  forgets the log and the switches and what the fake's RESET_HOOKS forget,
       and lets every held request go
  POST /__fake__/release {"name": path}  lets the requests held on that path be answered;
       answers {"released": n}
A fake adds its own control paths by overriding extra_control(path, body).

A fake that honours the switch value "hold" (true) calls hold(path) before answering: the
request then waits until the test releases that path (at most 30 s), so a test decides exactly
when a slow reply arrives.

The generic switch values, which answer_switch() applies: "delay" (seconds before answering),
"drop" (close without an answer), "status", "json" (a reply object), "body" (a reply text),
"content_type".

A state holding "tls" {"cert", "key"} (PEM files) serves HTTPS with that certificate instead of
HTTP; scheme() says which.
"""

import email.parser
import email.policy
import hashlib
import json
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()
LOG = []
SWITCHES = {}
STATE = {}
RESET_HOOKS = []  # a fake's own forgetting at a reset, called under LOCK

GENERIC_SWITCH_KEYS = {"status", "body", "json", "drop", "delay"}
HELD = {}   # path -> the events of the requests waiting on it


def split_pairs(text):
    """The pairs of a query or form body in order, percent-decoded ("+" stays "+"); empty pairs
    and a trailing "&" are skipped."""
    pairs = []
    for piece in (text or "").split("&"):
        if not piece:
            continue
        key, _, value = piece.partition("=")
        pairs.append((urllib.parse.unquote(key), urllib.parse.unquote(value)))
    return pairs


def params_of(text, source):
    """The pairs of a query or form body as parameter records with their source."""
    return [{"key": key, "value": value, "source": source} for key, value in split_pairs(text)]


def split_multipart(content_type, body):
    """The parts of a multipart body: name, file name, type, size, digest and (text parts) text."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    if not message.is_multipart():
        return parts
    for part in message.iter_parts():
        data = part.get_payload(decode=True) or b""
        parts.append({
            "name": part.get_param("name", header="content-disposition"),
            "filename": part.get_filename(),
            "content_type": part.get_content_type() if part.get("Content-Type") else None,
            "size": len(data),
            "md5": hashlib.md5(data).hexdigest(),
            "text": data.decode("utf-8", "replace") if part.get_filename() is None else None,
        })
    return parts


def read_params(handler, query, body):
    """The request's parameters (query pairs, multipart text parts, form-body pairs, each with its
    source) and its multipart parts."""
    params = params_of(query, "query")
    parts = []
    content_type = handler.headers.get("Content-Type") or ""
    if body.startswith(b"--"):
        boundary_type = content_type if "multipart/" in content_type else None
        if boundary_type is None:
            # A prelude without a multipart type: take the boundary from its first line.
            first = body.split(b"\r\n", 1)[0][2:].decode("latin-1")
            boundary_type = "multipart/form-data; boundary=" + first
        parts = split_multipart(boundary_type, body)
        for part in parts:
            if part["filename"] is None and part["name"] is not None:
                params.append({"key": part["name"], "value": part["text"], "source": "multipart"})
    elif body:
        params.extend(params_of(body.decode("utf-8", "replace"), "form"))
    return params, parts


def sign_case(sign):
    """"upper", "lower", "mixed" or "none" (no letters) for a hex digest."""
    letters = [c for c in sign if c.isalpha()]
    if not letters:
        return "none"
    if all(c.isupper() for c in letters):
        return "upper"
    if all(c.islower() for c in letters):
        return "lower"
    return "mixed"


def scheme():
    """"https" when the fake serves TLS, else "http"."""
    return "https" if STATE.get("tls") else "http"


def record(entry):
    with LOCK:
        LOG.append(entry)


def take_switch(path):
    """The switch value for path (None without one), counting one use of it."""
    with LOCK:
        switch = SWITCHES.get(path)
        if switch is None:
            return None
        if switch["count"] is not None:
            switch["count"] -= 1
            if switch["count"] <= 0:
                del SWITCHES[path]
        return switch["value"]


def hold(path, seconds=30.0):
    """Waits until the test releases path (see the module's text)."""
    event = threading.Event()
    with LOCK:
        HELD.setdefault(path, []).append(event)
    event.wait(seconds)


def release(path):
    with LOCK:
        events = HELD.pop(path, [])
    for event in events:
        event.set()
    return len(events)


def is_generic(value):
    return bool(value) and bool(GENERIC_SWITCH_KEYS & set(value))


class FakeHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # a fake prints nothing but its port
        pass

    def reply(self, status, body, content_type="application/json", headers=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def reply_json(self, value, status=200):
        self.reply(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))

    def reply_snapshot(self, value):
        """Answers 200 with the JSON text of a structure the request threads change, taken under
        the lock."""
        with LOCK:
            payload = json.dumps(value, ensure_ascii=False).encode("utf-8")
        self.reply(200, payload)

    def drop(self):
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def answer_switch(self, value):
        """Applies a switch's generic values. True when the request has been answered (or
        dropped); a switch with only "delay" waits and leaves the answer to the fake."""
        value = value or {}
        if value.get("delay"):
            time.sleep(float(value["delay"]))
        if value.get("drop"):
            self.drop()
            return True
        if not ({"status", "json", "body"} & set(value)):
            return False
        if "json" in value:
            payload = json.dumps(value["json"], ensure_ascii=False).encode("utf-8")
        else:
            payload = str(value.get("body", "")).encode("utf-8")
        self.reply(int(value.get("status", 200)), payload, value.get("content_type", "application/json"))
        return True

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path, _, query = self.path.partition("?")
        if path.startswith("/__fake__/"):
            return self.control(path, body)
        self.answer(path, query, body)

    def answer(self, path, query, body):
        raise NotImplementedError

    def extra_control(self, path, body):
        """A fake's own control paths: True when answered."""
        return False

    def control(self, path, body):
        if path == "/__fake__/switch":
            request = json.loads(body or b"{}")
            with LOCK:
                SWITCHES[request["name"]] = {"value": request.get("value") or {}, "count": request.get("count")}
            return self.reply(200, b"{}")
        if path == "/__fake__/log":
            return self.reply_snapshot(LOG)
        if path == "/__fake__/reset":
            with LOCK:
                LOG.clear()
                SWITCHES.clear()
                for forget in RESET_HOOKS:
                    forget()
                held = list(HELD)
            for name in held:
                release(name)
            return self.reply(200, b"{}")
        if path == "/__fake__/release":
            request = json.loads(body or b"{}")
            return self.reply_json({"released": release(request.get("name", ""))})
        if self.extra_control(path, body):
            return None
        return self.reply(404, b"{}")

    def setup(self):
        # Over TLS the handshake runs here, on the request's own thread, so that a client that
        # never completes it holds up no other.
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    do_GET = handle_any
    do_POST = handle_any


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):  # a fake prints nothing but its port
        pass


def serve(handler, prepare=None):
    """Loads the state file named on the command line, calls prepare() (a fake's defaults for what
    the state leaves out), listens on 127.0.0.1 on a free port and prints "PORT <n>" as its first
    line."""
    with open(sys.argv[1], encoding="utf-8") as f:
        STATE.update(json.load(f))
    if prepare is not None:
        prepare()
    server = QuietServer(("127.0.0.1", 0), handler)
    tls = STATE.get("tls")
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls["cert"], tls["key"])
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:  # Ctrl-C on a terminal that started it ends it quietly
        pass
