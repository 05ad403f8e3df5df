#!/usr/bin/python3
"""Draws the platform kit's images into ReZuzIravurev_Resources_3.bundle/ beside this script, with
pycairo (Debian's python3-cairo, so it runs under /usr/bin/python3).

IMAGES is the list of every image name the kit asks for, with its size in points and what it
shows. The sizes are points, written at one pixel a point, except the names that carry "@2x",
which get twice the pixels (the same points on a double-density screen). Where a screen sizes a
control by its image the size fits the frame around it (the top bar's 24-point buttons, the
separators as long as their bars, the 44 x 44 close button of the game's broadcast page); where a
screen stretches an image through cap insets, the corners are drawn inside those caps and what
lies between them is even along the stretch.

Everything is drawn in one palette: white surfaces and cool greys, one warm red for what a player
is meant to press first, a warm brown for the second choice, and green, red and amber only for
success, error and reminder; the web pages' bar is dark, so its own glyphs are light. Outside
accounts are plain lettered badges. Run it again after changing the table and commit the bundle."""
import io
import math
import os

import cairo

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ReZuzIravurev_Resources_3.bundle")


def rgb(hex_colour, alpha=1.0):
    return ((hex_colour >> 16) / 255.0, ((hex_colour >> 8) & 255) / 255.0, (hex_colour & 255) / 255.0, alpha)


INK = rgb(0x3A4150)        # glyphs and lettering
MUTED = rgb(0x8A919C)      # quiet glyphs
FAINT = rgb(0xC4C9D0)      # disabled glyphs
LINE = rgb(0xD6DAE0)       # hairlines and frames
FIELD_BORDER = rgb(0xC9CED6)
PANEL = rgb(0xF3F5F7)      # quiet backgrounds
WHITE = rgb(0xFFFFFF)
ACCENT = rgb(0xE05A47)     # the one accent: first choices and pressed icons
SUCCESS = rgb(0x3FA66F)
ERROR = rgb(0xD9534F)
REMINDER = rgb(0xE7A33E)
SHADE = rgb(0x262B33)      # dark plates under white text
BACK = rgb(0x7D8592)       # the back arrow, shown on white top bars and on the dark web bar alike
ON_DARK = rgb(0xE4E7EB)    # glyphs of the web pages' dark bar
ON_DARK_OFF = rgb(0x5A5F67)
DARK_LINE = rgb(0x3A3E45)
CLOSE = rgb(0x555D6B)      # the round close buttons at a page's corner

# Button fills: (top, bottom, edge) of the normal and the pressed state.
RED = (rgb(0xEC6F5B), rgb(0xD8503E), rgb(0xC0443A))
RED_DOWN = (rgb(0xCB4B3B), rgb(0xB8402F), rgb(0xA53A2E))
BROWN = (rgb(0xB7927A), rgb(0x9C7760), rgb(0x8A6954))
BROWN_DOWN = (rgb(0x937059), rgb(0x7F5F4B), rgb(0x705443))
GREY = (rgb(0xD3D8DE), rgb(0xBDC3CB), rgb(0xAFB5BE))
SLATE = (rgb(0x5E6878), rgb(0x485161), rgb(0x3E4654))
SLATE_DOWN = (rgb(0x434B59), rgb(0x363D49), rgb(0x2F353F))
PLATE = (rgb(0xFFFFFF), rgb(0xF1F3F5), rgb(0xD6DAE0))
PLATE_DOWN = (rgb(0xE9ECEF), rgb(0xDDE1E6), rgb(0xC9CED6))

# Badge colours of the outside accounts and the platform's own.
BADGE_QQ = rgb(0x4A7FC1)
BADGE_SINA = rgb(0xC9604E)
BADGE_KYRANO = rgb(0x3D9384)
BADGE_TARVO = ACCENT
BADGE_MOBILE = rgb(0x6C7686)
BADGE_EMAIL = rgb(0x7B6FB0)
BADGE_GUEST = rgb(0x9AA1AB)

LATIN = "DejaVu Sans"
CJK = "WenQuanYi Micro Hei"


# ---------------------------------------------------------------- shapes

def rounded(cr, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def poly(cr, *points, close=False):
    """A path through `points` (a new piece of the current path), closed when asked."""
    cr.move_to(*points[0])
    for point in points[1:]:
        cr.line_to(*point)
    if close:
        cr.close_path()


def vertical(y0, y1, top, bottom):
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *top)
    g.add_color_stop_rgba(1, *bottom)
    return g


def stroke_style(cr, colour, width):
    cr.set_source_rgba(*colour)
    cr.set_line_width(width)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)


