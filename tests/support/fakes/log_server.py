#!/usr/bin/python3
"""Loopback fake of the platform's log server.

Usage: log_server.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file is
a JSON object (nothing in it is read yet). Every request is answered 200 "{}" and recorded: method,
path, raw query and its pairs in order, percent-decoded ("+" stays "+"; empty pairs and a trailing
"&" are skipped). The short start ping ("/a") has its sign checked: the lower-case MD5 of ltime +
udid. The kit's start ping ("/open") has its 13 fields checked (each present once, in any order,
"channel" 9, "action" "start", "platform" "ios") and its sign: the lower-case MD5 of ltime + udid.
A crash report ("/error") has its "info" decoded (Base64, then gunzip) into "stack".

Control paths and switches: fake_frame.py ("status", "delay", "drop").
"""

import base64
import gzip
import hashlib

import fake_frame
from fake_frame import split_pairs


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


OPEN_FIELDS = ["appid", "channel", "dt", "ppi", "system", "net", "isp", "ip", "ltime", "action", "udid",
               "platform", "sign"]


def check_open(pairs):
    keys = [k for k, _ in pairs]
    problems = [key + " is missing" for key in OPEN_FIELDS if key not in keys]
    problems += sorted({key + " is repeated" for key in keys if keys.count(key) > 1})
    problems += sorted({key + " is not expected" for key in keys if key not in OPEN_FIELDS})
    for key, value in (("channel", "9"), ("action", "start"), ("platform", "ios")):
        if key in keys and first(pairs, key) != value:
            problems.append(key + " is not " + value)
    return {"problems": problems, "sign": check_sign(pairs)}


def decode_info(pairs):
    info = first(pairs, "info")
    if info is None:
        return None
    try:
        return gzip.decompress(base64.b64decode(info, validate=True)).decode("utf-8")
    except Exception:  # a broken info is recorded as such
        return None


class Handler(fake_frame.FakeHandler):
    def answer(self, path, query, body):
        pairs = [list(pair) for pair in split_pairs(query)]
        entry = {"method": self.command, "path": path, "query": query, "pairs": pairs}
        if path == "/a":
            entry["sign"] = check_sign(pairs)
        if path == "/open":
            entry["open"] = check_open(pairs)
        if path == "/error":
            entry["stack"] = decode_info(pairs)
        fake_frame.record(entry)
        value = fake_frame.take_switch(path) or {}
        if value.get("status") is not None:
            value = dict(value, body="{}")
        if not self.answer_switch(value):
            self.reply(200, b"{}")


if __name__ == "__main__":
    fake_frame.serve(Handler)
