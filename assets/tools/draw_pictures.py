#!/usr/bin/env python3
"""Draws the five screen pictures (pictures/*.svg) of Skarnox.

All five share one look: a dark arena or night lit by hot stage light, wrestlers as dark silhouettes
with a warm rim of light, sparks and camera flashes as the bright accents. The output is SVG Tiny 1.2
(gradients and plain shapes only) so that QtSvg draws it exactly. Everything is seeded, so running
this again gives the same files. Run from the assets folder: python3 tools/draw_pictures.py
"""
import math
import pathlib
import random


def f(v):
    """A coordinate with at most one decimal, to keep the files small."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


class Svg:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.defs, self.body = [], []
        self.ids = 0
        self.shapes = set()

    def add(self, element):
        self.body.append(element)

    def gradient_id(self):
        self.ids += 1
        return f"g{self.ids}"

    def linear(self, x1, y1, x2, y2, stops):
        gid = self.gradient_id()
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{f(x1)}" y1="{f(y1)}" '
            f'x2="{f(x2)}" y2="{f(y2)}">{self._stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None):
        gid = self.gradient_id()
        focus = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{f(cx)}" cy="{f(cy)}" '
            f'r="{f(r)}"{focus}>{self._stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stops(stops):
        out = []
        for stop in stops:
            offset, colour = stop[0], stop[1]
            opacity = f' stop-opacity="{stop[2]}"' if len(stop) > 2 else ""
            out.append(f'<stop offset="{offset}" stop-color="{colour}"{opacity}/>')
        return "".join(out)

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'version="1.2" baseProfile="tiny" width="{self.width}" height="{self.height}" viewBox="0 0 {self.width} {self.height}">\n'
                f'<defs>\n' + "\n".join(self.defs) + '\n</defs>\n' + "\n".join(self.body) + "\n</svg>\n")

    # --- plain shapes -------------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, extra=""):
        self.add(f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" fill="{fill}"{extra}/>')

    def poly(self, points, fill, extra=""):
        pts = " ".join(f"{f(x)},{f(y)}" for x, y in points)
        self.add(f'<polygon points="{pts}" fill="{fill}"{extra}/>')

    def path(self, d, fill="none", extra=""):
        self.add(f'<path d="{d}" fill="{fill}"{extra}/>')

    def line(self, x1, y1, x2, y2, colour, width, extra=""):
        self.add(f'<line x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}" stroke="{colour}" '
                 f'stroke-width="{f(width)}"{extra}/>')

    def circle(self, cx, cy, r, fill, extra=""):
        self.add(f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{extra}/>')

    def ellipse(self, cx, cy, rx, ry, fill, extra=""):
        self.add(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{extra}/>')


# --- wrestlers ------------------------------------------------------------------------------------------
# A pose is a set of joints around the pelvis (0, 0), for a figure about 106 units tall standing.
POSES = {
    "stand": dict(head=(0, -53), neck=(0, -43), sl=(-13, -38), sr=(13, -38), el=(-18, -20), er=(18, -20),
                  hl=(-18, -3), hr=(18, -3), pl=(-7, 1), pr=(7, 1), kl=(-9, 24), kr=(9, 24), fl=(-11, 48),
                  fr=(11, 48)),
    "fist": dict(head=(0, -53), neck=(0, -43), sl=(-13, -38), sr=(13, -39), el=(-22, -24), er=(21, -58),
                 hl=(-17, -7), hr=(24, -80), pl=(-7, 1), pr=(7, 1), kl=(-18, 22), kr=(17, 21), fl=(-23, 46),
                 fr=(22, 45)),
    "corner": dict(head=(0, -53), neck=(0, -43), sl=(-13, -38), sr=(13, -39), el=(-22, -24), er=(21, -58),
                   hl=(-17, -7), hr=(24, -80), pl=(-7, 1), pr=(7, 1), kl=(-18, 22), kr=(20, 15), fl=(-25, 46),
                   fr=(25, 35)),
    # arms spread, body flat: a flying body splash seen from the side, head to the left
    "dive": dict(head=(-46, -6), neck=(-37, -4), sl=(-33, -10), sr=(-31, 2), el=(-48, -14), er=(-46, 14),
                 hl=(-64, -10), hr=(-62, 18), pl=(0, -3), pr=(2, 3), kl=(22, -12), kr=(23, 8), fl=(42, -24),
                 fr=(47, 4)),
    # lying on the back, one knee up
    "down": dict(head=(-48, -4), neck=(-38, -3), sl=(-34, -7), sr=(-33, 1), el=(-20, -4), er=(-44, 10),
                 hl=(-8, -2), hr=(-56, 8), pl=(0, -3), pr=(1, 2), kl=(18, -18), kr=(24, 1), fl=(36, -2),
                 fr=(48, 3)),
    # striking: one arm thrown forward (to the right), legs braced
    "punch": dict(head=(4, -52), neck=(2, -42), sl=(-10, -38), sr=(14, -38), el=(-16, -26), er=(30, -42),
                  hl=(-6, -34), hr=(46, -44), pl=(-7, 1), pr=(7, 1), kl=(-16, 22), kr=(14, 22), fl=(-26, 46),
                  fr=(18, 47)),
    # reeling back, arms flung up
    "reel": dict(head=(-10, -50), neck=(-7, -41), sl=(-19, -35), sr=(6, -39), el=(-30, -50), er=(14, -58),
                 hl=(-34, -68), hr=(12, -78), pl=(-6, 1), pr=(8, 1), kl=(-2, 24), kr=(16, 22), fl=(-6, 48),
                 fr=(26, 44)),
    # lifting the other above the head
    "lift": dict(head=(0, -53), neck=(0, -43), sl=(-13, -38), sr=(13, -38), el=(-22, -56), er=(22, -56),
                 hl=(-18, -74), hr=(18, -74), pl=(-8, 1), pr=(8, 1), kl=(-14, 24), kr=(14, 24), fl=(-16, 48),
                 fr=(16, 48)),
    # stalking forward, arms low and wide
    "stalk": dict(head=(6, -49), neck=(4, -40), sl=(-9, -36), sr=(15, -36), el=(-16, -18), er=(26, -20),
                  hl=(-12, -2), hr=(34, -6), pl=(-7, 1), pr=(7, 1), kl=(-12, 24), kr=(14, 22), fl=(-18, 48),
                  fr=(12, 48)),
}


def figure_parts(pose, colour):
    """The shapes of one wrestler: heavy limbs on a broad torso, in one colour."""
    p = POSES[pose]
    limb = f' fill="none" stroke="{colour}" stroke-linecap="round" stroke-linejoin="round"'
    parts = []

    def chain(width, *names):
        pts = " L".join(f"{f(p[n][0])} {f(p[n][1])}" for n in names)
        parts.append(f'<path d="M{pts}"{limb} stroke-width="{width}"/>')

    chain(13, "pl", "kl", "fl")
    chain(13, "pr", "kr", "fr")
    for foot, knee in (("fl", "kl"), ("fr", "kr")):
        # boots: a short, wide stub along the shin's direction
        fx, fy = p[foot]
        kx, ky = p[knee]
        length = math.hypot(fx - kx, fy - ky) or 1
        ux, uy = (fx - kx) / length, (fy - ky) / length
        parts.append(f'<path d="M{f(fx - ux * 9)} {f(fy - uy * 9)} L{f(fx + ux * 1.5)} {f(fy + uy * 1.5)}"{limb} '
                     f'stroke-width="15"/>')
    (slx, sly), (srx, sry), (plx, ply), (prx, pry) = p["sl"], p["sr"], p["pl"], p["pr"]
    # the lats: a point below each shoulder, a little inside it, so the torso narrows to the waist
    lat_l = (slx + (plx - slx) * 0.3, sly + (ply - sly) * 0.45)
    lat_r = (srx + (prx - srx) * 0.3, sry + (pry - sry) * 0.45)
    pts = " ".join(f"{f(x)},{f(y)}" for x, y in (p["sl"], p["sr"], lat_r, p["pr"], p["pl"], lat_l))
    parts.append(f'<polygon points="{pts}" fill="{colour}" stroke="{colour}" stroke-width="11" '
                 f'stroke-linejoin="round"/>')
    for shoulder in ("sl", "sr"):
        parts.append(f'<circle cx="{f(p[shoulder][0])}" cy="{f(p[shoulder][1])}" r="7.4" fill="{colour}"/>')
    chain(11, "sl", "el", "hl")
    chain(11, "sr", "er", "hr")
    chain(10, "neck", "head")
    parts.append(f'<circle cx="{f(p["head"][0])}" cy="{f(p["head"][1])}" r="7.8" fill="{colour}"/>')
    for hand in ("hl", "hr"):
        parts.append(f'<circle cx="{f(p[hand][0])}" cy="{f(p[hand][1])}" r="6.2" fill="{colour}"/>')
    return parts


def wrestler(svg, pose, x, y, scale, body="#120a10", rim="#ff9a3c", light=(-1, -1), flip=False, trunks=None,
             angle=0):
    """A silhouette with a rim of light on the side the light comes from (light: a unit direction)."""
    sx = -scale if flip else scale
    turn = f" rotate({f(angle)})" if angle else ""
    group = f'<g transform="translate({f(x)} {f(y)}){turn} scale({f(sx)} {f(scale)})">'
    lx, ly = light
    if flip:
        lx = -lx
    inner = []
    if rim:
        inner.append(f'<g transform="translate({f(1.6 * lx)} {f(1.6 * ly)})">' + "".join(figure_parts(pose, rim))
                     + "</g>")
    inner.extend(figure_parts(pose, body))
    if trunks:
        p = POSES[pose]
        pts = [p["pl"], p["pr"], ((p["pr"][0] + p["kr"][0]) / 2, (p["pr"][1] + p["kr"][1]) / 2),
               ((p["pl"][0] + p["kl"][0]) / 2, (p["pl"][1] + p["kl"][1]) / 2)]
        pts = " ".join(f"{f(a)},{f(b)}" for a, b in pts)
        inner.append(f'<polygon points="{pts}" fill="{trunks}" stroke="{trunks}" stroke-width="8" '
                     f'stroke-linejoin="round"/>')
    svg.add(group + "".join(inner) + "</g>")


# --- arena pieces ---------------------------------------------------------------------------------------
def crowd(svg, rng, x0, x1, y0, y1, rows, size0, size1, colour0, colour1, rim=None, arms=0.12, signs=0.0,
          sign_colours=("#d8d0b0",), shirts=(), signs_from=None):
    """Rows of heads and shoulders from the back (y0, small, colour0) to the front (y1, big, colour1).
    In the nearer half, a few fans wear one of the shirts colours, caught by the light. Signs are held up
    only right of signs_from, when given (a lone sign in a calm, dark place reads as a fault)."""
    def mix(a, b, t):
        ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
        cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
        return "#" + "".join(f"{round(u + (v - u) * t):02x}" for u, v in zip(ca, cb))

    if "person" not in svg.shapes:
        # one fan, a unit tall head: head and shoulders, and the arc of light on the top of the head
        svg.defs.append('<g id="f"><circle r="0.47"/><ellipse cy="1.5" rx="1.05" ry="1"/></g>')
        svg.defs.append('<path id="l" d="M-0.38 -0.14 A0.47 0.47 0 0 1 0.38 -0.14"/>')
        svg.shapes.add("person")
    for row in range(rows):
        t = row / max(1, rows - 1)
        y = y0 + (y1 - y0) * t
        size = size0 + (size1 - size0) * t
        colour = mix(colour0, colour1, t)
        x = x0 - rng.uniform(0, size)
        fans, extras = [], []
        while x < x1 + size:
            hx = x + rng.uniform(-0.2, 0.2) * size
            hy = y + rng.uniform(-0.25, 0.25) * size
            fans.append((hx / size, hy / size))
            if rng.random() < arms:
                side = rng.choice((-1, 1))
                ax = hx + side * size * 0.8
                tx = ax + side * size * rng.uniform(0.1, 0.6)
                ty = hy - size * rng.uniform(1.2, 1.9)
                extras.append(f'<path d="M{f(ax)} {f(hy + size)} L{f(tx)} {f(ty)}" fill="none" stroke="{colour}" '
                              f'stroke-width="{f(size * 0.42)}" stroke-linecap="round"/>')
            if rng.random() < signs:
                w, h = size * rng.uniform(1.8, 2.6), size * rng.uniform(1.0, 1.4)
                sy = hy - size * rng.uniform(1.4, 2.0)
                sc = rng.choice(sign_colours)
                opacity = rng.choice((0.45, 0.6, 0.75))
                if signs_from is None or hx - w / 2 >= signs_from:
                    extras.append(f'<rect x="{f(hx - w / 2)}" y="{f(sy - h)}" width="{f(w)}" height="{f(h)}" '
                                  f'fill="{sc}" fill-opacity="{opacity}"/>')
            x += size * rng.uniform(1.5, 2.1)
        uses = []
        for a, b in fans:
            shirt = f' fill="{mix(colour, rng.choice(shirts), 0.2 + 0.25 * t)}"' if shirts and t >= 0.5 and \
                rng.random() < 0.12 else ""
            uses.append(f'<use xlink:href="#f" x="{a:.1f}" y="{b:.1f}"{shirt}/>')
        uses = "".join(uses)
        svg.add(f'<g fill="{colour}" transform="scale({f(size)})">{uses}</g>' + "".join(extras))
        if rim and t >= 0.3:
            # the stage light catches the tops of the nearer heads
            lit = "".join(f'<use xlink:href="#l" x="{a:.1f}" y="{b:.1f}"/>' for a, b in fans)
            svg.add(f'<g fill="none" stroke="{rim}" stroke-opacity="{0.25 + 0.35 * t:.2f}" stroke-width="0.16" '
                    f'transform="scale({f(size)})">{lit}</g>')


def flash(svg, x, y, r, colour="#ffffff"):
    """A camera flash: a soft glow and a four-pointed glint."""
    svg.circle(x, y, r * 3, svg.radial(x, y, r * 3, [(0, colour, 0.85), (0.25, "#c8d8ff", 0.35), (1, "#8090ff", 0)]))
    svg.path(f"M{f(x - r * 3.2)} {f(y)} L{f(x)} {f(y - r * 0.35)} L{f(x + r * 3.2)} {f(y)} L{f(x)} {f(y + r * 0.35)} Z "
             f"M{f(x)} {f(y - r * 2.4)} L{f(x + r * 0.35)} {f(y)} L{f(x)} {f(y + r * 2.4)} L{f(x - r * 0.35)} {f(y)} Z",
             colour)


def sparks(svg, rng, x, y, count, reach, glow=True, gravity=0.6, spread=(0, 360), hot="#fff6c0", warm="#ffb030",
           width=None):
    """A burst of sparks: a glow, then streaks flying out and falling under their own weight."""
    if glow:
        svg.circle(x, y, reach * 0.9, svg.radial(x, y, reach * 0.9, [(0, "#fff8d0", 0.95), (0.12, "#ffd060", 0.8),
                                                                     (0.4, "#ff7010", 0.35), (1, "#ff3000", 0)]))
    hot_paths, warm_paths, dots = [], [], []
    for _ in range(count):
        angle = math.radians(rng.uniform(*spread))
        speed = reach * rng.uniform(0.25, 1.0)
        t0 = rng.uniform(0.05, 0.6)
        t1 = min(1.0, t0 + rng.uniform(0.06, 0.3))

        def at(t):
            return (x + math.cos(angle) * speed * t, y + math.sin(angle) * speed * t + gravity * reach * t * t)

        (ax, ay), (mx, my), (bx, by) = at(t0), at((t0 + t1) / 2), at(t1)
        d = f"M{f(ax)} {f(ay)} Q{f(2 * mx - (ax + bx) / 2)} {f(2 * my - (ay + by) / 2)} {f(bx)} {f(by)}"
        (warm_paths if rng.random() < 0.55 else hot_paths).append(d)
        if rng.random() < 0.35:
            dots.append(f'<circle cx="{f(bx)}" cy="{f(by)}" r="{f(rng.uniform(0.5, 1.2))}"/>')
    width = width or max(0.5, reach / 90)
    svg.path(" ".join(warm_paths), extra=f' stroke="{warm}" stroke-width="{f(width * 1.6)}" stroke-opacity="0.85" '
                                         f'stroke-linecap="round"')
    svg.path(" ".join(hot_paths), extra=f' stroke="{hot}" stroke-width="{f(width)}" stroke-linecap="round"')
    svg.add(f'<g fill="{hot}">' + "".join(dots) + "</g>")


def beam(svg, x_top, width_top, x0, x1, y_bottom, colour="#c8d8ff", opacity=0.22, top=0):
    """A stage light's cone from its lamp (or the top edge) down to the floor."""
    fill = svg.linear(0, top, 0, y_bottom, [(0, colour, opacity), (1, colour, 0)])
    svg.poly([(x_top - width_top / 2, top), (x_top + width_top / 2, top), (x1, y_bottom), (x0, y_bottom)], fill)


