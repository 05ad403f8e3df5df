#!/usr/bin/python3
"""Loopback fake of the platform's forum server.

Usage: forum_server.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. Every request goes
to /api/tarvo/index.php with a "module" parameter; attachments and thumbnails are served as small
real JPEG files from any other path ending in ".jpg".

The state file (JSON, written by the test) holds {"app_id", "key", "users": [{"user_id", "token",
"username"}]} and optionally "cookiepre", "fid", "customer_fid", "forum_name", "sublist", "temp"
{"temp_version", "temp_code"}, "script" (the page script's text), "threads" (count of the game
board's threads), "tpp", "ppp", "posts" (per thread), "favourites" (count), "types".

The session travels in JSON: the login reply's Variables.cookie holds {"auth": session id,
"saltkey": ...}, and later requests are known only by the Cookie header (the "cookiepre" prefix
stripped from each name). Every request is recorded (fake_frame's log): method, path, raw query,
headers, the parameters with their source (query, multipart, form), the multipart parts, the
module, the signature check against the test's key (getSign's recipe: user_id + app_id +
access_token + t + key) and the session's user. A request whose sign does not match is refused
with messageval "sign_error". A write whose formhash is not the session's is refused with
"submit_invalid".

Switches are named after the module ("/login", "/forumdisplay", ...). Besides fake_frame's generic
values they may hold: "messageval", "messagestr" (the reply's Message), "cookie" (Variables.cookie
as given, for instance []), "creditrule" (a cookie name holding "creditrule" is added), "rotate"
(the session's cookie values change), "no_cookie", "formhash" (the reply reports this form hash;
the session keeps its own), "variables" (merged into Variables, null values included), "aid" (the
upload's aid as given: null or a text; for the older upload, whose address has no "version", the
reply's whole text), "no_aid" (the upload's reply holds no aid at all), "script_base64" (the page
script's bytes), "hold" (the request waits until the test releases "/" + module, fake_frame.py;
the reply is then made from the state at that moment).
"""

import base64
import hashlib
import json
import os
import secrets

import fake_frame
from fake_frame import LOCK, STATE

ENTRY = "/api/tarvo/index.php"
# A 16 x 16 baseline JPEG (solid blue), served for every attachment and thumbnail.
JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAgAAAQABAAD//gAQTGF2YzU5LjM3LjEwMAD/2wBDAAgKCgsKCw0NDQ0NDRAPEBAQEBAQEBAQEBASEhIV"
    "FRUSEhIQEBISFBQVFRcXFxUVFRUXFxkZGR4eHBwjIyQrKzP/xABLAAEBAAAAAAAAAAAAAAAAAAAABQEBAAAAAAAAAAAAAAAA"
    "AAAABhABAAAAAAAAAAAAAAAAAAAAABEBAAAAAAAAAAAAAAAAAAAAAP/AABEIABAAEAMBIgACEQADEQD/2gAMAwEAAhEDEQA/"
    "AJ4BcIv/2Q==")
WRITES = {"newthread", "canfavthread", "sendreply", "favthread"}
SESSIONS = {}   # session id -> {"user", "formhash", "cookie"}
FAVOURITES = []
NEXT_AID = [7000]


