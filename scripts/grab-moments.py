#!/usr/bin/env python3
"""Grabs from the X display, $DISPLAY, each area a program says it shows, and saves them side by
side as one PNG. Reads the program's output on stdin and passes it on; a line
"NAME-shown X,Y,WIDTH,HEIGHT" has the area grabbed at once (areas are clipped to the screen).

For programs whose own grab of the screen misses other windows: a Windows program under Wine sees
only the frames of the shell's tooltip and of its own menus.

Usage: PROGRAM | scripts/grab-moments.py OUTPUT_PNG
"""
import ctypes
import ctypes.util
import re
import struct
import sys
import time
import zlib

GAP = 12
# The program draws a moment just before it says so; the X server shows it a little later.
SETTLE_SECONDS = 0.3
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def open_x():
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XDefaultRootWindow", "XDisplayWidth", "XDisplayHeight"):
        getattr(xlib, name).restype = ctypes.c_ulong if name == "XDefaultRootWindow" else ctypes.c_int
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XDisplayWidth.argtypes = xlib.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XGetImage.restype = ctypes.POINTER(XImage)
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("grab-moments: cannot open the X display")
    return xlib, display


def grab(xlib, display, x, y, width, height):
    """Rows of RGB bytes of the area, clipped to the screen."""
    left, top = max(x, 0), max(y, 0)
    right = min(x + width, xlib.XDisplayWidth(display, 0))
    bottom = min(y + height, xlib.XDisplayHeight(display, 0))
    image = xlib.XGetImage(display, xlib.XDefaultRootWindow(display), left, top, right - left,
                           bottom - top, 0xFFFFFFFF, Z_PIXMAP).contents
    if image.bits_per_pixel != 32:
        sys.exit("grab-moments: only 32-bit screens are read")
    base = ctypes.addressof(image.data.contents)
    rows = []
    for row in range(image.height):
        bgrx = ctypes.string_at(base + row * image.bytes_per_line, image.width * 4)
        rgb = bytearray(image.width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
        rows.append(bytes(rgb))
    return rows


def side_by_side(pictures):
    width = sum(len(rows[0]) // 3 for rows in pictures) + GAP * (len(pictures) - 1)
    height = max(len(rows) for rows in pictures)
    white = b"\xff\xff\xff"
    lines = []
    for row in range(height):
        parts = []
        for rows in pictures:
            part_width = len(rows[0]) // 3
            parts.append(rows[row] if row < len(rows) else white * part_width)
        lines.append((white * GAP).join(parts))
    return width, height, lines


def write_png(path, width, height, lines):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data)))
    raw = b"".join(b"\0" + line for line in lines)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    xlib, display = open_x()
    said = re.compile(r"^\S+-shown (-?\d+),(-?\d+),(\d+),(\d+)\s*$")
    pictures = []
    for line in sys.stdin:
        sys.stdout.write(line)
        sys.stdout.flush()
        area = said.match(line)
        if area:
            time.sleep(SETTLE_SECONDS)
            pictures.append(grab(xlib, display, *map(int, area.groups())))
    if not pictures:
        sys.exit("grab-moments: the program showed nothing")
    write_png(sys.argv[1], *side_by_side(pictures))


if __name__ == "__main__":
    main()
