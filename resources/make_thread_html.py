#!/usr/bin/env python3
"""Writes the post pages' template folder KYThreadHtml/ into ReZuzIravurev_Resources_3.bundle/
beside this script (standard library only): the page template viewthread_box_v3.html, the page
script viewthread_page.js the forum serves for it, and images/tx.png, the avatar shown when an
avatar does not load. Run it again after changing them and commit the folder.

The template holds the four places the kit fills: "[KYDiscuzThreadName]" (the subject),
"[KYDiscuzThreadContent]" (the first page's posts), "<!--[KYJSPath]-->" (the cached page script's
tag) and "[KYResourcePath]" (this folder). Later pages arrive as `data="...";setdata(true);`: the
fragment is appended to the posts. The "nextpagebtnbox" element's "nextpage://" link asks the
native page for the next page."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from pngwrite import png_rgba  # noqa: E402

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ReZuzIravurev_Resources_3.bundle", "KYThreadHtml")

# Functions the page and the native side call, in the page's own script file; the downloaded page
# script, loaded after it, may replace them.
PAGE_FUNCTIONS = """var data = "";
function get(id) { return document.getElementById(id); }
function setdata(append) {
  var box = get("threadcontent");
  if (!box) return;
  if (append) box.insertAdjacentHTML("beforeend", data); else box.innerHTML = data;
  data = "";
}
function nextpage(show) { var more = get("nextpagebtnbox"); if (more) more.style.display = show ? "block" : "none"; }
"""

TEMPLATE = """<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8" />
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no" />
<title>[KYDiscuzThreadName]</title>
<style type="text/css">
body { margin: 0; padding: 0 8px; font-family: sans-serif; font-size: 14px; color: #242424; background: #ffffff; }
h1.subject { font-size: 16px; margin: 10px 0; }
.reply { border-bottom: 1px solid #e0e0e0; padding: 8px 0; }
.title { overflow: hidden; }
.imgbox { float: left; width: 36px; height: 36px; margin-right: 8px; background-size: 36px 36px; }
.info { float: left; }
.info h2 { font-size: 14px; margin: 0; }
.info h2 a { color: #1a5fa0; text-decoration: none; }
.info p { margin: 2px 0 0; color: #929292; font-size: 12px; }
.floor { float: right; color: #b6b6b6; font-size: 12px; }
.floor a.order { display: inline-block; width: 24px; height: 18px; vertical-align: middle; }
.con { clear: both; padding-top: 6px; word-wrap: break-word; }
.con img { max-width: 100%; }
.cite { background: #f2f2f2; padding: 4px; color: #666666; }
.edit { color: #929292; font-size: 12px; margin: 4px 0; }
.nextpagebtnbox { text-align: center; padding: 12px 0; }
.nextpagebtnbox a { color: #1a5fa0; text-decoration: none; }
</style>
<script type="text/javascript" src="[KYResourcePath]/viewthread_page.js"></script>
<!--[KYJSPath]-->
</head>
<body>
<h1 class="subject">[KYDiscuzThreadName]</h1>
<div id="threadcontent">[KYDiscuzThreadContent]</div>
<div id="nextpagebtnbox" class="nextpagebtnbox"><a href="nextpage://more">点击加载更多</a></div>
<img style="display:none" src="[KYResourcePath]/images/tx.png" alt="" />
</body>
</html>
"""


def avatar_png(size=36):
    """A grey head-and-shoulders figure on a light ground."""
    rgba = bytearray()
    for y in range(size):
        for x in range(size):
            head = (x - size / 2) ** 2 + (y - size * 0.38) ** 2 <= (size * 0.2) ** 2
            body = (x - size / 2) ** 2 + (y - size * 1.05) ** 2 <= (size * 0.45) ** 2
            rgba += bytes((150, 150, 150, 255)) if head or body else bytes((226, 226, 226, 255))
    return png_rgba(size, size, bytes(rgba))


def main():
    os.makedirs(os.path.join(here, "images"), exist_ok=True)
    with open(os.path.join(here, "viewthread_box_v3.html"), "w", encoding="utf-8") as out:
        out.write(TEMPLATE)
    with open(os.path.join(here, "viewthread_page.js"), "w", encoding="utf-8") as out:
        out.write(PAGE_FUNCTIONS)
    with open(os.path.join(here, "images", "tx.png"), "wb") as out:
        out.write(avatar_png())


if __name__ == "__main__":
    main()