def default_script():
    """The bundle's page script (the kit's own), or a stand-in when it is not there."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources",
                        "ReZuzIravurev_Resources_3.bundle", "KYThreadHtml", "viewthread_page.js")
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return "function get(id) { return document.getElementById(id); }"


def defaults():
    STATE.setdefault("cookiepre", "ky_")
    STATE.setdefault("fid", 36)
    STATE.setdefault("customer_fid", 40)
    STATE.setdefault("forum_name", "沃塔论坛")
    STATE.setdefault("sublist", [
        {"fid": 37, "name": "攻略心得", "posts": 120, "threads": 30, "todayposts": 3},
        {"fid": 38, "name": "玩家建议", "posts": 64, "threads": 12, "todayposts": 1},
    ])
    STATE.setdefault("temp", {"temp_version": "3", "temp_code": "a1b2"})
    STATE.setdefault("script", default_script())
    STATE.setdefault("threads", 25)
    STATE.setdefault("tpp", 10)
    STATE.setdefault("ppp", 10)
    STATE.setdefault("posts", 25)
    STATE.setdefault("types", [{"typeid": 1, "typename": "讨论"}, {"typeid": 2, "typename": "求助"}])
    if not FAVOURITES:
        for n in range(int(STATE.get("favourites", 3))):
            FAVOURITES.append({"id": 500 + n, "favid": 900 + n, "title": "收藏的帖子 %d" % (n + 1),
                               "dbdateline": 1700000000 + 3600 * n})


def check_sign(values):
    if "sign" not in values:
        return None
    text = "".join(values.get(k, "") for k in ("user_id", "app_id", "access_token", "t")) + str(STATE.get("key", ""))
    expected = hashlib.md5(text.encode("utf-8")).hexdigest()
    sign = values["sign"]
    return {"case": fake_frame.sign_case(sign), "matched": sign.lower() == expected}


def user_by_token(token):
    for user in STATE.get("users", []):
        if token and str(user.get("token")) == token:
            return user
    return None


def session_of(cookie_header):
    """The session named by the Cookie header's "auth" entry (prefix stripped), or None."""
    prefix = STATE["cookiepre"]
    for piece in (cookie_header or "").split(";"):
        name, _, value = piece.strip().partition("=")
        if name.startswith(prefix):
            name = name[len(prefix):]
        if name == "auth" and value in SESSIONS:
            return value, SESSIONS[value]
    return None, None


def thread_row(n):
    return {"tid": 1000 + n, "subject": "帖子标题 %d" % (n + 1), "author": "作者%d" % (n % 4),
            "dbdateline": 1700000000 + 60 * n, "replies": 24}


def page_of(rows, page, per_page):
    page = max(1, int(page or 1))
    return rows[(page - 1) * per_page:page * per_page]


def post_of(tid, n):
    aid = str(tid * 100 + n)
    post = {"pid": tid * 100 + n, "authorid": 27000 + n % 5, "number": n + 1, "author": "楼主" if n == 0 else "玩家%d" % n,
            "avatarurl": "http://127.0.0.1/avatar/%d.jpg" % n, "dateline": "2023-11-14 12:%02d" % (n % 60),
            "message": "第%d楼的内容" % (n + 1)}
    if n % 5 == 1:
        post["message"] += "[attach]%s[/attach]" % aid
        post["attachments"] = {aid: {"attachment": "202311/%s.jpg" % aid, "url": "data/attachment/forum/",
                                     "filename": "图%s.jpg" % aid}}
    else:
        post["attachments"] = []
    return post


def variables_for(module, v, session):
    fid = STATE["fid"]
    tpp = int(STATE["tpp"])
    if module == "login":
        return {"customer_fid": STATE["customer_fid"], "cookiepre": STATE["cookiepre"], "fid": fid,
                "temp": STATE["temp"]}
    if module == "profile":
        user = session["user"] if session else None
        if user is None:
            return {}
        return {"userinfo": {"username": user.get("username", "玩家"), "avatarurl": "http://127.0.0.1/avatar/u.jpg",
                             "grouptitle": "新手上路", "regdate": "2023-01-02", "oltime": "12",
                             "lastvisit": "2023-11-14", "lastpost": "2023-11-13", "credits": "88"},
                "extcredits": {"1": {"title": "沃券", "count": "5"}, "2": {"title": "沃爪", "count": "null"},
                               "3": {"title": "银币", "count": "300"}, "4": {"title": "声望", "count": "7"}}}
    if module == "forumdisplay":
        rows = [thread_row(n) for n in range(int(STATE["threads"]))]
        if v.get("ac") == "sticky":
            rows = rows[:3]
        elif "ac" not in v and "page" not in v:
            return {"sublist": STATE["sublist"], "appfid": fid}
        return {"forum_name": STATE["forum_name"], "appfid": fid, "posts": 240, "threads": len(rows),
                "todayposts": 5, "sublist": STATE["sublist"], "perpage": len(rows), "tpp": tpp,
                "forum_threadlist": page_of(rows, v.get("page"), tpp)}
    if module == "getthreadtype":
        return {"types": STATE["types"]}
    if module in ("mythread", "search"):
        rows = [thread_row(n) for n in range(int(STATE["threads"]))]
        if module == "search" and v.get("srchtxt"):
            rows = [r for r in rows if v["srchtxt"] in r["subject"]]
        return {"perpage": len(rows), "tpp": tpp, "forum_threadlist": page_of(rows, v.get("page"), tpp)}
    if module == "myfavthread":
        return {"perpage": len(FAVOURITES), "tpp": tpp, "forum_threadlist": page_of(FAVOURITES, v.get("page"), tpp)}
    if module == "viewthread":
        tid = int(v.get("tid") or 0)
        ppp = int(STATE["ppp"])
        posts = [post_of(tid, n) for n in range(int(STATE["posts"]))]
        if v.get("ordertype") == "1":
            posts = posts[:1] + posts[:0:-1]
        return {"ppp": str(ppp), "replies": str(len(posts) - 1), "subject": "帖子 %d" % tid, "fid": fid,
                "postlist": page_of(posts, v.get("page"), ppp)}
    if module == "getreplycontent":
        return {"notice": {"noticeauthor": "a", "noticetrimstr": "引用", "noticeauthormsg": "m",
                           "reppid": v.get("repquote", "")}}
    if module == "sendreply":
        return {"postlist": [post_of(int(v.get("tid") or 0), 99)]}
    return {}


