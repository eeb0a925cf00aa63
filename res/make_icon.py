#!/usr/bin/env python3
"""Draws the application icon, three coloured toy blocks, and writes Vantrel.ico.

Nine images: 48, 32 and 16 pixels square, each at 4, 8 and 24 bits per pixel.
Usage: make_icon.py [OUTPUT.ico] [--preview PREVIEW.png]
"""
import math
import struct
import sys
import zlib

SUPERSAMPLE = 4
COS30 = math.cos(math.radians(30))


def project(x, y, z):
    # Isometric view: +x to the lower right, +y to the lower left, +z up.
    return ((x - y) * COS30, (x + y) * 0.5 - z)


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour)


def shrink(points, amount):
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    return [(cx + (x - cx) * (1 - amount), cy + (y - cy) * (1 - amount)) for x, y in points]


def face_map(origin, u_axis, v_axis):
    """Maps face coordinates (u, v) in [0, 1] to the screen."""
    def to_screen(u, v):
        x = origin[0] + u * u_axis[0] + v * v_axis[0]
        y = origin[1] + u * u_axis[1] + v * v_axis[1]
        z = origin[2] + u * u_axis[2] + v * v_axis[2]
        return project(x, y, z)
    return to_screen


def circle(cx, cy, r, n=20):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def star(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def block(x, y, z, colour, mark):
    """Polygons (screen points, colour) of one unit block, back to front."""
    outline = (40, 32, 28)
    corners = {
        'top': [(x, y, z + 1), (x + 1, y, z + 1), (x + 1, y + 1, z + 1), (x, y + 1, z + 1)],
        'right': [(x + 1, y, z + 1), (x + 1, y + 1, z + 1), (x + 1, y + 1, z), (x + 1, y, z)],
        'left': [(x, y + 1, z + 1), (x + 1, y + 1, z + 1), (x + 1, y + 1, z), (x, y + 1, z)],
    }
    light = {'top': 1.15, 'right': 0.8, 'left': 0.6}
    polys = []
    # Dark silhouette first; faces drawn slightly inset leave the edges dark.
    silhouette = [project(*p) for p in [(x, y, z + 1), (x + 1, y, z + 1), (x + 1, y, z),
                                         (x + 1, y + 1, z), (x, y + 1, z), (x, y + 1, z + 1)]]
    polys.append((silhouette, outline))
    for name in ('top', 'right', 'left'):
        pts = [project(*p) for p in corners[name]]
        polys.append((shrink(pts, 0.1), shade(colour, light[name])))
    # A mark on the left face, drawn in face coordinates.
    to_screen = face_map((x, y + 1, z + 1), (1, 0, 0), (0, 0, -1))
    if mark == 'circle':
        shape = circle(0.5, 0.5, 0.24)
    elif mark == 'triangle':
        shape = [(0.5, 0.22), (0.8, 0.76), (0.2, 0.76)]
    else:
        shape = star(0.5, 0.52, 0.32, 0.13)
    polys.append(([to_screen(u, v) for u, v in shape], (250, 246, 236)))
    # The same mark, smaller, on the right face.
    to_screen = face_map((x + 1, y, z + 1), (0, 1, 0), (0, 0, -1))
    polys.append(([to_screen(u, v) for u, v in shrink(shape, 0.25)], shade((250, 246, 236), 0.85)))
    return polys


def scene():
    red, blue, yellow = (214, 48, 40), (44, 96, 214), (242, 186, 28)
    polys = []
    polys += block(0, 1, 0, blue, 'triangle')
    polys += block(1, 0, 0, yellow, 'star')
    polys += block(0.5, 0.5, 1, red, 'circle')
    return polys


def inside(px, py, pts):
    result = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def render(size):
    """RGBA pixels (rows top to bottom) of the scene at the size."""
    polys = scene()
    xs = [p[0] for pts, _ in polys for p in pts]
    ys = [p[1] for pts, _ in polys for p in pts]
    span = max(max(xs) - min(xs), max(ys) - min(ys))
    margin = size * 0.03
    scale = (size - 2 * margin) / span
    ox = (size - (max(xs) - min(xs)) * scale) / 2 - min(xs) * scale
    oy = (size - (max(ys) - min(ys)) * scale) / 2 - min(ys) * scale
    screen = [([(ox + x * scale, oy + y * scale) for x, y in pts], c) for pts, c in polys]
    boxes = [(min(p[0] for p in pts), max(p[0] for p in pts), min(p[1] for p in pts), max(p[1] for p in pts))
             for pts, _ in screen]

    pixels = []
    n = SUPERSAMPLE
    for row in range(size):
        line = []
        for col in range(size):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(n):
                for sx in range(n):
                    px = col + (sx + 0.5) / n
                    py = row + (sy + 0.5) / n
                    colour = None
                    for (pts, c), (x0, x1, y0, y1) in zip(screen, boxes):
                        if x0 <= px <= x1 and y0 <= py <= y1 and inside(px, py, pts):
                            colour = c
                    if colour:
                        hits += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if hits:
                line.append((round(acc[0] / hits), round(acc[1] / hits), round(acc[2] / hits),
                             round(255 * hits / (n * n))))
            else:
                line.append((0, 0, 0, 0))
        pixels.append(line)
    return pixels


VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette256():
    levels = [0, 51, 102, 153, 204, 255]
    pal = [(r, g, b) for r in levels for g in levels for b in levels]
    pal += [(round(i * 255 / 39),) * 3 for i in range(40)]
    return pal


def nearest(colour, palette):
    return min(range(len(palette)),
               key=lambda i: sum((colour[k] - palette[i][k]) ** 2 for k in range(3)))


def row_bytes(bits):
    return ((bits + 31) // 32) * 4


def dib(pixels, bpp):
    size = len(pixels)
    opaque = [[p[3] >= 128 for p in line] for line in pixels]
    palette = VGA16 if bpp == 4 else palette256() if bpp == 8 else []
    xor = bytearray()
    for row in reversed(range(size)):
        line = bytearray()
        if bpp == 24:
            for col in range(size):
                r, g, b, _ = pixels[row][col] if opaque[row][col] else (0, 0, 0, 0)
                line += bytes((b, g, r))
        else:
            indices = [nearest(pixels[row][col][:3], palette) if opaque[row][col] else 0 for col in range(size)]
            if bpp == 8:
                line += bytes(indices)
            else:
                for i in range(0, size, 2):
                    line.append((indices[i] << 4) | indices[i + 1])
        line += b'\0' * (row_bytes(size * bpp) - len(line))
        xor += line
    mask = bytearray()
    for row in reversed(range(size)):
        line = bytearray(row_bytes(size))
        for col in range(size):
            if not opaque[row][col]:
                line[col // 8] |= 0x80 >> (col % 8)
        mask += line
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, bpp, 0, len(xor) + len(mask), 0, 0,
                         len(palette), 0)
    quads = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + quads + bytes(xor) + bytes(mask)


def write_png(path, pixels):
    raw = b''.join(b'\0' + bytes(c for p in line for c in p) for line in pixels)
    height, width = len(pixels), len(pixels[0])

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw)))
        f.write(chunk(b'IEND', b''))