def text(cr, s, cx, cy, size, colour, bold=True, family=LATIN):
    """`s` centred on (cx, cy) by its ink."""
    cr.select_font_face(family, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    xb, yb, tw, th, _, _ = cr.text_extents(s)
    cr.move_to(cx - tw / 2 - xb, cy - th / 2 - yb)
    cr.set_source_rgba(*colour)
    cr.show_text(s)


# ---------------------------------------------------------------- backgrounds

def button(fill, radius=3.0):
    """A rounded plate with a soft top-to-bottom gradient, a thin edge of its own colour and a
    faint light line under the top edge."""
    top, bottom, edge = fill

    def draw(cr, w, h):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        cr.set_source(vertical(0, h, top, bottom))
        cr.fill_preserve()
        cr.set_source_rgba(*edge)
        cr.set_line_width(1)
        cr.stroke()
        cr.set_source_rgba(1, 1, 1, 0.22)
        cr.set_line_width(1)
        poly(cr, (radius, 1.5), (w - radius, 1.5))
        cr.stroke()
    return draw


def input_frame(rows, radius=4.0):
    """A white field with a thin grey border; `rows` fields share one frame, a hairline between
    them."""
    def draw(cr, w, h):
        rounded(cr, 0.5, 0.5, w - 1, h - 1, radius)
        cr.set_source_rgba(*WHITE)
        cr.fill_preserve()
        cr.set_source_rgba(*FIELD_BORDER)
        cr.set_line_width(1)
        cr.stroke()
        cr.set_source_rgba(*LINE)
        for i in range(1, rows):
            y = round(h * i / rows) - 0.5
            poly(cr, (1, y), (w - 1, y))
            cr.stroke()
    return draw


def panel(fill=WHITE, edge=LINE, radius=5.0, inset=0.5):
    def draw(cr, w, h):
        rounded(cr, inset, inset, w - 2 * inset, h - 2 * inset, radius)
        cr.set_source_rgba(*fill)
        cr.fill_preserve()
        if edge:
            cr.set_source_rgba(*edge)
            cr.set_line_width(1)
            cr.stroke()
    return draw


def dark_plate(alpha=0.78, radius=8.0):
    def draw(cr, w, h):
        rounded(cr, 0, 0, w, h, radius)
        cr.set_source_rgba(SHADE[0], SHADE[1], SHADE[2], alpha)
        cr.fill()
    return draw


def fill(colour):
    def draw(cr, w, h):
        cr.rectangle(0, 0, w, h)
        cr.set_source_rgba(*colour)
        cr.fill()
    return draw


def header(cr, w, h):
    """The older window's top piece: a light bar with a hairline at its foot."""
    cr.rectangle(0, 0, w, h)
    cr.set_source(vertical(0, h, rgb(0xFAFBFC), rgb(0xECEFF2)))
    cr.fill()
    cr.rectangle(0, h - 1, w, 1)
    cr.set_source_rgba(*LINE)
    cr.fill()


def side(edge_at):
    """A strip of the older window's frame: white, a hairline along the outer side."""
    def draw(cr, w, h):
        cr.rectangle(0, 0, w, h)
        cr.set_source_rgba(*WHITE)
        cr.fill()
        cr.set_source_rgba(*LINE)
        if edge_at == "left":
            cr.rectangle(0, 0, 1, h)
        elif edge_at == "right":
            cr.rectangle(w - 1, 0, 1, h)
        else:
            cr.rectangle(0, h - 1, w, 1)
        cr.fill()
    return draw


def cell(cr, w, h):
    """A list row: white with a hairline at its foot."""
    cr.rectangle(0, 0, w, h)
    cr.set_source_rgba(*WHITE)
    cr.fill()
    cr.rectangle(0, h - 1, w, 1)
    cr.set_source_rgba(*LINE)
    cr.fill()


def card(cr, w, h):
    """The recovery picture's background, stretched over the whole picture: white fading to a
    cool pale grey, the accent along its top edge."""
    cr.rectangle(0, 0, w, h)
    cr.set_source(vertical(0, h, WHITE, rgb(0xEEF2F6)))
    cr.fill()
    cr.rectangle(0, 0, w, 1)
    cr.set_source_rgba(*ACCENT)
    cr.fill()


def dashed_frame(cr, w, h):
    rounded(cr, 1, 1, w - 2, h - 2, 4)
    cr.set_source_rgba(*PANEL)
    cr.fill_preserve()
    cr.set_source_rgba(*FIELD_BORDER)
    cr.set_line_width(1)
    cr.set_dash([3, 2])
    cr.stroke()
    cr.set_dash([])


# ---------------------------------------------------------------- separators

def hairline(cr, w, h):
    """One line along the long side, full strength."""
    cr.set_source_rgba(*LINE)
    if w >= h:
        cr.rectangle(0, (h - 1) / 2 if h > 1 else 0, w, 1)
    else:
        cr.rectangle((w - 1) / 2 if w > 1 else 0, 0, 1, h)
    cr.fill()


def fading_hairline(colour=LINE):
    """A vertical hairline that fades out at both ends."""
    def draw(cr, w, h):
        g = cairo.LinearGradient(0, 0, 0, h)
        clear = (colour[0], colour[1], colour[2], 0)
        g.add_color_stop_rgba(0, *clear)
        g.add_color_stop_rgba(0.2, *colour)
        g.add_color_stop_rgba(0.8, *colour)
        g.add_color_stop_rgba(1, *clear)
        cr.rectangle(0, 0, w, h)
        cr.set_source(g)
        cr.fill()
    return draw


def bar_separator(cr, w, h):
    """Under a top bar: a hairline with a soft shade below it, the ends faded."""
    g = cairo.LinearGradient(0, 0, w, 0)
    for stop, a in ((0, 0), (0.06, 1), (0.94, 1), (1, 0)):
        g.add_color_stop_rgba(stop, LINE[0], LINE[1], LINE[2], a)
    cr.rectangle(0, 1, w, 1)
    cr.set_source(g)
    cr.fill()
    shade = cairo.LinearGradient(0, 2, 0, h)
    shade.add_color_stop_rgba(0, 0.2, 0.23, 0.28, 0.07)
    shade.add_color_stop_rgba(1, 0.2, 0.23, 0.28, 0)
    cr.rectangle(0, 2, w, h - 2)
    cr.set_source(shade)
    cr.fill()


# ---------------------------------------------------------------- glyphs (drawn in a 24-point box)

def in_box(cr, w, h, box=24.0):
    """Scales the context so that a glyph drawn in a 24-point box sits in the middle of w x h,
    as big as 24 of `box` points of its short side (box 24 fills it, box 48 takes half)."""
    s = min(w, h) / box
    cr.translate(w / 2 - 12 * s, h / 2 - 12 * s)
    cr.scale(s, s)
    return s


def strokes(*lines, width=2.4):
    """A glyph of stroked lines, each a list of points."""
    def draw(cr, c):
        stroke_style(cr, c, width)
        for line in lines:
            poly(cr, *line)
        cr.stroke()
    return draw


g_back = strokes([(15, 5), (8, 12), (15, 19)])
g_forward = strokes([(9, 5), (16, 12), (9, 19)])
g_down = strokes([(6, 9), (12, 15), (18, 9)])
g_up = strokes([(6, 15), (12, 9), (18, 15)])
g_close = strokes([(6.5, 6.5), (17.5, 17.5)], [(17.5, 6.5), (6.5, 17.5)])
g_arrow_up = strokes([(12, 19), (12, 6)], [(7, 11), (12, 6), (17, 11)], width=2.2)
g_download = strokes([(12, 4.5), (12, 14.5)], [(7.5, 10.5), (12, 15), (16.5, 10.5)],
                     [(5, 15.5), (5, 19.5), (19, 19.5), (19, 15.5)], width=2.2)


def g_home(cr, c):
    stroke_style(cr, c, 2)
    poly(cr, (4, 11.5), (12, 4.5), (20, 11.5))
    cr.stroke()
    poly(cr, (6.5, 10), (6.5, 19.5), (10.5, 19.5), (10.5, 14.5), (13.5, 14.5), (13.5, 19.5), (17.5, 19.5), (17.5, 10))
    cr.stroke()


def g_refresh(cr, c):
    stroke_style(cr, c, 2.2)
    cr.arc(12, 12.5, 7, math.radians(-60), math.radians(250))
    cr.stroke()
    # the arrow head at the arc's start, pointing along it
    cr.set_source_rgba(*c)
    poly(cr, (19.8, 3.6), (20.2, 10.4), (14.0, 7.6), close=True)
    cr.fill()


def g_more(cr, c):
    cr.set_source_rgba(*c)
    for x in (5.5, 12, 18.5):
        cr.arc(x, 12, 2.2, 0, 2 * math.pi)
        cr.fill()


def g_new_post(cr, c):
    stroke_style(cr, c, 2)
    poly(cr, (12.5, 4.5), (5.5, 4.5))
    cr.curve_to(4.8, 4.5, 4.5, 4.8, 4.5, 5.5)
    cr.line_to(4.5, 18.5)
    cr.curve_to(4.5, 19.2, 4.8, 19.5, 5.5, 19.5)
    cr.line_to(18.5, 19.5)
    cr.curve_to(19.2, 19.5, 19.5, 19.2, 19.5, 18.5)
    cr.line_to(19.5, 11.5)
    cr.stroke()
    # the pencil
    poly(cr, (10, 14), (10.6, 11.3), (18, 3.9), (20.1, 6), (12.7, 13.4), close=True)
    cr.stroke()


def g_search(cr, c):
    stroke_style(cr, c, 2.2)
    cr.arc(10.5, 10.5, 5.5, 0, 2 * math.pi)
    cr.stroke()
    cr.set_line_width(2.8)
    poly(cr, (14.6, 14.6), (19.5, 19.5))
    cr.stroke()


def g_check(cr, c, width=2.6):
    stroke_style(cr, c, width)
    poly(cr, (6.5, 12.5), (10.5, 16.5), (17.5, 8))
    cr.stroke()


def g_bang(cr, c):
    stroke_style(cr, c, 2.8)
    poly(cr, (12, 6.5), (12, 13.5))
    cr.stroke()
    cr.set_source_rgba(*c)
    cr.arc(12, 17.5, 1.6, 0, 2 * math.pi)
    cr.fill()


def g_plus(cr, c, width=2.4, reach=6.0):
    stroke_style(cr, c, width)
    poly(cr, (12 - reach, 12), (12 + reach, 12))
    poly(cr, (12, 12 - reach), (12, 12 + reach))
    cr.stroke()


def g_person(cr, c):
    cr.set_source_rgba(*c)
    cr.arc(12, 8.5, 4, 0, 2 * math.pi)
    cr.fill()
    cr.move_to(4, 20.5)
    cr.curve_to(4, 15, 8, 13.5, 12, 13.5)
    cr.curve_to(16, 13.5, 20, 15, 20, 20.5)
    cr.close_path()
    cr.fill()


def g_bubbles(cr, c):
    stroke_style(cr, c, 1.8)
    rounded(cr, 3.5, 4.5, 12, 9, 2.5)
    cr.stroke()
    poly(cr, (6.5, 13.5), (6, 16.5), (9.5, 13.5))
    cr.stroke()
    poly(cr, (17.5, 8.5), (19, 8.5))
    cr.curve_to(20, 8.5, 20.5, 9, 20.5, 10)
    cr.line_to(20.5, 16)
    cr.curve_to(20.5, 17, 20, 17.5, 19, 17.5)
    cr.line_to(18, 17.5)
    cr.line_to(18.5, 20)
    cr.line_to(15.5, 17.5)
    cr.line_to(11, 17.5)
    cr.curve_to(10, 17.5, 9.5, 17, 9.5, 16)
    cr.stroke()


def g_gear(cr, c):
    cr.set_source_rgba(*c)
    teeth = 8
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        cr.save()
        cr.translate(12, 12)
        cr.rotate(a)
        cr.rectangle(-1.8, -9, 3.6, 4)
        cr.restore()
        cr.fill()
    cr.arc(12, 12, 6.2, 0, 2 * math.pi)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_CLEAR)
    cr.arc(12, 12, 2.6, 0, 2 * math.pi)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