def truss(svg, y, x0, x1, colour="#2a2630", height=7):
    """The lighting rig across the roof, with its lamps."""
    svg.rect(x0, y, x1 - x0, 1.2, colour)
    svg.rect(x0, y + height, x1 - x0, 1.2, colour)
    zig = " ".join(f"L{f(x0 + i * height)} {f(y + (height if i % 2 else 0))}" for i in range(int((x1 - x0) / height) + 1))
    svg.path(f"M{f(x0)} {f(y)} {zig}", extra=f' stroke="{colour}" stroke-width="0.8"')


class Ring:
    """A ring in perspective: canvas corners far-left, far-right, near-right, near-left and post heights."""

    def __init__(self, fl, fr, nr, nl, far_post, near_post, apron):
        self.fl, self.fr, self.nr, self.nl = fl, fr, nr, nl
        self.far_post, self.near_post, self.apron = far_post, near_post, apron

    def post_height(self, corner):
        return self.near_post if corner in (self.nl, self.nr) else self.far_post

    def draw_floor(self, svg, canvas_top="#3a3448", canvas_bottom="#8a8498", apron_top="#5a0a10",
                   apron_bottom="#200306", skirt_text=None):
        fl, fr, nr, nl = self.fl, self.fr, self.nr, self.nl
        svg.poly([nl, nr, (nr[0], nr[1] + self.apron), (nl[0], nl[1] + self.apron)],
                 svg.linear(0, nl[1], 0, nl[1] + self.apron, [(0, apron_top), (1, apron_bottom)]))
        svg.poly([fl, fr, nr, nl], svg.linear(0, fl[1], 0, nl[1], [(0, canvas_top), (1, canvas_bottom)]))
        svg.line(nl[0], nl[1] + 1.2, nr[0], nr[1] + 1.2, "#d8c8b0", 1.4, ' stroke-opacity="0.5"')
        # two trim lines along the apron
        for t, opacity in ((0.22, 0.45), (0.3, 0.25)):
            yy = nl[1] + self.apron * t
            svg.line(nl[0], yy, nr[0], yy, "#e0b050", 0.9, f' stroke-opacity="{opacity}"')

    def ropes(self, svg, a, b, colours=("#c01018", "#e8e8e8", "#1838c0"), width=1.6, barbed=False):
        ha, hb = self.post_height(a), self.post_height(b)
        for i, colour in enumerate(colours):
            t = (i + 1) / (len(colours) + 0.4)
            ya, yb = a[1] - ha * t, b[1] - hb * t
            sag = 0.6 + 0.04 * abs(b[0] - a[0]) * 0.05
            mx, my = (a[0] + b[0]) / 2, (ya + yb) / 2 + sag
            d = f"M{f(a[0])} {f(ya)} Q{f(mx)} {f(my + sag)} {f(b[0])} {f(yb)}"
            svg.path(d, extra=f' stroke="{colour}" stroke-width="{f(width)}"')
            if barbed:
                barbs = []
                n = int(abs(b[0] - a[0]) / 5) + 2
                for k in range(1, n):
                    s = k / n
                    px = (1 - s) ** 2 * a[0] + 2 * s * (1 - s) * mx + s * s * b[0]
                    py = (1 - s) ** 2 * ya + 2 * s * (1 - s) * (my + sag) + s * s * yb
                    barbs.append(f"M{f(px - 1.3)} {f(py - 1.3)} L{f(px + 1.3)} {f(py + 1.3)} M{f(px + 1.3)} "
                                 f"{f(py - 1.3)} L{f(px - 1.3)} {f(py + 1.3)}")
                svg.path(" ".join(barbs), extra=f' stroke="#9aa0a8" stroke-width="0.6"')

    def post(self, svg, corner, width, pad="#b01018"):
        h = self.post_height(corner)
        x, y = corner
        svg.rect(x - width / 2, y - h * 1.02, width, h * 1.02,
                 svg.linear(x - width / 2, 0, x + width / 2, 0, [(0, "#30343a"), (0.35, "#c8ccd2"), (1, "#202428")]))
        for i in range(3):
            t = (i + 1) / 3.4
            svg.rect(x - width * 0.9, y - h * t - width * 0.6, width * 1.8, width * 1.2,
                     svg.linear(x - width, 0, x + width, 0, [(0, "#400408"), (0.4, pad), (1, "#300204")]),
                     ' rx="1"')


