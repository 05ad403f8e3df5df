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

Control paths and the generic switch values: fake_frame.py. Its own control paths:
  GET  /__fake__/outbox the verification codes "sent", by address
  POST /__fake__/file   the body's bytes are served at the path of the header X-Fake-Path, with the
                        request's Content-Type
  GET  /__fake__/orders the accepted charges and the cashier forms sent: {"orders", "submitted"}
Switch values may also hold "code" (the computed reply gets this code), "no_code", "no_msg",
"no_token" (the reply's "code", "msg" or "access_token" left out), "remind" (the prompt flag of
m/api/remind), "user_id" and "source" (the login reply's, or its get_info's, value replaced by the
switch's JSON value as it is) and "hold" (the request waits for the test's release, fake_frame.py).

The login family (m/api/tempLogin, secureLogin, validate, getUserInfo, checkRecoveryCode, the code,
reset and registration paths, remind) is served from the state: users {"user_id", "token",
"account", "password", "nick", "source", "recovery_code"}, one temporary account per device key
(with an 8-digit recovery code on its first login), and a code book of the codes sent per address;
a reset is refused unless that address holds a checked code. "secureLogin" decrypts "account" and
"password" with AES-128-ECB under the last 16 characters of the key and records them as
"decrypted". A signed login-family request whose sign does not match is refused with 10009; an
unknown token is answered 10004. Files set through the control path are served by GET at their
path, whatever the query, like the avatars of the image host. "m/checkUsername" (unsigned) answers
10008 for a name an account already has and 0 for a free one (a free phone number also gets its
first code); "m/api/register" is refused with 10007 unless the address holds a checked code, which
it uses up. A wrong code is refused with 10006; switches on any path: "no_msg" (the reply without
"msg"), "json": [] (a reply that is no dictionary), "code": 40001 (outside the answer codes: the
client's error road).

The profile paths: "m/api/changeOtherNickName" (the getSign recipe; the user's nick becomes
"nick_name") and "m/api/uploadHeadImg" (the common set and a PNG part "avatar"; the reply's
"avatar" is the new image's address), each refused with 10009 for a sign that does not match and
10004 for a token that is not the user's.

The charge road, built from the client's own base (its Host header): GET "m/charge/wap" checks the
charge sign (upper-case MD5 of amount, appId, appOrder, channelId, ext, payType, platform, serverId,
t, token, userId and the key, missing values empty) and that the token is the user's, records the
order under "orders" (its entry's "charge"), then redirects to "cashier/<appOrder>"; the cashier
redirects to "m/charge/ret?code=<result code>" (with the state's "cashier_form" true, by default through
the form page of the "html" switch). Switch values on "/m/charge/wap": "result_code" (text,
default "0"; "" gives an empty code), "drop_cashier" (the first N cashier loads are closed without an
answer), "html" (the cashier is a form page with a card field whose submit, POST
"cashier/submit", is answered with the redirect), "hold_cashier" (the first cashier load waits for
the test's release of "cashier" before it answers: the player paying when the test says so). A
refused charge answers an HTML page holding the reason. "m/help" is a help page linking "m/help2".

The outside-account sign-in: "qqLogin" and "weiboLogin" read the raw query (the QSDK mode, then the
provider's "code") and "moauth/sign" (the submit of the sign-in form "moauth?appId=" serves) stand
for the provider's outside account (QQ 1, Weibo 2, the maker's account 3) and answer 302 to the
client's base + "m/home?token=..&userId=..&username=..&nickname=..&flag=.." (UTF-8 percent-encoded,
%20 for a space); the token is new and belongs to that account from then on. Switch values on
"/m/home": "error" (the landing carries it instead of a token), "flag", "no_names" (no username and
nickname), "other_host" (the landing names "localhost" instead of the client's host). A GET of
"m/home" itself is a page.
The same handlers serve the binding and the completion hand-overs: qqLogin's query
"BIND,<uid>,<appId>,<token>&code=.." (weiboLogin's "location=BIND,..", each field percent-decoded;
COMPLETE in place of BIND for a completion; the completion of the maker's account is
"moauth?userId=..&appId=..&token=..", whose form carries them on to "moauth/sign"). A binding lands on
"m/home?error=0" and records the outside account's name under the user's "bindings" ("qq"/"sina");
a completion lands on "m/home?error=0&flag=<provider>&nickname=<outside nick>" and turns the
temporary account into the provider's (an account that is no temporary one: error 10010 with its
source as flag); a token that is not the user's lands on error 1 with a "msg". Switch values on
"/m/home" for them: "error" (the landing's error; only 0 changes the account), "error_text" (the
text the landing carries as its error, whatever the account became), "msg" (text), "no_msg",
"flag", "nickname" ("" for an empty one), "other_host".
"m/api/checkRecoveryCode" also takes the standalone checker's sign (app_id, user_id, recovery_code,
t and the key, without channel_id).

The user centre's paths (the getSign recipe, 10009 for a sign that does not match, 10004 for a
token that is not the user's): "m/api/getUserInfo" adds to the account the user's "avatar"
(user_imageUrl), "games" (user_games, one {"icon"} per address, {} for a null one), "credit",
"email", "mobile", "temp_account" and "active"; relative addresses are made absolute below the
fake's own base. "m/api/myOrder" answers the user's "orders" under "restult". Switch values: "code"
(a refusal of myOrder carries "result", default "订单查询失败"), "no_info" (getUserInfo's reply
without "get_info"). The state's "images" {path: [r, g, b]} are served as 64 x 64 PNGs by GET,
whatever their path ends with.

The account settings (the getSign recipe, 10009 and 10004 as above): "m/api/sendPhoneCaptcha" and
"m/api/sendEmailCaptcha" put a code in the outbox for "mobile_number" / "email";
"m/api/checkPhoneCaptcha" and "m/api/checkEmailCaptcha" check it (10006 for a wrong one) and, with
"bind_flag" "1" (the e-mail check always), bind the value to the user ("mobile" / "email");
"m/api/updatePwd" needs the old password (10002); "m/api/completeUserInfo" turns a temporary account
into a full one (account, password, nick name, source 0; the account becomes its "email" when it
holds "@", else its "mobile") and answers 10010 for a full one.
"m/api/checkEmailCaptchaWithOutLogin" also takes the e-mail code recipe (lower-case MD5 of app_id,
email, verification_code, t and the key). Switch values: "code", "msg", "no_msg".

The outside-account bindings (unsigned; "appId", "userId" and "token", 10004 for a token that is
not the user's): "queryBindRelation" answers the user's "bindings" {"qq": name, "sina": name} as
"qq"/"sina" (1 or 0) with "qq_name"/"sina_name"; "unBindRelation" removes the binding of "type"
("0" QQ, "2" Weibo). Switch values: "code", "msg", "no_msg".
Any other path answers {"code": 0, "msg": "ok"}.
"""

import base64
import html
import random
import hashlib
import json
import urllib.parse

import fake_frame
from fake_frame import LOCK, STATE
TEMPORARY = {}   # device key -> user
CHARGE = {"result_code": "0", "drop_cashier": 0, "html": False, "hold_cashier": False}
ORDERS = []      # {"appOrder", "amount", "userId", "params"}, the accepted charges
SUBMITTED = []   # the cashier forms sent, their fields
CASHIER_COLOUR = "#2a6cd8"
HELP_COLOURS = {"/m/help": "#20a050", "/m/help2": "#c04080"}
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
    if path == "/m/api/checkEmailCaptchaWithOutLogin" and "user_id" not in values and email_code_sign(values, key):
        return {"recipe": "emailCode", "case": fake_frame.sign_case(values["sign"]), "matched": True}
    if path == "/m/api/checkRecoveryCode" and "channel_id" not in values:
        recipe = "restore"
        text = "".join(values.get(k, "") for k in ("app_id", "user_id", "recovery_code", "t")) + key
    elif all(k in values for k in COMMON_KEYS):
        recipe = "getSign"
        text = "".join(values[k] for k in COMMON_KEYS) + key
    else:
        recipe = "signParameter"
        text = "".join(values[k] for k in order if k not in UNSIGNED_KEYS) + values.get("t", "") + key
    expected = hashlib.md5(text.encode("utf-8")).hexdigest()
    sign = values["sign"]
    return {"recipe": recipe, "case": fake_frame.sign_case(sign), "matched": sign.lower() == expected}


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
        refusal = registration_refusal(name)
        if refusal:
            return refusal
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


# ---- registration and password reset: the name check and the code book's rules ----
# A wrong code is refused in range (10006, shown by the client as a toast); a switch "code" of
# ERROR_ROAD_CODE, outside 0, 1 and 10001-10010, drives the client's error road instead.
ERROR_ROAD_CODE = 40001
PHONE_DIGITS = 11


def is_phone(name):
    return isinstance(name, str) and len(name) == PHONE_DIGITS and name.isdigit() and name.startswith("1")


def check_username(name):
    """m/checkUsername (unsigned, "username" only): 10008 for a name an account has; 0 for a free
    one, and a free phone number gets its first code as the server's SMS."""
    if any(user.get("account") == name for user in users()):
        return {"code": 10008, "msg": "用户名已存在"}
    if is_phone(name):
        send_code(name)
    return {"code": 0, "msg": "可以使用"}


def registration_refusal(name):
    """None when the address holds a checked code, which the registration then uses up."""
    book = CODES.get(name)
    if not book or not book["checked"]:
        return {"code": 10007, "msg": "请先验证"}
    del CODES[name]
    return None


CHARGE_SIGNED = ["amount", "appId", "appOrder", "channelId", "ext", "payType", "platform", "serverId", "t",
                 "token", "userId"]


def page(colour, body, title="page"):
    html = ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>%s</title>"
            "<style>html,body{margin:0;height:100%%;background:%s;color:#fff;font:16px sans-serif}"
            "a,input,button{font-size:20px}</style></head><body>%s</body></html>") % (title, colour, body)
    return html.encode("utf-8")


def base_of(handler):
    return "%s://%s/" % (fake_frame.scheme(), handler.headers.get("Host", "127.0.0.1"))


def charge_check(v):
    """None when the charge request holds, else the reason it is refused."""
    text = "".join(v.get(k, "") for k in CHARGE_SIGNED) + str(STATE.get("key", ""))
    expected = hashlib.md5(text.encode("utf-8")).hexdigest().upper()
    if v.get("sign") != expected:
        return "sign"
    user = user_by_token(v.get("token"))
    if user is None or str(user["user_id"]) != v.get("userId"):
        return "token"
    return None


def signed_user(v, entry):
    """(the user, None) for a matching getSign and the user's own token, else (None, the refusal)."""
    if entry["sign"] is None or not entry["sign"]["matched"]:
        return None, {"code": 10009, "msg": "签名错误"}
    user = user_by_token(v.get("access_token"))
    if user is None or str(user["user_id"]) != v.get("user_id"):
        return None, {"code": 10004, "msg": "登录已失效"}
    return user, None


def profile_path(path, v, entry, parts):
    user, refusal = signed_user(v, entry)
    if refusal:
        return refusal
    if path == "/m/api/changeOtherNickName":
        user["nick"] = v.get("nick_name")
        return {"code": 0, "msg": "修改成功"}
    avatar = [p for p in parts if p["name"] == "avatar" and p["filename"] is not None]
    if not avatar or avatar[0]["content_type"] != "image/png":
        return {"code": 10003, "msg": "头像格式错误"}
    user["avatar_md5"] = avatar[0]["md5"]
    return {"code": 0, "msg": "上传成功", "avatar": "http://127.0.0.1/avatar/%s.png" % user["user_id"]}


def adjust(answer, switch):
    """The switches that change a computed reply."""
    answer = dict(answer)
    if "code" in switch:
        answer["code"] = switch["code"]
    if switch.get("no_code"):
        answer.pop("code", None)
    if "remind" in switch:
        answer["remind"] = switch["remind"]
    if "msg" in switch:
        answer["msg"] = switch["msg"]
    if switch.get("no_msg"):
        answer.pop("msg", None)
    for key in ("user_id", "source"):
        if key in switch:
            if isinstance(answer.get("get_info"), dict):
                answer["get_info"] = dict(answer["get_info"], **{key: switch[key]})
            elif "access_token" in answer:
                answer[key] = switch[key]
    if switch.get("no_token"):
        answer.pop("access_token", None)
        if isinstance(answer.get("get_info"), dict):
            answer["get_info"] = {k: w for k, w in answer["get_info"].items() if k != "access_token"}
    return answer


# ---- outside-account sign-in (qqLogin, weiboLogin, moauth) ----
OAUTH_PATHS = {"/qqLogin": 1, "/weiboLogin": 2, "/moauth": 3, "/moauth/sign": 3, "/m/home": 0}
OAUTH_ACCOUNTS = {1: ("qq_player", "QQ 玩家"), 2: ("weibo_player", "微博 玩家"), 3: ("kyrano_player", "凯罗诺 玩家")}
OUTSIDE = {}     # provider -> user
OUTSIDE_PLATFORMS = {1: "qq", 2: "sina"}


def outside_user(provider):
    user = OUTSIDE.get(provider)
    if user is None:
        NEXT_ID[0] += 1
        account, nick = OAUTH_ACCOUNTS[provider]
        user = {"user_id": NEXT_ID[0], "account": account, "nick": nick, "source": provider}
        OUTSIDE[provider] = user
        users().append(user)
    user["token"] = "oa-%016x" % random.getrandbits(64)
    return user


# ---- outside-account binding and completion (the BIND and COMPLETE modes) ----
def oauth_mode(provider, query):
    """(mode, fields) of a hand-over's raw query: "QSDK", or "BIND"/"COMPLETE" with the user id,
    the application id and the token (each percent-decoded), or (None, None) for no hand-over.
    qqLogin's query starts "BIND,<uid>,<appId>,<token>", weiboLogin's "location=BIND,..." and
    moauth's sign-in carries "userId", "appId" and "token" as fields."""
    if provider == 3:
        values = dict(fake_frame.split_pairs(query))
        if "userId" in values or "token" in values:
            return "COMPLETE", [values.get("userId", ""), values.get("appId", ""), values.get("token", "")]
        return "QSDK", None
    head = query.split("&", 1)[0]
    if provider == 2:
        if not head.startswith("location="):
            return None, None
        head = head[len("location="):]
    if urllib.parse.unquote(head).startswith("QSDK:APPID:"):
        return "QSDK", None
    pieces = head.split(",")
    if len(pieces) != 4 or pieces[0] not in ("BIND", "COMPLETE"):
        return None, None
    return pieces[0], [urllib.parse.unquote(p) for p in pieces[1:]]


def hand_over_pairs(provider, mode, fields, switch):
    """The landing's pairs of a binding or completion; one that succeeds changes the account: a
    binding records the outside account's name, a completion turns the temporary account into the
    provider's (an account that is no temporary one answers 10010)."""
    user_id, app_id, token = fields
    user = user_by_token(token)
    nick = OAUTH_ACCOUNTS[provider][1]
    if user is None or str(user["user_id"]) != user_id or app_id != str(STATE.get("app_id", app_id)):
        error, msg, user = 1, "登录已失效", None
    elif mode == "COMPLETE" and user.get("source", 0) != -1:
        error, msg = 10010, None
    else:
        error, msg = 0, None
    error = int(switch.get("error", error))
    msg = None if switch.get("no_msg") else switch.get("msg", msg)
    if user is not None and error == 0:
        if mode == "BIND":
            user.setdefault("bindings", {})[OUTSIDE_PLATFORMS.get(provider, "maker")] = nick
        elif user.get("source", 0) == -1:
            user.update({"source": provider, "nick": nick})
    pairs = [("error", str(switch.get("error_text", error)))]
    if mode == "COMPLETE":
        source = user.get("source", 0) if user is not None else -1
        pairs.append(("flag", str(switch.get("flag", source if source != -1 else provider))))
        pairs.append(("nickname", str(switch.get("nickname", nick))))
    if msg is not None:
        pairs.append(("msg", msg))
    return pairs


def oauth_landing(handler, provider, query, entry):
    """The landing address of a provider's hand-over, or None when the request is no hand-over."""
    mode, fields = oauth_mode(provider, query)
    entry["oauth_mode"] = mode
    entry["oauth_fields"] = fields
    if mode is None or (provider in (1, 2) and "code" not in dict(fake_frame.split_pairs(query))):
        return None
    switch = fake_frame.take_switch("/m/home") or {}
    base = base_of(handler)
    if switch.get("other_host"):
        base = base.replace("127.0.0.1", "localhost")
    if mode != "QSDK":
        with LOCK:
            pairs = hand_over_pairs(provider, mode, fields, switch)
    elif "error" in switch:
        pairs = [("error", str(switch["error"]))]
    else:
        with LOCK:
            user = outside_user(provider)
        pairs = [("token", user["token"]), ("userId", str(user["user_id"]))]
        if not switch.get("no_names"):
            pairs += [("username", user["account"]), ("nickname", user["nick"])]
        pairs.append(("flag", str(switch.get("flag", user["source"]))))
    text = "&".join("%s=%s" % (k, urllib.parse.quote(v, safe="")) for k, v in pairs)
    return base + "m/home?" + text


def oauth_road(handler, path, query, entry):
    if path == "/m/home":
        return handler.reply(200, page("#10a0a0", "<p>home</p>", "home"), "text/html; charset=utf-8")
    if path == "/moauth":
        # The completion's user id, application id and token travel on with the form.
        hidden = "".join("<input type='hidden' name='%s' value='%s'>" % (k, html.escape(v, quote=True))
                         for k, v in fake_frame.split_pairs(query) if k in ("userId", "appId", "token"))
        form = ("<form id='signin' method='get' action='%smoauth/sign'>%s"
                "<input id='account' name='account' type='text' style='width:260px;height:40px'>"
                "<button id='submit' type='submit' style='width:200px;height:60px'>登录</button></form>") % (
                    base_of(handler), hidden)
        return handler.reply(200, page("#8040c0", form, "moauth"), "text/html; charset=utf-8")
    target = oauth_landing(handler, OAUTH_PATHS[path], query, entry)
    if target is None:
        return handler.reply(400, page("#000000", "<p>no sign-in</p>"), "text/html; charset=utf-8")
    return handler.reply(302, b"", "text/html", {"Location": target})


# ---- the user centre: account information, orders and the images they name ----
USER_CENTRE_PATHS = {"/m/api/getUserInfo", "/m/api/myOrder"}


def absolute(base, address):
    """A state address as the client sees it: relative ones below the fake's own base."""
    if not address or "://" in address:
        return address
    return base + address.lstrip("/")


def user_centre_path(path, v, entry, base, switch):
    """getUserInfo (the getSign recipe) with the account's picture, games and details, and
    myOrder with the orders under "restult" and a refusal's text under "result"."""
    if entry["sign"] is None or not entry["sign"]["matched"]:
        return {"code": 10009, "msg": "签名错误", "result": "签名错误"}
    user = user_by_token(v.get("access_token"))
    if user is None or str(user["user_id"]) != v.get("user_id"):
        return {"code": 10004, "msg": "登录已失效", "result": "登录已失效"}
    if path == "/m/api/myOrder":
        if switch.get("code", 0) != 0:
            return {"code": switch["code"], "result": switch.get("result", "订单查询失败")}
        return {"code": 0, "msg": "ok", "restult": user.get("orders", [])}
    answer = login_reply(user, True)
    info = answer["get_info"]
    if user.get("avatar") is not None:
        info["user_imageUrl"] = absolute(base, user["avatar"])
    games = []
    for icon in user.get("games", []):
        games.append({} if icon is None else {"icon": absolute(base, icon)})
    info["user_games"] = games
    for key, field in (("user_credit", "credit"), ("email", "email"), ("mobile_number", "mobile"),
                       ("temp_account", "temp_account"), ("isActive", "active")):
        if user.get(field) is not None:
            info[key] = user[field]
    if switch.get("no_info"):
        del answer["get_info"]
    return answer


def png_of(width, height, rgb):
    """A solid-colour RGB PNG."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
    row = b"\0" + bytes(rgb) * width
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


def user_centre_image(path):
    """The state's "images" {path: [r, g, b]} as 64 x 64 PNGs, whatever the path's ending."""
    with LOCK:
        colour = STATE.get("images", {}).get(path)
    return None if colour is None else png_of(64, 64, colour)

# ---- account settings: codes to bind a phone or an address, password, completion ----
SETTING_PATHS = {"/m/api/sendPhoneCaptcha", "/m/api/checkPhoneCaptcha", "/m/api/sendEmailCaptcha",
                 "/m/api/checkEmailCaptcha", "/m/api/updatePwd", "/m/api/completeUserInfo"}


def email_code_sign(values, key):
    """True when the sign is the e-mail code recipe's (lower case only)."""
    text = "".join(values.get(k, "") for k in ("app_id", "email", "verification_code", "t")) + key
    return values.get("sign") == hashlib.md5(text.encode("utf-8")).hexdigest()


def setting_path(path, v, entry):
    user, refusal = signed_user(v, entry)
    if refusal:
        return refusal
    if path == "/m/api/sendPhoneCaptcha":
        return send_code(v.get("mobile_number"))
    if path == "/m/api/sendEmailCaptcha":
        return send_code(v.get("email"))
    if path == "/m/api/checkPhoneCaptcha":
        answer = check_code(v.get("mobile_number"), v.get("verification_code"))
        if answer["code"] == 0 and v.get("bind_flag") == "1":
            user["mobile"] = v.get("mobile_number")
        return answer
    if path == "/m/api/checkEmailCaptcha":
        answer = check_code(v.get("email"), v.get("verification_code"))
        if answer["code"] == 0:
            user["email"] = v.get("email")
        return answer
    if path == "/m/api/updatePwd":
        if user.get("password") != v.get("old_password"):
            return {"code": 10002, "msg": "原密码错误"}
        user["password"] = v.get("new_password")
        return {"code": 0, "msg": "修改成功"}
    # completeUserInfo
    if user.get("source", 0) != -1:
        return {"code": 10010, "msg": "账号已完善"}
    user.update({"account": v.get("user_account"), "password": v.get("user_password"),
                 "nick": v.get("user_name") or None, "source": 0})
    # The account name is the player's e-mail address or phone number from then on.
    account = v.get("user_account") or ""
    user["email" if "@" in account else "mobile"] = account
    return {"code": 0, "msg": "完善成功"}


# ---- outside-account bindings: the list and its removal ----
BIND_PATHS = {"/queryBindRelation", "/unBindRelation"}
BIND_TYPES = {"0": "qq", "2": "sina"}


def bind_path(path, v):
    user = user_by_token(v.get("token"))
    if user is None or str(user["user_id"]) != v.get("userId"):
        return {"code": 10004, "msg": "登录已失效"}
    bindings = user.setdefault("bindings", {})
    if path == "/unBindRelation":
        platform = BIND_TYPES.get(v.get("type"))
        if platform is None or platform not in bindings:
            return {"code": 10003, "msg": "未绑定"}
        del bindings[platform]
        return {"code": 0, "msg": "解除成功"}
    answer = {"code": 0, "msg": "ok"}
    for platform in ("qq", "sina"):
        answer[platform] = 1 if platform in bindings else 0
        if platform in bindings:
            answer[platform + "_name"] = bindings[platform]
    return answer


class Handler(fake_frame.FakeHandler):
    def answer(self, path, query, body):
        params, parts = fake_frame.read_params(self, query, body)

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
        fake_frame.record(entry)
        if path in OAUTH_PATHS:
            return oauth_road(self, path, query, entry)
        if path.startswith("/cashier/") or path == "/m/charge/wap" or path in HELP_COLOURS:
            return self.web_road(path, params, entry)
        value = fake_frame.take_switch(path)
        if value and value.get("hold"):
            fake_frame.hold(path)
        with LOCK:
            served = STATE.get("files", {}).get(path)
        if served is not None and not value:
            return self.reply(200, served["bytes"], served["content_type"])
        image = None if value else user_centre_image(path)
        if image is not None:
            return self.reply(200, image, "image/png")

        if not fake_frame.is_generic(value):
            values = {}
            for p in params:
                values.setdefault(p["key"], p["value"])
            with LOCK:
                if path in USER_CENTRE_PATHS:
                    answer = user_centre_path(path, values, entry, base_of(self), value or {})
                elif path in ("/m/api/changeOtherNickName", "/m/api/uploadHeadImg"):
                    answer = profile_path(path, values, entry, parts)
                elif path in BIND_PATHS:
                    answer = bind_path(path, values)
                elif path in SETTING_PATHS:
                    answer = setting_path(path, values, entry)
                elif path == "/m/checkUsername":
                    answer = check_username(values.get("username"))
                else:
                    answer = login_family(path, values, entry)
            answer = adjust(answer, value or {})
            return self.reply_json(answer)
        if not self.answer_switch(value):
            self.reply(200, b"")

    def redirect(self, target):
        self.reply(302, b"", "text/html", {"Location": target})

    def web_road(self, path, params, entry):
        values = {}
        for p in params:
            values.setdefault(p["key"], p["value"])
        base = base_of(self)
        if path in HELP_COLOURS:
            link = "<a id='next' href='%sm/help2' style='display:block;padding:40px'>下一页</a>" % base
            return self.reply(200, page(HELP_COLOURS[path], link if path == "/m/help" else "<p>第二页</p>", path[3:]),
                              "text/html; charset=utf-8")
        if path == "/m/charge/wap":
            switch = fake_frame.take_switch(path) or {}
            with LOCK:
                reason = charge_check(values)
                entry["charge"] = {"accepted": reason is None, "reason": reason}
                if reason is not None:
                    return self.reply(200, page("#000000", "<p>refused: %s</p>" % reason), "text/html; charset=utf-8")
                CHARGE["result_code"] = str(switch.get("result_code", "0"))
                CHARGE["drop_cashier"] = int(switch.get("drop_cashier", 0))
                CHARGE["html"] = bool(switch.get("html", STATE.get("cashier_form", False)))
                CHARGE["hold_cashier"] = bool(switch.get("hold_cashier", False))
                ORDERS.append({"appOrder": values.get("appOrder"), "amount": values.get("amount"),
                               "userId": values.get("userId"), "params": values})
            return self.redirect(base + "cashier/" + urllib.parse.quote(values.get("appOrder", "")))
        result = base + "m/charge/ret?code=" + urllib.parse.quote(CHARGE["result_code"])
        with LOCK:
            if CHARGE["drop_cashier"] > 0:
                CHARGE["drop_cashier"] -= 1
                entry["dropped"] = True
                return self.drop()
        if path == "/cashier/submit":
            with LOCK:
                SUBMITTED.append(values)
            return self.redirect(result)
        with LOCK:
            held = CHARGE["hold_cashier"]
            CHARGE["hold_cashier"] = False
        if held:
            fake_frame.hold("/cashier")
        if CHARGE["html"]:
            form = ("<form id='pay' method='post' action='%scashier/submit' style='padding:20px'>"
                    "<input id='card' name='card' type='text' style='width:260px;height:40px'>"
                    "<button id='submit' type='submit' style='width:200px;height:60px'>付款</button></form>") % base
            return self.reply(200, page(CASHIER_COLOUR, form, "cashier"), "text/html; charset=utf-8")
        return self.redirect(result)

    def extra_control(self, path, body):
        if path == "/__fake__/file":
            with LOCK:
                STATE.setdefault("files", {})[self.headers.get("X-Fake-Path", "")] = {
                    "bytes": body, "content_type": self.headers.get("Content-Type") or "application/octet-stream"}
            self.reply(200, b"{}")
            return True
        if path == "/__fake__/orders":
            self.reply_snapshot({"orders": ORDERS, "submitted": SUBMITTED})
            return True
        if path == "/__fake__/outbox":
            self.reply_snapshot(CODES)
            return True
        return False


if __name__ == "__main__":
    fake_frame.serve(Handler)
