#!/usr/bin/env python3
"""Figures for how the game's pictures read, from the data files and replay frames.

  scripts/measure_look.py art DATA
      enemy and shot hues, the flash colour against each enemy, and every
      bullet style's edge contrast over each background band of the stage and
      over the explosions.
  scripts/measure_look.py flash BUILD KEYS FIRST LAST [STEP]
      plays KEYS with krolan-replay, writes the frames FIRST..LAST, and for
      every frame with a hit flash gives the share of the pixels of the worst
      ninth-of-the-screen window (107 x 67, every position 4 pixels apart)
      whose luminance the flash changed by 0.1 or more against the frame before.

Python 3 only, plus ImageMagick's convert for reading PNG frames.
"""
import colorsys
import math
import os
import struct
import subprocess
import sys
import tempfile

W, H = 320, 200


def palette(path):
    b = open(path, "rb").read()[:768]
    return [((b[i * 3] & 63) << 2, (b[i * 3 + 1] & 63) << 2, (b[i * 3 + 2] & 63) << 2)
            for i in range(256)]


def bank(path):
    """Frames of a run-length sprite bank: (width, height, offsetX, offsetY, rows)."""
    b = open(path, "rb").read()
    (n,) = struct.unpack_from("<h", b, 0)
    p, out = 2, []
    for _ in range(n):
        w, h, ox, oy, size = struct.unpack_from("<hhhhI", b, p)
        p += 12
        d, q, rows = b[p:p + size], 0, []
        p += size
        for _ in range(h):
            row = []
            while len(row) < w:
                c = d[q]
                q += 1
                if c == 0:
                    row += [0] * d[q]
                    q += 1
                else:
                    row += list(d[q:q + c])
                    q += c
            rows.append(row)
        out.append((w, h, ox, oy, rows))
    return out


def layer_picture(data, name):
    """Palette indices of a whole tile layer (0 = transparent)."""
    tiles = open(os.path.join(data, name + ".tle"), "rb").read()
    m = open(os.path.join(data, name + ".map"), "rb").read()
    w, h = struct.unpack_from("<HH", m, 0)
    out = []
    for cell in m[4:4 + w * h]:
        out += tiles[cell * 256:cell * 256 + 256]
    return out