def vignette(svg, strength=0.75, cx=None, cy=None):
    cx = svg.width / 2 if cx is None else cx
    cy = svg.height / 2 if cy is None else cy
    r = math.hypot(svg.width, svg.height) * 0.62
    svg.rect(0, 0, svg.width, svg.height, svg.radial(cx, cy, r, [(0, "#000000", 0), (0.6, "#000000", 0.15),
                                                                 (1, "#000000", strength)]))


# --- the five pictures ----------------------------------------------------------------------------------
def mains():
    """The main menu: a ring in a packed arena, sparks bursting at one corner, photographers at ringside."""
    rng = random.Random(666)
    s = Svg(479, 334)
    s.rect(0, 0, 479, 334, s.linear(0, 0, 0, 334, [(0, "#04030a"), (0.45, "#150c22"), (1, "#07040a")]))
    # haze of the stage lights over the far stands
    s.ellipse(290, 150, 260, 90, s.radial(290, 150, 260, [(0, "#5a3a7a", 0.55), (1, "#2a1840", 0)]))
    truss(s, 58, 150, 479)
    for lx in (180, 236, 300, 364, 428):
        s.rect(lx - 4, 66, 8, 6, "#0c0a10")
        s.circle(lx, 73, 2.4, "#fff4d8")
        s.circle(lx, 73, 8, s.radial(lx, 73, 8, [(0, "#fff4d8", 0.5), (1, "#fff4d8", 0)]))
    crowd(s, rng, 120, 479, 92, 170, 7, 2.6, 6.0, "#2e2440", "#120c18", rim="#e0b8ff", arms=0.1, signs=0.02,
          sign_colours=("#f0e0a0", "#e04040", "#ffffff"), shirts=("#a03040", "#d0c8e0", "#3050a0"))
    for _ in range(11):
        flash(s, rng.uniform(130, 470), rng.uniform(92, 165), rng.uniform(0.8, 1.5))
    crowd(s, rng, 0, 479, 150, 214, 4, 6.5, 9.0, "#150e1c", "#0a060c", rim="#c090e0", arms=0.14, signs=0.0,
          sign_colours=("#f0e0a0", "#ff3030"))
    for lx in (178, 236, 300, 364, 428):
        beam(s, lx, 8, lx - 60, lx + 60, 260, opacity=0.1, top=73)
    ring = Ring(fl=(200, 176), fr=(438, 176), nr=(468, 248), nl=(166, 248), far_post=42, near_post=58, apron=40)
    ring.draw_floor(s, canvas_top="#4a4260", canvas_bottom="#a8a0b8")
    # a spotlight pool on the canvas
    s.ellipse(318, 216, 110, 26, s.radial(318, 216, 110, [(0, "#ffffff", 0.35), (1, "#ffffff", 0)]))
    ring.post(s, ring.fl, 5)
    ring.post(s, ring.fr, 5)
    ring.ropes(s, ring.fl, ring.fr, width=1.3)
    ring.ropes(s, ring.fl, ring.nl, width=1.4)
    ring.ropes(s, ring.fr, ring.nr, width=1.4)
    wrestler(s, "punch", 290, 194, 0.52, rim="#ffd090", light=(1, -1), trunks="#1a2a80")
    wrestler(s, "reel", 338, 198, 0.52, rim="#ffd090", light=(-1, -1), flip=True, trunks="#701018")
    ring.post(s, ring.nl, 7)
    ring.post(s, ring.nr, 7)
    ring.ropes(s, ring.nl, ring.nr, width=1.9)
    # sparks burst from the far right corner post
    sparks(s, rng, 438, 138, 130, 95, gravity=0.8, width=1.0)
    sparks(s, rng, 438, 138, 40, 36, glow=False, gravity=0.4, width=0.8)
    # photographers crouched at ringside, one flash going off
    for px, flip, firing in ((200, False, True), (306, True, False), (392, False, False), (448, True, True)):
        photographer(s, px, 318, 0.8, flip, firing)
    s.rect(0, 300, 479, 34, s.linear(0, 300, 0, 334, [(0, "#000000", 0), (1, "#000000", 0.8)]))
    # the left edge stays dark for the menu
    s.rect(0, 0, 150, 334, s.linear(0, 0, 150, 0, [(0, "#000000", 0.75), (0.7, "#000000", 0.35), (1, "#000000", 0)]))
    vignette(s, 0.6, 300, 190)
    return s


