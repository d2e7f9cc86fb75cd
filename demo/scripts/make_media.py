#!/usr/bin/env python3
"""Draws every picture and sound of the demo game, with nothing but the standard library:

    scripts/pics/title.png        the title screen's picture (800 x 600)
    scripts/pics/room.png         the room's picture (800 x 600)
    scripts/pics/start_*.png      the title's button: normal, over and pressed (200 x 60)
    scripts/pics/back_*.png       the room's button: normal, over and pressed (140 x 44)
    scripts/pics/ball.png         the bouncing ball, round with a transparent corner (32 x 32)
    scripts/pics/flag.png         the flag planted where the room's floor is clicked (24 x 40)
    scripts/pics/hand.png         the cursor shown over buttons (16 x 20)
    scripts/sounds/click.wav      a short click (16-bit stereo 44100 Hz, the mixer's format)
    scripts/sounds/bounce.wav     a short low knock
    scripts/sounds/step.wav       a soft footstep, played by the walking character's frames
    scripts/anims/hero.w16        the character's eleven pictures (48 x 64) in the engine's own
                                  image bank (16-bit colour plane and alpha plane, run-length coded)
    scripts/anims/hero.zrv        the character's animation description: the actions "walkr",
                                  "walkl" (four frames each, looping, a step sound on two of them)
                                  and "wave" (three frames), and for walking along a path "go"
                                  and "stand" in the eight directions ("gorr", "standll", ...),
                                  written as the engine writes them
    scripts/pics/chest.png        a chest standing on the room's floor (90 x 50)
    scripts/floor.ptf             the room's walk graph: points on the floor around the chest,
                                  smaller (deeper) toward the wall, as the engine writes the file

Run from anywhere:  python3 demo/scripts/make_media.py
The output is committed; the tests of the demo read some of the colours named below.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Colours the end-to-end window test samples (keep them in step with tests/e2e/DemoWindow_test.cpp).
TITLE_TOP = (24, 28, 72)       # the title's sky at its top row
TITLE_LETTERS = (250, 210, 60)  # the big letters "RUV"
ROOM_WALL = (222, 205, 170)
ROOM_FLOOR = (128, 84, 48)

# A 5 x 7 pixel font for the few words drawn into the pictures.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    " ": ["00000"] * 7,
    ",": ["00000", "00000", "00000", "00000", "00110", "00100", "01000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
}


class Picture:
    """An RGBA picture in memory; every drawing call clips to its edges."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            rgba = colour if len(colour) == 4 else tuple(colour) + (255,)
            self.pixels[y * self.width + x] = list(rgba)

    def rect(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, colour)

    def frame(self, x, y, w, h, thickness, colour):
        self.rect(x, y, w, thickness, colour)
        self.rect(x, y + h - thickness, w, thickness, colour)
        self.rect(x, y, thickness, h, colour)
        self.rect(x + w - thickness, y, thickness, h, colour)

    def text(self, x, y, words, scale, colour):
        for index, letter in enumerate(words):
            glyph = FONT[letter]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + (index * 6 + col) * scale, y + row * scale, scale, scale, colour)

    @staticmethod
    def text_width(words, scale):
        return (len(words) * 6 - 1) * scale

    def centred_text(self, y, words, scale, colour, left=0, width=None):
        width = self.width if width is None else width
        self.text(left + (width - self.text_width(words, scale)) // 2, y, words, scale, colour)

    def png(self):
        rows = []
        for y in range(self.height):
            row = self.pixels[y * self.width:(y + 1) * self.width]
            rows.append(b"\x00" + bytes(c for pixel in row for c in pixel))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)  # 8-bit RGBA
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def title_picture():
    pic = Picture(800, 600)
    bottom = (92, 44, 104)
    for y in range(600):
        pic.rect(0, y, 800, 1, mix(TITLE_TOP, bottom, y / 599.0))
    # A few fixed stars, away from the places the window test samples.
    for i in range(60):
        x, y = (i * 137) % 780 + 10, (i * 89) % 250 + 60
        pic.rect(x, y, 2, 2, (230, 230, 255))
    # Hills along the bottom.
    for x in range(800):
        top = 520 + int(18 * math.sin(x / 70.0))
        pic.rect(x, top, 1, 600 - top, (30, 60, 40))
    # "RUV" in big letters, 14 pixels a font pixel: 17 * 14 = 238 wide, at (281, 90).
    pic.centred_text(90, "RUV", 14, TITLE_LETTERS)
    pic.centred_text(210, "A POINT AND CLICK DEMO", 4, (235, 235, 250))
    pic.centred_text(560, "ENTER STARTS, ESC QUITS", 2, (235, 235, 250))
    return pic