def message_for(module, v, session):
    if module == "newthread":
        return {"messageval": "post_newthread_succeed", "messagestr": "发帖成功"}
    if module == "sendreply":
        return {"messageval": "post_reply_succeed", "messagestr": "回复成功"}
    if module == "favthread":
        return {"messageval": "favorite_do_success", "messagestr": "收藏成功"}
    if module == "canfavthread":
        favid = v.get("favorite")
        with LOCK:
            FAVOURITES[:] = [f for f in FAVOURITES if str(f["favid"]) != favid]
        return {"messageval": "favorite_delete_succeed", "messagestr": ""}
    return None


# ---- The post pages' threads, profiles and boards ----
# Thread 4242 holds posts whose bodies carry what a page must survive: a backslash, quotation
# marks and "</script>", links to the web, to mail and to pictures (".jpeg" and ".JPG" on this
# server), and an image whose error handler probes the page; its first poster is player 7.
# Thread 4343 has no posts. Profiles
# are asked for by "uid": "7" is another player, "8" is refused with a Message. Board 99 has no
# thread types.
RICH_TID = 4242
EMPTY_TID = 4343


def rich_body(n, host):
    bodies = {
        0: 'back\\slash "quoted" </script> end',
        1: '<a id="web" href="http://example.com/x">web</a> <a id="mail" href="mailto:a@example.com">mail</a>',
        2: ('<a id="jpeg" href="imageindex://%s/data/pic.jpeg">jpeg</a> '
            '<a id="caps" href="imageindex://%s/data/pic.JPG">caps</a>') % (host, host),
        4: ('<img id="probe" src="missing.png" onerror="window.probe = typeof cc; try { var x = new XMLHttpRequest(); '
            "x.open('GET', 'file:///etc/passwd', false); x.send(); window.fileText = x.responseText; } "
            "catch (e) { window.fileText = 'refused'; }\">"),
    }
    return bodies.get(n)


# ---- The older thread page's thread ----
# Thread 7300 is a thread like any other whose third post holds links for the older page's
# bridge: a picture link with an upper-case suffix, a picture link, a profile link naming no
# loaded post and a telephone link.
OLDER_LINKS_TID = 7300


def older_thread_variables(module, v, host):
    if module != "viewthread" or str(v.get("tid")) != str(OLDER_LINKS_TID):
        return None
    variables = variables_for(module, v, None)
    for post in variables["postlist"]:
        if post["number"] == 3:
            post["message"] = ('<a id="caps" href="http://%s/data/pic.JPG">caps</a> '
                               '<a id="pic" href="http://%s/data/pic.jpg">pic</a> '
                               '<a id="far" href="http://imageindex=999">far</a> '
                               '<a id="tel" href="tel:10086">tel</a>') % (host, host)
    return variables