def photographer(s, x, y, scale, flip, firing=False):
    """Kneeling at ringside in profile, camera up to the eye, the flash gun on top (facing right unless flip)."""
    sx = -scale if flip else scale
    body, rim = "#050306", "#ffb070"
    parts = [
        '<path d="M-16 0 C-20 -14 -18 -32 -8 -40 C-2 -44 8 -44 12 -38 C16 -28 16 -14 14 0 Z"/>',
        '<circle cx="4" cy="-50" r="8.5"/>',
        '<path d="M-5 -53 C-4 -62 10 -63 12 -56 L21 -54 L12 -51 Z"/>',
        '<rect x="10" y="-57" width="12" height="10" rx="1.5"/>',
        '<rect x="21" y="-55" width="10" height="7"/>',
        '<rect x="14" y="-66" width="6" height="5"/>',
        '<rect x="16" y="-62" width="2" height="6"/>',
    ]
    outline = (f'<path d="M-16 -32 C-14 -40 -6 -44 2 -43 M-5 -56 C-3 -62 8 -63 12 -57 M14 -66 L20 -66" '
               f'fill="none" stroke="{rim}" stroke-width="2" stroke-opacity="0.75"/>'
               f'<path d="M21 -55 L31 -55" fill="none" stroke="{rim}" stroke-width="1.2" stroke-opacity="0.6"/>'
               f'<path d="M6 -38 L15 -49" fill="none" stroke="{body}" stroke-width="6" stroke-linecap="round"/>')
    s.add(f'<g transform="translate({f(x)} {f(y)}) scale({f(sx)} {f(scale)})" fill="{body}">' + "".join(parts)
          + outline + "</g>")
    if firing:
        flash(s, x + (17 if not flip else -17) * scale, y - 64 * scale, 2.6)