def g_camera(cr, c):
    stroke_style(cr, c, 1.8)
    rounded(cr, 3.5, 7.5, 17, 12, 2)
    cr.stroke()
    poly(cr, (8.5, 7.5), (9.8, 5), (14.2, 5), (15.5, 7.5))
    cr.stroke()
    cr.arc(12, 13.5, 3.3, 0, 2 * math.pi)
    cr.stroke()


def g_picture(cr, c):
    stroke_style(cr, c, 1.8)
    rounded(cr, 3.5, 5.5, 17, 13, 2)
    cr.stroke()
    poly(cr, (5, 17), (10, 11.5), (13.5, 15), (15.5, 13), (19, 17))
    cr.stroke()
    cr.set_source_rgba(*c)
    cr.arc(16, 9.5, 1.6, 0, 2 * math.pi)
    cr.fill()


def g_send(cr, c):
    stroke_style(cr, c, 1.8)
    poly(cr, (3.5, 11), (20.5, 4), (14.5, 20), (11, 13.5), close=True)
    cr.stroke()
    poly(cr, (11, 13.5), (20.5, 4))
    cr.stroke()


def g_keyboard_down(cr, c):
    stroke_style(cr, c, 1.6)
    rounded(cr, 2.5, 3.5, 19, 11, 2)
    cr.stroke()
    cr.set_source_rgba(*c)
    for row, y in enumerate((6.5, 9.5)):
        for i in range(5):
            cr.rectangle(5 + i * 3.2, y - 0.8, 1.8, 1.6)
    cr.rectangle(8, 11.7, 8, 1.5)
    cr.fill()
    stroke_style(cr, c, 1.8)
    poly(cr, (8.5, 17.5), (12, 20.5), (15.5, 17.5))
    cr.stroke()


