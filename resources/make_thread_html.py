#!/usr/bin/env python3
"""Writes the post pages' template folder KYThreadHtml/ into ReZuzIravurev_Resources_3.bundle/
beside this script (standard library only): the page template viewthread_box_v3.html, the page
script viewthread_page.js the forum serves for it, and images/tx.png, the avatar shown when an
avatar does not load; and the older thread page's template viewthread_box.html with its avatar
images/sitestyle/avatar.png. Run it again after changing them and commit the folder.

The template holds the four places the kit fills: "[KYDiscuzThreadName]" (the subject),
"[KYDiscuzThreadContent]" (the first page's posts), "<!--[KYJSPath]-->" (the cached page script's
tag) and "[KYResourcePath]" (this folder). Later pages arrive as `data="...";setdata(true);`: the
fragment is appended to the posts. The "nextpagebtnbox" element's "nextpage://" link asks the
native page for the next page.

The older template holds "[KYDiscuzThreadName]", "[KYDiscuzThreadNumber]" (the page count),
"[KYDiscuzThreadContext]" (the first page's list), "<!--[KYJSPath]-->" and "[KYResourcePath]".
Its script keeps `page` (the pages shown) and `data`; `setdata(true)` appends `data` as page
`page`. While pages are left it shows a link to the next-page address NEXT_PAGE_URL and goes
there itself when the reader scrolls to the end; the native page refuses that navigation and
loads the next page. Rows link to "http://replyindex=<i>" (answer post i) and
"http://imageindex=<i>" (its author's profile; -1 the player's own)."""

NEXT_PAGE_URL = "http://ky.nextpage/?type=nextpage"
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


OLDER_TEMPLATE = """<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8" />
<meta name="viewport" content="width=device-width, initial-scale=1, user-scalable=no" />
<title>[KYDiscuzThreadName]</title>
<style type="text/css">
body { margin: 0; padding: 0 6px; font-family: sans-serif; font-size: 14px; color: #242424; background: transparent; }
h1.subject { font-size: 16px; margin: 8px 0; color: #1c1c1c; }
.postlist ul { list-style: none; margin: 0; padding: 0; }
.postnode { padding: 6px 0; border-bottom: 1px solid #d8d8d8; }
.postnodetouch { background: #f0f0f0; }
.author { overflow: hidden; }
.z { float: left; }
.y { float: right; }
.postno { text-align: right; color: #9a9a9a; }
.postno a { color: #9a9a9a; text-decoration: none; }
.postno p { margin: 0; font-size: 11px; }
.avatar img { display: block; width: 32px; height: 32px; margin-right: 6px; background-size: 32px 32px; }
.profile p { margin: 0; }
.xs8 { font-size: 13px; color: #1a5fa0; }
.xs6 { font-size: 11px; color: #929292; }
.message { clear: both; position: relative; margin-top: 6px; padding: 6px; background: #ffffff;
  border: 1px solid #dedede; border-radius: 4px; word-wrap: break-word; }
.messagetouch { background: #f6f6f6; }
.message img { max-width: 100%; }
.triangle, .inner_triangle { position: absolute; width: 0; height: 0; left: 12px; border: 6px solid transparent; }
.triangle { top: -12px; border-bottom-color: #dedede; }
.inner_triangle { top: -11px; border-bottom-color: #ffffff; }
.nextpage { text-align: center; padding: 12px 0; }
.nextpage a { color: #1a5fa0; text-decoration: none; }
</style>
<!--[KYJSPath]-->
<script type="text/javascript">
var page = 1;
var pagecount = [KYDiscuzThreadNumber];
var data = "";
var nextpageurl = "[NEXT_PAGE_URL]";
function get(id) { return document.getElementById(id); }
function hasmore() { return page < pagecount; }
function showmore() { var more = get("kynextpage"); if (more) more.style.display = hasmore() ? "block" : "none"; }
function setdata(append) {
  var box = get("threadcontent");
  if (box) { if (append) box.insertAdjacentHTML("beforeend", data); else box.innerHTML = data; }
  data = "";
  showmore();
}
function nextpage() { if (hasmore()) window.location.href = nextpageurl; }
function viewuserinfo(a, b) { return false; }
function replybypid(pid) { return false; }
window.onscroll = function () {
  if (window.innerHeight + window.scrollY >= document.body.offsetHeight - 20) nextpage();
};
</script>
</head>
<body>
<h1 class="subject">[KYDiscuzThreadName]</h1>
<div id="threadcontent">[KYDiscuzThreadContext]</div>
<div id="kynextpage" class="nextpage"><a href="[NEXT_PAGE_URL]">点击加载更多</a></div>
<script type="text/javascript">showmore();</script>
</body>
</html>
""".replace("[NEXT_PAGE_URL]", NEXT_PAGE_URL)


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
    with open(os.path.join(here, "viewthread_box.html"), "w", encoding="utf-8") as out:
        out.write(OLDER_TEMPLATE)
    os.makedirs(os.path.join(here, "images", "sitestyle"), exist_ok=True)
    with open(os.path.join(here, "images", "sitestyle", "avatar.png"), "wb") as out:
        out.write(avatar_png(32))


if __name__ == "__main__":
    main()
