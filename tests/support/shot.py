# SPDX-License-Identifier: MIT
"""Screenshots and PNG checks for the tests, with Python's standard library
and python3-xlib (which the GUI monkey needs anyway):

  shot.py grab FILE.png [WINDOW]    the root window (or that one), as an RGB PNG
  shot.py region FILE.png maxima|minima X Y W H
      the largest or smallest channel value in that region, from 0 to 1
  shot.py size FILE.png             WIDTHxHEIGHT
  shot.py differ A.png B.png        how many pixels differ by more than 10 %
                                    of full scale in a channel (alpha too)
  shot.py contrast FILE.png X Y W H the lowest WCAG contrast ratio of a pixel in
                                    that region against the commonest colour of
                                    the two-pixel ring around it
  shot.py icon FILE.png WINDOW SIZE the window's SIZE x SIZE image from its
                                    _NET_WM_ICON, as an RGBA PNG
  shot.py glyph FILE.png X Y W H    finds the close button's glyph in that
                                    region (device-pixel ratio 1) and prints the
                                    contrast ratios of its frame, door and arrow
                                    against the button face around them

It reads 8-bit RGB and RGBA PNGs, not interlaced.
"""

import struct
import sys
import zlib


def grab(path, window=None):
    from Xlib import X, display

    d = display.Display()
    screen = d.screen()
    drawable = d.create_resource_object("window", window) if window else screen.root
    geometry = drawable.get_geometry()
    width, height = geometry.width, geometry.height
    formats = {f.depth: f for f in d.display.info.pixmap_formats}
    if geometry.depth != 24 or formats[24].bits_per_pixel != 32:
        sys.exit("shot.py: needs a 24-bit window with 32-bit pixels")
    image = drawable.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
    data = image.data
    stride = width * 4
    rows = bytearray()
    for y in range(height):
        row = data[y * stride:(y + 1) * stride]
        rgb = bytearray(width * 3)
        # Little-endian BGRX pixels.
        rgb[0::3] = row[2::4]
        rgb[1::3] = row[1::4]
        rgb[2::3] = row[0::4]
        rows += b"\0" + rgb
    write(path, width, height, 2, rows)


def write(path, width, height, colour, rows):
    """A PNG of unfiltered rows; colour 2 is RGB, 6 is RGBA."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 1)))
        f.write(chunk(b"IEND", b""))


def icon(path, window, size):
    from Xlib import X, display

    d = display.Display()
    prop = d.create_resource_object("window", window).get_full_property(
        d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
    if prop is None:
        sys.exit("shot.py: window 0x%x has no _NET_WM_ICON" % window)
    # width, height, then width * height ARGB pixels (not premultiplied), per image
    values, pos, sizes = list(prop.value), 0, []
    while pos + 2 <= len(values):
        width, height = values[pos], values[pos + 1]
        pixels = values[pos + 2:pos + 2 + width * height]
        pos += 2 + width * height
        sizes.append("%dx%d" % (width, height))
        if (width, height) == (size, size) and len(pixels) == size * size:
            rows = bytearray()
            for y in range(size):
                rows.append(0)
                for argb in pixels[y * size:(y + 1) * size]:
                    rows += bytes(((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF))
            write(path, size, size, 6, rows)
            return
    sys.exit("shot.py: no %dx%d image in window 0x%x's _NET_WM_ICON (%s)" % (size, size, window, " ".join(sizes) or "empty"))


def read(path):
    """(width, height, channels, rows): rows of bytes, unfiltered."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("shot.py: %s is not a PNG" % path)
    pos, idat = 8, b""
    width = height = channels = None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            channels = {2: 3, 6: 4}.get(colour)
            if depth != 8 or channels is None or interlace:
                sys.exit("shot.py: %s is not 8-bit RGB or RGBA, not interlaced" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride if kind else 0):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
            elif kind != 0:
                sys.exit("shot.py: %s: unknown row filter %d" % (path, kind))
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def region(path, which, x, y, w, h):
    width, height, channels, rows = read(path)
    if w < 1 or h < 1 or x < 0 or y < 0 or x + w > width or y + h > height:
        sys.exit("shot.py: region %dx%d+%d+%d is outside the %dx%d screenshot" % (w, h, x, y, width, height))
    values = bytearray()
    for row in rows[y:y + h]:
        for px in range(x, x + w):
            values += row[px * channels:px * channels + 3]
    print("%.6f" % ((max(values) if which == "maxima" else min(values)) / 255))


