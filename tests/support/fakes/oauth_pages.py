#!/usr/bin/python3
"""Loopback fake of the outside sign-in pages (QQ's "oauth/show", Weibo's "oauth2/authorize").

Usage: oauth_pages.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file holds
{"qq_client_id": ..., "weibo_client_id": ...}. Each start page checks its client_id,
"response_type=code" and "redirect_uri" (read from the raw query up to the next "&": it holds "?",
":" and "=" of its own) and serves a sign-in form (account, password, a submit button) on a colour
of its own; the form's submit, GET "oauth/submit", answers 302 to redirect_uri + "&code=<hex>". A
start page whose request does not hold is answered 400 with the reason.

The redirect address may come percent-encoded (it is decoded once) and names the account server's
handler of the page ("qqLogin" for QQ, "weiboLogin" for Weibo, whose query starts "location=") with
one of three hand-overs: the login "QSDK:APPID:<appId>", the binding "BIND,<uid>,<appId>,<token>"
and the completion "COMPLETE,<uid>,<appId>,<token>". QQ's "scope" is
"get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t" for a login and the same with
",add_share" for the other two. Each start page is recorded with "redirect_raw" (the value as it
came), "redirect_uri" (decoded), "mode" and "fields" (the three values of a binding or completion,
percent-decoded) and "problem".

Control paths and the generic switch values: fake_frame.py. Switch values on "/oauth/submit":
"no_redirect" (the submit answers a page without going on, as when the player gives up) and the
generic "delay".
"""

import html
import secrets
import urllib.parse

import fake_frame
from fake_frame import STATE

COLOURS = {"/oauth/show": "#3070e0", "/oauth2/authorize": "#e05030"}
CLIENT_KEYS = {"/oauth/show": "qq_client_id", "/oauth2/authorize": "weibo_client_id"}


HANDLERS = {"/oauth/show": "qqLogin", "/oauth2/authorize": "weiboLogin"}
LOGIN_SCOPE = "get_user_info,list_album,upload_pic,add_weibo,add_t,add_pic_t"


def raw_redirect_of(query):
    """The redirect_uri of a raw query as it came, up to the next "&"; None without one."""
    marker = "redirect_uri="
    start = query.find(marker)
    if start < 0:
        return None
    return query[start + len(marker):].split("&", 1)[0]


def hand_over(path, redirect):
    """(mode, fields) of a decoded redirect address for the page at path, or (None, None) when it
    names another handler or no hand-over."""
    address, _, inner = redirect.partition("?")
    if not address.endswith("/" + HANDLERS[path]):
        return None, None
    if path == "/oauth2/authorize":
        if not inner.startswith("location="):
            return None, None
        inner = inner[len("location="):]
    if "&" in inner:
        return None, None
    if inner.startswith("QSDK:APPID:") and inner[len("QSDK:APPID:"):].isdigit():
        return "QSDK", None
    pieces = inner.split(",")
    if len(pieces) == 4 and pieces[0] in ("BIND", "COMPLETE") and all(pieces[1:]):
        return pieces[0], [urllib.parse.unquote(p) for p in pieces[1:]]
    return None, None


def page(colour, body):
    return ("<!DOCTYPE html><html><head><meta charset='utf-8'><title>sign in</title>"
            "<style>html,body{margin:0;height:100%%;background:%s;color:#fff;font:16px sans-serif}"
            "input,button{display:block;margin:12px;width:260px;height:40px;font-size:18px}</style></head>"
            "<body>%s</body></html>" % (colour, body)).encode("utf-8")


class Handler(fake_frame.FakeHandler):
    def answer(self, path, query, body):
        params = dict(fake_frame.split_pairs(query))
        entry = {"method": self.command, "path": path, "query": query, "params": params}
        fake_frame.record(entry)
        if path in COLOURS:
            raw = raw_redirect_of(query)
            redirect = urllib.parse.unquote(raw) if raw is not None else None
            mode, fields = hand_over(path, redirect) if redirect else (None, None)
            problem = None
            if params.get("client_id") != str(STATE.get(CLIENT_KEYS[path], "")):
                problem = "client_id"
            elif params.get("response_type") != "code":
                problem = "response_type"
            elif mode is None:
                problem = "redirect_uri"
            elif path == "/oauth/show" and params.get("scope") != LOGIN_SCOPE + ("" if mode == "QSDK" else ",add_share"):
                problem = "scope"
            entry.update({"problem": problem, "redirect_raw": raw, "redirect_uri": redirect, "mode": mode,
                          "fields": fields})
            if problem:
                return self.reply(400, page("#000000", "<p>invalid request: %s</p>" % problem), "text/html; charset=utf-8")
            form = ("<form id='signin' method='get' action='/oauth/submit'>"
                    "<input type='hidden' name='redirect_uri' value='%s'>"
                    "<input id='account' name='account' type='text'>"
                    "<input id='password' name='password' type='password'>"
                    "<button id='submit' type='submit'>授权并登录</button></form>") % html.escape(redirect, quote=True)
            return self.reply(200, page(COLOURS[path], form), "text/html; charset=utf-8")
        if path == "/oauth/submit":
            switch = fake_frame.take_switch(path) or {}
            if switch.get("delay"):
                self.answer_switch({"delay": switch["delay"]})
            if switch.get("no_redirect"):
                return self.reply(200, page("#404040", "<p>已取消</p>"), "text/html; charset=utf-8")
            target = params.get("redirect_uri", "")
            code = secrets.token_hex(8)
            entry["code"] = code
            return self.reply(302, b"", "text/html", {"Location": target + "&code=" + code})
        return self.reply(404, b"{}")


if __name__ == "__main__":
    fake_frame.serve(Handler)
