#!/usr/bin/python3
"""Loopback fake of the universal kit's server (the game server's "sdkapi/").

Usage: kit_server.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file
(JSON, written by the test) holds {"app_id": kit application id text, "key": the kit key,
"users": [{"user_id", "token"}] (the platform users the account fake issued), "strict": true}.
Without "strict" (or with it false) user/login takes any platform token.

Every request body is standard padded Base64 of AES-128-ECB (PKCS#7, no IV) of UTF-8 JSON; the
key is the UTF-8 of the kit key's last 16 characters in 16 zero bytes. The fake decrypts with its
own AES (python3-cryptography), checks the headers (appId, Accept, the JSON content type) and the
kinds of the fields, and records method, path, headers, the decrypted body and the problems it
found. Replies go back encrypted the same way.

  sdkapi/user/login        {platUid, platToken, channelId 9, extraJson "{}", platform "2"} ->
                           {code 0, msg, uid, token} (a fresh kit user per platform user), or
                           code 5 for a platform token it does not know
  sdkapi/bill/preBilling   {uid, amount, channelId 9, appOrder, ext, extraJson "{}", [serverId],
                           platform "2"} -> {code 0, msg, orderId}; 1004 for a uid it never
                           issued, 1002 for a repeated appOrder, 1001 for an amount that is no
                           positive integer

A request whose fields have the wrong kinds is answered 1003. Switch values (fake_frame.py) add
"code" (the reply's code, the computed fields kept), "undecodable" ("base64": a body that is no
Base64; "key": encrypted under another key), "no_order_id" (the reply without orderId), "no_uid"
and "no_token" (a login reply without its kit uid or token), "hold" (the reply waits for the
test's release, fake_frame.py), and the generic "status", "delay" and "drop". A reset
(fake_frame.py) also forgets the kit users, tokens and orders.
"""

import base64
import itertools
import json

import fake_frame
from fake_frame import LOCK, STATE

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

ISSUED = {}          # kit uid -> kit token
KIT_USERS = {}       # platform uid -> kit uid
ORDERS = set()       # appOrder values seen
COUNTER = itertools.count(1)


def forget_users_and_orders():
    """A reset starts the fake over: no kit users, tokens or orders."""
    global COUNTER
    ISSUED.clear()
    KIT_USERS.clear()
    ORDERS.clear()
    COUNTER = itertools.count(1)


fake_frame.RESET_HOOKS.append(forget_users_and_orders)


def aes_key(text=None):
    text = str(STATE.get("key", "")) if text is None else text
    return text[-16:].encode("utf-8")[:16].ljust(16, b"\0")


def encrypt(text, key=None):
    padder = padding.PKCS7(128).padder()
    padded = padder.update(text.encode("utf-8")) + padder.finalize()
    encryptor = Cipher(algorithms.AES(key or aes_key()), modes.ECB()).encryptor()
    return base64.b64encode(encryptor.update(padded) + encryptor.finalize())


def decrypt(body):
    try:
        data = base64.b64decode(body, validate=True)
        decryptor = Cipher(algorithms.AES(aes_key()), modes.ECB()).decryptor()
        padded = decryptor.update(data) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(padded) + unpadder.finalize()).decode("utf-8")
    except Exception:  # a body that does not decrypt is recorded as such
        return None


def is_text(value):
    return isinstance(value, str)


def is_nine(value):
    return isinstance(value, int) and not isinstance(value, bool) and value == 9


def field_problems(path, body):
    if not isinstance(body, dict):
        return ["the body is no JSON object"]
    if path.endswith("/user/login"):
        kinds = {"platUid": is_text, "platToken": is_text, "channelId": is_nine,
                 "extraJson": lambda v: v == "{}", "platform": lambda v: v == "2"}
    else:
        kinds = {"uid": is_text, "amount": is_text, "channelId": is_nine, "appOrder": is_text,
                 "ext": is_text, "extraJson": lambda v: v == "{}", "platform": lambda v: v == "2"}
        if "serverId" in body and not (is_text(body["serverId"]) and body["serverId"]):
            return ["serverId is empty"]
    problems = []
    for key, check in kinds.items():
        if key not in body:
            problems.append(key + " is missing")
        elif not check(body[key]):
            problems.append(key + " has the wrong kind or value")
    extra = set(body) - set(kinds) - {"serverId"}
    problems.extend(sorted(key + " is not expected" for key in extra))
    return problems


