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
  GET  /__fake__/outbox the verification codes "sent", by address
Switch values may also hold "code" (the computed reply gets this code), "no_msg", "no_token"
(the reply's "msg" or "access_token" left out) and "remind" (the prompt flag of m/api/remind).

The login family (m/api/tempLogin, secureLogin, validate, getUserInfo, checkRecoveryCode, the code,
reset and registration paths, remind) is served from the state: users {"user_id", "token",
"account", "password", "nick", "source", "recovery_code"}, one temporary account per device key
(with an 8-digit recovery code on its first login), and a code book of the codes sent per address;
a reset is refused unless that address holds a checked code. "secureLogin" decrypts "account" and
"password" with AES-128-ECB under the last 16 characters of the key and records them as
"decrypted". A signed login-family request whose sign does not match is refused with 10009; an
unknown token is answered 10004. Any other path answers {"code": 0, "msg": "ok"}.
"""

import base64
import random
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
TEMPORARY = {}   # device key -> user
CODES = {}       # address -> {"code", "checked"}
NEXT_ID = [900000]

RESET_PATHS = {"/m/api/updatePwdByEmail", "/m/api/updatePwdByPhone"}
LOGIN_FAMILY = {
    "/m/api/tempLogin", "/m/api/secureLogin", "/m/api/validate", "/m/api/getUserInfo",
    "/m/api/checkRecoveryCode", "/m/api/sendEmailCaptchaWithOutLogin", "/m/sendPhoneCaptcha",
    "/m/sendPhoneCaptchaFindPwd", "/m/api/checkEmailCaptchaWithOutLogin", "/m/checkPhoneCaptcha",
    "/m/api/updatePwdByEmail", "/m/api/updatePwdByPhone", "/m/api/register", "/m/api/remind",
}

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


def check_sign(params, path=""):
    """The recipe, case and verdict of the request's sign, from the fake's own MD5."""
    values = {}
    order = []
    for p in params:
        if path in RESET_PATHS and p["key"] == "app_id":
            continue  # added after signing, not covered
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


def users():
    return STATE.setdefault("users", [])


def user_by_token(token):
    for user in users() + list(TEMPORARY.values()):
        if token and str(user.get("token")) == token:
            return user
    return None


def user_by_id(user_id):
    for user in users() + list(TEMPORARY.values()):
        if str(user.get("user_id")) == str(user_id):
            return user
    return None


def login_reply(user, wrapped, with_recovery=False):
    info = {"access_token": user["token"], "user_id": int(user["user_id"]), "source": user.get("source", 0)}
    if user.get("account") is not None:
        info["user_account"] = user["account"]
    if user.get("nick") is not None:
        info["user_name"] = user["nick"]
    if with_recovery and user.get("recovery_code"):
        info["recovery_code"] = user["recovery_code"]
    if wrapped:
        return {"code": 0, "msg": "ok", "get_info": info}
    reply = {"code": 0, "msg": "ok"}
    reply.update(info)
    return reply


def decrypt(text):
    from cryptography.hazmat.primitives import padding
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    key = str(STATE.get("key", ""))[-16:].encode("utf-8")[:16].ljust(16, b"\0")
    try:
        decryptor = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
        padded = decryptor.update(base64.b64decode(text)) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(padded) + unpadder.finalize()).decode("utf-8")
    except Exception:  # a broken credential decrypts to nothing
        return None


def send_code(address):
    code = "%06d" % random.randint(0, 999999)
    CODES[address] = {"code": code, "checked": False}
    return {"code": 0, "msg": "验证码已发送"}


def check_code(address, code):
    book = CODES.get(address)
    if book and book["code"] == code:
        book["checked"] = True
        return {"code": 0, "msg": "验证成功"}
    return {"code": 10006, "msg": "验证码错误"}


def reset_password(address, password):
    book = CODES.get(address)
    if not book or not book["checked"]:
        return {"code": 10007, "msg": "请先验证"}
    del CODES[address]
    for user in users():
        if user.get("account") == address:
            user["password"] = password
            return {"code": 0, "msg": "密码已重置"}
    return {"code": 10002, "msg": "账号不存在"}


def login_family(path, v, entry):
    if path not in LOGIN_FAMILY:
        return {"code": 0, "msg": "ok"}
    if entry["sign"] is not None and not entry["sign"]["matched"]:
        return {"code": 10009, "msg": "签名错误"}
    if path == "/m/api/tempLogin":
        device = v.get("mac", "")
        user = TEMPORARY.get(device)
        first = user is None
        if first:
            NEXT_ID[0] += 1
            user = {"user_id": NEXT_ID[0], "token": "tmp-%08x" % random.getrandbits(32), "source": -1,
                    "account": "ky%d" % NEXT_ID[0], "nick": None,
                    "recovery_code": "%08d" % random.randint(0, 99999999)}
            TEMPORARY[device] = user
        return login_reply(user, True, with_recovery=first)
    if path == "/m/api/secureLogin":
        account, password = decrypt(v.get("account", "")), decrypt(v.get("password", ""))
        entry["decrypted"] = {"account": account, "password": password}
        for user in users():
            if user.get("account") == account and user.get("password") == password:
                return login_reply(user, False)
        return {"code": 10002, "msg": "账号或密码错误"}
    if path == "/m/api/validate":
        user = user_by_token(v.get("token"))
        if user is None or str(user["user_id"]) != v.get("userId"):
            return {"code": 10004, "msg": "登录已失效"}
        return {"code": 0, "msg": "ok"}
    if path == "/m/api/getUserInfo":
        user = user_by_token(v.get("access_token"))
        if user is None or str(user["user_id"]) != v.get("user_id"):
            return {"code": 10004, "msg": "登录已失效"}
        return login_reply(user, True)
    if path == "/m/api/checkRecoveryCode":
        user = user_by_id(v.get("user_id"))
        if user is None or user.get("recovery_code") != v.get("recovery_code"):
            return {"code": 10005, "msg": "恢复码错误"}
        return login_reply(user, True)
    if path == "/m/api/sendEmailCaptchaWithOutLogin":
        return send_code(v.get("email"))
    if path in ("/m/sendPhoneCaptcha", "/m/sendPhoneCaptchaFindPwd"):
        return send_code(v.get("phone"))
    if path == "/m/api/checkEmailCaptchaWithOutLogin":
        return check_code(v.get("email"), v.get("verification_code"))
    if path == "/m/checkPhoneCaptcha":
        return check_code(v.get("phone"), v.get("captcha"))
    if path == "/m/api/updatePwdByEmail":
        return reset_password(v.get("email"), v.get("new_password"))
    if path == "/m/api/updatePwdByPhone":
        return reset_password(v.get("phone"), v.get("new_password"))
    if path == "/m/api/register":
        name = v.get("username")
        if any(user.get("account") == name for user in users()):
            return {"code": 10008, "msg": "账号已存在"}
        NEXT_ID[0] += 1
        users().append({"user_id": NEXT_ID[0], "token": "reg-%08x" % random.getrandbits(32), "account": name,
                        "password": v.get("password"), "nick": v.get("nickname"), "source": 0})
        return {"code": 0, "msg": "注册成功"}
    if path == "/m/api/remind":
        if user_by_token(v.get("access_token")) is None:
            return {"code": 10004, "msg": "登录已失效"}
        return {"code": 0, "msg": "ok", "remind": bool(STATE.get("remind", False))}
    return {"code": 0, "msg": "ok"}


def adjust(answer, switch):
    """The switches that change a computed reply."""
    answer = dict(answer)
    if "code" in switch:
        answer["code"] = switch["code"]
    if "remind" in switch:
        answer["remind"] = switch["remind"]
    if switch.get("no_msg"):
        answer.pop("msg", None)
    if switch.get("no_token"):
        answer.pop("access_token", None)
        if isinstance(answer.get("get_info"), dict):
            answer["get_info"] = {k: w for k, w in answer["get_info"].items() if k != "access_token"}
    return answer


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
            "sign": check_sign(params, path),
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

        if value is None or not ({"status", "body", "json", "drop", "delay"} & set(value)):
            values = {}
            for p in params:
                values.setdefault(p["key"], p["value"])
            with LOCK:
                answer = login_family(path, values, entry)
            answer = adjust(answer, value or {})
            return self.reply(200, json.dumps(answer, ensure_ascii=False).encode("utf-8"))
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
        if path == "/__fake__/outbox":
            with LOCK:
                payload = json.dumps(CODES, ensure_ascii=False).encode("utf-8")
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