def main(argv):
    output = 'Vantrel.ico'
    preview = None
    args = list(argv)
    if '--preview' in args:
        i = args.index('--preview')
        preview = args[i + 1]
        del args[i:i + 2]
    if args:
        output = args[0]

    rendered = {size: render(size) for size in (48, 32, 16)}
    images = [(size, bpp, dib(rendered[size], bpp)) for bpp in (4, 8, 24) for size in (48, 32, 16)]
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b''
    for size, bpp, data in images:
        entries += struct.pack('<BBBBHHII', size, size, 16 if bpp == 4 else 0, 0, 1, bpp, len(data), offset)
        offset += len(data)
    with open(output, 'wb') as f:
        f.write(directory + entries + b''.join(data for _, _, data in images))

    if preview:
        # The three sizes side by side, each magnified four times.
        zoom = 4
        width = sum(s for s in rendered) * zoom + 16 * 2
        canvas = [[(255, 255, 255, 255)] * width for _ in range(48 * zoom)]
        x0 = 0
        for size in (48, 32, 16):
            for row in range(size * zoom):
                for col in range(size * zoom):
                    r, g, b, a = rendered[size][row // zoom][col // zoom]
                    canvas[row][x0 + col] = tuple(round(c * a / 255 + 255 * (1 - a / 255)) for c in (r, g, b)) + (255,)
            x0 += size * zoom + 16
        write_png(preview, canvas)


if __name__ == '__main__':
    main(sys.argv[1:])