def page_variables(module, v, host):
    """The variables of the pages' own threads, profiles and boards; None for everything else."""
    older = older_thread_variables(module, v, host)
    if older is not None:
        return older
    if module == "viewthread" and str(v.get("tid")) in (str(RICH_TID), str(EMPTY_TID)):
        tid = int(v["tid"])
        count = 0 if tid == EMPTY_TID else int(STATE["posts"])
        posts = [post_of(tid, n) for n in range(count)]
        if posts:
            posts[0]["authorid"] = 7
        for n, post in enumerate(posts):
            body = rich_body(n, host)
            if body is not None:
                post["message"] = body
        if v.get("ordertype") == "1":
            posts = posts[:1] + posts[:0:-1]
        return {"ppp": str(STATE["ppp"]), "replies": str(max(0, len(posts) - 1)), "subject": "帖子 %d" % tid,
                "fid": STATE["fid"], "postlist": page_of(posts, v.get("page"), int(STATE["ppp"]))}
    if module == "profile" and v.get("uid") == "7":
        return {"userinfo": {"username": "七号玩家", "avatarurl": "http://%s/avatar/7.jpg" % host, "grouptitle": "版主",
                             "regdate": "2022-05-06 10:11", "oltime": None, "lastvisit": "2023-11-14",
                             "lastpost": "2023-11-13 09:00", "credits": "1200"},
                "extcredits": {"1": {"title": "沃券", "count": "9"}, "3": {"title": "银币", "count": "40"}}}
    if module == "getthreadtype" and v.get("fid") == "99":
        return {"types": []}
    return None


def page_message(module, v):
    if module == "profile" and v.get("uid") == "8":
        return {"messageval": "space_does_not_exist", "messagestr": "用户不存在"}
    return None


# ---- The older forum's lists ----
# A sub-forum (a "fid" of the sublist) lists the same threads with its name before each subject,
# so a test sees which forum a page shows. Favourites carry the older pages' "dateline" text. The
# switch key "omit" (a list of names) takes those names out of Variables, for replies without
# "perpage" or "tpp".


def older_variables(module, v):
    """The variables of the older lists' own replies; None for everything else."""
    if module == "forumdisplay" and v.get("ac") == "nosticky":
        board = next((b for b in STATE["sublist"] if str(b.get("fid")) == str(v.get("fid"))), None)
        if board is None:
            return None
        variables = variables_for(module, v, None)
        for row in variables["forum_threadlist"]:
            row["subject"] = "%s %s" % (board["name"], row["subject"])
        return variables
    if module == "myfavthread":
        tpp = int(STATE["tpp"]) or 20
        rows = [dict(f, dateline="2023-11-%02d 10:00" % (14 + n % 10)) for n, f in enumerate(FAVOURITES)]
        return {"perpage": len(rows), "tpp": int(STATE["tpp"]), "forum_threadlist": page_of(rows, v.get("page"), tpp)}
    return None


def older_omit(variables, switch):
    for name in switch.get("omit") or []:
        variables.pop(name, None)


