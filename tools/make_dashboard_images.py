#!/usr/bin/env python3
"""Draws the car's dashboard lamps into assets/images/car/ (run from the repository root).

The fuel light has three states (normal: unlit, yellow: low, red: nearly empty): a round lamp
with a fuel-pump symbol. Plain Python: the PNG is written with zlib, no image library needed.
"""
import math
import os
import struct
import zlib

SIZE = 64


def png(path, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def pump(x, y):
    """True inside the fuel-pump symbol (body, window cut out, hose and nozzle)."""
    body = 20 <= x <= 36 and 16 <= y <= 48
    window = 23 <= x <= 33 and 20 <= y <= 28
    hose = (38 <= x <= 41 and 22 <= y <= 42) or (36 <= x <= 41 and 20 <= y <= 23)
    nozzle = 40 <= x <= 46 and 40 <= y <= 43
    base = 17 <= x <= 39 and 46 <= y <= 50
    return (body and not window) or hose or nozzle or base


def lamp(glow, symbol):
    pixels = []
    c = (SIZE - 1) / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            r = math.hypot(x - c, y - c)
            if r > 31:
                row.append((0, 0, 0, 0))
            elif r > 28:
                row.append((40, 40, 44, 255))  # the bezel
            elif pump(x, y):
                row.append(symbol)
            else:
                shade = 1 - 0.35 * r / 28  # brighter in the middle, like a lit bulb
                row.append(tuple(int(v * shade) for v in glow) + (255,))
        pixels.append(row)
    return pixels


def main():
    out = os.path.join("assets", "images", "car")
    os.makedirs(out, exist_ok=True)
    png(os.path.join(out, "fuel_normal.png"), lamp((34, 38, 36), (70, 78, 74, 255)))
    png(os.path.join(out, "fuel_yellow.png"), lamp((250, 196, 30), (60, 40, 0, 255)))
    png(os.path.join(out, "fuel_red.png"), lamp((235, 40, 30), (70, 0, 0, 255)))


if __name__ == "__main__":
    main()
