#!/usr/bin/python3
"""Draws the editor's artwork into resources/ as 8-bit RGBA PNG files.

Everything is placed from the editor's layout (window pixels, 750 x 520); the background is
drawn at twice that size because the editor paints it at half size, and so are the widget
images, which the widgets also draw at half size.

    /usr/bin/python3 resources/art/make_art.py             # rewrites the ten PNG files
    /usr/bin/python3 resources/art/make_art.py --preview /tmp/art-preview.png

The preview composes the whole window the way the editor and its widgets draw it, so placement
can be checked without building anything. Needs python3-cairo, python3-numpy and
fonts-dejavu-core.
"""

import argparse
import math
import pathlib
import struct
import zlib

import cairo
import numpy as np

OUT_DIR = pathlib.Path(__file__).resolve().parent.parent

WINDOW_W, WINDOW_H = 750, 520
ART_SCALE = 2  # every image is drawn at twice the size it has on screen

# Editor layout, window pixels (x, y, width, height).
DISPLAY = (5, 40, 720, 230)
METER = (673, 61, 48, 126)
DISTANCE_KNOB = (89, 302, 152, 152)
DISTANCE_LABEL = (90, 478, 150, 15)
UNITS_SWITCH = (259, 286, 60, 40)
DISTANCE_ATT_KNOB = (580, 280, 70, 70)
DISTANCE_ATT_LABEL = (644, 310, 67, 15)
GAIN_KNOB = (580, 433, 70, 70)
GAIN_LABEL = (644, 463, 67, 15)
# Children of the display, relative to it.
PLOT = (20, 70, 590, 140)
HELP_BUTTON = (278, 30, 35, 19)

# How the knob draws its art: body centre and radius in component pixels, pointer orbit centre,
# orbit radius and the pointer image point that lands on the orbit.
LARGE_KNOB = dict(body_px=302, centre=75.5, orbit_centre=(70.0, 71.0), orbit=37.0,
                  pointer_px=64, pointer_anchor=(22.0, 22.0), symmetry=18)
SMALL_KNOB = dict(body_px=140, centre=35.0, orbit_centre=(35.0, 35.0), orbit=9.5,
                  pointer_px=22, pointer_anchor=(11.0, 11.0), symmetry=9)
KNOB_SWEEP = 0.66 * 360.0  # degrees between value 0 and value 1

# Knob radii on screen: the small knob must stay clear of the value field on its right.
LARGE_BODY_R = 73.0
SMALL_BODY_R = 24.0

# Switch art as the switch draws it: track into (5, 3) at 30/222 by 20/146, thumb into 20 x 20.
TRACK_PX = (222, 104)
THUMB_PX = (141, 146)

FONT = "DejaVu Sans"
FONT_CONDENSED = "DejaVu Sans Condensed"

# Palette.
PANEL_TOP = 0x2a2d32
PANEL_BOTTOM = 0x1d1f23
HEADER = 0x17181b
SCREEN_TOP = 0x101317
SCREEN_BOTTOM = 0x0b0d10
CAPTION = 0xc3c8cf
CAPTION_DIM = 0x8d939b
ACCENT_1 = 0x8fd8ff
ACCENT_3 = 0xffb54a


def rgb(hex_colour, alpha=1.0):
    return (((hex_colour >> 16) & 0xff) / 255.0, ((hex_colour >> 8) & 0xff) / 255.0,
            (hex_colour & 0xff) / 255.0, alpha)


# ---------------------------------------------------------------------------------------------
# PNG output. Cairo writes opaque images as RGB; the plug-in's art is RGBA throughout, so the
# file is written here, with per-row filter choice to keep it small.

