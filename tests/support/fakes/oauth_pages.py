#!/usr/bin/python3
"""Loopback fake of the outside sign-in pages (QQ's "oauth/show", Weibo's "oauth2/authorize").

Usage: oauth_pages.py STATE_FILE

Listens on 127.0.0.1 on a free port and prints "PORT <n>" as its only output. The state file holds
{"qq_client_id": ..., "weibo_client_id": ...}. Each start page checks its client_id,
"response_type=code" and "redirect_uri" (read from the raw query up to the next "&": it holds "?",
":" and "=" of its own) and serves a sign-in form (account, password, a submit button) on a colour
of its own; the form's submit, GET "oauth/submit", answers 302 to redirect_uri + "&code=<hex>". A
start page whose request does not hold is answered 400 with the reason.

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


def redirect_of(query):
    """The redirect_uri of a raw query, up to the next "&" and percent-decoded; None without one."""
    marker = "redirect_uri="
    start = query.find(marker)
    if start < 0:
        return None
    value = query[start + len(marker):].split("&", 1)[0]
    return urllib.parse.unquote(value)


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
            redirect = redirect_of(query)
            problem = None
            if params.get("client_id") != str(STATE.get(CLIENT_KEYS[path], "")):
                problem = "client_id"
            elif params.get("response_type") != "code":
                problem = "response_type"
            elif not redirect:
                problem = "redirect_uri"
            entry["problem"] = problem
            entry["redirect_uri"] = redirect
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