def boxed(box, radius, *lines, width=1.8):
    """A glyph of a stroked rounded box (x, y, w, h) and stroked lines."""
    def draw(cr, c):
        stroke_style(cr, c, width)
        rounded(cr, *box, radius)
        for line in lines:
            poly(cr, *line)
        cr.stroke()
    return draw


g_reply = boxed((3.5, 4.5, 17, 12), 3, [(8, 16.5), (7, 20), (11.5, 16.5)])
g_mail = boxed((3.5, 6, 17, 12), 1.5, [(4, 7), (12, 13), (20, 7)])


def g_order(cr, c):
    stroke_style(cr, c, 1.8)
    poly(cr, (6, 3.5), (18, 3.5), (18, 20.5), (16, 19),
         (14, 20.5), (12, 19), (10, 20.5), (8, 19), (6, 20.5), close=True)
    cr.stroke()
    for y in (8, 11.5, 15):
        poly(cr, (9, y), (15, y))
    cr.stroke()


def g_phone(cr, c):
    stroke_style(cr, c, 1.8)
    rounded(cr, 7, 3.5, 10, 17, 2)
    cr.stroke()
    cr.set_source_rgba(*c)
    cr.arc(12, 17.5, 1, 0, 2 * math.pi)
    cr.fill()


def g_bolt(cr, c):
    cr.set_source_rgba(*c)
    poly(cr, (13.5, 2.5), (6, 13.5), (11.5, 13.5), (10, 21.5), (18, 10), (12.5, 10), close=True)
    cr.fill()


def g_empty(cr, c):
    """Nothing here yet: an open tray."""
    stroke_style(cr, c, 1.4)
    poly(cr, (3.5, 13.5), (7, 6.5), (17, 6.5), (20.5, 13.5), (20.5, 18.5), (3.5, 18.5), close=True)
    cr.stroke()
    poly(cr, (3.5, 13.5), (8.5, 13.5), (9.5, 15.5), (14.5, 15.5), (15.5, 13.5), (20.5, 13.5))
    cr.stroke()


def g_gamepad(cr, c):
    cr.set_source_rgba(*c)
    rounded(cr, 2.5, 7, 19, 11, 5.5)
    cr.fill()
    cr.set_operator(cairo.OPERATOR_CLEAR)
    cr.rectangle(6, 11.7, 5, 1.6)
    cr.rectangle(7.7, 10, 1.6, 5)
    cr.fill()
    for x, y in ((15.5, 11.2), (17.8, 13.6)):
        cr.arc(x, y, 1.2, 0, 2 * math.pi)
        cr.fill()
    cr.set_operator(cairo.OPERATOR_OVER)


def g_doc(cr, c):
    cr.set_source_rgba(*c)
    rounded(cr, 4, 2, 16, 20, 2.5)
    cr.fill()


# ---------------------------------------------------------------- composed images

def glyph(draw, colour, box=24.0):
    def image(cr, w, h):
        in_box(cr, w, h, box)
        draw(cr, colour)
    return image


def circle_glyph(draw, disc, mark=WHITE, box=24.0, ring=None):
    """A glyph in white on a filled disc (the toasts' icons and round buttons)."""
    def image(cr, w, h):
        r = min(w, h) / 2
        cr.arc(w / 2, h / 2, r - 0.5, 0, 2 * math.pi)
        cr.set_source_rgba(*disc)
        cr.fill()
        if ring:
            cr.arc(w / 2, h / 2, r - 1, 0, 2 * math.pi)
            cr.set_source_rgba(*ring)
            cr.set_line_width(1)
            cr.stroke()
        in_box(cr, w, h, box)
        draw(cr, mark)
    return image


def plate_glyph(draw, colour, fill_=PLATE):
    """A glyph on a small light plate (the older window's 44-point side buttons)."""
    def image(cr, w, h):
        cr.save()
        cr.translate(6, 6)
        button(fill_, radius=6)(cr, w - 12, h - 12)
        cr.restore()
        cr.translate(w * 0.2, h * 0.2)
        in_box(cr, w * 0.6, h * 0.6)
        draw(cr, colour)
    return image


def badge(letters, colour, round_=True):
    """An outside account as a plain lettered badge: a disc (or a rounded square) of the account's
    colour, the letters in white."""
    def image(cr, w, h):
        s = min(w, h)
        x0, y0 = (w - s) / 2, (h - s) / 2
        if round_:
            cr.arc(w / 2, h / 2, s / 2 - 0.5, 0, 2 * math.pi)
        else:
            rounded(cr, x0 + 0.5, y0 + 0.5, s - 1, s - 1, s * 0.22)
        cr.set_source(vertical(y0, y0 + s, tuple(min(1, v * 1.08) for v in colour[:3]) + (1,), colour))
        cr.fill()
        text(cr, letters, w / 2, h / 2, s * (0.5 if len(letters) == 1 else 0.38), WHITE)
    return image


def glyph_badge(draw, colour):
    def image(cr, w, h):
        s = min(w, h)
        cr.arc(w / 2, h / 2, s / 2 - 0.5, 0, 2 * math.pi)
        cr.set_source_rgba(*colour)
        cr.fill()
        cr.translate(w * 0.2, h * 0.2)
        in_box(cr, w * 0.6, h * 0.6)
        draw(cr, WHITE)
    return image