def room_picture():
    pic = Picture(800, 600, ROOM_WALL + (255,))
    # Wallpaper stripes, then the skirting board and the floor's planks.
    for x in range(0, 800, 40):
        pic.rect(x, 0, 4, 400, (210, 192, 156))
    pic.rect(0, 400, 800, 200, ROOM_FLOOR)
    for y in range(420, 600, 30):
        pic.rect(0, y, 800, 2, (104, 66, 36))
    pic.rect(0, 392, 800, 8, (90, 60, 40))
    # A window with four panes, a door and a picture frame.
    pic.rect(470, 90, 220, 170, (150, 200, 240))
    pic.frame(466, 86, 228, 178, 8, (250, 250, 250))
    pic.rect(576, 90, 8, 170, (250, 250, 250))
    pic.rect(470, 171, 220, 8, (250, 250, 250))
    pic.rect(90, 150, 130, 250, (150, 96, 58))
    pic.frame(90, 150, 130, 250, 6, (100, 62, 36))
    pic.rect(196, 280, 10, 10, (240, 200, 80))
    pic.frame(290, 120, 110, 80, 6, (120, 80, 30))
    pic.rect(296, 126, 98, 68, (90, 150, 110))
    pic.centred_text(30, "THE ROOM", 5, (120, 90, 60))
    pic.centred_text(440, "CLICK THE FLOOR", 3, (240, 220, 190), left=0, width=800)
    return pic


def button_pictures(words, width, height, scale):
    looks = {
        "normal": ((60, 110, 200), (30, 60, 130), 0),
        "over": ((90, 150, 240), (40, 80, 160), 0),
        "pressed": ((30, 70, 150), (20, 40, 100), 2),
    }
    result = {}
    for state, (fill, edge, shift) in looks.items():
        pic = Picture(width, height, fill + (255,))
        pic.frame(0, 0, width, height, 3, edge)
        text_y = (height - 7 * scale) // 2 + shift
        pic.centred_text(text_y, words, scale, (255, 255, 255), left=shift, width=width)
        result[state] = pic
    return result


def ball_picture():
    pic = Picture(32, 32)
    for y in range(32):
        for x in range(32):
            dx, dy = x - 15.5, y - 15.5
            if dx * dx + dy * dy <= 15.5 * 15.5:
                light = max(0.0, 1.0 - math.hypot(x - 10, y - 10) / 26.0)
                pic.put(x, y, mix((200, 30, 40), (255, 220, 220), light * light))
    return pic


# The chest on the room's floor: its top-left corner and size. Its front stands on y = 500.
CHEST_X, CHEST_Y, CHEST_W, CHEST_H = 130, 450, 90, 50


def flag_picture():
    pic = Picture(24, 40)
    pic.rect(2, 0, 3, 40, (60, 40, 30))       # the pole; its foot (3, 39) stands on the click
    pic.rect(5, 2, 18, 13, (40, 170, 70))
    pic.rect(5, 2, 18, 2, (30, 120, 50))
    return pic


def chest_picture():
    pic = Picture(CHEST_W, CHEST_H)
    pic.rect(0, 14, 90, 36, (140, 90, 40))     # the body
    pic.rect(0, 0, 90, 16, (160, 104, 48))     # the lid
    pic.rect(0, 14, 90, 3, (90, 56, 24))
    for x in (8, 76):                          # iron bands
        pic.rect(x, 0, 6, 50, (70, 70, 80))
    pic.rect(40, 18, 10, 12, (230, 190, 60))   # the lock
    pic.rect(44, 22, 2, 5, (40, 30, 20))
    return pic


def hand_picture():
    rows = [
        "   XX           ",
        "  X..X          ",
        "  X..X          ",
        "  X..X          ",
        "  X..XXX        ",
        "  X..X..XXX     ",
        "  X..X..X..XX   ",
        "XXX..X..X..X.X  ",
        "X.X........X..X ",
        "X..X..........X ",
        " X............X ",
        " X............X ",
        "  X...........X ",
        "  X..........X  ",
        "   X.........X  ",
        "   X........X   ",
        "    X.......X   ",
        "    X.......X   ",
        "    XXXXXXXXX   ",
        "                ",
    ]
    pic = Picture(16, 20)
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "X":
                pic.put(x, y, (0, 0, 0))
            elif c == ".":
                pic.put(x, y, (255, 255, 255))
    return pic


# ---- the walking character: pictures, image bank and animation description ----

HERO_W, HERO_H = 48, 64
# Colours with no bits below the 5-6-5 precision of the bank, so they read back exactly.
SKIN = (240, 200, 160)
HAIR = (96, 56, 24)
SHIRT = (200, 64, 48)
TROUSERS = (48, 64, 160)
SHOES = (40, 40, 40)
EYE = (16, 16, 16)


