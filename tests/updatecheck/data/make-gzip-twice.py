#!/usr/bin/env python3
"""Writes gzip-twice.bin: 1 GiB of spaces, gzip-compressed twice (under 2 kB).

Sent as a reply body with "Transfer-Encoding: gzip, gzip", it inflates to 1 GiB in a client that
undoes transfer codings it never asked for. Run from this folder: python3 make-gzip-twice.py
"""
import gzip
import zlib

GIB = 1 << 30
block = b" " * (1 << 24)
once = zlib.compressobj(9, zlib.DEFLATED, 31)  # 31: gzip wrapping
parts = [once.compress(block) for _ in range(GIB // len(block))]
parts.append(once.flush())
twice = gzip.compress(b"".join(parts), compresslevel=9, mtime=0)
with open("gzip-twice.bin", "wb") as out:
    out.write(twice)
print(len(twice), "bytes")
