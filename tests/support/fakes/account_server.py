#!/usr/bin/python3
"""Loopback fake of the platform's account server.

Usage: account_server.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file
(JSON, written by the test) holds {"app_id": ..., "key": ..., "users": [{"user_id", "token"}]}.
Every request is recorded: method, path, raw query, headers, the parameters with where each came
from (query, multipart text part, form body; percent-decoding only, "+" stays "+"), the multipart
parts with their sizes and digests, and the signature check: the fake recomputes the sign with its
own MD5 (the common set: user_id + app_id + access_token + t + key; otherwise the ordered values
as they arrived, then t and key) and records the recipe, the sign's case and whether it matched.

Control paths (the client never uses them):
  POST /__fake__/switch {"name": path, "value": {...}, "count": n}  reply switch for a path:
       value may hold "status", "body" (text sent as it is), "json" (sent as JSON), "delay"
       (seconds before answering) and "drop" (close the connection without an answer); count
       limits how many requests it serves (absent: all).
  GET  /__fake__/log    the recorded requests, oldest first
  POST /__fake__/reset  forgets the log and the switches
Any other path answers {"code": 0, "msg": "ok"}.
"""

import base64
import email.parser
import email.policy
import hashlib
import json
import socket
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

LOCK = threading.Lock()
LOG = []
SWITCHES = {}
STATE = {}

COMMON_KEYS = ["user_id", "app_id", "access_token", "t"]
UNSIGNED_KEYS = {"t", "sign", "channel_id"}


def split_pairs(text, source):
    pairs = []
    if not text:
        return pairs
    for piece in text.split("&"):
        if not piece:
            continue
        key, _, value = piece.partition("=")
        pairs.append({"key": urllib.parse.unquote(key), "value": urllib.parse.unquote(value), "source": source})
    return pairs


def split_multipart(content_type, body):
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


def sign_case(sign):
    letters = [c for c in sign if c.isalpha()]
    if not letters:
        return "none"
    if all(c.isupper() for c in letters):
        return "upper"
    if all(c.islower() for c in letters):
        return "lower"
    return "mixed"


def check_sign(params):
    """The recipe, case and verdict of the request's sign, from the fake's own MD5."""
    values = {}
    order = []
    for p in params:
        if p["key"] not in values:
            order.append(p["key"])
        values[p["key"]] = p["value"]
    if "sign" not in values:
        return None
    key = str(STATE.get("key", ""))
    if all(k in values for k in COMMON_KEYS):
        recipe = "getSign"
        text = "".join(values[k] for k in COMMON_KEYS) + key
    else:
        recipe = "signParameter"
        text = "".join(values[k] for k in order if k not in UNSIGNED_KEYS) + values.get("t", "") + key
    expected = hashlib.md5(text.encode("utf-8")).hexdigest()
    sign = values["sign"]
    return {"recipe": recipe, "case": sign_case(sign), "matched": sign.lower() == expected}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # the fake prints nothing but its port
        pass

    def reply(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path, _, query = self.path.partition("?")

        if path.startswith("/__fake__/"):
            return self.control(path, body)

        params = split_pairs(query, "query")
        parts = []
        content_type = self.headers.get("Content-Type") or ""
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
            params.extend(split_pairs(body.decode("utf-8", "replace"), "form"))

        entry = {
            "method": self.command,
            "path": path,
            "query": query,
            "raw_target": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "params": params,
            "parts": parts,
            "body_size": len(body),
            "body_base64": base64.b64encode(body).decode("ascii"),
            "sign": check_sign(params),
        }
        with LOCK:
            LOG.append(entry)
            switch = SWITCHES.get(path)
            if switch is not None:
                if switch["count"] is not None:
                    switch["count"] -= 1
                    if switch["count"] <= 0:
                        del SWITCHES[path]
                value = switch["value"]
            else:
                value = None

        if value is None:
            return self.reply(200, json.dumps({"code": 0, "msg": "ok"}).encode("utf-8"))
        if value.get("delay"):
            time.sleep(float(value["delay"]))
        if value.get("drop"):
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        status = int(value.get("status", 200))
        if "json" in value:
            payload = json.dumps(value["json"], ensure_ascii=False).encode("utf-8")
        else:
            payload = str(value.get("body", "")).encode("utf-8")
        self.reply(status, payload, value.get("content_type", "application/json"))

    def control(self, path, body):
        if path == "/__fake__/switch":
            request = json.loads(body or b"{}")
            with LOCK:
                SWITCHES[request["name"]] = {"value": request.get("value") or {}, "count": request.get("count")}
            return self.reply(200, b"{}")
        if path == "/__fake__/log":
            with LOCK:
                payload = json.dumps(LOG, ensure_ascii=False).encode("utf-8")
            return self.reply(200, payload)
        if path == "/__fake__/reset":
            with LOCK:
                LOG.clear()
                SWITCHES.clear()
            return self.reply(200, b"{}")
        return self.reply(404, b"{}")

    do_GET = handle_any
    do_POST = handle_any


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        STATE.update(json.load(f))
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