def disc(pic, cx, cy, r, colour):
    for y in range(int(cy - r), int(cy + r) + 2):
        for x in range(int(cx - r), int(cx + r) + 2):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pic.put(x, y, colour)


def limb(pic, x0, y0, x1, y1, width, colour):
    """A thick straight line from (x0, y0) to (x1, y1), as a row of discs."""
    steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0))))
    for i in range(steps + 1):
        t = i / steps
        disc(pic, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2.0, colour)


def hero_picture(stride, arm=None):
    """The character facing right. stride -1..1 swings the legs (and the arms against them);
    arm, when given, is the raised right arm's angle in degrees (0 straight out, 90 up)."""
    pic = Picture(HERO_W, HERO_H)
    hip_y, foot_y = 42, 60
    for side, swing in ((-1, stride), (1, -stride)):  # the far leg first
        hip_x = 24 + 2 * side
        foot_x = hip_x + 9 * swing
        limb(pic, hip_x, hip_y, foot_x, foot_y - 2, 6, TROUSERS)
        pic.rect(int(foot_x) - 3, foot_y - 2, 9, 4, SHOES)
    pic.rect(16, 22, 17, 22, SHIRT)                    # the body
    disc(pic, 24, 12, 9, SKIN)                         # the head
    pic.rect(15, 2, 18, 5, HAIR)
    pic.rect(15, 2, 4, 10, HAIR)
    pic.rect(28, 10, 2, 3, EYE)
    if arm is None:
        limb(pic, 24, 25, 24 - 8 * stride, 40, 5, SHIRT)
        disc(pic, 24 - 8 * stride, 41, 2.5, SKIN)
    else:
        a = math.radians(arm)
        hx, hy = 31 + 13 * math.cos(a), 25 - 13 * math.sin(a)
        limb(pic, 31, 25, hx, hy, 5, SHIRT)
        disc(pic, hx, hy, 3, SKIN)
    return pic


def mirrored(pic):
    out = Picture(pic.width, pic.height)
    for y in range(pic.height):
        for x in range(pic.width):
            out.pixels[y * pic.width + x] = list(pic.pixels[y * pic.width + pic.width - 1 - x])
    return out


def hero_pictures():
    walk = [hero_picture(s) for s in (0.0, 1.0, 0.0, -1.0)]
    wave = [hero_picture(0.0, arm) for arm in (10, 50, 85)]
    return walk + [mirrored(p) for p in walk] + wave


def runs(values, longest):
    """(count, value) runs of one row: a new run at every change and after `longest` equal values."""
    out = []
    for v in values:
        if out and out[-1][1] == v and out[-1][0] < longest:
            out[-1][0] += 1
        else:
            out.append([1, v])
    return out


def w16_bank(pictures):
    """The ".w16" image bank: a count, then per picture its record (header, 5-6-5 colour runs,
    alpha runs), each plane coded row by row as the engine's writer codes it."""
    out = struct.pack("<I", len(pictures))
    for pic in pictures:
        w, h = pic.width, pic.height
        out += struct.pack("<10iB", 0, 0, 0, w, h, 0, 0, w, h, 0, 1)
        colours, alphas = b"", b""
        colour_runs = 0
        for y in range(h):
            row = pic.pixels[y * w:(y + 1) * w]
            plane = [0 if a == 0 else (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3) for r, g, b, a in row]
            for count, value in runs(plane, 255):
                colours += struct.pack("<BH", count, value)
                colour_runs += 1
            for count, value in runs([p[3] for p in row], 255):
                alphas += struct.pack("<BB", count, value)
        out += struct.pack("<I", 4 + 3 * colour_runs) + colours + alphas
    return out


# The walking actions "go" and "stand" followed by a direction, as the path finder names them.
# The character is drawn from the side only: it walks right for "rr", "ru", "rd", "uu" and "dd"
# and left for "ll", "lu", "ld"; standing shows the first picture of that walk.
DIRECTIONS = ["uu", "ru", "rr", "rd", "dd", "ld", "ll", "lu"]


def walk_images(direction):
    return [4, 5, 6, 7] if direction in ("ll", "lu", "ld") else [0, 1, 2, 3]