def avatar(cr, w, h):
    """The default avatar: a grey silhouette on a pale disc."""
    s = min(w, h)
    cr.arc(w / 2, h / 2, s / 2 - 0.5, 0, 2 * math.pi)
    cr.set_source_rgba(*rgb(0xE6E9ED))
    cr.fill_preserve()
    cr.clip()
    cr.set_source_rgba(*rgb(0xB3BAC4))
    cr.arc(w / 2, h * 0.40, s * 0.18, 0, 2 * math.pi)
    cr.fill()
    cr.arc(w / 2, h * 0.98, s * 0.34, math.pi, 2 * math.pi)
    cr.fill()


def game_picture(cr, w, h):
    """The default game picture: a game pad on a pale rounded square."""
    rounded(cr, 0.5, 0.5, w - 1, h - 1, min(w, h) * 0.2)
    cr.set_source(vertical(0, h, rgb(0xEEF0F3), rgb(0xDDE1E6)))
    cr.fill()
    cr.translate(w * 0.15, h * 0.15)
    in_box(cr, w * 0.7, h * 0.7)
    g_gamepad(cr, rgb(0xA9B0BA))


def order_picture(cr, w, h):
    rounded(cr, 0.5, 0.5, w - 1, h - 1, min(w, h) * 0.2)
    cr.set_source(vertical(0, h, rgb(0xEEF0F3), rgb(0xDDE1E6)))
    cr.fill()
    cr.translate(w * 0.2, h * 0.2)
    in_box(cr, w * 0.6, h * 0.6)
    g_order(cr, rgb(0x98A0AB))


def loading_ring(colour=ACCENT, track=rgb(0xE3E6EA), width_share=0.12):
    """A ring whose arc fades along its length (it turns as it spins)."""
    def image(cr, w, h):
        s = min(w, h)
        lw = max(1.5, s * width_share)
        r = s / 2 - lw / 2 - 0.5
        cx, cy = w / 2, h / 2
        if track:
            cr.arc(cx, cy, r, 0, 2 * math.pi)
            cr.set_source_rgba(*track)
            cr.set_line_width(lw)
            cr.stroke()
        steps = 48
        cr.set_line_width(lw)
        cr.set_line_cap(cairo.LINE_CAP_BUTT)
        for i in range(steps):
            a0 = -math.pi / 2 + 1.5 * math.pi * i / steps
            a1 = -math.pi / 2 + 1.5 * math.pi * (i + 1.05) / steps
            cr.arc(cx, cy, r, a0, a1)
            cr.set_source_rgba(colour[0], colour[1], colour[2], (i + 1) / steps)
            cr.stroke()
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.arc(cx, cy, r, math.pi - 0.01, math.pi)
        cr.set_source_rgba(*colour)
        cr.stroke()
    return image


def platform_mark(cr, w, h):
    """The platform's own mark: the accent disc with a white T."""
    badge("T", BADGE_TARVO)(cr, w, h)