def header_problems(headers):
    problems = []
    if headers.get("appId") != str(STATE.get("app_id", "")):
        problems.append("appId header")
    if headers.get("Accept") != "application/json;":
        problems.append("Accept header")
    if (headers.get("Content-Type") or "").lower() != "application/json; charset=utf-8":
        problems.append("Content-Type header")
    return problems


def known_token(uid, token):
    if not STATE.get("strict"):
        return True
    return any(str(u.get("user_id")) == uid and str(u.get("token")) == token for u in STATE.get("users", []))


def login(body):
    uid, token = body.get("platUid"), body.get("platToken")
    if not known_token(uid, token):
        return {"code": 5, "msg": "渠道用户验证失败"}
    with LOCK:
        kit_uid = KIT_USERS.get(uid)
        if kit_uid is None:
            kit_uid = "ku%06d" % next(COUNTER)
            KIT_USERS[uid] = kit_uid
        kit_token = "kt-%s-%06d" % (kit_uid, next(COUNTER))
        ISSUED[kit_uid] = kit_token
    return {"code": 0, "msg": "ok", "uid": kit_uid, "token": kit_token}


def pre_billing(body):
    with LOCK:
        if body.get("uid") not in ISSUED:
            return {"code": 1004, "msg": "用户不存在"}
        if body.get("appOrder") in ORDERS:
            return {"code": 1002, "msg": "订单号重复"}
        amount = body.get("amount")
        if not (isinstance(amount, str) and amount.isdigit() and int(amount) > 0):
            return {"code": 1001, "msg": "金额错误"}
        ORDERS.add(body.get("appOrder"))
        return {"code": 0, "msg": "ok", "orderId": "KO%08d" % next(COUNTER)}


class Handler(fake_frame.FakeHandler):
    def answer(self, path, query, body):
        headers = {name: self.headers.get(name) for name in self.headers.keys()}
        text = decrypt(body)
        decoded = None
        if text is not None:
            try:
                decoded = json.loads(text)
            except ValueError:
                decoded = None
        problems = header_problems(headers)
        problems += ["the body does not decrypt"] if text is None else field_problems(path, decoded)
        entry = {"method": self.command, "path": path, "query": query, "headers": headers,
                 "body": decoded, "problems": problems}
        fake_frame.record(entry)

        switch = fake_frame.take_switch(path) or {}
        if switch.get("hold"):
            fake_frame.hold(path)
        if fake_frame.is_generic(switch) and self.answer_switch(switch):
            return None
        if problems:
            reply = {"code": 1003, "msg": "验证失败"}
        elif path.endswith("/user/login"):
            reply = login(decoded)
        elif path.endswith("/bill/preBilling"):
            reply = pre_billing(decoded)
        else:
            return self.reply(404, b"{}")
        if "code" in switch:
            reply["code"] = int(switch["code"])
        if switch.get("no_order_id"):
            reply.pop("orderId", None)
        if switch.get("no_uid"):
            reply.pop("uid", None)
        if switch.get("no_token"):
            reply.pop("token", None)
        payload = json.dumps(reply, ensure_ascii=False)
        if switch.get("undecodable") == "base64":
            out = b"%%not base64%%"
        elif switch.get("undecodable") == "key":
            out = encrypt(payload, aes_key("0123456789abcdef-other-key"))
        else:
            out = encrypt(payload)
        self.reply(200, out, "application/json")


if __name__ == "__main__":
    fake_frame.serve(Handler)