def lin(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    return 0.2126 * lin(rgb[0]) + 0.7152 * lin(rgb[1]) + 0.0722 * lin(rgb[2])


def contrast(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def chromatic(rgb):
    h, l, s = colorsys.rgb_to_hls(*(v / 255 for v in rgb))
    return s >= 0.25 and 0.08 < l < 0.92


def dominant_hue(frames, pal):
    sx = sy = 0.0
    for f in frames:
        for row in f[4]:
            for c in row:
                if not c or not chromatic(pal[c]):
                    continue
                h, l, s = colorsys.rgb_to_hls(*(v / 255 for v in pal[c]))
                sx += s * math.cos(h * 2 * math.pi)
                sy += s * math.sin(h * 2 * math.pi)
    if math.hypot(sx, sy) < 1e-9:
        return None
    return (math.degrees(math.atan2(sy, sx)) + 360) % 360


def rings(f):
    """Mean luminance indices of the outer ring and the ring inside it."""
    w, h, _, _, rows = f
    op = lambda x, y: 0 <= x < w and 0 <= y < h and rows[y][x] != 0
    near = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy]
    outer = {(x, y) for y in range(h) for x in range(w)
             if op(x, y) and any(not op(x + dx, y + dy) for dx, dy in near)}
    inner = {(x, y) for y in range(h) for x in range(w)
             if op(x, y) and (x, y) not in outer
             and any((x + dx, y + dy) in outer for dx, dy in near)}
    return [rows[y][x] for x, y in outer], [rows[y][x] for x, y in inner]


# Background bands by the palette ramp their pixels come from.
BANDS = [("sky (deep violet)", 16, 24), ("horizon band", 24, 32), ("ember/rubble", 48, 64),
         ("ruins", 64, 80), ("towers", 144, 160), ("far skyline", 192, 208),
         ("girders/grey", 208, 224)]


def band_of(c):
    for name, lo, hi in BANDS:
        if lo <= c < hi:
            return name
    return "other lights"


def art(data):
    pal = palette(os.path.join(data, "krolan.pal"))
    lum = [luminance(c) for c in pal]
    enemies = bank(os.path.join(data, "enemy.spr"))
    kinds = [("backtrack gunship", [0]), ("drift fighter", [1]), ("overtake bomber", [2]),
             ("fan cruiser", [3]), ("laser cruiser", [4]), ("stage boss", [5, 6, 7]),
             ("spread gunship", [8])]
    shots = {"cannon (fcannon 0-7)": bank(os.path.join(data, "fcannon.spr"))[0:8],
             "spread gun (sshot 0-10)": bank(os.path.join(data, "sshot.spr"))[0:11],
             "back laser (blaser)": bank(os.path.join(data, "blaser.spr"))}
    balls = bank(os.path.join(data, "ball.spr"))
    lasers = bank(os.path.join(data, "laser.spr"))
    flash = pal[9]
    fh = colorsys.rgb_to_hls(*(v / 255 for v in flash))[0] * 360
    print("flash colour 9: rgb %s hue %.1f luminance %.3f" % (flash, fh, luminance(flash)))
    for name, frames in shots.items():
        hues = [dominant_hue([f], pal) for f in frames]
        hues = [h for h in hues if h is not None]
        print("player shot %-24s hues %.0f-%.0f" % (name, min(hues), max(hues)))
    bh = [dominant_hue([f], pal) for f in balls + lasers]
    print("enemy bullets and lasers          hues %.0f-%.0f" % (min(bh), max(bh)))
    print("%-18s %6s %7s %9s %8s %s" % ("enemy", "hue", "chroma", "lightness", "flash-d",
                                         "pixels the flash changes by >= 0.1"))
    for name, idx in kinds:
        frames = [enemies[i] for i in idx]
        px = [c for f in frames for row in f[4] for c in row if c]
        chroma = sum(chromatic(pal[c]) for c in px) / len(px)
        light = sum(colorsys.rgb_to_hls(*(v / 255 for v in pal[c]))[1] for c in px) / len(px)
        hue = dominant_hue(frames, pal)
        changed = [sum(abs(lum[c] - luminance(flash)) >= 0.1 for row in f[4] for c in row if c)
                   for f in frames]
        print("%-18s %6s %7.2f %9.2f %8s %s" % (
            name, "grey" if chroma < 0.3 or hue is None else "%.0f" % hue, chroma, light,
            "-" if chroma < 0.3 else "%.0f" % min(abs(hue - fh), 360 - abs(hue - fh)),
            ", ".join("%d (%.0f%% of a ninth)" % (n, 100 * n / (W * H / 9)) for n in changed)))
    # Background colours, by band, with the share of the stage's pixels.
    ground = {}
    for name in ("stage1_1", "stage1_2"):
        for c in layer_picture(data, name):
            if c:
                ground.setdefault(band_of(c), set()).add(c)
    ground["explosions"] = {c for f in bank(os.path.join(data, "explo.spr"))
                            for row in f[4] for c in row if c}
    names = list(ground)
    print("bullet edge contrast, worst colour of each band (outer ring or the ring inside it):")
    print("%-10s " % "style" + " ".join("%8.8s" % n for n in names))
    styles = [("ball %d" % s, balls[s * 4:s * 4 + 4]) for s in range(7)]
    styles += [("laser %d" % i, [f]) for i, f in enumerate(lasers)]
    for name, frames in styles:
        worst = []
        for n in names:
            m = 99.0
            for f in frames:
                o, i = rings(f)
                lo = sum(lum[c] for c in o) / len(o)
                li = sum(lum[c] for c in i) / len(i) if i else lo
                for c in ground[n]:
                    m = min(m, max(contrast(lo, lum[c]), contrast(li, lum[c])))
            worst.append(m)
        print("%-10s " % name + " ".join("%8.2f" % v for v in worst))


def read_rgb(png):
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return raw


def flash(build, keys, first, last, step=1):
    data = os.path.join(build, "data")
    pal = palette(os.path.join(data, "krolan.pal"))
    fc = bytes(pal[9])
    table = [lin(v * 255 / 255) for v in range(256)]
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([os.path.join(build, "krolan-replay"), "--data", data, "--keys", keys,
                        "--passes", str(last), "--frames", "%d-%d" % (first - 1, last),
                        "--out", tmp], check=True, stdout=subprocess.DEVNULL)
        prev, shares, frames = None, [], 0
        for p in range(first - 1, last + 1):
            path = os.path.join(tmp, "pass-%06d.png" % p)
            if not os.path.exists(path):
                prev = None
                continue
            cur = read_rgb(path)
            if prev is not None and (p - first) % step == 0:
                frames += 1
                mask = [0] * (W * H)
                count = 0
                for i in range(W * H):
                    j = 3 * i
                    if cur[j:j + 3] != fc or prev[j:j + 3] == fc:
                        continue
                    count += 1
                    a = 0.2126 * table[cur[j]] + 0.7152 * table[cur[j + 1]] + 0.0722 * table[cur[j + 2]]
                    b = 0.2126 * table[prev[j]] + 0.7152 * table[prev[j + 1]] + 0.0722 * table[prev[j + 2]]
                    mask[i] = abs(a - b) >= 0.1
                if count >= 300:
                    # Summed-area table over the mask, then every window.
                    sat = [[0] * (W + 1) for _ in range(H + 1)]
                    for y in range(H):
                        run = 0
                        for x in range(W):
                            run += mask[y * W + x]
                            sat[y + 1][x + 1] = sat[y][x + 1] + run
                    ww, wh, best = W // 3, H // 3, 0
                    for y in range(0, H - wh + 1, 4):
                        for x in range(0, W - ww + 1, 4):
                            s = sat[y + wh][x + ww] - sat[y][x + ww] - sat[y + wh][x] + sat[y][x]
                            best = max(best, s)
                    shares.append(best / (ww * wh))
            prev = cur
    shares.sort()
    if not shares:
        print("frames %d, none with a hit flash" % frames)
        return
    over = sum(s > 0.25 for s in shares)
    print("frames looked at %d, with a hit flash %d; worst-window share: median %.1f%%, "
          "90th percentile %.1f%%, max %.1f%%; frames over a quarter %d"
          % (frames, len(shares), 100 * shares[len(shares) // 2],
             100 * shares[int(len(shares) * 0.9)], 100 * shares[-1], over))


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "art":
        art(sys.argv[2])
    elif len(sys.argv) in (6, 7) and sys.argv[1] == "flash":
        flash(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]),
              int(sys.argv[6]) if len(sys.argv) == 7 else 1)
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