def wordmark(size_share, align="centre"):
    """The platform's name beside its mark."""
    def image(cr, w, h):
        s = h * size_share
        cr.select_font_face(LATIN, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        cr.set_font_size(s * 0.62)
        xb, yb, tw, th, _, _ = cr.text_extents("TARVO")
        gap = s * 0.22
        total = s + gap + tw
        x = (w - total) / 2 if align == "centre" else 2
        cr.save()
        cr.translate(x, (h - s) / 2)
        platform_mark(cr, s, s)
        cr.restore()
        cr.move_to(x + s + gap - xb, h / 2 - th / 2 - yb)
        cr.set_source_rgba(*INK)
        cr.show_text("TARVO")
    return image


def emblem(slot):
    """The login views' logo: the platform's mark filling the image. The views show it in a square
    slot (`slot` x `slot` points) whatever the file's size, so it is drawn stretched by the inverse
    of that squeeze and reads round there."""
    def image(cr, w, h):
        cr.scale(w / slot, h / slot)
        cr.translate(slot * 0.04, slot * 0.04)
        platform_mark(cr, slot * 0.92, slot * 0.92)
    return image


def tab(draw, label, selected, wide):
    """A tab of the older window's bar: a glyph over its name (beside it when wide), the selected
    one white with an accent line at its top, the others on the pale bar."""
    def image(cr, w, h):
        cr.rectangle(0, 0, w, h)
        cr.set_source_rgba(*(WHITE if selected else PANEL))
        cr.fill()
        cr.rectangle(0, 0, w, 2 if selected else 1)
        cr.set_source_rgba(*(ACCENT if selected else LINE))
        cr.fill()
        colour = ACCENT if selected else MUTED
        if wide:
            cr.save()
            cr.translate(w / 2 - 30, (h - 22) / 2)
            in_box(cr, 22, 22)
            draw(cr, colour)
            cr.restore()
            text(cr, label, w / 2 + 12, h / 2, 14, colour, bold=False, family=CJK)
        else:
            cr.save()
            cr.translate((w - 24) / 2, 5)
            in_box(cr, 24, 24)
            draw(cr, colour)
            cr.restore()
            text(cr, label, w / 2, h - 10, 11, colour, bold=False, family=CJK)
    return image


def tab_icon(draw, selected):
    def image(cr, w, h):
        cr.translate(w * 0.15, h * 0.15)
        in_box(cr, w * 0.7, h * 0.7)
        draw(cr, ACCENT if selected else MUTED)
    return image


def release_button(pressed):
    """The forum's "new post" button of the older top bar: a small plate with a pencil."""
    def image(cr, w, h):
        button(RED_DOWN if pressed else RED, radius=5)(cr, w, h)
        cr.translate((w - 20) / 2, (h - 20) / 2)
        in_box(cr, 20, 20)
        g_new_post(cr, WHITE)
    return image


def reddot(cr, w, h):
    cr.arc(w / 2, h / 2, min(w, h) / 2 - 0.5, 0, 2 * math.pi)
    cr.set_source_rgba(*ERROR)
    cr.fill()


def triangle_down(colour):
    def image(cr, w, h):
        poly(cr, (w * 0.15, h * 0.25), (w * 0.85, h * 0.25), (w * 0.5, h * 0.8), close=True)
        cr.set_source_rgba(*colour)
        cr.fill()
    return image


def chevron_box(draw, colour, box=24.0, share=1.0):
    """A chevron fitted to a box `share` of the image's short side (thin images)."""
    def image(cr, w, h):
        s = min(w, h) * share
        cr.translate((w - s) / 2, (h - s) / 2)
        cr.scale(s / box, s / box)
        draw(cr, colour)
    return image


def clear_accessory(cr, w, h):
    """The small round "clear" mark of a field."""
    circle_glyph(g_close, rgb(0xB8BEC7), box=40)(cr, w, h)


def disclosure(cr, w, h):
    circle_glyph(g_forward, ACCENT, box=30)(cr, w, h)


def page_index(cr, w, h):
    """The thread's page number: a dark pill."""
    rounded(cr, 1, 3, w - 2, h - 6, (h - 6) / 2)
    cr.set_source_rgba(SHADE[0], SHADE[1], SHADE[2], 0.6)
    cr.fill()


# name: ((width, height) in points, how it is drawn).
IMAGES = {
    # Inputs and buttons (drawn stretched through their cap insets).
    "common_single_input.png": ((24, 24), input_frame(1)),
    "common_double_input.png": ((24, 88), input_frame(2)),
    "common_triple_input.png": ((24, 132), input_frame(3)),
    "common_button_redbackground.png": ((16, 16), button(RED)),
    "common_button_graybackground.png": ((16, 16), button(GREY)),
    "common_button_brownbackground.png": ((16, 16), button(BROWN)),
    "common_button_brownbackground_down.png": ((16, 16), button(BROWN_DOWN)),
    "common_back.png": ((24, 24), glyph(g_back, BACK)),
    "common_back_down.png": ((24, 24), glyph(g_back, ACCENT)),
    "common_dismissbutton.png": ((30, 30), circle_glyph(g_close, CLOSE, box=40)),
    "common_dismissbutton_down.png": ((30, 30), circle_glyph(g_close, ACCENT, box=40)),
    "common_web_topbar_home.png": ((24, 24), glyph(g_home, INK)),
    "common_web_topbar_home_down.png": ((24, 24), glyph(g_home, ACCENT)),
    # Top bars.
    "bbs_new_post_normal.png": ((24, 24), glyph(g_new_post, INK)),
    "bbs_new_post_highlighted.png": ((24, 24), glyph(g_new_post, ACCENT)),
    "bbs_more_normal.png": ((24, 24), glyph(g_more, INK)),
    "bbs_more_highlighted.png": ((24, 24), glyph(g_more, ACCENT)),
    "bbs_refresh_normal.png": ((24, 24), glyph(g_refresh, INK)),
    "bbs_refresh_highlighted.png": ((24, 24), glyph(g_refresh, ACCENT)),
    "bbs_topbar_title_icon.png": ((12, 8), triangle_down(MUTED)),
    "bbs_newpost_separator_v.png": ((1, 20), fading_hairline()),
    "bbs_topbar_separator_v.png": ((1, 30), fading_hairline()),
    "common_topbar_seperator_iphone_portrait.png": ((280, 6), bar_separator),
    "common_topbar_seperator_iphone_landscape.png": ((426, 6), bar_separator),
    "common_topbar_seperator.png": ((610, 6), bar_separator),
    # Toasts, messages and activity.
    "KySuccess.png": ((37, 37), circle_glyph(g_check, SUCCESS)),
    "KyError.png": ((37, 37), circle_glyph(g_close, ERROR, box=28)),
    "KyReminder.png": ((37, 37), circle_glyph(g_bang, REMINDER)),
    "KY_collectedJumpView.png": ((162, 87), dark_plate()),
    "bbs_tarvo_icon.png": ((28, 28), platform_mark),
    "bbs_loading_cycle.png": ((32, 32), loading_ring(track=None, width_share=0.08)),
    "activity-loading.png": ((16, 16), loading_ring(colour=MUTED)),
    "sdkmain_reddot.png": ((8, 8), reddot),
    # Login pages.
    "login_accountlist_rightdown.png": ((14, 10), chevron_box(g_down, MUTED, share=1.4)),
    "login_rightviewseperator.png": ((1, 34), fading_hairline()),
    "login_thirdparty_login_seperator.png": ((1, 40), fading_hairline()),
    "login_thirdparty_seperator.png": ((1, 40), fading_hairline(DARK_LINE)),
    "login_other_account_login_seperator.png": ((100, 1), hairline),
    "login_thirdparty_qq.png": ((40, 40), badge("QQ", BADGE_QQ)),
    "login_thirdparty_sina.png": ((40, 40), badge("S", BADGE_SINA)),
    "login_thirdparty_kyrano.png": ((40, 40), badge("K", BADGE_KYRANO)),
    "login_thirdparty_tarvo.png": ((40, 40), badge("T", BADGE_TARVO)),
    "login_thirdparty_refresh@2x.png": ((30, 30), glyph(g_refresh, ON_DARK)),
    "login_thirdparty_refresh_down@2x.png": ((30, 30), glyph(g_refresh, ACCENT)),
    "login_thirdparty_forward@2x.png": ((30, 30), glyph(g_forward, ON_DARK)),
    "login_thirdparty_forward_down@2x.png": ((30, 30), glyph(g_forward, ACCENT)),
    "login_thirdparty_forward_disabled@2x.png": ((30, 30), glyph(g_forward, ON_DARK_OFF)),
    "login_thirdparty_dimiss@2x.png": ((30, 30), glyph(g_close, ON_DARK)),
    "login_thirdparty_dimiss_down@2x.png": ((30, 30), glyph(g_close, ACCENT)),
    "login_thirdparty_dismiss_disabled@2x.png": ((30, 30), glyph(g_close, ON_DARK_OFF)),
    "login_logo_big.png": ((200, 60), emblem(60)),
    "login_logo_big_iphone.png": ((150, 45), emblem(41)),
    "login_delete_accessory.png": ((20, 20), clear_accessory),
    "login_accessory.png": ((20, 20), disclosure),
    "login_fastlogin_icon.png": ((20, 20), glyph(g_bolt, WHITE)),
    "login_loading_activity.png": ((20, 20), loading_ring()),
    "login_close_button.png": ((30, 30), circle_glyph(g_close, CLOSE, box=40)),
    "login_close_button_highlighted.png": ((30, 30), circle_glyph(g_close, ACCENT, box=40)),
    "recover_background.png": ((40, 40), card),
    # The broadcast page's close button.
    "vr_common_close0.png": ((44, 44), circle_glyph(g_close, rgb(0x262B33, 0.7), box=44, ring=rgb(0xFFFFFF, 0.5))),
    "vr_common_close1.png": ((44, 44), circle_glyph(g_close, ACCENT, box=44, ring=rgb(0xFFFFFF, 0.5))),
    # Older screens and settings.
    "ky_setButtonUp.png": ((44, 44), plate_glyph(g_gear, INK)),
    "ky_setButtonDown.png": ((44, 44), plate_glyph(g_gear, ACCENT, PLATE_DOWN)),
    "ky_closeBottonUp.png": ((44, 44), plate_glyph(g_close, INK)),
    "ky_closeBottonDown.png": ((44, 44), plate_glyph(g_close, ACCENT, PLATE_DOWN)),
    "ky_backButtonUp.png": ((44, 44), plate_glyph(g_back, INK)),
    "ky_backButtonDown.png": ((44, 44), plate_glyph(g_back, ACCENT, PLATE_DOWN)),
    "bbs_setting_tarvo_icon.png": ((24, 24), badge("T", BADGE_TARVO)),
    "bbs_setting_sina_icon.png": ((24, 24), badge("S", BADGE_SINA)),
    "bbs_setting_qq_icon.png": ((24, 24), badge("QQ", BADGE_QQ)),
    "bbs_setting_kyrano_icon.png": ((24, 24), badge("K", BADGE_KYRANO)),
    # The account centre and the forum.
    "ArrowDown.png": ((23, 60), chevron_box(g_down, MUTED)),
    "ArrowUp.png": ((23, 60), chevron_box(g_up, MUTED)),
    "KYDiscuzAvatar.png": ((40, 40), avatar),
    "KYDisuzMessageBg.png": ((40, 40), panel(PANEL, LINE, radius=6)),
    "KYDisuzPageIndex.png": ((40, 30), page_index),
    "KY_Release_down.png": ((60, 30), release_button(False)),
    "KY_Release_up.png": ((60, 30), release_button(True)),
    "KyCloseButton.png": ((30, 30), circle_glyph(g_close, CLOSE, box=40)),
    "KyDiscuzCamera.png": ((30, 30), glyph(g_camera, MUTED)),
    "KyDiscuzCameraW.png": ((30, 30), glyph(g_camera, WHITE)),
    "KyDiscuzNewImage.png": ((30, 30), dashed_frame),
    "KyDiscuzNewImageAdd.png": ((30, 30), glyph(lambda cr, c: g_plus(cr, c, 2.2, 7), MUTED)),
    "KyDiscuzNoContext.png": ((100, 100), glyph(g_empty, FAINT)),
    "KyDiscuzSendPost.png": ((30, 30), glyph(g_send, ACCENT)),
    "QQ_log.png": ((40, 40), badge("QQ", BADGE_QQ)),
    "Sina_log.png": ((40, 40), badge("S", BADGE_SINA)),
    "bbs_arrow_upload.png": ((20, 20), glyph(g_arrow_up, WHITE)),
    "bbs_attatch_download.png": ((20, 20), glyph(g_download, WHITE)),
    "bbs_avatar_default.png": ((40, 40), avatar),
    "bbs_avatar_default_highlighted.png": ((40, 40), tab_icon(g_person, True)),
    "bbs_avatar_default_normal.png": ((40, 40), tab_icon(g_person, False)),
    "bbs_community_default_highlighted.png": ((40, 40), tab_icon(g_bubbles, True)),
    "bbs_community_default_normal.png": ((40, 40), tab_icon(g_bubbles, False)),
    "bbs_infocell_arrow.png": ((8, 13), chevron_box(g_forward, MUTED, share=1.7)),
    "bbs_mygame_default.png": ((40, 40), game_picture),
    "bbs_newpost_imageadd.png": ((60, 60), lambda cr, w, h: (dashed_frame(cr, w, h), glyph(g_plus, MUTED, box=48)(cr, w, h))),
    "bbs_order_default.png": ((40, 40), order_picture),
    "bbs_postlist_cell_icon.png": ((10, 10), glyph(g_doc, ACCENT)),
    "bbs_postlist_cell_separator.png": ((280, 1), hairline),
    "bbs_reply_upload_highlighted.png": ((30, 30), glyph(g_picture, ACCENT)),
    "bbs_reply_upload_normal.png": ((30, 30), glyph(g_picture, MUTED)),
    "bbs_setting_email_button.png": ((40, 40), glyph_badge(g_mail, BADGE_EMAIL)),
    "bbs_setting_guest_icon.png": ((24, 24), glyph_badge(g_person, BADGE_GUEST)),
    "bbs_setting_kyrano_button.png": ((40, 40), badge("K", BADGE_KYRANO)),
    "bbs_setting_mobile_button.png": ((40, 40), glyph_badge(g_phone, BADGE_MOBILE)),
    "bbs_setting_qq_button.png": ((40, 40), badge("QQ", BADGE_QQ)),
    "bbs_setting_separator.png": ((280, 1), hairline),
    "bbs_setting_sina_button.png": ((40, 40), badge("S", BADGE_SINA)),
    "bbs_topbar_separator.png": ((610, 6), bar_separator),
    "bbs_topbar_separator_long.png": ((426, 6), bar_separator),
    "bbs_topbar_separator_middle.png": ((280, 6), bar_separator),
    "bbs_upgrade_background.png": ((40, 40), panel(PANEL, LINE, radius=6)),
    "bbs_upgrade_separator_long_v.png": ((1, 60), fading_hairline()),
    "bbs_upgrade_separator_short_v.png": ((1, 30), fading_hairline()),
    "bbs_upload_delete.png": ((20, 20), circle_glyph(g_close, ERROR, box=36)),
    "bind_thirdparty_qq.png": ((40, 40), badge("QQ", BADGE_QQ)),
    "bind_thirdparty_sina.png": ((40, 40), badge("S", BADGE_SINA)),
    "bindphone_seperator.png": ((610, 6), bar_separator),
    "bindphone_seperator_iphone_landscape.png": ((426, 6), bar_separator),
    "bindphone_seperator_iphone_portrait.png": ((280, 6), bar_separator),
    "bindphone_success_icon.png": ((40, 40), circle_glyph(g_check, SUCCESS)),
    "bottomDiscuzDown.png": ((80, 49), tab(g_bubbles, "论坛", True, False)),
    "bottomDiscuzDownHorizontal.png": ((120, 40), tab(g_bubbles, "论坛", True, True)),
    "bottomDiscuzUp.png": ((80, 49), tab(g_bubbles, "论坛", False, False)),
    "bottomDiscuzUpHorizontal.png": ((120, 40), tab(g_bubbles, "论坛", False, True)),
    "bottomPersonalDown.png": ((80, 49), tab(g_person, "个人", True, False)),
    "bottomPersonalDownHorizontal.png": ((120, 40), tab(g_person, "个人", True, True)),
    "bottomPersonalUp.png": ((80, 49), tab(g_person, "个人", False, False)),
    "bottomPersonalUpHorizontal.png": ((120, 40), tab(g_person, "个人", False, True)),
    "btn_search_highlight.png": ((30, 30), glyph(g_search, ACCENT)),
    "btn_search_normal.png": ((30, 30), glyph(g_search, INK)),
    "keyboard-down.png": ((30, 30), glyph(g_keyboard_down, MUTED)),
    "kr-44.png": ((44, 44), badge("K", BADGE_KYRANO)),
    "kr_icon.png": ((40, 40), badge("K", BADGE_KYRANO)),
    "kyDiscuzUpload.png": ((30, 30), glyph(g_arrow_up, WHITE)),
    "ky_account_bg.png": ((40, 40), panel(PANEL, LINE, radius=6)),
    "ky_cutOff.png": ((280, 1), hairline),
    "ky_exitDown.png": ((44, 44), button(BROWN_DOWN, radius=4)),
    "ky_exitUp.png": ((44, 44), button(BROWN, radius=4)),
    "ky_gameDefault.png": ((40, 40), game_picture),
    "ky_myAvatar.png": ((40, 40), avatar),
    "ky_myOrderDown.png": ((44, 44), button(RED_DOWN, radius=4)),
    "ky_myOrderUp.png": ((44, 44), button(RED, radius=4)),
    "ky_qorLogo.png": ((100, 40), wordmark(0.7, align="left")),
    "ky_topBG.png": ((40, 44), header),
    "ky_whriteDown.png": ((40, 20), side("bottom")),
    "ky_whriteLeft.png": ((20, 40), side("left")),
    "ky_whriteLeftHorizontal.png": ((40, 20), side("left")),
    "ky_whriteRight.png": ((20, 40), side("right")),
    "ky_whriteRightHorizontal.png": ((40, 20), side("right")),
    "messsageViewBG.png": ((40, 40), panel(WHITE, LINE, radius=6)),
    "middlecell2.png": ((40, 40), cell),
    "middletableviewBG.png": ((40, 40), panel(WHITE, LINE, radius=5)),
    "promptViewBG.png": ((40, 40), dark_plate(0.8, radius=5)),
    "qq-44.png": ((44, 44), badge("QQ", BADGE_QQ)),
    "reply-img.png": ((20, 20), dashed_frame),
    "replyImage.png": ((20, 20), glyph(g_reply, MUTED)),
    "rightbuttonDown.png": ((44, 44), button(SLATE_DOWN, radius=0.01)),
    "rightbuttonUp.png": ((44, 44), button(SLATE, radius=0.01)),
    "rightdiscuzDown.png": ((44, 44), plate_glyph(g_bubbles, ACCENT, PLATE_DOWN)),
    "rightdiscuzUp.png": ((44, 44), plate_glyph(g_bubbles, INK)),
    "sina-44.png": ((44, 44), badge("S", BADGE_SINA)),
    "tarvoIcon.png": ((40, 40), badge("T", BADGE_TARVO)),
}


def render(width, height, scale, draw):
    """PNG bytes of `draw` over a width x height point canvas at `scale` pixels a point."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * scale, height * scale)
    cr = cairo.Context(surface)
    cr.scale(scale, scale)
    cr.set_antialias(cairo.ANTIALIAS_GRAY)
    draw(cr, float(width), float(height))
    surface.flush()
    out = io.BytesIO()
    surface.write_to_png(out)
    return out.getvalue()


def main():
    os.makedirs(here, exist_ok=True)
    for name, ((w, h), draw) in IMAGES.items():
        scale = 2 if "@2x" in name else 1
        with open(os.path.join(here, name), "wb") as out:
            out.write(render(w, h, scale, draw))
    # The post pages' template folder is make_thread_html.py's.
    for stale in set(os.listdir(here)) - set(IMAGES) - {"KYThreadHtml"}:
        os.remove(os.path.join(here, stale))


if __name__ == "__main__":
    main()