def match():
    """Match setup: a wrestler flying off the top rope onto a downed opponent, a referee, the crowd."""
    rng = random.Random(1999)
    s = Svg(381, 257)
    s.rect(0, 0, 381, 257, s.linear(0, 0, 0, 257, [(0, "#050308"), (0.5, "#1a0c14"), (1, "#050304")]))
    s.ellipse(270, 60, 180, 70, s.radial(270, 60, 180, [(0, "#7a2a20", 0.5), (1, "#3a1010", 0)]))
    crowd(s, rng, 0, 381, 20, 112, 6, 3.2, 7.5, "#2c1a22", "#0e0709", rim="#ffb080", arms=0.16, signs=0.02,
          sign_colours=("#f0e0a0", "#ffffff", "#ff4040"), shirts=("#a03030", "#d8c8c0", "#304070"), signs_from=200)
    for _ in range(9):
        flash(s, rng.uniform(180, 375), rng.uniform(18, 100), rng.uniform(0.7, 1.4))
    ring = Ring(fl=(-30, 128), fr=(338, 132), nr=(420, 236), nl=(-60, 236), far_post=64, near_post=80, apron=30)
    ring.draw_floor(s, canvas_top="#2c2028", canvas_bottom="#6a5a66")
    beam(s, 250, 20, 150, 380, 257, colour="#fff0d8", opacity=0.12)
    s.ellipse(250, 222, 120, 22, s.radial(250, 222, 120, [(0, "#fff4e0", 0.35), (1, "#fff4e0", 0)]))
    ring.post(s, ring.fr, 9)
    ring.ropes(s, (-30, 128), ring.fr, width=1.5, barbed=True)
    ring.ropes(s, ring.fr, ring.nr, width=1.8, barbed=True)
    ladder(s, 14, 230, 150, 206, 11)
    # the opponent flat on the mat; the flyer comes down on him
    wrestler(s, "down", 215, 222, 0.62, rim="#ffc890", light=(0, -1), trunks="#2030a0")
    wrestler(s, "dive", 262, 70, 0.74, rim="#ffd8a0", light=(0, -1), trunks="#b01018", angle=20)
    # the arc of the jump from the top of the corner
    s.path("M336 62 Q322 34 300 36 M342 76 Q326 52 306 52 M344 90 Q330 72 312 70", extra=' stroke="#ffe0b0" '
           'stroke-width="1" stroke-opacity="0.5" stroke-linecap="round"')
    referee(s, 171, 206, 0.62)
    s.rect(0, 236, 381, 21, s.linear(0, 236, 0, 257, [(0, "#000000", 0), (1, "#000000", 0.7)]))
    # calm, dark places under the labels on the left
    s.rect(0, 0, 200, 257, s.linear(0, 0, 200, 0, [(0, "#000000", 0.7), (0.6, "#000000", 0.45), (1, "#000000", 0)]))
    vignette(s, 0.55, 250, 120)
    return s


