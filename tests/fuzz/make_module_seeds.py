#!/usr/bin/env python3
"""Writes the tracker module seeds of the sound fuzz target into corpus/sound/.

A small valid module of each format the engine plays as music (MOD, S3M, XM, IT: four
channels, one looped sample, one pattern with notes), named module_<format>, and crafted
ones made from them, named <format>_<what is wrong>: files cut short, lengths and pointers
past the end. Python 3, standard library only; run it again after changing it and commit
its output.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "sound")

SAMPLE_LENGTH = 256
# A square wave of 32 samples a period, signed 8-bit.
SQUARE = bytes((64 if (i // 16) % 2 == 0 else 256 - 64) for i in range(SAMPLE_LENGTH))


def padded(text, length):
    return text.encode("ascii").ljust(length, b"\0")


def align16(data):
    return data + b"\0" * (-len(data) % 16)


def mod():
    out = padded("ruv test mod", 20)
    # Sample 1: 128 words, volume 64, looped whole; the others empty.
    out += padded("square", 22) + struct.pack(">HBBHH", SAMPLE_LENGTH // 2, 0, 64, 0, SAMPLE_LENGTH // 2)
    for _ in range(30):
        out += padded("", 22) + struct.pack(">HBBHH", 0, 0, 0, 0, 1)
    out += bytes([1, 127]) + bytes(128) + b"M.K."
    pattern = bytearray(64 * 4 * 4)
    periods = [428, 381, 339, 320]  # C-2, D-2, E-2, F-2
    for row in (0, 16, 32, 48):
        for channel in range(4):
            period = periods[(row // 16 + channel) % 4]
            at = (row * 4 + channel) * 4
            pattern[at:at + 4] = bytes([period >> 8, period & 0xFF, 0x10, 0])  # sample 1
    return out + bytes(pattern) + SQUARE


def s3m_parts():
    """The S3M file and the offset of its instrument header."""
    instrument_at, pattern_at = 0x70, 0xC0
    rows = bytearray()
    for row in range(64):
        if row % 16 == 0:
            for channel in range(4):
                rows += bytes([0x20 | channel, 0x40 + (row // 16 + channel) % 12, 1])  # C-4 up, instrument 1
        rows += b"\0"
    pattern = struct.pack("<H", len(rows) + 2) + rows
    sample_at = pattern_at + len(align16(pattern))
    head = padded("ruv test s3m", 28) + bytes([0x1A, 16, 0, 0])
    head += struct.pack("<HHHHHH", 2, 1, 1, 0, 0x1320, 2) + b"SCRM"
    head += bytes([64, 6, 125, 0xB0, 16, 0]) + bytes(8) + struct.pack("<H", 0)
    head += bytes([0, 8, 1, 9] + [255] * 28)
    head += bytes([0, 255]) + struct.pack("<HH", instrument_at >> 4, pattern_at >> 4)
    instrument = bytes([1]) + padded("square.raw", 12) + bytes([0]) + struct.pack("<H", sample_at >> 4)
    instrument += struct.pack("<III", SAMPLE_LENGTH, 0, SAMPLE_LENGTH) + bytes([64, 0, 0, 1])
    instrument += struct.pack("<I", 8363) + bytes(12) + padded("square", 28) + b"SCRS"
    unsigned = bytes((b + 128) & 0xFF for b in SQUARE)
    out = align16(head) + instrument + align16(pattern) + unsigned
    assert len(align16(head)) == instrument_at and instrument_at + 80 == pattern_at
    return out, instrument_at


XM_INSTRUMENT_AT = 336 + 297  # after the header and the one pattern


def xm():
    head = b"Extended Module: " + padded("ruv test xm", 20) + b"\x1a" + padded("make_module_seeds", 20)
    head += struct.pack("<HIHHHHHHHH", 0x0104, 276, 1, 0, 4, 1, 1, 1, 6, 125) + bytes(256)
    notes = bytearray()
    for row in range(64):
        for channel in range(4):
            if row % 16 == 0:
                notes += bytes([0x83, 49 + (row // 16 + channel) % 12, 1])  # note from C-4, instrument 1
            else:
                notes += b"\x80"
    pattern = struct.pack("<IBHH", 9, 0, 64, len(notes)) + notes
    instrument = struct.pack("<I", 263) + padded("square", 22) + struct.pack("<BHI", 0, 1, 40)
    instrument += bytes(96) + bytes(48) + bytes(48) + bytes(14) + struct.pack("<H", 0) + bytes(22)
    sample = struct.pack("<IIIbbBBbB", SAMPLE_LENGTH, 0, SAMPLE_LENGTH, 64, 0, 1, 128, 0, 0) + padded("square", 22)
    deltas, last = bytearray(), 0
    for b in SQUARE:
        value = b - 256 if b > 127 else b
        deltas.append((value - last) & 0xFF)
        last = value
    assert len(head + pattern) == XM_INSTRUMENT_AT
    return head + pattern + instrument + sample + bytes(deltas)


IT_INSTRUMENT_AT = 0xC0 + 2 + 12


def it_parts():
    """The IT file, and the offsets of its sample header and its pattern."""
    orders = bytes([0, 255])
    pointers_at = 0xC0 + len(orders)
    instrument_at = IT_INSTRUMENT_AT
    sample_at = instrument_at + 554
    pattern_at = sample_at + 0x50
    rows = bytearray()
    for row in range(64):
        if row == 0:
            for channel in range(4):
                rows += bytes([0x80 | (channel + 1), 3, 60 + 4 * channel, 1])  # note and instrument
        elif row == 32:
            for channel in range(4):
                rows += bytes([0x80 | (channel + 1), 0x30])  # the channel's last note and instrument
        rows += b"\0"
    pattern = struct.pack("<HH", len(rows), 64) + bytes(4) + rows
    data_at = pattern_at + len(pattern)
    head = b"IMPM" + padded("ruv test it", 26)
    head += struct.pack("<HHHHHHHHH", 0x1004, 2, 1, 1, 1, 0x0214, 0x0214, 1 | 4 | 8, 0)
    head += bytes([128, 48, 6, 125, 128, 0]) + struct.pack("<HII", 0, 0, 0) + bytes([32] * 64) + bytes([64] * 64)
    head += orders + struct.pack("<III", instrument_at, sample_at, pattern_at)
    instrument = b"IMPI" + padded("", 12) + bytes([0, 0, 0, 0]) + struct.pack("<H", 0) + bytes([0, 60, 128, 0xA0, 0, 0])
    instrument += struct.pack("<HBB", 0x0214, 1, 0) + padded("square", 26) + bytes(6)
    instrument += b"".join(bytes([note, 1]) for note in range(120))
    instrument += bytes(82 * 3) + bytes(4)
    sample = b"IMPS" + padded("square.raw", 12) + bytes([0, 64, 1 | 16, 64]) + padded("square", 26) + bytes([1, 32])
    sample += struct.pack("<IIIIIII", SAMPLE_LENGTH, 0, SAMPLE_LENGTH, 8363, 0, 0, data_at) + bytes(4)
    out = head + instrument + sample + pattern + SQUARE
    assert len(head) == instrument_at and len(head + instrument) == sample_at and len(sample) == 0x50
    return out, sample_at, pattern_at


def put(data, at, value):
    return data[:at] + value + data[at + len(value):]


def main():
    s3m, s3m_instrument = s3m_parts()
    it, it_sample, it_pattern = it_parts()
    good = {"module_mod": mod(), "module_s3m": s3m, "module_xm": xm(), "module_it": it}
    crafted = {
        # The last sample's data ends past the file.
        "mod_cut_short": good["module_mod"][:-100],
        # A sample of 0xFFFF words: 128 KiB the file does not hold.
        "mod_sample_length_ffff": put(good["module_mod"], 42, b"\xff\xff"),
        "s3m_sample_past_end": put(s3m, s3m_instrument + 0x0D, b"\x00\x00\x10"),
        "xm_cut_short": good["module_xm"][:200],
        # A volume envelope in use, of 2 points, sustained at point 255.
        "xm_envelope_sustain_ff": put(put(good["module_xm"], XM_INSTRUMENT_AT + 225, bytes([2, 0, 255])),
                                      XM_INSTRUMENT_AT + 233, bytes([1 | 2])),
        # The sample's data runs past the end: a length of 0xFFFFFFFF.
        "xm_sample_length_ffffffff": put(good["module_xm"], XM_INSTRUMENT_AT + 263, b"\xff\xff\xff\xff"),
        # Cut inside the pattern's packed rows.
        "it_cut_short": it[:it_pattern + 20],
        "it_sample_length_ffffffff": put(it, it_sample + 0x30, b"\xff\xff\xff\xff"),
        "it_pattern_past_end": put(it, 0xC2 + 8, struct.pack("<I", len(it) + 1000)),
        # The first entry of channel 1 reuses a mask it never read (the reader's is 0), and
        # the rest of the rows are read out of step.
        "it_mask_never_read": put(it, it_pattern + 8, b"\x01"),
        # A panning envelope in use, of 25 points and loop and sustain points of 255: the
        # player reads its points far past the instrument.
        "it_envelope_points_ff": put(it, IT_INSTRUMENT_AT + 304 + 82, bytes([0xFF] * 6)),
    }
    for name, data in {**good, **crafted}.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