def hero_description():
    """The animation description, byte for byte as the engine's writer lays it out. The
    character's position is the point between its feet: every frame is offset by (-24, -62)."""
    lines = ["<delay>\t3", "<files>\t0", "\t<< >>\thero.w16"]
    actions = [("walkr", [0, 1, 2, 3], True), ("walkl", [4, 5, 6, 7], True), ("wave", [8, 9, 10], False)]
    actions += [("go" + d, walk_images(d), False) for d in DIRECTIONS]
    actions += [("stand" + d, walk_images(d)[:1], False) for d in DIRECTIONS]
    for name, images, loop in actions:
        if loop:
            lines.append("<loop>\t%s" % name)
        if len(images) == 4:
            for frame in (1, 3):
                lines.append("<snd>\t%s\t%d\tstep" % (name, frame))
    for name, images, _ in actions:
        lines.append("<action>\t%s" % name)
        for frame, image in enumerate(images):
            lines.append("\t<f>\t%d\t%s%d\t-24\t-62" % (image, name, frame))
    lines.append("</action>")
    return "".join(line + "\n" for line in lines)


# ---- the room's walk graph ----

def floor_graph():
    """The walk-graph file of the room: a point every 15 pixels of the floor in front of the
    wall, except where the character would stand in the chest, each joined to its eight
    neighbours; the depth runs from -0.3 at the back to 0 at the front, so the character is
    drawn smaller toward the wall. Laid out as the engine writes the file."""
    points = {}
    for x in range(45, 601, 15):
        for y in range(450, 556, 15):
            if CHEST_X - 30 <= x <= CHEST_X + CHEST_W + 30 and y <= CHEST_Y + CHEST_H + 15:
                continue
            points[(x, y)] = len(points)
    lines = ["<>", "\t<graph> %d" % len(points), "\t</graph>", "\t<vertex> "]
    for (x, y), i in points.items():
        z = -0.3 * (555 - y) / 105.0
        lines += ["\t\t<v> %d %d %d %.6f 0" % (i, x, y, z), "\t\t</v>"]
    lines += ["\t</vertex>", "\t<edge> "]
    for (x, y), i in points.items():
        for dy in (-15, 0, 15):
            for dx in (-15, 0, 15):
                j = points.get((x + dx, y + dy))
                if (dx or dy) and j is not None:
                    lines += ["\t\t<e> %d %d" % (i, j), "\t\t</e>"]
    lines += ["\t</edge>", "</>"]
    return "".join(line + "\n" for line in lines)


def wav(samples):
    """16-bit stereo PCM at 44100 Hz from mono samples in -1..1."""
    frames = b"".join(struct.pack("<hh", int(s * 32767), int(s * 32767)) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 2, 44100, 44100 * 4, 4, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(frames)) + frames
    return b"RIFF" + struct.pack("<I", len(body)) + body


def click_sound():
    count = int(44100 * 0.09)
    out = []
    for i in range(count):
        t = i / 44100.0
        freq = 1800 - 9000 * t  # a falling chirp
        out.append(0.5 * math.sin(2 * math.pi * freq * t) * math.exp(-t * 45))
    return out


def bounce_sound():
    count = int(44100 * 0.12)
    return [0.6 * math.sin(2 * math.pi * 140 * (i / 44100.0)) * math.exp(-(i / 44100.0) * 35) for i in range(count)]


def step_sound():
    count = int(44100 * 0.05)
    return [0.25 * math.sin(2 * math.pi * 90 * (i / 44100.0)) * math.exp(-(i / 44100.0) * 80) for i in range(count)]


def main():
    pics = os.path.join(HERE, "pics")
    sounds = os.path.join(HERE, "sounds")
    os.makedirs(pics, exist_ok=True)
    os.makedirs(sounds, exist_ok=True)
    files = {
        "title.png": title_picture(),
        "room.png": room_picture(),
        "ball.png": ball_picture(),
        "flag.png": flag_picture(),
        "hand.png": hand_picture(),
        "chest.png": chest_picture(),
    }
    for state, pic in button_pictures("START", 200, 60, 4).items():
        files["start_%s.png" % state] = pic
    for state, pic in button_pictures("BACK", 140, 44, 3).items():
        files["back_%s.png" % state] = pic
    for name, pic in files.items():
        with open(os.path.join(pics, name), "wb") as out:
            out.write(pic.png())
    with open(os.path.join(sounds, "click.wav"), "wb") as out:
        out.write(wav(click_sound()))
    with open(os.path.join(sounds, "bounce.wav"), "wb") as out:
        out.write(wav(bounce_sound()))
    with open(os.path.join(sounds, "step.wav"), "wb") as out:
        out.write(wav(step_sound()))
    anims = os.path.join(HERE, "anims")
    os.makedirs(anims, exist_ok=True)
    with open(os.path.join(anims, "hero.w16"), "wb") as out:
        out.write(w16_bank(hero_pictures()))
    with open(os.path.join(anims, "hero.zrv"), "w", newline="\n") as out:
        out.write(hero_description())
    with open(os.path.join(HERE, "floor.ptf"), "w", newline="\n") as out:
        out.write(floor_graph())


if __name__ == "__main__":
    main()