def referee(s, x, y, scale):
    """A referee in a striped shirt, counting, seen from the side."""
    stripes = s.linear(-12, 0, 12, 0, [(0, "#101010"), (0.2, "#101010"), (0.2, "#d8d8d8"), (0.4, "#d8d8d8"),
                                       (0.4, "#101010"), (0.6, "#101010"), (0.6, "#d8d8d8"), (0.8, "#d8d8d8"),
                                       (0.8, "#101010")])
    body = "#0a0608"
    parts = figure_parts("stalk", body)
    # the shirt over the torso
    p = POSES["stalk"]
    torso = " ".join(f"{f(a)},{f(b)}" for a, b in (p["sl"], p["sr"], p["pr"], p["pl"]))
    parts.append(f'<polygon points="{torso}" fill="{stripes}" stroke="{stripes}" stroke-width="9" '
                 f'stroke-linejoin="round"/>')
    rim = [f'<g transform="translate(1.4 -1.4)">' + "".join(figure_parts("stalk", "#ffc890")) + "</g>"]
    s.add(f'<g transform="translate({f(x)} {f(y)}) scale({f(scale)})">' + "".join(rim + parts) + "</g>")


def bust(s, rim):
    """A wrestler seen close, from the chest up, face in profile to the left, one forearm raised."""
    body = "#0c0507"
    shapes = [
        # shoulders and chest
        '<path d="M292 355 C290 292 304 246 340 228 C356 220 370 204 382 186 L424 186 C434 204 452 216 470 224 '
        'C490 236 500 258 504 282 L504 355 Z"/>',
        # neck, thick
        '<path d="M392 172 L388 200 L434 200 L438 172 Z"/>',
        # head in profile: skull, nape, jaw, chin, mouth, nose, brow
        '<path d="M412 100 C436 100 454 116 454 142 C454 162 446 176 434 184 L404 188 C392 188 382 184 378 178 '
        'L376 172 C373 170 373 167 376 165 L374 161 C371 159 372 156 376 155 L369 150 C367 148 368 146 371 144 '
        'L378 135 C378 128 380 122 384 116 C390 106 400 100 412 100 Z"/>',
        # the raised forearm in front of the face, elbow low, fist high
        '<path d="M330 236 L326 180 L352 124" fill="none" stroke-width="30" stroke-linecap="round" '
        'stroke-linejoin="round"/>',
        '<circle cx="352" cy="118" r="19"/>',
    ]
    for colour, dx, dy in ((rim, -3, -2), (body, 0, 0)):
        group = "".join(shape.replace('"/>', f'" fill="{colour}"/>', 1) if 'fill="none"' not in shape
                        else shape.replace('fill="none"', f'fill="none" stroke="{colour}"') for shape in shapes)
        s.add(f'<g transform="translate({dx} {dy})">{group}</g>')
    # the hair tied back and a trace of sweat on the shoulder
    s.path("M446 116 C466 112 482 124 488 148 C476 138 462 136 452 140 Z", body)
    s.path("M350 232 C372 224 392 223 410 224", extra=f' stroke="{rim}" stroke-width="1.4" stroke-opacity="0.55"')


def hardcore():
    """The match screen: a close-up of a wrestler in a shower of sparks from an exploding wire rope."""
    rng = random.Random(13)
    s = Svg(500, 355)
    s.rect(0, 0, 500, 355, s.linear(0, 0, 0, 355, [(0, "#0a0204"), (0.6, "#2a0806"), (1, "#080203")]))
    crowd(s, rng, 0, 500, 60, 200, 6, 4, 10, "#301010", "#140606", rim="#ff8040", arms=0.2)
    blast_x, blast_y = 262, 150
    s.circle(blast_x, blast_y, 270, s.radial(blast_x, blast_y, 270, [(0, "#fff0c0", 0.95), (0.08, "#ffc050", 0.8),
                                                                     (0.35, "#e04010", 0.4), (1, "#600000", 0)]))
    # rays of the explosion
    rays = []
    for k in range(22):
        a = math.radians(k * 360 / 22 + rng.uniform(-6, 6))
        length = rng.uniform(60, 150)
        w = math.radians(rng.uniform(1.5, 3.5))
        rays.append(f"M{blast_x} {blast_y} L{f(blast_x + math.cos(a - w) * length)} {f(blast_y + math.sin(a - w) * length)} "
                    f"L{f(blast_x + math.cos(a + w) * length)} {f(blast_y + math.sin(a + w) * length)} Z")
    s.path(" ".join(rays), s.radial(blast_x, blast_y, 150, [(0, "#fffbe0", 0.9), (1, "#ffa020", 0)]))
    # the barbed wire rope, snapped at the blast
    for d in (f"M-10 172 Q120 164 {blast_x - 8} {blast_y + 2}", f"M{blast_x + 10} {blast_y - 4} Q400 140 510 146"):
        s.path(d, extra=' stroke="#160c0c" stroke-width="4"')
        s.path(d, extra=' stroke="#a8acb2" stroke-width="1.6"')
    barbs = []
    for x in list(range(4, blast_x - 14, 12)) + list(range(blast_x + 18, 500, 12)):
        y = 172 - (x / blast_x) * 20 if x < blast_x else blast_y - 4 - (x - blast_x) / 240 * 6
        barbs.append(f"M{f(x - 2.2)} {f(y - 2.2)} L{f(x + 2.2)} {f(y + 2.2)} M{f(x + 2.2)} {f(y - 2.2)} "
                     f"L{f(x - 2.2)} {f(y + 2.2)}")
    s.path(" ".join(barbs), extra=' stroke="#c8ccd2" stroke-width="1.1"')
    bust(s, "#ffb050")
    sparks(s, rng, blast_x, blast_y, 260, 230, glow=False, gravity=1.0, width=1.1)
    sparks(s, rng, blast_x, blast_y, 80, 90, gravity=0.5, width=0.9)
    # the ring post in front, close to the eye
    # (on the match screen only its bright middle shows, between the action panel and the log)
    s.rect(164, 0, 32, 355, s.linear(164, 0, 196, 0, [(0, "#202428"), (0.45, "#e8ecf2"), (0.7, "#70767c"),
                                                      (1, "#101214")]))
    for y in (40, 150, 260):
        s.rect(152, y, 56, 44, s.linear(152, 0, 208, 0, [(0, "#400408"), (0.45, "#f02828"), (1, "#300204")]),
               ' rx="5"')
    s.rect(0, 320, 500, 35, s.linear(0, 320, 0, 355, [(0, "#000000", 0.2), (1, "#000000", 0.8)]))
    vignette(s, 0.6, 300, 150)
    return s


