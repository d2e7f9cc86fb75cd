#!/usr/bin/env python3
"""Draws the standard mouse arrow, configs/stdarrow.png: a white arrow with a black
outline on a transparent background, as a 32-bit RGBA PNG. The hot spot is the top-left
pixel. Run from anywhere:  python3 demo/configs/make_stdarrow.py
"""
import os
import struct
import zlib

# 'X' black outline, '.' white fill, ' ' transparent.
ARROW = [
    "X           ",
    "XX          ",
    "X.X         ",
    "X..X        ",
    "X...X       ",
    "X....X      ",
    "X.....X     ",
    "X......X    ",
    "X.......X   ",
    "X........X  ",
    "X.........X ",
    "X......XXXXX",
    "X...X..X    ",
    "X..XX..X    ",
    "X.X  X..X   ",
    "XX   X..X   ",
    "X     X..X  ",
    "      X..X  ",
    "       XX   ",
]

COLOURS = {"X": (0, 0, 0, 255), ".": (255, 255, 255, 255), " ": (0, 0, 0, 0)}


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\x00" + b"".join(bytes(COLOURS[c]) for c in row) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    assert all(len(row) == len(ARROW[0]) for row in ARROW)
    target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "stdarrow.png")
    with open(target, "wb") as out:
        out.write(png(ARROW))
