#!/usr/bin/env python3
"""Prints the target path, the working folder and the arguments of a Windows shortcut (.lnk), one
per line.

Reads the parts of the Shell Link format that hold them: the LinkInfo's local base path and the
WORKING_DIR and COMMAND_LINE_ARGUMENTS strings.

    lnk-info.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR = 0x1, 0x2, 0x4, 0x8, 0x10
HAS_ARGUMENTS = 0x20
IS_UNICODE = 0x80


def main(path):
    data = open(path, "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76:
        sys.exit(f"{path}: not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = 76
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        info_size, header_size, info_flags, _, base_offset = struct.unpack_from("<5I", data, offset)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            if header_size >= 0x24:
                end = start = offset + struct.unpack_from("<I", data, offset + 28)[0]
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[start:end].decode("utf-16-le")
            else:
                start = offset + base_offset
                target = data[start:data.index(b"\0", start)].decode("mbcs" if sys.platform == "win32" else "latin-1")
        offset += info_size
    strings = []
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            offset += 2
            width = 2 if flags & IS_UNICODE else 1
            raw = data[offset:offset + count * width]
            strings.append((flag, raw.decode("utf-16-le" if width == 2 else "latin-1")))
            offset += count * width
    print(target)
    print(dict(strings).get(HAS_WORKING_DIR, ""))
    print(dict(strings).get(HAS_ARGUMENTS, ""))


if __name__ == "__main__":
    main(sys.argv[1])