def wedit():
    """The editor: an outdoor ring at night, several wrestlers fighting in it and beside it."""
    rng = random.Random(77)
    s = Svg(228, 376)
    s.rect(0, 0, 228, 376, s.linear(0, 0, 0, 376, [(0, "#02030c"), (0.45, "#0c1430"), (0.62, "#1a1c30"),
                                                   (1, "#060508")]))
    stars = "".join(f'<circle cx="{f(rng.uniform(0, 228))}" cy="{f(rng.uniform(0, 170))}" '
                    f'r="{f(rng.uniform(0.3, 0.9))}"/>' for _ in range(90))
    s.add(f'<g fill="#e8ecff" fill-opacity="0.8">{stars}</g>')
    s.circle(170, 46, 40, s.radial(170, 46, 40, [(0, "#fff8e0", 0.35), (1, "#fff8e0", 0)]))
    s.circle(170, 46, 13, s.radial(166, 42, 14, [(0, "#fffdf0"), (0.8, "#e8e0c0"), (1, "#c8c0a0")]))
    # tree line and a fence far off
    pines = []
    x = -6
    while x < 236:
        h = rng.uniform(16, 38)
        w = h * rng.uniform(0.28, 0.4)
        pines.append(f"M{f(x - w)} 200 L{f(x)} {f(196 - h)} L{f(x + w)} 200 Z")
        x += rng.uniform(5, 11)
    s.path(" ".join(pines), "#03050c")
    # a string of bulbs from a pole to the ring
    s.line(8, 110, 8, 200, "#08080c", 2.5)
    s.path("M8 112 Q70 150 120 134 Q170 118 222 140", extra=' stroke="#202020" stroke-width="0.7"')
    for i in range(1, 16):
        t = i / 16
        if t < 0.5:
            u = t * 2
            bx = (1 - u) ** 2 * 8 + 2 * u * (1 - u) * 70 + u * u * 120
            by = (1 - u) ** 2 * 112 + 2 * u * (1 - u) * 150 + u * u * 134
        else:
            u = t * 2 - 1
            bx = (1 - u) ** 2 * 120 + 2 * u * (1 - u) * 170 + u * u * 222
            by = (1 - u) ** 2 * 134 + 2 * u * (1 - u) * 118 + u * u * 140
        colour = ("#ffd060", "#ff6040", "#60d0ff", "#ffffff")[i % 4]
        s.circle(bx, by + 2, 4, s.radial(bx, by + 2, 4, [(0, colour, 0.8), (1, colour, 0)]))
        s.circle(bx, by + 2, 1.1, colour)
    # floodlight on a pole
    s.line(214, 120, 214, 250, "#08080c", 3)
    s.rect(204, 114, 14, 8, "#101014")
    s.rect(0, 200, 228, 176, s.linear(0, 200, 0, 376, [(0, "#0a0c10"), (1, "#020203")]))
    for spread, opacity in ((0, 0.16), (18, 0.1), (40, 0.06)):
        beam_fill = s.linear(210, 120, 110, 270, [(0, "#f0f4ff", opacity), (1, "#f0f4ff", 0)])
        s.poly([(206, 122), (214, 120), (214 + spread * 0.2, 290), (20 - spread, 272 + spread * 0.3)], beam_fill)
    ring = Ring(fl=(38, 224), fr=(200, 224), nr=(222, 280), nl=(8, 280), far_post=30, near_post=40, apron=26)
    ring.draw_floor(s, canvas_top="#23262e", canvas_bottom="#50545f", apron_top="#1a2a50", apron_bottom="#070a14")
    ring.post(s, ring.fl, 4)
    ring.post(s, ring.fr, 4)
    ring.ropes(s, ring.fl, ring.fr, width=1.1, colours=("#8a8e98", "#8a8e98", "#8a8e98"))
    ring.ropes(s, ring.fl, ring.nl, width=1.2, colours=("#8a8e98", "#8a8e98", "#8a8e98"))
    ring.ropes(s, ring.fr, ring.nr, width=1.2, colours=("#8a8e98", "#8a8e98", "#8a8e98"))
    rim = "#b8d0ff"
    wrestler(s, "punch", 92, 240, 0.36, rim=rim, light=(1, -1))
    wrestler(s, "reel", 128, 242, 0.36, rim=rim, light=(1, -1))
    wrestler(s, "lift", 176, 236, 0.32, rim=rim, light=(-1, -1))
    wrestler(s, "down", 176, 208, 0.3, rim=rim, light=(0, -1), angle=180)
    ring.post(s, ring.nl, 5)
    ring.post(s, ring.nr, 5)
    ring.ropes(s, ring.nl, ring.nr, width=1.6, colours=("#9a9ea8", "#9a9ea8", "#9a9ea8"))
    # a brawl on the grass beside the ring, a chair in the air
    wrestler(s, "stalk", 40, 318, 0.42, rim=rim, light=(1, -1))
    wrestler(s, "fist", 82, 322, 0.42, rim=rim, light=(-1, -1), flip=True)
    folding_chair(s, 66, 266, 0.8, -25)
    wrestler(s, "down", 170, 334, 0.36, rim=rim, light=(0, -1))
    vignette(s, 0.7, 114, 200)
    return s


