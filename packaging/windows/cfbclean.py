#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Clears what an installer's compound file holds beyond its streams:
#   cfbclean.py INSTALLER.msi
# When Windows Installer writes a database (package.sh's msitext), the
# sectors of the streams it replaced stay in the file, free but unwiped:
# wixl's summary, with its random package code and its time, among them. This
# zeroes every free sector and mini sector, the unused end of each stream's
# last one, and each unused directory entry, so that the file is made of its
# streams alone and the same streams give the same bytes.
import struct
import sys

FREE, END, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFF


def main(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
        sys.exit(f"cfbclean: {path} is no compound file")
    size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    mini = 1 << struct.unpack_from("<H", data, 0x20)[0]
    (directory_start,) = struct.unpack_from("<I", data, 0x30)
    (cutoff, minifat_start, _, difat_start, difat_count) = struct.unpack_from("<5I", data, 0x38)
    per_sector = size // 4

    def sector(n):
        return (n + 1) * size

    # The FAT's own sectors: the header's list, then the DIFAT's chain.
    fat_sectors = [n for n in struct.unpack_from("<109I", data, 0x4C) if n not in (FREE, END)]
    n = difat_start
    for _ in range(difat_count):
        entries = struct.unpack_from(f"<{per_sector}I", data, sector(n))
        fat_sectors += [e for e in entries[:-1] if e not in (FREE, END)]
        n = entries[-1]
    fat = []
    for n in fat_sectors:
        fat += struct.unpack_from(f"<{per_sector}I", data, sector(n))

    def chain(start, table):
        out = []
        while start not in (FREE, END) and start < len(table) and len(out) <= len(table):
            out.append(start)
            start = table[start]
        return out

    minifat = []
    for n in chain(minifat_start, fat):
        minifat += struct.unpack_from(f"<{per_sector}I", data, sector(n))
    directory = chain(directory_start, fat)
    entries = [sector(n) + i * 128 for n in directory for i in range(size // 128)]
    root_start, root_size = struct.unpack_from("<II", data, entries[0] + 116)
    container = chain(root_start, fat)

    def mini_offset(m):
        return sector(container[m * mini // size]) + m * mini % size

    def clear(offset, length):
        data[offset:offset + length] = bytes(length)

    for n, next_ in enumerate(fat):
        if next_ == FREE and sector(n) + size <= len(data):
            clear(sector(n), size)
    for m in range(len(container) * size // mini):
        if m >= len(minifat) or minifat[m] == FREE:
            clear(mini_offset(m), mini)
    for offset in entries:
        kind = data[offset + 66]
        if kind == 0:
            clear(offset, 128)
            struct.pack_into("<3I", data, offset + 68, NOSTREAM, NOSTREAM, NOSTREAM)
            continue
        start, length = struct.unpack_from("<II", data, offset + 116)
        if kind == 2 and length < cutoff:
            used = chain(start, minifat)
            if used and length % mini:
                clear(mini_offset(used[-1]) + length % mini, mini - length % mini)
        elif kind in (2, 5):
            used = chain(start, fat)
            if used and length % size:
                clear(sector(used[-1]) + length % size, size - length % size)
    with open(path, "r+b") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1])
