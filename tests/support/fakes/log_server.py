#!/usr/bin/python3
"""Loopback fake of the platform's log server.

Usage: log_server.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file is
a JSON object (nothing in it is read yet). Every request is answered 200 "{}" and recorded: method,
path, raw query and its pairs in order, percent-decoded ("+" stays "+"; empty pairs and a trailing
"&" are skipped). The short start ping ("/a") has its sign checked: the lower-case MD5 of ltime +
udid. A crash report ("/error") has its "info" decoded (Base64, then gunzip) into "stack".

Control paths (the client never uses them):
  POST /__fake__/switch {"name": path, "value": {...}, "count": n}  reply switch for a path:
       "status", "delay" (seconds before answering), "drop" (close without an answer).
  GET  /__fake__/log    the recorded requests, oldest first
  POST /__fake__/reset  forgets the log and the switches
"""

import base64
import gzip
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


def split_pairs(text):
    pairs = []
    for piece in (text or "").split("&"):
        if not piece:
            continue
        key, _, value = piece.partition("=")
        pairs.append([urllib.parse.unquote(key), urllib.parse.unquote(value)])
    return pairs


def first(pairs, key):
    for k, v in pairs:
        if k == key:
            return v
    return None


def check_sign(pairs):
    sign = first(pairs, "sign")
    if sign is None:
        return None
    text = (first(pairs, "ltime") or "") + (first(pairs, "udid") or "")
    expected = hashlib.md5(text.encode("utf-8")).hexdigest()
    return {"matched": sign == expected, "lower": sign == sign.lower()}


def decode_info(pairs):
    info = first(pairs, "info")
    if info is None:
        return None
    try:
        return gzip.decompress(base64.b64decode(info, validate=True)).decode("utf-8")
    except Exception:  # a broken info is recorded as such
        return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # the fake prints nothing but its port
        pass

    def reply(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        path, _, query = self.path.partition("?")
        if path.startswith("/__fake__/"):
            return self.control(path, body)

        pairs = split_pairs(query)
        entry = {"method": self.command, "path": path, "query": query, "pairs": pairs}
        if path == "/a":
            entry["sign"] = check_sign(pairs)
        if path == "/error":
            entry["stack"] = decode_info(pairs)
        with LOCK:
            LOG.append(entry)
            switch = SWITCHES.get(path)
            value = None
            if switch is not None:
                if switch["count"] is not None:
                    switch["count"] -= 1
                    if switch["count"] <= 0:
                        del SWITCHES[path]
                value = switch["value"]
        value = value or {}
        if value.get("delay"):
            time.sleep(float(value["delay"]))
        if value.get("drop"):
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        self.reply(int(value.get("status", 200)), b"{}")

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
        json.load(f)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