def rgba(path):
    width, height, channels, rows = read(path)
    pixels = []
    for row in rows:
        for px in range(width):
            p = row[px * channels:(px + 1) * channels]
            pixels.append(tuple(p) if channels == 4 else tuple(p) + (255,))
    return (width, height), pixels


def differ(a, b):
    size_a, pixels_a = rgba(a)
    size_b, pixels_b = rgba(b)
    if size_a != size_b:
        print(size_a[0] * size_a[1])
        return
    print(sum(1 for p, q in zip(pixels_a, pixels_b) if max(abs(i - j) for i, j in zip(p, q)) > 25.5))


def luminance(rgb):
    """WCAG relative luminance of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def contrast(path, x, y, w, h):
    (width, height), pixels = rgba(path)
    if x < 2 or y < 2 or x + w + 2 > width or y + h + 2 > height:
        sys.exit("shot.py: region %dx%d+%d+%d and its ring are not inside the screenshot" % (w, h, x, y))
    at = lambda px, py: pixels[py * width + px][:3]
    inside = {at(px, py) for py in range(y, y + h) for px in range(x, x + w)}
    ring = {}
    for py in range(y - 2, y + h + 2):
        for px in range(x - 2, x + w + 2):
            if not (x <= px < x + w and y <= py < y + h):
                ring[at(px, py)] = ring.get(at(px, py), 0) + 1
    behind = max(ring, key=ring.get)
    print("%.2f" % min(ratio(p, behind) for p in inside))


# Where the close glyph's parts and the face between them lie in its 18 x 18
# pixels, as the button draws it at a device-pixel ratio of 1.
GLYPH_PARTS = {
    "frame": [(1, 1), (5, 1), (10, 1), (1, 9), (1, 16), (10, 4), (10, 14), (9, 16), (6, 10)],
    "door": [(2, 2), (4, 5), (5, 12), (7, 15), (6, 17)],
    "arrow": [(13, 5), (10, 8), (16, 9), (12, 10), (13, 13)],
}
GLYPH_FACE = [(0, 0), (17, 0), (0, 17), (8, 3), (12, 3), (15, 2), (15, 16)]


def glyph(path, x, y, w, h):
    (width, height), pixels = rgba(path)
    if x < 0 or y < 0 or x + w > width or y + h > height:
        sys.exit("shot.py: region %dx%d+%d+%d is outside the screenshot" % (w, h, x, y))
    found = []
    for oy in range(y, y + h - 17):
        for ox in range(x, x + w - 17):
            at = lambda p: pixels[(oy + p[1]) * width + ox + p[0]][:3]
            colours = {}
            for part, points in GLYPH_PARTS.items():
                seen = {at(p) for p in points}
                if len(seen) != 1:
                    break
                colours[part] = seen.pop()
            else:
                face = [at(p) for p in GLYPH_FACE]
                # Each part is a colour of its own, drawn on the face.
                if all(c not in face for c in colours.values()):
                    found.append((ox, oy, colours, face))
    if len(found) != 1:
        sys.exit("shot.py: %s close glyphs found in region %dx%d+%d+%d" % (len(found) or "no", w, h, x, y))
    ox, oy, colours, face = found[0]
    print(" ".join("%.2f" % min(ratio(colours[part], f) for f in face) for part in GLYPH_PARTS))


def main(argv):
    if len(argv) in (3, 4) and argv[1] == "grab":
        grab(argv[2], int(argv[3], 0) if len(argv) == 4 else None)
    elif len(argv) == 8 and argv[1] == "region" and argv[3] in ("maxima", "minima"):
        region(argv[2], argv[3], *map(int, argv[4:]))
    elif len(argv) == 3 and argv[1] == "size":
        width, height, _, _ = read(argv[2])
        print("%dx%d" % (width, height))
    elif len(argv) == 7 and argv[1] in ("contrast", "glyph"):
        (contrast if argv[1] == "contrast" else glyph)(argv[2], *map(int, argv[3:]))
    elif len(argv) == 5 and argv[1] == "icon":
        icon(argv[2], int(argv[3], 0), int(argv[4]))
    elif len(argv) == 4 and argv[1] == "differ":
        differ(argv[2], argv[3])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