def ladder(s, x1, y1, x2, y2, width):
    """A steel ladder lying on the canvas, from one end to the other, rungs across."""
    length = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / length, (y2 - y1) / length
    nx, ny = -uy * width / 2, ux * width / 2
    rails = (f"M{f(x1 + nx)} {f(y1 + ny)} L{f(x2 + nx)} {f(y2 + ny)} M{f(x1 - nx)} {f(y1 - ny)} "
             f"L{f(x2 - nx)} {f(y2 - ny)}")
    rungs = " ".join(f"M{f(x1 + ux * d + nx)} {f(y1 + uy * d + ny)} L{f(x1 + ux * d - nx)} {f(y1 + uy * d - ny)}"
                     for d in range(6, int(length) - 2, 12))
    s.path(rails + " " + rungs, extra=' stroke="#000000" stroke-opacity="0.5" stroke-width="3.5" '
           'transform="translate(1.5 2)"')
    s.path(rungs, extra=' stroke="#8a9098" stroke-width="1.6"')
    s.path(rails, extra=' stroke="#b8c0c8" stroke-width="2.2"')


def folding_chair(s, x, y, scale, angle):
    """A steel folding chair, swung through the air."""
    steel = "#a8b0bc"
    parts = ('<path d="M-6 -14 L-6 10 M6 -14 L6 10 M-6 2 L7 2 L9 12 M-4 2 L-8 12" fill="none" stroke="#0a0a0e" '
             'stroke-width="3.6" stroke-linecap="round"/>'
             f'<path d="M-6 -14 L-6 10 M6 -14 L6 10 M-6 2 L7 2 L9 12 M-4 2 L-8 12" fill="none" stroke="{steel}" '
             'stroke-width="1.6" stroke-linecap="round"/>'
             f'<rect x="-7" y="-15" width="14" height="8" rx="1" fill="#1a1c22" stroke="{steel}" stroke-width="1"/>')
    s.add(f'<g transform="translate({f(x)} {f(y)}) rotate({f(angle)}) scale({f(scale)})">{parts}</g>')


def about():
    """The credits: a wrestler standing on the corner ropes with one fist raised, fans below."""
    rng = random.Random(42)
    s = Svg(305, 334)
    s.rect(0, 0, 305, 334, s.linear(0, 0, 0, 334, [(0, "#05030a"), (0.55, "#1c0a18"), (1, "#060305")]))
    # a spotlight from behind the wrestler
    crowd(s, rng, 150, 305, 76, 140, 5, 2.4, 3.4, "#1a0c16", "#2a1220", arms=0.1)
    s.circle(240, 100, 170, s.radial(240, 100, 170, [(0, "#ffe8c0", 0.65), (0.25, "#ff9050", 0.38),
                                                     (0.7, "#801830", 0.12), (1, "#400820", 0)]))
    beam(s, 245, 16, 150, 305, 334, colour="#ffe8c0", opacity=0.12)
    crowd(s, rng, 100, 305, 150, 220, 4, 3.5, 6, "#3a1a2a", "#1a0a12", rim="#ffb890", arms=0.2)
    for _ in range(8):
        flash(s, rng.uniform(110, 300), rng.uniform(140, 215), rng.uniform(0.8, 1.3))
    # the corner: a post with three ropes running off to the left
    post_x, base = 262, 268
    for i, colour in enumerate(("#c01018", "#e8e8e8", "#1838c0")):
        y = base - 28 - i * 28
        s.path(f"M{post_x} {y} Q160 {y + 20} -10 {y + 44}", extra=f' stroke="{colour}" stroke-width="2.6"')
        s.path(f"M{post_x} {y} L305 {y - 6}", extra=f' stroke="{colour}" stroke-width="2.6"')
    s.rect(post_x - 5, 176, 10, 136, s.linear(post_x - 6, 0, post_x + 6, 0, [(0, "#202428"), (0.4, "#d0d4da"),
                                                                              (1, "#101214")]))
    for i in range(3):
        y = base - 28 - i * 28
        s.rect(post_x - 8, y - 6, 16, 12, s.linear(post_x - 8, 0, post_x + 8, 0,
                                                      [(0, "#400408"), (0.4, "#e02020"), (1, "#300204")]), ' rx="2"')
    # one foot on the middle rope, the other on the middle turnbuckle
    wrestler(s, "corner", 236, 170, 1.08, rim="#ffd8a0", light=(1, -1), trunks="#4a0810")
    # fans packed against the barrier below, arms up
    crowd(s, rng, -10, 315, 246, 320, 4, 7, 12, "#140810", "#050204", rim="#ff9a70", arms=0.35)
    s.rect(0, 0, 305, 334, s.linear(0, 0, 220, 0, [(0, "#000000", 0.75), (0.6, "#000000", 0.4), (1, "#000000", 0)]))
    vignette(s, 0.55, 230, 120)
    return s


if __name__ == "__main__":
    for name, draw in (("mains", mains), ("match", match), ("hardcore", hardcore), ("wedit", wedit),
                       ("about", about)):
        pathlib.Path("pictures", f"{name}.svg").write_text(draw().text())