def surface_to_rgba(surface):
    surface.flush()
    h, stride = surface.get_height(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride // 4, 4)
    data = data[:, :surface.get_width(), :].astype(np.uint32)
    b, g, r, a = data[..., 0], data[..., 1], data[..., 2], data[..., 3]
    safe = np.maximum(a, 1)
    out = np.empty(data.shape, dtype=np.uint8)
    for i, c in enumerate((r, g, b)):
        out[..., i] = np.where(a > 0, np.minimum(255, (c * 255 + safe // 2) // safe), 0)
    out[..., 3] = a
    return out


def paeth(left, up, up_left):
    p = left + up - up_left
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - up_left)
    return np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, up_left))


def write_png(path, rgba):
    h, w, _ = rgba.shape
    x = rgba.reshape(h, w * 4).astype(np.int16)
    left = np.zeros_like(x)
    left[:, 4:] = x[:, :-4]
    up = np.zeros_like(x)
    up[1:] = x[:-1]
    up_left = np.zeros_like(x)
    up_left[1:, 4:] = x[:-1, :-4]
    candidates = [x, x - left, x - up, x - (left + up) // 2, x - paeth(left, up, up_left)]
    candidates = [(c & 0xff).astype(np.uint8) for c in candidates]
    # The usual heuristic: per row, the filter whose bytes as signed values sum smallest.
    costs = np.stack([np.abs(c.astype(np.int8).astype(np.int32)).sum(axis=1) for c in candidates])
    choice = costs.argmin(axis=0)
    raw = bytearray()
    for row in range(h):
        raw.append(int(choice[row]))
        raw += candidates[choice[row]][row].tobytes()

    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload
                + struct.pack(">I", zlib.crc32(kind + payload) & 0xffffffff))

    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
           + chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(png)
    return len(png)


def new_canvas(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    options = cairo.FontOptions()
    options.set_antialias(cairo.ANTIALIAS_GRAY)
    options.set_hint_style(cairo.HINT_STYLE_NONE)
    options.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(options)
    return surface, ctx


# ---------------------------------------------------------------------------------------------
# Drawing helpers.

def rounded_rect(ctx, x, y, w, h, r):
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def fill_radial(ctx, cx, cy, r, stops):
    """Fills a disc of radius r with a radial gradient; stops are (offset, colour, alpha)."""
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    for offset, colour, alpha in stops:
        g.add_color_stop_rgba(offset, *rgb(colour, alpha))
    ctx.set_source(g)
    circle(ctx, cx, cy, r)
    ctx.fill()


def set_vertical_gradient(ctx, y0, y1, top, bottom):
    """Sources a gradient from top at y0 to bottom at y1; both are (colour, alpha)."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    g.add_color_stop_rgba(0, *rgb(*top))
    g.add_color_stop_rgba(1, *rgb(*bottom))
    ctx.set_source(g)


def set_font(ctx, size, bold=True, condensed=False):
    ctx.select_font_face(FONT_CONDENSED if condensed else FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)


def spaced_width(ctx, text, spacing):
    return sum(ctx.text_extents(ch).x_advance for ch in text) + spacing * (len(text) - 1)


def spaced_path(ctx, text, x, y, spacing):
    for ch in text:
        ctx.move_to(x, y)
        ctx.text_path(ch)
        x += ctx.text_extents(ch).x_advance + spacing


def aligned_x(ctx, text, x, align, spacing):
    width = spaced_width(ctx, text, spacing)
    return {"left": x, "centre": x - width / 2, "right": x - width}[align]


def engraved_text(ctx, text, x, y, size, align="left", colour=CAPTION, spacing=0.0,
                  bold=True, condensed=True):
    """Caption cut into the panel: a shadow on its upper edge, a faint highlight below."""
    set_font(ctx, size, bold, condensed)
    x = aligned_x(ctx, text, x, align, spacing)
    for dy, colour_alpha in ((0.5, (0xffffff, 0.07)), (-0.5, (0x000000, 0.75))):
        ctx.new_path()
        spaced_path(ctx, text, x, y + dy, spacing)
        ctx.set_source_rgba(*rgb(*colour_alpha))
        ctx.fill()
    ctx.new_path()
    spaced_path(ctx, text, x, y, spacing)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill()


def plain_text(ctx, text, x, y, size, colour, align="left"):
    set_font(ctx, size, bold=False)
    ctx.new_path()
    spaced_path(ctx, text, aligned_x(ctx, text, x, align, 0.0), y, 0.0)
    ctx.set_source_rgba(*rgb(colour))
    ctx.fill()


def inset_field(ctx, x, y, w, h, r, fill=0x0d0f12):
    """A recess cut into the panel: dark inside, shadowed top edge, lit bottom edge."""
    rounded_rect(ctx, x, y + 0.5, w, h, r)
    ctx.set_source_rgba(*rgb(0xffffff, 0.06))
    ctx.fill()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source_rgba(*rgb(fill))
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    set_vertical_gradient(ctx, y, y + min(h, 8), (0x000000, 0.7), (0x000000, 0.0))
    ctx.paint()
    ctx.restore()


def knob_point(cx, cy, r, degrees):
    """A point at a knob angle: degrees clockwise from straight up."""
    a = math.radians(degrees)
    return cx + r * math.sin(a), cy - r * math.cos(a)


# ---------------------------------------------------------------------------------------------
# Background, drawn in window coordinates at ART_SCALE.

def knob_centre(rect, knob):
    return rect[0] + knob["centre"], rect[1] + knob["centre"]


def knob_seat(ctx, cx, cy, body_r, tick_in, tick_out, ticks):
    """The knob's footing on the panel: a soft shadow, a recessed ring and the scale."""
    fill_radial(ctx, cx, cy + 3, body_r + 10,
                [(0.0, 0x000000, 0.6), ((body_r - 2) / (body_r + 10), 0x000000, 0.55),
                 (1.0, 0x000000, 0.0)])
    # A recessed ring, lit from above: its lower rim catches the light.
    circle(ctx, cx, cy + 0.75, body_r + 3)
    ctx.set_source_rgba(*rgb(0xffffff, 0.07))
    ctx.fill()
    circle(ctx, cx, cy, body_r + 3)
    ctx.set_source_rgba(*rgb(0x0e1012))
    ctx.fill()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(ticks):
        degrees = -KNOB_SWEEP / 2 + KNOB_SWEEP * i / (ticks - 1)
        major = i in (0, ticks // 2, ticks - 1)
        outer = tick_out + (1.5 if major else 0.0)
        for dy, colour, alpha in ((0.5, 0x000000, 0.8), (0.0, CAPTION if major else CAPTION_DIM, 1.0)):
            ctx.move_to(*knob_point(cx, cy + dy, tick_in, degrees))
            ctx.line_to(*knob_point(cx, cy + dy, outer, degrees))
            ctx.set_line_width(1.4 if major else 1.0)
            ctx.set_source_rgba(*rgb(colour, alpha))
            ctx.stroke()


def value_field(ctx, label_rect, left_trim=0.0):
    """The recess behind a value label: 2 px taller than the label, centred on it."""
    x, y, w, h = label_rect
    inset_field(ctx, x + left_trim, y - 2, w - left_trim, h + 4, 3)


def draw_screen(ctx):
    """The information display: a dark glass panel with recesses for the plot and the meter."""
    dx, dy, dw, dh = DISPLAY
    # The glass spans the window's width with equal margins; the display draws into its left part.
    x, y, w, h = dx, dy, WINDOW_W - 2 * dx, dh
    rounded_rect(ctx, x - 1, y - 1, w + 2, h + 2.5, 7)
    ctx.set_source_rgba(*rgb(0xffffff, 0.08))
    ctx.fill()
    rounded_rect(ctx, x - 1, y - 1, w + 2, h + 1.5, 7)
    ctx.set_source_rgba(*rgb(0x050607))
    ctx.fill()
    rounded_rect(ctx, x, y, w, h, 6)
    set_vertical_gradient(ctx, y, y + h, (SCREEN_TOP, 1.0), (SCREEN_BOTTOM, 1.0))
    ctx.fill()
    # A faint sheen across the upper part of the glass.
    ctx.save()
    rounded_rect(ctx, x, y, w, h, 6)
    ctx.clip()
    g = cairo.RadialGradient(x + w * 0.45, y - 260, 80, x + w * 0.45, y - 260, 420)
    g.add_color_stop_rgba(0, *rgb(0x6f8090, 0.10))
    g.add_color_stop_rgba(1, *rgb(0x6f8090, 0.0))
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()

    px, py, pw, ph = PLOT
    inset_field(ctx, dx + px, dy + py - 4, pw, ph + 4, 3, fill=0x07090b)
    mx, my, mw, mh = METER
    inset_field(ctx, mx - 2, my - 2, mw + 4, mh + 4, 2, fill=0x050607)


def draw_header(ctx):
    set_vertical_gradient(ctx, 0, 38, (0x1b1c20, 1.0), (HEADER, 1.0))
    ctx.rectangle(0, 0, WINDOW_W, 38)
    ctx.fill()
    ctx.rectangle(0, 37.5, WINDOW_W, 0.5)
    ctx.set_source_rgba(*rgb(0x000000, 0.8))
    ctx.fill()
    ctx.rectangle(0, 38, WINDOW_W, 0.5)
    ctx.set_source_rgba(*rgb(0xffffff, 0.05))
    ctx.fill()

    # Emblem: a source and the wave fronts it sends away, fading with distance.
    ex, ey = 22.5, 19.0
    circle(ctx, ex, ey, 2.6)
    ctx.set_source_rgba(*rgb(ACCENT_1))
    ctx.fill()
    ctx.set_line_width(1.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i, alpha in enumerate((0.85, 0.55, 0.3)):
        ctx.new_path()
        ctx.arc(ex, ey, 6.0 + 4.5 * i, -math.radians(50), math.radians(50))
        ctx.set_source_rgba(*rgb(ACCENT_1, alpha))
        ctx.stroke()

    set_font(ctx, 19, bold=True)
    zun_width = ctx.text_extents("Zun").x_advance
    engraved_text(ctx, "Zun", 44, 26, 19, colour=0xe8ebef, condensed=False)
    engraved_text(ctx, "Music", 44 + zun_width, 26, 19, colour=0xa9afb7, bold=False,
                  condensed=False)
    engraved_text(ctx, "Corvath", WINDOW_W - 16, 25.5, 13, align="right", colour=CAPTION_DIM,
                  spacing=1.6)


def draw_panel(ctx):
    set_vertical_gradient(ctx, 0, WINDOW_H, (PANEL_TOP, 1.0), (PANEL_BOTTOM, 1.0))
    ctx.paint()
    # Darken the corners a little so the eye rests on the controls.
    g = cairo.RadialGradient(WINDOW_W / 2, 360, 120, WINDOW_W / 2, 360, 560)
    g.add_color_stop_rgba(0, *rgb(0x000000, 0.0))
    g.add_color_stop_rgba(1, *rgb(0x000000, 0.28))
    ctx.set_source(g)
    ctx.paint()


def draw_wave_fronts(ctx, cx, cy):
    """Faint wave fronts spreading from the Distance knob and fading away across the open
    middle of the panel; they start below the units switch and its captions."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for i in range(7):
        r = 132 + 32 * i
        fade = 1.0 - i / 8.0
        for dy, colour, alpha in ((0.6, 0xffffff, 0.05), (0.0, 0x000000, 0.3)):
            ctx.new_path()
            ctx.arc(cx, cy + dy, r, -math.radians(20), math.radians(40))
            ctx.set_line_width(1.2)
            ctx.set_source_rgba(*rgb(colour, alpha * fade))
            ctx.stroke()


def draw_controls(ctx):
    cx, cy = knob_centre(DISTANCE_KNOB, LARGE_KNOB)
    draw_wave_fronts(ctx, cx, cy)
    knob_seat(ctx, cx, cy, LARGE_BODY_R, LARGE_BODY_R + 6, LARGE_BODY_R + 11, 11)
    value_field(ctx, DISTANCE_LABEL)
    engraved_text(ctx, "Distance", cx, DISTANCE_LABEL[1] - 8, 12.5, align="centre", spacing=0.6)

    # The small knobs' scale must end left of their value fields.
    for rect, label, caption in ((DISTANCE_ATT_KNOB, DISTANCE_ATT_LABEL, "Distance Att"),
                                 (GAIN_KNOB, GAIN_LABEL, "Gain")):
        kx, ky = knob_centre(rect, SMALL_KNOB)
        knob_seat(ctx, kx, ky, SMALL_BODY_R, SMALL_BODY_R + 3.5, SMALL_BODY_R + 5.5, 11)
        value_field(ctx, label, left_trim=3.0)
        fx = label[0] + 3.0 + (label[2] - 3.0) / 2
        engraved_text(ctx, caption, fx, label[1] - 8, 11, align="centre", spacing=0.3)

    # Units switch: imperial with the thumb at the left (off), metric at the right (on).
    sx, sy, _, _ = UNITS_SWITCH
    baseline = sy + 10 + 4
    engraved_text(ctx, "Imperial", sx - 4, baseline, 11, align="right", spacing=0.3)
    engraved_text(ctx, "Metric", sx + 44, baseline, 11, spacing=0.3)


def draw_background():
    surface, ctx = new_canvas(WINDOW_W * ART_SCALE, WINDOW_H * ART_SCALE)
    ctx.scale(ART_SCALE, ART_SCALE)
    draw_panel(ctx)
    draw_header(ctx)
    draw_screen(ctx)
    draw_controls(ctx)
    return surface


# ---------------------------------------------------------------------------------------------
# Widget images, drawn in image pixels.

def draw_knob_body(knob, body_r_screen, ridges, cap_fraction):
    """A dark anodised knob: knurled skirt, shadow groove, spun cap. Its shading is the same at
    every angle and its grip has the knob's symmetry, so the widget may turn it by the angle
    modulo one symmetry step without a visible jump."""
    assert ridges % knob["symmetry"] == 0
    size = knob["body_px"]
    c = size / 2.0
    r = body_r_screen * ART_SCALE
    cap_r = r * cap_fraction
    surface, ctx = new_canvas(size, size)

    # Skirt.
    fill_radial(ctx, c, c, r, [(0.0, 0x3a3e44, 1.0), (cap_fraction, 0x30343a, 1.0),
                               (0.93, 0x24272c, 1.0), (1.0, 0x17191c, 1.0)])
    ctx.save()
    circle(ctx, c, c, r - 1.0)
    ctx.clip()
    half_width = math.pi / ridges * 0.45
    for i in range(ridges):
        a = 2 * math.pi * i / ridges
        for offset, colour, alpha in ((-half_width * 0.5, 0xffffff, 0.07), (half_width * 0.6, 0x000000, 0.45)):
            ctx.move_to(c, c)
            ctx.arc(c, c, r, a + offset - half_width / 2, a + offset + half_width / 2)
            ctx.close_path()
            ctx.set_source_rgba(*rgb(colour, alpha))
            ctx.fill()
    ctx.restore()
    circle(ctx, c, c, r - 0.75)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*rgb(0x000000, 0.8))
    ctx.stroke()
    circle(ctx, c, c, r - 2.5)
    ctx.set_line_width(1.0)
    ctx.set_source_rgba(*rgb(0xffffff, 0.06))
    ctx.stroke()

    # Groove between skirt and cap.
    circle(ctx, c, c, cap_r + 3)
    ctx.set_line_width(5.0)
    ctx.set_source_rgba(*rgb(0x000000, 0.6))
    ctx.stroke()

    # Spun cap: concentric rings of slightly varying brightness.
    fill_radial(ctx, c, c, cap_r, [(0.0, 0x42474e, 1.0), (0.7, 0x383c42, 1.0), (1.0, 0x2c3035, 1.0)])
    rings = np.random.default_rng(7).uniform(-1.0, 1.0, int(cap_r))
    ctx.set_line_width(1.0)
    for i, v in enumerate(rings):
        circle(ctx, c, c, i + 0.5)
        ctx.set_source_rgba(*rgb(0xffffff if v > 0 else 0x000000, abs(v) * 0.035))
        ctx.stroke()
    circle(ctx, c, c, cap_r - 0.75)
    ctx.set_line_width(1.5)
    ctx.set_source_rgba(*rgb(0xffffff, 0.12))
    ctx.stroke()
    return surface


def pointer_centre(knob):
    """Where the mark must sit in the pointer image to orbit the body's centre: the widget puts
    the image's anchor point on an orbit centred at orbit_centre, at half size."""
    ax, ay = knob["pointer_anchor"]
    ox, oy = knob["orbit_centre"]
    return ax + (knob["centre"] - ox) * ART_SCALE, ay + (knob["centre"] - oy) * ART_SCALE


def draw_pointer(knob, colour, dot_r, glow_r):
    """A lit dot with a glow. The widget draws it upright, so it must look alike at any angle."""
    size = knob["pointer_px"]
    surface, ctx = new_canvas(size, size)
    x, y = pointer_centre(knob)
    assert glow_r <= min(x, y, size - x, size - y), "the glow must fit in the image"
    fill_radial(ctx, x, y, glow_r, [(0.0, colour, 0.55), (dot_r / glow_r, colour, 0.3),
                                    (1.0, colour, 0.0)])
    circle(ctx, x, y, dot_r + 1.0)
    ctx.set_source_rgba(*rgb(0x000000, 0.6))
    ctx.fill()
    fill_radial(ctx, x, y, dot_r, [(0.0, 0xffffff, 1.0), (0.45, colour, 1.0), (1.0, colour, 0.95)])
    return surface


def draw_switch_track():
    w, h = TRACK_PX
    surface, ctx = new_canvas(w, h)
    m = 3.0
    rounded_rect(ctx, m, m + 2, w - 2 * m, h - 2 * m - 2, (h - 2 * m) / 2)
    ctx.set_source_rgba(*rgb(0xffffff, 0.10))
    ctx.fill()
    rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 2, (h - 2 * m) / 2)
    ctx.set_source_rgba(*rgb(0x08090b))
    ctx.fill()
    ctx.save()
    rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m - 2, (h - 2 * m) / 2)
    ctx.clip()
    set_vertical_gradient(ctx, m, h * 0.6, (0x000000, 0.8), (0x000000, 0.0))
    ctx.paint()
    # A thin accent line along the slot's floor.
    ctx.rectangle(h / 2, h / 2 - 4, w - h, 8)
    ctx.set_source_rgba(*rgb(ACCENT_1, 0.35))
    ctx.fill()
    ctx.restore()
    return surface


def draw_switch_thumb():
    """A round thumb. The image is 141 x 146 and shown as 20 x 20, so the disc fills an ellipse."""
    w, h = THUMB_PX
    surface, ctx = new_canvas(w, h)
    ctx.save()
    ctx.translate(w / 2.0, h / 2.0)
    ctx.scale(w / 2.0, h / 2.0)
    # Shadow, rim, then a bevelled metal disc lit from above with a dished face.
    for r, top, bottom, extent in ((1.0, (0x000000, 0.55), (0x000000, 0.55), 1.0),
                                   (0.9, (0x5b6068, 1.0), (0x5b6068, 1.0), 1.0),
                                   (0.86, (0xe4e7eb, 1.0), (0x8a9098, 1.0), 0.86),
                                   (0.66, (0x9ea4ac, 1.0), (0xcfd3d8, 1.0), 0.7)):
        set_vertical_gradient(ctx, -extent, extent, top, bottom)
        circle(ctx, 0, 0, r)
        ctx.fill()
    ctx.restore()
    return surface


def draw_help_button(hover):
    """Help button, 70 x 38, shown at 35 x 19; the second image is used for over and down."""
    w, h = 70, 38
    surface, ctx = new_canvas(w, h)
    m = 2.0
    rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2)
    ctx.set_source_rgba(*rgb(0x2f4150 if hover else 0x1c2228))
    ctx.fill_preserve()
    ctx.set_line_width(2.5)
    ctx.set_source_rgba(*rgb(ACCENT_1 if hover else 0x6b737d))
    ctx.stroke()
    set_font(ctx, 20, bold=True)
    ext = ctx.text_extents("Help")
    ctx.move_to((w - ext.x_advance) / 2, h / 2 + 7)
    ctx.set_source_rgba(*rgb(0xffffff if hover else 0xd4d9df))
    ctx.show_text("Help")
    return surface


# ---------------------------------------------------------------------------------------------

def all_images():
    """File name -> surface. The help button's files carry no extension because the binary-data
    tool turns a file name into its resource name, and the editor asks for those names."""
    return {
        "background.png": draw_background(),
        "temp_binary_data_7": draw_help_button(hover=False),
        "temp_binary_data_8": draw_help_button(hover=True),
        "knob_large_body.png": draw_knob_body(LARGE_KNOB, LARGE_BODY_R, 36, 0.72),
        "knob_large_pointer.png": draw_pointer(LARGE_KNOB, ACCENT_1, 8.0, 16.0),
        "knob_small_body.png": draw_knob_body(SMALL_KNOB, SMALL_BODY_R, 18, 0.70),
        "knob_small_pointer_1.png": draw_pointer(SMALL_KNOB, ACCENT_1, 4.5, 10.0),
        "knob_small_pointer_3.png": draw_pointer(SMALL_KNOB, ACCENT_3, 4.5, 10.0),
        "switch_track.png": draw_switch_track(),
        "switch_thumb.png": draw_switch_thumb(),
    }


# ---------------------------------------------------------------------------------------------
# Preview: the window as the editor and its widgets draw it, with sample values.

def paint_image(ctx, surface, x, y, sx, sy, alpha=1.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(sx, sy)
    ctx.set_source_surface(surface, 0, 0)
    ctx.get_source().set_filter(cairo.FILTER_GOOD)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def preview_knob(ctx, images, rect, value, large):
    knob = LARGE_KNOB if large else SMALL_KNOB
    body = images["knob_large_body.png" if large else "knob_small_body.png"]
    pointer = images["knob_large_pointer.png" if large else "knob_small_pointer_1.png"]
    theta = 2 * math.pi * (0.66 * value - 0.33)
    step = 2 * math.pi / knob["symmetry"]
    phi = theta - step * math.floor(theta / step)
    c = knob["body_px"] / 2.0
    ctx.save()
    ctx.translate(rect[0], rect[1])
    ctx.scale(0.5, 0.5)
    ctx.translate(c, c)
    ctx.rotate(phi)
    ctx.translate(-c, -c)
    ctx.set_source_surface(body, 0, 0)
    ctx.paint()
    ctx.restore()
    ox, oy = knob["orbit_centre"]
    ax, ay = knob["pointer_anchor"]
    px = rect[0] + ox + knob["orbit"] * math.sin(theta) - ax / 2
    py = rect[1] + oy - knob["orbit"] * math.cos(theta) - ay / 2
    paint_image(ctx, pointer, px, py, 0.5, 0.5)


def preview_display(ctx, images):
    dx, dy, _, _ = DISPLAY
    px, py, pw, ph = PLOT
    ox, oy = dx + px, dy + py
    right, bottom = ox + pw, oy + ph
    ctx.save()
    ctx.rectangle(ox, oy, pw, ph)
    ctx.clip()
    for rs, colour in (((1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50,
                         100, 150, 200, 250, 300, 350, 400, 450), 0x444444),
                       ((1, 5, 50, 500, 1000), 0xb2b2b2)):
        for r in rs:
            ctx.rectangle(ox + 10 + int((pw - 20) * math.log10(r) / 3), oy, 1, ph)
            ctx.set_source_rgba(*rgb(colour))
            ctx.fill()
    for k in range(7):
        ctx.rectangle(ox + 10, oy + 3 + int(ph * k / 5), pw - 14, 1)
        ctx.set_source_rgba(*rgb(0xffffff, 0.5))
        ctx.fill()
    for i in range(201):
        f = 20.0 * 1000.0 ** (i / 200.0)
        db = -4.5e-9 * f * f - 2e-5 * f
        x = ox + 10 + (i * (pw - 20)) // 200
        y = oy + 3 - int(db / 6 * ph / 5)
        (ctx.move_to if i == 0 else ctx.line_to)(x, y)
    ctx.set_line_width(2.0)
    ctx.set_source_rgba(*rgb(0xff8fe9))
    ctx.stroke()
    ctx.restore()

    def text_in(text, x, y, w, h, size, colour, align):
        anchor = {"left": x, "right": x + w, "centre": x + w / 2}[align]
        plain_text(ctx, text, anchor, y + h - 4 if size < 20 else y + h, size, colour, align)

    text_in("90", dx + pw + px - 335, dy + 40, 155, 20, 40, 0xffffff, "right")
    text_in("Distance", dx + pw + px - 175, dy + 22, 130, 20, 15, 0x787878, "left")
    text_in("feet", dx + pw + px - 175, dy + 37, 130, 20, 15, 0xebebeb, "left")
    text_in("-14.5", dx + 425, dy + 39, 150, 20, 30, 0xffffff, "right")
    text_in("Output", dx + 580, dy + 22, 130, 20, 15, 0x787878, "left")
    text_in("dB", dx + 580, dy + 37, 130, 20, 15, 0xebebeb, "left")
    for k, t in enumerate(("0 dB", "-6 dB", "-12 dB", "-18 dB", "-24 dB")):
        text_in(t, right, oy - 2 + 28 * k, 40, 10, 11, 0x999999, "centre")
    for o, t in zip((-9, 122, 313, 502, 562), ("20", "100", "1K", "10K", "20K")):
        text_in(t, ox + o, bottom + 5, 40, 10, 11, 0x999999, "centre")
    plain_text(ctx, "Dist Att", right + 58, oy + 99, 11, 0x787878)
    plain_text(ctx, "Gain", right + 58, oy + 125, 11, 0x787878)
    plain_text(ctx, "1.5 dB", right + 58, oy + 110, 11, 0xebebeb)
    plain_text(ctx, "0.0 dB", right + 58, oy + 136, 11, 0xebebeb)
    text_in("Update available at corvath.example", dx + 300, dy + 1, 350, 12, 11, 0xffffff, "centre")
    text_in("v1.0.2", dx + 263, dy + 6, 65, 12, 12, 0x999999, "centre")
    text_in("AAX", dx + 122, dy + 33, 70, 20, 12, 0x999999, "left")
    hx, hy, hw, hh = HELP_BUTTON
    paint_image(ctx, images["temp_binary_data_7"], dx + hx, dy + hy, hw / 70, hh / 38, alpha=0.7)

    # Meter with one channel lit to 21 of its 27 rows.
    mx, my, mw, mh = METER
    n, segments, lit = 1, 40, 21
    for rect, colour in (((mx, my + 6, mw, 3 * segments - 1), 0x8dc75d),
                         ((mx, my, mw, 2), 0xce5f52),
                         ((mx, my, mw, 3 * (segments - lit) + 6), 0x303030),
                         ((mx, my + 2, mw, 4), 0x191919),
                         ((mx + mw - 2, my, 2, mh), 0x191919)):
        ctx.rectangle(*rect)
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
    for i in range(1, segments):
        ctx.rectangle(mx, my + 3 * i + 5, mw * n, 1)
        ctx.set_source_rgba(*rgb(0x191919))
        ctx.fill()


def write_preview(path, images, metric=False, zoom=1):
    surface, ctx = new_canvas(WINDOW_W * zoom, WINDOW_H * zoom)
    ctx.scale(zoom, zoom)
    paint_image(ctx, images["background.png"], 0, 0, 1 / ART_SCALE, 1 / ART_SCALE)
    preview_display(ctx, images)
    preview_knob(ctx, images, DISTANCE_KNOB, 0.5037, large=True)
    preview_knob(ctx, images, DISTANCE_ATT_KNOB, 0.2887, large=False)
    preview_knob(ctx, images, GAIN_KNOB, 0.5623, large=False)
    for rect, text in ((DISTANCE_LABEL, "90 ft"), (DISTANCE_ATT_LABEL, "1.5 dB"), (GAIN_LABEL, "0.0 dB")):
        plain_text(ctx, text, rect[0] + rect[2] / 2, rect[1] + 12, 13, 0xffffff, "centre")
    sx, sy, _, _ = UNITS_SWITCH
    paint_image(ctx, images["switch_track.png"], sx + 5, sy + 3, 30 / 222, 20 / 146)
    paint_image(ctx, images["switch_thumb.png"], sx + (20 if metric else 0), sy, 20 / 141, 20 / 146)
    surface.write_to_png(str(path))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="PNG", help="also compose the whole window into PNG")
    parser.add_argument("--metric", action="store_true", help="preview the switch in metric")
    parser.add_argument("--zoom", type=int, default=1, help="preview magnification")
    args = parser.parse_args()
    images = all_images()
    for name, surface in images.items():
        size = write_png(OUT_DIR / name, surface_to_rgba(surface))
        print(f"{name:28s} {surface.get_width():5d} x {surface.get_height():<5d} {size:8d} bytes")
    if args.preview:
        write_preview(args.preview, images, args.metric, args.zoom)
        print(f"preview: {args.preview}")


if __name__ == "__main__":
    main()