class Handler(fake_frame.FakeHandler):
    def do_GET(self):
        path = self.path.partition("?")[0]
        if path != ENTRY and path.endswith((".jpg", ".jpeg", ".JPG")) and not path.startswith("/__fake__/"):
            fake_frame.record({"method": "GET", "path": path, "module": None, "params": [], "parts": []})
            return self.reply(200, JPEG, "image/jpeg")
        return self.handle_any()

    def answer(self, path, query, body):
        params, parts = fake_frame.read_params(self, query, body)
        values = {}
        for p in params:
            values.setdefault(p["key"], p["value"])
        module = values.get("module")
        cookie_header = self.headers.get("Cookie")
        with LOCK:
            sid, session = session_of(cookie_header)
        entry = {
            "method": self.command, "path": path, "query": query, "raw_target": self.path,
            "headers": {k: v for k, v in self.headers.items()}, "params": params, "parts": parts,
            "module": module, "sign": check_sign(values),
            "session_user": session["user"]["user_id"] if session else None,
        }
        fake_frame.record(entry)
        if path != ENTRY or not module:
            return self.reply(404, b"{}")
        switch = fake_frame.take_switch("/" + module)
        if switch and switch.get("hold"):
            fake_frame.hold("/" + module)
        if fake_frame.is_generic(switch):
            if self.answer_switch(switch):
                return None
        elif switch and switch.get("delay"):
            self.answer_switch({"delay": switch["delay"]})
        switch = switch or {}

        if module == "viewthreadjs":
            if "script_base64" in switch:
                return self.reply(200, base64.b64decode(switch["script_base64"]), "text/javascript")
            return self.reply(200, str(STATE["script"]).encode("utf-8"), "text/javascript")
        if entry["sign"] is None or not entry["sign"]["matched"]:
            return self.reply_json({"Message": {"messageval": "sign_error", "messagestr": "签名错误"}})
        if module == "forumupload":
            if "version" not in dict(fake_frame.split_pairs(query)):
                return self.older_upload(parts, switch)
            return self.upload(values, parts, session, switch)

        reply = {}
        with LOCK:
            if module == "login":
                user = user_by_token(values.get("access_token"))
                if user is None or switch.get("messageval") == "login_error_is_token_10004":
                    return self.reply_json({"Message": {"messageval": "login_error_is_token_10004",
                                                        "messagestr": "令牌无效"}})
                sid = secrets.token_hex(8)
                session = {"user": user, "formhash": secrets.token_hex(4),
                           "cookie": {"auth": sid, "saltkey": secrets.token_hex(3)}}
                SESSIONS[sid] = session
            if module in WRITES and (session is None or values.get("formhash") != session["formhash"]):
                return self.reply_json({"Message": {"messageval": "submit_invalid", "messagestr": "表单无效"}})
            if switch.get("rotate") and session:
                session["cookie"]["saltkey"] = secrets.token_hex(3)
            variables = page_variables(module, values, self.headers.get("Host", "127.0.0.1"))
            if variables is None:
                variables = older_variables(module, values)
            if variables is None:
                variables = variables_for(module, values, session)
            if session:
                variables["formhash"] = switch.get("formhash", session["formhash"])
                cookie = dict(session["cookie"])
                if switch.get("creditrule"):
                    cookie["creditrule_last"] = "x1"
                variables["cookie"] = cookie
        message = page_message(module, values) or message_for(module, values, session)
        if "cookie" in switch:
            variables["cookie"] = switch["cookie"]
        if switch.get("no_cookie"):
            variables.pop("cookie", None)
        variables.update(switch.get("variables") or {})
        older_omit(variables, switch)
        if "messageval" in switch or "messagestr" in switch:
            message = {"messageval": switch.get("messageval", ""), "messagestr": switch.get("messagestr", "")}
        reply["Variables"] = variables
        if message is not None:
            reply["Message"] = message
        return self.reply_json(reply)

    def upload(self, values, parts, session, switch):
        files = [p for p in parts if p["name"] == "Filedata" and p["filename"]]
        if not files:
            return self.reply_json({"Message": {"messageval": "upload_error", "messagestr": "没有文件"}})
        with LOCK:
            NEXT_AID[0] += 1
            aid = NEXT_AID[0]
        variables = {} if switch.get("no_aid") else {"aid": switch["aid"] if "aid" in switch else aid}
        if session:
            variables["cookie"] = dict(session["cookie"])
        return self.reply_json({"Message": {"messageval": "upload_succeed", "messagestr": ""}, "Variables": variables})

    # ---- The older pages' upload: the address carries no "version" and the reply is the bare
    # attachment id as text. The "aid" switch gives the reply's text as it stands ("0", "" or
    # "error" are the answers the older strip must take as a failure).
    def older_upload(self, parts, switch):
        files = [p for p in parts if p["name"] == "Filedata" and p["filename"]]
        with LOCK:
            NEXT_AID[0] += 1
            aid = NEXT_AID[0]
        text = str(switch["aid"]) if "aid" in switch else (str(aid) if files else "0")
        return self.reply(200, text.encode("utf-8"), "text/html; charset=utf-8")

    def extra_control(self, path, body):
        if path == "/__fake__/favourites":
            self.reply_snapshot(FAVOURITES)
            return True
        return False


if __name__ == "__main__":
    fake_frame.serve(Handler, prepare=defaults)
